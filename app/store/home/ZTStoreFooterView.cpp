/*
 * Lays out a heading strip and a two-column grid of goods cards from a list held only weakly.
 * Setting a list decides whether the old cards can stay; otherwise everything is removed and built
 * again. Each card carries its list index, and a tap takes that index back to the list, which is
 * locked afresh because it may have gone or changed since.
 */
#include "app/store/home/ZTStoreFooterView.h"

#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/StoreScreens.h"
#include "app/store/ZTGoodsItemFrame.h"
#include "app/store/ZTGoodsPicture.h"
#include "app/store/home/StoreHomeMetrics.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

ZTStoreFooterView::ZTStoreFooterView() = default;

void ZTStoreFooterView::setRecomGoods(std::weak_ptr<const Goods> goods)
{
    // Both lists are locked before the move, which empties the parameter. A list that was changed
    // in place and is set again is compared with itself, so it counts as unchanged and the cards
    // stay.
    const auto kept = recomGoods_.lock();
    const auto given = goods.lock();
    recomGoods_ = std::move(goods);
    // Records compare by identity, as the list's own equality does.
    if (kept && given && *kept == *given)
        return;
    showRecomGoods();
}

void ZTStoreFooterView::showRecomGoods()
{
    removeAllSubviews();

    const double W = StoreHomeMetrics::W(), H = StoreHomeMetrics::H(), S = StoreHomeMetrics::S();
    const double C = S * 50 / 375;
    // Measured at size 14 though the label is drawn at 12, which leaves room around the text. B
    // then lets the lines reach H * 50 / 640 beyond the label on either side.
    const double M = ui::Font::systemFont(14).widthOf(kTitle) + W * 12 / 640;
    const double B = (W - M - 2 * H * 50 / 640) / 2;
    auto grey = ui::ImageView::make({B, C / 2 - 0.5, W - 2 * B, 0.5});
    grey->setImage(RWColor::imageWithColor(ZTCommonMethod::hexColor("a0a0a0", 1)));
    addSubview(grey);
    auto white = ui::ImageView::make({B, C / 2, W - 2 * B, 1});
    white->setImage(RWColor::imageWithColor(ui::Color::white()));
    addSubview(white);
    titleLabel_ = ZTAddition::labelWithFont(12, "a0a0a0");
    titleLabel_->setFrame({(W - M) / 2, 0, M, C});
    titleLabel_->setText(std::string(kTitle));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    // The label is added after the lines, so this background hides their middle.
    titleLabel_->setBackgroundColor(ui::Color::rgb(240, 240, 240));
    addSubview(titleLabel_);

    const auto goods = recomGoods_.lock();
    if (!goods)
        return;
    // Two cards and three gaps fill the width: with W 360 and H 640, G is 12, K is 162, a card is
    // 232 high, and the picture of 130 has 16 on each side.
    const double G = H * 12 / 640, K = (W - 3 * G) / 2, cardHeight = K * 232 / 162;
    const double Q = H * 130 / 640, A = (K - Q) / 2, I = H * 9 / 640;
    const double L12 = ui::Font::systemFont(12).lineHeight(), L11 = ui::Font::systemFont(11).lineHeight();
    std::weak_ptr<ZTStoreFooterView> weak = sharedAs<ZTStoreFooterView>();
    for (std::size_t i = 0; i < goods->size(); ++i) {
        const auto& item = (*goods)[i];
        auto card = ui::View::make({G + (G + K) * static_cast<double>(i % 2),
                                    C + (G + cardHeight) * static_cast<double>(i / 2), K, cardHeight});
        card->setBackgroundColor(ui::Color::white());
        card->setTag(static_cast<int>(i));
        card->layer().cornerRadius = 3;
        card->setClipsToBounds(true);
        card->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
            [weak, index = static_cast<int>(i)](ui::GestureRecognizer&) {
                if (auto self = weak.lock())
                    self->showGoodsAt(index);
            }));
        addSubview(card);

        auto picture = ui::ImageView::make({A, A, Q, Q});
        picture->setContentMode(ui::ContentMode::ScaleAspectFit);
        card->addSubview(picture);
        ZTGoodsPicture::showFirst(*picture, item);
        auto name = ZTAddition::labelWithFont(12, "3c3c3c");
        name->setNumberOfLines(2);
        name->setFrame({I, picture->frame().maxY() + A + W * 10 / 360, K - 2 * I, 2 * L12});
        // A null record still gets its card, with no name and a price of 0, so the tags keep
        // matching the list indexes.
        name->setText(item ? item->name.value_or("") : std::string());
        card->addSubview(name);
        auto price = ZTAddition::labelWithFont(11, "f7943d");
        price->setFrame({I, name->frame().maxY() + G, K - 2 * I, L11});
        price->setText(ZTGoodsItemFrame::priceText(item ? item->price : 0));
        card->addSubview(price);
    }
}

void ZTStoreFooterView::showGoodsAt(int index)
{
    const auto goods = recomGoods_.lock();
    if (!goods || index < 0 || static_cast<std::size_t>(index) >= goods->size())
        return;
    StoreScreens::pushOnStackOf(parentVC_.lock(), StoreScreens::goodsPage((*goods)[static_cast<std::size_t>(index)]));
}
