#include "widgets/DemoTarget.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

bool recording = false;

// Watches the view and every view up to its window: a scroll or a layout pass moves a parent
// while the view itself keeps its place in it.
class TargetWatcher : public QObject
{
public:
    TargetWatcher(QWidget *view, const QString &name) : QObject(view), m_view(view), m_name(name) { hook(); }

    void rename(const QString &name)
    {
        m_name = name;
        report();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ParentChange:
            hook();
            report();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            report();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void hook()
    {
        for (const QPointer<QWidget> &widget : std::as_const(m_hooked)) {
            if (widget)
                widget->removeEventFilter(this);
        }
        m_hooked.clear();
        for (QWidget *widget = m_view; widget; widget = widget->parentWidget()) {
            widget->installEventFilter(this);
            m_hooked.append(widget);
            if (widget->isWindow())
                break;
        }
    }

    void report() const
    {
        // A hidden view has no place on screen; its last frame stays.
        if (!m_view->isVisible())
            return;
        const QPoint origin = m_view->mapTo(m_view->window(), QPoint(0, 0));
        DemoTargets::table().insert(m_name, QRectF(origin, m_view->size()));
    }

    QWidget *m_view;
    QString m_name;
    QList<QPointer<QWidget>> m_hooked;
};

} // namespace

namespace DemoTargets {

void setRecording(bool value)
{
    recording = value;
}

bool isRecording()
{
    return recording;
}

QHash<QString, QRectF> &table()
{
    static QHash<QString, QRectF> targets;
    return targets;
}

} // namespace DemoTargets

void demoTarget(QWidget *view, const QString &name)
{
    if (!recording || !view)
        return;
    for (QObject *child : view->children()) {
        if (auto *watcher = dynamic_cast<TargetWatcher *>(child)) {
            watcher->rename(name);
            return;
        }
    }
    new TargetWatcher(view, name);
}
