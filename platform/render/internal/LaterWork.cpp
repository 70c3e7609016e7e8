#include "platform/render/internal/LaterWork.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <utility>

namespace render::detail {

namespace {

class LaterWork {
public:
    static LaterWork& shared()
    {
        static auto* work = new LaterWork(); // what waits may outlive the loop
        return *work;
    }

    void add(const void* owner, QSize size, LaterStep step, LaterFor why)
    {
        const Key key{owner, size};
        if (std::any_of(waiting_.begin(), waiting_.end(), [&](const Piece& w) { return w.key == key; }))
            return;
        if (why == LaterFor::Shown)
            waiting_.insert(firstAhead(), {key, std::move(step), why});
        else
            waiting_.push_back({key, std::move(step), why});
        // The task holds the token while it waits; a run loop that drops
        // it (between tests) lets the next piece post again.
        if (posted_.use_count() > 1)
            return;
        post();
    }

    void drop() { waiting_.clear(); }

    double slice = kLaterSliceSeconds;
    double lastFrame = 0;

private:
    using Key = std::pair<const void*, QSize>;
    struct Piece {
        Key key;
        LaterStep step;
        LaterFor why;
    };

    std::deque<Piece>::iterator firstAhead()
    {
        return std::find_if(waiting_.begin(), waiting_.end(), [](const Piece& w) { return w.why == LaterFor::Ahead; });
    }

    void post()
    {
        // Nothing it does shows: it rides on frames that come anyway, or on
        // the loop at rest, and asks for none.
        fnd::RunLoop::main().postBetweenFrames([token = posted_] { shared().run(); });
    }

    void run()
    {
        if (waiting_.empty())
            return;
        const auto start = std::chrono::steady_clock::now();
        const double length = std::min(slice, kLaterFrameShare - lastFrame);
        do {
            // The piece leaves the queue while its step runs: a step may add pieces.
            Piece piece = std::move(waiting_.front());
            waiting_.pop_front();
            // Unfinished, it goes on first among its kind: a copy asked
            // for during its step still goes before it.
            if (!piece.step())
                waiting_.insert(piece.why == LaterFor::Ahead ? firstAhead() : waiting_.begin(), std::move(piece));
        } while (!waiting_.empty() &&
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < length);
        if (!waiting_.empty())
            post();
    }

    std::deque<Piece> waiting_;
    std::shared_ptr<int> posted_ = std::make_shared<int>();
};

} // namespace

void doLater(const void* owner, QSize size, LaterStep step, LaterFor why)
{
    LaterWork::shared().add(owner, size, std::move(step), why);
}

void frameTook(double seconds) { LaterWork::shared().lastFrame = seconds; }

void setLaterSliceSeconds(double seconds) { LaterWork::shared().slice = seconds; }

void dropLaterWork() { LaterWork::shared().drop(); }

} // namespace render::detail
