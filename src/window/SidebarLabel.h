#pragma once

#include <QWidget>

class ElidedLabel;
class SidebarAccessory;
class SymbolView;

// A sidebar row: the symbol, the title on one line, a spacer and the trailing badge. Follows the
// row's selection so its text stays readable on the highlight.
class SidebarLabel : public QWidget
{
    Q_OBJECT

public:
    SidebarLabel(const QString &title, const QString &systemImage, QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);
    void setSystemImage(const QString &name);
    void setSelected(bool selected);
    SidebarAccessory *accessory() const { return m_accessory; }

private:
    SymbolView *m_symbol;
    ElidedLabel *m_title;
    SidebarAccessory *m_accessory;
};

// The row of a fixed page, with its count; never locked.
class PageRow : public SidebarLabel
{
    Q_OBJECT

public:
    PageRow(const QString &title, const QString &systemImage, qsizetype count, QWidget *parent = nullptr);

    void setCount(qsizetype count);
};

struct ReportSection;

// The row of a report section: its translated title, its symbol, the findings with traces, and a
// lock when macOS refused some reads.
class SidebarRow : public SidebarLabel
{
    Q_OBJECT

public:
    explicit SidebarRow(const ReportSection &section, QWidget *parent = nullptr);

    void setSection(const ReportSection &section);
    // The tooltip of the badge: how many places macOS kept back; empty when none.
    static QString blockedText(qsizetype blocked);
};
