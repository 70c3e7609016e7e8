#pragma once

// The goods card a topic could carry: the goods' picture, a link mark, its
// name and price on a light grey card; a tap opens the page of the goods'
// platform on the parent screen's stack.

#include "platform/ui/View.h"

#include <memory>
#include <string_view>

namespace ui {
class ImageView;
class Label;
class TapGestureRecognizer;
class ViewController;
} // namespace ui

struct ZTInnerGoodsEntity;

class ZTGoodsTopciShow : public ui::View {
public:
    static constexpr std::string_view kLinkImage = "zt_topic_goods_link";
    static constexpr std::string_view kBackgroundColor = "ebebeb";
    static constexpr double kInset = 5;
    static constexpr double kGap = 8;

    static std::shared_ptr<ZTGoodsTopciShow> make(const ui::Rect& frame = {});
    explicit ZTGoodsTopciShow(const ui::Rect& frame);
    const char* className() const override { return "ZTGoodsTopciShow"; }

    void setGoodsEntity(std::shared_ptr<ZTInnerGoodsEntity> goods);
    const std::shared_ptr<ZTInnerGoodsEntity>& goodsEntity() const { return goodsEntity_; }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parentVC) { parentVC_ = parentVC; }

    // The tap: the goods' page by its platform; nothing for another platform.
    void showGoods(ui::TapGestureRecognizer&);

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::ImageView>& linkView() const { return linkView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }

    void layoutSubviews() override;

private:
    void setUp();

    std::shared_ptr<ZTInnerGoodsEntity> goodsEntity_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::ImageView> linkView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> priceLabel_;
};
