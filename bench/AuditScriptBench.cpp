// The audit script against a large home: a Chrome profile with many visits and cache files (a
// million and a hundred thousand at full size), besides everything the kit's ordinary home holds.
// Times the whole audit and the wait for its first section beside the floor: the same reads done
// the cheapest way, as bare commands (one find over the home, one du of it, the count queries in
// one sqlite3 run), so that audit ÷ floor is what the script's own work costs. Also times a word
// search against the audit of the same home.
//
// Smallest size, seconds in all: --benchmark_filter=/1000/
#include "fixtures/MacHome.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Home
{
    QTemporaryDir dir;
    QString floorSql; // the count queries of every database the audit reads, for one sqlite3 run
};

// The databases of a home and the count queries the audit asks of each.
QString countQueries(const QString &root, const MacHome::Paths &paths, const MacHome::ChromiumProfile *large)
{
    QString sql;
    const auto open = [&sql](const QString &database, const QString &queries) {
        if (QFileInfo::exists(database))
            sql += u".open --readonly \"file:%1?immutable=1\"\n%2\n"_s.arg(database, queries);
    };
    const QString chromeHistory = u"SELECT count(*), max(visit_time) FROM visits; "
                                  u"SELECT count(*), max(start_time) FROM downloads;"_s;
    QList<MacHome::ChromiumProfile> chromium = paths.chromium;
    if (large)
        chromium.append(*large);
    for (const MacHome::ChromiumProfile &profile : std::as_const(chromium)) {
        open(profile.history, chromeHistory);
        open(profile.favicons, u"SELECT count(*) FROM icon_mapping;"_s);
        open(profile.webData, u"SELECT count(*) FROM autofill;"_s);
        open(profile.cookies, u"SELECT count(*) FROM cookies;"_s);
    }
    open(paths.oldChromium.history, chromeHistory);
    for (const MacHome::FirefoxProfile &profile : paths.firefox) {
        open(profile.places, u"SELECT count(*), max(visit_date) FROM moz_historyvisits;"_s);
        open(profile.favicons, u"SELECT count(*) FROM moz_pages_w_icons;"_s);
        open(profile.formHistory, u"SELECT count(*) FROM moz_formhistory;"_s);
        open(profile.cookies, u"SELECT count(*) FROM moz_cookies;"_s);
    }
    open(paths.safariHistory, u"SELECT count(*), max(visit_time) FROM history_visits;"_s);
    open(paths.downloadLog, u"SELECT count(*), max(LSQuarantineTimeStamp) FROM LSQuarantineEvent;"_s);
    open(paths.recents, u"SELECT count(DISTINCT lower(address)) FROM contacts;"_s);
    open(paths.notificationDb, u"SELECT count(*) FROM record;"_s);
    open(root + u"/Library/Application Support/Knowledge/knowledgeC.db"_s, u"SELECT count(*) FROM ZOBJECT;"_s);
    for (const MacHome::VSCodeEditor &editor : paths.vscode)
        open(editor.state, u"SELECT sum(json_array_length(value,'$.entries')) FROM ItemTable;"_s);
    return sql;
}

// The large home of a size, built once per size; its extra profile has a folder of its own, beside
// the kit's profiles (one of which is in an old Chrome's layout).
const Home &largeHome(qint64 visits)
{
    static std::map<qint64, std::unique_ptr<Home>> homes;
    std::unique_ptr<Home> &home = homes[visits];
    if (!home) {
        home = std::make_unique<Home>();
        const QString root = home->dir.path();
        const MacHome::Paths paths = MacHome::build(root);
        MacHome::Options big;
        big.extraVisits = visits;
        big.extraPages = std::max<qint64>(1, visits / 20);
        big.cacheFiles = int(visits / 10);
        const MacHome::ChromiumProfile large =
            MacHome::chromiumProfile(root, u"Google/Chrome"_s, u"Chrome"_s, u"Profile Large"_s, big);
        home->floorSql = countQueries(root, paths, &large);
    }
    return *home;
}

