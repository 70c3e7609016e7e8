#pragma once

#include "app/account/ZTNewLoginViewController.h"

#include <cstddef>
#include <optional>
#include <string_view>

// The one password rule of the forms that set a password (sign-up, change,
// reset): no blank, checked first with the sign-in's text, then 6 to 16
// characters with these forms' own text.
namespace ZTPasswordRule {

inline constexpr std::string_view kBlankText = ZTNewLoginViewController::kBlankInPasswordText;
inline constexpr std::string_view kLengthText = "密码必须为6~16位字符!";
// Characters counted in UTF-16 units.
inline constexpr std::size_t kMinLength = 6;
inline constexpr std::size_t kMaxLength = 16;

// The refusal of a password, or none when it is acceptable.
std::optional<std::string_view> failure(std::string_view password);

} // namespace ZTPasswordRule
