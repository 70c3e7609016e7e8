/*
 * Shows one goods as a picture with its price over the bottom edge. The constructor makes both
 * views once and setGoods refills them, so the same cell can pass from one goods to another.
 */
#include "app/store/home/ZTStoreNewSell.h"

#include "app/service/entity/ZTAdContentEntity.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/ZTGoodsItemFrame.h"
#include "app/store/ZTGoodsPicture.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ZTStoreNewSell::ZTStoreNewSell(const ui::Rect& frame) : ui::CollectionViewCell(frame)
{
    imageview_ = ui::ImageView::make();
    contentView()->addSubview(imageview_);
    priceLabel_ = ZTAddition::labelWithFont(14, kPriceColor);
    priceLabel_->setTextAlignment(ui::TextAlignment::Right);
    priceLabel_->setBackgroundColor(ZTCommonMethod::hexColor("000", 0.6f));
    // Added after the picture, so the band lies on top of it.
    contentView()->addSubview(priceLabel_);
    layoutSubviews();
}

void ZTStoreNewSell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    const auto size = bounds().size;
    const double L = ui::Font::systemFont(14).lineHeight();
    imageview_->setFrame({0, 0, size.width, size.height});
    priceLabel_->setFrame({0, size.height - L, size.width, L});
}

void ZTStoreNewSell::setGoods(const std::shared_ptr<ZTAdContentEntity>& goods)
{
    goods_ = goods;
    layoutSubviews();
    // Both views are set even for a null goods, with a price of 0 and a null picture, rather than
    // left with the former goods' values.
    priceLabel_->setText(ZTGoodsItemFrame::priceText(goods ? goods->price : 0));
    ZTGoodsPicture::show(*imageview_, goods && !goods->images.empty() ? goods->images.front() : nullptr);
}
