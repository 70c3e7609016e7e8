#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <memory>
#include <string>
#include <string_view>

namespace ZTAddition {

// A new label with the text, colour and font, wrapping words, any number of lines.
std::shared_ptr<ui::Label> createLabelWithText(std::string text, const ui::Color& color, const ui::Font& font);
// A new one-line label in the system font of `pointSize` and the colour of a
// hexadecimal code ("3c3c3c").
std::shared_ptr<ui::Label> labelWithFont(double pointSize, std::string_view hexColor);

} // namespace ZTAddition
