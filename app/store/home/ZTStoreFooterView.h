#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string_view>
#include <vector>

struct ZTInnerGoodsEntity;
namespace ui {
class Label;
class ViewController;
} // namespace ui

// The store home's "猜你喜欢" footer: a heading between two lines and the goods
// as cards, two to a row; a tap on a card opens its goods page. The list and
// the parent screen are not kept alive by the footer; the caller sets the
// frame.
class ZTStoreFooterView : public ui::View {
public:
    using Goods = std::vector<std::shared_ptr<ZTInnerGoodsEntity>>;
    static constexpr std::string_view kTitle = "猜你喜欢";

    ZTStoreFooterView();
    static std::shared_ptr<ZTStoreFooterView> make() { return std::make_shared<ZTStoreFooterView>(); }
    const char* className() const override { return "ZTStoreFooterView"; }

    // Keeps the list; the cards are built anew unless the list kept before
    // still exists and holds the same records in the same order.
    void setRecomGoods(std::weak_ptr<const Goods> goods);
    std::shared_ptr<const Goods> recomGoods() const { return recomGoods_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }

    // The tap on the card of tag `index`: that goods' page by its platform.
    void showGoodsAt(int index);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

private:
    void showRecomGoods();

    std::weak_ptr<const Goods> recomGoods_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ui::Label> titleLabel_;
};
