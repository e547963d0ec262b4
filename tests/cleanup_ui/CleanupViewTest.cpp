#include "CleanupUiFixture.h"

#include "cleanup_ui/ByHandView.h"
#include "cleanup_ui/CleanupView.h"
#include "widgets/CheckRow.h"
#include "widgets/Spinner.h"
#include "widgets/StatTile.h"

#include "platform/ByteCount.h"
#include "widgets/Card.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

class CleanupViewTest : public CleanupUiFixture
{
protected:
    static QStringList texts(QWidget *root)
    {
        QStringList shown;
        for (const QLabel *label : root->findChildren<QLabel *>()) {
            if (label->isVisibleTo(root))
                shown.append(label->text());
        }
        return shown;
    }
    // The plans whose rows are on show, top to bottom.
    static QStringList rowsInOrder(CleanupView &view)
    {
        view.layout()->activate();
        QCoreApplication::processEvents();
        QList<CheckRow *> rows;
        for (CheckRow *row : view.findChildren<CheckRow *>()) {
            if (row->isVisibleTo(&view))
                rows.append(row);
        }
        std::sort(rows.begin(), rows.end(), [&view](const CheckRow *a, const CheckRow *b) {
            return a->mapTo(&view, QPoint(0, 0)).y() < b->mapTo(&view, QPoint(0, 0)).y();
        });
        QStringList titles;
        for (const CheckRow *row : rows)
            titles.append(row->property("plan").toString());
        return titles;
    }
    // Where Tab goes in `window`, from nothing focused until it comes round again: a row's tick box
    // by its plan's title, a button by its text. The focus is given back as it was.
    static std::vector<std::string> tabOrder(QWidget &window)
    {
        const QPointer<QWidget> had = window.focusWidget();
        if (had)
            had->clearFocus();
        QStringList reached;
        QList<QWidget *> seen;
        while (seen.size() < 1000) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(window.focusWidget() ? window.focusWidget() : &window, &tab);
            QWidget *now = window.focusWidget();
            if (!now || seen.contains(now))
                break;
            seen.append(now);
            const QVariant plan = now->parentWidget()->property("plan");
            const auto *button = qobject_cast<QAbstractButton *>(now);
            reached.append(plan.isValid() ? plan.toString()
                           : button       ? button->text()
                                          : QString::fromUtf8(now->metaObject()->className()));
        }
        if (had)
            had->setFocus();
        else if (window.focusWidget())
            window.focusWidget()->clearFocus();
        return strings(reached);
    }
    // The rows on show top to bottom, then the buttons under them: the order Tab should take.
    static std::vector<std::string> pageOrder(CleanupView &view)
    {
        return strings(rowsInOrder(view) + QStringList{u"Select All"_s, u"Select None"_s, u"Review…"_s});
    }
    // For readable failures.
    static std::vector<std::string> strings(const QStringList &texts)
    {
        std::vector<std::string> all;
        for (const QString &text : texts)
            all.push_back(text.toStdString());
        return all;
    }
    static QStringList titles(const QList<CleanupPlan> &plans)
    {
        QStringList all;
        for (const CleanupPlan &plan : plans)
            all.append(plan.title);
        return all;
    }
    // A Firefox section whose profiles each offer their secure-site list.
    QList<ReportSection> profilesReport(int profiles) const
    {
        QList<ReportSection> report = firefoxReport();
        for (int n = 0; n < profiles; ++n) {
            const QString profile = u"p%1"_s.arg(n, 2, 10, QLatin1Char('0'));
            report[0].findings.append(finding(u"Firefox (%1) secure-site list"_s.arg(profile),
                                              home.path(profile + u"/SiteSecurityServiceState.txt"_s)));
        }
        return report;
    }
};

} // namespace

