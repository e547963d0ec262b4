/*
 * Factory helpers that return new parentless QLabels: wrapped plain text styled by Theme, and
 * system symbols rendered as pixmaps. setSymbol is separate so an existing label can swap its
 * symbol.
 */
#include "sheets/SheetParts.h"

#include "widgets/Symbols.h"

#include <QLabel>

namespace SheetParts {

QLabel *wrapped(const QString &text, Theme::TextStyle style, Theme::Color color, std::optional<QFont::Weight> weight)
{
    auto *label = new QLabel;
    // Plain text, so characters such as < show as written.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    Theme::setTextStyle(label, style, weight);
    Theme::setTextColor(label, color);
    return label;
}

QLabel *symbol(const QString &name, int size, Theme::Color color, int slotWidth)
{
    auto *label = new QLabel;
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The larger of the two wins: a 20-pixel symbol with a 26-pixel slot gets 26, and with the
    // default slot of 0 it gets 20.
    label->setFixedWidth(std::max(size, slotWidth));
    setSymbol(label, name, size, color);
    return label;
}

void setSymbol(QLabel *label, const QString &name, int size, Theme::Color color)
{
    // Rendered at the label's current device pixel ratio, and kept at that resolution until it is
    // set again.
    label->setPixmap(Symbols::pixmap(name, QSize(size, size), Theme::color(color), label->devicePixelRatioF()));
}

} // namespace SheetParts
