#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <string>
#include <string_view>

struct ZTDeliverEntity;

// The layout of one delivery option: its name on one line, its price laid out
// beside it, the tick at the right end.
class ZTDeliverCellFrame {
public:
    static constexpr double kFontSize = 14;
    static constexpr std::string_view kSelectedImage = "zt_address_selected";

    // "￥22.00"
    static std::string priceText(float price);

    const std::shared_ptr<ZTDeliverEntity>& deliverEntity() const { return deliverEntity_; }
    // Keeps the option and lays the row out.
    void setDeliverEntity(std::shared_ptr<ZTDeliverEntity> deliver);

    ui::Rect nameLabelFrame;
    ui::Rect priceLabelFrame;
    ui::Rect selectViewFrame;
    double cellHeight = 0;
    bool isSelected = false;

private:
    std::shared_ptr<ZTDeliverEntity> deliverEntity_;
};
