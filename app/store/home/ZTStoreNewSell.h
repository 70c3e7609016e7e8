#pragma once

#include "platform/ui/CollectionView.h"

#include <memory>
#include <string_view>

struct ZTAdContentEntity;
namespace ui {
class ImageView;
class Label;
} // namespace ui

// A tile of the new-sales strip: the goods' picture filling the tile and its
// price on a dark band along the bottom. The goods is not kept alive.
class ZTStoreNewSell : public ui::CollectionViewCell {
public:
    static constexpr std::string_view kPriceColor = "ff5800";

    explicit ZTStoreNewSell(const ui::Rect& frame = {});
    const char* className() const override { return "ZTStoreNewSell"; }

    void setGoods(const std::shared_ptr<ZTAdContentEntity>& goods);
    std::shared_ptr<ZTAdContentEntity> goods() const { return goods_.lock(); }

    void layoutSubviews() override;

    const std::shared_ptr<ui::ImageView>& imageview() const { return imageview_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }

private:
    std::weak_ptr<ZTAdContentEntity> goods_;
    std::shared_ptr<ui::ImageView> imageview_;
    std::shared_ptr<ui::Label> priceLabel_;
};
