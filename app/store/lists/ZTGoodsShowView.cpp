/*
 * Builds a goods tile's views once, unplaced, then positions and fills them each time a layout
 * object is handed over. The tile holds that layout and its parent controller only weakly, so the
 * layout must be kept alive elsewhere for a tap to find its goods. A tap runs from the recognizer
 * attached in make() to showGoodsDetail(), which reads the goods back out of the layout.
 */
#include "app/store/lists/ZTGoodsShowView.h"

#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/store/StoreScreens.h"
#include "app/store/ZTGoodsPicture.h"
#include "app/store/ZTGoodsItemFrame.h"

#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ZTGoodsShowView::ZTGoodsShowView()
{
    setBackgroundColor(ui::Color::clear());
    backView_ = ui::View::make();
    backView_->setBackgroundColor(ui::Color::white());
    backView_->layer().cornerRadius = 4;
    backView_->setClipsToBounds(true);
    addSubview(backView_);

    iconView_ = ui::ImageView::make();
    iconView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    backView_->addSubview(iconView_);
    nameLabel_ = ZTAddition::labelWithFont(12, "3c3c3c");
    nameLabel_->setNumberOfLines(2);
    backView_->addSubview(nameLabel_);
    priceLabel_ = ZTAddition::labelWithFont(11, "f7943d");
    backView_->addSubview(priceLabel_);
    monthSaleLabel_ = ZTAddition::labelWithFont(11, "a0a0a0");
    monthSaleLabel_->setTextAlignment(ui::TextAlignment::Right);
    backView_->addSubview(monthSaleLabel_);
}

std::shared_ptr<ZTGoodsShowView> ZTGoodsShowView::make()
{
    // The handler needs a weak pointer to the finished tile, which a constructor cannot supply, so
    // a tile built without make() has no tap.
    auto tile = std::make_shared<ZTGoodsShowView>();
    auto tap = std::make_shared<ui::TapGestureRecognizer>(
        [weak = std::weak_ptr<ZTGoodsShowView>(tile)](ui::GestureRecognizer&) {
            if (auto self = weak.lock())
                self->showGoodsDetail();
        });
    tile->addGestureRecognizer(tap);
    return tile;
}

void ZTGoodsShowView::setItemFrame(const std::shared_ptr<ZTGoodsItemFrame>& itemFrame)
{
    itemFrame_ = itemFrame;
    // Without a layout the views keep their earlier frames and texts, and a later tap passes null
    // goods.
    if (!itemFrame)
        return;
    backView_->setFrame(itemFrame->backViewFrame);
    iconView_->setFrame(itemFrame->iconViewFrame);
    nameLabel_->setFrame(itemFrame->nameLabelFrame);
    priceLabel_->setFrame(itemFrame->priceLabelFrame);
    monthSaleLabel_->setFrame(itemFrame->monthSaleFrame);

    const auto& goods = itemFrame->goodsEntity;
    ZTGoodsPicture::showFirst(*iconView_, goods);
    // A layout without goods still sets every label, with an empty name and the texts for 0, so no
    // earlier goods' text stays on the tile.
    nameLabel_->setText(goods ? goods->name.value_or("") : std::string());
    priceLabel_->setText(ZTGoodsItemFrame::priceText(goods ? goods->price : 0));
    monthSaleLabel_->setText(ZTGoodsItemFrame::monthSaleText(goods ? goods->month_sales : 0));
}

void ZTGoodsShowView::showGoodsDetail()
{
    auto itemFrame = itemFrame_.lock();
    StoreScreens::pushOnStackOf(parentVC_.lock(), StoreScreens::goodsPage(itemFrame ? itemFrame->goodsEntity : nullptr));
}
