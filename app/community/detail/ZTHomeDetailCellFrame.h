#pragma once

#include "app/community/detail/ZTDetailRowFrame.h"

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct ZTBaseGroupEntity;
struct ZTInnerGoodsEntity;
struct ZTPostEntity;

// Layout of one floor row, computed once when the row receives its floor:
// avatar, nickname, level and landlord badges, floor number and date, the
// quote of the answered floor, the text, the picture column and the tips line.
// W is the width of the application frame.
class ZTHomeDetailCellFrame : public ZTDetailRowFrame {
public:
    static constexpr double kNickFontSize = 13;
    static constexpr double kBadgeFontSize = 10;
    static constexpr double kFloorFontSize = 10;
    static constexpr double kDateFontSize = 11;
    static constexpr double kContentFontSize = 14;
    static constexpr double kQuoteFontSize = 13;
    static constexpr double kTipsFontSize = 10;
    static constexpr double kGroupFontSize = 11;

    // Set before the floor: whose floors get the landlord badge.
    std::optional<std::string> landlordId;
    // Keeps the floor and computes every frame but the group link's.
    void setPostEntity(std::shared_ptr<ZTPostEntity> post);
    const std::shared_ptr<ZTPostEntity>& postEntity() const { return postEntity_; }
    // Kept on floor 1 only; shown by no view.
    std::shared_ptr<ZTInnerGoodsEntity> goodsEntity;
    // Floor 1's group link; a group computes its frame.
    void setGroupEntity(std::shared_ptr<ZTBaseGroupEntity> group);
    const std::shared_ptr<ZTBaseGroupEntity>& groupEntity() const { return groupEntity_; }
    // The floor at which the member favoured the topic (0: none), copied from
    // the topic before each display.
    std::int32_t favor_floor = 0;
    std::optional<std::string> topic_id;

    // "yyyy-MM-dd" of the floor's time in the device's zone; empty when it does not read.
    static std::string dateText(const ZTPostEntity& post);
    // "%@ 打赏了%d根橡果": the tipping members' nicknames joined by "、"; empty without tips.
    static std::string tipsText(const ZTPostEntity& post);
    // "  %@  " of the group's title.
    static std::string groupText(const ZTBaseGroupEntity& group);
    // " %d楼 %@" of the answered floor; empty when the floor answers none.
    static std::string quoteText(const ZTPostEntity& post);

    ui::Rect headerFrame;
    ui::Rect nickFrame;
    ui::Rect levelFrame;
    // Zero unless the floor's writer created the topic.
    ui::Rect landlordFrame;
    ui::Rect floorFrame;
    ui::Rect createTimeFrame;
    ui::Rect replayFrame;
    ui::Rect contentFrame;
    // Zero without pictures.
    ui::Rect imageListViewFrame;
    ui::Rect floorFavorFrame;
    ui::Rect groupButtonFrame;
    // Zero without tips.
    ui::Rect rewardFrame;
    ui::Rect rewardSepFrame;
    ui::Rect bottomLineFrame;

private:
    std::shared_ptr<ZTPostEntity> postEntity_;
    std::shared_ptr<ZTBaseGroupEntity> groupEntity_;
};
