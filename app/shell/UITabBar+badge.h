#pragma once

#include "platform/ui/TabBar.h"

// The small red dot on a tab item: a plain view on the bar, tagged 888 + the
// item index, its left edge 60 % across the item (the bar holds four items).
namespace TabBarBadge {

inline constexpr int kTagBase = 888;
inline constexpr double kSize = 10;

void showBadgeOnItemIndex(ui::TabBar& bar, int index);
void hideBadgeOnItemIndex(ui::TabBar& bar, int index);
void removeBadgeOnItemIndex(ui::TabBar& bar, int index);

} // namespace TabBarBadge
