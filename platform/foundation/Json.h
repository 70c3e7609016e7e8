#pragma once

// Reply and parameter dictionaries. Key order is kept as received or
// inserted, and JSON null stays null. Include "platform/foundation/JsonFull.h"
// in .cpp files that need to build or read values.
#include <nlohmann/json_fwd.hpp>

namespace fnd {
using Json = nlohmann::ordered_json;
} // namespace fnd
