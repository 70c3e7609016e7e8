#include "tests/ui/UiTestSupport.h"

#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "platform/ui/internal/PlainTextLayout.h"
#include "platform/ui/internal/QtBridge.h"

#include <cmath>
#include <random>

using namespace ui;

namespace {

class TextMeasuring : public uitest::Test {};

TEST_F(TextMeasuring, FontsAreTheSystemFamilyAtAnySize)
{
    Font f = Font::systemFont(14);
    EXPECT_EQ(f.pointSize(), 14);
    EXPECT_EQ(f.familyName(), "Noto Sans CJK SC");
    EXPECT_FALSE(f.isBold());
    EXPECT_TRUE(Font::boldSystemFont(14).isBold());
    EXPECT_EQ(Font::systemFont(14), f); // interned
    Font futura = Font::fontWithName("Futura LT", 12);
    EXPECT_EQ(futura.familyName(), "Noto Sans CJK SC");
    EXPECT_EQ(futura.fontName(), "Futura LT");
    EXPECT_DOUBLE_EQ(futura.lineHeight(), Font::systemFont(12).lineHeight());
    // Line height grows with the size and exceeds it.
    EXPECT_GT(Font::systemFont(20).lineHeight(), Font::systemFont(10).lineHeight());
    EXPECT_GT(f.lineHeight(), 14);
    EXPECT_NEAR(f.lineHeight(), f.ascender() - f.descender() + f.leading(), 1e-9);
}

TEST_F(TextMeasuring, SingleLineIsOneLineHighAndAsWideAsItsAdvance)
{
    Font f = Font::systemFont(12);
    Size s = measureText("10000000", f);
    EXPECT_NEAR(s.height, f.lineHeight(), 1e-6);
    EXPECT_GT(s.width, 0);
    EXPECT_NEAR(s.width, f.widthOf("10000000"), 1e-9);
    // Twice the text is twice as wide; nothing is rounded.
    Size twice = measureText("1000000010000000", f);
    EXPECT_NEAR(twice.width, 2 * s.width, 0.01);
    EXPECT_EQ(measureText("", f), Size(0, 0));
    // Explicit line breaks make lines even without a width limit.
    EXPECT_NEAR(measureText("a\nb\nc", f).height, 3 * f.lineHeight(), 1e-6);
}

TEST_F(TextMeasuring, WrappingAddsLinesAndAHeightLimitCapsThem)
{
    Font f = Font::systemFont(14);
    const std::string text = "会员可以在论坛里发帖、回复，也可以在商城里购买商品，积分可以兑换礼品。";
    Size one = measureText(text, f);
    double lh = f.lineHeight();
    ASSERT_NEAR(one.height, lh, 1e-6);

    // A third of the width needs at least three lines; every line fits the width.
    double width = std::ceil(one.width / 3);
    Size wrapped = measureText(text, f, {width, kUnboundedSize});
    int lines = static_cast<int>(std::lround(wrapped.height / lh));
    EXPECT_GE(lines, 3);
    EXPECT_NEAR(wrapped.height, lines * lh, 1e-6);
    EXPECT_LE(wrapped.width, width);

    // Two lines' height keeps two lines; a limit below one line keeps one.
    Size capped = measureText(text, f, {width, 2 * lh});
    EXPECT_NEAR(capped.height, 2 * lh, 1e-6);
    EXPECT_NEAR(measureText(text, f, {width, lh * 0.5}).height, lh, 1e-6);
    // A limit computed as 3 x line height keeps exactly three lines.
    EXPECT_NEAR(measureText(text, f, {width, 3 * lh}).height, 3 * lh, 1e-6);

    // Truncating modes keep one line and at most the width.
    Size tail = measureText(text, f, {width, kUnboundedSize}, LineBreakMode::TruncateTail);
    EXPECT_NEAR(tail.height, lh, 1e-6);
    EXPECT_LE(tail.width, width);

    // A long word without spaces still wraps under word wrap.
    Size longWord = measureText("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", f, {60, kUnboundedSize});
    EXPECT_GT(longWord.height, lh);
}

TEST_F(TextMeasuring, AttributedTextMeasuresEachRunInItsFont)
{
    AttributedString s("合计：¥128.00");
    s.addFont({0, 3}, Font::systemFont(10));
    s.addFont({3, 8}, Font::systemFont(14));
    s.addForegroundColor({0, 3}, Color::hex("a0a0a0"));
    ASSERT_EQ(s.runs().size(), 2u);
    EXPECT_EQ(s.runs()[0].range, (TextRange{0, 3}));
    EXPECT_EQ(s.attributesAt(1).foregroundColor, Color::hex("a0a0a0"));
    EXPECT_FALSE(s.attributesAt(4).foregroundColor.has_value());

    Size whole = measureText(s);
    double expectedWidth = Font::systemFont(10).widthOf("合计：") + Font::systemFont(14).widthOf("¥128.00");
    EXPECT_NEAR(whole.width, expectedWidth, 0.5);
    EXPECT_NEAR(whole.height, Font::systemFont(14).lineHeight(), 0.5);

    // Ranges count UTF-16 units: an emoji is two.
    AttributedString e("a😀b");
    EXPECT_EQ(e.length(), 4u);
    e.addForegroundColor({1, 2}, Color::red());
    EXPECT_EQ(e.attributesAt(2).foregroundColor, Color::red());
    EXPECT_FALSE(e.attributesAt(3).foregroundColor.has_value());
    // Out-of-range attributes are clamped, not a crash.
    e.addForegroundColor({3, 100}, Color::blue());
    EXPECT_EQ(e.attributesAt(3).foregroundColor, Color::blue());
}

TEST_F(TextMeasuring, LabelSizesToWholePointsAndHonoursNumberOfLines)
{
    auto label = Label::make();
    label->setFont(Font::systemFont(15));
    label->setText("一段很长很长的说明文字，需要折成好几行才能显示完整的内容");
    Size natural = measureText(label->text(), label->font());
    Size fit = label->sizeThatFits({100, 0});
    EXPECT_EQ(fit.width, std::ceil(natural.width)); // one line ignores the width
    EXPECT_EQ(fit.height, std::ceil(natural.height));

    label->setNumberOfLines(0);
    Size many = label->sizeThatFits({100, 0});
    EXPECT_LE(many.width, 100);
    EXPECT_GT(many.height, 2 * label->font().lineHeight());

    label->setNumberOfLines(2);
    Size two = label->sizeThatFits({100, 0});
    EXPECT_EQ(two.height, std::ceil(2 * label->font().lineHeight()));

    label->setText("");
    EXPECT_EQ(label->sizeThatFits({100, 0}), Size(0, 0));
}

// Measuring takes a shorter road than the layout a label paints; both must
// break the same lines to the same size.
TEST_F(TextMeasuring, MeasuredTextIsLaidOutAsItIsPainted)
{
    const char* texts[] = {
        "托朋友从龙井村带回来的明前茶，芽头很整齐。85度水温，玻璃杯下投，汤色嫩绿，豆花香很明显。",
        "路线：龙井村—十里琅珰—云栖竹径—九溪烟树，全程约12公里（iPhone拍摄）",
        "plumgrove members' platform, a community forum joined with a shop",
        "第一段\n第二段 with words\n\n第四段🍵",
    };
    const Font fonts[] = {Font::systemFont(14), Font::boldSystemFont(17)};
    for (const char* text : texts)
        for (const Font& font : fonts)
            for (double width : {60.0, 200.0, 333.0, kUnboundedSize})
                for (TextWrap wrap : {TextWrap::Word, TextWrap::Char, TextWrap::None}) {
                    TextLayoutOptions options;
                    options.maxSize = {width, kUnboundedSize};
                    options.wrap = wrap;
                    SCOPED_TRACE(std::string(text) + " at " + std::to_string(width));
                    TextLayoutResult measured = layoutText(text, font, options);
                    TextLayoutResult painted =
                        detail::buildTextLayout(AttributedString(text), font, options, Color::black())->result;
                    EXPECT_EQ(measured.lineCount, painted.lineCount);
                    EXPECT_EQ(measured.size, painted.size);
                }
}

// Plain text measured from kept advances must come out exactly as Qt lays it
// out, wherever that road is taken; texts it cannot follow go to Qt.
class KeptAdvances : public TextMeasuring {
protected:
    // Compares where kept advances answer; says whether they did.
    static bool answersAsQt(const std::string& text, const Font& font, const TextLayoutOptions& options)
    {
        auto kept = detail::layoutPlainText(text, font, options);
        if (!kept)
            return false;
        TextLayoutResult qt = layoutText(AttributedString(text), font, options);
        EXPECT_EQ(kept->size, qt.size) << text << " at " << options.maxSize.width;
        EXPECT_EQ(kept->lineCount, qt.lineCount) << text << " at " << options.maxSize.width;
        EXPECT_EQ(kept->truncated, qt.truncated) << text << " at " << options.maxSize.width;
        return true;
    }
    static TextLayoutOptions options(double width, TextWrap wrap, double height = kUnboundedSize, int maxLines = 0)
    {
        TextLayoutOptions o;
        o.maxSize = {width, height};
        o.wrap = wrap;
        o.maxLines = maxLines;
        return o;
    }
    static std::vector<Font> fonts()
    {
        return {Font::systemFont(10),   Font::systemFont(14),     Font::boldSystemFont(17),
                Font::systemFont(13.5), Font::boldSystemFont(14), Font::boldSystemFont(10)};
    }
};

TEST_F(KeptAdvances, BreakLinesAsQtAcrossTextsAndWidths)
{
    struct Case {
        const char* text;
        bool kept; // whether the kept advances answer at 14 points
    };
    const Case cases[] = {
        {"托朋友从龙井村带回来的明前茶，芽头很整齐。85度水温，玻璃杯下投，汤色嫩绿，豆花香很明显。", true},
        {"路线：龙井村—十里琅珰—云栖竹径—九溪烟树，全程约12公里，累计爬升500米。", true},
        {"“引号”和‘单引号’、《书名》【括号】「角括号」……省略号，·间隔号～", true},
        {"　　首行缩进的段落，后面跟着　全角空格和 半角空格   以及结尾的空格   ", true},
        {"1234567890123456789012345678901234567890 2024-05-01 12:30 50% $100 #3 (7) [8] {9}", true},
        {"第一段\n第二段\r\n\n第四段\r第五段\u2028第六段\u2029", true},
        {"12345678901234567890一二三四五六七八九十12345678901234567890", true},
        {"——破折号连用", false},
        {"plumgrove members' platform, a community forum joined with a shop", true},
        {"周末约了朋友（7座SUV），用的是iPhone 15 Pro Max。“Yes,” he said: 'AV.' Type-safe…", true},
        {"office flyer", false}, // ligatures
        {"喝茶🍵", false},
        {"e\u0301", false},
        {"", true},
    };
    const double widths[] = {1, 14, 15.5, 30.3, 60, 99.99, 100.015625, 200, 333, kUnboundedSize};
    for (const Font& font : fonts())
        for (const auto& c : cases)
            for (double width : widths)
                for (TextWrap wrap : {TextWrap::Word, TextWrap::Char, TextWrap::None}) {
                    const bool kept = answersAsQt(c.text, font, options(width, wrap));
                    if (font == Font::systemFont(14)) {
                        EXPECT_EQ(kept, c.kept) << c.text;
                    }
                    // Cut by height and by a line count.
                    answersAsQt(c.text, font, options(width, wrap, 2.5 * font.lineHeight()));
                    answersAsQt(c.text, font, options(width, wrap, kUnboundedSize, 2));
                }
}

// Every pair of the characters that take kept advances (with ideographs), alone
// and after an ideograph, measures as Qt shapes it: no kerning is missed.
TEST_F(KeptAdvances, PairsMeasureAsShaped)
{
    std::vector<std::string> chars;
    auto add = [&](char32_t from, char32_t to) {
        for (char32_t c = from; c <= to; ++c)
            chars.push_back(toUtf8(std::u16string(1, static_cast<char16_t>(c))));
    };
    add(0x20, 0x7e);
    add(0x3000, 0x303f);
    add(0xff01, 0xff5e);
    for (char32_t c : {0xb7, 0x2014, 0x2018, 0x2019, 0x201c, 0x201d, 0x2026, 0x4e00, 0x8336, 0x9f98, 0x3400})
        add(c, c);
    for (const Font& font : {Font::systemFont(14), Font::boldSystemFont(17)}) {
        int kept = 0;
        for (const auto& a : chars)
            for (const auto& b : chars)
                for (const char* before : {"", "茶"})
                    kept += answersAsQt(before + a + b, font, options(kUnboundedSize, TextWrap::None));
        EXPECT_GT(kept, 20000) << font.pointSize();
    }
}

// Random texts of those characters and spaces at random widths, in sizes where
// many glyphs' ink reaches past their advance.
TEST_F(KeptAdvances, RandomTextsBreakAsQt)
{
    const std::u16string alphabet = u"AVTWYafiflyxkgPhonesSU.,;:'\"*-    　　略号括角引书名宁暗勿亮三找景柳枝游船断桥都可以茶的一是了我不在人有这中大为上个，。、：；！？（）“”《》…—·　  0123456789,.:;!?()%+-/@#";
    std::mt19937 random(7);
    int kept = 0;
    for (const Font& font : fonts())
        for (int i = 0; i < 150; ++i) {
            std::u16string text;
            const int length = 1 + static_cast<int>(random() % 60);
            for (int k = 0; k < length; ++k)
                text.push_back(alphabet[random() % alphabet.size()]);
            const double width = 1 + static_cast<double>(random() % 40000) / 100;
            for (TextWrap wrap : {TextWrap::Word, TextWrap::Char})
                kept += answersAsQt(toUtf8(text), font, options(width, wrap));
        }
    EXPECT_GT(kept, 1500);
}

TEST_F(TextMeasuring, Utf16Helpers)
{
    EXPECT_EQ(utf16Length("abc"), 3u);
    EXPECT_EQ(utf16Length("中文"), 2u);
    EXPECT_EQ(utf16Length("😀"), 2u);
    EXPECT_EQ(replaceUtf16Range("a😀b", {1, 2}, "x"), "axb");
    EXPECT_EQ(replaceUtf16Range("abc", {5, 2}, "d"), "abcd");
    EXPECT_EQ(utf16Substring("中文字", {1, 1}), "文");
}

TEST_F(TextMeasuring, ColoursFromDesignValues)
{
    EXPECT_EQ(Color::hex("f7943d"), Color::rgb(0xf7, 0x94, 0x3d));
    EXPECT_EQ(Color::hex("#F7943D"), Color::hex(0xf7943d));
    EXPECT_EQ(Color::hex("xyz"), Color::clear());
    EXPECT_EQ(Color::rgb(0, 183, 241).hexString(), "00b7f1");
    EXPECT_EQ(Color::white(0.1, 0.5).a, 0.5);
}

} // namespace
