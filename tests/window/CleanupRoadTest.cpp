// The clean-up road through the window on the Mac-like home: audit, tick, review, confirm, result,
// audit again.
#include "cleanup_ui/CleanupPage.h"
#include "cleanup_ui/CleanupReviewView.h"
#include "cleanup_ui/CleanupView.h"
#include "cleanup_ui/OutcomeView.h"
#include "fakes/FakeTools.h"
#include "fixtures/MacHome.h"
#include "fixtures/WindowFixture.h"
#include "platform/ByteCount.h"
#include "widgets/CheckRow.h"
#include "widgets/StatTile.h"
#include "window/DetailPane.h"
#include "window/MainWindowLifeCycle.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

QString sqlite(const QString &database, const QString &sql)
{
    QProcess process;
    process.start(u"/usr/bin/sqlite3"_s, {database, sql});
    process.waitForFinished(30'000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool showsText(const QWidget *root, const QString &text)
{
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->text() == text)
            return true;
    }
    return false;
}

class CleanupRoadTest : public WindowFixture
{
protected:
    CleanupRoadTest()
    {
        qputenv("XDG_DATA_HOME", home.path(u".local/share"_s).toUtf8());
        tools.fake(Tool::Ps);
        paths = MacHome::build(home.root());
        AuditRunner::setScriptOverride(QStringLiteral(VELLUMARK_SOURCE_DIR "/resources/mac-cairn-watch.sh"));
    }

    FakeTools tools;
    MacHome::Paths paths;
};

} // namespace

TEST_F(CleanupRoadTest, TickReviewClearAndSeeTheResultOnThePage)
{
    MainWindow window(model);
    auto *lifeCycle = new MainWindowLifeCycle(&window, model, defaults);
    window.show();
    audit();
    const QString history = u"Chrome (Default) history"_s;
    const QString cache = u"Chrome (Default) cache"_s;

    model.setSelection(u"cleanup"_s);
    auto *page = qobject_cast<CleanupPage *>(window.detail()->currentPage());
    ASSERT_NE(page, nullptr);
    auto *view = qobject_cast<CleanupView *>(page->content());
    ASSERT_NE(view, nullptr);
    for (const QString &title : {history, cache}) {
        CheckRow *row = view->row(title);
        ASSERT_NE(row, nullptr) << title.toStdString();
        row->box()->click();
    }
    view->reviewButton()->click();
    ASSERT_TRUE(waitFor([&] { return lifeCycle->reviewSheet() && lifeCycle->reviewSheet()->isVisible(); },
                        std::chrono::seconds(60)));

    CleanupReviewView *sheet = lifeCycle->reviewSheet();
    QStringList titles;
    for (const CleanupPlan &plan : sheet->review().plans) {
        titles.append(plan.title);
        EXPECT_TRUE(showsText(sheet, plan.title));
    }
    EXPECT_EQ(titles, (QStringList{history, cache}));
    const CleanupPlan &cachePlan = sheet->review().plans.at(1);
    ASSERT_TRUE(cachePlan.bytes);
    EXPECT_TRUE(showsText(sheet, ByteCount::format(*cachePlan.bytes)));
    ASSERT_TRUE(sheet->review().plans.at(0).rows);
    EXPECT_GT(*sheet->review().plans.at(0).rows, 0);

    sheet->clearButton()->click();
    ASSERT_TRUE(waitFor([&] { return model.lastCleanup().has_value() && !model.isRunning(); },
                        std::chrono::seconds(120)));
    QCoreApplication::processEvents();

    // The result on the page where it started: what went and the space before and after.
    EXPECT_EQ(model.selection(), u"cleanup"_s);
    page = qobject_cast<CleanupPage *>(window.detail()->currentPage());
    ASSERT_NE(page, nullptr);
    OutcomeView *result = page->outcomeView();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->outcome().done, (QStringList{history, cache})) << result->outcome().failed.join(u"; "_s).toStdString();
    EXPECT_TRUE(showsText(result, history));
    ASSERT_TRUE(model.cleanupSpace());
    EXPECT_FALSE(result->tiles().at(0)->value().isEmpty());
    EXPECT_FALSE(result->tiles().at(1)->value().isEmpty());

    // Audited again: the cache is gone and the history holds no visits; the database kept its
    // other tables.
    QString historyValue;
    for (const ReportSection &section : model.sections()) {
        for (const Finding &finding : section.findings) {
            EXPECT_NE(finding.label, cache);
            if (finding.label == history)
                historyValue = finding.value;
        }
    }
    EXPECT_TRUE(historyValue.contains(u"0 visits"_s)) << historyValue.toStdString();
    const QString database = paths.chromium.first().history;
    EXPECT_EQ(sqlite(database, u"PRAGMA integrity_check;"_s), u"ok"_s);
    EXPECT_EQ(sqlite(database, u"SELECT count(*) FROM urls;"_s), u"0"_s);
    EXPECT_NE(sqlite(database, u"SELECT count(*) FROM downloads;"_s), u"0"_s) << "downloads were not asked for";
    EXPECT_FALSE(QDir(paths.chromium.first().cache).exists());
}
