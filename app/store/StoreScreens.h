#pragma once

// The goods pages by platform and the registry entries of the store's screens.

#include "platform/ui/ViewController.h"

#include <memory>

struct ZTInnerGoodsEntity;

namespace StoreScreens {
// The goods page that fits the goods' platform (2 own store, 1 outside
// shop), given the goods; none for another platform or no goods.
std::shared_ptr<ui::ViewController> goodsPage(const std::shared_ptr<ZTInnerGoodsEntity>& goods);
// Pushes the page, animated, on the navigation stack of `parent`; nothing
// without a page, a parent or its stack.
void pushOnStackOf(const std::shared_ptr<ui::ViewController>& parent, std::shared_ptr<ui::ViewController> page);
// Registers the store's screens with the screen registry, the store home
// (the store tab) among them.
void registerScreens();
} // namespace StoreScreens
