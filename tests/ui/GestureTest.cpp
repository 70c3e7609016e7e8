/*
 * Exercises gesture recognizers and their interplay with ordinary view touches. A view that logs
 * its touch callbacks sits in the window, and recognizers are attached to it or to the window
 * behind it. Touches reach the view from the start; when a gesture is recognized, the view is told
 * of a cancellation instead of an end, unless the recognizer is set not to cancel. Timing matters
 * throughout: tap counts, velocities and long presses depend on the test clock, so tests advance
 * it between touches to keep them apart.
 */
#include "tests/ui/UiTestSupport.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/testing/EventDriver.h"

using namespace ui;
using ui::testing::EventDriver;

namespace {

struct TouchLog : View {
    std::vector<std::string> log;
    int lastTapCount = 0;
    void touchesBegan(const TouchSet& t, const Event&) override
    {
        log.push_back("began");
        // Takes the first touch of the set without a check, so the set must not be empty.
        lastTapCount = t.front()->tapCount();
    }
    void touchesMoved(const TouchSet&, const Event&) override { log.push_back("moved"); }
    void touchesEnded(const TouchSet& t, const Event&) override
    {
        log.push_back("ended");
        lastTapCount = t.front()->tapCount();
    }
    void touchesCancelled(const TouchSet&, const Event&) override { log.push_back("cancelled"); }
};

// The defaults let a gesture begin and receive touches but not run beside another. The asked
// counter goes up only for the question about beginning, which shows how far a touch got.
struct Delegate : GestureRecognizerDelegate {
    bool begin = true;
    bool receive = true;
    bool simultaneous = false;
    int asked = 0;
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { ++asked; return begin; }
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) override { return receive; }
    bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override
    {
        return simultaneous;
    }
};

class Gestures : public uitest::Test {
protected:
    void SetUp() override
    {
        uitest::Test::SetUp();
        view = std::make_shared<TouchLog>();
        // The view starts 100 points down, so window and view coordinates differ in y; tests count
        // on that to check the conversion.
        view->setFrame({0, 100, 375, 300});
        window->addSubview(view);
    }
    std::shared_ptr<TouchLog> view;
};

TEST_F(Gestures, TouchesReachTheViewWithTapCounts)
{
    EventDriver::tap(view);
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(view->lastTapCount, 1);
    EventDriver::tap(view);
    EXPECT_EQ(view->lastTapCount, 2); // quick second tap at the same place
    // After a second's pause the next tap starts again at 1.
    advance(1);
    EventDriver::tap(view);
    EXPECT_EQ(view->lastTapCount, 1);
}

TEST_F(Gestures, TapRecognizedAtTheEndCancelsTheViewsTouch)
{
    Point where;
    auto tap = std::make_shared<TapGestureRecognizer>();
    tap->addAction([&](GestureRecognizer& g) { where = g.locationInView(view.get()); });
    view->addGestureRecognizer(tap);
    EventDriver::tapAt({100, 150});
    // (100, 150) in the window is 50 points below the view's top edge.
    EXPECT_EQ(where, Point(100, 50));
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "cancelled"}));
    EXPECT_EQ(tap->state(), GestureState::Possible); // reset for the next touch

    // Not cancelling keeps the view's own touches.
    tap->setCancelsTouchesInView(false);
    view->log.clear();
    // Without this pause the tap would count as the second of a double tap.
    advance(1);
    EventDriver::tapAt({100, 150});
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "ended"}));

    // Moving too far is no tap.
    int taps = 0;
    // Added after the earlier taps, so the count covers just the 90-point drag.
    tap->addAction([&](GestureRecognizer&) { ++taps; });
    EventDriver::drag({10, 150}, {100, 150});
    EXPECT_EQ(taps, 0);
}

TEST_F(Gestures, DelegateHooksDecideBeginningAndReceiving)
{
    auto d = std::make_shared<Delegate>();
    int fired = 0;
    auto tap = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++fired; });
    tap->setDelegate(d);
    view->addGestureRecognizer(tap);

    d->begin = false;
    EventDriver::tapAt({50, 150});
    EXPECT_EQ(fired, 0);
    // The tap was complete and was refused at the last question, which is asked once per attempt.
    EXPECT_EQ(d->asked, 1);
    EXPECT_EQ(view->log.back(), "ended"); // the view got its touch after all

    d->begin = true;
    d->receive = false;
    advance(1);
    EventDriver::tapAt({50, 150});
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(d->asked, 1); // never asked: it never saw the touch

    d->receive = true;
    advance(1);
    EventDriver::tapAt({50, 150});
    EXPECT_EQ(fired, 1);
}

TEST_F(Gestures, FirstToRecognizeWinsUnlessSimultaneousIsAllowed)
{
    auto d = std::make_shared<Delegate>();
    std::vector<std::string> log;
    auto inner = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& g) {
        // A pan calls its action for every state it reports, so without this filter one drag would
        // log several entries.
        if (g.state() == GestureState::Began)
            log.push_back("pan");
    });
    auto outer = std::make_shared<SwipeGestureRecognizer>([&](GestureRecognizer&) { log.push_back("swipe"); });
    outer->direction = SwipeDirection::Right;
    // Only the pan has a delegate. Its consent alone is enough below for both gestures to be
    // recognized.
    inner->setDelegate(d);
    view->addGestureRecognizer(inner);
    window->addGestureRecognizer(outer);

    EventDriver::drag({50, 200}, {250, 200});
    EXPECT_EQ(log, std::vector<std::string>{"pan"}); // the pan began first

    log.clear();
    d->simultaneous = true;
    EventDriver::drag({50, 200}, {250, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"pan", "swipe"}));
}

