/*
 * Shows one line of coupon text with an arrow at the right end. The constructor fixes the layout,
 * and setOrderEntity changes only the text, from the reply's saving and the stored maximum. Call
 * setMax_discount before setOrderEntity, because setting the maximum alone doesn't refresh the
 * text.
 */
#include "app/orders/confirm/ZTCouponShowView.h"

#include "app/service/entity/Money.h"
#include "app/service/entity/ZTMakeOrderEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {
constexpr double kCouponSpace = 6;
// The label and the arrow sit as on a 44-point row, not centred on this one.
constexpr double kPlacedHeight = 44;
} // namespace

ZTCouponShowView::ZTCouponShowView()
{
    setBackgroundColor(ui::Color::white());
    const ui::Font font = ui::Font::systemFont(kFontSize);
    const double W = ui::Screen::main().applicationFrame().width();
    textLabel_ = ui::Label::make();
    textLabel_->setFont(font);
    textLabel_->setTextColor(ZTCommonMethod::hexColor("808080", 1));
    addSubview(textLabel_);
    const ui::Image arrow = ZTCommonMethod::imageNamed(kArrowImage);
    arrowView_ = ui::ImageView::make(arrow);
    arrowView_->setFrame({W - kCouponSpace - arrow.size().width, (kPlacedHeight - arrow.size().height) / 2,
                          arrow.size().width, arrow.size().height});
    addSubview(arrowView_);
    // Placed after the arrow because the width comes from its left edge: an arrow at x 300 gives
    // 300 - 12 = 288, so the label ends at 294, 6 points short of it.
    textLabel_->setFrame({kCouponSpace, (kPlacedHeight - font.lineHeight()) / 2, arrowView_->frame().x() - 2 * kCouponSpace,
                          font.lineHeight()});
}

std::string ZTCouponShowView::couponText(float coupons_discount, float max_discount)
{
    const std::int64_t saving = entity::toFen(coupons_discount);
    // A zero or negative saving counts as no coupon in use.
    if (saving <= 0)
        return std::string(kChooseText);
    // A saving of 30 yuan with a maximum of 20 reads "已抵用20元"; a saving of 10 stays 10.
    return "已抵用" + entity::wholeYuanText(std::min(saving, entity::toFen(max_discount))) + "元";
}

void ZTCouponShowView::setOrderEntity(const std::shared_ptr<ZTMakeOrderEntity>& reply)
{
    // A missing reply, order or settlement becomes a saving of 0, which leads to the invitation.
    const ZTAmountEntity* amounts = reply && reply->order ? reply->order->settlement_detail.get() : nullptr;
    textLabel_->setText(couponText(amounts ? amounts->coupons_discount : 0, max_discount_));
}
