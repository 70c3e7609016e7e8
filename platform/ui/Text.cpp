/*
 * Measures, shapes and paints text with Qt, and keeps attributed strings whose ranges count UTF-16
 * units while the text itself is stored as UTF-8. An attributed string holds ordered, touching
 * runs; an edit splits them at the ends of its range, changes the pieces and joins equal
 * neighbours again. One layouter turns the runs into Qt layouts and stacked lines, without a
 * colour for measuring and with one for painting, so both break lines alike. Plain strings try a
 * process-wide cache first, then a fast path, then the layouter. Single unwrapped lines can also
 * be shaped once and drawn repeatedly.
 */
#include "platform/ui/Text.h"
#include "platform/ui/internal/LineStack.h"
#include "platform/ui/internal/PlainTextLayout.h"
#include "platform/ui/internal/QtBridge.h"
#include "platform/ui/internal/TextMerge.h"

#include <QtGui/QGlyphRun>
#include <QtGui/QPainter>
#include <QtGui/QTextCharFormat>

#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_map>
#include <utility>

namespace ui {

// ---- UTF-16 helpers ---------------------------------------------------------

std::size_t utf16Length(std::string_view utf8)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte alone gives the sequence length. A byte that starts no sequence counts as
        // one unit and advances by one, so the loop always moves on.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
        // Four-byte sequences lie above U+FFFF and take a surrogate pair. For example, characters
        // of 2, 3 and 4 bytes count 1 + 1 + 2 = 4 units.
        n += len == 4 ? 2 : 1;
        i += static_cast<std::size_t>(len);
    }
    return n;
}

std::u16string toUtf16(std::string_view utf8)
{
    QString s = detail::qstring(utf8);
    // The size is passed along, so the copy does not stop at a zero unit inside the text.
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size()));
}

std::string toUtf8(std::u16string_view utf16)
{
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size())).toStdString();
}

namespace {

// `range` clamped to the text, as Qt offset and length.
std::pair<qsizetype, qsizetype> clampedRange(const QString& s, TextRange range)
{
    // The length is cut against what is left after the clamped location. In a text of 5 units, {3,
    // 10} becomes {3, 2} and {9, 2} becomes {5, 0}.
    auto loc = std::min<qsizetype>(static_cast<qsizetype>(range.location), s.size());
    auto len = std::min<qsizetype>(static_cast<qsizetype>(range.length), s.size() - loc);
    return {loc, len};
}

} // namespace

std::string replaceUtf16Range(std::string_view utf8, TextRange range, std::string_view replacement)
{
    QString s = detail::qstring(utf8);
    auto [loc, len] = clampedRange(s, range);
    // A range that starts past the end was clamped to an empty one at the end, so the replacement
    // is appended.
    s.replace(loc, len, detail::qstring(replacement));
    return s.toStdString();
}

std::string utf16Substring(std::string_view utf8, TextRange range)
{
    QString s = detail::qstring(utf8);
    auto [loc, len] = clampedRange(s, range);
    return s.mid(loc, len).toStdString();
}

// ---- attributes ---------------------------------------------------------------

void TextAttributes::merge(const TextAttributes& o)
{
    // Each field that should merge has to be listed here; a field added to the struct but not to
    // this list would keep its old value.
    detail::mergeSetFields(*this, o, &TextAttributes::font, &TextAttributes::foregroundColor,
                           &TextAttributes::backgroundColor, &TextAttributes::underline, &TextAttributes::underlineColor,
                           &TextAttributes::strikethrough, &TextAttributes::kern, &TextAttributes::paragraph);
}

// Gives text in which the base shows through wherever a run leaves a field unset. If the base sets
// a font and a run sets only a colour, that run ends up with both. Without attributed text, the
// plain string takes the base throughout.
AttributedString detail::overBaseAttributes(const std::optional<AttributedString>& attributed,
                                            const std::string& plain, const TextAttributes& base)
{
    if (!attributed)
        return AttributedString(plain, base);
    AttributedString out(attributed->string(), base);
    for (const auto& run : attributed->runs())
        out.addAttributes(run.range, run.attributes);
    return out;
}

