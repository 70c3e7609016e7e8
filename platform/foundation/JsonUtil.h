#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// How a JSON reading failure is reported (the platform reader's domain and code).
inline constexpr std::string_view kJsonErrorDomain = "NSCocoaErrorDomain";
inline constexpr long kJsonErrorCode = 3840;

// Reads JSON text as a reply parser does: objects keep their key order and
// null stays null. An empty text or a single space is no value and no error
// (true, `value` empty). Text that is not JSON, or whose top level is not an
// object or an array, gives false with `error` filled.
bool parseJson(std::string_view text, std::optional<Json>& value, Error* error = nullptr);

// Pretty writer in the phone platform's layout, byte for byte: two-space
// indent, " : " between key and value, one member per line, "/" written as
// "\/", empty containers as "{\n\n}" (closing bracket indented), non-ASCII
// characters as UTF-8, control characters as \n \t ... or \u00xx, no final
// line break. Keys stay in insertion order.
std::string writeJsonPretty(const Json& value);
// The same rules without any white space.
std::string writeJsonCompact(const Json& value);

// A number as the platform's number object prints it: integers without a
// fraction ("12", also for 12.0), others in the shortest form that reads back
// exactly ("1.5", "0.1"), very large or small ones with an exponent ("1e+20").
std::string numberDescription(double value);

// A string, number or boolean as the platform's objects print it (booleans
// as "1" and "0"); none for null, arrays and objects.
std::optional<std::string> scalarDescription(const Json& value);

} // namespace fnd
