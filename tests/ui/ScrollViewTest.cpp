/*
 * Checks how a scroll view moves under drags, flings, paging and animated offsets, and which
 * delegate calls it makes on the way. The fixture puts one vertical scroll view in the window with
 * a recorder as its delegate; tests move it through ScrollDriver or through real touches from
 * EventDriver, then compare offsets and the recorded call order. Time passes only as a test
 * advances it or lets the view come to rest. The last test builds its own nested views to see
 * which pans may run together.
 */
#include "tests/ui/ScreenTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/testing/EventDriver.h"
#include "platform/ui/testing/ScrollDriver.h"

#include <cmath>

using ui::Point;
using ui::ScrollView;
using ui::testing::ScrollDriver;

namespace {

// Records the delegate calls; did-scroll runs are collapsed into one entry.
class ScrollRecorder : public ui::ScrollViewDelegate {
public:
    std::vector<std::string> calls;
    void add(const std::string& c)
    {
        // Only neighbouring scroll entries merge, since the number of steps in a movement does not
        // matter to the tests. A scroll after another kind of call gets a new entry, so the order
        // of phases stays visible.
        if (c == "scroll" && !calls.empty() && calls.back() == "scroll")
            return;
        calls.push_back(c);
    }
    void scrollViewDidScroll(ScrollView&) override { add("scroll"); }
    void scrollViewWillBeginDragging(ScrollView& sv) override
    {
        add("will-drag");
        // The flags are checked inside the callbacks: dragging is already on when the drag is
        // announced, and already off when its end is reported.
        EXPECT_TRUE(sv.isDragging());
    }
    void scrollViewDidEndDragging(ScrollView& sv, bool decelerate) override
    {
        add(decelerate ? "end-drag(decelerate)" : "end-drag");
        EXPECT_FALSE(sv.isDragging());
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { add("will-decelerate"); }
    void scrollViewDidEndDecelerating(ScrollView& sv) override
    {
        add("end-decelerate");
        EXPECT_FALSE(sv.isDecelerating());
    }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { add("end-animation"); }
};

class ScrollViewTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        scroll = ScrollView::make({0, 0, 320, 400});
        // Content of 2000 in a view of 400 leaves offsets from 0 to 1600, enough room for the
        // fling test to stop without meeting an edge.
        scroll->setContentSize({320, 2000});
        recorder = std::make_shared<ScrollRecorder>();
        scroll->setDelegate(recorder);
        window->addSubview(scroll);
    }
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<ScrollRecorder> recorder;
};

using Calls = std::vector<std::string>;

TEST_F(ScrollViewTest, FlingDeceleratesOnTheClockAndComesToRest)
{
    ScrollDriver::drag(*scroll, {0, 100}, {0, 1500});
    // The drag alone accounts for 100; the release speed adds nothing until the clock moves.
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 100);
    EXPECT_TRUE(scroll->isDecelerating());
    advance(0.2);
    double partway = scroll->contentOffset().y;
    EXPECT_GT(partway, 100);
    EXPECT_TRUE(ScrollDriver::rest(*scroll));
    double rest = scroll->contentOffset().y;
    EXPECT_GT(rest, partway);
    // 1500 * 0.4995 is 749.25, so the view should rest near 849.25, give or take 15.
    EXPECT_NEAR(rest, 100 + 1500 * 0.4995, 15) << "about half a second's worth of the release speed";
    EXPECT_EQ(recorder->calls,
              (Calls{"will-drag", "scroll", "end-drag(decelerate)", "will-decelerate", "scroll", "end-decelerate"}));
    // Once at rest, further time must not move the content.
    advance(5);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, rest);
}

TEST_F(ScrollViewTest, ReleaseWithoutSpeedStopsAtOnceAndEdgesSpringBack)
{
    // With no velocity given, the release ends the drag without a deceleration phase.
    ScrollDriver::drag(*scroll, {0, 50});
    EXPECT_EQ(recorder->calls, (Calls{"will-drag", "scroll", "end-drag"}));
    EXPECT_FALSE(scroll->isDecelerating());

    // Past the top: half the finger's movement, then back to the top.
    scroll->setContentInset({30, 0, 0, 0});
    // The top inset of 30 moves the resting top from 0 to -30. The log is cleared next so that
    // this jump does not show up in the calls of the pull.
    scroll->setContentOffset({0, -30});
    recorder->calls.clear();
    ScrollDriver::pullDown(*scroll, 60);
    // The 60 counts as distance past the edge, not finger travel: -30 - 60 = -90.
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -90);
    EXPECT_TRUE(ScrollDriver::rest(*scroll));
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -30);
    EXPECT_EQ(recorder->calls,
              (Calls{"will-drag", "scroll", "end-drag(decelerate)", "will-decelerate", "scroll", "end-decelerate"}));

    // Without bouncing the content stops at its edges.
    scroll->setBounces(false);
    // Drag and release speed both push past the top here, so the offset has to stay at -30. The
    // next fling does the same at the bottom, where 5000 is cut to 1600.
    ScrollDriver::fling(*scroll, {0, -100}, {0, -3000});
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -30);
    ScrollDriver::fling(*scroll, {0, 5000}, {0, 3000});
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, scroll->maximumContentOffset().y);
    EXPECT_DOUBLE_EQ(scroll->maximumContentOffset().y, 2000 - 400);
}

