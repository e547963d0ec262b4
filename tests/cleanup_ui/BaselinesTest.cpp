// The rows of the clean-up screens stand on their first line of text.
#include "CleanupUiFixture.h"

#include "cleanup_ui/CleanupReviewView.h"
#include "cleanup_ui/CleanupView.h"
#include "cleanup_ui/CleanupWizardView.h"
#include "cleanup_ui/LeftoverRow.h"
#include "cleanup_ui/LeftoversView.h"
#include "cleanup_ui/WiFiNetworksView.h"
#include "cleanup_ui/WizardCheckStep.h"
#include "cleanup_ui/WizardConfirmStep.h"
#include "fakes/FakeTools.h"
#include "fixtures/Baselines.h"
#include "fixtures/FindWidget.h"
#include "widgets/CapsuleBadge.h"
#include "widgets/CheckRow.h"
#include "widgets/SymbolView.h"

#include <QCheckBox>
#include <QPushButton>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kLongTitle =
    u"A plan whose title is long enough to wrap onto a second line beside its badge and its size"_s;

class BaselinesTest : public CleanupUiFixture
{
protected:
    // Leftovers start empty. A "Trash and Downloads" section with one finding at the home's .Trash
    // is added after the Firefox report, and the test later expects it to yield an "Empty the
    // Trash" plan in both the plain view and the wizard.
    BaselinesTest()
    {
        tools.fake(Tool::Ps);
        model.setLeftovers(QList<Leftover>());
        ReportSection trash;
        trash.title = u"Trash and Downloads"_s;
        trash.findings = {finding(u"Trash"_s, home.path(u".Trash"_s))};
        model.setSections(firefoxReport() + QList<ReportSection>{trash});
    }

    // Shows `view` at a width where long titles wrap.
    static void show(QWidget &view, int width = 420)
    {
        // The width is fixed so the `width` argument alone decides where titles wrap. The height
        // is at least 300, or the size hint if that is taller, so rows are not squeezed.
        view.resize(width, std::max(view.sizeHint().height(), 300));
        view.show();
        // The layout is activated and pending events are run so that geometry is final before any
        // baseline is measured.
        view.layout()->activate();
        QCoreApplication::processEvents();
    }

    // The fake is held for the whole fixture's life, so it stays in effect through every block of
    // the test.
    FakeTools tools;
};

// Checks one row while its view is shown as built.
void expectRow(const char *name, const QList<QWidget *> &views)
{
    SCOPED_TRACE(name);
    // Only the first part is checked for null, because its window is what the parts are compared
    // in; a null among the later parts is passed on as it is.
    ASSERT_FALSE(views.isEmpty());
    ASSERT_NE(views.first(), nullptr);
    expectOneBaseline(views, views.first()->window());
}

} // namespace

