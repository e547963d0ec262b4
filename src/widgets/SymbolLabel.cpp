#include "widgets/SymbolLabel.h"

#include "widgets/PlainLabel.h"
#include "widgets/SymbolView.h"

#include <QEvent>
#include <QHBoxLayout>

// Sets a symbol beside a wrapping label in one row, with the symbol pinned to the top so it stays
// beside the first line. Colour and text style are set on the whole widget. A font change on the
// widget refits the symbol to the label's font.
SymbolLabel::SymbolLabel(const QString &systemImage, const QString &text, QWidget *parent)
    : QWidget(parent), m_symbol(new SymbolView(systemImage)), m_text(PlainLabel::wrapping(text))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_symbol, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    fitSymbol();
}

QString SymbolLabel::text() const
{
    return m_text->text();
}

int SymbolLabel::lineWidth() const
{
    const QMargins margins = contentsMargins() + layout()->contentsMargins();
    // Sums the margins, the symbol, the spacing and the text's one-line advance, plus one pixel.
    // With no margins, a 14-wide symbol, spacing 6 and 100 pixels of text, the result is 121.
    return margins.left() + m_symbol->sizeHint().width() + layout()->spacing()
           + m_text->fontMetrics().horizontalAdvance(m_text->text()) + 1 + margins.right();
}

void SymbolLabel::setText(const QString &text)
{
    m_text->setText(text);
}

void SymbolLabel::setSystemImage(const QString &name)
{
    m_symbol->setName(name);
}

void SymbolLabel::setColor(Theme::Color color)
{
    Theme::setTextColor(this, color);
}

void SymbolLabel::setTextStyle(Theme::TextStyle style, std::optional<QFont::Weight> weight)
{
    Theme::setTextStyle(this, style, weight);
}

void SymbolLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitSymbol();
}

// The symbol takes the height of the first line, so it sits beside it as the text grows, and the
// text's weight.
void SymbolLabel::fitSymbol()
{
    const QFontMetrics fm(m_text->font());
    // A 17-pixel line gives a 15-pixel symbol in a slot 17 pixels tall.
    m_symbol->setSymbolSize(fm.height() - 2);
    m_symbol->setFixedHeight(fm.height());
    m_symbol->setWeight(QFont::Weight(m_text->font().weight()));
}
