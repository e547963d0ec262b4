// Decoding and folding a long audit report, as the audit and the demo replay do.
#include "audit/AuditRunner.h"
#include "report/Report.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kLines = 200000;
constexpr qsizetype kReadSize = 64 * 1024;

// A report with the mix the audit script prints: sections with their explanation, notes and
// flags, findings with an explanation, a place and a handful of items, some texts escaped.
const QByteArray &report()
{
    static const QByteArray text = [] {
        QByteArray out;
        out.reserve(kLines * 130);
        int lines = 0;
        const auto add = [&](const QByteArray &line) {
            out += line;
            out += '\n';
            ++lines;
        };
        add(R"({"t":"meta","date":"2024-05-01T10:00:00Z","macos":"14.4.1","user":"ann"})");
        for (int section = 0; lines < kLines - 1; ++section) {
            const QByteArray s = QByteArray::number(section);
            add(R"({"t":"section","title":"Browser history )" + s + R"("})");
            add(R"({"t":"about","text":"Every page you opened, with the time you opened it.","url":"https:\/\/example.com\/help\/)" + s + R"("})");
            add(R"({"t":"note","text":"Safari keeps history for one year by default."})");
            add(R"({"t":"flag","text":"Some places were blocked \u2014 grant Full Disk Access."})");
            for (int finding = 0; finding < 40 && lines < kLines - 1; ++finding) {
                const QByteArray f = QByteArray::number(finding);
                add(R"({"t":"row","label":"Caf\u00e9 profile )" + f + R"(","value":"1,234 entries, 12.5 MB","status":")" +
                    (finding % 7 == 0 ? "blocked" : finding % 3 == 0 ? "missing" : "found") + R"("})");
                add(R"({"t":"about","text":"Visited sites are listed with \"last visit\" dates."})");
                add(R"({"t":"loc","path":"\/Users\/ann\/Library\/Safari\/History )" + f + R"(.db","dir":"\/Users\/ann\/Library\/Safari"})");
                for (int item = 0; item < finding * 7 % 90 && lines < kLines - 1; ++item)
                    add(R"({"t":"item","count":")" + QByteArray::number(item * 17) + R"(","text":"news.example.org","path":"\/Users\/ann\/Downloads\/report )" +
                        QByteArray::number(item) + R"(.pdf"})");
            }
        }
        add(R"({"t":"done","needFullDiskAccess":true})");
        return out;
    }();
    return text;
}

// Feeds the report in pipe-sized reads, each line decoded and applied as it is cut.
template <typename OnRecord>
qsizetype fold(const QByteArray &text, OnRecord &&onRecord)
{
    qsizetype records = 0;
    LineSplitter splitter;
    const auto take = [&](QByteArrayView line) {
        if (const std::optional<ReportLine> record = ReportLine::decode(line)) {
            onRecord(*record);
            ++records;
        }
    };
    for (qsizetype at = 0; at < text.size(); at += kReadSize)
        splitter.feed(QByteArrayView(text).sliced(at, std::min(kReadSize, text.size() - at)), take);
    splitter.finish(take);
    return records;
}

void BM_DecodeAndFold(benchmark::State &state)
{
    const QByteArray &text = report();
    for (auto _ : state) {
        auto builder = std::make_unique<ReportBuilder>();
        const qsizetype records = fold(text, [&](const ReportLine &record) { builder->apply(record); });
        if (records != kLines)
            state.SkipWithError("not every line decoded");
        benchmark::DoNotOptimize(builder->sections.size());
        // Letting the report go is not part of reading it.
        state.PauseTiming();
        builder.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["lines/s"] = benchmark::Counter(double(state.iterations()) * kLines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeAndFold)->Unit(benchmark::kMillisecond);

// The model publishes the report after every record: each copy shares the builder's storage
// until the next record is applied.
void BM_DecodeFoldAndPublish(benchmark::State &state)
{
    const QByteArray &text = report();
    for (auto _ : state) {
        ReportBuilder builder;
        QList<ReportSection> published;
        std::optional<ReportMeta> meta;
        fold(text, [&](const ReportLine &record) {
            builder.apply(record);
            published = builder.sections;
            meta = builder.meta;
        });
        benchmark::DoNotOptimize(published.size());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    state.counters["lines/s"] = benchmark::Counter(double(state.iterations()) * kLines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeFoldAndPublish)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
