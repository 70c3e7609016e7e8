// Loading messages and toasts on the key window, on a manual clock.
#include "app/shell/kit/Tools.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"
#include "tests/support/KeyWindow.h"

namespace {

using kit::ProgressHUD;

// Calls the Tools helpers and reads the heads-ups back from the view they should be on. Calls
// without a view go to the key window that the fixture provides; the others name their view. Time
// moves by advance alone, so each test steps past the toast time and the hiding animation before
// it expects an empty view.
class ToolsTest : public pgtest::WindowTest {
protected:
    static std::vector<std::shared_ptr<ProgressHUD>> huds(const std::shared_ptr<ui::View>& view)
    {
        return ProgressHUD::allHUDsForView(view);
    }
};

TEST_F(ToolsTest, LoadingMessageReplacesEveryHeadsUpOfTheKeyWindow)
{
    Tools::showHudWithMessage(std::string("旧的"));
    Tools::showRequestHud();
    Tools::showRequestHud();
    auto shown = huds(window);
    // Three messages were asked for in a row, and just the last is left, without waiting for an
    // animation.
    ASSERT_EQ(shown.size(), 1u);
    auto hud = shown.front();
    EXPECT_EQ(hud->labelText(), "加载中...");
    EXPECT_EQ(hud->mode(), ProgressHUD::Mode::Indeterminate);
    EXPECT_EQ(hud->labelFont().pointSize(), 12);
    EXPECT_TRUE(hud->labelFont().isBold());
    EXPECT_EQ(hud->margin(), 12);

    // Ten minutes pass to show that a loading message has no time limit of its own and stays until
    // it is hidden.
    advance(600);
    EXPECT_TRUE(hud->isShowing());
    Tools::hideHudMessage();
    advance(ProgressHUD::kAnimationDuration);
    EXPECT_TRUE(huds(window).empty());
}

TEST_F(ToolsTest, ToastReplacesLoadingMessageAndLeavesAfterItsTime)
{
    Tools::showRequestHudWithMessage("正在登录");
    Tools::showToastWithMessage("密码错误");
    auto shown = huds(window);
    ASSERT_EQ(shown.size(), 1u);
    auto toast = shown.front();
    EXPECT_EQ(toast->labelText(), "密码错误");
    EXPECT_EQ(toast->mode(), ProgressHUD::Mode::Text);
    EXPECT_EQ(toast->yOffset(), 150);
    EXPECT_EQ(toast->margin(), 12);
    EXPECT_FALSE(toast->isUserInteractionEnabled());

    // A second toast replaces the first at once.
    advance(1.0);
    Tools::showToastWithMessage("网络错误");
    shown = huds(window);
    ASSERT_EQ(shown.size(), 1u);
    toast = shown.front();
    EXPECT_EQ(toast->labelText(), "网络错误");
    // Measured from the second toast: 1.69 + 0.01 makes 1.7 seconds, its full time. The second
    // already spent on the first toast does not shorten it.
    advance(1.69);
    EXPECT_TRUE(toast->isShowing());
    advance(0.01);
    EXPECT_TRUE(toast->isFinished());
    // A finished toast is still among the view's subviews until its hiding animation has run.
    advance(ProgressHUD::kAnimationDuration);
    EXPECT_TRUE(huds(window).empty());
}

TEST_F(ToolsTest, AToastShownWhileTheKeyboardIsUpSitsAboveIt)
{
    // A screen below the status bar, as the editors' views are.
    auto screen = ui::View::make(ui::Rect{0, 20, window->bounds().width(), window->bounds().height() - 20});
    window->addSubview(screen);
    ui::Keyboard::shared().show();
    const double keyboardTop = ui::Keyboard::shared().frame().y();
    // The null target stands for the key window, so the same expectations cover the default and a
    // named view whose origin lies 20 points lower.
    for (const auto& target : {std::shared_ptr<ui::View>(), screen}) {
        SCOPED_TRACE(target ? "on the screen" : "on the window");
        Tools::showToastWithMessage("昵称已存在", target);
        // The newest heads-up is last in the list, so back() picks the toast just shown.
        auto toast = huds(target ? target : std::static_pointer_cast<ui::View>(window)).back();
        toast->layoutIfNeeded();
        // Converting to a null view gives window coordinates, the ones the keyboard's top is
        // compared in. Without this the toast on the screen would be off by that view's 20 points.
        const ui::Rect box = toast->convertRect(toast->boxFrame(), nullptr);
        EXPECT_NEAR(box.maxY(), keyboardTop - Tools::kMargin, 1e-9);
        EXPECT_GT(box.y(), 0);
        // Past the 1.7 seconds of the toast, so that it is over before the next target gets its
        // own.
        advance(3);
    }
    // The keyboard is shared, so it has to be put away for the last check here.
    ui::Keyboard::shared().reset();

    // Without the keyboard it keeps its place below the centre.
    Tools::showToastWithMessage("昵称已存在", screen);
    EXPECT_EQ(huds(screen).back()->yOffset(), Tools::kToastOffset);
    screen->removeFromSuperview();
}

TEST_F(ToolsTest, ToastOnAnotherViewStillClearsTheKeyWindow)
{
    auto screen = ui::View::make(ui::Rect{0, 0, 200, 300});
    window->addSubview(screen);
    auto other = ui::View::make(ui::Rect{0, 0, 100, 100});
    Tools::showHudWithMessage(std::string("其他"), other);
    Tools::showRequestHud();

    Tools::showToastWithMessage("已保存", screen);
    // The loading message goes at once even though the toast itself lands on another view.
    EXPECT_TRUE(huds(window).empty());
    ASSERT_EQ(huds(screen).size(), 1u);
    EXPECT_EQ(huds(screen).front()->labelText(), "已保存");
    // Only the key window is cleared.
    EXPECT_EQ(huds(other).size(), 1u);
}

TEST_F(ToolsTest, EmptyToastOnlyHidesTheLoadingMessage)
{
    Tools::showRequestHud();
    Tools::showToastWithMessage("");
    advance(ProgressHUD::kAnimationDuration);
    EXPECT_TRUE(huds(window).empty());
    Tools::showToastWithMessage(""); // nothing shown: nothing happens
    EXPECT_TRUE(huds(window).empty());
}

TEST_F(ToolsTest, SpinnerWithoutTextStaysUntilHiddenOnItsView)
{
    auto screen = ui::View::make(ui::Rect{0, 0, 200, 300});
    Tools::showHudWithMessage(std::nullopt, screen);
    auto shown = huds(screen);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->labelText(), "");
    advance(100);
    EXPECT_TRUE(shown.front()->isShowing());
    Tools::hideHudMessage(); // the key window has none
    EXPECT_TRUE(shown.front()->isShowing());
    Tools::hideHudMessageWithView(screen);
    advance(ProgressHUD::kAnimationDuration);
    EXPECT_TRUE(huds(screen).empty());
}