// The length is computed from text_ after the move, which relies on text_ being declared before
// length_ in the class.
AttributedString::AttributedString(std::string text, TextAttributes attributes)
    : text_(std::move(text)), length_(utf16Length(text_))
{
    // Empty text keeps no run, so the attributes given with it are dropped. The other methods rely
    // on runs never being empty.
    if (length_ > 0)
        runs_.push_back({{0, length_}, std::move(attributes)});
}

void AttributedString::split(std::size_t at)
{
    // Both ends of the text are already run boundaries.
    if (at == 0 || at >= length_)
        return;
    for (std::size_t i = 0; i < runs_.size(); ++i) {
        auto& r = runs_[i];
        // Strict on both sides: an offset that already falls between two runs matches none, and
        // nothing is split.
        if (at > r.range.location && at < r.range.end()) {
            Run tail{{at, r.range.end() - at}, r.attributes};
            r.range.length = at - r.range.location;
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
            // Must leave at once: the insertion may have moved the vector's storage, so r is no
            // longer valid. No other run can contain the offset.
            return;
        }
    }
}

// Restores the rule that neighbouring runs differ. Adding lengths is enough because the runs are
// in order and touch each other, so edits must keep them that way before calling this.
void AttributedString::coalesce()
{
    std::vector<Run> out;
    for (auto& r : runs_) {
        if (r.range.length == 0)
            continue;
        if (!out.empty() && out.back().attributes == r.attributes)
            out.back().range.length += r.range.length;
        else
            out.push_back(std::move(r));
    }
    runs_ = std::move(out);
}

void AttributedString::applyAttributes(TextRange range, const TextAttributes& attributes, bool replace)
{
    std::size_t loc = std::min(range.location, length_);
    std::size_t end = std::min(range.end(), length_);
    if (end <= loc)
        return;
    // After both splits, each run lies wholly inside or wholly outside the range. With one run
    // over 10 units and the range {4, 3}, the runs become {0, 4}, {4, 3} and {7, 3}, and the loop
    // changes just the middle one.
    split(loc);
    split(end);
    for (auto& r : runs_)
        if (r.range.location >= loc && r.range.end() <= end) {
            if (replace)
                r.attributes = attributes;
            else
                r.attributes.merge(attributes);
        }
    coalesce();
}

void AttributedString::addAttributes(TextRange range, const TextAttributes& attributes)
{
    applyAttributes(range, attributes, false);
}

void AttributedString::setAttributes(TextRange range, const TextAttributes& attributes)
{
    applyAttributes(range, attributes, true);
}

void AttributedString::addFont(TextRange range, const Font& font)
{
    TextAttributes a;
    a.font = font;
    addAttributes(range, a);
}

void AttributedString::addForegroundColor(TextRange range, const Color& color)
{
    TextAttributes a;
    a.foregroundColor = color;
    addAttributes(range, a);
}

void AttributedString::append(const AttributedString& other)
{
    // Taken before the length grows, since it is the shift for the appended runs: after 5 units of
    // text, a run {0, 3} becomes {5, 3}.
    std::size_t base = length_;
    text_ += other.text_;
    length_ += other.length_;
    for (const auto& r : other.runs_)
        runs_.push_back({{r.range.location + base, r.range.length}, r.attributes});
    // The last old run and the first new one may have equal attributes and then become one.
    coalesce();
}

void AttributedString::append(std::string_view text, const TextAttributes& attributes)
{
    append(AttributedString(std::string(text), attributes));
}

// Returns unset attributes for an index at or past the end. The layouter meets this with an empty
// last paragraph, which then falls back to the default font and style.
TextAttributes AttributedString::attributesAt(std::size_t index) const
{
    for (const auto& r : runs_)
        if (index >= r.range.location && index < r.range.end())
            return r.attributes;
    return {};
}

// ---- layout -------------------------------------------------------------------

TextWrap wrapFor(LineBreakMode mode)
{
    switch (mode) {
    case LineBreakMode::WordWrap:
        return TextWrap::Word;
    case LineBreakMode::CharWrap:
        return TextWrap::Char;
    // Clipping and truncating keep one line per paragraph, so the overflow stays on that line,
    // where painting can shorten it.
    default:
        return TextWrap::None;
    }
}

