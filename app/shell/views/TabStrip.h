#pragma once

// The white strip of three tabs over a paged area (coupons, the member's
// cloud-buys): 60 x 35 tabs spread with equal gaps, each title over an
// underline picture that only the selected tab shows in colour, and a
// 1-point line at the strip's foot.

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace TabStrip {

inline constexpr double kHeight = 32;
inline constexpr double kTabWidth = 60;
inline constexpr double kTabHeight = 35;
inline constexpr double kFontSize = 14;
inline constexpr std::string_view kTitleColor = "666666";
inline constexpr std::string_view kSelectedColor = "ff5800";
inline constexpr std::string_view kLineImage = "navigation_line_bg";
inline constexpr std::string_view kSelectedLineImage = "navigation_line";

using Tabs = std::array<std::shared_ptr<ui::Button>, 3>;
// The normal and selected pictures of a tab whose underline keeps `leftCap`
// points unstretched (wider for the first tab).
using Images = std::function<std::pair<ui::Image, ui::Image>(double leftCap)>;

struct Strip {
    std::shared_ptr<ui::View> view;
    Tabs tabs;
};

// The strip at (0, y, width, 32) with its tabs tagged 0, 1, 2 and the first selected.
Strip make(double y, double width, const std::array<std::string_view, 3>& titles, const Images& images);

// Only the tab at `index` selected; any other index deselects all.
void select(const Tabs& tabs, int index);

} // namespace TabStrip
