#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ZTInnerGoodsEntity;

// The layout of one goods tile of a two-column list, from the application
// frame's size; every rectangle but the back view's is in the back view's
// coordinates.
class ZTGoodsItemFrame {
public:
    // "￥12.50".
    static std::string priceText(float price);
    // "月销量 12".
    static std::string monthSaleText(std::int32_t sales);

    std::shared_ptr<ZTInnerGoodsEntity> goodsEntity;
    ui::Rect backViewFrame;
    ui::Rect iconViewFrame;
    ui::Rect nameLabelFrame;
    ui::Rect priceLabelFrame;
    ui::Rect monthSaleFrame;
    ui::Size itemSize;
    float padding_left = 0;
    float padding_top = 0;

    // Keeps the goods and lays the tile out.
    void setGoodsEntity(std::shared_ptr<ZTInnerGoodsEntity> goods);
};

// One row of tiles: the left tile gives the row its height; the right one may be absent.
class ZTGoodsCategoryCellFrame {
public:
    // The goods two a row, in order; an odd count ends in a single tile.
    static std::vector<std::shared_ptr<ZTGoodsCategoryCellFrame>>
    rowsOf(const std::vector<std::shared_ptr<ZTInnerGoodsEntity>>& goods);

    std::shared_ptr<ZTInnerGoodsEntity> goodsEntity;
    float cellHeight = 0;

    const std::shared_ptr<ZTGoodsItemFrame>& LeftItemFrame() const { return left_; }
    void setLeftItemFrame(std::shared_ptr<ZTGoodsItemFrame> frame);
    const std::shared_ptr<ZTGoodsItemFrame>& rightItemFrame() const { return right_; }
    void setRightItemFrame(std::shared_ptr<ZTGoodsItemFrame> frame) { right_ = std::move(frame); }

private:
    std::shared_ptr<ZTGoodsItemFrame> left_;
    std::shared_ptr<ZTGoodsItemFrame> right_;
};
