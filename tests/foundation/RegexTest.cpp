#include "platform/foundation/Regex.h"

#include <gtest/gtest.h>

namespace {

TEST(Regex, WholeTextMatchingWithUnicodeClasses)
{
    struct Case {
        const char* pattern;
        std::string text;
        bool matches;
    };
    const char* userName = R"(^\w{6,16}$)";
    const char* password = "^[^ ]{6,16}$";
    const char* phone = R"(^1\d{10}$)";
    const char* nick = R"(^[\S]+$)";
    const std::vector<Case> cases{
        {userName, "abc_12", true},
        {userName, "abc12", false},
        {userName, std::string(16, 'a'), true},
        {userName, std::string(17, 'a'), false},
        {userName, "六个中文字符", true},     // letters of any script
        {userName, "ｆｕｌｌ１２", true},     // full-width letters and digits
        {userName, "abc 123", false},
        {userName, "abc-123", false},
        {userName, "abc.123", false},
        {password, "a\tbcdef", true},         // a tab is not a blank
        {password, "abc def", false},
        {phone, "13800138000", true},
        {phone, "1３８００１３８０００", true},  // full-width digits are digits
        {phone, "１３８００１３８０００", false}, // but the pattern asks for the ASCII 1
        {phone, "١٣٨٠٠١٣٨٠٠٠", false},        // the first must be the ASCII 1
        {phone, "1٣٨٠٠١٣٨٠٠٠", true},         // Arabic-Indic digits count too
        {phone, "13800138000\n", false},      // the whole text must match
        {phone, "2380013800", false},
        {phone, "1380013800", false},
        {phone, "138001380001", false},
        {nick, "小李😀", true},
        {nick, "小 李", false},
        {nick, "小\u3000李", false},           // ideographic space is white space
        {nick, "", false},
        {"[0-9]+", "123abc", false},           // no implicit search
        {"abc|def", "def", true},              // alternation stays inside the anchors
        {"abc|def", "abcdef", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fnd::matchesWholeText(c.pattern, c.text), c.matches) << c.pattern << " on [" << c.text << "]";
}

TEST(Regex, InvalidPatternMatchesNothing)
{
    fnd::Regex bad("([a-z");
    EXPECT_FALSE(bad.isValid());
    EXPECT_FALSE(bad.matchesWholeText("(a"));
    EXPECT_TRUE(bad.matchRanges("abc").empty());
}

TEST(Regex, MatchRangesAreUtf16)
{
    fnd::Regex digits("[0-9]+");
    auto ranges = digits.matchRanges("本次购买12份😀共3份");
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], (fnd::Range{4, 2}));
    EXPECT_EQ(ranges[1], (fnd::Range{10, 1})); // after an emoji of two units
}

} // namespace
