/*
 * Shows words followed by zero to three dots, or a fixed ellipsis under Reduce Motion. The dot
 * count is taken from wall-clock time, so separate labels agree. A single-shot timer, started on
 * show and stopped on hide, wakes at each step boundary, repaints and rearms itself. On each wake
 * and on show it rereads the Reduce Motion setting and asks for new geometry when it changed,
 * since the two forms differ in width.
 */
#include "widgets/AuditingLabel.h"

#include "widgets/Theme.h"

#include <QPainter>
#include <QTimeZone>

namespace {

constexpr qint64 stepMs = 450;

// Milliseconds from a fixed UTC reference. Times before it come out negative, and both callers
// fold that back into range.
qint64 msSinceReferenceDate(const QDateTime &now)
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return reference.msecsTo(now);
}

} // namespace

AuditingLabel::AuditingLabel(const QString &text, QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_tick.setSingleShot(true);
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        if (m_reduceMotion != Theme::reduceMotion()) {
            m_reduceMotion = Theme::reduceMotion();
            updateGeometry();
        }
        update();
        scheduleTick();
    });
    setText(text);
}

void AuditingLabel::setText(const QString &text)
{
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

int AuditingLabel::dotCount(const QDateTime &now)
{
    const qint64 steps = msSinceReferenceDate(now) / stepMs;
    // Adding 4 before the second modulo moves the negative remainders of earlier times into 0–3:
    // steps of -1 gives -1 % 4 = -1, then (−1 + 4) % 4 = 3.
    return int(((steps % 4) + 4) % 4);
}

QString AuditingLabel::shownText(const QString &text, const QDateTime &now, bool reduceMotion)
{
    if (reduceMotion)
        return text + QChar(0x2026);
    return text + QString(dotCount(now), QLatin1Char('.'));
}

QSize AuditingLabel::sizeHint() const
{
    // Sized to the widest form, three dots or the ellipsis, so the label keeps its width while the
    // dots count.
    const QString longest = m_reduceMotion ? m_text + QChar(0x2026) : m_text + QStringLiteral("...");
    const QFontMetrics fm = fontMetrics();
    return {fm.horizontalAdvance(longest) + 1, fm.height()};
}

void AuditingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The colour comes from the palette's foreground role, in the disabled group when disabled, so
    // the label matches where it stands.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     shownText(m_text, QDateTime::currentDateTimeUtc(), m_reduceMotion));
}

void AuditingLabel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_reduceMotion != Theme::reduceMotion()) {
        m_reduceMotion = Theme::reduceMotion();
        updateGeometry();
    }
    scheduleTick();
}

void AuditingLabel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Stopping here ends the self-rearming chain; showEvent starts it again.
    m_tick.stop();
}

// Wakes at the next step boundary of the shared clock rather than 0.45 s after the last wake,
// so labels never drift apart.
void AuditingLabel::scheduleTick()
{
    const qint64 intoStep = msSinceReferenceDate(QDateTime::currentDateTimeUtc()) % stepMs;
    // For example, 100 ms into a 450 ms step the timer fires after 350 ms. A negative remainder is
    // first shifted into 0–449.
    m_tick.start(std::chrono::milliseconds(stepMs - (intoStep < 0 ? intoStep + stepMs : intoStep)));
}
