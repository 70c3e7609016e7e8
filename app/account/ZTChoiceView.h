#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string_view>

namespace ui {
class Button;
class Label;
class TextField;
} // namespace ui

// The account centre's nickname pop-up: a title, a white panel with the
// field, and two buttons. The buttons act by tag: "确认" is 1001 and "取消"
// 1002, whatever the properties holding them are called.
class ZTChoiceView : public ui::View {
public:
    static constexpr int kConfirmTag = 1001;
    static constexpr int kCancelTag = 1002;
    static constexpr std::string_view kConfirmTitle = "确认";
    static constexpr std::string_view kCancelTitle = "取消";
    static constexpr std::string_view kPlaceholder = "请输入新的昵称(1~8个字符)";
    static constexpr double kWidth = 300;
    static constexpr double kHeight = 175;

    explicit ZTChoiceView(const ui::Rect& frame);
    static std::shared_ptr<ZTChoiceView> make(const ui::Rect& frame);
    const char* className() const override { return "ZTChoiceView"; }

    const std::shared_ptr<ui::Label>& titlLabel() const { return titlLabel_; }
    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }
    // Titled "取消" (tag 1002).
    const std::shared_ptr<ui::Button>& sureButton() const { return sureButton_; }
    // Titled "确认" (tag 1001).
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }

private:
    std::shared_ptr<ui::Label> titlLabel_;
    std::shared_ptr<ui::TextField> textField_;
    std::shared_ptr<ui::Button> sureButton_;
    std::shared_ptr<ui::Button> cancelButton_;
};
