// The web view's page: how its text splits into the layout's words and
// spaces, where a long page is cut for its first screen, and where one past
// what a page may cost is cut.
#include "platform/kit/internal/HtmlPage.h"

#include "platform/foundation/Strings.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kit::detail {
// Pieces print as text in failures.
void PrintTo(const TextPiece& piece, std::ostream* out) { *out << (piece.space ? "space" : "word") << " \"" << piece.text << '"'; }
} // namespace kit::detail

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

// The engine may break a line between any two pieces: punctuation that may
// not start a line joins the piece before it, and an opening mark the piece
// after it, but never across a blank. Pieces are written split at "|".
TEST(HtmlPageText, PunctuationStaysOnTheSideOfTheLineItBelongsTo)
{
    const auto pieces = [](std::string written) {
        std::vector<kit::detail::TextPiece> out;
        for (std::size_t at = 0;;) {
            const std::size_t bar = written.find('|', at);
            const std::string text = written.substr(at, bar == std::string::npos ? bar : bar - at);
            out.push_back({text == " ", text});
            if (bar == std::string::npos)
                return out;
            at = bar + 1;
        }
    };
    const std::vector<std::string> cases = {
        "快|件|已|从|【杭|州|转|运|中|心】|发|出，|下|一|站|【上|海】。",
        "、|订|单|与|一|元|云|购",
        "一，|二。|三、「四」《五》！？", // runs of marks are one piece, as in the engine
        "“你|好”，|他|说：“走|吧。”",
        "价|格|(含|税):100|元,| |包|邮.",
        "竹|影·|清|风|（注）",
        "中| |，|文|￥100|元|〖二〗",
        "看|（",
    };
    for (const std::string& written : cases) {
        std::string text = written;
        std::erase(text, '|');
        EXPECT_EQ(splitTextForTesting(text, false), pieces(written)) << written;
    }
}

// A page as a case writes it: "@" for `filler` (when there is one), "|"
// where the cut must fall and "#" for a page with no place to cut (0);
// neither: no cut.
std::pair<std::string, std::size_t> page(const std::string& written, const std::string& filler)
{
    std::string html;
    std::size_t expected = std::string::npos;
    for (char c : written) {
        if (c == '@' && !filler.empty())
            html += filler;
        else if (c == '|')
            expected = html.size();
        else if (c == '#')
            expected = 0;
        else
            html += c;
    }
    return {html, expected};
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
        const auto [html, expected] = page(written, filler);
        EXPECT_EQ(kit::detail::firstScreenCut(html, 20), expected) << written;
    }
}

// What a page may cost, bounded small: cases are written with "@" for 60
// bytes of one word (none of "|" and "#": the page lies within the bounds whole).
TEST(HtmlPageText, APagePastItsBoundsIsCutAtTheLastBlockWithinThemOrNowhere)
{
    const kit::detail::PageBounds bounds{.bytes = 200, .elements = 8, .words = 12, .styleMatches = 20};
    const std::string filler(60, 'x');
    const std::vector<std::string> cases = {
        "<p>a b</p><p>@</p>",
        // words: each blank and Chinese character one
        "<p>一二三四五六</p>|<p>七八九十一二三</p>",
        "<p>a  b</p>|<p>c d e f g h</p>",
        "<p>a b c d e f</p>|<p>g h i j k l m</p>",
        // text that makes no words: comments, raw text, attribute values
        "<!-- a b c d e f g h i j k l m --><p title=\"a b c d e f g h i j k l m\">x</p>"
        "<script>a b c d e f g h i j k l m</script><style>a b c d e f g h i j k l m</style>",
        // elements
        "<p>a</p><p>b</p><p>c</p><p>d</p><p>e</p><p>f</p><p>g</p><p>h</p>|<p>i</p>",
        "<div><i>a</i><i>b</i></div><div><i>c</i></div>|<div><i>d</i><i>e</i><i>f</i></div>",
        // bytes, at a tag or after the last one
        "<p>@@</p>|<p>@@</p>",
        "<p>@</p>|@@@",
        "<p>@</p><p>@</p>|<!-- @@@ -->",
        // elements times selectors
        "<style>p, div {} i {}</style><p>a</p><p>b</p><p>c</p><p>d</p><p>e</p>|<p>f</p>",
        "<p>a</p><p>b</p><p>c</p>|<style>a,b,c,d,e,f,g {}</style>",
        // a table is laid out whole: the cut falls outside it, or nowhere
        "<p>a</p>|<table><tr><td><p>b</p></td></tr><tr><td>c d e f g h i j k l</td></tr></table>",
        "<table><tr><td>a b c d e f g h i j k l m</td></tr></table>#",
        "<br><br><br><br><br><br><br><br><br>#",
        "<span>@@@@</span>#",
    };
    for (const std::string& written : cases) {
        const auto [html, expected] = page(written, filler);
        EXPECT_EQ(kit::detail::boundedCut(html, bounds), expected) << written;
    }
}

// The selectors of a page's style sheets, as the engine makes them, count
// against its bound: cases are written as above, without filler.
TEST(HtmlPageText, OnlyTheSelectorsTheEngineMakesOfAStyleSheetCountAgainstItsBound)
{
    const kit::detail::PageBounds bounds{.bytes = 1000, .elements = 8, .words = 100, .styleMatches = 20};
    const std::vector<std::string> cases = {
        // declarations, comments and double-quoted strings hold no selectors
        "<style>p { font-family: \"PingFang SC\", Arial, sans-serif; color: rgba(0, 0, 0, 0.8) } /* a, b, c */ "
        "b[title=\"a, b, c\"] {}</style><p>a</p><p>b</p><p>c</p><p>d</p><p>e</p><p>f</p>",
        // a "/*" that dropping a comment joins starts another, as in the engine
        "<style>x//**/*{*/ a,a,a,a,a,a,a,a {}</style><p>a</p>|<p>b</p>",
        // nor do at-rules but "@media", whose rules count
        "<style>@font-face { font-family: a, b, c, d } @import url(a,b,c,d); @media screen { p, b, u {} i {} }</style>"
        "<p>a</p><p>b</p><p>c</p><p>d</p>|<p>e</p>",
        // as the engine reads a list: parentheses and single quotes keep no comma, a '}' in a value ends its rule
        "<style>p:not(.a, .b, .c) {} b[title='x, y'] {} i { content: \"} u, s {\" }</style><p>a</p>|<p>b</p>",
        // lists read again and again (each '}' before the '{' starts one), or "@media" nested deep
        "<p>a</p>|<style>a,a}a,a}a,a}a,a}a,a}a,a}{}</style>",
        "<p>a</p>|<style>@media a{@media a{@media a{@media a{@media a{@media a{@media a{@media a{@media a{"
        "@media a{@media a{@media a{@media a{@media a{@media a{@media a{@media a{p{}</style>",
        "<style>@media a{@media b{p{}}}</style><p>a</p><p>b</p><p>c</p><p>d</p><p>e</p><p>f</p><p>g</p>",
    };
    for (const std::string& written : cases) {
        const auto [html, expected] = page(written, "");
        EXPECT_EQ(kit::detail::boundedCut(html, bounds), expected) << written;
    }
}

} // namespace html_page_text
