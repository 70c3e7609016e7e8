/*
 * Makes image buttons in two steps: one function sets the backgrounds and bounds, and the other
 * adds a touch handler to its result.
 */
#include "app/shell/categories/UIButton+Qen.h"

namespace UIButtonQen {

std::shared_ptr<ui::Button> buttonWithNormalImage(const ui::Image& normal, const ui::Image& highlight)
{
    auto button = ui::Button::make(ui::ButtonType::Custom);
    button->setBackgroundImage(normal, ui::ControlState::Normal);
    button->setBackgroundImage(highlight, ui::ControlState::Highlighted);
    // The highlighted image has no say in the size. A normal image that tests false gives zero
    // bounds, leaving the caller to size the button.
    const ui::Size size = normal ? normal.size() : ui::Size{};
    button->setBounds({0, 0, size.width, size.height});
    return button;
}

std::shared_ptr<ui::Button> buttonItemWithNormalImage(const ui::Image& normal, const ui::Image& highlight,
                                                      ui::Control::Handler action)
{
    auto button = buttonWithNormalImage(normal, highlight);
    button->addAction(std::move(action), ui::ControlEvent::TouchUpInside);
    return button;
}

} // namespace UIButtonQen
