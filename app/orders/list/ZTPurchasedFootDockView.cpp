/*
 * Shows an order's total at the right end of the foot line with its caption just before it. The
 * total is worked out in whole fen and only then turned into text. That text is measured to find
 * where it starts, and the caption is placed back from there, so a longer amount pushes both to
 * the left.
 */
#include "app/orders/list/ZTPurchasedFootDockView.h"

#include "app/orders/list/ZTPurchasedCellFrame.h"
#include "app/orders/list/ZTPurchasedStyle.h"
#include "app/service/entity/Money.h"
#include "app/service/entity/ZTInnerOrderEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/UILabel+ZTAddition.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <cstdint>

std::int64_t ZTPurchasedFootDockView::totalFen(const ZTInnerOrderEntity& order)
{
    // An own-store order without settlement details totals 0; its goods lines are not added up
    // instead.
    if (order.platform == ZTPurchasedCellFrame::kOwnStorePlatform)
        return order.settlement_detail ? entity::toFen(order.settlement_detail->pay_amount) : 0;
    std::int64_t total = 0;
    // Null lines are skipped, and the price is turned into fen before it joins the sum.
    for (const auto& line : order.details)
        if (line)
            total = entity::addLineFen(total, entity::toFen(line->price), line->num);
    return total;
}

ZTPurchasedFootDockView::ZTPurchasedFootDockView()
{
    setBackgroundColor(ui::Color::white());
    totalLabel_ = ZTAddition::labelWithFont(kTotalFontSize, ZTPurchasedStyle::kTextColor);
    captionLabel_ = ZTAddition::labelWithFont(kCaptionFontSize, ZTPurchasedStyle::kLightTextColor);
    captionLabel_->setTextAlignment(ui::TextAlignment::Right);
    captionLabel_->setText(std::string(kCaption));
    lineView_ = ZTPurchasedStyle::makeHairline();
    addSubview(totalLabel_);
    addSubview(captionLabel_);
    addSubview(lineView_);
}

void ZTPurchasedFootDockView::setOrderEntity(const std::shared_ptr<ZTInnerOrderEntity>& order)
{
    orderEntity_ = order;
    const double W = ui::Screen::main().applicationFrame().width();
    const double H = 30;
    const std::string total = "￥" + entity::fenText(order ? totalFen(*order) : 0);
    totalLabel_->setText(total);
    // The text ends 6 points from the right edge: 50 wide on a width of 320, it starts at 264.
    const double totalX = W - 6 - NSStringQen::lineSizeWithFont(total, totalLabel_->font()).width;
    totalLabel_->setFrame({totalX, 0, W - 12, H});
    // The caption is as wide as it would be in the total's type.
    const double captionWidth =
        NSStringQen::lineSizeWithFont(kCaption, ui::Font::systemFont(kTotalFontSize)).width;
    // Right alignment makes the smaller caption text end where the total begins, leaving the spare
    // width on its left.
    captionLabel_->setFrame({totalX - captionWidth, 0, captionWidth, H});
    const bool ownStore = order && order->platform == ZTPurchasedCellFrame::kOwnStorePlatform;
    // Either line covers the last half point of the 30-point height.
    lineView_->setFrame(ownStore ? ui::Rect{6, 29.5, W - 12, 0.5} : ui::Rect{0, 29.5, W, 0.5});
}
