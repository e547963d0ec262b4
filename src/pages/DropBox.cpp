/*
 * Builds the drop target as a column of symbol, headline and Choose button, and paints its dashed
 * rounded outline. setDropping sets the state, bounces the symbol when the state changes,
 * recolours it and asks for a repaint; paintEvent reads the same state to pick the outline's
 * colour.
 */
#include "pages/DropBox.h"

#include "platform/Text.h"
#include "widgets/PlainLabel.h"
#include "widgets/SymbolView.h"
#include "widgets/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr qreal kLine = 2;
constexpr qreal kRadius = 14;

} // namespace

DropBox::DropBox(QWidget *parent)
    : QWidget(parent), m_symbol(new SymbolView(QStringLiteral("arrow.down.app"))),
      m_choose(new QPushButton(Text::tr("Choose an App…")))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    m_symbol->setSymbolSize(34);
    column->addWidget(m_symbol, 0, Qt::AlignHCenter);
    column->addWidget(PlainLabel::make(Text::tr("Drop an app here, or choose one below"), Theme::TextStyle::Headline),
                      0, Qt::AlignHCenter);
    column->addWidget(m_choose, 0, Qt::AlignHCenter);
    // m_dropping is already false, so this only applies the resting colours, without a bounce.
    setDropping(false);
}

void DropBox::setDropping(bool dropping)
{
    // The symbol bounces on each change, entering and leaving alike; the first setting is no change.
    if (dropping != m_dropping)
        m_symbol->bounce();
    m_dropping = dropping;
    m_symbol->setColor(dropping ? Theme::Color::Accent : Theme::Color::Secondary);
    update();
}

void DropBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_dropping ? Theme::color(Theme::Color::Accent) : Theme::color(Theme::Color::Secondary, 0.4), kLine);
    // Dashes of 7 points with gaps of 5, in units of the line's width.
    pen.setDashPattern({7 / kLine, 5 / kLine});
    painter.setPen(pen);
    // Inset by half the line width: the stroke is centred on the path, and without the inset half
    // of it would be cut off at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(kLine / 2, kLine / 2, -kLine / 2, -kLine / 2), kRadius, kRadius);
}
