#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class AuditModel;
class QScrollArea;
class QWidget;
class Stage;

// The scripted tour of the demo video and the actions it is written in. A click of the tour is
// only drawn: it moves the video's cursor and starts a ripple on the stage; nothing is sent to the
// window, and the script does what the click would do through the model itself.
class Tour
{
public:
    // Suspends the tour for that many seconds while the window and the model go on.
    using Wait = std::function<void(double seconds)>;

    Tour(AuditModel &model, QWidget &window, Stage &stage, Wait wait = {});

    // The whole script, from the title card to the end card.
    void play();

    // The named view's frame in window points while its centre is on the window.
    std::optional<QRectF> frame(const QString &name) const;
    // Glides the cursor to the named view (its check box, for a list row) and clicks; a view not on
    // screen costs a line on standard error and the fallback is clicked, or nothing without one.
    void click(const QString &name, std::optional<QPointF> fallback, bool checkbox = false);
    // Scrolls the page of the detail pane by `distance` points, or to its end, over `duration`.
    void scroll(std::optional<double> distance, double duration);
    // Scrolls the named view towards the window's middle when it sits low in the window.
    void reveal(const QString &name);

    // Every scroll area in `view`, depth first, each before those inside it.
    static QList<QScrollArea *> scrollViews(QWidget *view);

private:
    void wait(double seconds) const { m_wait(seconds); }
    template<typename Condition>
    void poll(Condition condition) const;
    void caption(const char *text);

    AuditModel &m_model;
    QWidget &m_window;
    Stage &m_stage;
    Wait m_wait;
};
