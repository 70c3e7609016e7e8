// The web view's page: how its text splits into the layout's words and
// spaces, where a long page is cut for its first screen, and where one past
// what a page may cost is cut.
#include "platform/kit/internal/HtmlNesting.h"
#include "platform/kit/internal/HtmlPage.h"
#include "platform/kit/internal/StyleSheets.h"

#include "platform/foundation/Strings.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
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
    const kit::detail::PageBounds bounds{
        .bytes = 200, .elements = 8, .words = 12, .styleMatches = 20, .ancestors = 1000};
    const std::string filler(60, 'x');
    const std::vector<std::string> cases = {
        "<p>a b</p><p>@</p>",
        // words: each blank and Chinese character one
        "<p>一二三四五六</p>|<p>七八九十一二三</p>",
        "<p>a  b</p>|<p>c d e f g h</p>",
        "<p>a b c d e f</p>|<p>g h i j k l m</p>",
        // text that makes no words: comments, a script, attribute values
        "<!-- a b c d e f g h i j k l m --><p title=\"a b c d e f g h i j k l m\">x</p>"
        "<script>a b c d e f g h i j k l m</script>",
        // but other raw text does, a style sheet's too
        "<p>a</p>|<style>a b c d e f g h i j k l m {}</style>",
        "<p>a</p>|<title>a b c d e f g h i j k l m</title>",
        // elements
        "<p>a</p><p>b</p><p>c</p><p>d</p><p>e</p><p>f</p><p>g</p><p>h</p>|<p>i</p>",
        "<div><i>a</i><i>b</i></div><div><i>c</i></div>|<div><i>d</i><i>e</i><i>f</i></div>",
        // and those the parser makes again of formatting left open, each time
        "<div><b><i><u></div><p>a</p>|<p>b</p>",
        // bytes, at a tag or after the last one
        "<p>@@</p>|<p>@@</p>",
        "<p>@</p>|@@@",
        "<p>@</p><p>@</p>|<!-- @@@ -->",
        // elements times selectors
        "<style>p,div{}i{}</style><p>a</p><p>b</p><p>c</p><p>d</p><p>e</p>|<p>f</p>",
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
    const kit::detail::PageBounds bounds{
        .bytes = 1000, .elements = 8, .words = 100, .styleMatches = 20, .ancestors = 1000};
    const std::vector<std::string> cases = {
        // declarations, comments and double-quoted strings hold no selectors
        "<style>p { font-family: \"PingFang SC\", Arial, sans-serif; color: rgba(0, 0, 0, 0.8) } /* a, b, c */ "
        "b[title=\"a, b, c\"] {}</style><p>a</p><p>b</p><p>c</p><p>d</p><p>e</p><p>f</p>",
        // a brace or "/*" in a string is the string's: the rules after it count
        "<style>b[title=\"{\"] {} a,a,a,a,a,a,a,a {}</style><p>a</p>|<p>b</p>",
        "<style>b[title='/*'] {} a,a,a,a,a,a,a,a {}</style><p>a</p>|<p>b</p>",
        // nor do at-rules but "@media", whose rules count
        "<style>@font-face { font-family: a, b, c, d } @import url(a,b,c,d); @media screen { p, b, u {} i {} }</style>"
        "<p>a</p><p>b</p><p>c</p><p>d</p>|<p>e</p>",
        // as the engine reads a list: parentheses and single quotes keep no comma
        "<style>p:not(.a, .b, .c) {} b[title='x, y'] {} u, s {}</style><p>a</p>|<p>b</p>",
        // a '}' that closes nothing drops the rule it falls in: no list is read twice
        "<style>a,a}a,a}a,a}a,a}a,a}a,a}{} p {}</style><p>a</p><p>b</p><p>c</p><p>d</p><p>e</p><p>f</p><p>g</p>",
        // "@media" nested deep: the sheet is refused
        "<p>a</p>|<style>@media a{@media a{@media a{@media a{@media a{@media a{@media a{@media a{@media a{"
        "@media a{@media a{@media a{@media a{@media a{@media a{@media a{@media a{p{}</style>",
        "<style>@media a{@media b{p{}}}</style><p>a</p><p>b</p><p>c</p><p>d</p><p>e</p><p>f</p><p>g</p>",
    };
    for (const std::string& written : cases) {
        const auto [html, expected] = page(written, "");
        EXPECT_EQ(kit::detail::boundedCut(html, bounds), expected) << written;
    }
}

