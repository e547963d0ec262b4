#include "pages/OverviewHeader.h"

#include "pages/QuickActions.h"
#include "model/WindowFigures.h"
#include "model/AuditModel.h"
#include "platform/ByteCount.h"
#include "platform/Text.h"
#include "widgets/Motion.h"
#include "widgets/StatTile.h"

#include <QEvent>
#include <QFutureWatcher>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {
const QString ellipsis = u"…"_s;
constexpr qreal dimmed = 0.6;
} // namespace

OverviewHeader::OverviewHeader(AuditModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_places(new StatTile({}, {}, u"scope"_s)),
      m_freed(new StatTile({}, Text::tr("could be freed in Clean Up"), u"arrow.down.right.circle"_s)),
      m_free(new StatTile({}, Text::tr("free on this Mac", "Below an amount of disk space"), u"internaldrive"_s)),
      m_actions(new QuickActions(model)), m_dim(new QGraphicsOpacityEffect(this))
{
    m_freed->setClickable(true);
    connect(m_freed, &StatTile::clicked, &model, [&model] { model.setSelection(u"cleanup"_s); });

    // In a narrow window a caption takes a second line rather than widen the page past the window;
    // the row's tiles keep one height.
    for (StatTile *tile : {m_places, m_freed, m_free}) {
        for (QLabel *caption : tile->findChildren<QLabel *>())
            caption->setWordWrap(true);
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    tiles->addWidget(m_places, 1);
    tiles->addWidget(m_freed, 1);
    tiles->addWidget(m_free, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addLayout(tiles);
    column->addWidget(m_actions);

    m_dim->setOpacity(1.0);
    m_dim->setEnabled(false);
    setGraphicsEffect(m_dim);

    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    connect(&model, &AuditModel::freeSpaceNowChanged, this, &OverviewHeader::refresh);
}

void OverviewHeader::refresh()
{
    const bool running = m_model.isRunning();
    setTakesInput(!running);
    dim(running);

    const qsizetype places = WindowFigures::placesWithTraces(m_model);
    m_places->setValue(QString::number(places));
    m_places->setCaption(places == 1 ? Text::tr("place with traces", "After the number of places, shown above it")
                                     : Text::tr("places with traces", "After the number of places, shown above it"));

    if (running) {
        m_freed->setValue(ellipsis);
    } else {
        const qint64 reclaimable = WindowFigures::cleanup(m_model).reclaimable;
        m_freed->setValue(reclaimable > 0 ? ByteCount::format(reclaimable)
                                          : Text::tr("None", "No space could be freed"));
    }
    const std::optional<qint64> &free = m_model.freeSpaceNow();
    m_free->setValue(free ? ByteCount::format(*free) : ellipsis);
}

// Dims and brightens on the spring, from wherever the last change left it.
void OverviewHeader::dim(bool on)
{
    if (on == m_dimmed)
        return;
    m_dimmed = on;
    const qreal from = m_dim->isEnabled() ? m_dim->opacity() : 1.0;
    const qreal to = on ? dimmed : 1.0;
    Motion::finish(this, u"dim"_s);
    m_dim->setEnabled(true);
    Motion::play(
        this, u"dim"_s, [this, from, to](qreal progress) { m_dim->setOpacity(from + (to - from) * progress); },
        [this] {
            // Undimmed, the header draws directly rather than through the effect's buffer.
            m_dim->setOpacity(m_dimmed ? dimmed : 1.0);
            m_dim->setEnabled(m_dimmed);
        });
}

// The header is held still rather than disabled: a disabled widget draws in the disabled colours,
// and under the opacity that would dim its text twice while the badges kept their colour.
void OverviewHeader::setTakesInput(bool takes)
{
    if (takes == m_takesInput)
        return;
    m_takesInput = takes;
    if (takes) {
        for (auto it = m_focusPolicies.cbegin(); it != m_focusPolicies.cend(); ++it)
            it.key()->setFocusPolicy(it.value());
        m_focusPolicies.clear();
        return;
    }
    for (QWidget *child : findChildren<QWidget *>()) {
        if (child->focusPolicy() == Qt::NoFocus)
            continue;
        m_focusPolicies.insert(child, child->focusPolicy());
        child->setFocusPolicy(Qt::NoFocus);
        if (child->hasFocus())
            child->clearFocus();
    }
}

bool OverviewHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_takesInput) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OverviewHeader::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    readFreeSpace();
}

void OverviewHeader::readFreeSpace()
{
    // The demo shows its own figure once its replay ends, never this Mac's.
    if (m_model.freeSpaceNow() || m_reading || m_model.demo())
        return;
    m_reading = true;
    // The read is not stopped when the page leaves the screen: its result is still stored.
    auto *watcher = new QFutureWatcher<std::optional<qint64>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        if (const std::optional<qint64> free = watcher->result())
            m_model.setFreeSpaceNow(free);
        m_reading = false;
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(&AuditModel::freeSpace));
}
