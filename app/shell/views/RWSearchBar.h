#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/SearchBar.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// A search bar whose look is set by a few flags and colours. Every setter
// keeps its value; a flag set to no does nothing more. The others work on the
// bar's parts as they are at that moment: the background (while still in the
// bar), the text field and the cancel button (only while shown), so a cancel
// title set before the button shows changes nothing.
class RWSearchBar : public ui::SearchBar {
public:
    static constexpr double kCornerRadius = 14.5;
    static constexpr double kBorderWidth = 0.5;

    using ui::SearchBar::SearchBar;
    static std::shared_ptr<RWSearchBar> make(const ui::Rect& frame = {});
    const char* className() const override { return "RWSearchBar"; }

    void setIsCleanBackgroud(bool value);
    void setIsNoBorder(bool value);
    void setIsCorner(bool value);
    void setHasBorder(bool value);
    void setFont(const ui::Font& font);
    void setTextBackground(const ui::Color& color);
    void setTextColor(const ui::Color& color);
    void setCancelButtonTitle(std::string title);

    bool isCleanBackgroud() const { return isCleanBackgroud_; }
    bool isNoBorder() const { return isNoBorder_; }
    bool isCorner() const { return isCorner_; }
    bool hasBorder() const { return hasBorder_; }
    const std::optional<ui::Font>& font() const { return font_; }
    const std::optional<ui::Color>& textBackground() const { return textBackground_; }
    const std::optional<ui::Color>& textColor() const { return textColor_; }
    const std::string& cancelButtonTitle() const { return cancelButtonTitle_; }

private:
    enum class Part { Background, TextField, CancelButton };
    // Calls `fn` for every part of that kind among the bar's subviews now.
    void eachPart(Part part, const std::function<void(ui::View&)>& fn);
    void clearBarColours();

    bool isCleanBackgroud_ = false;
    bool isNoBorder_ = false;
    bool isCorner_ = false;
    bool hasBorder_ = false;
    std::optional<ui::Font> font_;
    std::optional<ui::Color> textBackground_;
    std::optional<ui::Color> textColor_;
    std::string cancelButtonTitle_;
};
