#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <string>
#include <string_view>

struct ZTGoodsStyleEntity;
struct ZTOrderDetailEntity;

// The layout of one goods line on the return screen (72 points high): the
// select box, the picture of the line's style, the name in at most two
// lines, the style's name, the count and the line's price at the right edge.
class ZTRebackCellFrame {
public:
    static constexpr double kCellHeight = 72;
    static constexpr double kIconSide = 55;
    static constexpr double kTop = 8;
    static constexpr double kGap = 6;
    static constexpr double kStyleWidth = 120;
    static constexpr double kPriceRight = 5;
    static constexpr double kNameFontSize = 14;
    static constexpr double kStyleFontSize = 12;
    static constexpr std::string_view kChooseImage = "zt_goods_choose_unfavor";
    static constexpr std::string_view kChosenImage = "zt_goods_choose_unfavor_s";

    const std::shared_ptr<ZTOrderDetailEntity>& detailEntity() const { return detailEntity_; }
    // Keeps the line and lays the row out.
    void setDetailEntity(std::shared_ptr<ZTOrderDetailEntity> line);

    // The goods' style the line chose; none when no style matches.
    std::shared_ptr<ZTGoodsStyleEntity> style() const;
    std::string nameText() const;
    std::string styleText() const;
    std::string numberText() const;
    std::string priceText() const;

    double cellHeight = kCellHeight;
    ui::Rect selectFrame;
    ui::Rect iconFrame;
    ui::Rect nameFrame;
    ui::Rect styleFrame;
    ui::Rect numberFrame;
    ui::Rect priceFrame;

private:
    std::shared_ptr<ZTOrderDetailEntity> detailEntity_;
};
