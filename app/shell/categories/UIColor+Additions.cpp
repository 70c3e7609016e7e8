/*
 * Reads a six-digit hex text as an opaque colour and answers red for a text that does not fit.
 */
#include "app/shell/categories/UIColor+Additions.h"

#include "platform/foundation/Strings.h"

#include <string>

namespace UIColorAdditions {

namespace {

// Knows capitals only, so the text must be uppercased first; -1 marks any other character.
int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

bool startsWith(const std::u16string& text, std::u16string_view prefix)
{
    return text.size() >= prefix.size() && std::u16string_view(text).substr(0, prefix.size()) == prefix;
}

} // namespace

ui::Color colorWithHexString(std::string_view code)
{
    std::u16string s = fnd::toUtf16(fnd::uppercase(fnd::trimWhitespaceAndNewlines(code)));
    if (s.size() < 6)
        return ui::Color::red();
    if (startsWith(s, u"0X"))
        s.erase(0, 2);
    if (startsWith(s, u"#"))
        s.erase(0, 1);
    // Checked again because a prefix may be gone: "#12345" passes the first test with six units
    // but has five left here.
    if (s.size() != 6)
        return ui::Color::red();
    int channel[3];
    for (int i = 0; i < 3; ++i) {
        int hi = hexDigit(s[2 * i]);
        int lo = hexDigit(s[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return ui::Color::red();
        // "2B" gives 2 x 16 + 11 = 43.
        channel[i] = hi * 16 + lo;
    }
    return ui::Color::rgb(channel[0], channel[1], channel[2], 1.0);
}

} // namespace UIColorAdditions
