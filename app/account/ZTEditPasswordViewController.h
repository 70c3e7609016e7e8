#pragma once

#include "app/shell/BaseViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class Button;
class Label;
class TextField;
class View;
} // namespace ui

// A signed-in member changes the password: the old one, the new one twice.
// A change that succeeds signs the member out (the saved credentials stay).
// The base screen's bar gives the title and the back button.
class ZTEditPasswordViewController : public BaseViewController {
public:
    static constexpr std::string_view kStoryboardIdentifier = "EditPasswordVC";
    static constexpr std::string_view kForgetIdentifier = "forgetPasswordVC";

    static constexpr std::string_view kTitle = "修改密码";
    static constexpr std::string_view kNoOldText = "请输入原密码";
    static constexpr std::string_view kNoNewText = "请输入新密码";
    static constexpr std::string_view kSameText = "新旧密码不能相同";
    static constexpr std::string_view kNoConfirmText = "请输入确认密码";
    static constexpr std::string_view kMismatchText = "密码与确认密码不符";
    static constexpr std::string_view kWrongOldText = "原密码输入错误!";
    static constexpr std::string_view kChangedText = "密码修改成功，请重新登录";
    static constexpr std::string_view kCodeWrongText = "验证码错误";
    static constexpr std::string_view kCodeFailedText = "验证码发送失败";
    static constexpr std::string_view kFailedText = "密码修改失败!";
    static constexpr std::string_view kBindFirstText = "请先绑定手机";
    static constexpr std::string_view kForgetTitle = "忘记密码?";

    ZTEditPasswordViewController();
    ~ZTEditPasswordViewController() override;
    const char* className() const override { return "ZTEditPasswordViewController"; }

    void viewDidLoad() override;
    void createUI() override;

    // The first refusal of the three fields, in the checks' order.
    static std::optional<std::string_view> checkFailure(std::string_view oldPassword, std::string_view password,
                                                        std::string_view confirmation);

    void forgetPasswordClick();
    void sureButtonClick_action();
    // The sign-out after a change, keeping the saved credentials.
    void exitLogin();

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::View>& oldPasswordView() const { return oldPasswordView_; }
    const std::shared_ptr<ui::View>& passwordNewView() const { return passwordNewView_; }
    const std::shared_ptr<ui::View>& surePasswordView() const { return surePasswordView_; }
    const std::shared_ptr<ui::TextField>& oldPasswordText() const { return oldPasswordText_; }
    const std::shared_ptr<ui::TextField>& passwordNewText() const { return passwordNewText_; }
    const std::shared_ptr<ui::TextField>& suerPasswordText() const { return suerPasswordText_; }
    const std::shared_ptr<ui::Button>& forgetPasswordBt() const { return forgetPasswordBt_; }
    const std::shared_ptr<ui::Button>& sureButton() const { return sureButton_; }
    // The side margin (the constant of both margin constraints).
    double formerPwdTxtLayoutConstraintLeft() const { return margin_; }
    double formerPwdTxtLayoutConstraintRight() const { return margin_; }

private:
    void resignFields();
    void changed();

    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> oldpasswordLabel_, passwordNewLabel_, surePLabel_;
    std::shared_ptr<ui::View> oldPasswordView_, passwordNewView_, surePasswordView_;
    std::shared_ptr<ui::TextField> oldPasswordText_, passwordNewText_, suerPasswordText_;
    std::shared_ptr<ui::Button> forgetPasswordBt_;
    std::shared_ptr<ui::Button> sureButton_;
    double margin_ = 0;
};
