#pragma once

// The tile of one cloud-buy issue in the store home's strip: the goods
// picture, "第%d云" and the price, then the share bar with the bought, all
// and free shares, or, for a selling issue not started yet, its start time.
// Lengths scale by k = the screen's shorter side / 375, in single precision,
// taken anew at every setCloudbuyEntity for the tile's frame of that moment.
// The tile reacts to nothing; its strip opens the issue.

#include "platform/ui/CollectionView.h"

#include <memory>
#include <string_view>

class ZTCloudbuyProgressView;
struct ZTCloudbuyEntity;
namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTCloudbuyDetailCell : public ui::CollectionViewCell {
public:
    static constexpr std::string_view kStartTitle = "开始时间";

    explicit ZTCloudbuyDetailCell(const ui::Rect& frame = {});
    const char* className() const override { return "ZTCloudbuyDetailCell"; }

    // Held weakly: the strip's recommendations own the issue.
    void setCloudbuyEntity(const std::shared_ptr<ZTCloudbuyEntity>& cloudbuy);
    std::shared_ptr<ZTCloudbuyEntity> cloudbuyEntity() const { return cloudbuy_.lock(); }
    void hiddenRightLine(bool hidden);
    bool isRightLineHidden() const;

    const std::shared_ptr<ui::ImageView>& goodsIcon() const { return goodsIcon_; }
    const std::shared_ptr<ui::Label>& cloudNumberLabel() const { return cloudNumberLabel_; }
    const std::shared_ptr<ui::Label>& goodsPriceLabel() const { return goodsPriceLabel_; }
    const std::shared_ptr<ZTCloudbuyProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Label>& readybuyLabel() const { return readybuyLabel_; }
    const std::shared_ptr<ui::Label>& allNeedbuyLabel() const { return allNeedbuyLabel_; }
    const std::shared_ptr<ui::Label>& leftNeedbuyLabel() const { return leftNeedbuyLabel_; }
    const std::shared_ptr<ui::Label>& readyNumberLabel() const { return readyNumberLabel_; }
    const std::shared_ptr<ui::Label>& allNumberLabel() const { return allNumberLabel_; }
    const std::shared_ptr<ui::Label>& leftNumberLabel() const { return leftNumberLabel_; }
    const std::shared_ptr<ui::View>& rightLineView() const { return rightLineView_; }
    const std::shared_ptr<ui::Label>& startTime() const { return startTime_; }
    const std::shared_ptr<ui::Label>& startTitle() const { return startTitle_; }

private:
    void createUI();

    std::weak_ptr<ZTCloudbuyEntity> cloudbuy_;
    std::shared_ptr<ui::ImageView> goodsIcon_;
    std::shared_ptr<ui::Label> cloudNumberLabel_;
    std::shared_ptr<ui::Label> goodsPriceLabel_;
    std::shared_ptr<ZTCloudbuyProgressView> progressView_;
    std::shared_ptr<ui::Label> readybuyLabel_;
    std::shared_ptr<ui::Label> allNeedbuyLabel_;
    std::shared_ptr<ui::Label> leftNeedbuyLabel_;
    std::shared_ptr<ui::Label> readyNumberLabel_;
    std::shared_ptr<ui::Label> allNumberLabel_;
    std::shared_ptr<ui::Label> leftNumberLabel_;
    std::shared_ptr<ui::View> rightLineView_;
    std::shared_ptr<ui::Label> startTime_;
    std::shared_ptr<ui::Label> startTitle_;
};
