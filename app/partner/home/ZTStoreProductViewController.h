#pragma once

// The store's product sheet for a partner game, which says while it opens
// that the store is on its way.

#include "platform/kit/StoreProductViewController.h"

#include "platform/ui/Color.h"

#include <string_view>

class ZTStoreProductViewController : public kit::StoreProductViewController {
public:
    static constexpr std::string_view kWaitingText = "正在跳转appstore，请耐心等候";
    static ui::Color backColor() { return ui::Color::rgb(249, 249, 249); }

    const char* className() const override { return "ZTStoreProductViewController"; }
    void viewDidAppear(bool animated) override;
};
