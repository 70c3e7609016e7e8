/*
 * Shows one goods item as a card and opens its page on a tap. The constructor creates the views
 * and places the arrow; setGoodsEntity places the rest and fills them in. The tap, added only by
 * make, runs showDetailGoods with the goods and the parent screen held at that time.
 */
#include "app/store/ZTShakeResult.h"

#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/StoreScreens.h"
#include "app/store/ZTGoodsPicture.h"
#include "app/store/ZTGoodsItemFrame.h"

#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
constexpr double kShakeTextWidth = 220;
} // namespace

ZTShakeResult::ZTShakeResult()
{
    iconView_ = ui::ImageView::make();
    addSubview(iconView_);
    nameLabel_ = ui::Label::make();
    nameLabel_->setFont(ui::Font::systemFont(12));
    nameLabel_->setTextColor(ui::Color::white(90.0 / 255));
    addSubview(nameLabel_);
    priceLabel_ = ui::Label::make();
    priceLabel_->setFont(ui::Font::systemFont(14));
    priceLabel_->setTextColor(ui::Color::hex(0xff5800));
    addSubview(priceLabel_);
    arrowView_ = ui::ImageView::make(ZTCommonMethod::imageNamed(kArrowImage));
    const auto arrow = arrowView_->image().size();
    const double W = ui::Screen::main().applicationFrame().width();
    // Measured from the application frame and kHeight, not from the card's own frame, which the
    // constructor does not set.
    arrowView_->setFrame({W - 20 - arrow.width, (kHeight - arrow.height) / 2, arrow.width, arrow.height});
    addSubview(arrowView_);
}

std::shared_ptr<ZTShakeResult> ZTShakeResult::make()
{
    auto card = std::make_shared<ZTShakeResult>();
    // The handler holds the card weakly, because the card keeps the recognizer and the recognizer
    // keeps the handler. It is attached here since the constructor has no shared owner to take a
    // weak reference from.
    auto tap = std::make_shared<ui::TapGestureRecognizer>(
        [weak = std::weak_ptr<ZTShakeResult>(card)](ui::GestureRecognizer&) {
            if (auto self = weak.lock())
                self->showDetailGoods();
        });
    card->addGestureRecognizer(tap);
    return card;
}

void ZTShakeResult::setGoodsEntity(std::shared_ptr<ZTInnerGoodsEntity> goods)
{
    goods_ = std::move(goods);
    // The frames come before showFirst, which asks for a picture of the view's size. The icon ends
    // at 50, so name and price start at 56.
    iconView_->setFrame({5, 5, 45, 45});
    nameLabel_->setFrame({iconView_->frame().maxX() + 6, 12, kShakeTextWidth, ui::Font::systemFont(12).lineHeight()});
    priceLabel_->setFrame(
        {nameLabel_->frame().x(), nameLabel_->frame().maxY() + 4, kShakeTextWidth, ui::Font::systemFont(14).lineHeight()});
    ZTGoodsPicture::showFirst(*iconView_, goods_);
    nameLabel_->setText(goods_ ? goods_->name.value_or("") : std::string());
    priceLabel_->setText(ZTGoodsItemFrame::priceText(goods_ ? goods_->price : 0));
}

void ZTShakeResult::showDetailGoods() { StoreScreens::pushOnStackOf(parentVC_.lock(), StoreScreens::goodsPage(goods_)); }