namespace detail {

namespace {

QTextCharFormat charFormat(const TextAttributes& a, const Font& defaultFont)
{
    QTextCharFormat f;
    f.setFont(qfont(a.font ? *a.font : defaultFont), QTextCharFormat::FontPropertiesAll);
    if (a.foregroundColor)
        f.setForeground(qcolor(*a.foregroundColor));
    if (a.backgroundColor)
        f.setBackground(qcolor(*a.backgroundColor));
    // An explicit None counts the same as unset, and an underline colour without an underline is
    // ignored.
    if (a.underline && *a.underline != UnderlineStyle::None) {
        f.setFontUnderline(true);
        if (a.underlineColor)
            f.setUnderlineColor(qcolor(*a.underlineColor));
    }
    if (a.strikethrough && *a.strikethrough != UnderlineStyle::None)
        f.setFontStrikeOut(true);
    if (a.kern) {
        // Qt reads letter spacing as a percentage by default; the absolute type makes the kern a
        // distance added between letters.
        f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        f.setFontLetterSpacing(*a.kern);
    }
    return f;
}

bool isTruncating(LineBreakMode m)
{
    return m == LineBreakMode::TruncateHead || m == LineBreakMode::TruncateTail || m == LineBreakMode::TruncateMiddle;
}

} // namespace

// A placed line, found again by its layout's index and its index inside that layout. The position
// is relative to the top left of the whole text, and the width includes the indent.
struct LayoutLine {
    int paragraph;
    int line;
    QPointF pos;
    double width;
    bool elide;
};

namespace {

struct Paragraph {
    QString text;
    int start; // UTF-16 offset in the whole text
};

// Cuts the text at line and paragraph separators, leaving them out of the pieces but counting them
// in the offsets. "a\r\nb" gives "a" at 0 and "b" at 3.
std::vector<Paragraph> splitParagraphs(const QString& s)
{
    std::vector<Paragraph> out;
    int start = 0;
    for (int i = 0; i < s.size(); ++i) {
        QChar ch = s.at(i);
        if (ch == u'\n' || ch == u'\r' || ch == QChar::ParagraphSeparator || ch == QChar::LineSeparator) {
            out.push_back({s.mid(start, i - start), start});
            // Steps over the second half of a CR LF pair, which would otherwise add an empty
            // paragraph.
            if (ch == u'\r' && i + 1 < s.size() && s.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // Always adds the rest, even when empty: "a\n" gives a second, empty paragraph at 2, and empty
    // text gives one empty paragraph.
    out.push_back({s.mid(start), start});
    return out;
}

} // namespace

// The layout engine shared by measuring and painting.
struct Layouter {
    // Held by pointer because a QTextLayout can be neither copied nor moved. The lines refer to
    // these by index, so the order must not change.
    std::vector<std::unique_ptr<QTextLayout>> layouts;
    std::vector<LayoutLine> lines;
    TextLayoutResult result;

    // Lays out the paragraphs one by one and asks the stack for the top of each line, until the
    // text ends or the stack refuses a line. A null defaultColor means measuring only. Fills the
    // members by appending, so use a fresh object for each run.
    void run(const AttributedString& text, const Font& defaultFont, const TextLayoutOptions& options,
             const Color* defaultColor)
    {
        QString all = qstring(text.string());
        auto paragraphs = splitParagraphs(all);
        const double lineWidthLimit = lineWidthLimitOf(options);
        LineStack stack(options);
        bool stop = false;
        for (std::size_t pi = 0; pi < paragraphs.size() && !stop; ++pi) {
            const auto& para = paragraphs[pi];
            // The attributes at the paragraph's first unit decide its indents, line spacing and
            // base font; a paragraph style set further in has no effect on them.
            TextAttributes first = text.attributesAt(static_cast<std::size_t>(para.start));
            ParagraphStyle ps = first.paragraph.value_or(ParagraphStyle{});
            Font baseFont = first.font.value_or(defaultFont);
            // The same measuring device is used here and when a line is shortened, so the widths
            // agree.
            auto layout = std::make_unique<QTextLayout>(para.text, baseFont.data().layoutFont, measureDevice());
            QTextOption opt;
            opt.setWrapMode(options.wrap == TextWrap::None   ? QTextOption::NoWrap
                            : options.wrap == TextWrap::Char ? QTextOption::WrapAnywhere
                                                             : QTextOption::WrapAtWordBoundaryOrAnywhere);
            opt.setUseDesignMetrics(true);
            layout->setTextOption(opt);
            QList<QTextLayout::FormatRange> formats;
            // Measuring plain text in the layout's own font needs no formats,
            // which spares Qt resolving a font per run.
            const bool plainRunsNeedNoFormat = !defaultColor && baseFont == defaultFont;
            for (const auto& run : text.runs()) {
                if (plainRunsNeedNoFormat && run.attributes == TextAttributes{})
                    continue;
                // Moves the run into the paragraph's offsets and cuts it to fit. For a paragraph
                // of 10 units starting at 6, a run from 4 to 9 becomes -2 to 3 and then 0 to 3; a
                // run that misses the paragraph ends up empty and is skipped.
                int rs = static_cast<int>(run.range.location) - para.start;
                int re = static_cast<int>(run.range.end()) - para.start;
                rs = std::max(rs, 0);
                re = std::min(re, static_cast<int>(para.text.size()));
                if (re <= rs)
                    continue;
                QTextLayout::FormatRange fr;
                fr.start = rs;
                fr.length = re - rs;
                fr.format = charFormat(run.attributes, defaultFont);
                if (!run.attributes.foregroundColor && defaultColor)
                    fr.format.setForeground(qcolor(*defaultColor));
                formats.push_back(fr);
            }
            if (formats.isEmpty() && defaultColor) {
                QTextLayout::FormatRange fr;
                fr.start = 0;
                fr.length = static_cast<int>(para.text.size());
                fr.format = charFormat({}, baseFont);
                fr.format.setForeground(qcolor(*defaultColor));
                formats.push_back(fr);
            }
            layout->setFormats(formats);
            layout->setCacheEnabled(true);
            layout->beginLayout();
            int lineInPara = 0;
            for (;;) {
                QTextLine line = layout->createLine();
                if (!line.isValid())
                    break;
                // With a first-line indent of 20, a head indent of 0 and a limit of 200, the first
                // line gets 180 and the later ones 200. An indent wider than the limit leaves a
                // width of 0, not a negative one.
                double indent = lineInPara == 0 ? ps.firstLineHeadIndent : ps.headIndent;
                line.setLineWidth(std::max(0.0, lineWidthLimit - indent));
                line.setLeadingIncluded(true);
                // QTextLine::height() rounds up; lines stack at their exact height.
                double h = line.ascent() + line.descent() + std::max(0.0, line.leading());
                // The indent is part of the width, so the stack, the overflow test and the
                // alignment all count it.
                double natural = line.naturalTextWidth() + indent;
                auto top = stack.place(h, ps.lineSpacing, natural);
                // The refused line is not recorded. The break leaves only the inner loop, so the
                // layout is still ended and kept, as its earlier lines need it; the flag then ends
                // the outer loop.
                if (!top) {
                    stop = true;
                    break;
                }
                line.setPosition(QPointF(indent, *top));
                // The layout is added after its lines, so the current size is already the index it
                // will get.
                lines.push_back({static_cast<int>(layouts.size()), lineInPara, QPointF(indent, *top), natural, false});
                ++lineInPara;
            }
            layout->endLayout();
            layouts.push_back(std::move(layout));
        }
        result = stack.result(text.empty());
    }
};

namespace {
struct BoxImpl : TextLayoutBox {
    Layouter layouter;
    LineBreakMode truncation = LineBreakMode::WordWrap;
    TextAlignment alignment = TextAlignment::Natural;
    double maxWidth = kUnboundedSize;

    void draw(QPainter& painter, const QRectF& rect) const override
    {
        for (const auto& ln : layouter.lines) {
            const auto& layout = *layouter.layouts[static_cast<std::size_t>(ln.paragraph)];
            QTextLine line = layout.lineAt(ln.line);
            // A line wider than the rectangle counts as exactly that wide, which makes the shift 0
            // and never negative. A line of 60 in a rectangle of 100 moves by 20 when centred and
            // by 40 when right-aligned; other alignments start at the left.
            double shown = std::min(ln.width, rect.width());
            double dx = 0;
            if (alignment == TextAlignment::Center)
                dx = (rect.width() - shown) / 2;
            else if (alignment == TextAlignment::Right)
                dx = rect.width() - shown;
            if (!ln.elide) {
                // The line adds its own position, set during layout, so only the alignment shift
                // is passed here.
                line.draw(&painter, rect.topLeft() + QPointF(dx, 0));
                continue;
            }
            int start = line.textStart();
            // Takes the paragraph from this line's start to its end, not just the line. If the
            // second line starts at 12 in a paragraph of 40, the 28 units left are passed on, so
            // text cut off below also counts as overflow.
            QString rest = layout.text().mid(start);
            QFont font = layout.font();
            QColor color = Qt::black;
            // A shortened line is drawn as one string, so the font and colour at its first unit
            // are used for all of it.
            for (const auto& fr : layout.formats()) {
                if (start >= fr.start && start < fr.start + fr.length) {
                    if (fr.format.hasProperty(QTextFormat::FontFamilies) || fr.format.hasProperty(QTextFormat::FontPointSize))
                        font = fr.format.font();
                    if (fr.format.hasProperty(QTextFormat::ForegroundBrush))
                        color = fr.format.foreground().color();
                    break;
                }
            }
            Qt::TextElideMode mode = truncation == LineBreakMode::TruncateHead     ? Qt::ElideLeft
                                     : truncation == LineBreakMode::TruncateMiddle ? Qt::ElideMiddle
                                                                                   : Qt::ElideRight;
            QFontMetricsF fm(font, measureDevice());
            QString elided = fm.elidedText(rest, mode, rect.width());
            painter.save();
            painter.setFont(font);
            painter.setPen(color);
            // drawText with a point expects the baseline, hence the ascent. Here the line's
            // position has to be added by hand, since the line does not draw itself.
            painter.drawText(rect.topLeft() + QPointF(dx + ln.pos.x(), ln.pos.y() + line.ascent()), elided);
            painter.restore();
        }
    }
};
} // namespace

// Runs the layouter with a colour and keeps its layouts in the box, so drawing does not shape the
// text again, except for shortened lines.
std::unique_ptr<TextLayoutBox> buildTextLayout(const AttributedString& text, const Font& defaultFont,
                                               const TextLayoutOptions& options, const Color& defaultColor,
                                               LineBreakMode truncation, TextAlignment alignment)
{
    auto box = std::make_unique<BoxImpl>();
    box->layouter.run(text, defaultFont, options, &defaultColor);
    box->result = box->layouter.result;
    box->truncation = truncation;
    box->alignment = alignment;
    box->maxWidth = options.maxSize.width;
    // Mark the lines that need an ellipsis: a truncating mode and a line that
    // overflows the width, or the last line when text was cut off.
    auto& lines = box->layouter.lines;
    if (isTruncating(truncation)) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            bool last = i + 1 == lines.size();
            // The small tolerance keeps rounding from shortening a line that fits: with a limit of
            // 100, a width of 100.00005 is left alone and 100.001 is not.
            if (lines[i].width > options.maxSize.width + 1e-4 || (last && box->result.truncated))
                lines[i].elide = true;
        }
    }
    return box;
}

} // namespace detail

namespace {

// Holds every input that layoutText takes for plain text. An option added to the layout must be
// added here too, or texts that differ only in it would share one result.
struct CacheKey {
    std::string text;
    const void* font;
    double w, h;
    int wrap;
    int maxLines;
    bool operator==(const CacheKey&) const = default;
};
struct CacheKeyHash {
    std::size_t operator()(const CacheKey& k) const
    {
        // Mixes the fields into one value, shifting in between so that equal width and height do
        // not cancel out. A collision costs only a comparison, since equality decides a hit.
        std::size_t h = std::hash<std::string>()(k.text);
        h ^= std::hash<const void*>()(k.font) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
        h ^= std::hash<double>()(k.w) + (h << 6) + (h >> 2);
        h ^= std::hash<double>()(k.h) + (h << 6) + (h >> 2);
        h ^= static_cast<std::size_t>(k.wrap * 31 + k.maxLines);
        return h;
    }
};

// Measured texts, bounded by count and by the bytes of their texts: a
// reply's texts may be long.
struct MeasureCache {
    std::unordered_map<CacheKey, TextLayoutResult, CacheKeyHash> results;
    std::size_t textBytes = 0;
};

MeasureCache& measureCache()
{
    // Created on first use and never destroyed, so it can still be used while other statics are
    // torn down at exit. Access to it takes no lock, so callers must not measure plain text from
    // several threads at once.
    static auto* cache = new MeasureCache();
    return *cache;
}

constexpr std::size_t kMeasureCacheEntries = 8192;
constexpr std::size_t kMeasureCacheTextBytes = 8 << 20;

} // namespace

// ---- shaped lines ---------------------------------------------------------------

struct ShapedLine::Impl {
    QList<QGlyphRun> runs; // positioned from the line's top left
    double width = 0;
};

ShapedLine::ShapedLine(std::string_view text, const Font& font)
{
    // Leaves impl_ null, which is what empty() tests; width() then gives 0 and drawing does
    // nothing.
    if (text.empty())
        return;
    // Laid out as the layouter lays out a line that does not wrap.
    QTextLayout layout(detail::qstring(text), font.data().layoutFont, detail::measureDevice());
    QTextLine line = detail::beginUnwrappedLine(layout);
    if (line.isValid()) {
        line.setLeadingIncluded(true);
        // Puts the line at the origin, so that the glyph positions can later be shifted by the
        // drawing point alone.
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    auto impl = std::make_shared<Impl>();
    // The glyph runs are taken out after the layout has ended and outlive it, as the layout goes
    // away with this constructor.
    impl->runs = layout.glyphRuns();
    impl->width = line.isValid() ? line.naturalTextWidth() : 0;
    impl_ = std::move(impl);
}

double ShapedLine::width() const { return impl_ ? impl_->width : 0; }

void detail::drawShapedLine(QPainter& painter, const ShapedLine& line, QPointF topLeft, const QColor& color)
{
    const ShapedLine::Impl* impl = line.impl();
    if (!impl || impl->runs.isEmpty())
        return;
    // The colour is not part of the shaped line, so one line can be drawn in several colours. The
    // painter keeps this pen afterwards.
    painter.setPen(color);
    for (const QGlyphRun& run : impl->runs)
        painter.drawGlyphRun(topLeft, run);
}

TextLayoutResult layoutText(const AttributedString& text, const Font& defaultFont, const TextLayoutOptions& options)
{
    detail::Layouter l;
    l.run(text, defaultFont, options, nullptr);
    return l.result;
}

TextLayoutResult layoutText(std::string_view text, const Font& font, const TextLayoutOptions& options)
{
    // Gives a zero size and no lines, and never enters the cache.
    if (text.empty())
        return {};
    CacheKey key{std::string(text), &font.data(), options.maxSize.width, options.maxSize.height,
                 static_cast<int>(options.wrap), options.maxLines};
    auto& cache = measureCache();
    if (auto it = cache.results.find(key); it != cache.results.end())
        return it->second;
    // Most texts take the kept advances; the rest are shaped by Qt.
    auto plain = detail::layoutPlainText(text, font, options);
    TextLayoutResult r = plain ? *plain : layoutText(AttributedString{std::string(text)}, font, options);
    // Empties the whole cache instead of picking single entries. With 8,380,000 bytes held, a text
    // of 10,000 would pass the limit of 8,388,608, so everything goes and the new text starts the
    // count again. A text over the limit by itself is still stored, and the next miss clears it.
    if (cache.results.size() > kMeasureCacheEntries || cache.textBytes + text.size() > kMeasureCacheTextBytes) {
        cache.results.clear();
        cache.textBytes = 0;
    }
    cache.textBytes += text.size();
    cache.results.emplace(std::move(key), r);
    return r;
}

namespace {
TextLayoutOptions measureOptions(Size maxSize, LineBreakMode mode)
{
    // The line limit stays at 0, so only the height can cut lines when measuring this way.
    TextLayoutOptions o;
    o.maxSize = maxSize;
    o.wrap = wrapFor(mode);
    return o;
}
} // namespace

Size measureText(std::string_view text, const Font& font, Size maxSize, LineBreakMode mode)
{
    return layoutText(text, font, measureOptions(maxSize, mode)).size;
}

Size measureText(const AttributedString& text, Size maxSize, LineBreakMode mode, const Font& defaultFont)
{
    return layoutText(text, defaultFont, measureOptions(maxSize, mode)).size;
}

} // namespace ui
