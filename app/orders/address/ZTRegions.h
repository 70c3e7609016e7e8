#pragma once

// The region resource ("cities" of type "json") as the address screens read
// it: levels of entries (provinces, a province's cities, a city's districts),
// each an object with "code", "name" and the next level in "cities". Codes
// are compared as JSON values, so a text code never equals a number.

#include "platform/foundation/Json.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ZTRegions {

using Entries = std::vector<fnd::Json>;

// The provinces, read and parsed now; none when the resource is missing or
// does not read as an array.
Entries loadProvinces();
// The entry's "cities" (none when it has none).
Entries children(const fnd::Json& entry);
// The entry's "name" as text ("" when none).
std::string name(const fnd::Json& entry);
// The entry's "code" (JSON null when none).
fnd::Json code(const fnd::Json& entry);
// A code as the service takes it: a text as it is, a number as decimal text.
std::string codeText(const fnd::Json& code);
// The first / last entry with the code.
std::optional<std::size_t> firstIndexOf(const Entries& entries, const fnd::Json& code);
std::optional<std::size_t> lastIndexOf(const Entries& entries, const fnd::Json& code);

// The region text of an address's codes (a JSON array) among the provinces:
// the first province and the first city with their codes, the last district
// with its code, their names joined; a level without its code is empty.
std::string regionText(const Entries& provinces, const fnd::Json& codes);

} // namespace ZTRegions
