#pragma once

// Text helpers with the phone platform's string semantics. Texts are UTF-8
// std::strings; lengths, positions and ranges count UTF-16 code units, as the
// platform's strings do (an emoji outside the basic plane counts 2, a Chinese
// character 1).

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {

inline constexpr std::size_t kNotFound = std::numeric_limits<std::size_t>::max();

// A range of UTF-16 code units.
struct Range {
    std::size_t location = 0;
    std::size_t length = 0;
    std::size_t end() const { return location + length; }
    bool operator==(const Range&) const = default;
};

// ---- UTF-8 ----
// The well-formed UTF-8 sequence at byte `at`: its length, with its code
// point in `cp`; 0 when the bytes there are broken, cut short, overlong, a
// surrogate or past U+10FFFF, or `at` is past the end.
std::size_t utf8SequenceAt(std::string_view text, std::size_t at, char32_t& cp);
// A code point appended as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

// ---- UTF-16 units ----
// Invalid UTF-8 bytes read as U+FFFD; unpaired surrogates write as U+FFFD.
std::u16string toUtf16(std::string_view utf8);
std::string fromUtf16(std::u16string_view utf16);
std::size_t utf16Length(std::string_view text);

// Substrings by UTF-16 units, clamped to the text. A boundary that falls
// inside a surrogate pair moves to the start of the pair, so no character is
// ever split.
std::string substringUtf16(std::string_view text, Range range);
std::string substringFromUtf16(std::string_view text, std::size_t location);
std::string substringToUtf16(std::string_view text, std::size_t length);
// The text with `range` replaced (as a text field applies an edit).
std::string replacingUtf16Range(std::string_view text, Range range, std::string_view replacement);
// First occurrence of `needle` in UTF-16 units; location kNotFound when absent
// (or when the needle is empty).
Range rangeOfString(std::string_view text, std::string_view needle);

// Cuts the text into consecutive pieces of at most `maxUnits` UTF-16 units,
// each ending on a character boundary (a surrogate pair is never split). An
// empty text gives no pieces.
std::vector<std::string> cutUtf16(std::string_view text, std::size_t maxUnits);

// ---- Plain text operations ----
// Trims white space and line breaks in the platform's sense: Unicode space
// separators (U+0020, U+00A0, U+3000, ...), tab, LF, VT, FF, CR, U+0085, U+2028, U+2029.
std::string trimWhitespaceAndNewlines(std::string_view text);
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
// As the platform splits by a separator: "a,,b" -> {"a", "", "b"}; "" -> {""}.
std::vector<std::string> split(std::string_view text, std::string_view separator);
std::string join(const std::vector<std::string>& parts, std::string_view separator);
// Unicode-aware case mapping.
std::string uppercase(std::string_view text);
std::string lowercase(std::string_view text);
// Byte-wise std::tolower, for protocol words (header values, host names,
// keys) where Unicode case mapping has no place.
std::string asciiLowercase(std::string_view text);
// The text without leading and trailing bytes from `bytes` (e.g. " \t").
std::string trimBytes(std::string_view text, std::string_view bytes);

// ---- printf-style formats ----
// One argument of format(). Integers, floating point and texts; an absent
// text prints as nothing (never "(null)").
class FormatArg {
public:
    enum class Kind { Int, UInt, Double, Text };

    template <std::integral T>
    FormatArg(T v) // NOLINT(google-explicit-constructor)
    {
        if constexpr (std::is_signed_v<T> || std::is_same_v<T, bool>) {
            kind_ = Kind::Int;
            i_ = static_cast<long long>(v);
        } else {
            kind_ = Kind::UInt;
            u_ = static_cast<unsigned long long>(v);
        }
    }
    template <std::floating_point T>
    FormatArg(T v) : kind_(Kind::Double), d_(static_cast<double>(v)) {} // NOLINT
    FormatArg(const char* s) : kind_(Kind::Text), s_(s ? s : "") {} // NOLINT
    FormatArg(std::string_view s) : kind_(Kind::Text), s_(s) {} // NOLINT
    FormatArg(const std::string& s) : kind_(Kind::Text), s_(s) {} // NOLINT
    FormatArg(const std::optional<std::string>& s) : kind_(Kind::Text), s_(s ? std::string_view(*s) : "") {} // NOLINT

    Kind kind() const { return kind_; }
    long long asInt() const;
    unsigned long long asUInt() const;
    double asDouble() const;
    std::string asText() const;

private:
    Kind kind_;
    long long i_ = 0;
    unsigned long long u_ = 0;
    double d_ = 0;
    std::string_view s_;
};

// The platform's string formats: %d %i %u %ld %lu %lld %x %X %o %c %f %e %g
// with flags, width and precision ("%02d", "%0.2f", "%0.1g", "%0.2d"); %@ and
// %s for a text (or a number, written as the number object prints it); %%.
// Numbers always use "." as the decimal point, whatever the process locale.
// A missing argument prints nothing.
std::string formatArgs(std::string_view format, std::initializer_list<FormatArg> args);
template <class... A>
std::string format(std::string_view fmt, const A&... args)
{
    return formatArgs(fmt, {FormatArg(args)...});
}

// ---- Percent escaping (UTF-8 bytes, upper-case hex) ----
// Form encoding of keys and values: only ASCII letters and digits and
// "-._~?/" stay unescaped.
std::string percentEscapeForm(std::string_view text);
// The legacy escaping of a whole URL text: keeps ASCII letters and digits and
// "-._~" "!$&'()*+,;=" ":@" "/?"; escapes everything else, among it blanks,
// "%", "#", "[", "]", quotes, "<>\^`{|}", control and non-ASCII characters.
std::string percentEscapeLegacy(std::string_view text);
// RFC 3986 component encoding: only the unreserved characters (ASCII letters
// and digits, "-._~") stay unescaped.
std::string percentEncodeComponent(std::string_view text);
// Decodes %XX escapes ("+" stays "+"). None for a malformed escape or when the
// result is not valid UTF-8.
std::optional<std::string> percentDecode(std::string_view text);

} // namespace fnd
