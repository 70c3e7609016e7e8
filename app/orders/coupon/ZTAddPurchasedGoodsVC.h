#pragma once

#include "app/shell/BaseViewController.h"

#include <memory>
#include <string_view>

namespace ui {
class Button;
class Label;
class NavigationController;
class TextField;
} // namespace ui

// "添加订单": the number of an order placed in an outside shop. The root of
// its own styled stack, presented; its title and two image buttons stand in
// that stack's bar, which stays shown. Cancel closes the stack; confirm only
// refuses an empty number: nothing is sent anywhere, so a number stays typed
// in the open form.
class ZTAddPurchasedGoodsVC : public BaseViewController {
public:
    static constexpr std::string_view kClassName = "ZTAddPurchasedGoodsVC";
    static constexpr std::string_view kTitle = "添加订单";
    static constexpr std::string_view kPlaceholder = "请输入淘宝订单号";
    static constexpr std::string_view kTip = "*只有交易完成订单才能添加";
    static constexpr std::string_view kEmptyNumberToast = "订单号长度不可为0";
    static constexpr std::string_view kCancelImage = "zt_goods_addpurchased_cancel";
    static constexpr std::string_view kCancelHighlightedImage = "zt_goods_addpurchased_cancel_s";
    static constexpr std::string_view kCompleteImage = "zt_goods_addpurchased_complete";
    static constexpr std::string_view kCompleteHighlightedImage = "zt_goods_addpurchased_complete_s";
    static constexpr std::string_view kFieldColor = "aeaeae";
    static constexpr std::string_view kTipColor = "ff5800";
    static constexpr double kButtonSide = 40;
    static constexpr double kFieldFontSize = 12;
    static constexpr double kTipFontSize = 10;

    ZTAddPurchasedGoodsVC();
    ~ZTAddPurchasedGoodsVC() override;
    const char* className() const override { return "ZTAddPurchasedGoodsVC"; }

    // A new form at the root of a new styled stack, to be presented.
    static std::shared_ptr<ui::NavigationController> inOwnStack();

    void viewDidLoad() override;
    void createUI() override;
    void viewWillAppear(bool animated) override;

    // Cancel: closes the presented stack, animated.
    void backMethod();
    // Confirm: gives up the keyboard and refuses an empty number.
    void completeMethod();

    const std::shared_ptr<ui::TextField>& textfield() const { return textfield_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<ui::Button>& completeButton() const { return completeButton_; }

private:
    std::shared_ptr<ui::TextField> textfield_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::Button> completeButton_;
};