TEST_F(Gestures, PanStatesLocationAndTranslation)
{
    std::vector<GestureState> states;
    Point lastTranslation;
    auto pan = std::make_shared<PanGestureRecognizer>();
    pan->addAction([&](GestureRecognizer& g) {
        states.push_back(g.state());
        // The cast holds because this action is attached to a pan recognizer only.
        lastTranslation = static_cast<PanGestureRecognizer&>(g).translationInView(view.get());
    });
    view->addGestureRecognizer(pan);
    EventDriver::drag({100, 200}, {160, 240}, 4, 0.2);
    // Stops here if too few states came, since states[1] is read below.
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states.front(), GestureState::Began);
    EXPECT_EQ(states[1], GestureState::Changed);
    EXPECT_EQ(states.back(), GestureState::Ended);
    // Measured from where the finger went down, not from where the pan was recognized: the whole
    // way from (100, 200) to (160, 240).
    EXPECT_EQ(lastTranslation, Point(60, 40));
    // The last location can still be read after the gesture has ended, here in the view's
    // coordinates: 240 - 100 = 140.
    EXPECT_EQ(pan->locationInView(view.get()), Point(160, 140));
    EXPECT_EQ(view->log.back(), "cancelled");
}

TEST_F(Gestures, PanVelocityIsMeasuredOverTheRecentMovesRealTimes)
{
    // A touch from y = 300: each move goes `dy` points after `wait` seconds; the last entry lifts the finger.
    struct Move {
        double wait;
        double dy;
    };
    struct Case {
        const char* name;
        std::vector<Move> moves;
        double velocity; // at the end, points per second
    };
    // Velocity is distance over elapsed time: the even flick covers -80 points in 0.08 seconds,
    // the slow move -60 in 0.3, and the slowing flick -100 in 0.08, so its fast start still
    // counts. After a rest of 0.15 the earlier moves no longer count. Moves a microsecond apart
    // give 0 instead of -40 divided by 0.000001, which would be -40 million.
    const Case cases[] = {
        {"an even flick", {{0.02, -20}, {0.02, -20}, {0.02, -20}, {0.02, -20}, {0, 0}}, -1000},
        {"one slow move", {{0.3, -60}, {0, 0}}, -200},
        {"a flick that slows down", {{0.02, -40}, {0.02, -40}, {0.02, -10}, {0.02, -10}, {0, 0}}, -1250},
        {"a flick that rests before lifting", {{0.02, -40}, {0.02, -40}, {0.15, 0}}, 0},
        {"moves a microsecond apart, then a rest", {{1e-6, -40}, {0.15, 0}}, 0},
        {"moves a microsecond apart, lifted at once", {{1e-6, -40}, {0, 0}}, 0},
    };
    // No case expects this value, so it shows up if the Ended state is never reported. It is put
    // back after each case for the same reason.
    Point velocity{1, 1};
    auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& g) {
        if (g.state() == GestureState::Ended)
            velocity = static_cast<PanGestureRecognizer&>(g).velocityInView(view.get());
    });
    view->addGestureRecognizer(pan);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double y = 300;
        window->handleTouch(1, TouchPhase::Began, {100, y});
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            // The wait comes before the touch, so the touch carries the later time.
            advance(c.moves[i].wait);
            y += c.moves[i].dy;
            // The last entry lifts the finger where it is, and its wait is the rest before
            // lifting.
            window->handleTouch(1, i + 1 < c.moves.size() ? TouchPhase::Moved : TouchPhase::Ended, {100, y});
        }
        EXPECT_DOUBLE_EQ(velocity.x, 0);
        EXPECT_NEAR(velocity.y, c.velocity, 0.01); // the clock counts from 1970: times are exact to a microsecond
        velocity = {1, 1};
        // Keeps the next case's touch well clear of this one on the clock.
        advance(1);
    }
}

TEST_F(Gestures, LongPressBeginsAfterItsDurationOnTheClock)
{
    std::vector<GestureState> states;
    auto press = std::make_shared<LongPressGestureRecognizer>(
        [&](GestureRecognizer& g) { states.push_back(g.state()); });
    view->addGestureRecognizer(press);
    EventDriver::longPress(view, 0.4); // too short
    EXPECT_TRUE(states.empty());
    EventDriver::longPress(view, 0.6);
    // The press begins while the finger is still down and ends when it lifts. Holding still
    // produces no Changed in between.
    EXPECT_EQ(states, (std::vector<GestureState>{GestureState::Began, GestureState::Ended}));
}

TEST_F(Gestures, RecognizerTargetsAreWeakAndNotDoubled)
{
    struct Screen {
        int taps = 0;
        void onTap(TapGestureRecognizer&) { ++taps; }
    };
    auto screen = std::make_shared<Screen>();
    auto tap = std::make_shared<TapGestureRecognizer>();
    tap->addTarget(screen, &Screen::onTap);
    // The same target and method again: the tap below must count once, not twice.
    tap->addTarget(screen, &Screen::onTap);
    view->addGestureRecognizer(tap);
    EventDriver::tapAt({20, 120});
    EXPECT_EQ(screen->taps, 1);
    screen.reset();
    advance(1);
    // The recognizer is still attached and sees the tap; the test passes if the vanished target is
    // not called.
    EventDriver::tapAt({20, 120}); // target gone: nothing happens
}

} // namespace
