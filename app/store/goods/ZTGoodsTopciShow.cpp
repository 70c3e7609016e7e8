/*
 * Builds a tappable card from four subviews, fills it from a goods record and places the parts by
 * hand. setGoodsEntity() stores the record, writes the texts, lays the card out and only then asks
 * for the picture. A tap hands the stored record to StoreScreens together with the parent screen,
 * which the card holds weakly.
 */
#include "app/store/goods/ZTGoodsTopciShow.h"

#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/StoreScreens.h"
#include "app/store/ZTGoodsItemFrame.h"
#include "app/store/ZTGoodsPicture.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ZTGoodsTopciShow::ZTGoodsTopciShow(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<ZTGoodsTopciShow> ZTGoodsTopciShow::make(const ui::Rect& frame)
{
    auto card = std::make_shared<ZTGoodsTopciShow>(frame);
    // Not done in the constructor: setUp() hands out a shared pointer to the card as the tap's
    // target, and that needs a shared owner to exist already.
    card->setUp();
    return card;
}

void ZTGoodsTopciShow::setUp()
{
    setBackgroundColor(RWColor::colorWithHex(kBackgroundColor, 1));
    iconView_ = ui::ImageView::make();
    iconView_->setClipsToBounds(true);
    linkView_ = ui::ImageView::make();
    linkView_->setImage(ZTCommonMethod::imageNamed(kLinkImage));
    nameLabel_ = ZTAddition::labelWithFont(13, "3c3c3c");
    priceLabel_ = ZTAddition::labelWithFont(12, "ff5800");
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{iconView_, linkView_, nameLabel_, priceLabel_})
        addSubview(view);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(sharedAs<ZTGoodsTopciShow>(), &ZTGoodsTopciShow::showGoods);
    addGestureRecognizer(tap);
}

void ZTGoodsTopciShow::setGoodsEntity(std::shared_ptr<ZTInnerGoodsEntity> goods)
{
    // Null is accepted: the name becomes empty and the price text is made from 0, so nothing of
    // the goods before stays in the labels.
    goodsEntity_ = std::move(goods);
    nameLabel_->setText(goodsEntity_ ? goodsEntity_->name.value_or("") : std::string());
    priceLabel_->setText(ZTGoodsItemFrame::priceText(goodsEntity_ ? goodsEntity_->price : 0));
    setNeedsLayout();
    // Layout is forced now so that iconView_ has its final size when the picture is asked for
    // below.
    layoutIfNeeded();
    ZTGoodsPicture::showFirst(*iconView_, goodsEntity_);
}

void ZTGoodsTopciShow::layoutSubviews()
{
    ui::View::layoutSubviews();
    const ui::Size size = bounds().size;
    // The picture is a square: a card 60 high gives 60 - 2 * 5 = 50, and one lower than 10 gives 0
    // instead of a negative side.
    const double side = std::max(0.0, size.height - 2 * kInset);
    iconView_->setFrame({kInset, kInset, side, side});
    const ui::Size link = linkView_->image().size();
    const double x = iconView_->frame().maxX() + kGap;
    const double nameHeight = nameLabel_->font().lineHeight();
    const double priceHeight = priceLabel_->font().lineHeight();
    // Both lines are centred as one block: height 60 with line heights 16 and 14 puts the name at
    // 15 and the price at 31.
    const double top = (size.height - nameHeight - priceHeight) / 2;
    linkView_->setFrame({x, top + (nameHeight - link.height) / 2, link.width, link.height});
    // The name starts after the link mark but the price starts under it, at x, so their widths are
    // worked out separately.
    const double textX = linkView_->frame().maxX() + kGap / 2;
    const double width = std::max(0.0, size.width - textX - kGap);
    nameLabel_->setFrame({textX, top, width, nameHeight});
    priceLabel_->setFrame({x, top + nameHeight, std::max(0.0, size.width - x - kGap), priceHeight});
}

void ZTGoodsTopciShow::showGoods(ui::TapGestureRecognizer&)
{
    StoreScreens::pushOnStackOf(parentVC_.lock(), StoreScreens::goodsPage(goodsEntity_));
}
