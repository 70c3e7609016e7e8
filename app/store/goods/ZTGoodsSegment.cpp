/*
 * Draws a two-sided switch and keeps exactly one side marked. A tap goes through selectMethod to
 * setIsLeft, which writes the flag and both buttons together; host actions hang on the same
 * buttons and run afterwards, so they can read the new side from isLeft.
 */
#include "app/store/goods/ZTGoodsSegment.h"

#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <string>

namespace {

// One side: its title over the line image, the line stretched from `leftCap`.
std::shared_ptr<ui::Button> makeItem(std::string_view title, double leftCap)
{
    auto button = ui::Button::make(ui::ButtonType::Custom);
    button->setBackgroundColor(ui::Color::clear());
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    button->setTitleColor(RWColor::colorWithHex("666666", 1), ui::ControlState::Normal);
    button->setTitleColor(RWColor::colorWithHex("ff5800", 1), ui::ControlState::Selected);
    button->setImage(ZTCommonMethod::imageNamed("navigation_line_bg"), ui::ControlState::Normal);
    // Only the selected picture is stretched, and each side passes its own cap, which sets how
    // much of the line's left end keeps its shape.
    button->setImage(ZTCommonMethod::imageNamed("navigation_line").stretchable(leftCap, 0), ui::ControlState::Selected);
    // The line sits under the title.
    button->setTitleEdgeInsets({0, -53, 0, 0});
    button->setImageEdgeInsets({30, 3, 0, 0});
    return button;
}

} // namespace

ZTGoodsSegment::ZTGoodsSegment()
{
    setBackgroundColor(ui::Color::clear());
    const double W = ui::Screen::main().applicationFrame().width();
    // Equal gaps stand before, between and after the buttons. At a width of 320, g = (320 - 120) /
    // 3 = 66.7, which puts the buttons at 66.7 and 193.3.
    const double g = (W - 2 * kButtonWidth) / 3;

    whiteStrip_ = ui::View::make({0, 4, W, kButtonHeight});
    whiteStrip_->setBackgroundColor(ui::Color::white());
    addSubview(whiteStrip_);

    leftItem_ = makeItem(kLeftTitle, 20);
    leftItem_->setFrame({g, 4, kButtonWidth, kButtonHeight});
    rightItem_ = makeItem(kRightTitle, 10);
    rightItem_->setFrame({2 * g + kButtonWidth, 4, kButtonWidth, kButtonHeight});
    // Added before any host action, so the segment has switched when the host looks.
    for (const auto& item : {leftItem_, rightItem_}) {
        item->addTarget(this, &ZTGoodsSegment::selectMethod, ui::ControlEvent::TouchUpInside);
        addSubview(item);
    }
    // Must come after both buttons exist, since it sets the selection on each; the flag's default
    // alone would leave neither marked.
    setIsLeft(true);
}

std::shared_ptr<ZTGoodsSegment> ZTGoodsSegment::make() { return std::make_shared<ZTGoodsSegment>(); }

// Calling this directly moves the mark without running the host's action, which is tied to a touch
// on a button.
void ZTGoodsSegment::setIsLeft(bool isLeft)
{
    isLeft_ = isLeft;
    leftItem_->setSelected(isLeft);
    rightItem_->setSelected(!isLeft);
}

void ZTGoodsSegment::selectMethod(ui::Button& sender)
{
    // The side is told by the button's address, so a sender that is neither button is ignored.
    const bool left = &sender == leftItem_.get();
    if (!left && &sender != rightItem_.get())
        return;
    // A tap on the chosen side changes nothing.
    setIsLeft(left);
}
