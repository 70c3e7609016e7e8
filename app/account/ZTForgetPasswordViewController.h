/*
 * Declares the reset screen: its fixed texts, a check of the input that needs no instance, the
 * button handlers and read access to the views. The views are made when the screen loads, so the
 * accessors give null pointers before that. Most views are held strongly, while the two
 * new-password fields are held weakly and have accessors of another kind. The countdown type is
 * only named here, which ties the constructor and destructor to the .cpp file.
 */
#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ZTCodeCountdown;
namespace ui {
class Button;
class Label;
class TextField;
class View;
} // namespace ui

// Anybody resets the password of a phone-bound account with an SMS code: the
// phone, the code (with its send button and the 60-second wait), the new
// password twice. A reset that succeeds signs out a second later, keeping
// the saved credentials.
class ZTForgetPasswordViewController : public ui::ViewController {
public:
    // ZTEditPasswordViewController asks for this screen with its own constant, kForgetIdentifier.
    // The two strings must stay equal.
    static constexpr std::string_view kStoryboardIdentifier = "forgetPasswordVC";

    static constexpr std::string_view kTitle = "找回密码";
    static constexpr std::string_view kBadPhoneText = "请输入正确的手机号";
    static constexpr std::string_view kCodeSentText = "验证码已发送";
    static constexpr std::string_view kNotRegisteredText = "该手机号未注册";
    // Used by both exchanges: for the answer to a code request and for the answer to the reset
    // itself.
    static constexpr std::string_view kCodeWrongText = "验证码错误";
    static constexpr std::string_view kTooManyText = "验证码发送超过5次,请明天再试!";
    // This one covers a reply that reports failure, while kSendRetryText is for a request that
    // ended in an error.
    static constexpr std::string_view kSendFailedText = "验证码发送失败";
    static constexpr std::string_view kSendRetryText = "验证码发送失败，请重试";
    static constexpr std::string_view kNoPhoneText = "请输入手机号";
    static constexpr std::string_view kNoCodeText = "请输入验证码";
    static constexpr std::string_view kNoPasswordText = "请输入新密码";
    static constexpr std::string_view kNoRepeatText = "请确认新密码";
    static constexpr std::string_view kMismatchText = "两次输入密码不一致";
    static constexpr std::string_view kIllegalText = "密码不合法";
    static constexpr std::string_view kResetText = "修改密码成功";
    static constexpr std::string_view kExpiredText = "验证码已过期,请重新发送";
    static constexpr std::string_view kResetFailedText = "修改密码失败";
    // The sign-out follows a successful reset after this long.
    static constexpr double kSignOutDelay = 1.0;

    // Constructor and destructor are defined in the .cpp file, where ZTCodeCountdown is a complete
    // type. Defaulting the destructor inside the class would fail to compile wherever the type is
    // only declared, as unique_ptr must be able to delete it.
    ZTForgetPasswordViewController();
    ~ZTForgetPasswordViewController() override;
    const char* className() const override { return "ZTForgetPasswordViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The first refusal of the four fields, in the checks' order.
    static std::optional<std::string_view> checkFailure(std::string_view phone, std::string_view code,
                                                        std::string_view password, std::string_view repeat);

    void backButtonClick_action();
    void senderCodeButton_action();
    void sureButtonClick_action();
    void setpasswordByVerifyCode();
    void resetCheckButton();
    void clearTimerButton();
    void exitLogin();

    const std::shared_ptr<ui::View>& contentvView() const { return contentvView_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::View>& phoneView() const { return phoneView_; }
    const std::shared_ptr<ui::View>& authCodeView() const { return authCodeView_; }
    const std::shared_ptr<ui::View>& setNewPwdView() const { return setNewPwdView_; }
    const std::shared_ptr<ui::View>& sureNewPassView() const { return sureNewPassView_; }
    const std::shared_ptr<ui::TextField>& phoneTextField() const { return phoneTextField_; }
    const std::shared_ptr<ui::TextField>& authCodeTextField() const { return authCodeTextField_; }
    // This and renewPwdTextField() return by value, since lock() makes a new strong pointer. The
    // result is null before the form is built and after the field is gone, so callers test it.
    std::shared_ptr<ui::TextField> setnewPwdTextField() const { return setnewPwdTextField_.lock(); }
    std::shared_ptr<ui::TextField> renewPwdTextField() const { return renewPwdTextField_.lock(); }
    const std::shared_ptr<ui::Button>& senderCode() const { return senderCode_; }
    const std::shared_ptr<ui::Button>& sureButton() const { return sureButton_; }
    // Left and right share one value, which is 0 until the form is built.
    double accountLayoutConstraintLeft() const { return margin_; }
    double accountLayoutConstraintRight() const { return margin_; }

private:
    void initalizeUI();
    void resignFields();
    // An empty text shows no message; a false sent stops the countdown.
    void codeAnswered(std::string_view text, bool sent);
    void resetAnswered(int status, const std::string& errinfo);

    std::shared_ptr<ui::View> contentvView_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::View> phoneView_, authCodeView_, setNewPwdView_, sureNewPassView_;
    std::shared_ptr<ui::TextField> phoneTextField_, authCodeTextField_;
    // The boxes that hold these fields keep them alive; the screen only observes them.
    std::weak_ptr<ui::TextField> setnewPwdTextField_, renewPwdTextField_;
    std::shared_ptr<ui::Button> senderCode_;
    std::shared_ptr<ui::Button> sureButton_;
    // Null until the form is built, so the countdown must not be started or stopped earlier.
    std::unique_ptr<ZTCodeCountdown> timer_;
    double margin_ = 0;
};
