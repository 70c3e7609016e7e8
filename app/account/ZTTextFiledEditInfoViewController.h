#pragma once

#include "app/shell/BaseViewController.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class TextField;
}

// The one-field editor of the profile: an e-mail address (type 0, the
// default), the nickname (1) or the signature (2), sent as the member's
// profile edit. Its texts come from the localisation table; its bar is its
// own, as on every base screen, with the send button on the right.
class ZTTextFiledEditInfoViewController : public BaseViewController {
public:
    enum Type { kEmail = 0, kNick = 1, kIntro = 2 };
    static constexpr int kMinNickLength = 3;
    static constexpr int kMaxNickLength = 20;
    static constexpr std::string_view kNoBlankPattern = "^[\\S]+$";
    static constexpr std::string_view kEmptyEmailText = "请填写邮箱";
    static constexpr std::string_view kEmptyNickText = "请填写昵称";
    static constexpr std::string_view kNickLengthText = "昵称长度为3-20个字符.";
    static constexpr std::string_view kNickBlankText = "昵称不能包含空字符.";
    static constexpr std::string_view kEmailDoneText = "绑定邮箱成功.";
    static constexpr std::string_view kNickDoneText = "修改昵称成功.";
    static constexpr std::string_view kIntroDoneText = "修改签名成功.";

    ZTTextFiledEditInfoViewController();
    ~ZTTextFiledEditInfoViewController() override;
    const char* className() const override { return "ZTTextFiledEditInfoViewController"; }

    int textFieldType() const { return textFieldType_; }
    void setTextFieldType(int type) { textFieldType_ = type; }

    void createUI() override;
    // Title, placeholder and send button of the type.
    void setTextField();
    void commitBtnClick();
    // Pops the editor (animated), then the toast.
    void showMessage(std::string_view message);

    // The refusal of a text of the type, or none when it may be sent.
    static std::optional<std::string_view> checkText(int type, const std::string& text);

    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }

private:
    void send(std::string_view key, const std::string& text, std::string_view doneText);

    int textFieldType_ = kEmail;
    std::shared_ptr<ui::TextField> textField_;
};
