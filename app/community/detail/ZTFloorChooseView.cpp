/*
 * Builds a small fixed-size panel for entering a floor number, and moves it while its field is
 * edited. The constructor lays out the views; make then connects the field to the panel, so that
 * the start and end of editing come back here and end in lift. The panel neither reads nor checks
 * the number typed.
 */
#include "app/community/detail/ZTFloorChooseView.h"

#include "platform/ui/Font.h"

#include <string>

namespace {

constexpr double kFontSize = 14;
constexpr ui::Color kTextGrey = ui::Color::white(131 / 255.0);
constexpr ui::Color kLineGrey = ui::Color::white(225 / 255.0);

std::shared_ptr<ui::Label> label(const ui::Rect& frame, std::string text, double size, ui::TextAlignment alignment)
{
    auto label = ui::Label::make(frame);
    label->setText(std::move(text));
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(kTextGrey);
    label->setTextAlignment(alignment);
    return label;
}

std::shared_ptr<ui::Button> button(const ui::Rect& frame, std::string title)
{
    auto button = ui::Button::make(frame);
    button->setTitle(std::move(title), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
    button->setTitleColor(kTextGrey, ui::ControlState::Normal);
    return button;
}

std::shared_ptr<ui::View> line(const ui::Rect& frame)
{
    auto line = ui::View::make(frame);
    line->setBackgroundColor(kLineGrey);
    return line;
}

} // namespace

ZTFloorChooseView::ZTFloorChooseView(std::int32_t floors) : ui::View(ui::Rect{0, 0, kWidth, kHeight})
{
    build(floors);
}

std::shared_ptr<ZTFloorChooseView> ZTFloorChooseView::make(std::int32_t floors)
{
    // Use this instead of the constructor: a panel constructed directly has no delegate on its
    // field and does not move for the keyboard.
    auto view = std::make_shared<ZTFloorChooseView>(floors);
    // Done after construction, because sharedAs needs the panel to be owned by a shared pointer
    // already.
    view->textfield_->setDelegate(view->sharedAs<ZTFloorChooseView>());
    return view;
}

void ZTFloorChooseView::build(std::int32_t floors)
{
    setBackgroundColor(ui::Color::white(248 / 255.0));

    auto prefix = label({60, 20, 60, 30}, "跳转至", kFontSize, ui::TextAlignment::Right);
    addSubview(prefix);

    const ui::Font font = ui::Font::systemFont(kFontSize);
    // The row is chained from left to right: the prefix ends at x 120, the field covers 120 to
    // 180, and the "楼" label starts at 180. Changing one width moves what follows.
    textfield_ = ui::TextField::make({prefix->frame().maxX(), 26, 60, font.lineHeight() + 4});
    textfield_->setTextAlignment(ui::TextAlignment::Center);
    textfield_->setFont(font);
    textfield_->setTextColor(kTextGrey);
    textfield_->layer().borderWidth = 1;
    textfield_->layer().borderColor = kLineGrey;
    textfield_->setKeyboardType(ui::KeyboardType::PhonePad);
    textfield_->setIdentifier("jumpFloorField");
    addSubview(textfield_);

    addSubview(label({textfield_->frame().maxX(), 20, 30, 30}, "楼", kFontSize, ui::TextAlignment::Left));
    // The margins of 10 on both sides and the width of 247 add up to the panel's 267, which
    // centres the text.
    totalLabel_ = label({10, 55, 247, 10}, "共" + std::to_string(floors) + "楼", 12, ui::TextAlignment::Center);
    addSubview(totalLabel_);

    const double bottom = kHeight;
    // Two buttons of 133 with a gap of 1 between them fill the width of 267. They start at y 95,
    // and the horizontal line lies just above them at 94.
    cancelButton_ = button({0, bottom - 30, 133, 30}, "取消");
    sureButton_ = button({134, bottom - 30, 133, 30}, "确定");
    sureButton_->setIdentifier("jumpFloorSure");
    addSubview(cancelButton_);
    addSubview(sureButton_);
    addSubview(line({0, bottom - 31, kWidth, 1}));
    // Fills the gap between the buttons, at x 133.
    addSubview(line({cancelButton_->frame().maxX(), bottom - 30, 1, 30}));
}

void ZTFloorChooseView::lift(double dy)
{
    // The target is fixed from the frame at the moment of the call, so the two lifts must come in
    // pairs: y 200 goes to 100 when editing begins and back to 200 when it ends.
    const ui::Rect frame = this->frame();
    ui::View::animate(kLiftSeconds, [this, frame, dy] { setFrame(frame.offsetBy(0, dy)); });
}

// A negative offset moves the panel up.
void ZTFloorChooseView::textFieldDidBeginEditing(ui::TextField&) { lift(-kEditingLift); }

void ZTFloorChooseView::textFieldDidEndEditing(ui::TextField&) { lift(kEditingLift); }
