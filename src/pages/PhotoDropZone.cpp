/*
 * Draws a rounded, dashed frame around an icon, a headline and a choose button, and turns files
 * dragged onto it into the dropped signal. A drag that carries URLs is accepted on entry and sets
 * m_dropping, which paintEvent reads to tint the fill and the border. Leaving or dropping clears
 * it again. On a drop, only local files whose lowercased suffix appears in
 * PhotoLocations::extensions() are passed on, and a click on the button is forwarded as choose.
 */
#include "pages/PhotoDropZone.h"

#include "platform/Text.h"
#include "tools/PhotoLocations.h"
#include "widgets/PageTint.h"
#include "widgets/Shapes.h"
#include "widgets/SymbolView.h"
#include "widgets/Theme.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using namespace Qt::StringLiterals;

constexpr int kPadding = 18;
constexpr int kSpacing = 8;
constexpr int kSymbolSize = 28;
constexpr qreal kRadius = 12;
constexpr qreal kLineWidth = 1.5;

} // namespace

PhotoDropZone::PhotoDropZone(QWidget *parent)
    : QWidget(parent), m_choose(new QPushButton(Text::tr("Choose Photos…")))
{
    setAcceptDrops(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSpacing);
    auto *symbol = new SymbolView(u"photo.badge.arrow.down"_s);
    symbol->setSymbolSize(kSymbolSize);
    symbol->setColor(PageTint::photoLocations);
    auto *title = new QLabel(Text::tr("Drop photos here to make copies without their location"));
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignCenter);
    Theme::setTextStyle(title, Theme::TextStyle::Headline);
    // With auto-default off, pressing Return inside a dialog that holds the zone does not press
    // this button.
    m_choose->setAutoDefault(false);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    column->addWidget(title);
    column->addWidget(m_choose, 0, Qt::AlignHCenter);
    connect(m_choose, &QPushButton::clicked, this, &PhotoDropZone::choose);
}

QList<QUrl> PhotoDropZone::photos(const QList<QUrl> &dropped)
{
    QList<QUrl> photos;
    for (const QUrl &url : dropped) {
        if (url.isLocalFile() && PhotoLocations::extensions().contains(QFileInfo(url.toLocalFile()).suffix().toLower()))
            photos.append(url);
    }
    return photos;
}

void PhotoDropZone::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A stroke is centred on its path, so insetting by half the pen width keeps the whole border
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(kLineWidth / 2, kLineWidth / 2, -kLineWidth / 2, -kLineWidth / 2);
    const QPainterPath shape = Shapes::rounded(box, kRadius);
    if (m_dropping)
        Shapes::fill(painter, shape, Theme::color(PageTint::photoLocations, 0.08));
    QPen pen(m_dropping ? Theme::color(PageTint::photoLocations) : Theme::color(Theme::Color::Secondary, 0.5),
             kLineWidth);
    // Dashes of 6 points with gaps of 4, in units of the line's width.
    pen.setDashPattern({6 / kLineWidth, 4 / kLineWidth});
    // With kLineWidth 1.5 the pattern comes to {4, about 2.67} widths.
    painter.setPen(pen);
    painter.drawPath(shape);
}

void PhotoDropZone::dragEnterEvent(QDragEnterEvent *event)
{
    // If the drag carries no URLs, the event is left unaccepted, no drop follows and the zone
    // stays unhighlighted.
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    setDropping(true);
}

void PhotoDropZone::dragLeaveEvent(QDragLeaveEvent *event)
{
    QWidget::dragLeaveEvent(event);
    setDropping(false);
}

void PhotoDropZone::dropEvent(QDropEvent *event)
{
    // The highlight is cleared first, so it goes away even when the dropped data carries no URLs.
    setDropping(false);
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    // The signal fires even when none of the files is a photo, and then it carries an empty list.
    Q_EMIT dropped(photos(event->mimeData()->urls()));
}

void PhotoDropZone::setDropping(bool dropping)
{
    // Skipping an unchanged value avoids repainting on every repeated drag event.
    if (m_dropping == dropping)
        return;
    m_dropping = dropping;
    update();
}
