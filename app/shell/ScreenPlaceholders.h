#pragma once

#include "app/shell/Storyboards.h"

#include "platform/foundation/NotificationCenter.h"

#include <string_view>

// Stand-ins for screens of the store and orders that the shell relies on
// before they are built. Plain ones need no registration (the registries
// give a placeholder for any name); these carry what the shell relies on.
namespace ScreenPlaceholders {
inline constexpr std::string_view kStoreHome = "ZTStoreViewController";
inline constexpr std::string_view kMyMall = "ZTUserStoreInfoVC";
inline constexpr std::string_view kPayScreen = "ZTOrderCompleteVC";
inline constexpr std::string_view kOrdersList = "ZTPurchasedGoodsVC";
} // namespace ScreenPlaceholders

// The store home until it is built: its name under its own bar with the user
// button; once loaded it answers "paySuccess" by pushing the member's orders
// list (a placeholder too) without animation.
class PlaceholderStoreHome : public PlaceholderScreen {
public:
    PlaceholderStoreHome();
    void viewDidLoad() override;
    void createUI() override;

private:
    fnd::Observer paySuccessObserver_;
};

// Registers the stand-ins above with the screen registry.
void registerScreenPlaceholders();
