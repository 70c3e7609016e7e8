#pragma once

// The layout of a purchase-record row: the buyer's round avatar, the nick,
// "本次购买%d份" as wide as it measures and the local purchase time flush right.

#include "platform/ui/Geometry.h"

#include <memory>
#include <string>

struct ZTCloudbuyRecordEntity;

class ZTCloudbuyRecordCellFrame {
public:
    static constexpr double kHeight = 62;
    static constexpr double kNameFontSize = 14;
    static constexpr double kDateFontSize = 12;

    std::shared_ptr<ZTCloudbuyRecordEntity> cloudbuyRecordEntity;
    ui::Rect avatarFrame;
    ui::Rect nameFrame;
    ui::Rect numberFrame;
    ui::Rect dateFrame;
    double cellHeight = 0;

    // Keeps the purchase and lays the row out.
    void setCloudbuyRecordEntity(std::shared_ptr<ZTCloudbuyRecordEntity> record);

    // "本次购买%d份" and the purchase time in local time, as the row shows them.
    static std::string numberText(const ZTCloudbuyRecordEntity& record);
    static std::string dateText(const ZTCloudbuyRecordEntity& record);
};
