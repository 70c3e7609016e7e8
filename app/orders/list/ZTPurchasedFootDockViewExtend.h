#pragma once

#include "app/orders/list/ZTOrderStatus.h"

#include "platform/ui/View.h"

#include <array>
#include <memory>
#include <string_view>

namespace ui {
class Button;
class ViewController;
} // namespace ui

struct ZTInnerOrderEntity;

// The action bar of an own-store order card, 35 points high: the buttons of
// the order's status placed from the right. Cancel, receipt and delete ask
// first, then send; only an accepted change is announced ("cancelOrderSuccess",
// "sureReceiveSuccess", "deleteOrderSuccess", the order as object), always
// for the order the request was sent for. A refusal shows the service's
// message; the list is left as it was.
class ZTPurchasedFootDockViewExtend : public ui::View {
public:
    static constexpr std::string_view kCancelOrderSuccessNotification = "cancelOrderSuccess";
    static constexpr std::string_view kSureReceiveSuccessNotification = "sureReceiveSuccess";
    static constexpr std::string_view kDeleteOrderSuccessNotification = "deleteOrderSuccess";
    static constexpr std::string_view kDeliveryTitle = "物流信息";
    static constexpr std::string_view kConfirmTitle = "确认";
    static constexpr std::string_view kCancelTitle = "取消";
    static constexpr double kButtonWidth = 57;
    static constexpr double kButtonHeight = 25;
    static constexpr double kButtonStep = 63;
    static constexpr int kActionCount = 8;

    ZTPurchasedFootDockViewExtend();
    const char* className() const override { return "ZTPurchasedFootDockViewExtend"; }

    // Held weakly: screens are pushed on the list screen's stack.
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    // Held weakly (the list owns the order); shows the buttons of its status.
    void setOrderEntity(const std::shared_ptr<ZTInnerOrderEntity>& order);
    std::shared_ptr<ZTInnerOrderEntity> orderEntity() const { return orderEntity_.lock(); }

    // The button of an action (built once).
    const std::shared_ptr<ui::Button>& button(ZTOrderStatus::Action action) const;
    // Hides every button.
    void hideAll();

private:
    void act(ui::Button& sender);
    void pay(const std::shared_ptr<ZTInnerOrderEntity>& order);
    void edit(const std::shared_ptr<ZTInnerOrderEntity>& order);
    void showDelivery(const std::shared_ptr<ZTInnerOrderEntity>& order);
    void reback(const std::shared_ptr<ZTInnerOrderEntity>& order);
    void push(std::shared_ptr<ui::ViewController> screen);

    std::weak_ptr<ui::ViewController> parentVC_;
    std::weak_ptr<ZTInnerOrderEntity> orderEntity_;
    std::array<std::shared_ptr<ui::Button>, kActionCount> buttons_;
};
