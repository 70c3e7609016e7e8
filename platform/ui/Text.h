#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <cfloat>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// A range of UTF-16 code units, as text ranges are counted on the phone.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    constexpr std::size_t end() const { return location + length; }
    friend constexpr bool operator==(const TextRange&, const TextRange&) = default;
};

// UTF-16 helpers over UTF-8 text.
std::size_t utf16Length(std::string_view utf8);
std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);
// The text with the UTF-16 range replaced (range clamped to the text).
std::string replaceUtf16Range(std::string_view utf8, TextRange range, std::string_view replacement);
std::string utf16Substring(std::string_view utf8, TextRange range);

enum class TextAlignment { Left, Center, Right, Justified, Natural };
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };
enum class UnderlineStyle { None, Single, Thick, Double };

// The "no limit" value of a measuring size (FLT_MAX, as the phone's code passes).
inline constexpr double kUnboundedSize = FLT_MAX;

struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
    double firstLineHeadIndent = 0;
    double headIndent = 0;
    double lineSpacing = 0;
    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> foregroundColor;
    std::optional<Color> backgroundColor;
    std::optional<UnderlineStyle> underline;
    std::optional<Color> underlineColor;
    std::optional<UnderlineStyle> strikethrough;
    std::optional<double> kern;
    std::optional<ParagraphStyle> paragraph;
    // Fields set in `other` win.
    void merge(const TextAttributes& other);
    friend bool operator==(const TextAttributes&, const TextAttributes&) = default;
};

// Text with attributes over UTF-16 ranges. Ranges past the end are clamped.
class AttributedString {
public:
    struct Run {
        TextRange range;
        TextAttributes attributes;
        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text, TextAttributes attributes = {});

    const std::string& string() const { return text_; }
    std::size_t length() const { return length_; }
    bool empty() const { return length_ == 0; }

    void addAttributes(TextRange range, const TextAttributes& attributes);
    void setAttributes(TextRange range, const TextAttributes& attributes);
    void addFont(TextRange range, const Font& font);
    void addForegroundColor(TextRange range, const Color& color);
    void append(const AttributedString& other);
    void append(std::string_view text, const TextAttributes& attributes = {});

    // Maximal runs of equal attributes covering the whole text, in order.
    const std::vector<Run>& runs() const { return runs_; }
    TextAttributes attributesAt(std::size_t index) const;

    friend bool operator==(const AttributedString&, const AttributedString&) = default;

private:
    void split(std::size_t at);
    void coalesce();
    // Merges into (or with `replace`, sets) the attributes over the range.
    void applyAttributes(TextRange range, const TextAttributes& attributes, bool replace);
    std::string text_;
    std::size_t length_ = 0;
    std::vector<Run> runs_;
};

enum class TextWrap { None, Word, Char };

struct TextLayoutOptions {
    Size maxSize{kUnboundedSize, kUnboundedSize};
    TextWrap wrap = TextWrap::Word;
    int maxLines = 0; // 0: any number
};

// Bounding size of the text laid out from the line-fragment origin: lines wrap
// at maxSize.width (for the wrapping modes; the truncating and clipping modes
// keep each paragraph on one line), lines are added while they fit in
// maxSize.height (always at least one). Unrounded.
Size measureText(std::string_view text, const Font& font, Size maxSize = {kUnboundedSize, kUnboundedSize},
                 LineBreakMode mode = LineBreakMode::WordWrap);
Size measureText(const AttributedString& text, Size maxSize = {kUnboundedSize, kUnboundedSize},
                 LineBreakMode mode = LineBreakMode::WordWrap, const Font& defaultFont = Font::systemFont(12));

struct TextLayoutResult {
    Size size;
    int lineCount = 0;
    bool truncated = false; // lines were cut by the height or line limit
};
// The general form, for labels and text views: `defaultFont` where a run has no font.
TextLayoutResult layoutText(const AttributedString& text, const Font& defaultFont, const TextLayoutOptions& options);
TextLayoutResult layoutText(std::string_view text, const Font& font, const TextLayoutOptions& options);

TextWrap wrapFor(LineBreakMode mode);

// One line of text shaped once and drawn many times, as drawText draws it on
// one line from a rectangle's top left (the words of a web page, which every
// repaint draws again). Copies share the shaped glyphs.
class ShapedLine {
public:
    ShapedLine() = default;
    ShapedLine(std::string_view text, const Font& font);
    bool empty() const { return impl_ == nullptr; }
    // The advance of the line in points.
    double width() const;

    struct Impl;
    const Impl* impl() const { return impl_.get(); }

private:
    std::shared_ptr<const Impl> impl_;
};

} // namespace ui
