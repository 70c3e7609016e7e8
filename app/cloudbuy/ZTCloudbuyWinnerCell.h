#pragma once

// The winner of the issue before the one shown ("上一云获得者"): avatar, nick,
// the announcement and purchase times and the lucky code, or "正在计算中..."
// while that issue still counts down to its draw (or is not in the answer
// though the shown issue has one before it).
//
// The record is held weakly.

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ZTCloudbuyDetailEntity;
namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTCloudbuyWinnerCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "winnerCell";
    // The row's height, unless the winner's lines need more (heightFor).
    static constexpr double kHeight = 110;
    static constexpr std::string_view kTitle = "上一云获得者";
    static constexpr std::string_view kComputingText = "正在计算中...";

    explicit ZTCloudbuyWinnerCell(std::string reuseIdentifier = std::string(kReuseIdentifier));
    static std::shared_ptr<ZTCloudbuyWinnerCell> make(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTCloudbuyWinnerCell"; }

    // The row's height for the answer: kHeight, or what the winner's last line
    // needs below it where the font's line heights run past kHeight.
    static double heightFor(const ZTCloudbuyDetailEntity* detail);
    // The previous issue still counts down to its draw, or is missing though
    // the shown issue has one before it.
    static bool isComputing(const ZTCloudbuyDetailEntity& detail);

    void setCloudbuyDetailEntity(const std::shared_ptr<ZTCloudbuyDetailEntity>& detail);
    std::shared_ptr<ZTCloudbuyDetailEntity> cloudbuyDetailEntity() const { return detail_.lock(); }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::ImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<ui::Label>& winnerName() const { return winnerName_; }
    const std::shared_ptr<ui::Label>& annoucesTime() const { return annoucesTime_; }
    const std::shared_ptr<ui::Label>& winnerBuyTime() const { return winnerBuyTime_; }
    const std::shared_ptr<ui::Label>& luckyCloudCode() const { return luckyCloudCode_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }

private:
    void createUI();
    void layout(const ZTCloudbuyDetailEntity& detail);
    std::vector<std::shared_ptr<ui::View>> views() const;

    std::weak_ptr<ZTCloudbuyDetailEntity> detail_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> avatarView_;
    std::shared_ptr<ui::Label> winnerName_;
    std::shared_ptr<ui::Label> annoucesTime_;
    std::shared_ptr<ui::Label> winnerBuyTime_;
    std::shared_ptr<ui::Label> luckyCloudCode_;
    std::shared_ptr<ui::Label> tipLabel_;
};
