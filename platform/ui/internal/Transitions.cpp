#include "platform/ui/internal/Transitions.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <vector>

namespace ui::detail {

namespace {
struct Pending {
    std::uint64_t serial;
    fnd::RunLoop::TaskId task;
    std::function<void()> finish;
};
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
    pending().push_back({serial, task, std::move(finish)});
}

void flushTransitions()
{
    while (!pending().empty()) {
        auto first = pending().front().serial;
        fnd::RunLoop::main().cancel(pending().front().task);
        runOne(first);
    }
}

bool transitionsInFlight() { return !pending().empty(); }

void resetTransitions()
{
    for (auto& p : pending())
        fnd::RunLoop::main().cancel(p.task);
    pending().clear();
}

} // namespace ui::detail
