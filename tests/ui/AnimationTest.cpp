/*
 * Drives block-based view animations on a test clock and checks when their effects and completions
 * become visible. A test opens an animation block, then moves time on with advance, or runs the
 * loop without a wait through pump. Values read from the view itself are final as soon as the
 * block returns, while the presentation values lag behind and follow the curve. Completion
 * handlers append to a local log captured by reference, so the order of its entries is the order
 * in which animations ended.
 */
#include "tests/ui/UiTestSupport.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/testing/EventDriver.h"

using namespace ui;

namespace {

class Animations : public uitest::Test {};

TEST_F(Animations, FinalValuesAtOnceAndCompletionsInOrderAfterTheirDuration)
{
    auto v = View::make({0, 0, 100, 100});
    std::vector<std::string> log;
    View::animate(0.3, [&] {
        v->setAlpha(0);
        v->setFrame({10, 10, 50, 50});
    }, [&](bool finished) { log.push_back(finished ? "fade" : "fade-unfinished"); });
    EXPECT_EQ(v->alpha(), 0);
    EXPECT_EQ(v->frame(), Rect(10, 10, 50, 50));
    // Started after the 0.3 fade but due at 0.1, so it must log first: completions go by end time,
    // not by start time.
    View::animate(0.1, [&] { v->setTransform(Transform::scale(0.8, 0.8)); }, [&](bool) { log.push_back("shrink"); });
    // Even an empty block runs its full duration. It ends together with "fade", and the tie is
    // settled by the order of the calls.
    View::animate(0.3, [] {}, [&](bool) { log.push_back("same-duration-later"); });
    pump();
    EXPECT_TRUE(log.empty());
    advance(0.1);
    EXPECT_EQ(log, std::vector<std::string>{"shrink"});
    // The clock now stands at 0.29, just short of the 0.3 the other two need.
    advance(0.19);
    EXPECT_EQ(log.size(), 1u);
    advance(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"shrink", "fade", "same-duration-later"}));
}

