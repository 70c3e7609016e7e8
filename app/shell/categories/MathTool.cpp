/*
 * Scales a size to a given width or height and reads sizes from text, giving zeros where it cannot
 * divide or split.
 */
#include "app/shell/categories/MathTool.h"

#include "platform/foundation/NumberReading.h"
#include "platform/foundation/Strings.h"

double MathTool::scaleWithSourceSize(ui::Size size, double value, int scaleType)
{
    // A picture without a size gives 0, not a NaN frame.
    if (scaleType != 0)
        return size.height == 0 ? 0 : size.width * value / size.height;
    // 640 x 480 at width 320 gives 480 x 320 / 640 = 240.
    return size.width == 0 ? 0 : size.height * value / size.width;
}

ui::Size MathTool::sizeConvertWithSizeString(std::string_view text)
{
    auto parts = fnd::split(text, "x");
    if (parts.size() != 2)
        return {};
    return {fnd::floatValue(parts[0]), fnd::floatValue(parts[1])};
}
