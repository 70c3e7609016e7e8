/*
 * Checks a phone number by its shape alone, without carrier ranges.
 */
#include "app/shell/kit/NSString+check.h"

#include "platform/foundation/Regex.h"

namespace NSStringCheck {

bool isPhoneNumber(std::string_view text) { return fnd::matchesWholeText(R"(^1\d{10}$)", text); }

} // namespace NSStringCheck