const Home &smallHome()
{
    static const std::unique_ptr<Home> home = [] {
        auto made = std::make_unique<Home>();
        const MacHome::Paths paths = MacHome::build(made->dir.path());
        made->floorSql = countQueries(made->dir.path(), paths, nullptr);
        return made;
    }();
    return *home;
}

struct Run
{
    qint64 firstSectionMs = -1;
    qint64 totalMs = 0;
    QByteArray output;
};

Run run(const QString &home, const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    Run result;
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
        process.waitForReadyRead(50);
        result.output += process.readAllStandardOutput();
        if (result.firstSectionMs < 0 && result.output.contains(R"({"t":"section")"))
            result.firstSectionMs = clock.elapsed();
    }
    result.output += process.readAllStandardOutput();
    result.totalMs = clock.elapsed();
    return result;
}

Run audit(const QString &home, const QStringList &arguments = {})
{
    return run(home, u"/bin/bash"_s,
               QStringList{QStringLiteral(VELLUMARK_SOURCE_DIR) + u"/resources/mac-cairn-watch.sh"_s, u"-json"_s}
                   + arguments);
}

// The reads of an audit as bare commands: every file of the home listed once, the home's size,
// and the count queries in one sqlite3 run (its script on standard input).
qint64 floorMs(const Home &home)
{
    return run(home.dir.path(), u"/bin/bash"_s,
               {u"-c"_s, u"find \"$HOME\" -type f | wc -l; du -sk \"$HOME\"; sqlite3 -init /dev/null -batch -noheader -list"_s},
               home.floorSql.toUtf8())
        .totalMs;
}

double smallest(const std::vector<double> &values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

// The child's wall time, one run per repetition; the smallest is reported beside mean and median.
void timedRuns(benchmark::internal::Benchmark *runs)
{
    runs->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->ComputeStatistics("min", smallest);
}
// The full size, and the smallest, which runs in seconds.
void sizes(benchmark::internal::Benchmark *runs)
{
    timedRuns(runs);
    runs->Arg(1000000)->Arg(1000);
}

void timeAudit(benchmark::State &state, const Home &home)
{
    for (auto _ : state) {
        const Run whole = audit(home.dir.path());
        if (!whole.output.endsWith("\"needFullDiskAccess\":false}\n") || whole.firstSectionMs < 0) {
            state.SkipWithError("the audit did not finish cleanly");
            return;
        }
        const qint64 floor = floorMs(home);
        // Wall time of the child, not the benchmark's own CPU time.
        state.SetIterationTime(double(whole.totalMs) / 1000.0);
        state.counters["first_section_ms"] = double(whole.firstSectionMs);
        state.counters["floor_ms"] = double(floor);
        state.counters["audit_over_floor"] = double(whole.totalMs) / double(std::max<qint64>(1, floor));
    }
}

void BM_AuditLargeHome(benchmark::State &state)
{
    timeAudit(state, largeHome(state.range(0)));
}
BENCHMARK(BM_AuditLargeHome)->Apply(sizes);

void BM_AuditKitHome(benchmark::State &state)
{
    timeAudit(state, smallHome());
}
BENCHMARK(BM_AuditKitHome)->Apply(timedRuns);

// A search for a site and a generated page, timed beside a whole audit of the same home: the
// first place's wait and the search's share of the audit's time.
void BM_SearchLargeHome(benchmark::State &state)
{
    const Home &home = largeHome(state.range(0));
    for (auto _ : state) {
        const Run whole = audit(home.dir.path());
        const Run search = audit(home.dir.path(), {u"-search"_s, u"example.com,page-4242"_s});
        if (!search.output.endsWith("}\n") || search.firstSectionMs < 0 || whole.totalMs <= 0) {
            state.SkipWithError("the search did not finish cleanly");
            return;
        }
        state.SetIterationTime(double(search.totalMs) / 1000.0);
        state.counters["first_place_ms"] = double(search.firstSectionMs);
        state.counters["search_over_audit"] = double(search.totalMs) / double(whole.totalMs);
    }
}
BENCHMARK(BM_SearchLargeHome)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
