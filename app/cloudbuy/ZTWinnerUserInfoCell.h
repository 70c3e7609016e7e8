#pragma once

// The winner of an announced issue: the goods' picture, the winner's round
// avatar and nick under the winner's ribbon, the announcement and purchase
// times, the lucky code and "计算详情", which opens the page that computes the
// code from the purchase times on the parent screen's stack.
//
// The record and the parent screen are held weakly; every record given is
// laid out afresh.

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>

struct ZTCloudbuyDetailEntity;
namespace ui {
class Button;
class ImageView;
class Label;
class ViewController;
} // namespace ui

class ZTWinnerUserInfoCell : public ui::TableViewCell {
public:
    static constexpr std::string_view kReuseIdentifier = "winnerinfoCell";
    static constexpr double kHeight = 175;
    static constexpr std::string_view kSignImage = "zt_cloudbuy_winner_sign.png";
    static constexpr std::string_view kComputeTitle = "计算详情";
    static constexpr std::string_view kComputePath = "compute_details";

    explicit ZTWinnerUserInfoCell(std::string reuseIdentifier = std::string(kReuseIdentifier));
    static std::shared_ptr<ZTWinnerUserInfoCell> make(std::string reuseIdentifier = std::string(kReuseIdentifier));
    const char* className() const override { return "ZTWinnerUserInfoCell"; }

    void setCloudbuyeDetailEntity(const std::shared_ptr<ZTCloudbuyDetailEntity>& detail);
    std::shared_ptr<ZTCloudbuyDetailEntity> cloudbuyeDetailEntity() const { return detail_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }

    // The button's action: the computation page of the issue shown.
    void showCountDetailView();

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::ImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<ui::Label>& winnerName() const { return winnerName_; }
    const std::shared_ptr<ui::ImageView>& winnerSignView() const { return winnerSignView_; }
    const std::shared_ptr<ui::Label>& annoucesLabel() const { return annoucesLabel_; }
    const std::shared_ptr<ui::Label>& cloudbuyTimeLabel() const { return cloudbuyTimeLabel_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::Label>& luckyCloudbuyCode() const { return luckyCloudbuyCode_; }
    const std::shared_ptr<ui::Button>& countDetailButton() const { return countDetailButton_; }

private:
    void createUI();
    void layout(const ZTCloudbuyDetailEntity& detail);

    std::weak_ptr<ZTCloudbuyDetailEntity> detail_;
    std::weak_ptr<ui::ViewController> parentVC_;

    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::ImageView> avatarView_;
    std::shared_ptr<ui::Label> winnerName_;
    std::shared_ptr<ui::ImageView> winnerSignView_;
    std::shared_ptr<ui::Label> annoucesLabel_;
    std::shared_ptr<ui::Label> cloudbuyTimeLabel_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::Label> luckyCloudbuyCode_;
    std::shared_ptr<ui::Button> countDetailButton_;
};
