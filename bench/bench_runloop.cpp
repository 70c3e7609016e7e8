#include "bench/Ratios.h"

#include "platform/foundation/RunLoop.h"

// Scheduling and firing many delayed calls on a manual clock: the cost every
// timer, animation and count-down pays. Ten times the calls should take about
// ten times as long.
static void BM_DelayedCalls(benchmark::State& state)
{
    auto& loop = fnd::RunLoop::main();
    loop.setClock(std::make_shared<fnd::ManualClock>());
    for (auto _ : state) {
        int fired = 0;
        for (int i = 0; i < state.range(0); ++i)
            loop.after(i % 97 * 0.01, [&] { ++fired; });
        loop.advance(1.0);
        benchmark::DoNotOptimize(fired);
    }
}
BENCHMARK(BM_DelayedCalls)->Arg(1000)->Arg(10000);

// Due times spread over the whole range, with a fifth cancelled: no calls
// share a due time, so this is the ordering's own cost (n log n).
static void BM_SpreadDelayedCalls(benchmark::State& state)
{
    auto& loop = fnd::RunLoop::main();
    loop.setClock(std::make_shared<fnd::ManualClock>());
    const auto n = state.range(0);
    for (auto _ : state) {
        int fired = 0;
        for (long i = 0; i < n; ++i) {
            auto id = loop.after(static_cast<double>(i * 7919 % n) / static_cast<double>(n), [&] { ++fired; });
            if (i % 5 == 0)
                loop.cancel(id);
        }
        loop.advance(1.0);
        benchmark::DoNotOptimize(fired);
    }
}
BENCHMARK(BM_SpreadDelayedCalls)->Arg(1000)->Arg(10000);

int main(int argc, char** argv)
{
    // Ten times the calls within eleven times the time, whether the calls
    // share due times or (count-downs, polls, heads-up timers) each have their own.
    return bench::runWithChecks(
        argc, argv,
        {{"10x delayed calls, shared due times", "BM_DelayedCalls/10000", bench::benchmarkNamed("BM_DelayedCalls/1000", "1x"), 11.0},
         {"10x delayed calls, each due at its own instant", "BM_SpreadDelayedCalls/10000",
          bench::benchmarkNamed("BM_SpreadDelayedCalls/1000", "1x"), 11.0}});
}
