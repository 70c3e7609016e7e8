#pragma once

#include "platform/ui/Geometry.h"

#include <string>
#include <string_view>

// The layout of one offer of the coupon exchange: the coupon's value and
// terms on the left, its cost in reward units on an orange block at the right.
class ZTExchangeCouponCellFrame {
public:
    static constexpr std::string_view kStyleText = "代金券";
    static constexpr std::string_view kRangeText = "全场使用";
    static constexpr std::string_view kValidText = "30天内有效";
    static constexpr double kNameFontSize = 22;
    static constexpr double kStyleFontSize = 12;
    static constexpr double kTermsFontSize = 14;
    static constexpr double kNumberFontSize = 22;
    static constexpr double kContentHeight = 84;
    static constexpr double kBlockWidth = 68;
    // Reward units per yuan of a coupon.
    static constexpr int kCostPerYuan = 10;

    float exchangeAmount() const { return exchangeAmount_; }
    // Keeps the coupon's value in yuan and lays the row out.
    void setExchangeAmount(float amount);

    // The whole part of the value, as the exchange asks for it (0 for a
    // value no offer can have).
    int wholeYuan() const;
    // The cost in reward units: ten per whole yuan.
    int cost() const { return wholeYuan() * kCostPerYuan; }
    // "￥5.00".
    std::string nameText() const;

    ui::Rect contentFrame;
    ui::Rect nameLabelFrame;
    ui::Rect styleLabelFrame;
    ui::Rect rangeLabelFrame;
    ui::Rect vaildLabelFrame;
    ui::Rect baseViewFrame;
    ui::Rect numberLabelFrame;
    ui::Rect acornViewFrame;
    double cellHeight = 0;

private:
    float exchangeAmount_ = 0;
};
