// The main window while a long audit streams in: the main thread's longest stall between two
// turns of its event loop, and whether the window holds the whole report at the end.
#include "window/DetailPane.h"
#include "window/MainWindow.h"
#include "pages/OverviewView.h"
#include "pages/SectionDetailView.h"
#include "window/Sidebar.h"
#include "model/AuditModel.h"
#include "audit/AuditRunner.h"
#include "fixtures/TempHome.h"
#include "platform/Defaults.h"
#include "RunWidgetBenchmarks.h"
#include "ScriptOverride.h"
#include "StallClock.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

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

// Streams the audit into a shown window, with `selection` open in it; the worst stall in ms.
void streamInto(benchmark::State &state, const std::optional<QString> &selection)
{
    TempHome home;
    QTemporaryDir work;
    if (!overrideScript(work, script())) {
        state.SkipWithError("cannot write the script");
        return;
    }
    Defaults defaults(std::make_unique<QSettings>(work.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat));

    double worstStall = 0;
    for (auto _ : state) {
        AuditModel model(defaults);
        MainWindow window(model);
        window.show();
        QCoreApplication::processEvents();

        StallClock clock;
        model.start();
        const QDeadlineTimer deadline(120'000);
        // The section is opened as soon as it is in the report, as a user would from the sidebar.
        bool opened = !selection;
        while ((!model.runTask() || !model.runTask()->isFinished() || model.isRunning()) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (!opened && !model.sections().isEmpty() && model.sections().constFirst().title == *selection) {
                model.setSelection(selection);
                opened = true;
            }
        }
        const qint64 stall = clock.worst();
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
            && (selection || window.detail()->overview()->sectionRows().size() == kSections)
            && (!selection
                || (window.detail()->currentPage() == window.detail()->sectionPage()
                    && window.detail()->sectionPage()->section().findings.size() == kRowsPerSection));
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

void WindowStream(benchmark::State &state) { streamInto(state, std::nullopt); }
BENCHMARK(WindowStream)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same audit with the first section's page open while its rows arrive.
void WindowStreamSectionOpen(benchmark::State &state) { streamInto(state, QStringLiteral("Browser history 0")); }
BENCHMARK(WindowStreamSectionOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

// Opening a section of 200 findings with 9 items each, from the overview.
void OpenLargeSection(benchmark::State &state)
{
    TempHome home;
    QTemporaryDir work;
    Defaults defaults(std::make_unique<QSettings>(work.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat));
    ReportSection section;
    section.title = QStringLiteral("Browser history");
    for (int f = 0; f < 200; ++f) {
        Finding finding;
        finding.id = QUuid::createUuid();
        finding.label = QStringLiteral("Profile %1").arg(f);
        finding.value = QStringLiteral("%1 entries").arg(f * 7);
        for (int i = 0; i < kItemsPerRow; ++i)
            finding.items.append(
                {QUuid::createUuid(), QString::number(i + 1), QStringLiteral("site-%1.example.com").arg(i), {}});
        section.findings.append(finding);
    }

    double worstStall = 0;
    for (auto _ : state) {
        AuditModel model(defaults);
        model.setSections({section});
        MainWindow window(model);
        window.show();
        model.setSelection(QStringLiteral("overview"));
        QCoreApplication::processEvents();

        StallClock clock;
        model.setSelection(section.title);
        const QDeadlineTimer deadline(60'000);
        while (!window.detail()->sectionPage() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // Let the page lay out and paint once it is there.
        QDeadlineTimer settle(200);
        while (!settle.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        worstStall = std::max(worstStall, double(clock.worst()));
        if (!window.detail()->sectionPage() || window.detail()->sectionPage()->section().findings.size() != 200
            || window.detail()->sectionPage()->cards().isEmpty()) {
            state.SkipWithError("the section page did not open");
            break;
        }
    }
    state.counters["worst_stall_ms"] = worstStall;
}
BENCHMARK(OpenLargeSection)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
