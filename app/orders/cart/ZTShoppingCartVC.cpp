#include "app/orders/cart/ZTShoppingCartVC.h"

#include "app/shell/CodeScreens.h"

ZTShoppingCartVC::ZTShoppingCartVC() : PlaceholderScreen(std::string(kClassName)) {}

void registerShoppingCartScreen() { CodeScreens::registerClass<ZTShoppingCartVC>(ZTShoppingCartVC::kClassName); }
