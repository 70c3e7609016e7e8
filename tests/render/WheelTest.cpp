// The window's mouse wheel: a finger on the content under the pointer.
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
        double least, most;
    };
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
            if (i > 0)
                advance(c.apart);
            Input::wheel({187, 300}, {0, -c.step});
        }
        EXPECT_TRUE(list->isDragging()); // the finger is still down between notches
        advance(Input::kWheelRest);
        EXPECT_FALSE(list->isDragging());
        advance(10);
        EXPECT_FALSE(list->isDecelerating());
        const double moved = list->contentOffset().y - 5000;
        EXPECT_GE(moved, c.least);
        EXPECT_LT(moved, c.most);
    }
}

TEST_F(WheelTest, ATurnIsAScrollNeverATap)
{
    // Over a button that no scroll view holds: neither a notch nor a
    // touchpad's nudge presses it.
    auto button = ui::Button::make({100, 620, 175, 44});
    int pressed = 0;
    button->addAction([&pressed](ui::Control&) { ++pressed; }, ui::ControlEvent::TouchUpInside);
    window->addSubview(button);
    for (double step : {Input::kWheelNotch, 3.0}) {
        SCOPED_TRACE(step);
        Input::wheel({187, 642}, {0, -step});
        advance(Input::kWheelRest);
        EXPECT_EQ(pressed, 0);
        EXPECT_FALSE(button->isHighlighted());
    }
    // The list under it still scrolls and settles as a lifted finger's.
    list->setContentOffset({0, 5000});
    Input::wheel({187, 300}, {0, -Input::kWheelNotch});
    advance(Input::kWheelRest);
    EXPECT_FALSE(list->isDragging());
    EXPECT_NEAR(list->contentOffset().y, 5000 + Input::kWheelNotch, 1e-9);
    Input::tap({187, 642});
    EXPECT_EQ(pressed, 1);
}

// Where each finger is, by touch.
struct Fingers : ui::View {
    std::map<int, ui::Point> down;
    std::vector<std::string> log;
    void touchesBegan(const ui::TouchSet& ts, const ui::Event&) override
    {
        for (const auto& t : ts) {
            down[t->identifier()] = t->locationInView(this);
            log.push_back("began");
        }
    }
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
    surface->setFrame({0, 0, 375, 667});
    window->addSubview(surface);

    Input::wheelPinch({187, 300}, 1);
    ASSERT_EQ(surface->down.size(), 2u);
    EXPECT_NEAR(surface->spread(), 2 * 40 * 1.1, 1e-9);
    Input::wheelPinch({187, 300}, -2);
    EXPECT_NEAR(surface->spread(), 2 * 40 / 1.1, 1e-9);
    EXPECT_NEAR((surface->down.begin()->second.x + surface->down.rbegin()->second.x) / 2, 187, 1e-9);

    // Turning without Ctrl lifts both fingers and puts one down.
    Input::wheel({187, 300}, {0, -Input::kWheelNotch});
    EXPECT_EQ(surface->log, (std::vector<std::string>{"began", "began", "ended", "ended", "began"}));
    advance(Input::kWheelRest);
    EXPECT_TRUE(surface->down.empty());
}

} // namespace
