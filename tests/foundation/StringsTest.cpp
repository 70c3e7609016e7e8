/*
 * Pins down the text helpers with tables of inputs and expected results: lengths and ranges in
 * UTF-16 units over UTF-8 strings, trimming and splitting, printf-style formatting with %@,
 * percent escaping and UUID strings. The helpers hold no state between the tests, so the cases can
 * be read on their own. Much of the weight lies on the edges: surrogate pairs, ranges past the
 * end, bytes that are no UTF-8, and missing arguments.
 */
#include "platform/foundation/Regex.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UUID.h"

#include <gtest/gtest.h>

namespace {

// U+1F600 (two UTF-16 units), a CJK ideograph (one unit), a full-width digit.
const std::string kEmoji = "\xF0\x9F\x98\x80";
const std::string kHan = "中";

TEST(Utf16, LengthsCountCodeUnits)
{
    struct Case {
        std::string text;
        std::size_t units;
    };
    // Text is counted as it stands, without composing it: "é" as one code point is 1 unit, while
    // "e" with a combining accent is 2. The invalid byte FF still counts as 1, and toUtf16() must
    // agree with the count.
    for (const auto& c : std::vector<Case>{{"", 0},
                                           {"abc", 3},
                                           {"中文字", 3},
                                           {kEmoji, 2},
                                           {"a" + kEmoji + "中", 4},
                                           {"１２３", 3},
                                           {"é", 1},
                                           {"e\xCC\x81", 2},
                                           {"\xFF", 1}}) {
        EXPECT_EQ(fnd::utf16Length(c.text), c.units) << c.text;
        EXPECT_EQ(fnd::toUtf16(c.text).size(), c.units) << c.text;
    }
    EXPECT_EQ(fnd::fromUtf16(fnd::toUtf16("a" + kEmoji + "中文")), "a" + kEmoji + "中文");
    EXPECT_EQ(fnd::fromUtf16(u"\xD83D"), "\xEF\xBF\xBD"); // a lone surrogate becomes U+FFFD
}

TEST(Utf16, SubstringsAndRangesByUnitsNeverSplitAPair)
{
    // The units are a 0, b 1, the emoji 2 and 3, 中 4 and 文 5, so the length is 6.
    const std::string text = "ab" + kEmoji + "中文";
    EXPECT_EQ(fnd::substringUtf16(text, {0, 2}), "ab");
    EXPECT_EQ(fnd::substringUtf16(text, {2, 2}), kEmoji);
    EXPECT_EQ(fnd::substringUtf16(text, {4, 1}), "中");
    // A length beyond the end is shortened to what is there, and a start beyond the end gives an
    // empty text.
    EXPECT_EQ(fnd::substringUtf16(text, {4, 100}), "中文");
    EXPECT_EQ(fnd::substringUtf16(text, {9, 1}), "");
    // A cut inside the pair moves to the pair's start.
    EXPECT_EQ(fnd::substringToUtf16(text, 3), "ab");
    // Both cuts at 3 move back to 2, so the two halves still join to the whole text with nothing
    // lost or doubled.
    EXPECT_EQ(fnd::substringFromUtf16(text, 3), kEmoji + "中文");
    EXPECT_EQ(fnd::rangeOfString(text, "中"), (fnd::Range{4, 1}));
    EXPECT_EQ(fnd::rangeOfString(text, "x").location, fnd::kNotFound);
    EXPECT_EQ(fnd::replacingUtf16Range(text, {2, 2}, "!"), "ab!中文");
    // An empty range at the end replaces nothing and so appends.
    EXPECT_EQ(fnd::replacingUtf16Range("中文", {2, 0}, "字"), "中文字");
}

TEST(Utf16, CuttingIntoPiecesKeepsCharactersWhole)
{
    std::string ascii88(88, 'a');
    EXPECT_EQ(fnd::cutUtf16(ascii88, 88).size(), 1u);
    auto two = fnd::cutUtf16(ascii88 + "b", 88);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1], "b");
    // 177 is 88 + 88 + 1, so the last piece holds a single unit.
    auto three = fnd::cutUtf16(std::string(177, 'x'), 88);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2].size(), 1u);

    // An emoji straddling unit 88 goes whole into the next piece.
    std::string text = std::string(87, 'a') + kEmoji + "中";
    // The emoji would take units 88 and 89, one too many for the first piece, which therefore
    // stays at 87.
    auto pieces = fnd::cutUtf16(text, 88);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], std::string(87, 'a'));
    EXPECT_EQ(pieces[1], kEmoji + "中");
    // Empty text gives no pieces at all, unlike split() below, which returns one empty part.
    EXPECT_TRUE(fnd::cutUtf16("", 88).empty());
}

