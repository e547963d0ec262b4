// Decoding and folding a long audit report, as the audit and the demo replay do.
#include "audit/AuditRunner.h"
#include "report/Report.h"

#include "LongReport.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using LongReport::kLines;
constexpr qsizetype kReadSize = 64 * 1024;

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
    const QByteArray &text = LongReport::text();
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
    const QByteArray &text = LongReport::text();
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
