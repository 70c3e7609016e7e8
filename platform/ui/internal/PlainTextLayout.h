#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

#include <optional>
#include <string_view>

namespace ui::detail {

// Lays out plain text of one font without shaping it, from advances kept per
// font and character, with the line breaks and widths Qt's layout gives. Only
// for characters whose shaped advance never depends on their neighbours
// (ideographs, CJK and most ASCII punctuation, digits, spaces); nothing for any
// other text, which needs the full layout.
std::optional<TextLayoutResult> layoutPlainText(std::string_view utf8, const Font& font,
                                                const TextLayoutOptions& options);

} // namespace ui::detail
