/*
 * Makes the fields, captions and buttons of forms drawn to a 414-point design. A form multiplies
 * its design measures by scale(), works out a field's frame, and gives the same frame to makeField
 * and captionFor so that the caption lands above that field. Nothing made here is added to a
 * parent view; the caller does that and attaches the button actions.
 */
#include "app/account/ZTAccountForm.h"

#include "app/shell/views/ZTCustomTextField.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace ZTAccountForm {

namespace {
constexpr ui::Color kPlaceholderColor = ui::Color::rgb(206, 206, 206);
constexpr ui::Color kFieldBorderColor = ui::Color::rgb(229, 229, 229);
constexpr ui::Color kFilledColor = ui::Color::rgb(78, 203, 243);
constexpr double kCornerRadius = 5;
constexpr double kLabelGap = 5;
} // namespace

// Taking the shorter side keeps the factor the same when the screen is turned: 414 by 896 and 896
// by 414 both give 1, and a shorter side of 375 gives about 0.906.
double scale()
{
    const auto screen = ui::Screen::main().bounds();
    return std::min(screen.width(), screen.height()) / kDesignWidth;
}

// The delegate is weak, so a page can own the field and be its delegate without the two keeping
// each other alive.
std::shared_ptr<ZTCustomTextField> makeField(const ui::Rect& frame, std::string_view placeholder,
                                             std::weak_ptr<ui::TextFieldDelegate> delegate)
{
    auto field = std::make_shared<ZTCustomTextField>(frame);
    field->customWithPlaceholder(std::string(placeholder), kPlaceholderColor, ui::Font::systemFont(kFontSize));
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    field->setBackgroundColor(ui::Color::white());
    field->layer().cornerRadius = kCornerRadius;
    field->layer().borderWidth = 1;
    field->layer().borderColor = kFieldBorderColor;
    field->setDelegate(std::move(delegate));
    return field;
}

std::shared_ptr<ui::Label> captionFor(const ui::Rect& field, std::string text)
{
    auto label = ui::Label::make();
    label->setText(std::move(text));
    label->setFont(ui::Font::systemFont(kFontSize));
    label->setTextAlignment(ui::TextAlignment::Left);
    // Text and font have to be set before this, as the measured height decides the caption's y.
    // For a field at y 200 and a label 17 high, the caption starts at 178 and ends at 195.
    label->sizeToFit();
    const auto size = label->frame().size;
    label->setFrame({field.x() + kLabelGap, field.y() - kLabelGap - size.height, size.width, size.height});
    return label;
}

std::shared_ptr<ui::Button> filledButton(const ui::Rect& frame, std::string title)
{
    auto button = ui::Button::make(frame);
    button->setBackgroundColor(kFilledColor);
    button->layer().cornerRadius = kCornerRadius;
    button->setTitle(std::move(title), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
    return button;
}

std::shared_ptr<ui::Button> linkButton(const ui::Rect& frame, std::string title, const ui::Color& color)
{
    auto button = ui::Button::make(frame);
    button->setTitle(std::move(title), ui::ControlState::Normal);
    button->setTitleColor(color, ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
    // The title ends at the frame's right edge, so a frame wider than the text enlarges the touch
    // area to the left without moving the words.
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    return button;
}

} // namespace ZTAccountForm
