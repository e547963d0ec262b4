// The Clean Up page over a report that offers every plan, audited from the kit's Mac-like home
// whose VS Code keeps state for 2,000 projects (one in four of them deleted): the main thread's
// longest stall while a report arrives and the page settles, while the real audit streams in, and
// when a plan is ticked. Each iteration's time is that stall.
#include "audit/AuditRunner.h"
#include "cleanup_ui/CleanupView.h"
#include "window/MainWindow.h"
#include "model/AuditModel.h"
#include "fixtures/MacHome.h"
#include "fixtures/TempHome.h"
#include "platform/Defaults.h"
#include "widgets/CheckRow.h"
#include "RunWidgetBenchmarks.h"
#include "StallClock.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWorkspaces = 2000;
const QString kEditorPlan = u"VS Code: state of deleted projects"_s;
const QString kTicked = u"Shell history (zsh)"_s;

struct Setting
{
    TempHome home;
    QTemporaryDir work;
    QList<ReportSection> sections;
};

// The home, its workspaces and the audit of it, made once per process.
const Setting &setting()
{
    static const std::unique_ptr<Setting> made = [] {
        auto setting = std::make_unique<Setting>();
        const QString root = setting->home.root();
        const MacHome::Paths paths = MacHome::standard(root);
        const QString storage = paths.vscode.constFirst().workspaceStorage;
        for (int n = 0; n < kWorkspaces; ++n) {
            const QString project = root + u"/Projects/project-%1"_s.arg(n, 4, 10, QLatin1Char('0'));
            if (n % 4 != 0)
                QDir().mkpath(project);
            const QString folder = storage + u"/workspace-%1"_s.arg(n, 4, 10, QLatin1Char('0'));
            QDir().mkpath(folder);
            QFile file(folder + u"/workspace.json"_s);
            if (file.open(QIODevice::WriteOnly))
                file.write(QJsonDocument(QJsonObject{{u"folder"_s, QUrl::fromLocalFile(project).toString()}}).toJson());
        }
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, root);
        process.setProcessEnvironment(environment);
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(u"/bin/bash"_s, {QStringLiteral(VELLUMARK_SOURCE_DIR "/resources/mac-cairn-watch.sh"), u"-json"_s});
        process.waitForFinished(-1);
        ReportBuilder report;
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            if (const std::optional<ReportLine> decoded = ReportLine::decode(line))
                report.apply(*decoded);
        }
        setting->sections = report.sections;
        return setting;
    }();
    return *made;
}

// A shown window on `selection`, the Clean Up page unless told.
struct Window
{
    Defaults defaults;
    AuditModel model{defaults};
    MainWindow window{model};

    explicit Window(const Setting &setting, const QString &selection = u"cleanup"_s)
        : defaults(std::make_unique<QSettings>(setting.work.filePath(u"defaults.ini"_s), QSettings::IniFormat))
    {
        window.show();
        model.setSelection(selection);
        QCoreApplication::processEvents();
    }

    CleanupView *page() const { return window.findChild<CleanupView *>(); }
    CheckRow *row(const QString &title) const { return page() ? page()->row(title) : nullptr; }

    // Turns the event loop until the editor's plan is on the page and every row is made, then a
    // little longer for what follows to settle; false when the plan never shows.
    bool settle(int ms) const
    {
        const QDeadlineTimer deadline(60'000);
        while ((!row(kEditorPlan) || page()->isMakingRows()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        turn(ms);
        return row(kEditorPlan) != nullptr;
    }

    // Turns the event loop for `ms`.
    static void turn(int ms)
    {
        const QDeadlineTimer after(ms);
        while (!after.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
};

// The report reaches a window open on the Clean Up page, as at the end of an audit.
void CleanupPageReportChange(benchmark::State &state)
{
    const Setting &shared = setting();
    for (auto _ : state) {
        Window window(shared);
        StallClock clock;
        window.model.setSections(shared.sections);
        const bool shown = window.settle(200);
        state.SetIterationTime(double(clock.worst()) / 1000);
        if (!shown) {
            state.SkipWithError("the editor's plan is not on the page");
            break;
        }
    }
}

// The real audit of the same home streams into a window open on `selection`, as after every
// clean-up started on the page; the overview is the same stream on a page that lists no plans.
void CleanupPageStreamedAudit(benchmark::State &state, const QString &selection)
{
    const Setting &shared = setting();
    AuditRunner::setScriptOverride(QStringLiteral(VELLUMARK_SOURCE_DIR "/resources/mac-cairn-watch.sh"));
    for (auto _ : state) {
        Window window(shared, selection);
        StallClock clock;
        window.model.start();
        const QDeadlineTimer deadline(120'000);
        while ((!window.model.runTask() || !window.model.runTask()->isFinished() || window.model.isRunning())
               && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        const bool onPage = selection == u"cleanup";
        if (!onPage)
            Window::turn(200);
        const bool whole = window.model.sections().size() == shared.sections.size() && (!onPage || window.settle(200));
        state.SetIterationTime(double(clock.worst()) / 1000);
        if (!whole) {
            state.SkipWithError("the audit did not reach the window whole");
            break;
        }
    }
    AuditRunner::setScriptOverride({});
}

// A plan ticked and unticked on the page.
void CleanupPageTick(benchmark::State &state)
{
    const Setting &shared = setting();
    Window window(shared);
    window.model.setSections(shared.sections);
    if (!window.settle(200) || !window.row(kTicked)) {
        state.SkipWithError("the plans are not on the page");
        return;
    }
    for (auto _ : state) {
        StallClock clock;
        window.row(kTicked)->box()->click();
        Window::turn(50);
        state.SetIterationTime(double(clock.worst()) / 1000);
    }
    state.counters["plans"] = double(window.model.cleanupPlans().size());
}

double fewest(const std::vector<double> &times)
{
    return times.empty() ? 0 : *std::min_element(times.cbegin(), times.cend());
}

BENCHMARK(CleanupPageReportChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)
    ->ComputeStatistics("min", fewest);
BENCHMARK_CAPTURE(CleanupPageStreamedAudit, cleanup, u"cleanup"_s)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Iterations(3)->ComputeStatistics("min", fewest);
BENCHMARK_CAPTURE(CleanupPageStreamedAudit, overview, u"overview"_s)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Iterations(3)->ComputeStatistics("min", fewest);
BENCHMARK(CleanupPageTick)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10)
    ->ComputeStatistics("min", fewest);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
