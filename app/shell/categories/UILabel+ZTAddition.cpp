#include "app/shell/categories/UILabel+ZTAddition.h"

namespace ZTAddition {

std::shared_ptr<ui::Label> createLabelWithText(std::string text, const ui::Color& color, const ui::Font& font)
{
    auto label = ui::Label::make();
    label->setText(std::move(text));
    label->setTextColor(color);
    label->setFont(font);
    label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    label->setNumberOfLines(0);
    return label;
}

} // namespace ZTAddition
