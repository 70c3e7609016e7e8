// Reply → records: the hot-topic page (20 topics) read as the HTTP layer
// reads a reply body and mapped to its records, against a simdjson DOM parse
// of the same bytes in the same run.
#include "app/service/entity/EntityDocument.h"
#include "app/service/entity/ZTV2HomeEntity.h"
#include "bench/ReplySamples.h"
#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/JsonDom.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

const std::string& pageText()
{
    static const std::string text = bench::feedReply(20, 0).dump();
    return text;
}

// The reference: a DOM parse of the same bytes by a parser kept across runs.
void BM_SimdjsonDOM(benchmark::State& state)
{
    const simdjson::padded_string text(pageText());
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        auto error = parser.parse(text).get(root);
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SimdjsonDOM);

// What a reply pays: the body read into a document, the records mapped from it.
void BM_ReplyToRecords(benchmark::State& state)
{
    std::string body = pageText();
    for (auto _ : state) {
        std::shared_ptr<const fnd::JsonDocument> document;
        fnd::parseJsonDocument(body, document);
        auto page = entity::make<ZTV2HomeEntity>(*document);
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ReplyToRecords);

// For comparison, the tree path replies took before: a full tree, then records from it.
void BM_ReplyToRecordsThroughTree(benchmark::State& state)
{
    const std::string& body = pageText();
    for (auto _ : state) {
        auto page = ZTV2HomeEntity::fromDictionary(fnd::Json::parse(body));
        benchmark::DoNotOptimize(page);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ReplyToRecordsThroughTree);

// Prints the runs as usual and keeps each one's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                nanoseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> nanoseconds;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto& ns = reporter.nanoseconds;
    const auto reference = ns.find("BM_SimdjsonDOM");
    if (reference == ns.end() || reference->second <= 0)
        return 0;
    std::printf("hot-topic page reply: %zu bytes, 20 topics\n", pageText().size());
    for (const char* name : {"BM_ReplyToRecords", "BM_ReplyToRecordsThroughTree"})
        if (auto it = ns.find(name); it != ns.end())
            std::printf("%-30s %10.1f us  %5.2fx simdjson DOM (%.1f us)\n", name, it->second / 1000.0,
                        it->second / reference->second, reference->second / 1000.0);
    return 0;
}
