#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class Button;
class Label;
class View;
} // namespace ui

// A member whose account name the service gave chooses one: letters, digits
// and "_" (not first), 6 to 15 characters. A refused character brings the
// text before the edit back. Success signs the member out a second later,
// keeping the saved credentials.
class ZTEditAccountViewController : public BaseViewController, public ui::TextFieldDelegate {
public:
    static constexpr std::string_view kStoryboardIdentifier = "editAccountVC";

    static constexpr std::string_view kTitle = "设置岱澜账号";
    static constexpr std::string_view kSaveTitle = "保存";
    static constexpr std::string_view kIllegalText = "请输入合法岱澜账号";
    static constexpr std::string_view kEmptyText = "账号名称不能为空";
    static constexpr std::string_view kShortText = "账号名不能少于6个字符";
    static constexpr std::string_view kLongText = "账号名不能大于15个字符";
    static constexpr std::string_view kChangedText = "账号名修改成功!";
    static constexpr std::string_view kCodeWrongText = "验证码错误";
    static constexpr std::string_view kInvalidText = "账户名不合法!";
    static constexpr std::string_view kTakenText = "账户已存在";
    static constexpr std::string_view kFailedText = "账号名修改失败!";
    static constexpr std::size_t kMinLength = 6;
    static constexpr std::size_t kMaxLength = 15;
    static constexpr double kSignOutDelay = 1.0;

    ZTEditAccountViewController();
    ~ZTEditAccountViewController() override;
    const char* className() const override { return "ZTEditAccountViewController"; }

    void viewDidLoad() override;
    void createUI() override;

    // The first refusal of a name by its length, in the checks' order.
    static std::optional<std::string_view> lengthFailure(std::string_view name);

    void saveButtonClick_action();
    void exitLogin();
    // The field's text change: refused characters bring the previous text back.
    void textFieldTextDidChangeNotificationReceived();

    // The text before the latest edit.
    bool textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                         const std::string& replacement) override;

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::Button>& saveButton() const { return saveButton_; }
    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }
    const std::string& lastInput() const { return lastInput_; }

private:

    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> saveButton_;
    std::shared_ptr<ui::Label> FirstLabel_, secondLabel_, nextLabel_;
    std::shared_ptr<ui::View> textView_;
    std::shared_ptr<ui::TextField> textField_;
    std::string lastInput_;
    fnd::Observer textObserver_;
};
