#pragma once

// What the order card's views share: the hairline grey, the outlined
// 57 x 25 button of the goods rows and the action bar, and their colours.

#include "platform/ui/Geometry.h"

#include <memory>
#include <string_view>

namespace ui {
class Button;
class View;
} // namespace ui

namespace ZTPurchasedStyle {

inline constexpr std::string_view kTextColor = "333333";
inline constexpr std::string_view kLightTextColor = "aaaaaa";
inline constexpr std::string_view kAccentColor = "ff5800";
inline constexpr std::string_view kButtonColor = "808080";
inline constexpr double kButtonFontSize = 12;
inline constexpr double kButtonCornerRadius = 4;

// A 0.5-point line of rgb(221, 221, 221).
std::shared_ptr<ui::View> makeHairline(const ui::Rect& frame = {});
// Title "808080" in 12 points, a 1-point "808080" border, corners of 4.
std::shared_ptr<ui::Button> makeOutlinedButton();

} // namespace ZTPurchasedStyle
