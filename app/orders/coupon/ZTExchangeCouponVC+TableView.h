#pragma once

// The table of the coupon exchange: one section of the offers, each row
// placed by its frame. Its operations are ZTExchangeCouponVC's own
// (createTable and the data-source and delegate calls).

#include "app/orders/coupon/ZTExchangeCouponVC.h"

#include <string_view>

namespace ZTExchangeCouponTable {
inline constexpr std::string_view kCellIdentifier = "Cell";
inline constexpr double kTop = 64;
} // namespace ZTExchangeCouponTable
