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

} // namespace

SectionDetailView::SectionDetailView(const ReportSection &section, QWidget *parent)
    : QScrollArea(parent), m_page(new QWidget), m_column(new QVBoxLayout(m_page)),
      m_header(new PageHeader(QString(), QString(), PageTint::audit))
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_page->setMaximumWidth(maxWidth);
    m_page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_column->setContentsMargins(20, 20, 20, 20);
    m_column->setSpacing(16);
    m_column->addWidget(m_header);
    m_column->addStretch(1);
    setWidget(m_page);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSection(section);
}

void SectionDetailView::setSection(const ReportSection &section)
{
    m_section = section;
    m_header->setTitle(AuditText::text(section.title));
    m_header->setSystemImage(SectionIcon::name(section.title));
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

    RowList::update(
        m_flags, section.flags.size(),
        [&](qsizetype i) {
            auto *flag = new SymbolLabel(u"exclamationmark.triangle.fill"_s, AuditText::text(section.flags.at(i)));
            flag->setColor(Theme::Color::Orange);
            return flag;
        },
        [&](SymbolLabel *flag, qsizetype i) { flag->setText(AuditText::text(section.flags.at(i))); });
    RowList::update(
        m_cards, section.findings.size(), [&](qsizetype i) { return new FindingCard(section.findings.at(i)); },
        [&](FindingCard *card, qsizetype i) {
            const Finding &finding = section.findings.at(i);
            if (card->finding().id != finding.id || card->finding().items.size() != finding.items.size()
                || card->finding().value != finding.value || card->finding().status != finding.status
                || card->finding().path != finding.path || card->finding().about != finding.about
                || card->finding().label != finding.label)
                card->setFinding(finding);
        });
    RowList::update(
        m_notes, section.notes.size(),
        [&](qsizetype i) {
            QLabel *note = PlainLabel::wrapping(AuditText::text(section.notes.at(i)), Theme::TextStyle::Callout);
            Theme::setTextColor(note, Theme::Color::Secondary);
            return note;
        },
        [&](QLabel *note, qsizetype i) { note->setText(AuditText::text(section.notes.at(i))); });
    place();
}

// Header, warnings, cards, notes, in this order, each a direct child of the column.
void SectionDetailView::place()
{
    int index = 1;
    const auto put = [&](QWidget *widget) {
        if (m_column->indexOf(widget) != index) {
            m_column->removeWidget(widget);
            m_column->insertWidget(index, widget);
        }
        ++index;
    };
    for (SymbolLabel *flag : std::as_const(m_flags))
        put(flag);
    for (FindingCard *card : std::as_const(m_cards))
        put(card);
    for (QLabel *note : std::as_const(m_notes))
        put(note);
}