// Each page nests exactly as deep as said.
void expectNesting(const std::vector<std::pair<std::string, int>>& cases)
{
    for (const auto& [html, depth] : cases) {
        EXPECT_TRUE(kit::detail::nestsDeeperThan(html, depth - 1)) << html;
        EXPECT_FALSE(kit::detail::nestsDeeperThan(html, depth)) << html;
    }
}

// The engine's work per element grows with the elements above it: tables
// and lists hold levels whose tags are often left out, so each counts them.
TEST(HtmlPageText, NestingCountsATableFourLevelsAListTwoAndNoElementWhoseEndIsOftenImplied)
{
    const std::vector<std::pair<std::string, int>> cases = {
        {"<div><div></div><div><span>x</span></div></div>", 3},
        {"<p><p><li><li><td><tr><br><img src=a.png><!-- <div><div> --><hr></p>", 0},
        {"<script><div><div></script><style><div></style><i></i>", 1},
        {"<table><tr><td>x</td></tr></table>", 4},
        {"<table><tbody><tr><td><table><tr><td>x</table><div></div>", 8},
        {"<ul><li><ol><li>x</li></ol></li></ul>", 4},
        {"<dl><dt>a<dd><div>b</div></dl>", 3},
    };
    expectNesting(cases);
}

// Elements nest as the parser builds them: an element left open ends with
// the paragraph, item, cell or block around it, but formatting elements left
// open are opened again by the parser, each alike only thrice (<font> again
// and again), each with its own attributes every time (the page really nests).
TEST(HtmlPageText, NestingFollowsTheTreeTheParserBuilds)
{
    const std::vector<std::pair<std::string, int>> cases = {
        {"<p><span>a<p><span>b<p><span>c<p><span>d", 1},
        {"<div><span>a</div><div><span>b</div><div><span>c</div>", 2},
        {"<ul><li><span>a<li><span>b<li><span>c</ul><span>d", 3},
        {"<table><tr><td><span>a<td><span>b<td><span>c</table><i>d", 5},
        {"<p>a<div>b</p><span>c", 2},
        {"<span>a</div></span><span>b", 1},
        {"<h1><span>a<h2>b", 3},
        {"<div/><div/>x", 2},
        {"<svg><path/><path/><g><path/></g></svg><svg/>", 2},
        // svg's and math's elements hold HTML's where they say so, and their
        // <title> or <style> holds markup; "/>" ends no HTML element's raw text
        {"<svg><title><div><div>x", 4},
        {"<svg><desc><span><svg><style><div>x", 5},
        {"<math><mi><b><i>x", 4},
        {"<math><annotation-xml encoding=text/html><div>x", 3},
        {"<math><annotation-xml><div>x", 2},
        {"<style/><div><div></style><span>x", 1},
        {"<form><div></form><span>x", 3},
        // formatting elements
        {"<p><font>a<p><font>b<p><font>c<p><font>d<p><font>e<p><font>f", 4},
        {"<p><font color=1>a<p><font color=2>b<p><font color=3>c<p><font color=4>d<p><font color=5>e", 5},
        {"<p><b>a</p>\n<p><b>b</p>\n<p><b>c</p>\n<p>d", 3},
        {"<p><b>a</p><p><b>b</p><p><b>c</p><p>d", 3},
        {"<b><div></b><div></b><div></b>x", 3},
        {"<table><tr><td><b>a</td><td>b</table>", 5},
        {"<a>x<a>y<a>z", 1},
    };
    expectNesting(cases);
}

