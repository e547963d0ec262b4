/*
 * Renders the clean-up badges, size figures and leftover row to PNG files in both colour schemes.
 * It also steps the wizard's step-change spring animation by hand and saves a frame at each chosen
 * time. Each picture is grabbed after pending events are processed, so layout and palette changes
 * are already painted. The wizard test pauses the animation and drives its clock with
 * setCurrentTime, so the frames and the offsets checked on them do not depend on timer speed.
 */
#include "CleanupUiFixture.h"

#include "cleanup_ui/CleanupReviewView.h"
#include "cleanup_ui/CleanupWizardView.h"
#include "cleanup_ui/LeftoverRow.h"
#include "cleanup_ui/PageParts.h"
#include "widgets/CheckRow.h"
#include "widgets/FigureLabel.h"
#include "widgets/Motion.h"
#include "widgets/Theme.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <climits>

using namespace Qt::StringLiterals;

namespace {

// Pictures of the badges and figures, and frames of the wizard's step change stepped by hand. Set
// VELLUMARK_SCREENSHOT_DIR to keep the PNGs for a look; otherwise they go to a temporary folder.
class MotionPicturesTest : public CleanupUiFixture
{
protected:
    // Puts the light scheme back so that a dark scheme applied inside a test does not carry over
    // into later tests.
    ~MotionPicturesTest() override { Theme::apply(Theme::Scheme::Light); }

    void save(QWidget &widget, const QString &name)
    {
        // Lets pending layout, polish and palette changes run before the grab; without this the
        // picture can show the widget before it is laid out.
        QCoreApplication::processEvents();
        // The file name is streamed on failure, so a failed save names the picture it lost.
        EXPECT_TRUE(widget.grab().toImage().save(QDir(folder).filePath(name + u".png"_s))) << name.toStdString();
    }

    // Declared before folder so it is constructed first: folder's initializer reads
    // fallback.path(). When no folder is set in the environment, the PNGs go away with this
    // directory at the end of the test.
    QTemporaryDir fallback;
    QString folder = qEnvironmentVariableIsSet("VELLUMARK_SCREENSHOT_DIR")
                         ? qEnvironmentVariable("VELLUMARK_SCREENSHOT_DIR")
                         : fallback.path();
};

} // namespace

TEST_F(MotionPicturesTest, BadgesAndFiguresInLightAndDark)
{
    for (const auto &[scheme, suffix] : {std::pair{Theme::Scheme::Light, u"light"_s}, {Theme::Scheme::Dark, u"dark"_s}}) {
        Theme::apply(scheme);
        QWidget rows;
        // A painted window background makes the picture show the scheme's colour rather than
        // whatever lies under an unfilled widget.
        Theme::setPaletteColor(&rows, QPalette::Window, Theme::Color::WindowBackground);
        rows.setAutoFillBackground(true);
        auto *column = new QVBoxLayout(&rows);
        for (const auto &[title, bytes, permanent] :
             {std::tuple{u"Empty the Trash"_s, qint64(1'111'111), true}, {u"Chrome caches"_s, qint64(888'888'888), false},
              {u"Safari history"_s, qint64(101'000), true}}) {
            auto *row = new CheckRow(title, u"What it is, in a sentence that explains the plan."_s);
            // Only the first and third rows get the badge; the second shows the rows without one.
            if (permanent)
                row->addTitleBadge(PageParts::permanentBadge(1));
            row->addAccessory(FigureLabel::secondary(QString::number(bytes) + u" bytes"_s,
                                                     Theme::TextStyle::Callout));
            column->addWidget(row);
        }
        Leftover leftover{u"com.example.oldapp"_s, {QUrl::fromLocalFile(u"/Users/ann/Library/Caches/com.example.oldapp"_s)},
                          12'345'678, {u"Oldapp"_s, AppNames::Source::guessed}};
        column->addWidget(new LeftoverRow(model, leftover));
        rows.resize(560, 300);
        rows.show();
        save(rows, u"badges-figures-"_s + suffix);
        // The three rows above each add one FigureLabel accessory, so the total of 4 leaves
        // exactly one for the LeftoverRow.
        const auto figures = rows.findChildren<FigureLabel *>();
        EXPECT_EQ(figures.size(), 4);
    }
}

TEST_F(MotionPicturesTest, TheWizardsStepChangeFrameByFrame)
{
    CleanupWizardView wizard(model);
    wizard.show();
    // The first step must be ready, which shows as an enabled Next button, before the click can
    // move on.
    ASSERT_TRUE(waitFor([&] { return wizard.nextButton()->isEnabled(); }));
    QWidget *choose = wizard.stepView();
    wizard.nextButton()->click();
    ASSERT_NE(wizard.stepView(), choose);
    // The animation is looked up by its key; a null result would mean the step change was not
    // animated.
    SpringAnimation *step = Motion::playing(&wizard, u"step"_s);
    ASSERT_NE(step, nullptr);
    // Paused so that only the setCurrentTime calls below move it.
    step->pause();
    const int width = wizard.stepView()->width();
    // Starts above any real offset so the first compared frame always passes the "never moves
    // back" check.
    int lastOffset = INT_MAX;
    // Ending at the animation's own duration makes the last frame the settled end state.
    for (const int ms : {0, 60, 120, 200, 320, step->duration()}) {
        step->setCurrentTime(ms);
        // The time is zero-padded to three digits, so 60 ms is saved as "wizard-step-060ms" and
        // the files sort in time order.
        save(wizard, u"wizard-step-%1ms"_s.arg(ms, 3, 10, QChar(u'0')));
        // The new step comes in whole from the trailing edge of the step area, not from a little
        // way off, and keeps its width on the way.
        // (The first frame draws it unseen, at no opacity.)
        const int offset = wizard.stepView()->x();
        if (ms == 0)
            continue;
        if (ms == 60) {
            EXPECT_GT(offset, width / 2);
        }
        // The offset only falls from frame to frame, so the step slides steadily toward its place
        // and never bounces back out.
        EXPECT_LE(offset, lastOffset);
        EXPECT_EQ(wizard.stepView()->width(), width);
        lastOffset = offset;
    }
    // Setting the time to the full duration ends the animation, so it is no longer listed as
    // playing and the view rests at x 0.
    EXPECT_FALSE(Motion::isPlaying(&wizard, u"step"_s));
    EXPECT_EQ(wizard.stepView()->x(), 0);
}
