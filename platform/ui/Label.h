#pragma once

#include "platform/ui/Text.h"
#include "platform/ui/View.h"
#include "platform/ui/internal/TextLook.h"

#include <optional>
#include <string>

namespace ui {

// Static text. Not interactive by default. numberOfLines 0 means any number.
// Text, font, colour and alignment getters come from TextLook.
class Label : public View, public detail::TextLook<Label> {
public:
    Label();
    explicit Label(const Rect& frame);
    static std::shared_ptr<Label> make(const Rect& frame = {});
    const char* className() const override { return "Label"; }

    virtual void setText(std::string text);
    // Setting attributed text also sets text to its characters; setting text clears it.
    const std::optional<AttributedString>& attributedText() const { return attributed_; }
    void setAttributedText(std::optional<AttributedString> text);

    virtual void setTextColor(const Color& color);
    std::optional<Color> highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(std::optional<Color> c) { highlightedTextColor_ = c; }
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int n);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode m);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    std::optional<Color> shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<Color> c) { shadowColor_ = c; }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size s) { shadowOffset_ = s; }
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool v) { adjustsFontSize_ = v; }
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double v) { minimumScaleFactor_ = v; }
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double w) { preferredMaxLayoutWidth_ = w; }

    // Whole points, rounded up, like the phone's label: the single-line width
    // when numberOfLines is 1, else wrapped at size.width.
    Size sizeThatFits(Size size) const override;
    // Where the text sits in `bounds` (vertically centred), for painting.
    virtual Rect textRectForBounds(const Rect& bounds, int numberOfLines) const;
    // The text with the label's font and colour applied where it sets none.
    AttributedString displayedText() const;
    TextLayoutOptions layoutOptions(Size limit) const;

    std::optional<std::string> visibleText() const override { return text_; }

private:
    std::optional<AttributedString> attributed_;
    std::optional<Color> highlightedTextColor_;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncateTail;
    bool highlighted_ = false;
    bool enabled_ = true;
    std::optional<Color> shadowColor_;
    Size shadowOffset_{0, -1};
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0;
    double preferredMaxLayoutWidth_ = 0;
};

} // namespace ui
