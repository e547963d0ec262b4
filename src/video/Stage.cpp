/*
 * Holds the shared state of the recorded scene: cursor movement, clicks, captions, the card, zoom
 * and the window list. The main thread writes it, and the recorder's frame thread reads it through
 * `snapshot`. Each setter stamps the current stage time and takes `m_lock`. `snapshot` evaluates
 * fades, the eased cursor and recent clicks at one time under a single lock, so a frame needs no
 * further locking. Time comes from the injected clock when set, otherwise seconds since
 * construction.
 */
#include "video/Stage.h"

#include "video/Backdrop.h"
#include "video/VideoCard.h"

#include <QDialog>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace {

constexpr double kClickLife = 0.5;
constexpr double kCaptionFadeOut = 0.25;
constexpr double kCaptionFadeIn = 0.35;
constexpr QSize kCaptionSize(1920, 150);

} // namespace

double Stage::Fade::opacity(double t) const
{
    if (image.isNull())
        return 0;
    // With from = 2 and duration 0.35, t = 2.175 gives p = 0.5, so opacity 0.5 when showing or
    // when hiding. A zero duration takes effect at once, and a null image always gives 0.
    const double p = duration > 0 ? std::clamp((t - from) / duration, 0.0, 1.0) : 1.0;
    return showing ? p : 1 - p;
}

Stage::Stage(QWidget *window, Clock clock)
    : m_clock(std::move(clock)), m_started(std::chrono::steady_clock::now()),
      m_window(window), m_windows{QPointer<QWidget>(window)}, m_windowBounds(bounds(window))
{ }

double Stage::now() const
{
    if (m_clock)
        return m_clock();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
}

void Stage::showCard(const QImage &card, double fade)
{
    const double t = now();
    std::lock_guard lock(m_lock);
    m_card = Fade{card, t, fade, true};
}

void Stage::hideCard(double fade)
{
    const double t = now();
    std::lock_guard lock(m_lock);
    // The current image is kept so the card can fade out from time t.
    m_card = Fade{m_card.image, t, fade, false};
}

void Stage::caption(const std::optional<QString> &text)
{
    // Drawn outside the lock: the recorder must not wait for text layout.
    const QImage strip = captionStrip(text);
    const double t = now();
    std::lock_guard lock(m_lock);
    // When a caption is visible, the old one fades out over 0.25 s from t and the new one starts
    // at t + 0.25, reaching full opacity at t + 0.6. Otherwise the old fade carries a null image
    // and the new one starts at once. A text of nothing gives a null strip, so it just fades the
    // current caption away.
    const bool wasVisible = m_caption.visibleAt(t);
    // A caption replaced while it still fades in fades out from full opacity.
    m_oldCaption = Fade{wasVisible ? m_caption.image : QImage(), t, kCaptionFadeOut, false};
    m_caption = Fade{strip, wasVisible ? t + kCaptionFadeOut : t, kCaptionFadeIn, true};
}

void Stage::move(QPointF point, double seconds)
{
    const double t = now();
    std::lock_guard lock(m_lock);
    // From wherever the cursor is now, so an interrupted movement goes on without a jump.
    m_move = Move{position(m_move, t), point, t, seconds};
    m_cursorShown = true;
}

void Stage::placeCursor(QPointF point)
{
    const double t = now();
    std::lock_guard lock(m_lock);
    // A zero duration makes `position` return `to` straight away.
    m_move = Move{point, point, t, 0};
    m_cursorShown = true;
}

QPointF Stage::moveTarget() const
{
    std::lock_guard lock(m_lock);
    return m_move.to;
}

void Stage::click()
{
    const double t = now();
    std::lock_guard lock(m_lock);
    m_clicks.push_back(t);
}

void Stage::setZoom(double zoom, std::optional<QPointF> focus)
{
    std::lock_guard lock(m_lock);
    m_zoom = zoom;
    m_focus = focus;
}

void Stage::refreshWindows()
{
    // Once the window is gone, the last list and bounds stay as they were.
    if (!m_window)
        return;
    // The sheet goes first and the main window last; `Recorder::grabWindows` and `keep` rely on
    // this order.
    Windows windows{QPointer<QWidget>(m_window.data())};
    if (QWidget *attached = sheet(m_window))
        windows.prepend(QPointer<QWidget>(attached));
    const QRect frame = bounds(m_window);
    std::lock_guard lock(m_lock);
    m_windows = std::move(windows);
    m_windowBounds = frame;
}

Stage::Snapshot Stage::snapshot(double t) const
{
    std::lock_guard lock(m_lock);
    Snapshot shot;
    const QPointF cursor = position(m_move, t);
    if (m_cursorShown)
        shot.cursor = cursor;
    for (const Fade *fade : {&m_oldCaption, &m_caption}) {
        if (fade->visibleAt(t))
            shot.captions.push_back(Shown{fade->image, fade->opacity(t)});
    }
    if (m_card.visibleAt(t))
        shot.card = Shown{m_card.image, m_card.opacity(t)};
    for (double c : m_clicks) {
        // Clicks stamped after `t` are left out, as are clicks older than 0.5 s.
        if (c <= t && t - c < kClickLife)
            shot.clicks.push_back(c);
    }
    shot.windows = m_windows;
    shot.bounds = m_windowBounds;
    shot.zoom = m_zoom;
    // Without an explicit focus, the camera follows the cursor.
    shot.focus = m_focus.value_or(cursor);
    return shot;
}

QPointF Stage::position(const Move &move, double t)
{
    if (move.duration <= 0)
        return move.to;
    // Cubic ease-in-out: p = 0.25 gives 0.0625 and p = 0.75 gives 0.9375; both branches give 0.5
    // at p = 0.5.
    const double p = (t - move.start) / move.duration;
    double eased;
    if (p < 0)
        eased = 0;
    else if (p >= 1)
        eased = 1;
    else if (p < 0.5)
        eased = 4 * p * p * p;
    else
        eased = 1 - (2 - 2 * p) * (2 - 2 * p) * (2 - 2 * p) / 2;
    return move.from + (move.to - move.from) * eased;
}

QRect Stage::bounds(const QWidget *window) { return window ? window->geometry() : QRect(); }

QWidget *Stage::sheet(const QWidget *window)
{
    if (!window)
        return nullptr;
    // Returns the first visible window-modal dialog among the window's children; if there is none,
    // the window has no sheet.
    for (QDialog *dialog : window->findChildren<QDialog *>()) {
        if (dialog->isWindow() && dialog->isVisible() && dialog->windowModality() == Qt::WindowModal)
            return dialog;
    }
    return nullptr;
}

QImage Stage::captionStrip(const std::optional<QString> &text)
{
    // No text gives a null strip, which shows nothing.
    if (!text)
        return {};
    QImage strip = Backdrop::canvas(kCaptionSize);
    if (strip.isNull())
        return strip;
    QPainter painter(&strip);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    VideoCard::draw(painter, VideoCard::attributed(*text, 40, QFont::DemiBold, Qt::white), kCaptionSize.height() / 2.0);
    return strip;
}
