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
    // How the row's highlight looks: none, the accent colour while the sidebar has the focus, or
    // grey while it does not.
    enum class Highlight { None, Emphasized, Muted };

    // Measured from the sidebar's edges: the highlight is inset by `highlightInset`; the icon's slot
    // starts, and the badge ends, `contentInset` in.
    static constexpr int highlightInset = 10;
    static constexpr int contentInset = highlightInset + 6;
    static constexpr int iconSlot = 20;
    static constexpr int iconSize = 16;
    static constexpr int spacing = 7;
    // Where the title starts.
    static constexpr int titleInset = contentInset + iconSlot + spacing;

    SidebarLabel(const QString &title, const QString &systemImage, QWidget *parent = nullptr);

    QString title() const;
    void setTitle(const QString &title);
    void setSystemImage(const QString &name);
    void setHighlight(Highlight highlight);
    SidebarAccessory *accessory() const { return m_accessory; }
    // The width that shows the whole title beside the icon and the badge.
    int fullWidth() const;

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
