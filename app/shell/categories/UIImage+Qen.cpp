#include "app/shell/categories/UIImage+Qen.h"

#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Screen.h"

namespace UIImageQen {

ui::Image scaledToSize(const ui::Image& image, ui::Size size)
{
    const double scale = ui::Screen::main().scale();
    return image.scaledTo({size.width * scale, size.height * scale}, 1);
}

ui::Image resizeImaged(std::string_view name)
{
    ui::Image image = ZTCommonMethod::imageNamed(name);
    if (!image)
        return {};
    const ui::Size size = image.size();
    const double v = size.height / 2;
    const double h = size.width / 2;
    return image.resizable({v, h, v, h}, ui::ImageResizingMode::Stretch);
}

} // namespace UIImageQen
