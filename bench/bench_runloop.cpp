#include "platform/foundation/RunLoop.h"

#include <benchmark/benchmark.h>

// Scheduling and firing many delayed calls on a manual clock: the cost every
// timer, animation and count-down pays.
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

BENCHMARK_MAIN();
