/*
 * Lays out a card with a symbol on the left and, beside it, the figure above its caption. The
 * accessors pass texts straight to and from the figure and caption widgets.
 */
#include "widgets/StatTile.h"

#include "widgets/FigureText.h"
#include "widgets/PlainLabel.h"
#include "widgets/SymbolView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

StatTile::StatTile(const QString &value, const QString &caption, const QString &systemImage, QWidget *parent)
    : Card(parent),
      m_symbol(new SymbolView(systemImage)),
      m_value(new FigureText(value)),
      m_caption(PlainLabel::make(caption, Theme::TextStyle::Caption))
{
    setPadding({12, 10, 12, 10});
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Theme::setTextStyle(m_value, Theme::TextStyle::Title3, QFont::DemiBold);

    m_symbol->setTextStyle(Theme::TextStyle::Title2);
    // Every tile centres its symbol in the same 28-pixel slot, so texts beside narrower or wider
    // symbols start at the same offset.
    m_symbol->setSlotWidth(28);
    m_symbol->setColor(Theme::Color::Accent);
    Theme::setTextColor(m_caption, Theme::Color::Secondary);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(m_value);
    texts->addWidget(m_caption);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    // Stretch 1 gives the texts all the width the symbol leaves, while the symbol stays vertically
    // centred against them.
    row->addLayout(texts, 1);
    content()->addLayout(row);
}

QString StatTile::value() const
{
    return m_value->text();
}

void StatTile::setValue(const QString &value)
{
    m_value->setText(value);
}

QString StatTile::caption() const
{
    return m_caption->text();
}

void StatTile::setCaption(const QString &caption)
{
    m_caption->setText(caption);
}