// The elements above each element, and an eighth of those above each piece
// of text, count against the bound; cases are written as above, without filler.
TEST(HtmlPageText, ElementsAboveEachElementAndWordCountAgainstTheBound)
{
    const kit::detail::PageBounds bounds{
        .bytes = 1000, .elements = 100, .words = 100, .styleMatches = 1000, .ancestors = 20};
    const std::vector<std::string> cases = {
        // the same elements at the top level: nothing above them
        "<p>a</p><p>b</p><p>c</p><p>d</p><p>e</p><p>f</p><p>g</p><p>h</p><p>i</p>",
        // 1 + 2 + 3 above the divs, 3 above each paragraph
        "<div><div><div><p>a</p><p>b</p><p>c</p><p>d</p>|<p>e</p></div></div></div>",
        // 2 + 2 + 4 + 4 above the lists and items, 4 above each paragraph
        "<ol><li><ul><li><p>a</p>|<p>b</p><p>c</p></ul></ol>",
        // 40 pieces of text 4 deep
        "<div><div><div><div><p>a</p>|<p>b c d e f g h i j k l m n o p q r s t</p>",
        // 1 + 2 + 3 above the formatting elements, and each time the parser makes them again
        "<p><b><i><u>a</p><p>b</p><p>c</p>|<p>d</p><p>e</p>",
        // no block ends before the bound
        "<div><div><div><div><div>a b c d e f g h i j k l m n o p q r s t u v w x y z</div>#",
        "<table><tr><td><div><p>a</p><p>b</p><p>c</p><p>d</p></div></table>#",
    };
    for (const std::string& written : cases) {
        const auto [html, expected] = page(written, "");
        EXPECT_EQ(kit::detail::boundedCut(html, bounds), expected) << written;
    }
}

} // namespace html_page_text

namespace html_page_styles {

using kit::detail::plainStyleSheet;

std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// A style sheet reaches the engine only as rules written back plain: each
// case is a sheet and what the engine is given of it.
TEST(HtmlPageStyles, AStyleSheetReachesTheEngineAsPlainRules)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"p { color: red }", "p{ color: red }\n"},
        // comments go, however they end, but none starts in a string; what a drop joins starts none
        {"/* a */ p /* b */ { x: 1 /* c */ }", "p{ x: 1  }\n"},
        {"\n/* a, b { c }", ""},
        {"/**/a/*", ""},
        {"a { content: \"/*\" } /* x */ b {}", "a{ content: \"/\\2a \" }\nb{}\n"},
        {"x//**/*{*/ a {}", "x/ *{}\n"},
        // the text is valid UTF-8
        {"p\xff { content: 'a\xfe' }", "p\uFFFD{ content: 'a\uFFFD' }\n"},
        {std::string("p { a: \0 }", 10), "p{ a: \uFFFD }\n"},
        // a '}' that closes nothing goes with the rule it falls in
        {"a}b{c}", "b{c}\n"},
        {"} p {x} }", "p{x}\n"},
        // selectors: blanks run together; blank ones and those of many parts go
        {"a\n\t>  b,\n c , ,d{}", "a > b,c,d{}\n"},
        {"a b c d e f g h i j k l m n o p q, r{}", "r{}\n"},
        {"{x}", ""},
        // the engine splits lists in brackets and strings too: a rule whose list a selector left out
        // would leave open goes whole
        {"[,b c d e f g h i j k l m n o p q r]{x} p{y}", "p{y}\n"},
        {"a[title='x,y'], p:not(.a, .b), q\\,r {x}", "a[title='x,y'],p:not(.a,.b),q\\,r{x}\n"},
        // "@media" stays with its rules, the first 512 blocks of a page; other at-rules go with their blocks
        {"@import url(a.css); @font-face { src: url(a) } @MEDIA screen { p {x} } @page { margin: 0 } i {}",
         "@media screen {p{x}\n}\ni{}\n"},
        {"@mediax a { p {} }", ""},
        {"@media a;{p{}} i{}", "i{}\n"},
        {"p{} @media (min-width:1px)", "p{}\n"},
        // a media query the engine's reader would throw at (a '(' left open) goes with its block
        {"@media screen and (a)) { p {x} } i {}", "i{}\n"},
        {"@media a, ( , b) { p {} } @media (min-width: 1px) and (color), print { q {} }",
         "@media (min-width: 1px) and (color), print {q{}\n}\n"},
        {repeated("@media a{p{}}", 600), repeated("@media a {p{}\n}\n", 512)},
        // a block left open ends with the sheet; one inside declarations goes with the declaration it starts
        {"@media a { p { x", "@media a {p{ x}\n}\n"},
        {"a { color: red; b { c: d } e: f }", "a{ color: red; e: f }\n"},
        // a brace or ';' in a string, an unquoted url, an escape or brackets is no rule's: it is written
        // as an escape, which the engine reads past
        {"i { content: \"} u, s {\" }", "i{ content: \"\\7d  u, s \\7b \" }\n"},
        {"a[title=\"{\"] {x} p {y}", "a[title=\"\\7b \"]{x}\np{y}\n"},
        {"i { content: '\\\'{;' } p {y}", "i{ content: '\\\'\\7b \\3b ' }\np{y}\n"},
        {".a\\{b {x} .c\\7d  {y} p {z}", ".a\\00007bb{x}\n.c\\7d{y}\np{z}\n"},
        {"i { background: url( a{b};.png ) } p {y}", "i{ background: url( a\\7b b\\7d \\3b .png ) }\np{y}\n"},
        {"a:not([title={]) {x} p {y}", "a:not([title=\\00007b]){x}\np{y}\n"},
        {"@import \"a;b\"; p {y}", "p{y}\n"},
        // a line break ends a string; the sheet's end closes a string, url or bracket, which hold the rest
        {"i { content: \"{\n} p {y}", "i{ content: \"\\7b \"\n}\np{y}\n"},
        {"i { content: \"{ } p {y}", "i{ content: \"\\7b  \\7d  p \\7b y\\7d \"}\n"},
        {"a { x: ( } p {y}", "a{ x: ( \\00007d p \\00007by\\00007d)}\n"},
        {"a { x: url(b } p {y}", "a{ x: url(b \\7d  p \\7b y\\7d )}\n"},
    };
    for (const auto& [sheet, plain] : cases)
        EXPECT_EQ(plainStyleSheet(sheet), plain) << sheet;
}

