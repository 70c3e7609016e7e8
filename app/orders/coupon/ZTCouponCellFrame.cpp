/*
 * Computes a coupon row's frames from the screen width and the sizes of the sign and select
 * images; the coupon's own contents don't affect them.
 */
#include "app/orders/coupon/ZTCouponCellFrame.h"

#include "app/service/entity/ZTCouponEntity.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

void ZTCouponCellFrame::setCouponEntity(std::shared_ptr<ZTCouponEntity> coupon)
{
    couponEntity_ = std::move(coupon);
    const double W = ui::Screen::main().applicationFrame().width();
    const ui::Size sign = ui::Image::named(kAvailableImage).size();
    const double backWidth = W - 2 * kMargin;
    backViewFrame = {kMargin, kMargin, backWidth, sign.height};
    // The name ends where the sign begins: with a band 310 wide and a sign 100 wide, it runs from
    // 8 to 210.
    nameLabelFrame = {8, 20, backWidth - 8 - sign.width, ui::Font::systemFont(kNameFontSize).lineHeight()};
    timeLimitLabelFrame = {8, nameLabelFrame.maxY() + 10, nameLabelFrame.width(),
                           ui::Font::systemFont(kTimeLineFontSize).lineHeight()};
    signViewFrame = {backWidth - sign.width, 0, sign.width, sign.height};
    priceLabelFrame = {0, 0, sign.width, sign.height};
    const ui::Size select = ui::Image::named(kSelectSignImage).size();
    selectSignFrame = {0, 0, select.width, select.height};
    // Counts the top margin only; the next row's top margin makes the gap between bands.
    cellHeight = kMargin + sign.height;
}
