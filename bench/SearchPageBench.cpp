// The Word Search page while a large search streams in, then a change of the period filter, then
// ten ticks of web sites: the main thread's longest stall in each phase. The argument is the
// number of results, 50 to a card (the script's cap per finding) and ten cards to a place.
#include "window/DetailPane.h"
#include "window/MainWindow.h"
#include "pages/SearchView.h"
#include "model/AuditModel.h"
#include "audit/AuditRunner.h"
#include "fixtures/TempHome.h"
#include "platform/Defaults.h"
#include "RunWidgetBenchmarks.h"
#include "ScriptOverride.h"
#include "StallClock.h"

#include <QApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kItemsPerCard = 50;
constexpr int kCardsPerPlace = 10;
constexpr int kSites = 20;
constexpr int kTicks = 10;

// The search script: every other item dated today, the others two years ago, each with a web
// address of one of a few sites; one place without matches per place with them.
QString script(int results)
{
    const QDate today = QDate::currentDate();
    return QStringLiteral(R"sh(awk -v cards=%1 -v per=%2 -v places=%3 -v sites=%4 -v recent=%5 -v old=%6 'BEGIN {
  for (c = 0; c < cards; c++) {
    if (c % places == 0) {
      printf "{\"t\":\"section\",\"title\":\"Place %d\"}\n", c / places
      printf "{\"t\":\"row\",\"label\":\"Nothing %d\",\"value\":\"0\",\"status\":\"missing\"}\n", c
    }
    printf "{\"t\":\"row\",\"label\":\"Profile %d history\",\"value\":\"%d matches\",\"status\":\"found\"}\n", c, per
    for (i = 0; i < per; i++)
      printf "{\"t\":\"item\",\"count\":\"%s\",\"text\":\"Result %d of card %d, a page title long enough to wrap https://site-%d.example.com/page-%d\"}\n", (i % 2 ? old : recent), i, c, (c * per + i) % sites, i
  }
  print "{\"t\":\"done\",\"needFullDiskAccess\":false}"
}')sh")
        .arg(std::max(1, results / kItemsPerCard))
        .arg(kItemsPerCard)
        .arg(kCardsPerPlace)
        .arg(kSites)
        .arg(today.toString(Qt::ISODate), today.addYears(-2).toString(Qt::ISODate));
}

// Turns the event loop long enough for the page to lay out and paint what a change asked for.
void settle()
{
    const QDeadlineTimer deadline(250);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

void SearchPage(benchmark::State &state)
{
    const int results = int(state.range(0));
    TempHome home;
    QTemporaryDir work;
    if (!overrideScript(work, script(results))) {
        state.SkipWithError("cannot write the script");
        return;
    }
    Defaults defaults(std::make_unique<QSettings>(work.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat));

    double stream = 0;
    double filter = 0;
    double tick = 0;
    for (auto _ : state) {
        AuditModel model(defaults);
        model.setSelection(QStringLiteral("search"));
        MainWindow window(model);
        window.resize(1100, 800);
        window.show();
        model.setSearchText(QStringLiteral("example"));
        settle();

        StallClock streaming;
        model.startSearch();
        const QDeadlineTimer deadline(120'000);
        while ((!model.searchTask() || !model.searchTask()->isFinished() || model.isSearching())
               && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        settle();
        stream = std::max(stream, double(streaming.worst()));

        qsizetype items = 0;
        for (const ReportSection &section : model.searchSections()) {
            for (const Finding &finding : section.findings)
                items += finding.items.size();
        }
        if (items != std::max(results, kItemsPerCard) || model.searchDates().size() != items
            || !qobject_cast<SearchView *>(window.detail()->currentPage())) {
            state.SkipWithError("the page does not hold the whole search");
            break;
        }

        StallClock filtering;
        model.setSearchFilter({std::nullopt, SearchFilter::Period::week});
        settle();
        filter = std::max(filter, double(filtering.worst()));

        QSet<QString> ticked;
        for (int site = 0; site < kTicks; ++site) {
            StallClock ticking;
            ticked.insert(QStringLiteral("site-%1.example.com").arg(site));
            model.setSearchSiteSelection(ticked);
            QCoreApplication::processEvents();
            tick = std::max(tick, double(ticking.worst()));
            settle();
        }
    }
    state.counters["results"] = results;
    state.counters["stream_stall_ms"] = stream;
    state.counters["filter_stall_ms"] = filter;
    state.counters["tick_stall_ms"] = tick;
    AuditRunner::setScriptOverride({});
}
// 2,000 results is the measure; 100 is the quick run.
BENCHMARK(SearchPage)
    ->Arg(2000)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->ComputeStatistics("min", [](const std::vector<double> &runs) { return *std::min_element(runs.begin(), runs.end()); });

} // namespace

int main(int argc, char **argv)
{
    return runWidgetBenchmarks(argc, argv);
}
