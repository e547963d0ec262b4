#pragma once

#include "report/Report.h"
#include "widgets/Card.h"

class AboutText;
class ClampedLabel;
class ItemRow;
class QLabel;
class QToolButton;
class QVBoxLayout;
class StatusIcon;

// One finding of a report section: its status, label and value, where it lies with a button that
// shows it in Finder, its items and its explanation. Updated in place as the audit adds items.
class FindingCard : public Card
{
    Q_OBJECT

public:
    explicit FindingCard(const Finding &finding, QWidget *parent = nullptr);
    ~FindingCard() override;

    void setFinding(const Finding &finding);
    const Finding &finding() const { return m_finding; }
    // About how tall the card of `finding` is at `width`, without making it.
    static int estimatedHeight(const Finding &finding, int width);

    QLabel *valueLabel() const { return m_value; }
    ClampedLabel *pathLabel() const { return m_path; }
    // The path's row; its help text is the full path.
    QWidget *pathRow() const { return m_pathRow; }
    QWidget *itemList() const { return m_items; }
    QList<ItemRow *> itemRows() const { return m_rows; }
    AboutText *about() const { return m_about; }

private:
    Finding m_finding;
    StatusIcon *m_status;
    QLabel *m_label;
    QLabel *m_value;
    QWidget *m_pathRow;
    ClampedLabel *m_path;
    QWidget *m_items;
    QVBoxLayout *m_itemLayout;
    QList<ItemRow *> m_rows;
    AboutText *m_about;
};

// One detail line of a finding: its count, its text (with the "Reads every site" badge for an
// extension that can read every page) and a button that shows its file.
class ItemRow : public QWidget
{
    Q_OBJECT

public:
    explicit ItemRow(const ReportItem &item, QWidget *parent = nullptr);

    void setItem(const ReportItem &item);
    QLabel *countLabel() const { return m_count; }
    QLabel *textLabel() const;
    // The item's text as shown before any cut to three lines.
    QString fullText() const;
    QWidget *everySiteBadge() const { return m_badge; }
    QToolButton *showButton() const { return m_show; }

private:
    QLabel *m_count;
    ClampedLabel *m_text;
    QWidget *m_badge;
    QToolButton *m_show;
    std::optional<ReportItem> m_item;
};
