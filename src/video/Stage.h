#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class QWidget;

// What the demo video shows at any moment, shared by the tour (main thread) and the recorder (its
// own thread) under one lock. The tour writes intentions with a time stamp; fades and cursor
// movements are kept as start and duration, so the recorder works out any frame from a snapshot.
//
// Times are stage seconds since the stage was made; points are window points of the recorded
// window, from its top-left corner.
class Stage
{
public:
    // An image faded in or out over time.
    struct Fade
    {
        QImage image; // null: nothing is shown
        double from = 0;
        double duration = 0;
        bool showing = false;

        // 0 to 1 at `t`; 0 without an image.
        double opacity(double t) const;
        bool visibleAt(double t) const { return opacity(t) > 0; }
    };

    // A cursor movement.
    struct Move
    {
        QPointF from;
        QPointF to;
        double start = 0;
        double duration = 0;
    };

    // An image at an opacity, as one frame shows it.
    struct Shown
    {
        QImage image;
        double opacity = 0;
    };

    // The windows to capture: an attached sheet first when one is visible, then the main window.
    using Windows = QList<QPointer<QWidget>>;

    // What one video frame shows.
    struct Snapshot
    {
        Windows windows;
        QRect bounds;                  // the main window in global coordinates
        std::optional<QPointF> cursor; // absent while the cursor is hidden
        std::vector<double> clicks;    // younger than half a second, oldest first
        std::vector<Shown> captions;   // the one fading out first
        std::optional<Shown> card;
        double zoom = 1;
        QPointF focus; // the asked focus, or the cursor
    };

    // Stage time in seconds; by default the steady clock from the stage's making.
    using Clock = std::function<double()>;

    explicit Stage(QWidget *window, Clock clock = {});

    double now() const;

    // Shows `card` (null: none) fading in over `fade` seconds.
    void showCard(const QImage &card, double fade);
    // Fades the card out over `fade` seconds.
    void hideCard(double fade);
    // Cross-fades to a caption strip of `text`; no text fades the current one out.
    void caption(const std::optional<QString> &text);
    // Moves the cursor from wherever it is now to `point` over `seconds`, and shows it.
    void move(QPointF point, double seconds);
    // Puts the cursor at `point` without motion, and shows it.
    void placeCursor(QPointF point);
    // Where the current movement ends.
    QPointF moveTarget() const;
    // A click at the cursor, drawn as a ripple.
    void click();
    // Zooms by `zoom` (1 or more) on `focus`; no focus follows the cursor.
    void setZoom(double zoom, std::optional<QPointF> focus);

    // Re-reads the windows to capture and the bounds; on the main thread.
    void refreshWindows();

    Snapshot snapshot(double t) const;

    // The eased cursor position of `move` at `t` (ease-in-out cubic).
    static QPointF position(const Move &move, double t);
    // The window's frame in global coordinates.
    static QRect bounds(const QWidget *window);
    // The visible attached sheet of `window` (a window-modal dialog), if any.
    static QWidget *sheet(const QWidget *window);
    // The 1920 x 150 strip of a caption; null for no text or when it cannot be made.
    static QImage captionStrip(const std::optional<QString> &text);

private:
    Clock m_clock;
    std::chrono::steady_clock::time_point m_started;
    QPointer<QWidget> m_window; // main thread only

    mutable std::mutex m_lock;
    Windows m_windows;
    QRect m_windowBounds;
    Move m_move{QPointF(900, 560), QPointF(900, 560), 0, 0};
    bool m_cursorShown = false;
    std::vector<double> m_clicks;
    Fade m_caption;
    Fade m_oldCaption;
    Fade m_card;
    double m_zoom = 1;
    std::optional<QPointF> m_focus;
};
