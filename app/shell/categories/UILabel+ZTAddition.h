#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <memory>
#include <string>

namespace ZTAddition {

// A new label with the text, colour and font, wrapping words, any number of lines.
std::shared_ptr<ui::Label> createLabelWithText(std::string text, const ui::Color& color, const ui::Font& font);

} // namespace ZTAddition
