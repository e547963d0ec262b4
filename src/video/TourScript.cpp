/*
 * Holds the tour's script. `play` runs a timed sequence of captions, zooms, cursor moves and drawn
 * clicks. After each click it makes the matching change in the model directly. Fixed waits set the
 * pace. Polls hold the script until the model has finished running or the page has made its rows.
 * The review and the clearing are played only when the review opens within ten seconds.
 */
#include "video/Tour.h"

#include "model/AuditModel.h"
#include "platform/StandardError.h"
#include "platform/Text.h"
#include "video/DemoVideo.h"
#include "video/Stage.h"
#include "video/TourRules.h"
#include "video/VideoCard.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Translation context under which every caption is looked up.
constexpr char kCaption[] = "Demo video caption";

// `id` is both the sidebar target name that is clicked and the selection set in the model;
// `caption` is the untranslated source text.
struct ToolPage
{
    const char *id;
    const char *caption;
    QPointF fallback;
};

// The pages the tour ends on, in order, and where their sidebar rows usually are.
const ToolPage toolPages[] = {
    {"photo-locations", QT_TRANSLATE_NOOP("Vellumark", "Find photos that show where they were taken"),
     QPointF(90, 438)},
    {"addresses", QT_TRANSLATE_NOOP("Vellumark", "Forget the addresses Mail and Messages remember"),
     QPointF(110, 266)},
    {"hand-over", QT_TRANSLATE_NOOP("Vellumark", "Get a Mac ready to sell or pass on"),
     QPointF(100, 466)},
};

// Ten seconds of polls: a review that has not opened by then is not coming.
constexpr int kReviewPolls = 100;
// Five seconds of polls for the rows of the plans the tour ticks.
constexpr int kRowPolls = 50;

} // namespace

// Checks every tenth of a second until the condition holds; unlike the counted loops in `play`, it
// has no cap.
template<typename Condition>
void Tour::poll(Condition condition) const
{
    while (!condition())
        wait(0.1);
}

void Tour::caption(const char *text)
{
    m_stage.caption(Text::tr(text, kCaption));
}

void Tour::play()
{
    // Opening
    m_stage.showCard(VideoCard::title(), 0);
    wait(2.0);
    m_stage.hideCard(0.6);
    // The cursor appears at the same point the stage starts its cursor at.
    m_stage.placeCursor(QPointF(900, 560));
    wait(0.7);

    // The audit
    caption("Run an audit to see what your Mac remembers");
    wait(1.0);
    // The click is only drawn; the audit itself starts on the next line.
    click(u"run"_s, QPointF(690, 370));
    m_model.start();
    wait(0.4);
    // Waits for the audit to end, so the zoom lands on the results.
    poll([this] { return !m_model.isRunning(); });
    m_stage.setZoom(1.3, QPointF(690, 250));
    wait(0.4);
    caption("Browser histories, downloads, Wi-Fi networks, photo locations and more");
    m_stage.move(QPointF(640, 330), 1.4);
    wait(3.0);

    // Choosing
    m_stage.setZoom(1, std::nullopt);
    caption("Choose what to clear");
    click(u"cleanup"_s, QPointF(70, 126));
    m_model.setSelection(u"cleanup"_s);
    wait(0.2);
    // With no focus, the zoom follows the cursor.
    m_stage.setZoom(1.5, std::nullopt);
    wait(0.5);
    QStringList titles;
    for (const CleanupPlan &plan : m_model.cleanupPlans())
        titles.append(plan.title);
    const QStringList picks = TourRules::planPicks(titles);
    // The page makes the rows of a whole report over a few turns: the picks are aimed at once theirs are there.
    const auto picksShown = [&picks] {
        return std::all_of(picks.cbegin(), picks.cend(),
                           [](const QString &title) { return DemoVideo::targets().contains(u"plan:"_s + title); });
    };
    // At most 50 checks, about 5 s. Past that, the script goes on, and a missing row prints a line
    // and draws no click, but is still added to the model's selection.
    for (int polls = 0; polls < kRowPolls && !picksShown(); ++polls)
        wait(0.1);
    for (const QString &title : picks) {
        const QString name = u"plan:"_s + title;
        reveal(name);
        click(name, std::nullopt, true);
        // Adds each pick to the current selection instead of replacing it.
        QSet<QString> selection = m_model.cleanupSelection();
        selection.insert(title);
        m_model.setCleanupSelection(selection);
        wait(0.25);
    }
    scroll(std::nullopt, 1.4);

    // The review
    caption("See exactly what goes before anything changes");
    click(u"review"_s, QPointF(1000, 670));
    m_stage.setZoom(1.2, QPointF(560, 330));
    m_model.reviewCleanup();
    int polls = 0;
    // At most 100 checks, about 10 s, for the review to appear.
    while (!m_model.cleanupReview() && polls < kReviewPolls) {
        wait(0.1);
        ++polls;
    }
    if (m_model.cleanupReview()) {
        wait(0.5);
        m_stage.move(QPointF(640, 300), 1.0);
        wait(2.4);

        // Clearing
        click(u"clear"_s, QPointF(820, 640));
        // The plans are copied before the review is cleared on the next line, so the clean-up
        // still gets them.
        const QList<CleanupPlan> plans = m_model.cleanupReview() ? m_model.cleanupReview()->plans : QList<CleanupPlan>();
        m_model.setCleanupReview(std::nullopt);
        caption("Cleared, then audited again to show it's gone");
        // The lowest double clamps to offset 0, so this scrolls back to the top of the page in 0.5
        // s.
        scroll(std::numeric_limits<double>::lowest(), 0.5);
        m_model.performCleanup(plans);
        wait(0.3);
        // Waits for the audit that follows the clean-up before scrolling through its results.
        poll([this] { return !m_model.isRunning(); });
        wait(0.2);
        scroll(std::nullopt, 0.7);
        m_stage.setZoom(1.4, QPointF(690, 520));
        m_stage.move(QPointF(700, 540), 1.0);
        wait(3.0);
    } else {
        writeToStandardError(u"Demo video: the clean-up review did not open, so the review and the clearing are left out\n"_s);
    }

    // Tool pages
    m_model.loadLocatedPhotos();
    m_model.loadRememberedAddresses();
    for (const ToolPage &page : toolPages) {
        const QString id = QString::fromLatin1(page.id);
        m_stage.setZoom(1, std::nullopt);
        caption(page.caption);
        click(id, page.fallback);
        m_model.setSelection(id);
        wait(0.2);
        m_stage.setZoom(1.3, QPointF(690, 300));
        m_stage.move(QPointF(720, 360), 1.2);
        wait(2.1);
    }

    // Ending
    m_stage.caption(std::nullopt);
    m_stage.showCard(VideoCard::end(), 0.7);
    wait(3.0);
}
