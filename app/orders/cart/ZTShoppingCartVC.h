#pragma once

// The member's cart, opened plainly; the goods page also tells it which
// screen opened it (setParentVC, kept by the base screen). Until the screen
// itself is built it shows its name.

#include "app/shell/Storyboards.h"

#include <string_view>

class ZTShoppingCartVC : public PlaceholderScreen {
public:
    static constexpr std::string_view kClassName = "ZTShoppingCartVC";

    ZTShoppingCartVC();
    const char* className() const override { return "ZTShoppingCartVC"; }
};

void registerShoppingCartScreen();
