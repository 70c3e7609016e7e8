#include "platform/ui/internal/PlainTextLayout.h"

#include "platform/ui/internal/LineStack.h"
#include "platform/ui/internal/QtBridge.h"

#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QRawFont>

#include <array>
#include <climits>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ui::detail {

namespace {

// Advances are in Qt's fixed point (1/64 point), summed as Qt sums them.
using Fixed = std::int32_t;

constexpr char16_t kIdeographicSpace = 0x3000;

bool isParagraphEnd(char32_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }
bool isSpace(char16_t c) { return c == u' ' || c == kIdeographicSpace; }

// Characters that Noto Sans CJK neither kerns with one another (but for the
// pairs below) nor substitutes: no Latin letters, combining marks or symbols
// outside the CJK and ASCII punctuation blocks.
bool mayTakeKeptAdvance(char16_t c)
{
    if (c >= 0x20 && c <= 0x7e)
        return !((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'));
    if (c >= 0x3000 && c <= 0x303f)
        return !(c >= 0x302a && c <= 0x302f) && !(c >= 0x3031 && c <= 0x3035);
    if (c >= 0xff01 && c <= 0xff5e)
        return !(c >= 0xff21 && c <= 0xff3a) && !(c >= 0xff41 && c <= 0xff5a);
    return (c >= 0x4e00 && c <= 0x9fff) || (c >= 0x3400 && c <= 0x4dbf) || c == 0x00b7 || c == 0x2014 ||
           c == 0x2018 || c == 0x2019 || c == 0x201c || c == 0x201d || c == 0x2026;
}

// The pairs of those characters that the font kerns.
bool isKerned(char16_t a, char16_t b)
{
    switch (a) {
    case u'"':
    case u'\'':
        return b == u',' || b == u'.';
    case u',':
    case u'.':
        return b == u'"' || b == u'\'' || b == u'*';
    case u':':
    case u';':
        return b == u'*';
    case 0x2014:
        return b == 0x2014;
    default:
        return false;
    }
}

// One paragraph laid out by Qt without wrapping: its width in fixed point.
Fixed qtWidth(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font, measureDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e7);
    layout.endLayout();
    return static_cast<Fixed>(std::lround(line.naturalTextWidth() * 64));
}

// Advances of one font by character, measured by Qt the first time each is seen.
class KeptAdvances {
public:
    static constexpr Fixed kNone = -1; // the character needs the full layout

    explicit KeptAdvances(const FontData& font)
        : font_(font.layoutFont), raw_(QRawFont::fromFont(font.layoutFont)), metrics_(font.layoutFont, measureDevice()),
          ideographicSpace_(qtWidth(font_, QString(QChar(kIdeographicSpace))))
    {
    }

    Fixed advance(char16_t c)
    {
        auto& page = pages_[c >> 8];
        if (!page) {
            page = std::make_unique<std::array<Fixed, 256>>();
            page->fill(0);
        }
        Fixed& kept = (*page)[c & 0xff];
        if (kept == 0)
            kept = measure(c);
        return kept;
    }

private:
    Fixed measure(char16_t c) const
    {
        const QChar ch(c);
        if (!mayTakeKeptAdvance(c) || !raw_.supportsCharacter(ch) || metrics_.rightBearing(ch) < 0)
            return kNone;
        // Followed by a space, the character's own advance; alone, Qt adds
        // any ink past the advance at the end of the line.
        const Fixed advance = qtWidth(font_, QString(ch) + QChar(kIdeographicSpace)) - ideographicSpace_;
        if (advance <= 0 || qtWidth(font_, QString(ch)) != advance)
            return kNone;
        return advance;
    }

    QFont font_;
    QRawFont raw_;
    QFontMetricsF metrics_;
    Fixed ideographicSpace_;
    std::array<std::unique_ptr<std::array<Fixed, 256>>, 256> pages_;
};

KeptAdvances& keptAdvances(const FontData& font)
{
    static auto* tables = new std::unordered_map<const FontData*, std::unique_ptr<KeptAdvances>>();
    auto& table = (*tables)[&font];
    if (!table)
        table = std::make_unique<KeptAdvances>(font);
    return *table;
}

// UTF-8 to UTF-16 with the kept advance of every code unit (0 for paragraph
// ends); false where a character needs the full layout (or the text is not
// valid UTF-8, which Qt would show with replacement characters).
bool decode(std::string_view utf8, KeptAdvances& advances, std::u16string& text, std::vector<Fixed>& widths)
{
    char16_t previous = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        char32_t c;
        std::size_t n;
        if (b < 0x80) {
            c = b;
            n = 1;
        } else if ((b >> 5) == 0x6) {
            c = b & 0x1f;
            n = 2;
        } else if ((b >> 4) == 0xe) {
            c = b & 0x0f;
            n = 3;
        } else {
            return false; // outside the BMP or invalid
        }
        if (i + n > utf8.size())
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            const auto cont = static_cast<unsigned char>(utf8[i + k]);
            if ((cont >> 6) != 0x2)
                return false;
            c = (c << 6) | (cont & 0x3f);
        }
        if ((n == 2 && c < 0x80) || (n == 3 && (c < 0x800 || (c >= 0xd800 && c <= 0xdfff))))
            return false;
        i += n;
        const auto unit = static_cast<char16_t>(c);
        Fixed width = 0;
        if (!isParagraphEnd(c)) {
            width = advances.advance(unit);
            if (width == KeptAdvances::kNone || isKerned(previous, unit))
                return false;
        }
        text.push_back(unit);
        widths.push_back(width);
        previous = unit;
    }
    return true;
}

