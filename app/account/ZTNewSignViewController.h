#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/ui/TextField.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ZTCodeCountdown;
class ZTCustomTextField;
namespace ui {
class Button;
class Label;
} // namespace ui

// Sign-up by phone: a code by SMS, the registration, and a second later the
// automatic sign-in, then the community nickname screen (or the root when the
// member already has a nickname). A new instance for every visit.
class ZTNewSignViewController : public BaseViewController, public ui::TextFieldDelegate {
public:
    static constexpr std::string_view kTitleText = "注册";
    static constexpr std::string_view kBackTitle = "登录";
    static constexpr std::string_view kPhonePlaceholder = "请输入手机号注册";
    static constexpr std::string_view kPasswordPlaceholder = "请输入密码（6~16位字符）";
    static constexpr std::string_view kCodePlaceholder = "请输入手机验证码";
    static constexpr std::string_view kSendCodeTitle = "发送验证码";
    // The send-code button while counting, with the seconds left.
    static constexpr std::string_view kResendFormat = "重新发送%dS";
    static constexpr std::string_view kConfirmTitle = "确认";
    static constexpr std::string_view kStatementTitle = "免责申明";

    static constexpr std::string_view kEmptyPhoneText = "手机号不能为空!";
    static constexpr std::string_view kBadPhoneText = "请输入正确的手机号码!";
    static constexpr std::string_view kBadCodeText = "验证码必须为6位";
    static constexpr std::string_view kCodeSentText = "验证码已发送请注意查收";
    static constexpr std::string_view kUserExistsText = "用户已存在";
    static constexpr std::string_view kCodeFailedText = "验证码发送失败";
    static constexpr std::string_view kCodeRequestFailedText = "请求失败，请重新获取验证码";
    static constexpr std::string_view kRegisteredText = "注册成功，即将登录";
    static constexpr std::string_view kLoginFailedLog = "登陆失败";

    // The duty statement: a bundle text shown in an alert.
    static constexpr std::string_view kStatementResource = "statement";
    static constexpr std::string_view kStatementType = "txt";
    static constexpr std::string_view kStatementAlertTitle = "责任声明";
    static constexpr std::string_view kStatementCancel = "取消";
    static constexpr std::string_view kStatementAgree = "同意";

    static constexpr std::size_t kCodeLength = 6;
    // The automatic sign-in follows a successful registration after this long.
    static constexpr double kLoginDelay = 1.0;

    ZTNewSignViewController();
    ~ZTNewSignViewController() override;
    const char* className() const override { return "ZTNewSignViewController"; }

    void createUI() override;
    void viewWillAppear(bool animated) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

    // The form's first failed check, in their fixed order; none when all pass.
    static std::optional<std::string_view> firstFailedCheck(std::string_view phone, std::string_view password,
                                                            std::string_view code);
    // The duty statement of the bundle (empty when it cannot be read).
    static std::string statementText();
    // Registers the phone; on success it becomes the saved account (what the
    // sign-in forms offer, even when the automatic sign-in fails) before `registered`.
    static void registerPhone(const std::string& phone, const std::string& code, const std::string& password,
                              std::function<void()> registered);
    // The automatic sign-in after a registration (no screen, so no chain
    // messages): `answered` first whatever the answer; on success the
    // session's phone and "LoginStatusChanged" before `signedIn`; on failure
    // the chain's text stays, or "登陆失败" when it showed none.
    static void signInRegistered(const std::string& phone, const std::string& password,
                                 std::function<void()> answered, std::function<void()> signedIn);
    // After that sign-in, from a screen of the stack: back to the stack's
    // root, or on to the nickname screen for a member without a nickname;
    // nothing without the screen or its stack.
    static void leaveAfterSignIn(const std::shared_ptr<ui::ViewController>& screen);

    void getCaptchaAction();
    void registerAction();
    void loginAction();
    // Starts the countdown from 60; stops it and shows the idle button.
    void resetCheckButton();
    void clearTimerButton();
    // Stops the countdown and empties the three fields.
    void clearTextFieldContent();
    void createDutyStatement();
    void backAction();
    void hideKeyboard();

    // TextFieldDelegate
    bool textFieldShouldBeginEditing(ui::TextField&) override { return true; }
    bool textFieldShouldEndEditing(ui::TextField&) override { return true; }
    bool textFieldShouldReturn(ui::TextField& field) override;

    const std::shared_ptr<ZTCustomTextField>& accountTxtField() const { return accountTxtField_; }
    const std::shared_ptr<ZTCustomTextField>& passwordTxtField() const { return passwordTxtField_; }
    const std::shared_ptr<ZTCustomTextField>& captchaTxtField() const { return captchaTxtField_; }
    const std::shared_ptr<ui::Button>& captchaButton() const { return captchaButton_; }
    const std::shared_ptr<ui::Button>& confirmButton() const { return confirmButton_; }
    const std::shared_ptr<ui::Button>& statementButton() const { return statementButton_; }
    const std::shared_ptr<ui::Button>& loginItemButton() const { return loginItemButton_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    bool isCountingDown() const;

private:
    std::shared_ptr<ZTCustomTextField> addField(const ui::Rect& frame, std::string_view placeholder,
                                                std::string caption, std::string identifier);

    std::shared_ptr<ZTCustomTextField> accountTxtField_;
    std::shared_ptr<ZTCustomTextField> passwordTxtField_;
    std::shared_ptr<ZTCustomTextField> captchaTxtField_;
    std::shared_ptr<ui::Button> captchaButton_;
    std::shared_ptr<ui::Button> confirmButton_;
    std::shared_ptr<ui::Button> statementButton_;
    std::shared_ptr<ui::Button> loginItemButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::unique_ptr<ZTCodeCountdown> timer_;
};
