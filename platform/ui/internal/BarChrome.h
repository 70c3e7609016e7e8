#pragma once

// What the navigation bar and the tab bar share: tint, translucency and
// shadow settings that fall back to the bar class's appearance, and the
// painting of the bar's background and hairline. For platform/ui itself.

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <optional>
#include <utility>

namespace ui {

class GraphicsContext;

namespace detail {

// The appearance settings every kind of bar has.
struct BarAppearance {
    std::optional<Color> barTintColor;
    std::optional<Color> tintColor;
    std::optional<bool> translucent;
    std::optional<Image> shadowImage;
};

// Fills `bounds` with the background image, else the tint (by default white
// when opaque, light grey and a little see-through when translucent); then the shadow image, or
// a half-point grey line, at `shadowY`.
void drawBarChrome(GraphicsContext& g, const Rect& bounds, const std::optional<Image>& background,
                   std::optional<Color> barTint, bool translucent, const std::optional<Image>& shadow, double shadowY);

// Base of the bar views: `Bar` gives its height as kHeight; `Settings`
// (derived from BarAppearance) is what its appearance() holds.
template <class Bar, class Settings>
class BarChrome : public View {
public:
    // Settings shared by every bar of the class, where one sets none of its own.
    using Appearance = Settings;
    static Appearance& appearance()
    {
        static Appearance shared;
        return shared;
    }
    static void resetAppearance() { appearance() = {}; }

    std::optional<Color> barTintColor() const { return barTint_ ? barTint_ : appearance().barTintColor; }
    void setBarTintColor(std::optional<Color> color)
    {
        barTint_ = color;
        setNeedsDisplay();
    }
    bool isTranslucent() const { return translucent_ ? *translucent_ : appearance().translucent.value_or(true); }
    void setTranslucent(bool translucent)
    {
        translucent_ = translucent;
        setNeedsDisplay();
        // The screen's content may sit under the bar only when it is translucent.
        if (auto s = superview())
            s->setNeedsLayout();
    }
    std::optional<Image> shadowImage() const { return shadow_ ? *shadow_ : appearance().shadowImage; }
    void setShadowImage(std::optional<Image> image)
    {
        shadow_ = std::move(image);
        setNeedsDisplay();
    }

    Size sizeThatFits(Size size) const override { return {size.width, Bar::kHeight}; }
    bool hasCustomDrawing() const override { return true; }

protected:
    explicit BarChrome(const Rect& frame) : View(frame) { setOpaque(false); }

    void drawChrome(GraphicsContext& g, const std::optional<Image>& background, double shadowY)
    {
        drawBarChrome(g, bounds(), background, barTintColor(), isTranslucent(), shadowImage(), shadowY);
    }

private:
    std::optional<Color> barTint_;
    std::optional<bool> translucent_;
    // Set (even to none) overrides the appearance.
    std::optional<std::optional<Image>> shadow_;
};

} // namespace detail
} // namespace ui
