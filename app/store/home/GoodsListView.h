#pragma once

#include "platform/ui/View.h"

#include <memory>

struct ZTAdEntity;
namespace ui {
class ImageView;
class Label;
class ViewController;
} // namespace ui

// A recommended goods of a category section: caption, price and picture in a
// column a third of the screen wide; a tap opens the goods page. The
// recommendation and the parent screen are not kept alive by the tile.
class GoodsListView : public ui::View {
public:
    // The section's tiles are of style 0, the only layout there is.
    explicit GoodsListView(int style = 0);
    static std::shared_ptr<GoodsListView> initWithStyle(int style);
    const char* className() const override { return "GoodsListView"; }

    void setGoodsEntity(const std::shared_ptr<ZTAdEntity>& goods);
    std::shared_ptr<ZTAdEntity> goodsEntity() const { return goods_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }

    // The tap: the goods' page by its platform.
    void showGoodsDetail();

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }

private:
    std::weak_ptr<ZTAdEntity> goods_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::ImageView> iconView_;
};
