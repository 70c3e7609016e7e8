#include "platform/ui/internal/PlainTextLayout.h"

#include "platform/ui/internal/LineStack.h"
#include "platform/ui/internal/QtBridge.h"

#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QRawFont>

#include <array>
#include <climits>
#include <cstdint>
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

// Characters that Noto Sans CJK never substitutes: ideographs, ASCII, CJK
// and fullwidth punctuation; no combining marks.
bool mayTakeKeptAdvance(char16_t c)
{
    if (c >= 0x20 && c <= 0x7e)
        return true;
    if (c >= 0x3000 && c <= 0x303f)
        return !(c >= 0x302a && c <= 0x302f) && !(c >= 0x3031 && c <= 0x3035);
    if (c >= 0xff01 && c <= 0xff5e)
        return !(c >= 0xff21 && c <= 0xff3a) && !(c >= 0xff41 && c <= 0xff5a);
    return (c >= 0x4e00 && c <= 0x9fff) || (c >= 0x3400 && c <= 0x4dbf) || c == 0x00b7 || c == 0x2014 ||
           c == 0x2018 || c == 0x2019 || c == 0x201c || c == 0x201d || c == 0x2026;
}

// Qt shapes a paragraph in runs of one script. Outside Latin runs the font
// kerns only these pairs of those characters.
bool isKernedOutsideLatin(char16_t a, char16_t b)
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

enum class Script : std::uint8_t { Common, Latin, Han };

struct Shaped {
    Fixed width;
    qsizetype glyphs;
};

// One paragraph laid out by Qt without wrapping: its width in fixed point.
Shaped qtShaped(const QFont& font, const QString& text, bool countGlyphs = false)
{
    QTextLayout layout(text, font, measureDevice());
    QTextLine line = beginUnwrappedLine(layout);
    layout.endLayout();
    qsizetype glyphs = 0;
    if (countGlyphs)
        for (const auto& run : layout.glyphRuns())
            glyphs += run.glyphIndexes().size();
    return {static_cast<Fixed>(std::lround(line.naturalTextWidth() * 64)), glyphs};
}

Fixed qtWidth(const QFont& font, const QString& text) { return qtShaped(font, text).width; }

// What Qt's line breaking needs of a character in one font, in fixed point.
struct Glyph {
    Fixed advance = 0; // 0: not measured yet; below 0: the character needs the full layout
    Fixed ink = 0;     // how far its ink reaches past the advance (a negative right bearing, as positive)
    Fixed latinAdvance = 0; // in a Latin run, where the font sets some punctuation narrower
    Script script = Script::Common;
    bool taken() const { return advance > 0; }
};

constexpr Glyph kNotTaken{-1, 0, 0, Script::Common};

// Glyphs of one font by character, measured by Qt the first time each is seen.
class KeptAdvances {
public:
    explicit KeptAdvances(const FontData& font)
        : font_(font.layoutFont), raw_(QRawFont::fromFont(font.layoutFont)), metrics_(font.layoutFont, measureDevice()),
          ideographicSpace_(qtWidth(font_, QString(QChar(kIdeographicSpace)))),
          spaceAndLetterWidth_(qtWidth(font_, spaceAndLetter_)),
          minimumRightBearing_(std::min(0, static_cast<Fixed>(metrics_.minRightBearing() * 64)))
    {
    }

    const Glyph& glyph(char16_t c)
    {
        // Pages only for what may be taken: text of any other script keeps no table.
        if (!mayTakeKeptAdvance(c))
            return kNotTaken;
        auto& page = pages_[c >> 8];
        if (!page)
            page = std::make_unique<std::array<Glyph, 256>>();
        Glyph& kept = (*page)[c & 0xff];
        if (kept.advance == 0)
            kept = measure(c);
        return kept;
    }

    // What the font kerns between two characters in a Latin run, or nothing
    // where it joins them into one glyph. Only Latin letters and the common
    // characters that take kept advances meet here, so the table stays within
    // a few hundred squared pairs whatever a text holds.
    std::optional<Fixed> latinKerning(char16_t a, char16_t b)
    {
        const auto key = static_cast<std::uint32_t>(a) << 16 | b;
        auto it = kerning_.find(key);
        if (it == kerning_.end())
            it = kerning_.emplace(key, measureKerning(a, b)).first;
        return it->second;
    }

    // The font's most negative right bearing: Qt looks at a glyph's own only
    // when a line comes within it of its width.
    Fixed minimumRightBearing() const { return minimumRightBearing_; }

private:
    Glyph measure(char16_t c) const
    {
        const QChar ch(c);
        if (!raw_.supportsCharacter(ch))
            return kNotTaken;
        Script script;
        switch (ch.script()) {
        case QChar::Script_Common:
            script = Script::Common;
            break;
        case QChar::Script_Latin:
            script = Script::Latin;
            break;
        case QChar::Script_Han:
            script = Script::Han;
            break;
        default:
            return kNotTaken;
        }
        // Followed by a space, the character's own advance; alone, Qt adds
        // its ink past the advance at the end of the line.
        const Fixed advance = qtWidth(font_, QString(ch) + QChar(kIdeographicSpace)) - ideographicSpace_;
        const Fixed ink = -std::min(0, static_cast<Fixed>(metrics_.rightBearing(ch) * 64));
        if (advance <= 0 || qtWidth(font_, QString(ch)) != advance + ink)
            return kNotTaken;
        // Before a space and a letter (neither kerned), in a Latin run.
        const Fixed latinAdvance =
            script == Script::Han ? advance : qtWidth(font_, QString(ch) + spaceAndLetter_) - spaceAndLetterWidth_;
        return {advance, ink, latinAdvance, script};
    }

