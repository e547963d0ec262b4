// The main window while a long audit streams in: the main thread's longest stall between two
// turns of its event loop, and whether the window holds the whole report at the end.
#include "window/DetailPane.h"
#include "window/MainWindow.h"
#include "pages/OverviewView.h"
#include "window/Sidebar.h"
#include "model/AuditModel.h"
#include "audit/AuditRunner.h"
#include "fixtures/TempHome.h"
#include "platform/Defaults.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSections = 100;
constexpr int kRowsPerSection = 50;
constexpr int kItemsPerRow = 9;
// meta, then per section its title, about and note, per row the row and its items, then done.
constexpr int kRecords = 2 + kSections * (3 + kRowsPerSection * (1 + kItemsPerRow));

// The audit script: prints the whole report through awk, as fast as the pipe takes it.
QString script()
{
    return QStringLiteral(R"sh(awk -v sections=%1 -v rows=%2 -v items=%3 'BEGIN {
  print "{\"t\":\"meta\",\"date\":\"2025-03-14 09:26\",\"macos\":\"14.4\",\"user\":\"ann\"}"
  for (s = 0; s < sections; s++) {
    printf "{\"t\":\"section\",\"title\":\"Browser history %d\"}\n", s
    print "{\"t\":\"about\",\"text\":\"Every page you opened, with the time you opened it.\"}"
    print "{\"t\":\"note\",\"text\":\"Safari keeps history for one year by default.\"}"
    for (r = 0; r < rows; r++) {
      printf "{\"t\":\"row\",\"label\":\"Profile %d\",\"value\":\"%d entries\",\"status\":\"%s\"}\n", r, r * 7, (r % 5 == 0 ? "missing" : "found")
      for (i = 0; i < items; i++)
        printf "{\"t\":\"item\",\"count\":\"%d\",\"text\":\"site-%d.example.com\"}\n", i + 1, i
    }
  }
  print "{\"t\":\"done\",\"needFullDiskAccess\":false}"
}')sh")
        .arg(kSections)
        .arg(kRowsPerSection)
        .arg(kItemsPerRow);
}

void WindowStream(benchmark::State &state)
{
    TempHome home;
    QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("mac-cairn-watch.sh"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(script().toUtf8()) < 0) {
        state.SkipWithError("cannot write the script");
        return;
    }
    file.close();
    AuditRunner::setScriptOverride(path);
    Defaults defaults(std::make_unique<QSettings>(work.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat));

    double worstStall = 0;
    for (auto _ : state) {
        AuditModel model(defaults);
        MainWindow window(model);
        window.show();
        QCoreApplication::processEvents();

        // A timer that should fire every millisecond; the longest gap between two firings is
        // the longest the event loop was kept from turning.
        QElapsedTimer clock;
        qint64 last = 0;
        qint64 stall = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            stall = std::max(stall, now - last);
            last = now;
        });
        clock.start();
        tick.start();
        model.start();
        const QDeadlineTimer deadline(120'000);
        while ((!model.runTask() || !model.runTask()->isFinished() || model.isRunning()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        tick.stop();
        window.sidebar()->refreshNow();
        window.detail()->refreshNow();
        window.detail()->overview()->refreshNow();

        qsizetype items = 0;
        for (const ReportSection &section : model.sections()) {
            for (const Finding &finding : section.findings)
                items += finding.items.size();
        }
        const bool whole = model.sections().size() == kSections && items == kSections * kRowsPerSection * kItemsPerRow
                           && window.sidebar()->auditGroup() && window.sidebar()->auditGroup()->childCount() == kSections
                           && window.detail()->overview()->sectionRows().size() == kSections;
        if (!whole) {
            state.SkipWithError("the window does not hold the whole report");
            break;
        }
        worstStall = std::max(worstStall, double(stall));
    }
    state.counters["records"] = kRecords;
    state.counters["worst_stall_ms"] = worstStall;
    AuditRunner::setScriptOverride({});
}

BENCHMARK(WindowStream)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