TEST(Text, TrimmingWhitespaceAndNewlines)
{
    // The ideographic space U+3000 and the no-break space U+00A0 are trimmed as well; the blank
    // between the words stays.
    EXPECT_EQ(fnd::trimWhitespaceAndNewlines(" \t\n 回帖 内容\r\n\u3000\u00A0"), "回帖 内容");
    EXPECT_EQ(fnd::trimWhitespaceAndNewlines(" \n\t\u2028 "), "");
    EXPECT_EQ(fnd::trimWhitespaceAndNewlines("x"), "x");
    EXPECT_EQ(fnd::split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(fnd::split("640x480", "x"), (std::vector<std::string>{"640", "480"}));
    EXPECT_EQ(fnd::split("", ","), (std::vector<std::string>{""}));
    EXPECT_EQ(fnd::replaceAll("9.3.2", ".", "_"), "9_3_2");
    EXPECT_EQ(fnd::uppercase("abc中é"), "ABC中É");
}

TEST(Formats, PrintfStyleSpecifiersTheAppUses)
{
    struct Case {
        std::string got;
        std::string want;
    };
    const std::optional<std::string> none;
    // Less obvious rows: the precision in %0.2d pads 7 to "07"; 1.25 is an exact tie and rounds to
    // the even digit, 1.2; an empty optional and a missing argument both print nothing.
    for (const auto& c : std::vector<Case>{
             {fnd::format("%i楼", 3), "3楼"},
             {fnd::format("zt_goods_star_%02d", 5), "zt_goods_star_05"},
             {fnd::format("%0.2d:%0.2d", 7, 12), "07:12"},
             {fnd::format("￥%0.2f", 19.9f), "￥19.90"},
             {fnd::format("%0.0f", 1767225600123.0), "1767225600123"},
             {fnd::format("%0.1f万", 1.25f), "1.2万"},
             {fnd::format("%@;q=%0.1g", "zh-Hans-CN", 0.9), "zh-Hans-CN;q=0.9"},
             {fnd::format("%@/%@ (%@; iOS %@; Scale/%0.2f)", "plumgrove", "1.0.0", "iPhone", "9.3.2", 2.0),
              "plumgrove/1.0.0 (iPhone; iOS 9.3.2; Scale/2.00)"},
             {fnd::format("%ld|%lu|%d", -5L, 7UL, true), "-5|7|1"},
             {fnd::format("Error: code=%lu msg=%@", 404u, std::string("未找到")), "Error: code=404 msg=未找到"},
             {fnd::format("[%@]", none), "[]"},
             {fnd::format("%@ and %@", 12, 1.5), "12 and 1.5"},
             {fnd::format("100%%"), "100%"},
             {fnd::format("%d %d", 1), "1 "},
             {fnd::format("%s", "c"), "c"},
         })
        EXPECT_EQ(c.got, c.want);
}

TEST(PercentEscaping, SetsAsATable)
{
    struct Case {
        std::string in;
        std::string form;
        std::string legacy;
        std::string component;
    };
    // The three forms differ only in the reserved characters. The component form escapes them all,
    // the form one spares ? and /, and the legacy one escapes just #, [ and ]. Other text is
    // escaped byte by byte in UTF-8, so 中 becomes three groups.
    const std::vector<Case> cases{
        {"aZ09-._~", "aZ09-._~", "aZ09-._~", "aZ09-._~"},
        {"?/", "?/", "?/", "%3F%2F"},
        {":#[]@", "%3A%23%5B%5D%40", ":%23%5B%5D@", "%3A%23%5B%5D%40"},
        {"!$&'()*+,;=", "%21%24%26%27%28%29%2A%2B%2C%3B%3D", "!$&'()*+,;=", "%21%24%26%27%28%29%2A%2B%2C%3B%3D"},
        {"a b%", "a%20b%25", "a%20b%25", "a%20b%25"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D", "%22%3C%3E%5C%5E%60%7B%7C%7D", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"中", "%E4%B8%AD", "%E4%B8%AD", "%E4%B8%AD"},
        {kEmoji, "%F0%9F%98%80", "%F0%9F%98%80", "%F0%9F%98%80"},
        {"\n", "%0A", "%0A", "%0A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fnd::percentEscapeForm(c.in), c.form) << c.in;
        EXPECT_EQ(fnd::percentEscapeLegacy(c.in), c.legacy) << c.in;
        EXPECT_EQ(fnd::percentEncodeComponent(c.in), c.component) << c.in;
        EXPECT_EQ(fnd::percentDecode(c.component), c.in) << c.in;
    }
    // The legacy escaping keeps the query structure and marks blanks.
    EXPECT_EQ(fnd::percentEscapeLegacy("m=feedback&c=index&a=add&id=12&q=a b"),
              "m=feedback&c=index&a=add&id=12&q=a%20b");
}

TEST(PercentEscaping, DecodingRejectsMalformedInput)
{
    // A plus sign stays a plus sign and is not read as a blank, as form decoding would do.
    EXPECT_EQ(fnd::percentDecode("a+b%2B"), "a+b+");
    EXPECT_EQ(fnd::percentDecode("%e4%b8%ad"), "中");
    // One bad escape rejects the whole text, so a caller gets nullopt instead of a partly decoded
    // string.
    EXPECT_EQ(fnd::percentDecode("%"), std::nullopt);
    EXPECT_EQ(fnd::percentDecode("%2"), std::nullopt);
    EXPECT_EQ(fnd::percentDecode("%zz"), std::nullopt);
    EXPECT_EQ(fnd::percentDecode("%FF"), std::nullopt); // not UTF-8
}

} // namespace

namespace {

TEST(UUID, UpperCaseGroupsAndFresh)
{
    const auto a = fnd::makeUUIDString();
    // The fixed 4 opens the third group as the mark of a random UUID, and the fourth group must
    // start with 8, 9, A or B, the standard variant.
    EXPECT_TRUE(fnd::matchesWholeText("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}", a)) << a;
    EXPECT_NE(a, fnd::makeUUIDString());
}

} // namespace
