#pragma once

#include "app/account/ZTAccountForm.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/InfoCenter.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ZTCustomTextField;
namespace ui {
class Button;
class ImageView;
class NavigationController;
class View;
} // namespace ui

// The shared sign-in screen: one instance per process, the root screen's
// child. When its view loads it resumes the archived session (token check,
// then a silent sign-in with the saved credentials) and opens the side-menu
// container on success; otherwise the account and password form signs in.
class ZTNewLoginViewController : public BaseViewController, public ui::TextFieldDelegate {
public:
    // Posted after each sign-in through the form (no object).
    static constexpr std::string_view kLoginStatusChangedNotification = InfoCenter::kLoginStatusChangedNotification;

    static constexpr std::string_view kBackgroundImage = "login_backgournd";
    static constexpr std::string_view kLogoImage = "morvex_logo";
    static constexpr double kDesignWidth = ZTAccountForm::kDesignWidth;
    static constexpr double kLogoTop = 84;
    static constexpr double kFieldHeight = ZTAccountForm::kFieldHeight;

    static constexpr std::string_view kAccountPlaceholder = "岱澜账号/岱澜绑定手机号";
    static constexpr std::string_view kPasswordPlaceholder = "请输入密码";
    static constexpr std::string_view kIllegalAccountText = "请输入合法岱澜账号/绑定手机号";
    static constexpr std::string_view kEmptyAccountText = "请输入用户名！";
    static constexpr std::string_view kEmptyPasswordText = "请输入密码";
    static constexpr std::string_view kBadAccountText = "用户名不合法";
    static constexpr std::string_view kBlankInPasswordText = "密码中不能包含空格";
    static constexpr std::string_view kBadPasswordText = "密码必须为6~16位";

    // Screens it opens.
    static constexpr std::string_view kSideMenuClass = "ZTSiedslipViewController";
    static constexpr std::string_view kSignUpClass = "ZTNewSignViewController";
    static constexpr std::string_view kNickStoryboardIdentifier = "ZTNickChangeViewController";
    static constexpr std::string_view kForgetStoryboardIdentifier = "forgetPasswordVC";
    // After a sign-in by a member without a nickname: the nickname screen.
    static void pushNickScreen(ui::NavigationController& nav);

    static std::shared_ptr<ZTNewLoginViewController> sharedLoginView();
    // Brings the shared screen up on the stack: pushed, or, while it lives on
    // the root screen, by going back there.
    static void showSharedLoginView(ui::NavigationController& nav);
    // Tests: the next sharedLoginView() makes a new screen (a new launch).
    static void resetForTesting();

    ZTNewLoginViewController();
    ~ZTNewLoginViewController() override;
    const char* className() const override { return "ZTNewLoginViewController"; }

    void viewDidLoad() override;
    void createUI() override;
    void viewWillDisappear(bool animated) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

    // The resume step; runs once, at the end of the view's load.
    void loginSavedAccount();
    // Sign-in with the form ("登录" and the password field's return key).
    void LoginAction();
    void registerAction();
    void showForgetView();
    void showHomeVC();
    void hideKeyboard();

    // The form's first failed check, in their fixed order; none when all pass.
    static std::optional<std::string_view> firstFailedCheck(std::string_view account, std::string_view password);
    // Whether the account text holds only letters, digits and "_" and does not begin with "_".
    static bool isAcceptableAccountInput(std::string_view text);

    // TextFieldDelegate
    bool textFieldShouldBeginEditing(ui::TextField&) override { return true; }
    bool textFieldShouldEndEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                         const std::string& replacement) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    const std::shared_ptr<ui::ImageView>& backgroundImgView() const { return backgroundImgView_; }
    const std::shared_ptr<ui::View>& baseView() const { return baseView_; }
    const std::shared_ptr<ZTCustomTextField>& accountTxtField() const { return accountTxtField_; }
    const std::shared_ptr<ZTCustomTextField>& passwordTxtField() const { return passwordTxtField_; }
    const std::shared_ptr<ui::Button>& loginButton() const { return loginButton_; }
    const std::shared_ptr<ui::Button>& registerButton() const { return registerButton_; }
    const std::shared_ptr<ui::Button>& forgetPwdButton() const { return forgetPwdButton_; }
    const std::optional<std::string>& accountLastInput() const { return accountLastInput_; }

private:
    void accountTextDidChange();
    std::shared_ptr<ZTCustomTextField> makeField(const ui::Rect& frame, std::string_view placeholder);

    std::shared_ptr<ui::ImageView> backgroundImgView_;
    std::shared_ptr<ui::View> baseView_;
    std::shared_ptr<ZTCustomTextField> accountTxtField_;
    std::shared_ptr<ZTCustomTextField> passwordTxtField_;
    std::shared_ptr<ui::Button> loginButton_;
    std::shared_ptr<ui::Button> registerButton_;
    std::shared_ptr<ui::Button> forgetPwdButton_;
    std::optional<std::string> accountLastInput_;
    fnd::Observer textChangeObserver_;
};
