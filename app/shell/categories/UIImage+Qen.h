#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <string_view>

namespace UIImageQen {

// The image redrawn into a bitmap of (width x screen scale) by (height x
// screen scale) pixels at scale 1, so its point size equals its pixel size.
ui::Image scaledToSize(const ui::Image& image, ui::Size size);

// The themed image of that name (ZTCommonMethod::imageNamed) as a resizable
// image stretching from its centre: caps of half its height at top and
// bottom and half its width at left and right. None when there is no image.
ui::Image resizeImaged(std::string_view name);

} // namespace UIImageQen
