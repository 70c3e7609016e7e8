// The web view's page: how its text splits into the layout's words and
// spaces, and where a long page is cut for its first screen.
#include "platform/kit/internal/HtmlPage.h"

#include "platform/foundation/Strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace html_page_text {

using kit::detail::splitTextForTesting;

std::string utf8(char32_t cp)
{
    std::string out;
    fnd::appendUtf8(out, cp);
    return out;
}

// Line breaks and pixels depend on where the pieces start and end: ours must
// be the engine's own, piece for piece.
TEST(HtmlPageText, SplitsIntoTheEnginesOwnWordsAndSpaces)
{
    const std::vector<std::string> texts = {
        "",
        "plain words, with punctuation.",
        "  runs \t\tof\n\nblanks\r\n\fend ",
        "\t",
        "春茶季特别报道",
        "从龙井村到Jiuxi九溪 2016-05-01 10:00",
        "一，二。三、「四」《五》！？",
        "non\u00A0breaking\u00A0space 中\u00A0文",
        "\u3000全角空格\u3000",
        "emoji 🍵🍵 and 茶🍵茶 👩‍👩‍👧",
        "edges \u4DFF\u4E00\u9FCC\u9FCD\uF900 𠀀",
        "combining e\u0301 and Latin-1 caf\u00E9",
        "bad \x80 continuation",
        "truncated at the end \xE8\xAF",
        "truncated inside \xE8\xAF words",
        "overlong \xC1\x81 and \xE0\x80\xA0",
        "surrogate \xED\xA0\x80 half",
        "past the last \xF4\x90\x80\x80 code point",
        "lead bytes \xF8\x88\x80\x80\x80 and \xFF",
        "中\xE4文",
    };
    for (const std::string& text : texts)
        EXPECT_EQ(splitTextForTesting(text, false), splitTextForTesting(text, true)) << text;
}

// Every code point, after a letter, before itself and before a space, splits as
// the engine splits it.
TEST(HtmlPageText, EveryCodePointSplitsAsTheEngineSplitsIt)
{
    constexpr char32_t kBlock = 0x1000;
    for (char32_t first = 1; first <= 0x10FFFF; first += kBlock) {
        std::string text;
        for (char32_t cp = first; cp < first + kBlock && cp <= 0x10FFFF; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF)
                continue;
            text += "x" + utf8(cp) + utf8(cp) + " ";
        }
        ASSERT_EQ(splitTextForTesting(text, false), splitTextForTesting(text, true)) << "from U+" << std::hex
                                                                                      << unsigned(first);
    }
}

// Cases are written with "@" for a paragraph's worth of text and "|" where
// the cut must fall (none: no cut).
TEST(HtmlPageText, ALongPageIsCutForItsFirstScreenOnlyAfterABlockOfTheBodyOutsideTables)
{
    const std::string filler(30, 'x');
    const std::vector<std::string> cases = {
        "<body><p>@</p>|<p>@</p>",
        "<body><p>@</p>|<div>@</div>",
        "<body><h2>@</h2>|<p>@<img src=\"a.jpg\"></p><p>@</p>",
        "<BODY><P>@</P>|<P>@</P>",
        // too little of the page after it
        "<body><p>@</p><p>xx</p>",
        // the first block's end before the body's first bytes
        "<head><title>@</title></head><body><p>x</p><p>@</p>|<p>@</p>",
        // text and attribute values that are no markup
        "<body><!-- @</p> --><p>@</p>|<p>@</p>",
        "<body><script>if (a</p>b) {}</script><p>@</p>|<p>@</p>",
        "<body><textarea>@</p></textarea><p>@</p>|<p>@</p>",
        "<body><p title=\"a></p>\">@</p>|<p>@</p>",
        "<body><p title='@</p>'>@</p>|<p>@</p>",
        // a table is laid out whole: cut after it
        "<body><table><tr><td><p>@</p></td></tr></table>|<p>@</p>",
        "<body><table><tr><td><p>@</p></td></tr><p>@</p>",
        // styles or a base address further on would change the first screen
        "<body><p>@</p><p>@</p><style>p{color:red}</style>",
        "<body><p>@</p><p>@</p><LINK rel=stylesheet href=a.css>",
        "<body><p>@</p><p>@</p><base href=\"http://other/\">",
        "<body><p>@</p>|<p>@</p><!-- <style> --><script>a = '<link>'</script>",
        // no block ends, or a tag left open
        "<body>@<br>@<span>@</span>@",
        "<body><p title=\"@</p><p>@</p><p>@</p>",
    };
    for (const std::string& written : cases) {
        std::string html;
        std::size_t expected = std::string::npos;
        for (char c : written) {
            if (c == '@')
                html += filler;
            else if (c == '|')
                expected = html.size();
            else
                html += c;
        }
        EXPECT_EQ(kit::detail::firstScreenCut(html, 20), expected) << written;
    }
}

} // namespace html_page_text
