#pragma once

#include "platform/ui/Geometry.h"

#include <memory>

struct ZTInnerOrderEntity;

// The layout of one order card: a 10-point gap, the 30-point head line, 67
// points per goods line, the 30-point foot line and, for an own-store order,
// the 35-point action bar.
class ZTPurchasedCellFrame {
public:
    static constexpr double kGap = 10;
    static constexpr double kDockHeight = 30;
    static constexpr double kExtendHeight = 35;
    // Orders of this platform (the own store) carry the action bar.
    static constexpr int kOwnStorePlatform = 2;

    // The card owns its order; the list finds the card by its identity.
    const std::shared_ptr<ZTInnerOrderEntity>& orderEntity() const { return orderEntity_; }
    // Keeps the order and lays the card out.
    void setOrderEntity(std::shared_ptr<ZTInnerOrderEntity> order);

    ui::Rect topDockFrame;
    ui::Rect contentViewFrame;
    ui::Rect footDockFrame;
    // Empty for an order of another platform.
    ui::Rect footDockExtendFrame;
    double cellHeight = 0;

private:
    std::shared_ptr<ZTInnerOrderEntity> orderEntity_;
};
