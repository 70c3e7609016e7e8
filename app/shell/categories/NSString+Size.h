#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Text.h"

#include <string_view>

namespace NSStringSize {

// The same measure as NSStringQen::stringSizeWithFont, with the limits as floats.
ui::Size sizeWithFont(std::string_view text, const ui::Font& font, float maxWidth, float maxHeight,
                      ui::LineBreakMode breakMode);

} // namespace NSStringSize
