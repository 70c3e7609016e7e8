#pragma once

#include "platform/foundation/Json.h"

#include <string>

// Readable log texts of dictionaries and arrays: contents as they are
// (Chinese stays readable), one entry per line:
//   {\n\tkey : value,\n\tkey : value\n}      [\n\titem,\n\titem\n]
// Nested collections print the same way; texts without quotes; null as "<null>".
namespace NSDictionaryLog {

std::string descriptionWithLocale(const fnd::Json& value);

} // namespace NSDictionaryLog

namespace NSArrayLog {

std::string descriptionWithLocale(const fnd::Json& value);

} // namespace NSArrayLog
