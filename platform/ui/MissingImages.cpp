#include "platform/ui/MissingImages.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/View.h"

#include <algorithm>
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
    const Size own = look.size();
    if (own.width <= 0 || own.height <= 0 || rect.width() <= 0 || rect.height() <= 0)
        return;
    // Blown up, its strokes grow coarse and a box of another shape cuts
    // them: it keeps its own size, taken down whole into a smaller box, and
    // the colour at its edge fills the rest so the box reads as one.
    context.save();
    context.setFillColor(look.pixel(0, 0));
    context.fillRect(rect);
    context.restore();
    const double share = std::min({1.0, rect.width() / own.width, rect.height() / own.height});
    context.drawImage(look, contentRect(ContentMode::Center, {own.width * share, own.height * share}, rect));
}

} // namespace ui
