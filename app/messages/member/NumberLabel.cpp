/*
 * Stacks two centred labels, a number over a name, as one block in the middle of the view. The
 * constructor computes both rectangles from the frame it is given, and nothing here lays them out
 * again, so a later change of size leaves the labels where they are.
 */
#include "app/messages/member/NumberLabel.h"

#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace {

std::shared_ptr<ui::Label> centredLabel(const ui::Rect& frame)
{
    auto label = ui::Label::make(frame);
    label->setFont(ui::Font::systemFont(NumberLabel::kFontSize));
    label->setTextColor(ZTCommonMethod::hexColor(NumberLabel::kColor, 1));
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

} // namespace

NumberLabel::NumberLabel(const ui::Rect& frame) : ui::View(frame)
{
    const double w = frame.width(), h = frame.height();
    const double l12 = ui::Font::systemFont(12).lineHeight();
    const double l10 = ui::Font::systemFont(10).lineHeight();
    // The block is two lines and a gap. With h = 60 and line heights of 14 and 12, the number
    // starts at (60 - 3 - 14 - 12) / 2 = 15.5 and the name at 32.5.
    numberLabel_ = centredLabel({0, (h - kGap - l12 - l10) / 2, w, l12});
    addSubview(numberLabel_);
    // The name is as high as the smaller font's line, as the strip was drawn.
    nameLabel_ = centredLabel({0, numberLabel_->frame().maxY() + kGap, w, l10});
    addSubview(nameLabel_);
    // Writes to the number's label, so it must follow its creation.
    setNumber(0);
}

std::shared_ptr<NumberLabel> NumberLabel::make(const ui::Rect& frame) { return std::make_shared<NumberLabel>(frame); }

void NumberLabel::setNumber(int number)
{
    number_ = number;
    numberLabel_->setText(std::to_string(number));
}

void NumberLabel::setName(std::string name)
{
    name_ = std::move(name);
    nameLabel_->setText(name_);
}
