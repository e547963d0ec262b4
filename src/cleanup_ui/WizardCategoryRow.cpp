/*
 * Builds one clickable card for a wizard category. The card holds a tick symbol, the category's
 * symbol, the title with a status figure beside it, and a wrapping detail line. Every child widget
 * ignores the mouse, so a press anywhere reaches the card itself. setTicked swaps the tick symbol,
 * its colour and the card's fill together. setStatus keeps the visible status and the accessible
 * description the same. setOffers disables the card and dims it with an opacity effect, and
 * removes the effect when the row offers something again.
 */
#include "cleanup_ui/WizardCategoryRow.h"

#include "widgets/FigureLabel.h"
#include "widgets/PlainLabel.h"
#include "widgets/SymbolView.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Opacity applied by setOffers(false) to a row that has nothing to tick.
constexpr qreal dimmed = 0.55;

// Makes a Title2 symbol in `color`; `slot` goes to setSlotWidth, which is 0 for the tick and 30
// for the category symbol.
SymbolView *largeSymbol(const QString &name, Theme::Color color, int slot = 0)
{
    auto *symbol = new SymbolView(name);
    symbol->setTextStyle(Theme::TextStyle::Title2);
    symbol->setSlotWidth(slot);
    symbol->setColor(color);
    return symbol;
}

} // namespace

WizardCategoryRow::WizardCategoryRow(WizardCategory category, QWidget *parent)
    : Card(parent), m_category(category), m_tick(largeSymbol({}, Theme::Color::Secondary)),
      m_status(FigureLabel::secondary({}, Theme::TextStyle::Callout))
{
    setClickable(true);
    setRadius(10);
    setPadding(QMargins(12, 12, 12, 12));
    setObjectName(u"category:"_s + WizardCategories::rawValue(category));
    setAccessibleName(WizardCategories::title(category));

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(m_tick, 0, Qt::AlignTop);
    row->addWidget(largeSymbol(WizardCategories::symbol(category), Theme::Color::Accent, 30), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto *line = new QHBoxLayout;
    line->addWidget(PlainLabel::make(WizardCategories::title(category), Theme::TextStyle::Headline), 1);
    line->addWidget(m_status);
    texts->addLayout(line);
    QLabel *detail = PlainLabel::wrapping(WizardCategories::detail(category), Theme::TextStyle::Callout);
    Theme::setTextColor(detail, Theme::Color::Secondary);
    texts->addWidget(detail);
    row->addLayout(texts, 1);
    content()->addLayout(row);
    // Runs after every child is added, so a press on any label or symbol falls through to the card
    // and counts as its click; a child added later would not be covered.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Applies the unticked symbol, colour and fill, which no member initialiser sets up.
    setTicked(false);
}

void WizardCategoryRow::setTicked(bool ticked)
{
    m_ticked = ticked;
    m_tick->replaceName(ticked ? u"checkmark.circle.fill"_s : u"circle"_s);
    m_tick->setColor(ticked ? Theme::Color::Accent : Theme::Color::Secondary);
    if (ticked)
        setFill(Theme::Color::Accent, 0.10);
    else
        setFill(Theme::Color::Secondary, 0.06);
}

QString WizardCategoryRow::status() const
{
    return m_status->text();
}

void WizardCategoryRow::setStatus(const QString &status)
{
    m_status->setText(status);
    // The accessible description repeats the status, so the count or "Nothing found" is announced
    // as well as shown.
    setAccessibleDescription(status);
}

void WizardCategoryRow::setOffers(bool offers)
{
    setEnabled(offers);
    if (offers) {
        setGraphicsEffect(nullptr);
    } else if (!graphicsEffect()) {
        auto *dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(dimmed);
        setGraphicsEffect(dim);
    }
}
