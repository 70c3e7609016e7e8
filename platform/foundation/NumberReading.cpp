/*
 * Reads numbers from the front of a text and writes numbers as text. The integer readers share
 * leadingSigned, which takes a magnitude from leadingInteger and applies sign and clamp. The
 * floating readers share leadingFloat, which finds the end of the number by hand and leaves the
 * conversion to std::from_chars. Nothing is reported on failure: a text without digits gives 0,
 * the same as a written 0.
 */
#include "platform/foundation/NumberReading.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace fnd {
namespace {

// std::isspace would follow the C locale and is undefined for a negative char, which non-ASCII
// bytes are where char is signed.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t skipBlanks(std::string_view text, size_t at = 0)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

// Reads blanks, a sign and digits; saturates at the magnitude limit given.
// Returns the magnitude and whether the sign was negative.
uint64_t leadingInteger(std::string_view text, uint64_t limit, bool& negative)
{
    size_t at = skipBlanks(text);
    negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    uint64_t value = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        const auto digit = static_cast<uint64_t>(text[at] - '0');
        // Tested before multiplying, so value never passes limit. With limit 2147483648 and value
        // 214748364, a digit 8 still fits, while for a 9 the bound is 214748363 and the result
        // saturates.
        if (value > (limit - digit) / 10) {
            value = limit;
            // Keep walking the digits: the rest of the text is ignored anyway.
            continue;
        }
        value = value * 10 + digit;
    }
    return value;
}

template <typename Float>
Float leadingFloat(std::string_view text)
{
    size_t at = skipBlanks(text);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    const size_t start = at;
    // These counts place the first significant digit, for use when the conversion goes out of
    // range: 0012.5 gives intDigits 2, 0.005 gives fracZeros 2.
    size_t intDigits = 0, fracZeros = 0;
    bool seenNonZero = false, anyDigit = false;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        anyDigit = true;
        if (text[at] != '0')
            seenNonZero = true;
        if (seenNonZero)
            ++intDigits;
    }
    if (at < text.size() && text[at] == '.') {
        size_t frac = at + 1;
        bool fracNonZero = false;
        for (; frac < text.size() && isDigit(text[frac]); ++frac) {
            anyDigit = true;
            if (text[frac] != '0')
                fracNonZero = true;
            else if (!fracNonZero)
                ++fracZeros;
        }
        at = frac;
    }
    if (!anyDigit)
        return 0;
    long exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t e = at + 1;
        bool expNegative = false;
        if (e < text.size() && (text[e] == '+' || text[e] == '-'))
            expNegative = text[e++] == '-';
        // An e with no digits after it is not part of the number: "1e+" reads as 1, because at
        // stays on the e.
        if (e < text.size() && isDigit(text[e])) {
            for (; e < text.size() && isDigit(text[e]); ++e)
                exponent = std::min<long>(exponent * 10 + (text[e] - '0'), 1'000'000);
            if (expNegative)
                exponent = -exponent;
            at = e;
        }
    }
    Float value = 0;
    const auto result = std::from_chars(text.data() + start, text.data() + at, value,
                                        std::chars_format::general);
    // from_chars has one code for overflow and underflow, so the place of the first significant
    // digit decides: 1e400 gives 1 + 400 = 401, infinity; 0.001e-400 gives -400 - 2 = -402, zero.
    if (result.ec == std::errc::result_out_of_range) {
        const long magnitude = intDigits > 0 ? static_cast<long>(intDigits) + exponent
                                             : exponent - static_cast<long>(fracZeros);
        value = magnitude > 0 ? std::numeric_limits<Float>::infinity() : Float(0);
    } else if (result.ec != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

template <typename Number>
std::string shortestText(Number value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    char buffer[64];
    // The shortest digits depend on the type, hence the template: 0.1f gives 0.1, but widened to
    // double it would give 0.10000000149011612. No terminator is written; result.ptr marks the
    // end.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The leading integer clamped to T's range.
template <class T>
T leadingSigned(std::string_view text)
{
    const uint64_t max = uint64_t(std::numeric_limits<T>::max());
    bool negative = false;
    // The negative limit is one larger than the positive one.
    const uint64_t magnitude = leadingInteger(text, max + 1, negative);
    // The minimum is returned directly because its magnitude, 2147483648 for int32_t, is one more
    // than T can hold before negation.
    if (negative)
        return magnitude >= max + 1 ? std::numeric_limits<T>::min() : -static_cast<T>(magnitude);
    return magnitude > max ? std::numeric_limits<T>::max() : static_cast<T>(magnitude);
}

} // namespace

int32_t intValue(std::string_view text) { return leadingSigned<int32_t>(text); }

int64_t longLongValue(std::string_view text) { return leadingSigned<int64_t>(text); }

double doubleValue(std::string_view text) { return leadingFloat<double>(text); }

float floatValue(std::string_view text) { return leadingFloat<float>(text); }

bool boolValue(std::string_view text)
{
    size_t at = skipBlanks(text);
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    // 007 is judged by its 7; 0.5 stops at the point and is false.
    while (at < text.size() && text[at] == '0')
        ++at;
    if (at >= text.size())
        return false;
    const char c = text[at];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string decimalText(double value) { return shortestText(value); }

std::string decimalText(float value) { return shortestText(value); }

std::string decimalText(int64_t value) { return std::to_string(value); }

std::string decimalText(uint64_t value) { return std::to_string(value); }

double widenedFloat(float value)
{
    if (!std::isfinite(value))
        return value;
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double wide = value;
    std::from_chars(buffer, written.ptr, wide);
    return wide;
}

} // namespace fnd
