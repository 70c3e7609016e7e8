/*
 * Stacks the parts of an order card from top to bottom, each starting where the one above ends, so
 * the last edge is the card's height.
 */
#include "app/orders/list/ZTPurchasedCellFrame.h"

#include "app/orders/list/ZTPurchasedDetailCellFrame.h"
#include "app/service/entity/ZTInnerOrderEntity.h"

#include "platform/ui/Screen.h"

void ZTPurchasedCellFrame::setOrderEntity(std::shared_ptr<ZTInnerOrderEntity> order)
{
    orderEntity_ = std::move(order);
    const double W = ui::Screen::main().applicationFrame().width();
    const auto lines = orderEntity_ ? static_cast<double>(orderEntity_->details.size()) : 0.0;
    topDockFrame = {0, kGap, W, kDockHeight};
    contentViewFrame = {0, topDockFrame.maxY(), W, ZTPurchasedDetailCellFrame::kCellHeight * lines};
    footDockFrame = {0, contentViewFrame.maxY(), W, kDockHeight};
    if (orderEntity_ && orderEntity_->platform == kOwnStorePlatform) {
        // With two goods lines the foot line ends at 10 + 30 + 134 + 30 = 204, and the bar makes
        // the card 239 high.
        footDockExtendFrame = {0, footDockFrame.maxY(), W, kExtendHeight};
        cellHeight = footDockExtendFrame.maxY();
    } else {
        footDockExtendFrame = {};
        cellHeight = footDockFrame.maxY();
    }
}