// What the engine is given reads back as itself, so each step of its reading
// moves past one rule: it holds no "/*", is valid UTF-8 and balances its
// braces, whatever it was written from; here every piece of an awkward sheet.
TEST(HtmlPageStyles, APlainStyleSheetReadsBackAsItself)
{
    const char text[] = "@media a{/*x*/p{a:b}}}\n/*/ x} y{@import \"{\";@MEDIA{ i{ c:d{e} }} \xe4\xb8 s, \"t,{\" "
                        "{u:v\0w} @font-face{x} a/**//**/*b{ @media b{@media c{q{";
    const std::string awkward(text, sizeof text - 1);
    for (std::size_t begin = 0; begin < awkward.size(); ++begin) {
        for (std::size_t end = begin + 1; end <= awkward.size(); ++end) {
            const std::string sheet = awkward.substr(begin, end - begin);
            const std::string plain = plainStyleSheet(sheet);
            ASSERT_EQ(plain.find("/*"), std::string::npos) << sheet;
            int depth = 0;
            char32_t cp = 0;
            for (std::size_t i = 0; i < plain.size();) {
                const std::size_t length = fnd::utf8SequenceAt(plain, i, cp);
                ASSERT_TRUE(length > 0 && cp != 0) << sheet;
                depth += plain[i] == '{' ? 1 : plain[i] == '}' ? -1 : 0;
                ASSERT_GE(depth, 0) << sheet;
                i += length;
            }
            ASSERT_EQ(depth, 0) << sheet;
            ASSERT_EQ(plainStyleSheet(plain), plain) << sheet;
        }
    }
}

// A rule with a brace, ';' or "/*" in a string, an attribute selector, an
// escaped name or a url hides none of the rules after it: each sheet sets its
// paragraph 45 px high first and 123 px last.
TEST(HtmlPageStyles, ARuleWithABraceInAStringOrEscapeKeepsTheRulesAfterIt)
{
    const std::vector<std::pair<const char*, std::string>> sheets = {
        {"a '{' in a string", "i::before { content: \"{\" }"},
        {"a '}' in a string", "i::after { content: '}' }"},
        {"an attribute selector", "a[title=\"{\"] { color: red }"},
        {"an escaped class", ".a\\{b { color: red }"},
        {"a comment's start in a string", "a[href$=\"/*\"] { color: red }"},
        {"an escaped quote before a brace", "i::before { content: \"\\\"{\" }"},
        {"a string a line break ends", "i::before { content: \"{\n}"},
        {"a url", "i { background: url(a{b}.png) }"},
        {"a ';' in an at-rule's string", "@import \"a;b\";"},
    };
    for (const auto& [shape, rule] : sheets) {
        const std::string html = "<style>p{height:45px;margin:0}" + rule + " p{height:123px}</style><p>x</p>";
        kit::detail::HtmlPage page(html, "http://pages.invalid/", {});
        page.layout(320, 480);
        EXPECT_EQ(page.bodyOffsetHeight(), 123) << shape;
    }
}

