// The audit script against a large home: a Chrome profile with a million visits and a hundred
// thousand cache files, besides everything the kit's ordinary home holds. Times the whole audit
// and the wait for its first section, and a word search against the audit of the same home.
#include "fixtures/MacHome.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kVisits = 1000000;
constexpr qint64 kPages = 50000;
constexpr int kCacheFiles = 100000;

const QString &largeHome()
{
    static QTemporaryDir dir;
    static const QString root = [] {
        MacHome::build(dir.path());
        MacHome::Options big;
        big.extraVisits = kVisits;
        big.extraPages = kPages;
        big.cacheFiles = kCacheFiles;
        MacHome::chromiumProfile(dir.path(), u"Google/Chrome"_s, u"Chrome"_s, u"Profile 2"_s, big);
        return dir.path();
    }();
    return root;
}

const QString &smallHome()
{
    static QTemporaryDir dir;
    static const QString root = [] {
        MacHome::build(dir.path());
        return dir.path();
    }();
    return root;
}

struct Run
{
    qint64 firstSectionMs = -1;
    qint64 totalMs = 0;
    QByteArray output;
};

Run audit(const QString &home, const QStringList &arguments = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    Run run;
    QElapsedTimer clock;
    clock.start();
    process.start(u"/bin/bash"_s,
                  QStringList{QStringLiteral(VELLUMARK_SOURCE_DIR) + u"/resources/mac-cairn-watch.sh"_s, u"-json"_s}
                      + arguments);
    while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
        process.waitForReadyRead(50);
        run.output += process.readAllStandardOutput();
        if (run.firstSectionMs < 0 && run.output.contains(R"({"t":"section")"))
            run.firstSectionMs = clock.elapsed();
    }
    run.output += process.readAllStandardOutput();
    run.totalMs = clock.elapsed();
    return run;
}

void timeAudit(benchmark::State &state, const QString &home)
{
    qint64 first = 0;
    for (auto _ : state) {
        const Run run = audit(home);
        if (!run.output.endsWith("\"needFullDiskAccess\":false}\n") || run.firstSectionMs < 0) {
            state.SkipWithError("the audit did not finish cleanly");
            return;
        }
        // Wall time of the child, not the benchmark's own CPU time.
        state.SetIterationTime(double(run.totalMs) / 1000.0);
        first = std::max(first, run.firstSectionMs);
    }
    state.counters["first_section_ms"] = double(first);
}

void BM_AuditLargeHome(benchmark::State &state)
{
    timeAudit(state, largeHome());
}
BENCHMARK(BM_AuditLargeHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AuditKitHome(benchmark::State &state)
{
    timeAudit(state, smallHome());
}
BENCHMARK(BM_AuditKitHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A search for a site and a generated page, timed beside a whole audit of the same home: the
// first place's wait and the search's share of the audit's time.
void BM_SearchLargeHome(benchmark::State &state)
{
    qint64 first = 0;
    double ratio = 0;
    for (auto _ : state) {
        const Run whole = audit(largeHome());
        const Run search = audit(largeHome(), {u"-search"_s, u"example.com,page-4242"_s});
        if (!search.output.endsWith("}\n") || search.firstSectionMs < 0 || whole.totalMs <= 0) {
            state.SkipWithError("the search did not finish cleanly");
            return;
        }
        state.SetIterationTime(double(search.totalMs) / 1000.0);
        first = std::max(first, search.firstSectionMs);
        ratio = std::max(ratio, double(search.totalMs) / double(whole.totalMs));
    }
    state.counters["first_place_ms"] = double(first);
    state.counters["search_over_audit"] = ratio;
}
BENCHMARK(BM_SearchLargeHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
