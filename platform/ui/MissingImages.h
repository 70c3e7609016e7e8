#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <string>
#include <vector>

namespace ui {

class GraphicsContext;

// The look of a picture that could not be had (a download that failed, a
// file that cannot be read, one refused as too large), the same in every
// screen: the bundle image the application names. Until it names one (and
// without a name), the missing-image look of Image::placeholder stands in.
void setFailedPictureName(std::string name);
Image failedPicture();
// That look in the middle of `rect` at its own size (scaled down whole when
// `rect` is smaller), the rest of `rect` filled with the look's edge colour.
void drawFailedPicture(GraphicsContext& context, const Rect& rect);

// Every name asked of `Image::named` or `Image::themed` that the bundle lacks,
// in the order first asked, less the names the bundle's manifest lists under
// "expectedMissing". Tests and automation scripts fail on them.
std::vector<std::string> missingImageNames();
void clearMissingImageNames();

} // namespace ui
