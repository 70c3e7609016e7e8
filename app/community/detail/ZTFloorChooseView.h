#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string_view>

// The jump dialog's panel: "跳转至 [  ] 楼" over "共N楼" (the topic's floors
// when the panel was made) and the "取消" and "确定" buttons, whose actions
// its owner adds. It moves up out of the keyboard's way while its field edits.
class ZTFloorChooseView : public ui::View, public ui::TextFieldDelegate {
public:
    static constexpr double kWidth = 267;
    static constexpr double kHeight = 125;
    static constexpr double kEditingLift = 100;
    static constexpr double kLiftSeconds = 0.5;

    explicit ZTFloorChooseView(std::int32_t floors);
    const char* className() const override { return "ZTFloorChooseView"; }
    static std::shared_ptr<ZTFloorChooseView> make(std::int32_t floors);

    const std::shared_ptr<ui::TextField>& textfield() const { return textfield_; }
    const std::shared_ptr<ui::Label>& totalLabel() const { return totalLabel_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<ui::Button>& sureButton() const { return sureButton_; }

    void textFieldDidBeginEditing(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;

private:
    void build(std::int32_t floors);
    void lift(double dy);

    std::shared_ptr<ui::TextField> textfield_;
    std::shared_ptr<ui::Label> totalLabel_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::Button> sureButton_;
};
