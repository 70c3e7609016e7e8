#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sec {

// Standard base64 (A-Z a-z 0-9 + /) with "=" padding and no line breaks.
std::string base64Encode(std::string_view bytes);
// Decodes base64, skipping every character outside the alphabet (line
// breaks, blanks, PEM leftovers); reading stops at the first "=". Missing
// padding is accepted. None when a single character is left over.
std::optional<std::string> base64Decode(std::string_view text);

} // namespace sec
