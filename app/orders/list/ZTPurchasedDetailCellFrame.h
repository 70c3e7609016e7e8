#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <string>

struct ZTOrderDetailEntity;

// The layout of one goods row of an order card: picture, a name of at most
// two 12-point lines, price and quantity under it, and two button slots at
// the right end (the goods button in the right one).
class ZTPurchasedDetailCellFrame {
public:
    static constexpr double kNameFontSize = 12;
    static constexpr double kPriceFontSize = 10;
    static constexpr double kCellHeight = 67;

    // "x2".
    static std::string numberText(int num);

    const std::shared_ptr<ZTOrderDetailEntity>& detailEntity() const { return detailEntity_; }
    // Keeps the goods line and lays the row out.
    void setDetailEntity(std::shared_ptr<ZTOrderDetailEntity> detail);

    // Set by the card: the order's status allows rating its goods.
    bool isCanScore = false;
    ui::Rect iconViewFrame;
    ui::Rect nameLabelFrame;
    ui::Rect priceLabelFrame;
    ui::Rect numberLabelFrame;
    ui::Rect reportButtonFrame;
    ui::Rect commentButtonFrame;
    double cellHeight = kCellHeight;

private:
    std::shared_ptr<ZTOrderDetailEntity> detailEntity_;
};
