/*
 * Draws a capture window that keeps the active look: a layout whose top margin leaves room for a
 * hand-painted title bar, and a palette whose inactive colours are copies of the active ones.
 * keepActiveColours rebuilds that palette at construction, after setContent, and on each palette
 * or activation change. looksActive lets other code treat any widget inside such a window as
 * active.
 */
#include "window/ActiveLookingWindow.h"

#include "widgets/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The three title-bar buttons: close, minimise, zoom; centres 20 pixels apart.
constexpr int kButtonRadius = 6;
constexpr int kFirstButtonX = 26;
constexpr int kButtonSpacing = 20;
const QColor kButtonColours[] = {QColor(0xff, 0x5f, 0x57), QColor(0xfe, 0xbc, 0x2e), QColor(0x28, 0xc8, 0x40)};

} // namespace

ActiveLookingWindow::ActiveLookingWindow(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    // The top margin of titleBarHeight keeps content clear of the band that paintEvent fills, so
    // content added later starts below it.
    layout->setContentsMargins(0, titleBarHeight, 0, 0);
    layout->setSpacing(0);
    setAutoFillBackground(true);
    keepActiveColours();
}

bool ActiveLookingWindow::looksActive(const QWidget *widget)
{
    // window() is the top-level ancestor, so a widget deep inside a capture window counts as
    // active even when no window has the focus.
    return widget->isActiveWindow() || qobject_cast<const ActiveLookingWindow *>(widget->window());
}

void ActiveLookingWindow::setContent(QWidget *content)
{
    content->setParent(this);
    // Clears any window flags, so content that was a top-level window becomes a child drawn inside
    // this one.
    content->setWindowFlags(Qt::Widget);
    layout()->addWidget(content);
    keepActiveColours();
}

void ActiveLookingWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(0, 0, width(), titleBarHeight), Theme::color(Theme::Color::WindowBackground));
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(kButtonColours[i]);
        // Button centres fall at x = 26, 46 and 66, with y = 26 on a bar 52 high.
        painter.drawEllipse(QPointF(kFirstButtonX + i * kButtonSpacing, titleBarHeight / 2.0), kButtonRadius,
                            kButtonRadius);
    }
}

void ActiveLookingWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ActivationChange)
        keepActiveColours();
}

// Qt paints an inactive window with the palette's inactive colours; here they are the active ones.
void ActiveLookingWindow::keepActiveColours()
{
    // setPalette below sends a PaletteChange back through changeEvent while this runs; the flag
    // makes that nested call return at once instead of recursing.
    if (m_adjusting)
        return;
    m_adjusting = true;
    QPalette colours = Theme::palette(Theme::scheme());
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        // The inactive brush of every role becomes the active one.
        colours.setBrush(QPalette::Inactive, r, colours.brush(QPalette::Active, r));
    }
    setPalette(colours);
    m_adjusting = false;
}
