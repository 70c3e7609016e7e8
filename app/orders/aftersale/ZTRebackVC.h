#pragma once

// The goods return of a received order, opened with the order. Until the
// screen itself is built it keeps the order and shows its number
// ("ZTRebackVC: ZT20261204000104").

#include "app/shell/Storyboards.h"

#include <memory>
#include <string_view>

struct ZTInnerOrderEntity;

class ZTRebackVC : public PlaceholderScreen {
public:
    static constexpr std::string_view kClassName = "ZTRebackVC";

    ZTRebackVC();
    const char* className() const override { return "ZTRebackVC"; }

    // The order is shared with the list that opened the screen.
    void setOrderEntity(std::shared_ptr<ZTInnerOrderEntity> order);
    const std::shared_ptr<ZTInnerOrderEntity>& orderEntity() const { return orderEntity_; }

private:
    std::shared_ptr<ZTInnerOrderEntity> orderEntity_;
};
