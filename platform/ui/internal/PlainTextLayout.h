#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

#include <optional>
#include <string_view>

namespace ui::detail {

// Lays out plain text of one font without shaping it, from advances (and
// Latin kerning pairs) kept per font and character, with the line breaks and
// widths Qt's layout gives. Only for ideographs, ASCII, CJK and fullwidth
// punctuation; nothing for any other text, which needs the full layout.
std::optional<TextLayoutResult> layoutPlainText(std::string_view utf8, const Font& font,
                                                const TextLayoutOptions& options);

} // namespace ui::detail
