#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/foundation/NotificationCenter.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

struct ZTPingPPChargeEntity;

// The pay screen ("订单信息") of one order number: Alipay or UnionPay asks the
// service for a charge of that channel and hands it to the payment client;
// "payComplete" then moves the member on. A successful payment opened from a
// cloud-buy screen pops back to it and posts "cloudbuyPaySuccess"; every other
// outcome returns to the side-menu container and posts "paySuccess" (the store
// home answers with the orders list). "再去逛逛" goes back to the store tab.
//
// The result only moves the member: nothing here writes an order's status, and
// the screens it leads to read the order from the server.
class ZTOrderCompleteVC : public BaseViewController {
public:
    static constexpr std::string_view kClassName = "ZTOrderCompleteVC";
    static constexpr std::string_view kTitle = "订单信息";
    static constexpr std::string_view kSuccessImage = "zt_order_submit_successTip";
    static constexpr std::string_view kCaption = "订单提交成功";
    static constexpr std::string_view kAlipayTitle = "支付宝支付";
    static constexpr std::string_view kUnionPayTitle = "银联支付";
    static constexpr std::string_view kSeeTitle = "再去逛逛";
    static constexpr std::string_view kNoOrderText = "支付订单生成失败，请重试!";
    static constexpr std::string_view kChargingText = "支付订单生成中...";
    static constexpr std::string_view kChargeFailedText = "支付订单生成失败";
    static constexpr std::string_view kPaidText = "购买成功";
    static constexpr std::string_view kButtonColor = "ff5800";
    static constexpr std::string_view kSeeColor = "333333";
    // The screens whose payments end back on them.
    static constexpr std::string_view kCloudbuyDetailClass = "ZTCloudbuyDetailVC";
    static constexpr std::string_view kMyCloudbuyClass = "ZTMyCloudbuyVC";
    // The store tab of the side-menu container's tab bar.
    static constexpr int kStoreTabIndex = 2;
    static constexpr double kButtonHeight = 40;
    static constexpr double kButtonFontSize = 14;
    static constexpr double kCaptionFontSize = 15;

    ZTOrderCompleteVC();
    ~ZTOrderCompleteVC() override;
    const char* className() const override { return "ZTOrderCompleteVC"; }

    // ---- set by the opener before the push
    void setOrder_id(std::optional<std::string> order_id) { order_id_ = std::move(order_id); }
    const std::optional<std::string>& order_id() const { return order_id_; }
    // The screen that opened this one (held weakly).
    void setPushVC(const std::shared_ptr<ui::ViewController>& pushVC) { pushVC_ = pushVC; }
    std::shared_ptr<ui::ViewController> pushVC() const { return pushVC_.lock(); }

    // The charge of the payment last handed over.
    const std::shared_ptr<ZTPingPPChargeEntity>& orderCharge() const { return orderCharge_; }

    void createUI() override;
    // The stack's swipe-back is off while the screen shows.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The buttons' actions.
    void payMethod();
    void unionPayMethod();
    void seeMethod();

    // The outcome of a payment ("payComplete" with the client's result text).
    void payResult(const fnd::Notification& note);
    // Pops, unanimated, to the first side-menu container from the bottom of the stack.
    void backToHomeVC();
    // Selects the store tab of every side-menu container in the stack and pops to it, animated.
    void backToStoreVC();

    const std::shared_ptr<ui::ImageView>& successImageView() const { return successImageView_; }
    const std::shared_ptr<ui::Label>& captionLabel() const { return captionLabel_; }
    const std::shared_ptr<ui::Button>& alipayButton() const { return alipayButton_; }
    const std::shared_ptr<ui::Button>& unionPayButton() const { return unionPayButton_; }
    const std::shared_ptr<ui::Button>& seeButton() const { return seeButton_; }

private:
    enum class Channel { Alipay, UnionPay };
    void requestCharge(Channel channel);
    void payWithCharge(std::shared_ptr<ZTPingPPChargeEntity> charge, Channel channel);
    bool openedFromCloudbuy() const;
    std::shared_ptr<ui::Button> makePayButton(std::string_view title, const ui::Rect& frame);

    std::optional<std::string> order_id_;
    std::weak_ptr<ui::ViewController> pushVC_;
    std::shared_ptr<ZTPingPPChargeEntity> orderCharge_;
    fnd::Observer payCompleteObserver_;

    std::shared_ptr<ui::ImageView> successImageView_;
    std::shared_ptr<ui::Label> captionLabel_;
    std::shared_ptr<ui::Button> alipayButton_;
    std::shared_ptr<ui::Button> unionPayButton_;
    std::shared_ptr<ui::Button> seeButton_;
};

void registerOrderCompleteScreen();
