// The region text of an address, which reads and parses the bundle's regions
// at every call (the address row lays out with it twice), against 1/50 of a
// 60 Hz frame; the same text from the last district, beside the first's, shows
// what the walk adds to the read.
#include "bench/Ratios.h"

#include "app/orders/address/ZTAddressCellFrame.h"

#include "platform/foundation/JsonFull.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void regionText(benchmark::State& state, const char* codes)
{
    const fnd::Json list = fnd::Json::parse(codes);
    if (ZTAddressCellFrame::reSetProvinceText(list).empty()) {
        state.SkipWithError("the bundle's regions do not name the codes");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(ZTAddressCellFrame::reSetProvinceText(list));
}

void BM_RegionTextFirst(benchmark::State& state) { regionText(state, R"(["110000", "110100", "110101"])"); }
BENCHMARK(BM_RegionTextFirst)->Unit(benchmark::kMicrosecond);

void BM_RegionTextLast(benchmark::State& state) { regionText(state, R"(["820000", "820200", "820203"])"); }
BENCHMARK(BM_RegionTextLast)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const auto budget = bench::budget(bench::kFrame60Hz / 50, "1/50 of a 60 Hz frame");
    return bench::runWithChecks(argc, argv,
                                {{"region text, first district", "BM_RegionTextFirst", budget, 1.0},
                                 {"region text, last district", "BM_RegionTextLast", budget, 1.0},
                                 {"region text, last district against the first", "BM_RegionTextLast",
                                  bench::benchmarkNamed("BM_RegionTextFirst", "first"), 1.5}});
}
