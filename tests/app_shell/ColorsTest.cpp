/*
 * Pins down how three hex readers turn text into colours, including what they make of odd input.
 * Tables pair a code with the expected channels, which rgb255 brings back to whole numbers for
 * comparison. Two of the readers take unknown characters as 0, while the third answers with red.
 */
#include "tests/app_shell/ShellTestSupport.h"

#include "app/shell/categories/UIColor+Additions.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include <array>
#include <cmath>
#include <string>

namespace {

using ColorsTest = shelltest::Test;

// Rounds to the nearest step, since a channel is stored as a fraction and cutting it off could
// turn 148 into 147.
std::array<int, 3> rgb255(const ui::Color& c)
{
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

struct HexCase {
    std::string code;
    std::array<int, 3> rgb;
};

TEST_F(ColorsTest, ColorWithHexByLengthLowerCaseOnly)
{
    // Three digits are doubled, so "abc" is aa, bb, cc. Other short codes fill from the right:
    // "12345" is 1, 23, 45. "##3c3c3c" loses one "#", and of the rest the first six characters
    // count: "#3" is 3 and "c3" is 195, twice.
    const HexCase cases[] = {
        {"3c3c3c", {60, 60, 60}},
        {"#3c3c3c", {60, 60, 60}},
        {"f7943d", {247, 148, 61}},
        {"abc", {170, 187, 204}},
        {"#fff", {255, 255, 255}},
        {"ff", {0, 0, 255}},
        {"9", {0, 0, 9}},
        {"1234", {0, 0x12, 0x34}},
        {"12345", {1, 0x23, 0x45}},
        {"3C3C3C", {48, 48, 48}},    // upper-case letters read as 0
        {"FF5800", {0, 88, 0}},
        {"3c3c3c80", {60, 60, 60}},  // past the sixth character nothing counts
        {"##3c3c3c", {3, 195, 195}}, // only one "#" is dropped
        {"", {0, 0, 0}},
        {"#", {0, 0, 0}},
    };
    for (const auto& c : cases) {
        ui::Color color = RWColor::colorWithHex(c.code, 0.25f);
        EXPECT_EQ(rgb255(color), c.rgb) << c.code;
        // 0.25 is exact as a float, so it can be compared as a double; 0.1f could not.
        EXPECT_DOUBLE_EQ(color.a, 0.25) << c.code;
    }
}

TEST_F(ColorsTest, CommonMethodHexColorTakesNoHash)
{
    const HexCase cases[] = {
        {"3c3c3c", {60, 60, 60}},
        {"fff", {255, 255, 255}},
        {"ff", {0, 0, 255}},
        {"FF5800", {0, 88, 0}},
        {"", {0, 0, 0}},
        {"#3c3c3c", {3, 195, 195}}, // "#" reads as a 0 digit here
    };
    for (const auto& c : cases) {
        ui::Color color = ZTCommonMethod::hexColor(c.code, 0.5f);
        EXPECT_EQ(rgb255(color), c.rgb) << c.code;
        EXPECT_DOUBLE_EQ(color.a, 0.5) << c.code;
    }
}

TEST_F(ColorsTest, HexNumberReadsLowerCaseLettersAndDigits)
{
    // Upper-case and unknown letters give 0, and "12" is read as the decimal number twelve, not as
    // 0x12.
    const std::pair<std::string, int> cases[] = {{"a", 10}, {"c", 12}, {"f", 15}, {"0", 0}, {"7", 7},
                                                 {"F", 0},  {"A", 0},  {"g", 0},  {"", 0},  {"12", 12}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(RWColor::hexNumber(text), value) << text;
        EXPECT_EQ(ZTCommonMethod::hexNumber(text), value) << text;
    }
}

TEST_F(ColorsTest, ColorWithHexStringTakesEitherCaseOrGivesRed)
{
    // Outer blanks go first, then 0x, then "#". That order is why "0X#ebebeb" reads but
    // "#0Xebebeb" doesn't: after its "#" eight characters are left. "#0Xebeb" leaves six, but X is
    // no digit.
    const HexCase cases[] = {
        {"#949494", {148, 148, 148}},
        {"#ebebeb", {235, 235, 235}},
        {"EBEBEB", {235, 235, 235}},
        {"#F7943d", {247, 148, 61}},
        {" 0xebebeb \n", {235, 235, 235}},
        {"0X#ebebeb", {235, 235, 235}},
        {"ebeb", {255, 0, 0}},
        {"ebebeb1", {255, 0, 0}},
        {"#0Xebebeb", {255, 0, 0}},
        {"#0Xebeb", {255, 0, 0}},
        {"#eGebeb", {255, 0, 0}},
        {"", {255, 0, 0}},
    };
    for (const auto& c : cases) {
        ui::Color color = UIColorAdditions::colorWithHexString(c.code);
        EXPECT_EQ(rgb255(color), c.rgb) << "\"" << c.code << "\"";
        EXPECT_DOUBLE_EQ(color.a, 1.0) << c.code;
    }
}

TEST_F(ColorsTest, ImageWithColorIsOnePointAtScaleOne)
{
    ui::Image image = RWColor::imageWithColor(RWColor::colorWithHex("f7943d", 1));
    ASSERT_TRUE(image);
    EXPECT_EQ(image.size(), ui::Size(1, 1));
    EXPECT_EQ(image.scale(), 1);
    EXPECT_EQ(rgb255(image.pixel(0, 0)), (std::array<int, 3>{247, 148, 61}));
}

} // namespace
