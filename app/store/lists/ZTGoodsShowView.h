#pragma once

// One goods tile of a two-column list: a white card with the picture, the
// name, the price and the monthly sales; a tap anywhere on the tile opens
// the goods page that fits the goods' platform.

#include "platform/ui/View.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
class ViewController;
} // namespace ui

class ZTGoodsItemFrame;

class ZTGoodsShowView : public ui::View {
public:
    ZTGoodsShowView();
    // The tile with its tap.
    static std::shared_ptr<ZTGoodsShowView> make();
    const char* className() const override { return "ZTGoodsShowView"; }

    // Places and fills the views; the layout is the list's.
    void setItemFrame(const std::shared_ptr<ZTGoodsItemFrame>& itemFrame);
    std::shared_ptr<ZTGoodsItemFrame> itemFrame() const { return itemFrame_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parentVC) { parentVC_ = parentVC; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    void showGoodsDetail();

    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::Label>& monthSaleLabel() const { return monthSaleLabel_; }

private:
    std::weak_ptr<ZTGoodsItemFrame> itemFrame_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::Label> monthSaleLabel_;
};
