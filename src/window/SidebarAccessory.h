#pragma once

#include "widgets/Theme.h"

#include <QWidget>

#include <optional>

class FigureLabel;
class SymbolView;

// The trailing badge of a sidebar row: a lock slot and a number slot, laid out alike on every row
// so the numbers line up whether a row is locked or not.
class SidebarAccessory : public QWidget
{
    Q_OBJECT

public:
    SidebarAccessory(bool locked, qsizetype count, QWidget *parent = nullptr);

    void set(bool locked, qsizetype count);
    // On a selected row the number and the lock take the row's text colour, so they stay
    // readable on the highlight; otherwise the number is secondary and the lock yellow.
    void setSelectedColor(std::optional<Theme::Color> text);
    bool isLocked() const { return m_locked; }
    // The number shown; empty for a count of 0 or less.
    QString countText() const;

private:
    SymbolView *m_lock;
    FigureLabel *m_count;
    bool m_locked = false;
};
