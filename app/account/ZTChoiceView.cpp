/*
 * Lays out the pop-up once, in the constructor, from the width of the given frame; the vertical
 * positions come from the constants alone. The panel and the buttons are placed in the view's
 * coordinates, the field in the panel's. No action is attached here: the buttons only carry tags,
 * and the getters hand them out for wiring.
 */
#include "app/account/ZTChoiceView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"

namespace {

constexpr double kInset = 10;
constexpr double kTitleTop = 10;
constexpr double kTitleHeight = 22;
constexpr double kTitleFontSize = 16;
constexpr double kPanelHeight = 75;
constexpr double kChoiceFieldHeight = 65;
constexpr double kButtonWidth = 130;
constexpr double kButtonHeight = 37;
// The title's left edge comes from this width, as the pop-up was drawn.
constexpr double kTitleSpan = 65;
constexpr double kFieldFontSize = 15;

std::shared_ptr<ui::Button> makeButton(const ui::Rect& frame, std::string_view title, int tag)
{
    auto button = ui::Button::make(frame);
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::black(), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(kFieldFontSize));
    button->layer().borderWidth = 0.5;
    button->layer().borderColor = ui::Color::rgb(229, 229, 229);
    button->setTag(tag);
    return button;
}

} // namespace

ZTChoiceView::ZTChoiceView(const ui::Rect& frame) : ui::View(frame)
{
    const double w = frame.width();
    setBackgroundColor(ui::Color::rgb(245, 245, 245));
    setIdentifier("choiceView");

    // The left edge centres a span of 65 points and moves it 2 to the right, and the label then
    // runs to the view's right edge. With w = 300 it starts at 119.5 and is 180.5 wide.
    titlLabel_ = ui::Label::make({(w - kTitleSpan) / 2 + 2, kTitleTop, w - ((w - kTitleSpan) / 2 + 2), kTitleHeight});
    titlLabel_->setFont(ui::Font::systemFont(kTitleFontSize));
    titlLabel_->setIdentifier("titlLabel");
    addSubview(titlLabel_);

    // 10 + 22 + 10 puts the panel at y 42, and its height of 75 ends it at 117.
    const double panelTop = kTitleTop + kTitleHeight + kInset;
    auto panel = ui::View::make({kInset, panelTop, w - 2 * kInset, kPanelHeight});
    panel->setBackgroundColor(ui::Color::white());
    addSubview(panel);

    // Relative to the panel: (75 - 65) / 2 leaves 5 points above and below the field. With w = 300
    // the panel is 280 wide and the field 260.
    const double fieldTop = (kPanelHeight - kChoiceFieldHeight) / 2;
    textField_ = ui::TextField::make({kInset, fieldTop, panel->frame().width() - 2 * kInset, kChoiceFieldHeight});
    textField_->setFont(ui::Font::systemFont(kFieldFontSize));
    ui::TextAttributes placeholder;
    placeholder.foregroundColor = ui::Color::rgb(199, 199, 205);
    textField_->setAttributedPlaceholder(ui::AttributedString(std::string(kPlaceholder), placeholder));
    textField_->setReturnKeyType(ui::ReturnKeyType::Done);
    textField_->setIdentifier("textField");
    panel->addSubview(textField_);

    // Measured from the field's bottom, not the panel's: 42 + 5 + 65 + 10 = 122, which is 5 points
    // below the panel. The buttons end at 159, inside the height of 175.
    const double buttonTop = panelTop + fieldTop + kChoiceFieldHeight + kInset;
    sureButton_ = makeButton({kInset, buttonTop, kButtonWidth, kButtonHeight}, kCancelTitle, kCancelTag);
    sureButton_->setIdentifier("sureButton");
    addSubview(sureButton_);
    // Placed from the right edge: with w = 300 it covers 160 to 290 and the left button 10 to 140.
    // A view narrower than 280 would make the two overlap.
    cancelButton_ =
        makeButton({w - kInset - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight}, kConfirmTitle, kConfirmTag);
    cancelButton_->setIdentifier("cancelButton");
    addSubview(cancelButton_);
}

std::shared_ptr<ZTChoiceView> ZTChoiceView::make(const ui::Rect& frame) { return std::make_shared<ZTChoiceView>(frame); }
