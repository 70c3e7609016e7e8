#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

namespace UIImageResize {

// The image as a resizable image with the cap insets, stretch mode.
ui::Image resizeImageWithInsetEdge(const ui::Image& image, const ui::EdgeInsets& insets);

// The part of the bitmap whose origin is `point` (in pixels, as given) and
// whose size is `size` times the image's scale, as an image of scale 1.
ui::Image captureImageWithPoint(const ui::Image& image, ui::Point point, ui::Size size);

} // namespace UIImageResize
