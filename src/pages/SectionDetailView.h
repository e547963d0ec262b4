#pragma once

#include "report/Report.h"
#include "widgets/LazyColumn.h"

class AboutText;
class FindingCard;
class PageHeader;
class QLabel;
class QVBoxLayout;
class SymbolLabel;

// The page of one report section: header with its explanation, the audit's warnings, one card
// per finding and the notes. Cards are made as they scroll into view, so a section of hundreds of
// findings opens at once; a new state of the same section updates the page in place.
class SectionDetailView : public LazyColumn
{
    Q_OBJECT

public:
    explicit SectionDetailView(const ReportSection &section, QWidget *parent = nullptr);

    void setSection(const ReportSection &section);
    const ReportSection &section() const { return m_section; }

    PageHeader *header() const { return m_header; }
    QList<SymbolLabel *> flagRows() const { return m_flags; }
    // The cards made so far, in report order.
    QList<FindingCard *> cards() const;
    QList<QLabel *> noteRows() const { return m_notes; }

private:
    ReportSection m_section;
    bool m_shown = false;
    QWidget *m_top;
    QVBoxLayout *m_topColumn;
    QWidget *m_bottom;
    QVBoxLayout *m_bottomColumn;
    PageHeader *m_header;
    AboutText *m_intro = nullptr;
    QList<SymbolLabel *> m_flags;
    QList<QLabel *> m_notes;
};
