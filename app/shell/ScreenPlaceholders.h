#pragma once

#include <string_view>

// Names of store and orders screens that the shell opens through the screen
// registry; until a screen is built the registry gives a placeholder for it.
namespace ScreenPlaceholders {
inline constexpr std::string_view kStoreHome = "ZTStoreViewController";
inline constexpr std::string_view kPayScreen = "ZTOrderCompleteVC";
inline constexpr std::string_view kOrdersList = "ZTPurchasedGoodsVC";
} // namespace ScreenPlaceholders
