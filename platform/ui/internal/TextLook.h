#pragma once

// The text and its look (font, colour, alignment) as labels, text fields and
// text views all hold them. For platform/ui itself.

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

#include <string>

namespace ui::detail {

// Mixed into a view class `Host`; each host sets its own text and colour,
// as they differ in what else changes with them.
template <class Host>
class TextLook {
public:
    const std::string& text() const { return text_; }

    const Font& font() const { return font_; }
    void setFont(const Font& font)
    {
        font_ = font;
        static_cast<Host&>(*this).setNeedsDisplay();
    }
    Color textColor() const { return textColor_; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }

protected:
    explicit TextLook(double defaultFontSize) : font_(Font::systemFont(defaultFontSize)) {}

    std::string text_;
    Font font_;
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
};

} // namespace ui::detail
