/*
 * Stretches an image between cap insets, or cuts a part out of its bitmap.
 */
#include "app/shell/categories/UIImage+Resize.h"

namespace UIImageResize {

ui::Image resizeImageWithInsetEdge(const ui::Image& image, const ui::EdgeInsets& insets)
{
    return image.resizable(insets, ui::ImageResizingMode::Stretch);
}

ui::Image captureImageWithPoint(const ui::Image& image, ui::Point point, ui::Size size)
{
    if (!image)
        return {};
    const double scale = image.scale();
    // At scale 2 a size of 10 x 10 cuts 20 x 20 pixels.
    return image.cropped({point.x, point.y, size.width * scale, size.height * scale}, 1);
}

} // namespace UIImageResize
