#pragma once

#include "platform/ui/Geometry.h"

#include <string_view>

class MathTool {
public:
    // Type 0: the height that keeps the size's aspect at width `value`
    // (height x value / width); any other type: the width at height `value`
    // (width x value / height).
    static double scaleWithSourceSize(ui::Size size, double value, int scaleType);

    // "640x480" (lower-case "x", width first) as a size; each part read by
    // its leading number. Anything but exactly two parts gives the zero size.
    static ui::Size sizeConvertWithSizeString(std::string_view text);
};
