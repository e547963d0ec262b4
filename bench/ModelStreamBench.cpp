// An audit of 50,000 records streamed into the model, against the bare runner reading the same
// output: folding and republishing must stay a small multiple of reading and decoding.
// The first audit after launch is one iteration in a fresh process:
//   bench_ModelStreamBench --benchmark_filter='^ModelAudit/' --benchmark_min_time=1e-9
#include "model/AuditModel.h"
#include "audit/AuditRunner.h"
#include "fixtures/TempHome.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "RunBenchmarks.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Qt::StringLiterals;

// The fixture holds 1 meta line, 50 sections, 5,000 rows, 45,000 items and 1 done line, which is
// 50,052 records.
constexpr int kSections = 50;
constexpr int kFindings = 100;
constexpr int kItems = 9;

// Writes the output once and a script that prints it as fast as the pipe takes it.
class Fixture
{
public:
    // Writes the output and the script once, then points AuditRunner at that script for the whole
    // process.
    Fixture()
    {
        QByteArray out;
        const auto add = [&out](const QByteArray &line) { out += line + '\n'; };
        add(R"({"t":"meta","date":"2025-03-14 09:26:53","macos":"14.4.1","user":"ann"})");
        for (int section = 0; section < kSections; ++section) {
            add(R"({"t":"section","title":"Browser history )" + QByteArray::number(section) + R"("})");
            for (int finding = 0; finding < kFindings; ++finding) {
                add(R"({"t":"row","label":"Profile )" + QByteArray::number(finding) + R"(","value":"1,234 visits, 12.5 MB","status":"found"})");
                for (int item = 0; item < kItems; ++item)
                    add(R"({"t":"item","count":")" + QByteArray::number(item * 17) + R"(","text":"news.example.org"})");
            }
        }
        add(R"({"t":"done","needFullDiskAccess":false})");
        // One record per line, so this counts 50,052 records, the figure both benchmarks check
        // against.
        records = out.count('\n');
        QFile output(dir.filePath(u"output.jsonl"_s));
        output.open(QIODevice::WriteOnly);
        output.write(out);
        QFile script(dir.filePath(u"mac-cairn-watch.sh"_s));
        script.open(QIODevice::WriteOnly);
        // The output path is wrapped in single quotes so spaces in the temporary path survive the
        // shell.
        script.write("exec cat '" + dir.filePath(u"output.jsonl"_s).toUtf8() + "'\n");
        script.close();
        AuditRunner::setScriptOverride(script.fileName());
    }
    // Clears the override when the static fixture is destroyed at exit.
    ~Fixture() { AuditRunner::setScriptOverride({}); }

    TempHome home;
    QTemporaryDir dir;
    qsizetype records = 0;
};

// Built on the first call, so the override is set before either benchmark starts an audit.
Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

// Counts the records delivered by the runner alone. The failed signal also ends the loop, so a
// broken stream shows up as a count mismatch.
void BareRunner(benchmark::State &state)
{
    const qsizetype expected = fixture().records;
    for (auto _ : state) {
        QEventLoop loop;
        qsizetype received = 0;
        const std::unique_ptr<AuditStream> stream = AuditRunner::lines({});
        QObject::connect(stream.get(), &AuditStream::records, &loop,
                         [&received](const QList<ReportLine> &records) { received += records.size(); });
        QObject::connect(stream.get(), &AuditStream::finished, &loop, &QEventLoop::quit);
        QObject::connect(stream.get(), &AuditStream::failed, &loop, &QEventLoop::quit);
        loop.exec();
        if (received != expected)
            state.SkipWithError("records lost");
    }
    state.SetItemsProcessed(state.iterations() * expected);
}

// Builds a new model for each iteration, so no section folded in an earlier run carries over.
void ModelAudit(benchmark::State &state)
{
    const qsizetype expected = fixture().records;
    // One settings store in the fixture's folder is shared by every model this benchmark builds.
    Defaults defaults(std::make_unique<QSettings>(fixture().dir.filePath(u"defaults.ini"_s), QSettings::IniFormat));
    for (auto _ : state) {
        AuditModel model(defaults);
        QEventLoop loop;
        // Connected before start(), so the change that ends the run is not missed.
        QObject::connect(&model, &AuditModel::isRunningChanged, &loop, [&] {
            if (!model.isRunning())
                loop.quit();
        });
        model.start();
        loop.exec();
        // A run counts as failed if an error message is set or the section count differs from 50.
        if (model.errorMessage() || model.sections().size() != kSections)
            state.SkipWithError("audit did not finish");
    }
    // Reports the same 50,052 records per iteration as BareRunner, so the two throughputs compare
    // directly.
    state.SetItemsProcessed(state.iterations() * expected);
}

BENCHMARK(BareRunner)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ModelAudit)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The application object is created before any benchmark runs, since the event loops and child
    // processes need it.
    QCoreApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