// Pages whose style sheets stalled the engine show, with the rules they may
// afford. Each but the first sets its paragraph 45 px high, and 123 px in its
// last rule, which applies unless the rules before it cost all the page may.
TEST(HtmlPageStyles, PagesWhoseSheetsStalledTheEngineShow)
{
    // A comment left open second in its sheet, broken bytes for an "@media"
    // rule's name and '{', a rule, an "@media" with no block, no end tag.
    const std::string openComment = "<html><head><meta charset=\"utf-8\"><title>物流信息</title><style>\n/* a, b, c "
                                    "@\xff\xfe\xfd\xc0 screen and (max-width:640px) \xf8\xe0 p, li { margin: 0 }\n"
                                    ".note p, .note li{color:rgba(51,51,51,0.6);text-shadow:0 1px rgba(255,255,255,"
                                    "0.5);font-family:\"PingFang SC\",\"Helvetica Neue\",Arial,sans-serif}\n"
                                    "@media (min-width:1px)";
    kit::detail::HtmlPage open(openComment, "http://pages.invalid/", {});
    open.layout(320, 480);
    EXPECT_EQ(open.title(), "物流信息");
    EXPECT_EQ(open.bodyOffsetHeight(), 0);

    const std::string first = "<style>p{height:45px;margin:0}", last = "p{height:123px}</style>";
    const std::vector<std::tuple<const char*, std::string, double>> pages = {
        {"'}'s before their rules' '{'", first + repeated("a}b{c}", 100'000) + last + "<p>x</p>", 45},
        {"a selector of many parts", first + "x" + repeated(" a", 50'000) + "{color:red}" + last + "<p>x</p>", 123},
        {"a selector that retries every ancestor of a deep page",
         first + "b div div div div div{height:1px}" + last + repeated("<div>", 300) + "<p>x</p>" +
             repeated("</div>", 300),
         123},
        {"a pseudo-class read again, level by level, at every element",
         first + repeated(":not(", 4000) + ".x" + repeated(")", 4000) + "{height:1px}" + last + "<p>" +
             repeated("<i>x</i>", 1000) + "</p>",
         123},
    };
    for (const auto& [shape, html, height] : pages) {
        kit::detail::HtmlPage page(html, "http://pages.invalid/", {});
        page.layout(320, 480);
        EXPECT_EQ(page.bodyOffsetHeight(), height) << shape;
    }
}

// A sheet the style budget cuts short says so once in the log: which sheet
// of which page, and how many of its rules it leaves out; one it leaves
// whole says nothing.
TEST(HtmlPageStyles, ASheetPastTheStyleBudgetSaysWhatItLeavesOut)
{
    const pgtest::LogCapture log;
    const std::string html = "<style>p{height:45px;margin:0}</style><style>" + repeated("a}b{c}", 100'000) +
                             "p{height:123px}</style><p>x</p>";
    kit::detail::HtmlPage page(html, "http://pages.invalid/a?token=secret", {});
    page.layout(320, 480);
    ASSERT_EQ(page.bodyOffsetHeight(), 45);
    std::vector<std::string> lines;
    for (const std::string& line : log.lines())
        if (line.find("style sheet") != std::string::npos)
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    const std::string& line = lines.front();
    EXPECT_NE(line.find("http://pages.invalid/a?token=***: style sheet 2 leaves out "), std::string::npos) << line;
    const std::size_t from = line.find("leaves out ") + 11;
    const std::size_t left = std::stoul(line.substr(from));
    EXPECT_GT(left, 0u) << line;
    EXPECT_LT(left, 100'001u) << line;
    EXPECT_NE(line.find(" of its 100001 rules"), std::string::npos) << line;
}

} // namespace html_page_styles
