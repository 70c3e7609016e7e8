#pragma once

#include "platform/ui/Geometry.h"

#include <string>
#include <vector>

namespace ui {

class GraphicsContext;

// Draws the look of a missing picture (Image::placeholder's) over `rect`.
void drawMissingPicture(GraphicsContext& context, const Rect& rect);

// Every name asked of `Image::named` or `Image::themed` that the bundle lacks,
// in the order first asked, less the names the bundle's manifest lists under
// "expectedMissing". Tests and automation scripts fail on them.
std::vector<std::string> missingImageNames();
void clearMissingImageNames();

} // namespace ui
