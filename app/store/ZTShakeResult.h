#pragma once

#include "app/store/ZTGoodsPicture.h"

#include "platform/ui/View.h"

#include <memory>
#include <string_view>

struct ZTInnerGoodsEntity;
namespace ui {
class ImageView;
class Label;
class ViewController;
} // namespace ui

// The card of the goods a shake brought: its first picture, name and price
// with an arrow; a tap opens the goods page that fits its platform on the
// parent screen's stack. 55 points high.
class ZTShakeResult : public ui::View {
public:
    static constexpr std::string_view kArrowImage = "common_icon_arrow";
    static constexpr std::string_view kPlaceholderImage = ZTGoodsPicture::kPlaceholder;
    static constexpr double kHeight = 55;

    ZTShakeResult();
    // The card with its tap.
    static std::shared_ptr<ZTShakeResult> make();
    const char* className() const override { return "ZTShakeResult"; }

    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    // Keeps the goods, lays the card out and fills it.
    void setGoodsEntity(std::shared_ptr<ZTInnerGoodsEntity> goods);
    const std::shared_ptr<ZTInnerGoodsEntity>& goodsEntity() const { return goods_; }
    void showDetailGoods();

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::ImageView>& arrowView() const { return arrowView_; }

private:
    std::shared_ptr<ZTInnerGoodsEntity> goods_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::ImageView> arrowView_;
};
