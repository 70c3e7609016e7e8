#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

#include <string_view>

// Colours from the hexadecimal codes the screens are written with.
namespace RWColor {

// "3c3c3c" or "#3c3c3c" (one leading "#" is dropped). Only lower-case "a" to
// "f" count as letters; an upper-case letter reads as 0. By length: 1 blue d0,
// 2 blue d0d1, 3 the short form (17 x each digit), 4 green and blue, 5 a
// one-digit red, 6 or more the usual rrggbb (extra characters ignored); an
// empty code gives black. The alpha is used unchanged.
ui::Color colorWithHex(std::string_view code, float alpha);

// "a" to "f" give 10 to 15; any other text gives its integer reading (so "7"
// gives 7 and "F" gives 0).
int hexNumber(std::string_view character);

// A 1 x 1 point bitmap at scale 1 filled with the colour (a stretchable background).
ui::Image imageWithColor(const ui::Color& color);

namespace detail {
// The length table of colorWithHex on a code whose "#" has already been dealt with.
ui::Color colorFromDigits(std::string_view digits, float alpha);
} // namespace detail

} // namespace RWColor
