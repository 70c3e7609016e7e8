#pragma once

#include "platform/ui/Color.h"

#include <string_view>

// The second colour parser, which takes either case.
namespace UIColorAdditions {

// White space and line breaks trimmed, upper-cased, a leading "0X" and then a
// leading "#" dropped; exactly six hexadecimal digits remain (rrggbb) for a
// colour of alpha 1. Anything else - too short, too long, or a pair that is
// not hexadecimal - gives red, so a bad code shows.
ui::Color colorWithHexString(std::string_view code);

} // namespace UIColorAdditions
