#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

struct ZTInnerOrderEntity;

// The card's head line, 30 points high: the order icon, "订单号:…" and the
// server's status text at the right, between two hairlines.
class ZTPurchasedTopDockView : public ui::View {
public:
    static constexpr std::string_view kOrderIcon = "zt_goods_order_icon";
    static constexpr double kFontSize = 12;

    ZTPurchasedTopDockView();
    const char* className() const override { return "ZTPurchasedTopDockView"; }

    // Held weakly (the list owns the order).
    void setOrderEntity(const std::shared_ptr<ZTInnerOrderEntity>& order);
    std::shared_ptr<ZTInnerOrderEntity> orderEntity() const { return orderEntity_.lock(); }

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& orderNumberLabel() const { return orderNumberLabel_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }

private:
    std::weak_ptr<ZTInnerOrderEntity> orderEntity_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> orderNumberLabel_;
    std::shared_ptr<ui::Label> statusLabel_;
    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ui::View> bottomLine_;
};
