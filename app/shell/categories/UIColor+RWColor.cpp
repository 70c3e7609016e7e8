/*
 * Reads hexadecimal colour codes and makes one-colour bitmaps. A code loses one leading "#", is
 * split into UTF-16 units, and each unit becomes a digit value; the number of digits then decides
 * which channels they fill. No code is refused: a character that is no digit reads as 0 but still
 * counts towards the length.
 */
#include "app/shell/categories/UIColor+RWColor.h"

#include "platform/foundation/NumberReading.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/GraphicsContext.h"

#include <string>
#include <vector>

namespace RWColor {

// The place in the table gives the value: "f" at 0 gives 15, "a" at 5 gives 10.
int hexNumber(std::string_view character)
{
    static constexpr std::string_view letters[] = {"f", "e", "d", "c", "b", "a"};
    for (int i = 0; i < 6; ++i)
        if (character == letters[i])
            return 15 - i;
    return fnd::intValue(character);
}

namespace detail {

ui::Color colorFromDigits(std::string_view digits, float alpha)
{
    // Characters as the platform's strings count them (UTF-16 units).
    std::u16string units = fnd::toUtf16(digits);
    std::vector<int> d;
    d.reserve(units.size());
    for (char16_t u : units)
        d.push_back(hexNumber(fnd::fromUtf16(std::u16string_view(&u, 1))));

    int r = 0, g = 0, b = 0;
    switch (d.size()) {
    case 0:
        break;
    case 1:
        b = d[0];
        break;
    case 2:
        b = 16 * d[0] + d[1];
        break;
    case 3:
        // 17 x d is 16 x d + d, the digit written twice: "f" gives 255.
        r = 17 * d[0];
        g = 17 * d[1];
        b = 17 * d[2];
        break;
    case 4:
        g = 16 * d[0] + d[1];
        b = 16 * d[2] + d[3];
        break;
    case 5:
        r = d[0];
        g = 16 * d[1] + d[2];
        b = 16 * d[3] + d[4];
        break;
    default:
        // "3c3c3c" gives 16 x 3 + 12 = 60 for each channel.
        r = 16 * d[0] + d[1];
        g = 16 * d[2] + d[3];
        b = 16 * d[4] + d[5];
        break;
    }
    return ui::Color(r / 255.0, g / 255.0, b / 255.0, static_cast<double>(alpha));
}

} // namespace detail

ui::Color colorWithHex(std::string_view code, float alpha)
{
    if (!code.empty() && code.front() == '#')
        code.remove_prefix(1);
    return detail::colorFromDigits(code, alpha);
}

ui::Image imageWithColor(const ui::Color& color)
{
    ui::ImageContext context({1, 1}, false, 1);
    context.fill({0, 0, 1, 1}, color);
    return context.image();
}

} // namespace RWColor
