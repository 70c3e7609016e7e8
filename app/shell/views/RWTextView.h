#pragma once

#include "platform/ui/TextView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Label;
}

// A text view with a placeholder line at (5, 5) and a counter of the
// characters left in its bottom-right corner. As its own delegate it refuses a
// change that would pass numberLimit (0: no limit), counting UTF-16 units.
// Make it with make(frame) (or call setFrame after construction).
class RWTextView : public ui::TextView, public ui::TextViewDelegate {
public:
    static constexpr double kDefaultFontSize = 14;
    static ui::Color labelColor() { return ui::Color::rgb(200, 200, 200); }

    RWTextView();
    explicit RWTextView(const ui::Rect& frame);
    static std::shared_ptr<RWTextView> make(const ui::Rect& frame = {});
    const char* className() const override { return "RWTextView"; }

    void setFrame(const ui::Rect& frame) override;
    // The text's font and both labels'.
    void setFont(const ui::Font& font);

    const std::string& placeHolder() const { return placeHolder_; }
    void setPlaceHolder(std::string placeHolder);
    std::int32_t numberLimit() const { return numberLimit_; }
    void setNumberLimit(std::int32_t limit);
    bool limitNumberHidden() const { return limitNumberHidden_; }
    void setLimitNumberHidden(bool hidden);

    std::shared_ptr<ui::Label> placeholderLabel() const { return placeholderLabel_; }
    std::shared_ptr<ui::Label> counterLabel() const { return counterLabel_; }

    bool textViewShouldChangeText(ui::TextView& textView, ui::TextRange range, const std::string& text) override;

private:
    // Both labels, added once; the view becomes its own delegate unless it has one.
    void makeLabelsIfNeeded();
    // The font set on the view, or the system font of 14.
    ui::Font labelFont() const;

    std::string placeHolder_;
    std::int32_t numberLimit_ = 0;
    bool limitNumberHidden_ = false;
    bool fontSet_ = false;
    std::shared_ptr<ui::Label> placeholderLabel_;
    std::shared_ptr<ui::Label> counterLabel_;
};
