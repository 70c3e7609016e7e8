/*
 * Paints a bar's backdrop and then its shadow line, from settings the caller has already resolved.
 */
#include "platform/ui/internal/BarChrome.h"

#include "platform/ui/GraphicsContext.h"

#include <algorithm>

namespace ui::detail {

void drawBarChrome(GraphicsContext& g, const Rect& b, const std::optional<Image>& background,
                   std::optional<Color> barTint, bool translucent, const std::optional<Image>& shadow, double shadowY)
{
    if (background) {
        g.drawImage(*background, b);
    } else {
        // Without a tint an opaque bar is white, a translucent one light grey.
        Color c = barTint.value_or(translucent ? Color::rgb(247, 247, 247) : Color::white());
        if (translucent)
            c.a = std::min(c.a, 0.96);
        g.setFillColor(c);
        g.fillRect(b);
    }
    if (shadow) {
        // Stretched to the bar's width; an image 0.2 high is still drawn 0.5 high.
        g.drawImage(*shadow, {0, shadowY, b.width(), std::max(0.5, shadow->size().height)});
    } else {
        g.setFillColor(Color::rgb(178, 178, 178));
        g.fillRect({0, shadowY, b.width(), 0.5});
    }
}

} // namespace ui::detail
