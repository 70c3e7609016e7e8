// The window's mouse wheel: it scrolls what is under the pointer and touches nothing.
#include "tests/support/PlumgroveTest.h"

#include "platform/render/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using render::Input;

// Gives each test a fresh visible window holding one tall list. The list covers y 64 to 618 of the
// window and can scroll to 20000 - 554 = 19446, so the offset of 5000 that the tests start from
// leaves room both ways and neither end cuts a movement short.
class WheelTest : public pgtest::Test {
protected:
    void SetUp() override
    {
        pgtest::Test::SetUp();
        window = ui::Window::make();
        window->makeKeyAndVisible();
        list = ui::ScrollView::make({0, 64, 375, 554});
        list->setContentSize({375, 20000});
        window->addSubview(list);
    }
    void TearDown() override
    {
        // The window goes before the base fixture tears down, the reverse of the order in SetUp.
        window.reset();
        pgtest::Test::TearDown();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ScrollView> list;
};

TEST_F(WheelTest, NotchesMoveTheListByWhatTheyTurnAndItComesToRest)
{
    // Turns down the list (the finger moves up), `parts` moves of `step` points `apart` seconds apart.
    struct Case {
        const char* name;
        int parts;
        double step;
        double apart;
        // `least` is inclusive and `most` exclusive; 1e9 leaves a case without a real upper bound.
        double least, most;
    };
    // The eight fine parts add up to one notch and share its bounds, so splitting a turn must not
    // change how far the list travels.
    const Case cases[] = {
        {"one notch", 1, Input::kWheelNotch, 0, 30, 80},
        {"one notch of a fine wheel, in eight parts a millisecond apart", 8, Input::kWheelNotch / 8, 0.001, 30, 80},
        {"three notches a tenth of a second apart", 3, Input::kWheelNotch, 0.1, 100, 160},
        {"ten notches 20 ms apart", 10, Input::kWheelNotch, 0.02, 300, 1e9},
        {"four notches half a second apart, a finger each", 4, Input::kWheelNotch, 0.5, 150, 170},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->setContentOffset({0, 5000});
        for (int i = 0; i < c.parts; ++i) {
            // Waits only between parts, so the dragging check after the loop runs with no time
            // passed since the last one.
            if (i > 0)
                advance(c.apart);
            Input::wheel({187, 300}, {0, -c.step});
        }
        EXPECT_TRUE(list->isDragging()); // the finger is still down between notches
        advance(Input::kWheelRest);
        EXPECT_FALSE(list->isDragging());
        // The distance includes the glide after the finger lifts, so it is measured only once that
        // has had time to run out. This also leaves the list still for the next case.
        advance(10);
        EXPECT_FALSE(list->isDecelerating());
        const double moved = list->contentOffset().y - 5000;
        EXPECT_GE(moved, c.least);
        EXPECT_LT(moved, c.most);
    }
}

TEST_F(WheelTest, ATurnIsAScrollNeverATouch)
{
    // Buttons that act on touch-down (a like button): one in a bar that no
    // scroll view holds, one on a row of the list.
    struct Presses {
        int down = 0, up = 0;
    };
    // Looking up a name that was never pressed creates a zero entry, so the sums below hold even
    // when no action has run.
    std::map<std::string, Presses> presses;
    auto makeButton = [&](const std::string& name, ui::Rect frame) {
        auto button = ui::Button::make(frame);
        button->addAction([&presses, name](ui::Control&) { ++presses[name].down; }, ui::ControlEvent::TouchDown);
        button->addAction([&presses, name](ui::Control&) { ++presses[name].up; }, ui::ControlEvent::TouchUpInside);
        return button;
    };
    // Starts at y 620, just below the list's bottom edge at 618, so the list is not under it.
    auto bar = makeButton("bar", {100, 620, 175, 44});
    window->addSubview(bar);
    auto row = makeButton("row", {100, 5300, 175, 44});
    list->addSubview(row);

    struct Case {
        const char* name;
        ui::Point at;
        bool ctrl;
        double step;     // points, or notches with Ctrl
        double scrolled; // how far the list moves
    };
    // The row's point depends on the list's offset: at 5000 the row at 5300 shows 300 below the
    // list's top at 64, and 22 is half its height, giving y 386.
    const ui::Point overBar{187, 642}, overRow{187, 64 + 300 + 22};
    const Case cases[] = {
        {"a notch over the bar's button", overBar, false, Input::kWheelNotch, 0},
        {"a touchpad's nudge over it", overBar, false, 3, 0},
        {"Ctrl and a notch over it", overBar, true, 1, 0},
        {"a notch over the row's button scrolls the list", overRow, false, Input::kWheelNotch, Input::kWheelNotch},
        {"a touchpad's nudge over it", overRow, false, 3, 3},
        {"Ctrl and a notch over it", overRow, true, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Also puts the row back under `overRow` after a case that scrolled it away.
        list->setContentOffset({0, 5000});
        if (c.ctrl)
            Input::wheelPinch(c.at, c.step);
        else
            Input::wheel(c.at, {0, -c.step});
        // Checked before time advances, while a press begun by the turn would still show.
        EXPECT_FALSE(bar->isHighlighted());
        EXPECT_FALSE(row->isHighlighted());
        advance(Input::kWheelRest);
        EXPECT_FALSE(list->isDragging());
        EXPECT_NEAR(list->contentOffset().y, 5000 + c.scrolled, 1e-9);
        EXPECT_EQ(presses["bar"].down + presses["row"].down, 0);
        EXPECT_EQ(presses["bar"].up + presses["row"].up, 0);
    }
    // A finger still presses them.
    Input::tap(overBar);
    // Exactly one, since the counts run on from the cases above. It also shows that the buttons do
    // respond, without which the zeros would prove nothing.
    EXPECT_EQ(presses["bar"].down, 1);
    EXPECT_EQ(presses["bar"].up, 1);
}

TEST_F(WheelTest, ATurnScrollsTheNearestScrollViewThatMovesItsWay)
{
    // A strip that scrolls sideways on the list.
    auto strip = ui::ScrollView::make({0, 5100, 375, 120});
    // The content is as tall as the frame, so the strip has nowhere to go vertically and an
    // upright turn has to pass to the list.
    strip->setContentSize({2000, 120});
    list->addSubview(strip);
    list->setContentOffset({0, 5000});
    const ui::Point overStrip{187, 64 + 100 + 60};

    Input::wheel(overStrip, {0, -Input::kWheelNotch});
    advance(Input::kWheelRest);
    EXPECT_NEAR(list->contentOffset().y, 5000 + Input::kWheelNotch, 1e-9);
    EXPECT_EQ(strip->contentOffset().x, 0);

    // The list has moved by a notch, taking the strip up with it. The same point, 60 from the
    // strip's original bottom edge, still hits it only while a notch is under 60 points.
    Input::wheel(overStrip, {-Input::kWheelNotch, 0});
    advance(Input::kWheelRest);
    EXPECT_NEAR(strip->contentOffset().x, Input::kWheelNotch, 1e-9);
    EXPECT_NEAR(list->contentOffset().y, 5000 + Input::kWheelNotch, 1e-9);
}

// Where each finger is, by touch.
struct Fingers : ui::View {
    // Ordered by touch identifier, which is what gives `spread` its first and last finger.
    std::map<int, ui::Point> down;
    std::vector<std::string> log;
    void touchesBegan(const ui::TouchSet& ts, const ui::Event&) override
    {
        for (const auto& t : ts) {
            down[t->identifier()] = t->locationInView(this);
            log.push_back("began");
        }
    }
    // Moves are left out of the log, so it shows only fingers landing and leaving.
    void touchesMoved(const ui::TouchSet& ts, const ui::Event&) override
    {
        for (const auto& t : ts)
            down[t->identifier()] = t->locationInView(this);
    }
    void touchesEnded(const ui::TouchSet& ts, const ui::Event&) override
    {
        for (const auto& t : ts) {
            down.erase(t->identifier());
            log.push_back("ended");
        }
    }
    void touchesCancelled(const ui::TouchSet& ts, const ui::Event&) override
    {
        for (const auto& t : ts) {
            down.erase(t->identifier());
            log.push_back("cancelled");
        }
    }
    // Signed: positive only when the finger with the higher identifier is on the right. Anything
    // but two fingers gives 0.
    double spread() const
    {
        if (down.size() != 2)
            return 0;
        return down.rbegin()->second.x - down.begin()->second.x;
    }
};

TEST_F(WheelTest, CtrlNotchesPinchAboutThePointer)
{
    auto surface = std::make_shared<Fingers>();
    // Covers the window and is added after the list, so the touches land here.
    surface->setFrame({0, 0, 375, 667});
    window->addSubview(surface);

    Input::wheelPinch({187, 300}, 1);
    // Stops the test here if it fails, because the midpoint below dereferences both ends of the
    // map.
    ASSERT_EQ(surface->down.size(), 2u);
    EXPECT_NEAR(surface->spread(), 2 * 40 * 1.1, 1e-9);
    // Notches multiply and build on the pinch in progress: 80 points grow to 88 after one, then
    // two back divide by 1.1 twice, leaving 80 / 1.1, about 72.7.
    Input::wheelPinch({187, 300}, -2);
    EXPECT_NEAR(surface->spread(), 2 * 40 / 1.1, 1e-9);
    EXPECT_NEAR((surface->down.begin()->second.x + surface->down.rbegin()->second.x) / 2, 187, 1e-9);

    // Turning without Ctrl lifts both fingers and puts none down.
    Input::wheel({187, 300}, {0, -Input::kWheelNotch});
    // Read before any time passes, so it is the plain turn itself that ends the pinch, with the
    // fingers lifted rather than cancelled.
    EXPECT_EQ(surface->log, (std::vector<std::string>{"began", "began", "ended", "ended"}));
    advance(Input::kWheelRest);
    EXPECT_TRUE(surface->down.empty());
}

} // namespace
