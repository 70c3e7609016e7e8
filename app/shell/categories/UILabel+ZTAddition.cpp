/*
 * Builds labels with their text style already set, leaving the frame to the caller. The shorter
 * form takes its colour through RWColor, so the letters of the code must be lower-case.
 */
#include "app/shell/categories/UILabel+ZTAddition.h"

#include "app/shell/categories/UIColor+RWColor.h"

namespace ZTAddition {

std::shared_ptr<ui::Label> createLabelWithText(std::string text, const ui::Color& color, const ui::Font& font)
{
    auto label = ui::Label::make();
    label->setText(std::move(text));
    label->setTextColor(color);
    label->setFont(font);
    label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    // Zero lifts the line limit, so long text wraps on.
    label->setNumberOfLines(0);
    return label;
}

std::shared_ptr<ui::Label> labelWithFont(double pointSize, std::string_view hexColor)
{
    auto label = ui::Label::make();
    label->setFont(ui::Font::systemFont(pointSize));
    label->setTextColor(RWColor::colorWithHex(hexColor, 1));
    // The text is still unset here.
    return label;
}

} // namespace ZTAddition
