/*
 * Checks account form input by matching the whole text against patterns. The mobile check tries
 * several carrier patterns in turn and accepts the first match.
 */
#include "app/shell/kit/JXBaseObject.h"

#include "platform/foundation/Regex.h"

bool JXBaseObject::checkInputUserName(std::string_view text) { return fnd::matchesWholeText(kUserNamePattern, text); }

bool JXBaseObject::checkPassword(std::string_view text) { return fnd::matchesWholeText(kPasswordPattern, text); }

bool JXBaseObject::isMobileNumber(std::string_view text)
{
    // Compiled once, on the first call. The ranges overlap, and one match is enough: "17012345678"
    // passes through the last pattern alone.
    static const fnd::Regex carriers[] = {
        fnd::Regex(R"(^1(3[0-9]|4[0-9]|5[0-35-9]|8[025-9])\d{8}$)"),
        fnd::Regex(R"(^1(34[0-8]|(3[5-9]|5[017-9]|8[2378])\d)\d{7}$)"),
        fnd::Regex(R"(^1((33|53|8[019])[0-9]|349)\d{7}$)"),
        fnd::Regex(R"(^1(3[0-2]|5[256]|7[0-9]|8[56])\d{8}$)"),
    };
    for (const auto& pattern : carriers)
        if (pattern.matchesWholeText(text))
            return true;
    return false;
}
