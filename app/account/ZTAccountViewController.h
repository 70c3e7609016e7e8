#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ScrollView.h"

#include <memory>
#include <string>
#include <string_view>

class LoginViewController;
class SignInViewController;
namespace ui {
class Button;
class ImageView;
} // namespace ui

// The older paged account screen: one per process, the sign-in page and one
// swipe to the right the sign-up page, over a full-screen picture. The pages
// move themselves above the keyboard, so the keyboard manager is off while
// it shows.
class ZTAccountViewController : public BaseViewController, public ui::ScrollViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTAccountViewController";
    static constexpr std::string_view kBackgroundImage = "morvex_login_bkimg";
    static constexpr std::string_view kBackTitle = "返回";
    // Posted on each page change (no object).
    static constexpr std::string_view kHiddenKeyboardNotification = "hiddenKeyboard";

    static std::shared_ptr<ZTAccountViewController> shareViewController();
    // Tests: the next shareViewController() makes a new one (a new launch).
    static void resetForTesting();

    ZTAccountViewController();
    ~ZTAccountViewController() override;
    const char* className() const override { return "ZTAccountViewController"; }

    void createUI() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::LightContent; }

    void setUserAccount(std::string account);
    const std::string& userAccount() const { return userAccount_; }
    void goSign();
    void goLogin();
    void backAction();
    void closePromptView();

    // ScrollViewDelegate
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewDidEndDecelerating(ui::ScrollView&) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override;

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<LoginViewController>& loginViewController();
    const std::shared_ptr<SignInViewController>& signInViewController();
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }

private:
    void hidePagesKeyboards();

    std::string userAccount_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<LoginViewController> loginViewController_;
    std::shared_ptr<SignInViewController> signInViewController_;
    std::shared_ptr<ui::Button> backButton_;
    bool keyboardsClosed_ = false;
    bool keyboardManagerWasEnabled_ = true;
    fnd::Observer failureObserver_;
};