    // After a Latin letter, so that both characters are in a Latin run.
    std::optional<Fixed> measureKerning(char16_t a, char16_t b)
    {
        const QString first = QStringLiteral("x") + QChar(a);
        const Shaped pair = qtShaped(font_, first + QChar(b), true);
        if (pair.glyphs != 3)
            return std::nullopt;
        const Glyph& ga = glyph(a);
        const Glyph& gb = glyph(b);
        return pair.width - qtWidth(font_, first) - gb.latinAdvance - gb.ink + ga.ink;
    }

    QFont font_;
    QRawFont raw_;
    QFontMetricsF metrics_;
    Fixed ideographicSpace_;
    const QString spaceAndLetter_ = QStringLiteral(" x");
    Fixed spaceAndLetterWidth_;
    Fixed minimumRightBearing_;
    std::array<std::unique_ptr<std::array<Glyph, 256>>, 256> pages_;
    std::unordered_map<std::uint32_t, std::optional<Fixed>> kerning_;
};

KeptAdvances& keptAdvances(const FontData& font)
{
    static auto* tables = new std::unordered_map<const FontData*, std::unique_ptr<KeptAdvances>>();
    auto& table = (*tables)[&font];
    if (!table)
        table = std::make_unique<KeptAdvances>(font);
    return *table;
}

// UTF-8 to UTF-16 with the kept glyph of every code unit (none for paragraph
// ends); false where a character needs the full layout (or the text is not
// valid UTF-8, which Qt would show with replacement characters).
bool decode(std::string_view utf8, KeptAdvances& advances, std::u16string& text, std::vector<Glyph>& glyphs)
{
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
        Glyph glyph;
        if (!isParagraphEnd(c)) {
            glyph = advances.glyph(unit);
            if (!glyph.taken())
                return false;
        }
        text.push_back(unit);
        glyphs.push_back(glyph);
    }
    return true;
}

// Adds the kerning of a run of one script to its advances; false where Qt's
// shaping of the run is not followed here.
bool kernRun(std::u16string_view run, Glyph* glyphs, Script script, KeptAdvances& advances)
{
    for (std::size_t i = 0; i + 1 < run.size(); ++i) {
        if (script != Script::Latin) {
            if (isKernedOutsideLatin(run[i], run[i + 1]))
                return false;
            continue;
        }
        const auto kerning = advances.latinKerning(run[i], run[i + 1]);
        if (!kerning)
            return false;
        glyphs[i].advance = glyphs[i].latinAdvance + *kerning;
    }
    if (script == Script::Latin && !run.empty())
        glyphs[run.size() - 1].advance = glyphs[run.size() - 1].latinAdvance;
    return true;
}

// Splits a paragraph into runs as Qt does (a run starts at a character of
// another script; common characters join the run before them, or at the
// start the first run) and kerns each. `runStarts` gets where each character's run starts.
bool kernParagraph(std::u16string_view paragraph, Glyph* glyphs, KeptAdvances& advances,
                   std::vector<std::size_t>& runStarts)
{
    runStarts.assign(paragraph.size(), 0);
    Script script = Script::Common;
    std::size_t start = 0;
    for (std::size_t i = 0; i < paragraph.size(); ++i) {
        const Script next = glyphs[i].script;
        if (next != Script::Common && next != script) {
            if (script != Script::Common) {
                if (!kernRun(paragraph.substr(start, i - start), glyphs + start, script, advances))
                    return false;
                start = i;
            }
            script = next;
        }
        runStarts[i] = start;
    }
    return kernRun(paragraph.substr(start), glyphs + start, script, advances);
}

enum class Wrap { None, Anywhere, WordOrAnywhere };

// One paragraph broken into lines as QTextLine::layout_helper breaks it,
// including when it looks at the ink past the last glyph's advance.
class ParagraphBreaker {
public:
    ParagraphBreaker(std::u16string_view text, const Glyph* glyphs, const std::vector<bool>& breakBefore,
                     const std::vector<std::size_t>& runStarts, Fixed minimumRightBearing)
        : text_(text), glyphs_(glyphs), breakBefore_(breakBefore), runStarts_(runStarts),
          minimumRightBearing_(minimumRightBearing)
    {
    }

    struct Line {
        Fixed width;
        std::size_t next; // where the next line starts
    };

