#pragma once

// Store screens that views of the store open before the screens are built:
// each keeps what its opener hands it and shows it under its name. The
// goods pages by platform and the registry entries of the built screens.

#include "app/shell/Storyboards.h"

#include <memory>
#include <string_view>

struct ZTInnerGoodsEntity;

// The goods page of an outside shop.
class ZTGoodsPagePlaceholder : public PlaceholderScreen {
public:
    using PlaceholderScreen::PlaceholderScreen;
    void setGoodsEntity(std::shared_ptr<ZTInnerGoodsEntity> goods);
    const std::shared_ptr<ZTInnerGoodsEntity>& goodsEntity() const { return goods_; }

private:
    std::shared_ptr<ZTInnerGoodsEntity> goods_;
};

class ZTGoodsInfoVC : public ZTGoodsPagePlaceholder {
public:
    static constexpr std::string_view kClassName = "ZTGoodsInfoVC";
    ZTGoodsInfoVC();
};

namespace StoreScreens {
// The goods page that fits the goods' platform (2 own store, 1 outside
// shop), given the goods; none for another platform or no goods.
std::shared_ptr<ui::ViewController> goodsPage(const std::shared_ptr<ZTInnerGoodsEntity>& goods);
// Pushes the page, animated, on the navigation stack of `parent`; nothing
// without a page, a parent or its stack.
void pushOnStackOf(const std::shared_ptr<ui::ViewController>& parent, std::shared_ptr<ui::ViewController> page);
// Registers the store's screens with the screen registry.
void registerScreens();
} // namespace StoreScreens
