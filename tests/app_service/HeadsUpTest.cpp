// Heads-up messages on the last window, on a manual clock.
#include "app/shell/kit/HUDView+QX.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "tests/support/KeyWindow.h"

namespace {

using kit::ProgressHUD;

class HeadsUpTest : public pgtest::WindowTest {
protected:
    // A message counts for as long as it is attached to the view, so a count of 0 shows that it
    // was removed and not merely hidden.
    std::size_t hudCount(const std::shared_ptr<ui::View>& view) const { return ProgressHUD::allHUDsForView(view).size(); }
};

TEST_F(HeadsUpTest, ShortMessagesShowTextAndLeaveAfterTwoSeconds)
{
    struct Case {
        const char* name;
        // The cases hold functions, not messages, so each message appears in its own round. Made
        // together, they would share the window and their two seconds would run at the same time.
        std::function<std::shared_ptr<ProgressHUD>()> show;
        bool hasIcon;
    };
    // A name with no image behind it still gives a message, just without an icon. A null view
    // means the last window, which is the fixture's window here.
    const std::vector<Case> cases = {
        {"success", [] { return QX::showSuccess("已保存"); }, false},
        {"error", [] { return QX::showError("已保存"); }, true},
        {"unknown icon", [] { return QX::show("已保存", std::string("missing.png"), nullptr); }, false},
        {"no icon", [] { return QX::show("已保存", std::nullopt, nullptr); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto hud = c.show();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->superview(), window);
        EXPECT_EQ(hud->labelText(), "已保存");
        EXPECT_EQ(hud->mode(), ProgressHUD::Mode::CustomView);
        EXPECT_FALSE(hud->dimBackground());
        // The custom view is an image view even when there is no icon, so the icon is judged by
        // the image inside it.
        auto image = std::dynamic_pointer_cast<ui::ImageView>(hud->customView());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(static_cast<bool>(image->image()), c.hasIcon);

        // The clock moves by hand, so the limit can be met exactly: at 1.99 s the message still
        // shows, and at 2.00 s it is finished. It stays attached until its closing animation has
        // run, which is why the superview is checked after a further step.
        advance(1.99);
        EXPECT_TRUE(hud->isShowing());
        advance(0.01);
        EXPECT_TRUE(hud->isFinished());
        advance(ProgressHUD::kAnimationDuration);
        EXPECT_EQ(hud->superview(), nullptr);
        EXPECT_EQ(hudCount(window), 0u);
    }
}

TEST_F(HeadsUpTest, LoadingMessageDimsAndStaysUntilHidden)
{
    QX::hideHUD(); // nothing shown: nothing happens
    auto hud = QX::showMessage(std::nullopt);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->mode(), ProgressHUD::Mode::Indeterminate);
    EXPECT_TRUE(hud->dimBackground());
    EXPECT_EQ(hud->labelText(), "");
    // Ten minutes pass without effect. A loading message has no time limit, so whoever shows it
    // must also hide it.
    advance(600);
    EXPECT_TRUE(hud->isShowing());
    QX::hideHUD();
    advance(ProgressHUD::kAnimationDuration);
    EXPECT_EQ(hud->superview(), nullptr);
}

TEST_F(HeadsUpTest, HideReachesTheTopmostMessageOfTheLastWindow)
{
    auto loading = QX::showMessage(std::string("加载中..."));
    // The toast is added second and lies on top, so the first hideHUD closes it and the loading
    // message needs another call. Code that hides its loading message while a toast is up would
    // close the toast instead.
    auto toast = QX::showSuccess("亲你没联网哦");
    QX::hideHUD();
    advance(ProgressHUD::kAnimationDuration);
    EXPECT_EQ(toast->superview(), nullptr);
    EXPECT_TRUE(loading->isShowing());
    QX::hideHUD();
    advance(ProgressHUD::kAnimationDuration);
    EXPECT_EQ(loading->superview(), nullptr);

    // The last window, not the key window, when none is named.
    auto alert = ui::Window::make();
    alert->setWindowLevel(ui::WindowLevel::Alert);
    // The window has to be visible to count among the application's windows, and its alert level
    // puts it behind the others in that list. The assertion below stops the test if that order
    // does not hold.
    alert->setHidden(false);
    ASSERT_EQ(ui::Application::shared().lastWindow(), alert);
    auto onAlert = QX::showMessage(std::nullopt);
    EXPECT_EQ(onAlert->superview(), alert);
    // The search covers the named view alone. The fixture's window has no message left, so the
    // call finds nothing, and the one on the alert window stays.
    QX::hideHUDForView(window); // another view's heads-up is left alone
    EXPECT_TRUE(onAlert->isShowing());

    // A named view.
    auto panel = ui::View::make(ui::Rect{0, 0, 100, 100});
    window->addSubview(panel);
    // With a view named, the message goes there even though the alert window is the last one.
    // Hiding it by the same view leaves the alert's message showing.
    auto onPanel = QX::showError("失败", panel);
    EXPECT_EQ(onPanel->superview(), panel);
    QX::hideHUDForView(panel);
    advance(ProgressHUD::kAnimationDuration);
    EXPECT_EQ(onPanel->superview(), nullptr);
    EXPECT_TRUE(onAlert->isShowing());
}

} // namespace
