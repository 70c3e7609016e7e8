#pragma once

#include <string_view>

namespace NSStringCheck {

// "1" followed by ten digits (any 11-digit number beginning with 1).
bool isPhoneNumber(std::string_view text);

} // namespace NSStringCheck
