#pragma once

// A one-line field with a fixed name inside it, before the typed text
// ("收货人："): the name is a label of its own colour at the left edge, and a
// blank left view as wide as the name keeps the text after it. Set up by its
// setters after plain creation (make), so that every frame goes through
// setFrame.

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Label;
}

class ZTAddresField : public ui::TextField {
public:
    static constexpr double kNameX = 5;
    static constexpr double kDefaultNameFontSize = 14;

    static std::shared_ptr<ZTAddresField> make(const ui::Rect& frame = {});
    const char* className() const override { return "ZTAddresField"; }

    const std::string& fieldName() const { return fieldName_; }
    void setFieldName(std::string fieldName);
    const std::optional<ui::Font>& nameFont() const { return nameFont_; }
    void setNameFont(const ui::Font& font);
    const std::optional<ui::Color>& nameColor() const { return nameColor_; }
    void setNameColor(const ui::Color& color);
    void setFrame(const ui::Rect& frame) override;

    // Made on first need.
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::View>& spacer() const { return spacer_; }

private:
    ui::Label& label();
    // The name measured in its font, the label placed at (5, 0) with it.
    ui::Size placeName();
    // The label in the middle of the field's height (none while it is 0).
    void centreName();

    std::string fieldName_;
    std::optional<ui::Font> nameFont_;
    std::optional<ui::Color> nameColor_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::View> spacer_;
};
