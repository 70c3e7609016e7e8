/*
 * Declares a form screen whose views are created in viewDidLoad and then used by the button
 * handlers. The accessors hand out references to the screen's own pointers, which stay null until
 * the view has loaded. The countdown is held behind a forward declaration, so including this
 * header does not bring in its definition.
 */
#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <string_view>

class ZTCodeCountdown;
namespace ui {
class Button;
class Label;
class TextField;
class View;
} // namespace ui

// Binds a mobile number to the signed-in account with an SMS code. Success
// archives the phone, tells the account centre ("RefreshUserInfo") and pops.
class ZTLockViewController : public ui::ViewController {
public:
    static constexpr std::string_view kStoryboardIdentifier = "lockVC";

    static constexpr std::string_view kTitle = "绑定手机";
    static constexpr std::string_view kBadPhoneText = "请输入正确的手机号";
    static constexpr std::string_view kCodeSentText = "验证码已发送请查收";
    static constexpr std::string_view kPhoneTakenText = "该手机已存在";
    static constexpr std::string_view kSendFailedText = "验证码发送失败";
    static constexpr std::string_view kRequestFailedText = "请求失败，请重试";
    static constexpr std::string_view kNoCodeText = "请输入验证码";
    static constexpr std::string_view kBoundText = "手机绑定成功";
    static constexpr std::string_view kCodeWrongText = "验证码错误";
    // Answers the same status as kSendFailedText, ZTRequestStatsSMSFailed, but when it comes back
    // from the binding request and not from the request for a code.
    static constexpr std::string_view kCodeNotSentText = "发送验证码失败";
    static constexpr std::string_view kBindFailedText = "手机绑定失败";

    ZTLockViewController();
    // Defined in the .cpp file because destroying timer_ needs the complete ZTCodeCountdown type.
    ~ZTLockViewController() override;
    const char* className() const override { return "ZTLockViewController"; }

    void viewDidLoad() override;

    // Serves the back button and is also called as the last step of a successful binding.
    void buttonClick_action();
    void senderAuthCode_action();
    void sureButtonClick_action();
    // Starts the countdown on the send button; clearTimerButton ends it early. Both need timer_,
    // so call them only after viewDidLoad.
    void resetCheckButton();
    void clearTimerButton();

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::View>& phoneView() const { return phoneView_; }
    const std::shared_ptr<ui::View>& codeView() const { return codeView_; }
    const std::shared_ptr<ui::TextField>& phoneTextField() const { return phoneTextField_; }
    const std::shared_ptr<ui::TextField>& codeTextField() const { return codeTextField_; }
    const std::shared_ptr<ui::Button>& senderCodeButton() const { return senderCodeButton_; }
    const std::shared_ptr<ui::Button>& sureButton() const { return sureButton_; }
    // Left and right return the same value, as the boxes start at margin_ and are 2 * margin_
    // narrower than the screen. Both are 0 until the view has loaded.
    double phoneViewConstraintLeft() const { return margin_; }
    double phoneViewConstraintRight() const { return margin_; }

private:
    void initalizeUI();
    void resignFields();

    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> phoneNumberLabel_, codeLabel_;
    std::shared_ptr<ui::View> phoneView_, codeView_;
    std::shared_ptr<ui::TextField> phoneTextField_, codeTextField_;
    std::shared_ptr<ui::Button> senderCodeButton_;
    std::shared_ptr<ui::Button> sureButton_;
    std::unique_ptr<ZTCodeCountdown> timer_;
    double margin_ = 0;
};