TEST_F(ScrollViewTest, PagingRestsOnWholePages)
{
    // Four pages of 320 start at 0, 320, 640 and 960. The content is as tall as the view, so there
    // is no vertical room.
    scroll->setContentSize({320 * 4, 400});
    scroll->setPagingEnabled(true);
    struct Case {
        double start, drag, velocity, page;
    } cases[] = {{0, 100, 0, 0}, {0, 170, 0, 1}, {320, 60, 800, 2}, {320, -60, -800, 0}, {960, 100, 800, 3}};
    for (auto c : cases) {
        scroll->setContentOffset({c.start, 0});
        ScrollDriver::fling(*scroll, {c.drag, 0}, {c.velocity, 0});
        EXPECT_DOUBLE_EQ(scroll->contentOffset().x, c.page * 320) << c.drag << " " << c.velocity;
        EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
    }
}

TEST_F(ScrollViewTest, AnimatedOffsetReportsTheEndOfTheAnimation)
{
    scroll->setContentOffset({0, 300}, true);
    // The offset reads as the target at once, while the end of the animation is reported only
    // after its duration has passed.
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 300);
    EXPECT_EQ(recorder->calls, (Calls{"scroll"}));
    advance(ScrollView::kAnimationDuration);
    EXPECT_EQ(recorder->calls, (Calls{"scroll", "end-animation"}));
    // Without animation: no end-of-animation call.
    scroll->setContentOffset({0, 10}, false);
    advance(1);
    EXPECT_EQ(recorder->calls.back(), "scroll");
    scroll->scrollRectToVisible({0, 900, 10, 50}, false);
    // The rect ends at 950, below the visible 10 to 410, so the view moves just far enough to put
    // that edge at its bottom: 950 - 400 = 550.
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 950 - 400);
}

TEST_F(ScrollViewTest, FingerDragScrollsAndCancelsTheButtonUnderIt)
{
    auto button = ui::Button::make(ui::Rect{0, 150, 320, 100});
    int taps = 0;
    button->addAction([&](ui::Control&) { ++taps; }, ui::ControlEvent::TouchUpInside);
    scroll->addSubview(button);
    // The touch starts inside the button, which spans 150 to 250, and moves up by 120. The scroll
    // must take over the touch, so the button reports no tap, and the content follows the full
    // 120.
    ui::testing::EventDriver::drag(Point{160, 200}, Point{160, 80}, 6, 0.3);
    EXPECT_EQ(taps, 0);
    EXPECT_NEAR(scroll->contentOffset().y, 120, 1e-6);
    EXPECT_TRUE(ScrollDriver::rest(*scroll));
    EXPECT_EQ(recorder->calls.front(), "will-drag");
    EXPECT_FALSE(scroll->isTracking());

    // Sideways moves on a vertical list do not scroll it.
    double y = scroll->contentOffset().y;
    // The finger moves 150 sideways and only 5 down; neither axis may follow.
    ui::testing::EventDriver::drag(Point{100, 200}, Point{250, 205}, 6, 0.3);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, y);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().x, 0);
}

} // namespace

namespace {

// A scroll view that lets a pan of its container run along with its own.
class SharingScrollView : public ScrollView {
public:
    using ScrollView::ScrollView;
    bool panShouldRecognizeSimultaneously(ui::GestureRecognizer& other) override
    {
        auto v = other.view();
        // The recognizer may have no view, so that is tested first. Wrapping the name in
        // std::string compares the characters rather than the pointers.
        return v && std::string(v->className()) == "LayoutContainerView";
    }
};

class ContainerView : public ui::View {
public:
    using View::View;
    const char* className() const override { return "LayoutContainerView"; }
};

TEST_F(ScrollViewTest, SubclassesDecideWhichPansRunAlongWithTheirOwn)
{
    for (bool sharing : {false, true}) {
        auto container = std::make_shared<ContainerView>(ui::Rect{0, 0, 320, 480});
        int outerMoves = 0;
        auto outer = std::make_shared<ui::PanGestureRecognizer>([&](ui::GestureRecognizer& r) {
            // Only Changed counts as a move, so an outer pan that never gets going leaves the
            // counter at 0.
            if (r.state() == ui::GestureState::Changed)
                ++outerMoves;
        });
        container->addGestureRecognizer(outer);
        std::shared_ptr<ScrollView> inner = sharing ? std::make_shared<SharingScrollView>(ui::Rect{0, 0, 320, 480})
                                                    : ScrollView::make({0, 0, 320, 480});
        inner->setContentSize({320, 2000});
        container->addSubview(inner);
        window->addSubview(container);
        ui::testing::EventDriver::drag(Point{160, 300}, Point{160, 100}, 8, 0.3);
        EXPECT_GT(inner->contentOffset().y, 0);
        // The inner view scrolls in both rounds; the outer pan sees movement only when the
        // subclass agrees to share.
        EXPECT_EQ(outerMoves > 0, sharing);
        // Takes this round's views out of the window so that the next round's drag cannot reach
        // them.
        container->removeFromSuperview();
    }
}

} // namespace
