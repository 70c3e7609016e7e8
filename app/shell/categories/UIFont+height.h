#pragma once

#include "platform/ui/Font.h"

namespace UIFontHeight {

// (line height - point size) / 2: what cell frames take off a label's y so
// that the top of the glyphs, not of the line box, sits where the layout says.
float repairHeightForYEdge(const ui::Font& font);

} // namespace UIFontHeight
