// The web view's page: how its text splits into the layout's words and spaces.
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

} // namespace html_page_text