TEST_F(Animations, NestedAndChainedAnimationsKeepTheirOrder)
{
    std::vector<std::string> log;
    View::animate(0.2, [&] {
        View::animate(0.1, [] {}, [&](bool) { log.push_back("inner"); });
        // The nested call has returned by now, so this shows that its 0.1 does not stay behind in
        // the outer block.
        EXPECT_DOUBLE_EQ(View::currentAnimationDuration(), 0.2);
    }, [&](bool) {
        log.push_back("outer");
        // Started from a completion at 0.2, so its 0.3 counts from there: nothing at 0.49, done at
        // 0.5.
        View::animate(0.3, [] {}, [&](bool) { log.push_back("chained"); });
    });
    EXPECT_FALSE(View::isInsideAnimationBlock());
    advance(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer"}));
    advance(0.29);
    EXPECT_EQ(log.size(), 2u);
    advance(0.01);
    EXPECT_EQ(log.back(), "chained");
}

TEST_F(Animations, DelayAddsToTheWaitAndZeroDurationCompletesOnTheNextTurn)
{
    std::vector<std::string> log;
    // The duration comes first, then the delay: 0.2 + 0.5 makes the completion due at 0.7, hence
    // the check at 0.69.
    View::animate(0.2, 0.5, AnimationOptions::CurveEaseOut, [] {}, [&](bool) { log.push_back("delayed"); });
    View::animate(0, [] {}, [&](bool) { log.push_back("instant"); });
    EXPECT_TRUE(log.empty()); // never inside the call
    pump();
    EXPECT_EQ(log, std::vector<std::string>{"instant"});
    advance(0.69);
    EXPECT_EQ(log.size(), 1u);
    advance(0.01);
    EXPECT_EQ(log.back(), "delayed");
}

struct CurveCase {
    unsigned curve;
    double low, high; // where the view may be shown half-way (of 100 points)
};

TEST_F(Animations, TheScreenShowsTheMovementOnTheClockWithItsCurve)
{
    const CurveCase cases[] = {
        {AnimationOptions::CurveLinear, 49.99, 50.01},
        {AnimationOptions::CurveEaseInOut, 49.99, 50.01},
        {AnimationOptions::CurveEaseIn, 20, 40},
        {AnimationOptions::CurveEaseOut, 60, 80},
        {AnimationOptions::CurveSystem, 75, 85},
    };
    for (const auto& c : cases) {
        // A 10-point view at the origin has its centre at x = 5, so moving it to 105 is 100 points
        // and the distance covered reads as a percentage.
        auto v = View::make({0, 0, 10, 10});
        window->addSubview(v);
        View::animate(1, 0, c.curve, [&] {
            v->setCenter({105, 5});
            v->setAlpha(0);
        });
        EXPECT_EQ(v->center(), Point(105, 5)) << "the model is final at once";
        EXPECT_DOUBLE_EQ(v->presentationCenter().x, 5);
        ASSERT_TRUE(View::runningAnimationsEnd());
        // The end is an absolute time on the loop's clock, not a remaining duration.
        EXPECT_DOUBLE_EQ(*View::runningAnimationsEnd(), loop().now() + 1);
        advance(0.5);
        EXPECT_GT(v->presentationCenter().x - 5, c.low) << c.curve;
        EXPECT_LT(v->presentationCenter().x - 5, c.high) << c.curve;
        // Alpha and centre share one curve: at 50 of 100 points the shown alpha is 1 - 0.5.
        EXPECT_NEAR(v->presentationAlpha(), 1 - (v->presentationCenter().x - 5) / 100, 1e-9);
        EXPECT_TRUE(v->isAnimating());
        advance(0.5);
        EXPECT_EQ(v->presentationCenter(), v->center());
        EXPECT_EQ(v->presentationAlpha(), 0);
        EXPECT_FALSE(View::runningAnimationsEnd());
        v->removeFromSuperview();
    }
}

TEST_F(Animations, AChangeWhileMovingStartsFromWhatIsShownAndOneOutsideABlockJumps)
{
    auto v = View::make({0, 0, 10, 10});
    const unsigned linear = AnimationOptions::CurveLinear;
    View::animate(1, 0, linear, [&] { v->setCenter({105, 5}); });
    advance(0.5);
    // Half-way the view is shown at 55, though its model is already at 105. The way back starts
    // from 55, so after another half second it is at 55 - 25 = 30.
    View::animate(1, 0, linear, [&] { v->setCenter({5, 5}); });
    EXPECT_DOUBLE_EQ(v->presentationCenter().x, 55);
    advance(0.5);
    EXPECT_DOUBLE_EQ(v->presentationCenter().x, 30);
    v->setCenter({200, 5});
    EXPECT_DOUBLE_EQ(v->presentationCenter().x, 200);
    EXPECT_FALSE(v->isAnimating());

    // A screen sliding in that also moves: the two movements add up.
    auto screen = View::make({0, 0, 10, 10});
    // Half-way the offset has fallen from 100 to 50 and the centre has gone from 5 to 15.
    screen->animateOffset({100, 0}, {0, 0}, 1, linear);
    View::animate(1, 0, linear, [&] { screen->setCenter({25, 5}); });
    advance(0.5);
    EXPECT_DOUBLE_EQ(screen->presentationCenter().x, 15 + 50);

    // Without animations, or without a duration, nothing moves.
    View::animate(0, [&] { v->setAlpha(0.5); });
    // The inner block has a duration of 1 and still does not animate. Its alpha of 0 is set, and
    // the delayed movement below starts from it.
    View::performWithoutAnimation([&] { View::animate(1, [&] { v->setAlpha(0); }); });
    EXPECT_FALSE(v->isAnimating());
    // A delayed movement shows the old value until it starts.
    View::animate(0.5, 0.5, linear, [&] { v->setAlpha(1); });
    advance(0.4);
    EXPECT_DOUBLE_EQ(v->presentationAlpha(), 0);
    // The clock is at 0.75: 0.5 of delay and half of the 0.5 movement.
    advance(0.35);
    EXPECT_NEAR(v->presentationAlpha(), 0.5, 1e-9);
}

TEST_F(Animations, TouchesOnAMovingViewAreIgnoredUnlessItAllowsThem)
{
    auto button = View::make({0, 100, 100, 100});
    int touches = 0;
    auto tap = std::make_shared<TapGestureRecognizer>();
    tap->addAction([&](GestureRecognizer&) { ++touches; });
    button->addGestureRecognizer(tap);
    window->addSubview(button);
    for (unsigned options : {AnimationOptions::None, AnimationOptions::AllowUserInteraction}) {
        touches = 0;
        // Toggling gives both passes a real change to animate, 1 to 0.9 and then 0.9 to 1.
        View::animate(0.3, 0, options, [&] { button->setAlpha(button->alpha() == 1 ? 0.9 : 1); });
        ui::testing::EventDriver::tapAt({50, 150}, window);
        EXPECT_EQ(touches, options == AnimationOptions::None ? 0 : 1);
        // The animation is over, so the next tap counts with either option; the total differs by
        // the tap made during the movement.
        advance(0.3);
        ui::testing::EventDriver::tapAt({50, 150}, window);
        advance(1);
        EXPECT_EQ(touches, options == AnimationOptions::None ? 1 : 2);
    }
}

} // namespace
