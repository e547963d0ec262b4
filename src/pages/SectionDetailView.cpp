/*
 * Builds and refreshes the page of one report section on a lazy column. The header and its warning
 * labels form the column's header widget, the notes its footer, and each finding becomes a card
 * made on demand. setSection is the only entry point, and the constructor calls it first. A
 * section with a new title rebuilds every card from the top; the same title refreshes the built
 * cards in place, and only those where sameCard finds a difference.
 */
#include "pages/SectionDetailView.h"

#include "pages/AboutText.h"
#include "pages/FindingCard.h"
#include "widgets/PageColumn.h"
#include "widgets/PageHeader.h"
#include "widgets/PageTint.h"
#include "widgets/RowList.h"
#include "widgets/SectionIcon.h"
#include "audit/AuditText.h"
#include "widgets/PlainLabel.h"
#include "widgets/SymbolLabel.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int maxWidth = PageColumn::maximumWidth;
constexpr int spacing = 16;

// Gives a widget a margin-free vertical layout with the page's 16-point spacing, for the top and
// bottom blocks.
QVBoxLayout *stack(QWidget *widget)
{
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// Whether a built card can keep what it shows. It compares the id, the number of items and the
// shown fields; on false, setSection hands the card the new finding.
bool sameCard(const Finding &shown, const Finding &finding)
{
    return shown.id == finding.id && shown.items.size() == finding.items.size() && shown.value == finding.value
        && shown.status == finding.status && shown.path == finding.path && shown.about == finding.about
        && shown.url == finding.url && shown.label == finding.label;
}

} // namespace

// Header and warnings sit above the cards, the notes below them: 16 points between any two.
SectionDetailView::SectionDetailView(const ReportSection &section, QWidget *parent)
    : LazyColumn(0, parent), m_top(new QWidget), m_topColumn(stack(m_top)), m_bottom(new QWidget),
      m_bottomColumn(stack(m_bottom)), m_header(new PageHeader(QString(), QString(), PageTint::audit))
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSpacing(spacing);
    setInset({20, 20, 20, 20});
    setMaximumContentWidth(maxWidth);
    // The estimate reads m_section, so setSection stores the section before it gives any row
    // count.
    setEstimate(
        [this](int index, int width) { return FindingCard::estimatedHeight(m_section.findings.at(index), width); });
    m_topColumn->addWidget(m_header);
    setHeader(m_top);
    // The footer stays hidden until setSection finds notes to show.
    m_bottom->hide();
    setFooter(m_bottom);
    // m_shown is still false here, so this first call takes the setRows path and makes the cards
    // afresh.
    setSection(section);
}

QList<FindingCard *> SectionDetailView::cards() const
{
    QList<FindingCard *> cards;
    for (QWidget *row : builtRows())
        cards.append(static_cast<FindingCard *>(row));
    return cards;
}

void SectionDetailView::setSection(const ReportSection &section)
{
    // Another section is another page: it starts from the top with cards of its own.
    const bool samePage = m_shown && section.title == m_section.title;
    m_shown = true;
    m_section = section;
    m_header->setTitle(AuditText::text(section.title));
    m_header->setSystemImage(SectionIcon::name(section.title));
    // The intro label is made once and reused across sections; a section without an about text
    // removes it from the header.
    if (section.about) {
        if (!m_intro) {
            m_intro = new AboutText({}, std::nullopt);
            m_header->setIntro(m_intro);
        }
        m_intro->set(AuditText::text(*section.about), section.url);
    } else if (m_intro) {
        m_header->setIntro(nullptr);
        m_intro = nullptr;
    }

    // New warning labels are appended to the top column under the header; labels that are kept
    // only get their text replaced.
    RowList::update(
        m_flags, section.flags.size(),
        [&](qsizetype i) {
            auto *flag = new SymbolLabel(u"exclamationmark.triangle.fill"_s, AuditText::text(section.flags.at(i)));
            flag->setColor(Theme::Color::Orange);
            m_topColumn->addWidget(flag);
            return flag;
        },
        [&](SymbolLabel *flag, qsizetype i) { flag->setText(AuditText::text(section.flags.at(i))); });
    RowList::update(
        m_notes, section.notes.size(),
        [&](qsizetype i) {
            QLabel *note = PlainLabel::wrapping(AuditText::text(section.notes.at(i)), Theme::TextStyle::Callout);
            Theme::setTextColor(note, Theme::Color::Secondary);
            m_bottomColumn->addWidget(note);
            return note;
        },
        [&](QLabel *note, qsizetype i) { note->setText(AuditText::text(section.notes.at(i))); });
    // An empty notes list hides the footer, so no spacing is left below the cards.
    m_bottom->setVisible(!m_notes.isEmpty());

    const int count = int(m_section.findings.size());
    if (!samePage) {
        // A different page drops all built cards and starts again from the top with new ones.
        setRows(count, [this](int index) { return new FindingCard(m_section.findings.at(index)); });
        return;
    }
    // Built cards are reused; a card whose finding still matches by sameCard is left untouched,
    // which keeps its layout and scroll position.
    updateRows(count, [this](QWidget *row, int index) {
        auto *card = static_cast<FindingCard *>(row);
        const Finding &finding = m_section.findings.at(index);
        if (!sameCard(card->finding(), finding))
            card->setFinding(finding);
    });
}
