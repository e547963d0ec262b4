#include "widgets/PlainLabel.h"

namespace PlainLabel {

QLabel *make(const QString &text, std::optional<Theme::TextStyle> style, std::optional<QFont::Weight> weight,
             QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    if (style)
        Theme::setTextStyle(label, *style, weight);
    return label;
}

QLabel *wrapping(const QString &text, std::optional<Theme::TextStyle> style, std::optional<QFont::Weight> weight,
                 QWidget *parent)
{
    QLabel *label = make(text, style, weight, parent);
    label->setWordWrap(true);
    // A wrapped label may be given more height than its lines need; the text stays at the top.
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return label;
}

QLabel *secondary(const QString &text, Theme::TextStyle style, QWidget *parent)
{
    QLabel *label = wrapping(text, style, std::nullopt, parent);
    Theme::setTextColor(label, Theme::Color::Secondary);
    return label;
}

} // namespace PlainLabel
