#pragma once

// Whole-number parameters as several route areas read them.

#include "sandbox/Sandbox.h"

#include <optional>
#include <string>
#include <string_view>

namespace sandbox {

// The whole text as a number; none when absent, empty, not a number
// throughout, or out of range.
std::optional<long long> integerOf(const std::optional<std::string>& text);
// The request's parameter `key` read as integerOf() does.
std::optional<long long> integerParam(const RecordedRequest& req, std::string_view key);

} // namespace sandbox
