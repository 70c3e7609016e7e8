/*
 * Checks the functions that read numbers and flags from the start of a text and those that write
 * numbers back as short decimal text. Reading does not fail: leading blanks are skipped, reading
 * stops at the first character that does not fit, and a text without a number gives zero or false.
 */
#include "platform/foundation/NumberReading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct IntCase {
    const char* text;
    int32_t value;
};

TEST(NumberReading, IntegersFromTheStartOfAText)
{
    // A sign must touch its digits, so "- 5" is 0. Too large a value stops at the limit:
    // 2147483648 reads as 2147483647.
    const IntCase cases[] = {
        {"2", 2},
        {"  42abc", 42},
        {"\t\n-17", -17},
        {"+8", 8},
        {"12.9", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"- 5", 0},
        {"x12", 0},
        {"0012", 12},
        {"99999999999", std::numeric_limits<int32_t>::max()},
        {"-99999999999", std::numeric_limits<int32_t>::min()},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"2147483648", std::numeric_limits<int32_t>::max()},
        {"１２", 0}, // full-width digits are not read
    };
    for (const auto& c : cases)
        EXPECT_EQ(fnd::intValue(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(fnd::longLongValue("9223372036854775807"), std::numeric_limits<int64_t>::max());
    // Overflow clamps at 64 bits too, toward the limit of the value's own sign.
    EXPECT_EQ(fnd::longLongValue("-99999999999999999999"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(fnd::longLongValue(" 20160101123000x"), 20160101123000);
}

struct DoubleCase {
    const char* text;
    double value;
};

TEST(NumberReading, FractionsAndExponents)
{
    // An exponent without digits is ignored, so "2e+" reads as 2. A value too small to represent
    // becomes 0.
    const DoubleCase cases[] = {
        {"19.9", 19.9},
        {"  -1.5kg", -1.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"2e3", 2000.0},
        {"2E-2", 0.02},
        {"2e", 2.0},
        {"2e+", 2.0},
        {"1.5.6", 1.5},
        {"abc", 0.0},
        {".", 0.0},
        {"+.25", 0.25},
        {"1e-999", 0.0},
        {"0.0001e-400", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(fnd::doubleValue(c.text), c.value) << '"' << c.text << '"';
    EXPECT_TRUE(std::isinf(fnd::doubleValue("1e999")));
    EXPECT_LT(fnd::doubleValue("-1e999"), 0);
    // 1e39 fits a double but exceeds the float range, hence infinity.
    EXPECT_TRUE(std::isinf(fnd::floatValue("1e39")));
    EXPECT_EQ(fnd::floatValue("19.9"), 19.9f);
}

TEST(NumberReading, FlagsFromText)
{
    // After blanks, one sign and zeros, the next character decides. "0.5" is therefore false,
    // since it stops at the point.
    const std::pair<const char*, bool> cases[] = {
        {"YES", true}, {"yes", true}, {"true", true}, {"T", true}, {"1", true},
        {"9", true}, {"  +007", true}, {"-0y", true}, {"000", false}, {"0", false},
        {"NO", false}, {"false", false}, {"", false}, {"  ", false}, {"x1", false},
        {"+", false}, {"0.5", false},
    };
    for (const auto& [text, flag] : cases)
        EXPECT_EQ(fnd::boolValue(text), flag) << '"' << text << '"';
}

TEST(NumberReading, DecimalTextIsShortest)
{
    EXPECT_EQ(fnd::decimalText(12.0), "12");
    EXPECT_EQ(fnd::decimalText(1.5), "1.5");
    EXPECT_EQ(fnd::decimalText(0.1), "0.1");
    EXPECT_EQ(fnd::decimalText(-0.25), "-0.25");
    EXPECT_EQ(fnd::decimalText(19.9f), "19.9");
    EXPECT_EQ(fnd::decimalText(int64_t{10086}), "10086");
    EXPECT_EQ(fnd::decimalText(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(fnd::decimalText(std::nan("")), "nan");
    // Widening goes by the short decimal form, so 19.9f becomes the double 19.9 and not
    // 19.8999996.
    EXPECT_EQ(fnd::widenedFloat(19.9f), 19.9);
    EXPECT_EQ(fnd::widenedFloat(0.1f), 0.1);
}

} // namespace
