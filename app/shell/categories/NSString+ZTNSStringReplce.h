#pragma once

#include <string>
#include <string_view>

namespace ZTNSStringReplce {

// A bound phone number with the four characters from index 3 replaced by
// "****" (13812345678 -> 138****5678). A text of fewer than seven characters
// is not a phone number and comes back unchanged.
std::string characterStringReplace(std::string_view text);

} // namespace ZTNSStringReplce
