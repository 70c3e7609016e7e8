#pragma once

// The layout of one of the member's cloud-buys, worked out once when the
// record is set: the picture with its state tag, the title, and then by the
// issue's state either the winner, the announcement time and the member's
// share count with the action button, or the share bar, its counts and
// captions, the member's share count, the buy-more field and its button. A
// rectangle the state does not use stays zero.
//
// The count typed for buying more lives here, with the row's record, so a
// reused cell never carries another row's count.

#include "platform/ui/Geometry.h"

#include <memory>
#include <string>
#include <string_view>

struct ZTUserCloudbuyRecordEntity;

class ZTUserCloudbuyCellFrame {
public:
    static constexpr std::string_view kTipImage = "zt_cloudbuy_tipbg";
    static constexpr double kIconSize = 102;
    // Left edge of the texts: the picture's right edge and a gap of 5.
    static constexpr double kTextLeft = 112;
    static constexpr double kTitleFontSize = 14;
    static constexpr double kLineFontSize = 11;
    static constexpr double kButtonWidth = 57;
    static constexpr double kButtonHeight = 20;
    static constexpr double kFieldWidth = 50;
    static constexpr float kCellHeight = 122;

    // "【第%d云】%@" of the record's issue number and the goods' name.
    static std::string titleText(const ZTUserCloudbuyRecordEntity& record);
    // "已购买%d份" of the member's shares.
    static std::string boughtText(const ZTUserCloudbuyRecordEntity& record);

    const std::shared_ptr<ZTUserCloudbuyRecordEntity>& recordEntity() const { return recordEntity_; }
    void setRecordEntity(std::shared_ptr<ZTUserCloudbuyRecordEntity> record);

    ui::Rect iconFrame;
    ui::Rect tipBgFrame;
    ui::Rect tipFrame;
    ui::Rect nameFrame;
    ui::Rect winnerFrame;
    ui::Rect annouceFrame;
    ui::Rect progressFrame;
    ui::Rect readyCountFrame;
    ui::Rect allCountFrame;
    ui::Rect remainCountFrame;
    ui::Rect readybuyFrame;
    ui::Rect allNeedFrame;
    ui::Rect remainFrame;
    ui::Rect countFrame;
    ui::Rect operabtnFrame;
    ui::Rect fieldFrame;
    float cellHeight = 0;

    // What the buy-more field holds for this row: "1" until the member types.
    std::string buyCountText = "1";

private:
    std::shared_ptr<ZTUserCloudbuyRecordEntity> recordEntity_;
};
