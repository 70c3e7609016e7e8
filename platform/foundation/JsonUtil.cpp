/*
 * Turns JSON text into values and values back into text. Reading goes through parseDocument, which
 * settles the empty text and the top-level rule; parseJson then copies the result out as a tree,
 * while parseJsonDocument hands over the document itself. Writing is one recursive walk that
 * appends to a single string, pretty or compact by a flag. Floating-point numbers go through
 * numberDescription both there and in scalarDescription, so finite ones get the same digits in
 * both. Nothing is kept between calls.
 */
#include "platform/foundation/JsonUtil.h"

#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonDom.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace fnd {

namespace {

// An empty text or a single space is no value and no error; otherwise the
// value must be an object or an array.
template <typename Text>
bool parseDocument(Text& text, std::unique_ptr<JsonDocument>& document, Error* error)
{
    // Cleared first, so that a document from an earlier call does not survive an empty text or a
    // failed read.
    document.reset();
    if (text.empty() || std::string_view(text) == " ")
        return true;
    // The type of the text picks the overload: a std::string goes to the one that may pad its
    // buffer, a string_view to the one that leaves the text alone.
    document = JsonDocument::parse(text, error);
    if (!document)
        return false;
    // The reader accepts a bare scalar such as 12, so it is refused here, and the document dropped
    // so that false comes with none.
    if (!document->isObject() && !document->isArray()) {
        document.reset();
        if (error)
            *error = Error{std::string(kJsonErrorDomain), kJsonErrorCode,
                           "JSON text did not start with array or object"};
        return false;
    }
    return true;
}

} // namespace

bool parseJson(std::string_view text, std::optional<Json>& value, Error* error)
{
    value.reset();
    std::unique_ptr<JsonDocument> document;
    if (!parseDocument(text, document, error))
        return false;
    // The document ends with this call, so the tree is built straight from the reader's form
    // instead of being kept in the document and copied out. tree() serves a document without that
    // form.
    if (document)
        value = document->dom() ? internal::treeOf(document->dom()->root()) : document->tree();
    return true;
}

bool parseJsonDocument(std::string& text, std::shared_ptr<const JsonDocument>& document, Error* error)
{
    std::unique_ptr<JsonDocument> parsed;
    const bool read = parseDocument(text, parsed, error);
    // Assigned on failure too: the caller's old document is gone either way, and a null one means
    // failure or an empty text, which only the returned flag tells apart.
    document = std::move(parsed);
    return read;
}

std::optional<std::string> scalarDescription(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return value.get<std::string>();
    case Json::value_t::boolean:
        return value.get<bool>() ? "1" : "0";
    // Integers are printed from their own 64-bit types; passing them through double would lose
    // digits above 2^53.
    case Json::value_t::number_integer:
        return std::to_string(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return std::to_string(value.get<std::uint64_t>());
    case Json::value_t::number_float:
        return numberDescription(value.get<double>());
    default:
        return std::nullopt;
    }
}

std::string numberDescription(double value)
{
    // Infinities and NaN have no exponent part, so the split at 'e' below would not work for them.
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    // Shortest exact digits, laid out as "%.17g" would: plain notation for
    // exponents from -4 to 16, otherwise d.ddde+XX. Built by appending only:
    // GCC 12 at -O3 warns falsely about inserting in front of a string.
    char buf[64];
    // The text is taken apart into digits and a decimal exponent, then laid out again: 1234.5
    // comes as "1.2345e+03" and gives the digits "12345" and the exponent 3.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const auto e = sci.find('e');
    std::string_view exponentText = sci.substr(e + 1);
    // from_chars takes a leading minus but not a plus.
    if (exponentText.starts_with('+'))
        exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c >= '0' && c <= '9')
            digits += c;
    // At least one digit stays, so zero keeps its "0".
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out;
    // The sign was dropped with the other non-digits. signbit, unlike a comparison with zero, also
    // sees negative zero, which prints as "-0".
    if (std::signbit(value))
        out += '-';
    // 1e20 gives "1e+20" and 1.5e-7 gives "1.5e-07": the point appears only with a second digit,
    // and the exponent has at least two.
    if (exponent < -4 || exponent >= 17) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        char exp[16];
        std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        out += exp;
        return out;
    }
    // For 0.00012 the exponent is -4 and the digits "12": three zeros follow the point.
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    // Digits before the point. 1200 has the digits "12" and the exponent 3, so intLen is 4 and two
    // zeros fill it up; 1234.5 is cut after its fourth digit.
    const auto intLen = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intLen) {
        out += digits;
        out.append(intLen - digits.size(), '0');
        return out;
    }
    out.append(digits, 0, intLen);
    out += '.';
    out.append(digits, intLen);
    return out;
}

namespace {

void writeString(std::string& out, const std::string& s)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Read as unsigned, so the bytes of UTF-8 characters are 0x80 and up and pass through; as
    // negative chars they would fall under the control character test.
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xf];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void indent(std::string& out, int level)
{
    out.append(static_cast<std::size_t>(level) * 2, ' ');
}

// `level` is the depth of the line that v starts on; its members are indented one deeper and its
// closing bracket at `level`. Each nesting level takes a stack frame.
void write(std::string& out, const Json& v, bool pretty, int level)
{
    switch (v.type()) {
    case Json::value_t::null:
        out += "null";
        break;
    case Json::value_t::boolean:
        out += v.get<bool>() ? "true" : "false";
        break;
    case Json::value_t::number_integer:
        out += std::to_string(v.get<std::int64_t>());
        break;
    case Json::value_t::number_unsigned:
        out += std::to_string(v.get<std::uint64_t>());
        break;
    case Json::value_t::number_float: {
        double d = v.get<double>();
        // JSON has no infinity or NaN, so they become null. A whole number loses its fraction:
        // 12.0 is written as 12.
        out += std::isfinite(d) ? numberDescription(d) : "null";
        break;
    }
    case Json::value_t::string:
        writeString(out, v.get_ref<const std::string&>());
        break;
    case Json::value_t::array:
    case Json::value_t::object: {
        const bool object = v.is_object();
        out += object ? '{' : '[';
        if (pretty)
            out += '\n';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            // The separator goes before each member but the first, so none trails the last.
            if (!first)
                out += pretty ? ",\n" : ",";
            first = false;
            if (pretty)
                indent(out, level + 1);
            if (object) {
                writeString(out, it.key());
                out += pretty ? " : " : ":";
            }
            write(out, it.value(), pretty, level + 1);
        }
        // Runs for an empty container too; with the break after the opening bracket it makes the
        // blank line between the two.
        if (pretty) {
            out += '\n';
            indent(out, level);
        }
        out += object ? '}' : ']';
        break;
    }
    case Json::value_t::binary:
    case Json::value_t::discarded:
        out += "null";
        break;
    }
}

} // namespace

std::string writeJsonPretty(const Json& value)
{
    std::string out;
    write(out, value, true, 0);
    return out;
}

std::string writeJsonCompact(const Json& value)
{
    std::string out;
    write(out, value, false, 0);
    return out;
}

} // namespace fnd