enum class Wrap { None, Anywhere, WordOrAnywhere };

// One paragraph broken into lines as QTextLine::layout_helper does for text
// whose glyphs have no negative right bearing (so none is ever added).
class ParagraphBreaker {
public:
    ParagraphBreaker(std::u16string_view text, const Fixed* widths, const std::vector<bool>& breakBefore)
        : text_(text), widths_(widths), breakBefore_(breakBefore)
    {
    }

    struct Line {
        Fixed width;
        std::size_t next; // where the next line starts
    };

    // The line from `from`; nothing where Qt's handling is not followed here.
    std::optional<Line> line(std::size_t from, Fixed limit, Wrap wrap) const
    {
        const bool manual = wrap == Wrap::None;
        const bool anywhere = wrap == Wrap::Anywhere;
        Fixed lineWidth = 0, wordWidth = 0, spaceWidth = 0;
        std::size_t lineLength = 0, wordLength = 0, spaceLength = 0;
        // Takes the pending word and spaces into the line unless they overflow it.
        auto full = [&] {
            if (lineLength > 0 && !manual && lineWidth + wordWidth + spaceWidth > limit)
                return true;
            lineWidth += wordWidth + spaceWidth;
            lineLength += wordLength + spaceLength;
            wordWidth = spaceWidth = 0;
            wordLength = spaceLength = 0;
            return false;
        };
        bool overflowed = false;
        std::size_t at = from;
        while (at < text_.size() && !overflowed) {
            if (isSpace(text_[at])) {
                for (; at < text_.size() && isSpace(text_[at]); ++at) {
                    spaceWidth += widths_[at];
                    ++spaceLength;
                }
                if (!manual && spaceWidth > limit)
                    return std::nullopt; // Qt cuts such spaces at the line's width
                continue;
            }
            do {
                wordWidth += widths_[at];
                ++wordLength;
                ++at;
            } while (at < text_.size() && !isSpace(text_[at]) && !breakBefore_[at] && !anywhere);
            overflowed = full();
        }
        if (!overflowed)
            full();
        if (lineLength == 0) {
            lineWidth += wordWidth;
            lineLength += wordLength;
        }
        // A word wider than the line: the line is broken anywhere instead.
        if (wrap == Wrap::WordOrAnywhere && lineWidth > limit)
            return line(from, limit, Wrap::Anywhere);
        return Line{lineWidth, from + lineLength + spaceLength};
    }

private:
    std::u16string_view text_;
    const Fixed* widths_;
    const std::vector<bool>& breakBefore_;
};

} // namespace

std::optional<TextLayoutResult> layoutPlainText(std::string_view utf8, const Font& font,
                                                const TextLayoutOptions& options)
{
    auto& advances = keptAdvances(font.data());
    std::u16string text;
    std::vector<Fixed> widths;
    text.reserve(utf8.size());
    widths.reserve(utf8.size());
    if (!decode(utf8, advances, text, widths))
        return std::nullopt;

    const Wrap wrap = options.wrap == TextWrap::None   ? Wrap::None
                      : options.wrap == TextWrap::Char ? Wrap::Anywhere
                                                       : Wrap::WordOrAnywhere;
    // As QTextLine::setLineWidth stores it.
    const double limitPoints = std::clamp(lineWidthLimitOf(options), 0.0, double(INT_MAX / 256));
    const auto limit = static_cast<Fixed>(limitPoints * 64);
    const double lineHeight = font.lineHeight();
    LineStack stack(options);
    std::vector<bool> breakBefore;
    std::vector<unsigned char> attributes;
    std::size_t start = 0;
    for (std::size_t end = 0; end <= text.size(); ++end) {
        if (end < text.size() && !isParagraphEnd(text[end]))
            continue;
        const std::u16string_view paragraph = std::u16string_view(text).substr(start, end - start);
        breakBefore.assign(paragraph.size() + 1, false);
        if (wrap == Wrap::WordOrAnywhere && !paragraph.empty()) {
            attributes.resize(paragraph.size() + 1);
            QTextBoundaryFinder finder(QTextBoundaryFinder::Line,
                                       QStringView(paragraph.data(), static_cast<qsizetype>(paragraph.size())),
                                       attributes.data(), static_cast<qsizetype>(attributes.size()));
            for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
                breakBefore[static_cast<std::size_t>(at)] = true;
        }
        const ParagraphBreaker breaker(paragraph, widths.data() + start, breakBefore);
        std::size_t from = 0;
        do {
            auto line = breaker.line(from, limit, wrap);
            if (!line)
                return std::nullopt;
            if (!stack.place(lineHeight, 0, line->width / 64.0))
                return stack.result(false);
            from = line->next;
        } while (from < paragraph.size());
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return stack.result(text.empty());
}

} // namespace ui::detail