TEST_F(ToolsTest, WithoutAKeyWindowNothingShowsAndNothingLingers)
{
    // Drops the fixture's window and resets the UI state so that no key window remains, which the
    // assertion confirms before anything is shown.
    window.reset();
    ui::resetForTesting();
    ASSERT_EQ(ui::Application::shared().keyWindow(), nullptr);
    Tools::showRequestHud();
    Tools::showToastWithMessage("没有窗口");
    advance(1);

    // A window made key afterwards starts bare and then shows what is asked.
    auto later = ui::Window::make();
    later->makeKeyAndVisible();
    EXPECT_TRUE(huds(later).empty());
    Tools::showToastWithMessage("有窗口");
    auto shown = huds(later);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->labelText(), "有窗口");
}

TEST(ToolsRegex, MatchesTheWholeText)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool matches;
    };
    // The pattern has to cover the whole text: "ab" fails "\\S" although its first character
    // matches, and "abc1" fails "[a-z]+" because of the trailing digit.
    const Case cases[] = {
        {"a", "\\S", true},
        {"ab", "\\S", false},
        {"", "\\S", false},
        {"abc", "[a-z]+", true},
        {"abc1", "[a-z]+", false},
        {"１２３", "\\d+", true}, // full-width digits
        {"中文", "\\w+", true},
        {"abc", "[", false}, // a broken pattern matches nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tools::isContainsWithString(c.text, c.pattern), c.matches) << c.text << " ~ " << c.pattern;
}

} // namespace
