/*
 * Paints the full-frame title and end cards. `card` starts from the backdrop canvas, fills it,
 * paints the app mark and then draws each text line. `draw` measures a block wrapped in a fixed
 * column and centres it vertically on its row. `attributed` builds the styles that both cards use.
 */
#include "video/VideoCard.h"

#include "platform/AppInfo.h"
#include "platform/Text.h"
#include "sheets/AppMark.h"
#include "video/Backdrop.h"

#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace VideoCard {

namespace {

using namespace Qt::StringLiterals;

// The column runs from x 140 to x 1780, so it is centred on x 960.
constexpr qreal kColumnLeft = 140;
constexpr qreal kColumnWidth = 1640;
// Height of the box the text is measured in, not a limit on where it is drawn.
constexpr qreal kColumnMaxHeight = 400;
constexpr int kTextFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

struct Line
{
    Styled block;
    qreal centreLine;
};

// The background, the icon in `iconRect` and the lines.
QImage card(const QRectF &iconRect, std::initializer_list<Line> lines)
{
    QImage image = Backdrop::canvas();
    // A canvas that could not be made yields a null card.
    if (image.isNull())
        return image;
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    Backdrop::fill(painter);
    AppMark::paint(painter, iconRect);
    for (const Line &line : lines)
        draw(painter, line.block, line.centreLine);
    return image;
}

const QString kName = u"Vellumark"_s;

} // namespace

Styled attributed(const QString &text, qreal size, QFont::Weight weight, const QColor &colour)
{
    // Qt takes glyphs the font lacks from the fonts preferred for the user's language.
    QFont font = QGuiApplication::font();
    // Rounded to whole pixels, halves away from zero: 52.5 becomes 53.
    font.setPixelSize(static_cast<int>(std::lround(size)));
    font.setWeight(weight);
    return Styled{text, font, colour};
}

void draw(QPainter &painter, const Styled &block, qreal centreLine)
{
    // Saved and restored, so the font and pen set here do not carry over to the next line of the
    // card.
    painter.save();
    painter.setFont(block.font);
    painter.setPen(block.colour);
    const QRectF column(kColumnLeft, 0, kColumnWidth, kColumnMaxHeight);
    // Rounded up, then centred: a block 100 pixels high on row 680 is drawn from y 630 to y 730.
    const qreal height = std::ceil(painter.boundingRect(column, kTextFlags, block.text).height());
    painter.drawText(QRectF(kColumnLeft, centreLine - height / 2, kColumnWidth, height), kTextFlags, block.text);
    painter.restore();
}

QImage title()
{
    // A 260-point square from x 830 is centred on x 960, like the text column.
    return card(QRectF(830, 310, 260, 260),
                {{attributed(kName, 84, QFont::Bold, Qt::white), 680},
                 {attributed(Text::tr("Clear the traces other cleaners miss", "Demo video title card"), 42,
                             QFont::Medium, Backdrop::soft),
                  765}});
}

QImage end()
{
    // A 240-point square from x 840, again centred on x 960.
    return card(
        QRectF(840, 300, 240, 240),
        {{attributed(kName, 84, QFont::Bold, Qt::white), 640},
         {attributed(Text::tr("For macOS 14 or later", "Demo video end card"), 38, QFont::Medium, Backdrop::soft), 720},
         {attributed(AppInfo::website().host(), 52, QFont::DemiBold, Backdrop::accentLight), 820}});
}

} // namespace VideoCard