TEST_F(BaselinesTest, RowsStandOnTheirFirstLineOfText)
{
    {
        auto view = std::make_unique<CleanupView>(model);
        show(*view);
        CheckRow *trash = view->row(u"Empty the Trash"_s);
        ASSERT_NE(trash, nullptr);
        // Title, tick box and badge must share one baseline.
        QList<QWidget *> parts{trash->titleLabel(), trash->box(), trash->findChild<CapsuleBadge *>()};
        expectRow("Clean Up plan with its Permanent badge", parts);
    }
    {
        const CleanupPlan plan{.title = kLongTitle,
                               .detail = u"What it is."_s,
                               .steps = {Step::Trash{u"/tmp/long"_s}},
                               .bytes = 1'240'000,
                               .isPermanent = true};
        // The sheet is built from the review as the model stores it, so the review is published
        // first.
        model.setCleanupReview(CleanupReview{QUuid::createUuid(), {plan}, {}});
        auto sheet = std::make_unique<CleanupReviewView>(model, *model.cleanupReview());
        show(*sheet, 480);
        QLabel *title = FindWidget::withText<QLabel>(*sheet, kLongTitle);
        ASSERT_NE(title, nullptr);
        // The label must be taller than one and a half lines: with a 16-pixel line height it needs
        // more than 24 pixels, which a single line cannot reach.
        ASSERT_GT(title->height(), title->fontMetrics().height() * 3 / 2) << "the title wraps";
        // The plan's 1'240'000 bytes are expected to read "1.2 MB".
        QList<QWidget *> parts{title, FindWidget::withText<FigureLabel>(*sheet, u"1.2 MB"_s)};
        expectRow("review sheet's plan and its size", parts);
    }
    {
        model.setLeftovers(QList<Leftover>{
            Leftover{u"com.gone.writer"_s, {QUrl::fromLocalFile(u"/h/Library/Caches/com.gone.writer"_s)}, 300,
                     {u"Writer"_s, AppNames::Source::guessed}}});
        auto view = std::make_unique<LeftoversView>(model);
        show(*view);
        QLabel *summary = nullptr;
        // Picks the label that starts with "1 found". If there is none, `summary` stays null, and
        // expectRow's check on the first part catches that.
        for (QLabel *label : view->findChildren<QLabel *>()) {
            if (label->text().startsWith(u"1 found"_s))
                summary = label;
        }
        QList<QWidget *> header{summary, FindWidget::withText<QPushButton>(*view, u"Look Again"_s)};
        auto *row = view->findChild<LeftoverRow *>();
        ASSERT_NE(row, nullptr);
        // The label "300 bytes" comes from the 300 given to the leftover above.
        QList<QWidget *> parts{FindWidget::withText<QLabel>(*row, u"Writer"_s), row->findChild<QCheckBox *>(),
                               FindWidget::withText<FigureLabel>(*row, u"300 bytes"_s)};
        expectRow("Leftovers header", header);
        expectRow("leftover row", parts);
    }
    {
        // Two networks give the "2 remembered" label. The wider 560-pixel view leaves room for the
        // label and both buttons on one line.
        model.setWifiNetworks(QStringList{u"Home"_s, u"Office"_s});
        auto view = std::make_unique<WiFiNetworksView>(model);
        show(*view, 560);
        QList<QWidget *> header{FindWidget::withText<QLabel>(*view, u"2 remembered"_s),
                                FindWidget::withText<QPushButton>(*view, u"Show Last Used…"_s),
                                FindWidget::withText<QPushButton>(*view, u"Look Again"_s)};
        expectRow("Wi-Fi header", header);
    }
    {
        // Leftovers are cleared again, because the block before filled them in.
        model.setLeftovers(QList<Leftover>());
        auto wizard = std::make_unique<CleanupWizardView>(model);
        wizard->show();
        // Backups is added to the categories already chosen before moving past the first step.
        wizard->setCategories(wizard->categories() + QSet<WizardCategory>{WizardCategory::backups});
        wizard->nextButton()->click();
        auto *check = qobject_cast<WizardCheckStep *>(wizard->stepView());
        ASSERT_NE(check, nullptr);
        // Lets the check step build its rows before one is looked up.
        QCoreApplication::processEvents();
        CheckRow *trash = check->row(u"Empty the Trash"_s);
        ASSERT_NE(trash, nullptr);
        QList<QWidget *> checkParts{trash->titleLabel(), trash->box(), trash->findChild<CapsuleBadge *>()};
        expectRow("wizard's check row", checkParts);

        // Ticking only the Trash leaves exactly one plan for the confirm step. The step change is
        // then awaited rather than assumed to follow the click.
        check->noneButton()->click();
        trash->setChecked(true);
        wizard->nextButton()->click();
        ASSERT_TRUE(waitFor([&] { return wizard->step() == CleanupWizardView::Step::confirm; }));
        QCoreApplication::processEvents();
        // The confirm row is found by its object name, "plan:" followed by the plan's title.
        QWidget *confirmRow = wizard->stepView()->findChild<QWidget *>(u"plan:Empty the Trash"_s);
        ASSERT_NE(confirmRow, nullptr);
        QList<QWidget *> confirmParts{FindWidget::withText<QLabel>(*confirmRow, u"Empty the Trash"_s),
                                      confirmRow->findChild<SymbolView *>()};
        expectRow("wizard's confirm row", confirmParts);
    }
}
