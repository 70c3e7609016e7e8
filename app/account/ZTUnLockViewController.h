/*
 * Declares the screen and its texts; the views, the user snapshot and the countdown are empty
 * until viewDidLoad builds them, so the accessors return null and the button actions must not be
 * called before that. The actions are public and wired to the buttons, with the countdown pair
 * serving the code request.
 */
#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <string_view>

class User;
// A forward declaration is enough for the unique_ptr member because the constructor and destructor
// are defined in the .cpp, which includes the full type.
class ZTCodeCountdown;
namespace ui {
class Button;
class Label;
class TextField;
class View;
} // namespace ui

// Unbinds the bound mobile number with an SMS code sent to it. An account
// whose name the service gave cannot unbind. Success archives the account
// without a phone, tells the account centre ("RefreshUserInfo") and pops.
class ZTUnLockViewController : public ui::ViewController {
public:
    static constexpr std::string_view kStoryboardIdentifier = "unlockVC";

    static constexpr std::string_view kTitle = "解绑手机";
    // The three leading spaces set the text off from the border drawn round the label. The %s
    // takes the number after characterStringReplace, not the raw one.
    static constexpr std::string_view kPhoneFormat = "   解除绑定手机号%s的绑定";
    static constexpr std::string_view kCodeSentText = "验证码已发送";
    static constexpr std::string_view kCodeWrongText = "验证码错误";
    static constexpr std::string_view kCodeNotSentText = "发送验证码失败";
    static constexpr std::string_view kSendFailedText = "验证码发送失败";
    // Shown when the archived isNamed is "0"; no request is sent then.
    static constexpr std::string_view kRenameFirstText = "请先修改用户名";
    static constexpr std::string_view kNoCodeText = "请输入验证码";
    static constexpr std::string_view kUnboundText = "解绑成功";
    static constexpr std::string_view kUnbindFailedText = "解绑失败";

    ZTUnLockViewController();
    ~ZTUnLockViewController() override;
    const char* className() const override { return "ZTUnLockViewController"; }

    void viewDidLoad() override;

    void buttonClick_action();
    void senderCodeButtonClick_action();
    void sureButtonClick_action();
    // Starts the countdown on the send button; clearTimerButton below stops it.
    void resetCheckButton();
    void clearTimerButton();

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::Label>& phoneLabel() const { return phoneLabel_; }
    const std::shared_ptr<ui::View>& codeView() const { return codeView_; }
    const std::shared_ptr<ui::TextField>& codeTextField() const { return codeTextField_; }
    const std::shared_ptr<ui::Button>& senderCodeButton() const { return senderCodeButton_; }
    const std::shared_ptr<ui::Button>& sureButton() const { return sureButton_; }
    const std::shared_ptr<User>& user() const { return user_; }
    // Left and right report the same value, since the rows are inset equally on both sides.
    double phoneLblLayoutConstraintLeft() const { return margin_; }
    double phoneLblLayoutConstraintRight() const { return margin_; }

private:
    void initalizeUI();

    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Label> phoneLabel_;
    std::shared_ptr<ui::View> codeView_;
    std::shared_ptr<ui::TextField> codeTextField_;
    std::shared_ptr<ui::Button> senderCodeButton_;
    std::shared_ptr<ui::Button> sureButton_;
    // The archived user as it was at load; a successful unbind changes a freshly read copy, not
    // this one.
    std::shared_ptr<User> user_;
    std::unique_ptr<ZTCodeCountdown> timer_;
    double margin_ = 0;
};
