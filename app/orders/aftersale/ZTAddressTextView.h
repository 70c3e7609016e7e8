#pragma once

// The multi-line twin of ZTAddresField: the name is a label in the text
// view's top-left corner (y 8 once the view has a height) in the text's own
// colour; the text is not moved aside.

#include "platform/ui/Font.h"
#include "platform/ui/TextView.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Label;
}

class ZTAddressTextView : public ui::TextView {
public:
    static constexpr double kNameX = 5;
    static constexpr double kNameY = 8;
    static constexpr double kDefaultNameFontSize = 14;

    static std::shared_ptr<ZTAddressTextView> make(const ui::Rect& frame = {});
    const char* className() const override { return "ZTAddressTextView"; }

    const std::string& fieldName() const { return fieldName_; }
    void setFieldName(std::string fieldName);
    const std::optional<ui::Font>& nameFont() const { return nameFont_; }
    void setNameFont(const ui::Font& font);
    void setFrame(const ui::Rect& frame) override;
    // The text and the name alike (called on this class: the base's is not virtual).
    void setTextColor(const ui::Color& color);

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }

private:
    ui::Label& label();
    void placeName();
    void moveName();

    std::string fieldName_;
    std::optional<ui::Font> nameFont_;
    std::shared_ptr<ui::Label> nameLabel_;
};