    // The line from `from`.
    Line line(std::size_t from, Fixed limit, Wrap wrap) const
    {
        constexpr Fixed kNotLooked = -1;
        const bool manual = wrap == Wrap::None;
        const bool anywhere = wrap == Wrap::Anywhere;
        Fixed lineWidth = 0, wordWidth = 0, spaceWidth = 0;
        std::size_t lineLength = 0, wordLength = 0, spaceLength = 0;
        Fixed ink = kNotLooked; // of the glyph last looked at
        std::size_t beforeWord = 0; // where the word being added starts
        bool endsInSpace = true; // as Qt starts a line
        auto inkOf = [&](std::size_t end) { return end > 0 ? glyphs_[end - 1].ink : 0; };
        auto newWidth = [&] { return lineWidth + wordWidth + spaceWidth + (ink == kNotLooked ? 0 : ink); };
        // Takes the pending word and spaces into the line unless they overflow it.
        auto full = [&] {
            if (lineLength > 0 && !manual && newWidth() > limit)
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
                // Ink does not reach past spaces: Qt forgets the bearing it looked at.
                endsInSpace = true;
                ink = kNotLooked;
                for (; at < text_.size() && isSpace(text_[at]); ++at) {
                    spaceWidth += glyphs_[at].advance;
                    ++spaceLength;
                }
                // Spaces wider than the line end it.
                overflowed = !manual && spaceWidth > limit;
                continue;
            }
            endsInSpace = false;
            // Qt takes a word a run at a time, and forgets the bearing at a new run.
            beforeWord = at;
            if (runStarts_[at] == at && at > 0)
                ink = kNotLooked;
            do {
                wordWidth += glyphs_[at].advance;
                ++wordLength;
                ++at;
            } while (at < text_.size() && !isSpace(text_[at]) && !breakBefore_[at] && !anywhere &&
                     runStarts_[at] != at);
            if (at < text_.size() && !isSpace(text_[at]) && !breakBefore_[at] && !anywhere)
                continue; // the word goes on in the next run
            const Fixed inkBefore = ink;
            if (newWidth() - minimumRightBearing_ > limit)
                ink = inkOf(at);
            overflowed = full();
            if (overflowed && inkBefore != kNotLooked)
                ink = inkBefore;
            else if (overflowed)
                if (auto previous = glyphBefore(beforeWord))
                    ink = glyphs_[*previous].ink;
        }
        if (!overflowed)
            full();
        if (ink == kNotLooked && !endsInSpace)
            ink = inkOf(at);
        if (ink != kNotLooked)
            lineWidth += ink;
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
    // The glyph Qt takes as the one before a word: at a run's start it looks up
    // the character before in the new run's glyphs, by its place in its own run.
    std::optional<std::size_t> glyphBefore(std::size_t word) const
    {
        if (word == 0)
            return std::nullopt;
        const std::size_t before = word - 1;
        const std::size_t run = runStarts_[word];
        if (runStarts_[before] == run)
            return before;
        const std::size_t taken = run + (before - runStarts_[before]);
        if (taken >= text_.size() || runStarts_[taken] != run)
            return std::nullopt;
        return taken;
    }

    std::u16string_view text_;
    const Glyph* glyphs_;
    const std::vector<bool>& breakBefore_;
    const std::vector<std::size_t>& runStarts_;
    Fixed minimumRightBearing_;
};

} // namespace

std::optional<TextLayoutResult> layoutPlainText(std::string_view utf8, const Font& font,
                                                const TextLayoutOptions& options)
{
    auto& advances = keptAdvances(font.data());
    std::u16string text;
    std::vector<Glyph> glyphs;
    text.reserve(utf8.size());
    glyphs.reserve(utf8.size());
    if (!decode(utf8, advances, text, glyphs))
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
    std::vector<std::size_t> runStarts;
    std::vector<unsigned char> attributes;
    std::size_t start = 0;
    for (std::size_t end = 0; end <= text.size(); ++end) {
        if (end < text.size() && !isParagraphEnd(text[end]))
            continue;
        const std::u16string_view paragraph = std::u16string_view(text).substr(start, end - start);
        if (!kernParagraph(paragraph, glyphs.data() + start, advances, runStarts))
            return std::nullopt;
        breakBefore.assign(paragraph.size() + 1, false);
        if (wrap == Wrap::WordOrAnywhere && !paragraph.empty()) {
            attributes.resize(paragraph.size() + 1);
            QTextBoundaryFinder finder(QTextBoundaryFinder::Line,
                                       QStringView(paragraph.data(), static_cast<qsizetype>(paragraph.size())),
                                       attributes.data(), static_cast<qsizetype>(attributes.size()));
            for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
                breakBefore[static_cast<std::size_t>(at)] = true;
        }
        const ParagraphBreaker breaker(paragraph, glyphs.data() + start, breakBefore, runStarts,
                                       advances.minimumRightBearing());
        std::size_t from = 0;
        do {
            const auto line = breaker.line(from, limit, wrap);
            if (!stack.place(lineHeight, 0, line.width / 64.0))
                return stack.result(false);
            from = line.next;
        } while (from < paragraph.size());
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    return stack.result(text.empty());
}

} // namespace ui::detail
