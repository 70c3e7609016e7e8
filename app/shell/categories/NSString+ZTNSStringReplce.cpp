/*
 * Masks four characters inside a text, counted in UTF-16 units.
 */
#include "app/shell/categories/NSString+ZTNSStringReplce.h"

#include "platform/foundation/Strings.h"

namespace ZTNSStringReplce {

std::string characterStringReplace(std::string_view text)
{
    // The masked range covers indexes 3 to 6, so seven units are the least that contain it.
    if (fnd::utf16Length(text) < 7)
        return std::string(text);
    return fnd::replacingUtf16Range(text, {3, 4}, "****");
}

} // namespace ZTNSStringReplce
