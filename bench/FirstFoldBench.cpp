// The first audit after launch: a fresh process reads a long report from the script's pipe and
// folds it once. Freshly allocated memory is touched for the first time there, so warm
// iterations in one process do not show its cost. Each repetition starts this program again
// with --fold-once, which prints the fold's time and the process's peak memory. peak_MiB is the
// child's peak resident memory, fold_MiB what the fold added to it after start-up. The time
// column's min and median are the figures to read: a counter's min is its own smallest value.
//   bench_FirstFoldBench --benchmark_report_aggregates_only=true
#include "audit/AuditRunner.h"
#include "report/Report.h"

#include "LongReport.h"
#include "RunBenchmarks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

const char kFoldOnce[] = "--fold-once";

// The process's peak resident memory so far, in KiB.
qint64 peakKiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The child: runs `script` as the audit does and folds its records as the model does, the report
// published after every read. Prints nanoseconds, records, peak KiB before and after.
int foldOnce(const QString &script)
{
    AuditRunner::setScriptOverride(script);
    const qint64 before = peakKiB();
    QElapsedTimer timer;
    timer.start();
    ReportBuilder builder;
    QList<ReportSection> published;
    std::optional<ReportMeta> meta;
    qsizetype records = 0;
    bool failed = false;
    {
        QEventLoop loop;
        const std::unique_ptr<AuditStream> stream = AuditRunner::lines({});
        QObject::connect(stream.get(), &AuditStream::records, &loop, [&](const QList<ReportLine> &batch) {
            for (const ReportLine &record : batch)
                builder.apply(record);
            records += batch.size();
            published = builder.sections;
            meta = builder.meta;
        });
        QObject::connect(stream.get(), &AuditStream::finished, &loop, &QEventLoop::quit);
        QObject::connect(stream.get(), &AuditStream::failed, &loop, [&] {
            failed = true;
            loop.quit();
        });
        loop.exec();
    }
    const qint64 elapsed = timer.nsecsElapsed();
    std::printf("%lld %lld %lld %lld\n", static_cast<long long>(elapsed), static_cast<long long>(records),
                static_cast<long long>(before), static_cast<long long>(peakKiB()));
    return failed || published.isEmpty() ? 1 : 0;
}

// The report and a script that prints it as fast as the pipe takes it.
class Fixture
{
public:
    Fixture()
    {
        QFile output(dir.filePath(u"output.jsonl"_s));
        output.open(QIODevice::WriteOnly);
        output.write(LongReport::text());
        QFile script(dir.filePath(u"mac-cairn-watch.sh"_s));
        script.open(QIODevice::WriteOnly);
        script.write("exec cat '" + output.fileName().toUtf8() + "'\n");
        scriptPath = script.fileName();
    }

    QTemporaryDir dir;
    QString scriptPath;
};

void BM_FirstFoldInFreshProcess(benchmark::State &state)
{
    static const Fixture fixture;
    const double textMiB = double(LongReport::text().size()) / (1024 * 1024);
    double linesPerSecond = 0;
    double peakMiB = 0;
    double foldMiB = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kFoldOnce), fixture.scriptPath});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            state.SkipWithError("the fold did not finish");
            break;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        const double seconds = figures.value(0).toDouble() / 1e9;
        if (figures.size() != 4 || figures.value(1).toLongLong() != LongReport::kLines || seconds <= 0) {
            state.SkipWithError("not every line was folded");
            break;
        }
        state.SetIterationTime(seconds);
        linesPerSecond = LongReport::kLines / seconds;
        peakMiB = figures.value(3).toDouble() / 1024;
        foldMiB = (figures.value(3).toDouble() - figures.value(2).toDouble()) / 1024;
    }
    state.counters["lines/s"] = linesPerSecond;
    state.counters["peak_MiB"] = peakMiB;
    state.counters["fold_MiB"] = foldMiB;
    state.counters["text_MiB"] = textMiB;
    state.counters["peak/text"] = peakMiB / textMiB;
}
BENCHMARK(BM_FirstFoldInFreshProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], kFoldOnce) == 0)
        return foldOnce(QString::fromLocal8Bit(argv[2]));
    return runBenchmarks(argc, argv);
}
