#pragma once

// The complete JSON library; for .cpp files only.
#include "platform/foundation/Json.h"
#include <nlohmann/json.hpp>
