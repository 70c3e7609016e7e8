#pragma once

#include <string>

namespace fnd {

// A new random (version 4) UUID as the platform writes it: 32 upper-case
// hexadecimal digits in groups of 8-4-4-4-12 joined by "-".
std::string makeUUIDString();

} // namespace fnd
