#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class ImageView;
class Label;
} // namespace ui

struct ZTCouponEntity;
struct ZTMakeOrderEntity;

// The confirmation's coupon row: what the priced order's coupons take off,
// or the invitation to choose some, and an arrow. The screen handles its tap.
class ZTCouponShowView : public ui::View {
public:
    static constexpr std::string_view kChooseText = "请选择代金券";
    static constexpr std::string_view kArrowImage = "zt_user_arrow";
    static constexpr double kFontSize = 14;

    ZTCouponShowView();
    const char* className() const override { return "ZTCouponShowView"; }

    static double contentHeight() { return 40; }
    // "已抵用%0.0f元" with the smaller of the two amounts (yuan) when the
    // coupons take something off, else the invitation.
    static std::string couponText(float coupons_discount, float max_discount);

    void setCoupons(std::vector<std::shared_ptr<ZTCouponEntity>> coupons) { coupons_ = std::move(coupons); }
    const std::vector<std::shared_ptr<ZTCouponEntity>>& coupons() const { return coupons_; }
    void setMax_discount(float max_discount) { max_discount_ = max_discount; }
    // Decides the text from the reply's coupon saving.
    void setOrderEntity(const std::shared_ptr<ZTMakeOrderEntity>& reply);

    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<ui::ImageView>& arrowView() const { return arrowView_; }

private:
    std::vector<std::shared_ptr<ZTCouponEntity>> coupons_;
    float max_discount_ = 0;
    std::shared_ptr<ui::Label> textLabel_;
    std::shared_ptr<ui::ImageView> arrowView_;
};
