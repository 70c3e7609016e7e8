#pragma once

#include <string_view>

// Names of other subsystems' screens that the shell, and screens that open
// them from afar, make through the screen registry; a screen not registered
// comes out as a placeholder with its name.
namespace ScreenPlaceholders {
inline constexpr std::string_view kStoreHome = "ZTStoreViewController";
inline constexpr std::string_view kPayScreen = "ZTOrderCompleteVC";
inline constexpr std::string_view kOrdersList = "ZTPurchasedGoodsVC";
// The one shared sign-in screen (the root screen hosts it).
inline constexpr std::string_view kSignIn = "ZTNewLoginViewController";
} // namespace ScreenPlaceholders
