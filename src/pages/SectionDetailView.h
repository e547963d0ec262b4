#pragma once

#include "report/Report.h"

#include <QScrollArea>

class AboutText;
class FindingCard;
class PageHeader;
class QLabel;
class QVBoxLayout;
class SymbolLabel;

// The page of one report section: header with its explanation, the audit's warnings, one card
// per finding and the notes. A new state of the same section updates the page in place.
class SectionDetailView : public QScrollArea
{
    Q_OBJECT

public:
    explicit SectionDetailView(const ReportSection &section, QWidget *parent = nullptr);

    void setSection(const ReportSection &section);
    const ReportSection &section() const { return m_section; }

    PageHeader *header() const { return m_header; }
    QList<SymbolLabel *> flagRows() const { return m_flags; }
    QList<FindingCard *> cards() const { return m_cards; }
    QList<QLabel *> noteRows() const { return m_notes; }

private:
    void place();

    ReportSection m_section;
    QWidget *m_page;
    QVBoxLayout *m_column;
    PageHeader *m_header;
    AboutText *m_intro = nullptr;
    QList<SymbolLabel *> m_flags;
    QList<FindingCard *> m_cards;
    QList<QLabel *> m_notes;
};
