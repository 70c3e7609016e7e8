#pragma once

// Numbers read from the start of a text, and numbers written as decimal text,
// the way the phone platform's text classes do it: leading blanks are skipped,
// an optional sign and digits follow, and whatever comes after is ignored. A
// text that does not begin with a number reads 0. Locale-independent.
#include <cstdint>
#include <string>
#include <string_view>

namespace fnd {

// Sign and decimal digits; clamped to the type's range when too large.
int32_t intValue(std::string_view text);
int64_t longLongValue(std::string_view text);

// Sign, digits, an optional fraction and an optional exponent ("1.5", "-2e3").
// Too large a number reads as infinity, too small as 0.
double doubleValue(std::string_view text);
float floatValue(std::string_view text);

// Yes when, after blanks, an optional sign and leading zeros, the next
// character is "Y", "y", "T", "t" or a digit 1 to 9.
bool boolValue(std::string_view text);

// The shortest decimal text that reads back as the same number:
// 12 -> "12", 1.5 -> "1.5", 0.1 -> "0.1". Non-finite values give "nan",
// "inf" or "-inf".
std::string decimalText(double value);
std::string decimalText(float value);
std::string decimalText(int64_t value);
std::string decimalText(uint64_t value);

// A float widened to the double with the same shortest decimal text, so 19.9f
// becomes 19.9 and not 19.899999618530273.
double widenedFloat(float value);

} // namespace fnd
