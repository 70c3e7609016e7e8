#include "app/shell/categories/UIImage+Qen.h"

#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Screen.h"

#include <algorithm>

namespace UIImageQen {

ui::Image scaledToSize(const ui::Image& image, ui::Size size)
{
    const double scale = ui::Screen::main().scale();
    const ui::Size pixels{size.width * scale, size.height * scale};
    // Already that many pixels: the same pixels, one a point, not resampled.
    if (image.pixelSize() == pixels)
        return image.cropped({0, 0, pixels.width, pixels.height}, 1);
    return image.scaledTo(pixels, 1);
}

ui::Image resizeImaged(std::string_view name)
{
    ui::Image image = ZTCommonMethod::imageNamed(name);
    if (!image)
        return {};
    // Caps leave the middle pixel to stretch; caps meeting exactly would
    // leave nothing to fill the middle with.
    const ui::Size size = image.size();
    const double pixel = 1 / (image.scale() > 0 ? image.scale() : 1);
    const double v = std::max(0.0, (size.height - pixel) / 2);
    const double h = std::max(0.0, (size.width - pixel) / 2);
    return image.resizable({v, h, v, h}, ui::ImageResizingMode::Stretch);
}

} // namespace UIImageQen
