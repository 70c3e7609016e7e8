#include "platform/ui/internal/Transitions.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <algorithm>
#include <vector>

namespace ui::detail {

namespace {
struct Pending {
    std::uint64_t serial;
    fnd::RunLoop::TaskId task;
    std::function<void()> finish;
    const fnd::Clock* clock;
    double due;
};

// A transition whose task the run loop dropped (a reset between tests) is
// forgotten, never finished.
bool stale(const Pending& p)
{
    auto& loop = fnd::RunLoop::main();
    // A manual clock fires every task at its due time, so one overdue is gone;
    // a real clock may simply run late.
    return &loop.clock() != p.clock || (loop.isManual() && loop.now() > p.due + 1e-6);
}
std::vector<Pending>& pending()
{
    static std::vector<Pending> list;
    return list;
}
std::uint64_t nextSerial = 1;

void runOne(std::uint64_t serial)
{
    auto& list = pending();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->serial == serial) {
            auto finish = std::move(it->finish);
            list.erase(it);
            if (finish)
                finish();
            return;
        }
}
} // namespace

void startTransition(bool animated, double duration, std::function<void()> finish)
{
    flushTransitions();
    if (!animated || !View::areAnimationsEnabled() || duration <= 0) {
        if (finish)
            finish();
        return;
    }
    std::uint64_t serial = nextSerial++;
    auto task = fnd::RunLoop::main().after(duration, [serial] { runOne(serial); });
    auto& loop = fnd::RunLoop::main();
    pending().push_back({serial, task, std::move(finish), &loop.clock(), loop.now() + duration});
}

void flushTransitions()
{
    while (!pending().empty()) {
        auto first = pending().front().serial;
        if (!fnd::RunLoop::main().cancel(pending().front().task)) {
            // The run loop dropped it (a reset between tests): nothing to finish.
            pending().erase(pending().begin());
            continue;
        }
        runOne(first);
    }
}

bool transitionsInFlight()
{
    auto& list = pending();
    list.erase(std::remove_if(list.begin(), list.end(), stale), list.end());
    return !list.empty();
}

void resetTransitions()
{
    for (auto& p : pending())
        fnd::RunLoop::main().cancel(p.task);
    pending().clear();
}

} // namespace ui::detail
