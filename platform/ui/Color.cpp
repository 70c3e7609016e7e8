/*
 * Turns text into colours and colours back into hex text or a packed integer. Parsing strips a
 * prefix, gathers six digits into one number and leaves the split into components to the integer
 * overload; both outputs share one rounding step.
 */
#include "platform/ui/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ui {

Color Color::hex(std::string_view text, double alpha)
{
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.size() != 6)
        return clear();
    std::uint32_t v = 0;
    for (char ch : text) {
        int d;
        if (ch >= '0' && ch <= '9')
            d = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            d = ch - 'A' + 10;
        else
            return clear();
        // Each digit shifts the earlier ones up four bits: "f7" gives 15 * 16 + 7 = 247.
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return hex(v, alpha);
}

namespace {
// Out-of-range components are clamped here, then rounded: 0.5 gives 127.5, hence 128.
int channel(double c) { return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255)); }
} // namespace

std::string Color::hexString() const
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", channel(r), channel(g), channel(b));
    return buf;
}

std::uint32_t Color::argb32() const
{
    return (static_cast<std::uint32_t>(channel(a)) << 24) | (static_cast<std::uint32_t>(channel(r)) << 16) |
           (static_cast<std::uint32_t>(channel(g)) << 8) | static_cast<std::uint32_t>(channel(b));
}

} // namespace ui