TEST_F(CleanupViewTest, WithoutAReportOnlyOneLineShows)
{
    for (const bool running : {false, true}) {
        model.setIsRunning(running);
        CleanupView cleanUp(model);
        ByHandView byHand(model);
        cleanUp.show();
        byHand.show();
        EXPECT_FALSE(cleanUp.freedTile()->isVisibleTo(&cleanUp));
        EXPECT_FALSE(cleanUp.reviewButton()->isVisibleTo(&cleanUp));
        EXPECT_EQ(texts(&cleanUp).contains(u"Run an audit first, to see what can be cleaned."_s), !running);
        EXPECT_EQ(texts(&byHand).contains(u"Run an audit first, to see what's here."_s), !running);
        EXPECT_FALSE(texts(&byHand).contains(u"Nothing to do by hand."_s));
    }
}

TEST_F(CleanupViewTest, AReportWithoutPlansShowsTheFiguresAndItsSentence)
{
    ReportSection empty;
    empty.title = u"Trash"_s;
    model.setSections({empty});
    CleanupView view(model);
    ByHandView byHand(model);
    view.show();
    byHand.show();
    EXPECT_EQ(view.freedTile()->value(), u"None"_s);
    EXPECT_EQ(view.chosenTile()->value(), u"0 of 0"_s);
    EXPECT_FALSE(view.freeTile()->isVisible()) << "free space not read yet";
    EXPECT_TRUE(texts(&view).contains(u"Nothing here that Vellumark can clear."_s));
    EXPECT_FALSE(view.reviewButton()->isVisible());
    EXPECT_FALSE(view.selectAllButton()->isVisible());
    EXPECT_TRUE(texts(&byHand).contains(u"Nothing to do by hand."_s));

    model.setFreeSpaceNow(212'400'000'000);
    EXPECT_TRUE(view.freeTile()->isVisible());
    EXPECT_EQ(view.freeTile()->value(), u"212.4 GB"_s);
}

TEST_F(CleanupViewTest, TicksFiguresAndReviewFollowTheSelection)
{
    model.setSections(firefoxReport());
    CleanupView view(model);
    view.show();
    ASSERT_EQ(model.cleanupPlans().size(), 2);
    CheckRow *cache = view.row(u"Firefox cache"_s);
    ASSERT_NE(cache, nullptr);
    EXPECT_FALSE(view.reviewButton()->isEnabled());

    cache->box()->click();
    EXPECT_EQ(model.cleanupSelection(), QSet<QString>{u"Firefox cache"_s});
    EXPECT_EQ(view.chosenTile()->value(), u"1 of 2"_s);
    EXPECT_TRUE(view.reviewButton()->isEnabled());

    // Busy: review and rows locked, the selection buttons not.
    for (auto busy : {&AuditModel::setIsCleaning, &AuditModel::setIsRunning}) {
        (model.*busy)(true);
        EXPECT_FALSE(view.reviewButton()->isEnabled());
        EXPECT_TRUE(view.selectAllButton()->isEnabled());
        EXPECT_EQ(cache->isEnabled(), !model.isCleaning());
        EXPECT_EQ(view.spinner()->isVisible(), model.isCleaning());
        (model.*busy)(false);
    }

    // A stale title counts, and Select All drops it.
    model.setCleanupSelection({u"Gone from this audit"_s});
    EXPECT_EQ(view.chosenTile()->value(), u"1 of 2"_s);
    EXPECT_TRUE(view.reviewButton()->isEnabled());
    view.selectAllButton()->click();
    EXPECT_EQ(model.cleanupSelection(), (QSet<QString>{u"Firefox cache"_s, u"Firefox (default) secure-site list"_s}));
    EXPECT_EQ(view.chosenTile()->value(), u"2 of 2"_s);
    EXPECT_TRUE(cache->isChecked());
    view.selectNoneButton()->click();
    EXPECT_EQ(view.chosenTile()->value(), u"0 of 2"_s);
    EXPECT_FALSE(view.reviewButton()->isEnabled());
    EXPECT_FALSE(cache->isChecked());
}

TEST_F(CleanupViewTest, TheEditorsDeletedProjectsShowOnceTheReportsWorkspacesAreReadAndATickReadsNone)
{
    // VS Code keeps state for three projects, two of them deleted.
    const QString storage = home.path(u"Code/User/workspaceStorage"_s);
    for (const char *project : {"kept", "deleted", "removed"}) {
        const QString folder = home.path(u"Projects/"_s + QString::fromUtf8(project));
        Fixture::writeFile(storage + u"/"_s + QString::fromUtf8(project) + u"/workspace.json"_s,
                           "{\"folder\":\"" + QUrl::fromLocalFile(folder).toEncoded() + "\"}");
    }
    QDir().mkpath(home.path(u"Projects/kept"_s));
    ReportSection editors;
    editors.title = u"Code editors and IDEs"_s;
    editors.findings = {finding(u"VS Code: projects it keeps state for"_s, storage)};
    QList<ReportSection> report = firefoxReport();
    report.append(editors);
    const QString title = u"VS Code: state of deleted projects"_s;
    const auto trashed = [&] {
        const QList<CleanupPlan> plans = model.cleanupPlans();
        const auto plan = std::find_if(plans.cbegin(), plans.cend(), [&](const CleanupPlan &one) { return one.title == title; });
        return plan == plans.cend() ? -1 : int(plan->steps.size());
    };

    CleanupView view(model);
    view.show();
    model.setSections(report);
    // The report changed without a workspace read on this thread: the row comes with the reading.
    EXPECT_EQ(view.row(title), nullptr);
    EXPECT_NE(view.row(u"Firefox cache"_s), nullptr);
    ASSERT_TRUE(waitFor([&] { return view.row(title) != nullptr; }));
    EXPECT_EQ(trashed(), 2);

    // A tick reads no workspace either: a project back on disk shows with the next report.
    QDir().mkpath(home.path(u"Projects/deleted"_s));
    view.row(u"Firefox cache"_s)->box()->click();
    EXPECT_EQ(view.chosenTile()->value(), u"1 of 3"_s);
    EXPECT_EQ(trashed(), 2);
    model.setSections(report);
    ASSERT_TRUE(waitFor([&] { return trashed() == 1; }));
    ASSERT_NE(view.row(title), nullptr);
    EXPECT_TRUE(view.row(title)->detail().startsWith(u"Move the saved state VS Code kept for a project whose"_s));

    QDir().mkpath(home.path(u"Projects/removed"_s));
    model.setSections(report);
    ASSERT_TRUE(waitFor([&] { return model.editorWorkspaces().gone.contains(storage); }));
    EXPECT_EQ(view.row(title), nullptr);
    EXPECT_EQ(view.chosenTile()->value(), u"1 of 2"_s);
}

// An audit reads the same plans again and again as it streams: the rows stay, with the tick box
// the user is on, and show what changed; a plan new to the report gets its row in report order and
// one no longer offered loses its own. Tab goes through the rows as they stand on the page, then
// the buttons under them, between what comes before the page and after it in the window.
TEST_F(CleanupViewTest, ANewReadingOfTheReportUpdatesTheRowsInPlace)
{
    QList<ReportSection> report = firefoxReport();
    model.setSections(report);
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    column->addWidget(new QPushButton(u"Before"_s));
    CleanupView view(model);
    column->addWidget(&view);
    column->addWidget(new QPushButton(u"After"_s));
    window.show();
    const auto inWindow = [&view] {
        std::vector<std::string> order = pageOrder(view);
        order.insert(order.begin(), "Before");
        order.push_back("After");
        return order;
    };
    const QPointer<CheckRow> cache = view.row(u"Firefox cache"_s);
    const QPointer<CheckRow> sites = view.row(u"Firefox (default) secure-site list"_s);
    ASSERT_TRUE(cache && sites);
    sites->box()->setFocus();
    cache->box()->click();
    ASSERT_EQ(view.focusWidget(), sites->box());
    EXPECT_FALSE(showsFigure(&view, ByteCount::format(12 * 1048576)));
    EXPECT_EQ(tabOrder(window), inWindow());

    // The cache measured, and a profile found before the others.
    report[0].findings[0].value = u"12M"_s;
    report[0].findings.prepend(
        finding(u"Firefox (work) secure-site list"_s, home.path(u"work/SiteSecurityServiceState.txt"_s)));
    model.setSections(report);
    EXPECT_EQ(view.row(u"Firefox cache"_s), cache.data());
    EXPECT_EQ(view.row(u"Firefox (default) secure-site list"_s), sites.data());
    EXPECT_EQ(view.focusWidget(), sites->box());
    EXPECT_TRUE(cache->isChecked());
    EXPECT_TRUE(showsFigure(&view, ByteCount::format(12 * 1048576)));
    EXPECT_EQ(rowsInOrder(view), titles(model.cleanupPlans()));
    EXPECT_EQ(rowsInOrder(view).first(), u"Firefox (work) secure-site list"_s);
    EXPECT_EQ(tabOrder(window), inWindow());

    // The cache no longer found: its row goes, the others stay.
    report[0].findings.removeAt(1);
    model.setSections(report);
    EXPECT_TRUE(sites);
    EXPECT_FALSE(cache);
    EXPECT_EQ(view.row(u"Firefox cache"_s), nullptr);
    EXPECT_EQ(rowsInOrder(view), titles(model.cleanupPlans()));
    EXPECT_EQ(view.chosenTile()->value(), u"1 of 2"_s);
    EXPECT_EQ(tabOrder(window), inWindow());
}

// The keyboard focus stays on the page when its row goes: on the row now in its place, else the
// one before it. It never lands on a button the page does not show.
TEST_F(CleanupViewTest, WhenTheFocusedRowGoesTheFocusPassesToItsNeighbour)
{
    const QString cache = u"Firefox cache"_s;
    const QString sites = u"Firefox (default) secure-site list"_s;
    const auto profile = [](const char *name) { return u"Firefox (%1) secure-site list"_s.arg(QLatin1String(name)); };
    const auto without = [](const QString &label) {
        return [label](QList<ReportSection> &report) {
            report[0].findings.removeIf([&](const Finding &one) { return one.label == label; });
        };
    };
    const auto replaced = [this](const QString &label, const QString &by) {
        return [this, label, by](QList<ReportSection> &report) {
            for (Finding &one : report[0].findings) {
                if (one.label == label)
                    one = finding(by, home.path(u"new/SiteSecurityServiceState.txt"_s));
            }
        };
    };
    struct Case
    {
        const char *name;
        QString focused;
        std::function<void(QList<ReportSection> &)> change;
        QString expected;  // empty: nothing on the page has the focus
    };
    const QList<Case> cases = {
        {"a row in the middle goes", sites, without(sites), profile("p00")},
        {"the first row goes", cache, without(cache), sites},
        {"the last row goes", profile("p01"), without(profile("p01")), profile("p00")},
        {"a new plan takes its place", sites, replaced(sites, profile("new")), profile("new")},
        {"every row goes",
         profile("p00"),
         [](QList<ReportSection> &report) {
             report[0].findings.removeIf([](const Finding &one) { return one.path.has_value(); });
         },
         {}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        QList<ReportSection> report = profilesReport(2);
        model.setSections(report);
        model.setCleanupSelection({cache});  // Review… takes the focus too
        CleanupView view(model);
        view.show();
        ASSERT_NE(view.row(test.focused), nullptr);
        view.row(test.focused)->box()->setFocus();

        test.change(report);
        model.setSections(report);
        EXPECT_EQ(view.row(test.focused), nullptr);
        QWidget *focus = view.focusWidget();
        if (test.expected.isEmpty()) {
            EXPECT_TRUE(!focus || !focus->isVisibleTo(&view));
            continue;
        }
        ASSERT_NE(view.row(test.expected), nullptr);
        EXPECT_EQ(focus, view.row(test.expected)->box());
        EXPECT_EQ(tabOrder(view), pageOrder(view));
    }
}

// A plan found first in another section moves to that section's card, with the focus it had.
TEST_F(CleanupViewTest, ARowMovedToAnotherCardKeepsTheFocus)
{
    const QString moving = u"Where downloaded files came from"_s;
    ReportSection downloads;
    downloads.title = u"Download history"_s;
    downloads.findings = {finding(u"Files that remember where they came from"_s)};
    QList<ReportSection> report = firefoxReport();
    report.append(downloads);
    model.setSections(report);
    model.setCleanupSelection({moving});
    CleanupView view(model);
    view.show();
    const QPointer<CheckRow> row = view.row(moving);
    ASSERT_TRUE(row);
    EXPECT_EQ(rowsInOrder(view).last(), moving);
    row->box()->setFocus();
    const QPointer<QWidget> card = row->parentWidget();

    // The same finding in a section before the others.
    downloads.title = u"Download history (earlier)"_s;
    report.prepend(downloads);
    model.setSections(report);
    ASSERT_EQ(view.row(moving), row.data());
    EXPECT_NE(row->parentWidget(), card.data());
    EXPECT_EQ(rowsInOrder(view).first(), moving);
    EXPECT_EQ(view.focusWidget(), row->box());
    EXPECT_EQ(tabOrder(view), pageOrder(view));
}

// A page opened on a long report shows its first rows at once and the rest soon after, in report
// order, each ticked as the selection says, however late it is made.
TEST_F(CleanupViewTest, ALongReportsRowsAllArriveInOrderWithTheirTicks)
{
    model.setSections(profilesReport(60));
    const QStringList offered = titles(model.cleanupPlans());
    ASSERT_EQ(offered.size(), 62);
    model.setCleanupSelection({offered.first(), offered.last()});
    model.setIsCleaning(true);
    CleanupView view(model);
    view.show();
    ASSERT_NE(view.row(offered.first()), nullptr);
    ASSERT_TRUE(waitFor([&] { return !view.isMakingRows(); }));
    EXPECT_EQ(rowsInOrder(view), offered);
    for (const QString &title : offered) {
        CheckRow *row = view.row(title);
        ASSERT_NE(row, nullptr) << title.toStdString();
        EXPECT_EQ(row->isChecked(), title == offered.first() || title == offered.last()) << title.toStdString();
        EXPECT_FALSE(row->isEnabled()) << title.toStdString();
    }
    model.setIsCleaning(false);
    EXPECT_EQ(tabOrder(view), pageOrder(view));
    view.row(offered.at(40))->box()->click();
    EXPECT_EQ(view.chosenTile()->value(), u"3 of 62"_s);
}

TEST_F(CleanupViewTest, ByHandKeepsTheCardsOfTheGuidesStillOffered)
{
    QList<ReportSection> report = firefoxReport();
    model.setSections(report);
    ByHandView view(model);
    view.show();
    ASSERT_EQ(view.guides().size(), 1);
    const QString kept = view.guides().first().title;
    const QPointer<Card> card = view.card(kept);
    ASSERT_TRUE(card);

    // A guide found in a section before it.
    ReportSection tor;
    tor.title = u"Tor Browser"_s;
    tor.findings = {finding(u"Tor in the Dock"_s)};
    report.prepend(tor);
    model.setSections(report);
    ASSERT_EQ(view.guides().size(), 2);
    EXPECT_EQ(view.guides().last().title, kept);
    EXPECT_EQ(view.card(kept), card.data());
    ASSERT_NE(view.card(u"Tor in the Dock"_s), nullptr);
    QCoreApplication::processEvents();
    view.layout()->activate();
    EXPECT_LT(view.card(u"Tor in the Dock"_s)->y(), card->y());
    EXPECT_TRUE(texts(&view).contains(view.guides().first().steps));

    report.first().findings.clear();
    report.last().findings.removeLast();
    model.setSections(report);
    EXPECT_TRUE(view.guides().isEmpty());
    EXPECT_FALSE(card);
    EXPECT_TRUE(texts(&view).contains(u"Nothing to do by hand."_s));
}

TEST_F(CleanupViewTest, ByHandListsOneCardPerGuideWithItsButton)
{
    model.setSections(firefoxReport());
    ByHandView view(model);
    view.show();
    ASSERT_EQ(view.guides().size(), 1);
    const CleanupGuide &guide = view.guides().first();
    EXPECT_TRUE(texts(&view).contains(guide.title));
    EXPECT_TRUE(texts(&view).contains(guide.steps));
    EXPECT_EQ(guide.open.has_value(), button(&view, guide.openLabel) != nullptr);
}
