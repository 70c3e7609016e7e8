#pragma once

// A tile of a cloud-buy issue. Until the tile itself is built it shows the
// issue's picture only, and keeps whether its right line is hidden.

#include "platform/ui/CollectionView.h"

#include <memory>

struct ZTCloudbuyEntity;
namespace ui {
class ImageView;
}

class ZTCloudbuyDetailCell : public ui::CollectionViewCell {
public:
    explicit ZTCloudbuyDetailCell(const ui::Rect& frame = {});
    const char* className() const override { return "ZTCloudbuyDetailCell"; }

    void setCloudbuyEntity(std::shared_ptr<ZTCloudbuyEntity> cloudbuy);
    const std::shared_ptr<ZTCloudbuyEntity>& cloudbuyEntity() const { return cloudbuy_; }
    void hiddenRightLine(bool hidden) { rightLineHidden_ = hidden; }
    bool isRightLineHidden() const { return rightLineHidden_; }

    void layoutSubviews() override;
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }

private:
    std::shared_ptr<ZTCloudbuyEntity> cloudbuy_;
    std::shared_ptr<ui::ImageView> imageView_;
    bool rightLineHidden_ = false;
};
