/*
 * Keeps a list of finish callbacks, each tied to a run loop task, and moves screens by animated
 * offsets that are independent of that list. Starting a transition first empties the list, then
 * either finishes at once or queues a task that looks its entry up by serial. An entry leaves the
 * list by its task firing, by a flush, by a reset or by being found stale; only the first two run
 * its callback.
 */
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
// The task captures this number rather than an index or iterator, as entries shift when others are
// erased.
std::uint64_t nextSerial = 1;

void runOne(std::uint64_t serial)
{
    auto& list = pending();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->serial == serial) {
            // The callback is moved out and the entry erased before it runs: it may start another
            // transition, which changes this list and would invalidate the iterator.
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
    // The front is read afresh each time round, since a callback may itself flush or start a
    // transition; one started that way is finished here too.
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
    // Entries the run loop dropped are purged first, or they would count as in flight for good.
    auto& list = pending();
    list.erase(std::remove_if(list.begin(), list.end(), stale), list.end());
    return !list.empty();
}

void slideScreens(const std::shared_ptr<View>& incoming, const std::shared_ptr<View>& outgoing, bool forward,
                  double duration)
{
    constexpr unsigned curve = AnimationOptions::CurveSystem;
    // At a width of 320 the outgoing screen of a push ends at -96, and the incoming one of a pop
    // starts there.
    constexpr double giveWay = 0.3;
    const View* any = incoming ? incoming.get() : outgoing.get();
    if (!any)
        return;
    const double width = any->bounds().width();
    if (forward) {
        if (incoming)
            incoming->animateOffset({width, 0}, {0, 0}, duration, curve);
        if (outgoing)
            outgoing->animateOffset({0, 0}, {-width * giveWay, 0}, duration, curve);
    } else {
        if (incoming)
            incoming->animateOffset({-width * giveWay, 0}, {0, 0}, duration, curve);
        if (outgoing)
            outgoing->animateOffset({0, 0}, {width, 0}, duration, curve);
    }
}

void slideVertically(const std::shared_ptr<View>& view, bool entering, double duration)
{
    if (!view)
        return;
    const double height = view->bounds().height();
    if (entering)
        view->animateOffset({0, height}, {0, 0}, duration, AnimationOptions::CurveSystem);
    else
        view->animateOffset({0, 0}, {0, height}, duration, AnimationOptions::CurveSystem);
}

void stopSliding(const std::shared_ptr<View>& view)
{
    if (view)
        view->animateOffset({}, {}, 0, 0);
}

// Unlike a flush, this drops the callbacks without running them.
void resetTransitions()
{
    for (auto& p : pending())
        fnd::RunLoop::main().cancel(p.task);
    pending().clear();
}

} // namespace ui::detail
