#pragma once

#include "platform/ui/TextField.h"

#include <memory>
#include <string>

// The text field of the sign-in and sign-up forms: a coloured placeholder in
// its own font, a 5-point blank on the left, and its own placeholder drawing.
class ZTCustomTextField : public ui::TextField {
public:
    using ui::TextField::TextField;
    const char* className() const override { return "ZTCustomTextField"; }

    void customWithPlaceholder(const std::string& placeholder, const ui::Color& color, const ui::Font& font);

    // Where the placeholder is drawn from: (0, half the height), no size of
    // its own, so the placeholder is one line centred on that height.
    ui::Rect placeholderAnchor() const;
    void drawPlaceholderInRect(ui::GraphicsContext& context, const ui::Rect& rect) override;
};
