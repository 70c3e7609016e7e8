/*
 * Focuses text fields at chosen heights and measures how far the shared keyboard manager lifts the
 * root view controller's view to keep them clear of the keyboard. Each test adds a field to that
 * view, makes it first responder, and compares the view's frame with the expected shift. The
 * manager is a singleton, so the fixture resets it before and after each test to keep a setting
 * such as setEnable(false) from reaching the next one.
 */
#include "platform/kit/KeyboardManager.h"

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/PlumgroveTest.h"

namespace {

class KeyboardManagerTest : public pgtest::Test {
protected:
    void SetUp() override
    {
        pgtest::Test::SetUp();
        kit::KeyboardManager::shared().reset();
        window = ui::Window::make();
        window->makeKeyAndVisible();
        screen = std::make_shared<ui::ViewController>();
        window->setRootViewController(screen);
    }
    void TearDown() override
    {
        kit::KeyboardManager::shared().reset();
        window.reset();
        pgtest::Test::TearDown();
    }
    std::shared_ptr<ui::TextField> field(double y)
    {
        auto f = ui::TextField::make(ui::Rect{20, y, 200, 30});
        screen->view()->addSubview(f);
        return f;
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> screen;
};

TEST_F(KeyboardManagerTest, MovesTheScreenOnlyAsFarAsTheFieldNeeds)
{
    auto& manager = kit::KeyboardManager::shared();
    double keyboardTop = 667 - ui::Keyboard::kHeight;
    struct Case {
        // Fields are 30 points tall and need 10 more below them. At y 600 the field needs room
        // down to 640, so the shift is 640 minus the keyboard's top. At keyboardTop - 40 it needs
        // exactly keyboardTop, the boundary where nothing moves yet.
        double fieldY, shift;
    } cases[] = {{100, 0}, {600, 600 + 30 + 10 - keyboardTop}, {keyboardTop - 40, 0}};
    for (auto c : cases) {
        auto f = field(c.fieldY);
        ASSERT_TRUE(f->becomeFirstResponder());
        EXPECT_DOUBLE_EQ(manager.currentShift(), c.shift) << c.fieldY;
        EXPECT_DOUBLE_EQ(screen->view()->frame().y(), -c.shift);
        f->resignFirstResponder();
        EXPECT_DOUBLE_EQ(screen->view()->frame().y(), 0);
        f->removeFromSuperview();
        advance(1);
    }
}

TEST_F(KeyboardManagerTest, TurnedOffItLeavesTheScreenAlone)
{
    auto& manager = kit::KeyboardManager::shared();
    auto f = field(600);
    manager.setEnable(false);
    ASSERT_TRUE(f->becomeFirstResponder());
    EXPECT_DOUBLE_EQ(screen->view()->frame().y(), 0);
    f->resignFirstResponder();
    advance(1);

    manager.setEnable(true);
    ASSERT_TRUE(f->becomeFirstResponder());
    EXPECT_LT(screen->view()->frame().y(), 0);
    // Turning it off while the screen is moved puts the screen back.
    manager.setEnable(false);
    EXPECT_DOUBLE_EQ(screen->view()->frame().y(), 0);
    EXPECT_FALSE(manager.enable());
}

} // namespace
