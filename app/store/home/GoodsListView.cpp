/*
 * Lays out a recommendation tile once, at construction; later calls only change its texts and
 * picture. The caption comes from the recommendation itself, price and picture from the goods
 * record converted out of it. That record is not stored, so a tap converts the recommendation
 * again and pushes its page on the parent's stack.
 */
#include "app/store/home/GoodsListView.h"

#include "app/service/entity/ZTAdEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/store/StoreScreens.h"
#include "app/store/ZTGoodsItemFrame.h"
#include "app/store/ZTGoodsPicture.h"
#include "app/store/home/StoreHomeMetrics.h"
#include "app/store/home/ZTRecommendedRecords.h"

#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

GoodsListView::GoodsListView(int /*style*/)
{
    const double W = StoreHomeMetrics::W(), S = StoreHomeMetrics::S();
    const double P = W * 70 / 360;
    titleLabel_ = ZTAddition::labelWithFont(12, "3c3c3c");
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setBackgroundColor(ui::Color::clear());
    titleLabel_->setFrame({0, 8, W / 3, ui::Font::systemFont(12).lineHeight()});
    addSubview(titleLabel_);
    priceLabel_ = ZTAddition::labelWithFont(11, "f7943d");
    priceLabel_->setTextAlignment(ui::TextAlignment::Center);
    priceLabel_->setBackgroundColor(ui::Color::clear());
    priceLabel_->setFrame({0, titleLabel_->frame().maxY() + S * 2 / 375, W / 3, ui::Font::systemFont(11).lineHeight()});
    addSubview(priceLabel_);
    // With W = 360 the picture is 70 wide in a column of 120, so its left edge is at (120 - 70) /
    // 2 = 25.
    iconView_ = ui::ImageView::make({(W / 3 - P) / 2, priceLabel_->frame().maxY() + 10, P, P});
    iconView_->setBackgroundColor(ui::Color::clear());
    addSubview(iconView_);
}

std::shared_ptr<GoodsListView> GoodsListView::initWithStyle(int style)
{
    // The tap is attached here, not in the constructor, because the weak pointer needs an existing
    // shared owner. A strong capture would let the tile and its recogniser keep each other alive.
    auto tile = std::make_shared<GoodsListView>(style);
    tile->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [weak = std::weak_ptr<GoodsListView>(tile)](ui::GestureRecognizer&) {
            if (auto self = weak.lock())
                self->showGoodsDetail();
        }));
    return tile;
}

void GoodsListView::setGoodsEntity(const std::shared_ptr<ZTAdEntity>& goods)
{
    goods_ = goods;
    const auto record = ZTRecommendedRecords::goodsOf(goods.get());
    titleLabel_->setText(goods ? goods->show_words.value_or("") : std::string());
    // Without a record the price is written as 0, which replaces the text of the goods shown
    // before.
    priceLabel_->setText(ZTGoodsItemFrame::priceText(record ? record->price : 0));
    ZTGoodsPicture::showFirst(*iconView_, record);
}

void GoodsListView::showGoodsDetail()
{
    auto goods = goods_.lock();
    StoreScreens::pushOnStackOf(parentVC_.lock(), StoreScreens::goodsPage(ZTRecommendedRecords::goodsOf(goods.get())));
}
