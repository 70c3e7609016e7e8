/*
 * Checks a password for a space, then for its length; "a b" fails both and gets the blank text.
 */
#include "app/account/ZTPasswordRule.h"

#include "platform/foundation/Strings.h"

namespace ZTPasswordRule {

std::optional<std::string_view> failure(std::string_view password)
{
    if (password.find(' ') != std::string_view::npos)
        return kBlankText;
    const auto length = fnd::utf16Length(password);
    // Both limits are accepted: 6 and 16 pass, 5 and 17 fail.
    if (length < kMinLength || length > kMaxLength)
        return kLengthText;
    return std::nullopt;
}

} // namespace ZTPasswordRule
