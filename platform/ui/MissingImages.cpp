#include "platform/ui/MissingImages.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/View.h"

#include <utility>

namespace ui {

namespace {
std::string& failedPictureName()
{
    static std::string name;
    return name;
}
} // namespace

void setFailedPictureName(std::string name) { failedPictureName() = std::move(name); }

Image failedPicture()
{
    const std::string& name = failedPictureName();
    return name.empty() ? Image::placeholder() : Image::named(name);
}

void drawFailedPicture(GraphicsContext& context, const Rect& rect)
{
    const Image look = failedPicture();
    context.save();
    context.clip(rect);
    context.drawImage(look, contentRect(ContentMode::ScaleAspectFill, look.size(), rect));
    context.restore();
}

} // namespace ui
