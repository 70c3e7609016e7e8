#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <string_view>

struct ZTInnerGoodsEntity;

// The layout of a favourite-goods row, in its normal and its edit-mode
// variant (the icon moves right to make room for the marking button).
class ZTCollectedCellFrame {
public:
    static constexpr std::string_view kStarImage = "zt_goods_star_10";
    static constexpr std::string_view kBuyImage = "zt_goods_gotobuy";

    std::shared_ptr<ZTInnerGoodsEntity> goodsEntity;
    ui::Rect iconViewFrame;
    ui::Rect nameLabelFrame;
    ui::Rect priceLabelFrame;
    ui::Rect starViewFrame;
    ui::Rect buyButtonFrame;
    double cellHeight = 0;

    // Keeps the goods and lays the row out normally.
    void setGoodsEntity(std::shared_ptr<ZTInnerGoodsEntity> goods);
    ZTCollectedCellFrame& cellNoEdting();
    ZTCollectedCellFrame& cellEditing();

private:
    void layout(bool editing);
};
