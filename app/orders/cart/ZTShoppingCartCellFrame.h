#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <string>
#include <string_view>

struct ZTGoodsStyleEntity;
struct ZTOrderGoodsEntity;

// The layout of one cart line: selection mark, picture, title, style text,
// the count box (minus, count, plus) and the unit price, and whether the line
// is chosen for the total, settling and deleting.
class ZTShoppingCartCellFrame {
public:
    static constexpr std::string_view kChooseImage = "zt_goods_choose_unfavor";
    static constexpr std::string_view kChosenImage = "zt_goods_choose_unfavor_s";
    static constexpr double kTitleFontSize = 12;
    static constexpr double kStyleFontSize = 11;

    const std::shared_ptr<ZTOrderGoodsEntity>& orderGoodsEntity() const { return orderGoodsEntity_; }
    // Keeps the line and lays the row out.
    void setOrderGoodsEntity(std::shared_ptr<ZTOrderGoodsEntity> line);

    // The first of the goods' styles with the line's style index; none when
    // the goods has no such style any more.
    std::shared_ptr<ZTGoodsStyleEntity> chosenStyle() const;
    // The goods record's id (the line's own goods id without a record).
    std::string goodsId() const;

    bool isSelected = false;
    float cellHeight = 0;
    ui::Rect selectedFrame;
    ui::Rect iconFrame;
    ui::Rect titleFrame;
    ui::Rect styleFrame;
    ui::Rect deleteFrame;
    ui::Rect numberFrame;
    ui::Rect addFrame;
    ui::Rect priceFrame;

private:
    std::shared_ptr<ZTOrderGoodsEntity> orderGoodsEntity_;
};
