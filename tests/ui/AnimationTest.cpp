#include "tests/ui/UiTestSupport.h"

#include "platform/ui/View.h"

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
    View::animate(0.1, [&] { v->setTransform(Transform::scale(0.8, 0.8)); }, [&](bool) { log.push_back("shrink"); });
    View::animate(0.3, [] {}, [&](bool) { log.push_back("same-duration-later"); });
    pump();
    EXPECT_TRUE(log.empty());
    advance(0.1);
    EXPECT_EQ(log, std::vector<std::string>{"shrink"});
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
        EXPECT_DOUBLE_EQ(View::currentAnimationDuration(), 0.2);
    }, [&](bool) {
        log.push_back("outer");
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

} // namespace
