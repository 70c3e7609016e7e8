/*
 * Fills one reusable order card from a precomputed layout. Four views are created once and then
 * moved and refilled for each order, so no view is built while the list scrolls. The layout
 * supplies both the places and the order, and the parent screen has to be set on the card before
 * it.
 */
#include "app/orders/list/ZTPurchasedCell.h"

#include "app/orders/list/ZTPurchasedCellFrame.h"
#include "app/orders/list/ZTPurchasedContentView.h"
#include "app/orders/list/ZTPurchasedFootDockView.h"
#include "app/orders/list/ZTPurchasedFootDockViewExtend.h"
#include "app/orders/list/ZTPurchasedTopDockView.h"
#include "app/service/entity/ZTInnerOrderEntity.h"

ZTPurchasedCell::ZTPurchasedCell() : ui::TableViewCell(std::string(kReuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ui::Color::clear());
    contentView()->setBackgroundColor(ui::Color::clear());
    contentView_ = ZTPurchasedContentView::make();
    topDockView_ = std::make_shared<ZTPurchasedTopDockView>();
    footDockView_ = std::make_shared<ZTPurchasedFootDockView>();
    footDockViewExtend_ = std::make_shared<ZTPurchasedFootDockViewExtend>();
    contentView()->addSubview(contentView_);
    contentView()->addSubview(topDockView_);
    contentView()->addSubview(footDockView_);
    contentView()->addSubview(footDockViewExtend_);
}

void ZTPurchasedCell::setCellFrame(const std::shared_ptr<ZTPurchasedCellFrame>& frame)
{
    cellFrame_ = frame;
    if (!frame)
        return;
    // Places come before content: the goods view sizes its inner table to its own bounds when it
    // receives the order.
    contentView_->setFrame(frame->contentViewFrame);
    topDockView_->setFrame(frame->topDockFrame);
    footDockView_->setFrame(frame->footDockFrame);
    footDockViewExtend_->setFrame(frame->footDockExtendFrame);

    const auto& order = frame->orderEntity();
    // The parent goes in before the order, whose rows take it over when the table builds them.
    contentView_->setParentVC(parentVC());
    contentView_->setOrderEntity(order);
    topDockView_->setOrderEntity(order);
    footDockView_->setOrderEntity(order);
    if (order && order->platform == ZTPurchasedCellFrame::kOwnStorePlatform) {
        footDockViewExtend_->setHidden(false);
        footDockViewExtend_->setParentVC(parentVC());
        footDockViewExtend_->setOrderEntity(order);
    } else {
        // A reused card may still show another order's action bar. A null order also ends here.
        footDockViewExtend_->setHidden(true);
        footDockViewExtend_->setOrderEntity(nullptr);
    }
    setIdentifier("order-" + (order ? order->extern_order_id.value_or("") : std::string()));
}
