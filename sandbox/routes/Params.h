#pragma once

// Whole-number parameters as several route areas read them, and texts put
// into their HTML pages.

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

// The text with "<", ">", "&" and '"' written as HTML entities.
std::string escapeHTML(std::string_view text);

} // namespace sandbox
