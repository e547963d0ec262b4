#include "cleanup_ui/CleanupPage.h"

#include "cleanup_ui/OutcomeView.h"
#include "model/AuditModel.h"
#include "widgets/Spring.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace {

// Fades `widget` from `from` to `to` on the spring; `done` runs at the end.
void fade(QWidget *widget, qreal from, qreal to, std::function<void()> done = {})
{
    if (Theme::reduceMotion()) {
        if (done)
            done();
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(from);
    widget->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", widget);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(Spring::duration());
    animation->setEasingCurve(Spring::curve());
    QObject::connect(animation, &QPropertyAnimation::finished, widget, [widget, done] {
        // A finished fade leaves the widget drawn as it is, without the effect's off-screen pass.
        widget->setGraphicsEffect(nullptr);
        if (done)
            done();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

CleanupPage::CleanupPage(AuditModel &model, const QString &title, const QString &systemImage, Theme::Color tint,
                         const QString &intro, QWidget *content, QWidget *parent)
    : ScrollPage(title, systemImage, tint, intro, content, parent), m_model(model),
      m_hadOutcome(model.cleanupOutcome().has_value()), m_scroll(new QVariantAnimation(this))
{
    m_scroll->setStartValue(0.0);
    m_scroll->setEndValue(1.0);
    m_scroll->setDuration(Spring::duration());
    m_scroll->setEasingCurve(Spring::curve());
    // The end is read at every step: the column may still be settling around the new panel.
    connect(m_scroll, &QVariantAnimation::valueChanged, this, [this](const QVariant &progress) {
        if (const std::optional<int> end = outcomeScroll())
            verticalScrollBar()->setValue(m_scrollStart + int(std::lround((*end - m_scrollStart) * progress.toReal())));
    });

    connect(&model, &AuditModel::cleanupOutcomeChanged, this, &CleanupPage::outcomePresenceChanged);
    connect(&model, &AuditModel::cleanupOutcomePageChanged, this, &CleanupPage::showOutcome);
    connect(&model, &AuditModel::selectionChanged, this, &CleanupPage::showOutcome);
    connect(&model, &AuditModel::cleanupSpaceChanged, this, [this] {
        if (m_outcome)
            m_outcome->setSpace(m_model.cleanupSpace());
    });
    showOutcome();
}

bool CleanupPage::isScrollingToResult() const
{
    return m_scroll->state() == QAbstractAnimation::Running;
}

void CleanupPage::showOutcome()
{
    const std::optional<Cleaner::Outcome> &outcome = m_model.cleanupOutcome();
    const bool wanted = outcome && m_model.cleanupOutcomePage() == m_model.selection();
    // Each outcome is a new panel (its list starts collapsed); the same one stays as it is.
    if (m_outcome && wanted && m_outcome->outcome() == *outcome && m_outcome->property("fading").isNull())
        return;
    if (m_outcome) {
        OutcomeView *leaving = m_outcome;
        m_outcome.clear();
        leaving->setProperty("fading", true);
        if (isVisible() && !Theme::reduceMotion()) {
            fade(leaving, 1, 0, [leaving] { leaving->deleteLater(); });
        } else {
            leaving->hide();
            leaving->deleteLater();
        }
    }
    if (!wanted)
        return;
    m_outcome = new OutcomeView(m_model, *outcome, m_model.cleanupSpace(), true);
    m_outcome->setObjectName(QStringLiteral("clean-up-outcome"));
    column()->insertWidget(column()->indexOf(content()) + 1, m_outcome);
    // A panel already there when the page opens is simply shown.
    if (isVisible())
        fade(m_outcome, 0, 1);
}

void CleanupPage::outcomePresenceChanged()
{
    const bool has = m_model.cleanupOutcome().has_value();
    const bool arrived = has && !m_hadOutcome;
    m_hadOutcome = has;
    showOutcome();
    if (arrived && m_outcome)
        // After the column has laid out the new panel.
        QTimer::singleShot(0, this, &CleanupPage::scrollToOutcome);
}

std::optional<int> CleanupPage::outcomeScroll() const
{
    if (!m_outcome)
        return std::nullopt;
    // The panel's bottom edge at the viewport's bottom edge.
    const int bottom = m_outcome->geometry().bottom() + 1 + column()->contentsMargins().bottom();
    const QScrollBar *bar = verticalScrollBar();
    return std::clamp(bottom - viewport()->height(), bar->minimum(), bar->maximum());
}

void CleanupPage::scrollToOutcome()
{
    // The column grows around the new panel first, so the end of the scroll is known.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_scroll->stop();
    m_scrollStart = verticalScrollBar()->value();
    if (Theme::reduceMotion()) {
        if (const std::optional<int> end = outcomeScroll())
            verticalScrollBar()->setValue(*end);
        return;
    }
    m_scroll->start();
}
