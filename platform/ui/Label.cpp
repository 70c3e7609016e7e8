/*
 * Holds a label's text and look, and measures it for sizing and painting. text_ has the characters
 * in either case, while attributed_ is filled only when styled text was set, and measuring picks
 * the styled or plain path by it. sizeThatFits and textRectForBounds both start from
 * layoutOptions.
 */
#include "platform/ui/Label.h"

#include "platform/ui/internal/TextMerge.h"

#include <cmath>

namespace ui {

Label::Label() : TextLook(17) { setUserInteractionEnabled(false); }
Label::Label(const Rect& frame) : View(frame), TextLook(17) { setUserInteractionEnabled(false); }
std::shared_ptr<Label> Label::make(const Rect& frame) { return std::make_shared<Label>(frame); }

void Label::setText(std::string text)
{
    text_ = std::move(text);
    attributed_.reset();
    setNeedsDisplay();
}

void Label::setAttributedText(std::optional<AttributedString> text)
{
    text_ = text ? text->string() : std::string();
    attributed_ = std::move(text);
    setNeedsDisplay();
}

void Label::setTextColor(const Color& color)
{
    textColor_ = color;
    setNeedsDisplay();
}

// Negative counts become 0, which means no limit.
void Label::setNumberOfLines(int n) { numberOfLines_ = std::max(0, n); }
void Label::setLineBreakMode(LineBreakMode m) { lineBreakMode_ = m; }

AttributedString Label::displayedText() const
{
    TextAttributes base;
    base.font = font_;
    base.foregroundColor = (highlighted_ && highlightedTextColor_) ? *highlightedTextColor_ : textColor_;
    return detail::overBaseAttributes(attributed_, text_, base);
}

TextLayoutOptions Label::layoutOptions(Size limit) const
{
    TextLayoutOptions o;
    o.maxLines = numberOfLines_;
    // A single line is laid out with no width limit, so its natural width comes back whatever the
    // caller offered.
    if (numberOfLines_ == 1) {
        o.wrap = TextWrap::None;
        o.maxSize = {kUnboundedSize, limit.height > 0 ? limit.height : kUnboundedSize};
    } else {
        o.wrap = lineBreakMode_ == LineBreakMode::CharWrap ? TextWrap::Char : TextWrap::Word;
        o.maxSize = {limit.width > 0 ? limit.width : kUnboundedSize, limit.height > 0 ? limit.height : kUnboundedSize};
    }
    return o;
}

Size Label::sizeThatFits(Size size) const
{
    if (text_.empty())
        return {0, 0};
    double width = size.width;
    // The preferred width steps in only for a missing or wider limit: with 200 preferred, 0 and
    // 320 both become 200, while 150 stays.
    if (preferredMaxLayoutWidth_ > 0 && (width <= 0 || width > preferredMaxLayoutWidth_))
        width = preferredMaxLayoutWidth_;
    TextLayoutOptions o = layoutOptions({width, 0});
    Size s = attributed_ ? layoutText(displayedText(), font_, o).size : layoutText(text_, font_, o).size;
    return {std::ceil(s.width), std::ceil(s.height)};
}

Rect Label::textRectForBounds(const Rect& b, int lines) const
{
    if (text_.empty())
        return {b.x(), b.midY(), 0, 0};
    TextLayoutOptions o = layoutOptions(b.size);
    o.maxLines = lines;
    // layoutOptions goes by the label's own line count and may have left the width unbounded, so
    // it is set again for the count asked for here.
    if (lines != 1)
        o.maxSize.width = b.width();
    Size s = attributed_ ? layoutText(displayedText(), font_, o).size : layoutText(text_, font_, o).size;
    // Text 20 high in a box 50 high starts 15 below its top; taller text is held to the box and
    // starts at the top.
    double h = std::min(s.height, b.height());
    return {b.x(), b.y() + (b.height() - h) / 2, std::min(s.width, b.width()), h};
}

} // namespace ui
