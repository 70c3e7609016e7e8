/*
 * Handles UTF-8 text whose positions are counted in UTF-16 units, and adds printf-style formatting
 * and percent escaping. utf8SequenceAt decodes strictly; decodeUtf8 wraps it so that a broken byte
 * becomes one U+FFFD and the scan still moves on. Functions that measure or cut by units walk the
 * text through decodeUtf8, and the range functions first turn units into byte offsets with
 * byteOffsetForUnits. The percent-escaping functions differ just in the set of bytes they tell
 * escapeBytes to keep. formatArgs swaps the calling thread's locale while it runs and puts it back
 * before returning.
 */
#include "platform/foundation/Strings.h"

#include "platform/foundation/JsonUtil.h"

#include <QtCore/QString>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <locale.h>

namespace fnd {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing it; invalid bytes give U+FFFD.
char32_t decodeUtf8(std::string_view s, std::size_t& i)
{
    char32_t cp = 0;
    // The length is tested, not the code point, so a NUL byte (length 1, code point 0) counts as
    // valid text.
    if (const std::size_t length = utf8SequenceAt(s, i, cp)) {
        i += length;
        return cp;
    }
    // Stepping a single byte after an error guarantees progress and lets the next valid character
    // be found right behind the broken byte.
    ++i;
    return kReplacement;
}

// Code points from U+10000 up need a surrogate pair. U+FFFD counts 1, so a broken byte has the
// same length here as in toUtf16.
std::size_t unitsOf(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

// Byte offset of the character that contains UTF-16 unit `units` (a unit in
// the middle of a pair maps to the pair's start); the text's size past the end.
std::size_t byteOffsetForUnits(std::string_view text, std::size_t units)
{
    std::size_t i = 0;
    std::size_t counted = 0;
    while (i < text.size()) {
        std::size_t start = i;
        char32_t cp = decodeUtf8(text, i);
        counted += unitsOf(cp);
        // The comparison is strict so that a character starting exactly at `units` is the one
        // returned. In "a😀b", unit 1 and unit 2 both give byte 1 (the count jumps from 1 to 3),
        // and unit 3 gives byte 5.
        if (counted > units)
            return start;
    }
    return text.size();
}

bool isWhitespaceOrNewline(char32_t c)
{
    // The range 0x2000 to 0x200A stops short of the zero-width space U+200B, which therefore
    // counts as content.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Spelled out as ranges so that the answer does not depend on the process locale, as std::isalnum
// would.
bool isAsciiAlnum(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Works on bytes, so a character outside ASCII is escaped once per byte when `keep` accepts ASCII
// only: "你" (E4 BD A0) becomes "%E4%BD%A0".
template <class Keep>
std::string escapeBytes(std::string_view text, Keep keep)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The unsigned type matters: with a negative char the shift by 4 below would give an index
    // outside the hex table.
    for (unsigned char c : text) {
        if (keep(c)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

bool isValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t before = i;
        char32_t cp = decodeUtf8(s, i);
        // A real U+FFFD is three bytes; a one-byte step with U+FFFD is an error.
        if (cp == kReplacement && i - before != 3)
            return false;
    }
    return true;
}

locale_t cLocale()
{
    // Created once on first use, which the language makes thread-safe, and kept for the life of
    // the process, so formatArgs can install it without owning it.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

} // namespace

// `cp` may be overwritten even when the result is 0, so callers must look at the length before
// using it.
std::size_t utf8SequenceAt(std::string_view text, std::size_t at, char32_t& cp)
{
    if (at >= text.size())
        return 0;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    cp = lead;
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t least = 0; // below it the sequence is overlong
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop below, which reads the continuation bytes without testing bounds
    // again.
    if (at + length > text.size())
        return 0;
    // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For E4 BD A0 the code point grows from 0x4 to 0x13D to 0x4F60.
    cp = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(at + k) & 0x3F);
    }
    // The bit patterns alone would let these through: C0 80 decodes to 0, below the least value
    // 0x80 for two bytes, and ED A0 80 decodes to the surrogate U+D800.
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

// Does not check `cp`: a surrogate or a value past U+10FFFF would be written as malformed bytes,
// so callers pass valid code points. fromUtf16 replaces lone surrogates first for this reason.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// ---- UTF-16 ----

std::u16string toUtf16(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input, since no UTF-8 sequence yields more units than it has bytes (four
    // bytes give two units, a broken byte one).
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = decodeUtf8(utf8, i);
        if (cp >= 0x10000) {
            // The 20 bits left after the subtraction are split into two halves of ten. U+1F600
            // leaves 0xF600, giving 0xD800 + 0x3D and 0xDC00 + 0x200, the pair D83D DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // A high surrogate is joined only with a low one directly behind it. Otherwise it falls to
        // the branch below, and the next unit is then read on its own.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::size_t utf16Length(std::string_view text)
{
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < text.size())
        n += unitsOf(decodeUtf8(text, i));
    return n;
}

std::string substringUtf16(std::string_view text, Range range)
{
    std::size_t begin = byteOffsetForUnits(text, range.location);
    // The sum would wrap for "everything from here" ranges: location 5 with length kNotFound would
    // end at 4. Saturating to kNotFound makes the end the text's size instead.
    std::size_t endUnits = range.length > kNotFound - range.location ? kNotFound : range.end();
    std::size_t end = byteOffsetForUnits(text, endUnits);
    // Reached for an empty range, a location past the end, or a range that covers just the first
    // half of a pair: {1, 1} in "a😀" has both boundaries at byte 1.
    if (end <= begin)
        return {};
    return std::string(text.substr(begin, end - begin));
}

std::string substringFromUtf16(std::string_view text, std::size_t location)
{
    return std::string(text.substr(byteOffsetForUnits(text, location)));
}

std::string substringToUtf16(std::string_view text, std::size_t length)
{
    return std::string(text.substr(0, byteOffsetForUnits(text, length)));
}

// A zero length inserts at the location, and a location past the end appends, because both offsets
// are clamped to the text's size.
std::string replacingUtf16Range(std::string_view text, Range range, std::string_view replacement)
{
    std::size_t begin = byteOffsetForUnits(text, range.location);
    std::size_t endUnits = range.length > kNotFound - range.location ? kNotFound : range.end();
    std::size_t end = std::max(begin, byteOffsetForUnits(text, endUnits));
    std::string out(text.substr(0, begin));
    out += replacement;
    out += text.substr(end);
    return out;
}

Range rangeOfString(std::string_view text, std::string_view needle)
{
    if (needle.empty())
        return {kNotFound, 0};
    // The search compares bytes, with no Unicode normalization. The byte position is then
    // converted by measuring the text before it: "b" in "😀b" is found at byte 4 and reported at
    // location 2.
    auto pos = text.find(needle);
    if (pos == std::string_view::npos)
        return {kNotFound, 0};
    return {utf16Length(text.substr(0, pos)), utf16Length(needle)};
}

std::vector<std::string> cutUtf16(std::string_view text, std::size_t maxUnits)
{
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    // A limit of 0 is treated as 1.
    if (maxUnits == 0)
        maxUnits = 1;
    std::size_t start = 0;
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t at = i;
        std::size_t n = unitsOf(decodeUtf8(text, i));
        // Requiring units > 0 prevents an empty piece when a single character exceeds the limit; a
        // pair under a limit of 1 thus forms a piece of 2 units. With a limit of 3, "ab😀c" is cut
        // into "ab" and "😀c", since 2 + 2 would exceed 3.
        if (units > 0 && units + n > maxUnits) {
            pieces.emplace_back(text.substr(start, at - start));
            start = at;
            units = 0;
        }
        units += n;
    }
    // The loop stores a piece only when the next one begins, so the last piece is always still
    // pending here.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

// ---- Plain text ----

std::string trimWhitespaceAndNewlines(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t i = 0;
    std::size_t end = 0;
    bool seenContent = false;
    while (i < text.size()) {
        std::size_t at = i;
        char32_t cp = decodeUtf8(text, i);
        if (!isWhitespaceOrNewline(cp)) {
            if (!seenContent)
                begin = at;
            seenContent = true;
            // `i` already stands behind the character just decoded, so `end` is the byte after the
            // last content seen. White space inside the text is kept because later content moves
            // `end` past it.
            end = i;
        }
    }
    if (!seenContent)
        return {};
    return std::string(text.substr(begin, end - begin));
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    // An empty `from` would match at every position without advancing, and the loop would never
    // end.
    if (from.empty())
        return std::string(text);
    std::string out;
    std::size_t pos = 0;
    while (true) {
        auto hit = text.find(from, pos);
        if (hit == std::string_view::npos)
            break;
        out += text.substr(pos, hit - pos);
        out += to;
        // The search resumes behind the match in the source text, so inserted text is not searched
        // again: replacing "a" with "aa" in "aa" gives "aaaa".
        pos = hit + from.size();
    }
    out += text.substr(pos);
    return out;
}

std::vector<std::string> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string> parts;
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    std::size_t pos = 0;
    while (true) {
        auto hit = text.find(separator, pos);
        if (hit == std::string_view::npos)
            break;
        parts.emplace_back(text.substr(pos, hit - pos));
        pos = hit + separator.size();
    }
    // The rest is added even when empty, so a trailing separator gives a last empty part: "a,"
    // becomes "a" and "". This lets join with the same separator rebuild the text.
    parts.emplace_back(text.substr(pos));
    return parts;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += separator;
        out += parts[i];
    }
    return out;
}

std::string uppercase(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUpper().toStdString();
}

std::string lowercase(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
}

std::string asciiLowercase(std::string_view text)
{
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which bytes above 0x7F would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string trimBytes(std::string_view text, std::string_view bytes)
{
    auto b = text.find_first_not_of(bytes);
    if (b == std::string_view::npos)
        return {};
    auto e = text.find_last_not_of(bytes);
    return std::string(text.substr(b, e - b + 1));
}

// ---- Formats ----

long long FormatArg::asInt() const
{
    switch (kind_) {
    case Kind::Int: return i_;
    // A value above the signed range wraps to a negative one.
    case Kind::UInt: return static_cast<long long>(u_);
    case Kind::Double: return static_cast<long long>(d_);
    case Kind::Text: return 0;
    }
    return 0;
}

unsigned long long FormatArg::asUInt() const
{
    switch (kind_) {
    case Kind::Int: return static_cast<unsigned long long>(i_);
    case Kind::UInt: return u_;
    // Goes through the signed type because converting a negative double directly to unsigned is
    // undefined; -1.5 becomes -1 and then the largest unsigned value.
    case Kind::Double: return static_cast<unsigned long long>(static_cast<long long>(d_));
    case Kind::Text: return 0;
    }
    return 0;
}

double FormatArg::asDouble() const
{
    switch (kind_) {
    case Kind::Int: return static_cast<double>(i_);
    case Kind::UInt: return static_cast<double>(u_);
    case Kind::Double: return d_;
    case Kind::Text: return 0;
    }
    return 0;
}

std::string FormatArg::asText() const
{
    switch (kind_) {
    case Kind::Int: return std::to_string(i_);
    case Kind::UInt: return std::to_string(u_);
    case Kind::Double: return numberDescription(d_);
    case Kind::Text: return std::string(s_);
    }
    return {};
}

// Rebuilds each specification from its flags, width and precision, then adds a length modifier
// that fits the widened argument before calling snprintf. "%05.1f" with 3.14159 is parsed as flag
// "0", width "5" and precision ".1", and gives "003.1".
std::string formatArgs(std::string_view fmt, std::initializer_list<FormatArg> args)
{
    std::string out;
    auto next = args.begin();
    // uselocale changes the calling thread only, so other threads keep their locale while this one
    // formats.
    locale_t previous = uselocale(cLocale());
    auto printOne = [&](const std::string& spec, auto value) {
        char buf[128];
        int n = std::snprintf(buf, sizeof buf, spec.c_str(), value);
        if (n < 0)
            return;
        if (static_cast<std::size_t>(n) < sizeof buf) {
            out.append(buf, static_cast<std::size_t>(n));
        } else {
            // snprintf returns the full length without the terminator, so a second pass into a
            // buffer one byte larger gets the complete text.
            std::string big(static_cast<std::size_t>(n) + 1, '\0');
            std::snprintf(big.data(), big.size(), spec.c_str(), value);
            out.append(big.data(), static_cast<std::size_t>(n));
        }
    };
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c != '%') {
            out += c;
            continue;
        }
        std::size_t j = i + 1;
        std::string flags;
        while (j < fmt.size() && std::string_view("-+ #0'").find(fmt[j]) != std::string_view::npos)
            flags += fmt[j++];
        std::string width;
        while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9')
            width += fmt[j++];
        std::string precision;
        if (j < fmt.size() && fmt[j] == '.') {
            precision += fmt[j++];
            while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9')
                precision += fmt[j++];
        }
        // Length modifiers are skipped since FormatArg has already widened the value; "%d" and
        // "%ld" both end up as "%lld".
        while (j < fmt.size() && std::string_view("hlqLztj").find(fmt[j]) != std::string_view::npos)
            ++j;
        if (j >= fmt.size()) {
            // An unfinished specification at the end is copied as it stands, so "50%" stays "50%".
            out += fmt.substr(i);
            break;
        }
        char conv = fmt[j];
        i = j;
        if (conv == '%') {
            out += '%';
            continue;
        }
        // An unknown conversion is written back as "%" and its letter, without its flags or width,
        // and consumes no argument, so later arguments keep their places.
        if (std::string_view("@sdiuxXocCfFeEgGaA").find(conv) == std::string_view::npos) {
            out += '%';
            out += conv;
            continue;
        }
        const FormatArg* arg = next != args.end() ? &*next++ : nullptr;
        if (!arg)
            continue;
        // The grouping flag is accepted but dropped, so numbers are printed without thousands
        // separators.
        flags.erase(std::remove(flags.begin(), flags.end(), '\''), flags.end());
        std::string base = "%" + flags + width + precision;
        switch (conv) {
        case '@':
        case 's':
            printOne(base + "s", arg->asText().c_str());
            break;
        case 'd':
        case 'i':
            printOne(base + "lld", arg->asInt());
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            printOne(base + "ll" + conv, arg->asUInt());
            break;
        case 'c':
        case 'C': {
            std::string ch;
            // The character is encoded as UTF-8 and printed as text, because "%c" could carry only
            // one byte of it.
            appendUtf8(ch, static_cast<char32_t>(arg->asUInt()));
            printOne(base + "s", ch.c_str());
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            printOne(base + conv, arg->asDouble());
            break;
        default:
            break;
        }
    }
    uselocale(previous);
    return out;
}

// ---- Percent escaping ----

std::string percentEscapeForm(std::string_view text)
{
    return escapeBytes(text, [](unsigned char c) {
        return isAsciiAlnum(c) || std::string_view("-._~?/").find(static_cast<char>(c)) != std::string_view::npos;
    });
}

// "%" is not kept, so a text that already holds escapes is escaped again: "%20" becomes "%2520".
std::string percentEscapeLegacy(std::string_view text)
{
    return escapeBytes(text, [](unsigned char c) {
        return isAsciiAlnum(c) ||
               std::string_view("-._~!$&'()*+,;=:@/?").find(static_cast<char>(c)) != std::string_view::npos;
    });
}

std::string percentEncodeComponent(std::string_view text)
{
    return escapeBytes(text, [](unsigned char c) {
        return isAsciiAlnum(c) || std::string_view("-._~").find(static_cast<char>(c)) != std::string_view::npos;
    });
}

std::optional<std::string> percentDecode(std::string_view text)
{
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text; "%4" stops here.
        if (i + 2 >= text.size())
            return std::nullopt;
        int hi = hex(text[i + 1]);
        int lo = hex(text[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    // Checked on the whole result because one character may be spread over several escapes, as in
    // "%E4%BD%A0". Unescaped broken bytes in the input are refused too.
    if (!isValidUtf8(out))
        return std::nullopt;
    return out;
}

} // namespace fnd
