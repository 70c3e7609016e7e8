/*
 * Builds bare views for the card's parts to finish: the caller gives the button its title, target
 * and frame.
 */
#include "app/orders/list/ZTPurchasedStyle.h"

#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace ZTPurchasedStyle {

std::shared_ptr<ui::View> makeHairline(const ui::Rect& frame)
{
    // With the default empty frame nothing shows until the caller sets one; the top dock does so
    // each time it gets an order.
    auto line = ui::View::make(frame);
    line->setBackgroundColor(ui::Color::rgb(221, 221, 221));
    return line;
}

std::shared_ptr<ui::Button> makeOutlinedButton()
{
    auto button = ui::Button::make();
    button->titleLabel()->setFont(ui::Font::systemFont(kButtonFontSize));
    const ui::Color grey = ZTCommonMethod::hexColor(kButtonColor, 1);
    button->setTitleColor(grey, ui::ControlState::Normal);
    button->layer().borderWidth = 1;
    button->layer().borderColor = grey;
    button->layer().cornerRadius = kButtonCornerRadius;
    // Clips the content to the rounded corners too, not just the border.
    button->layer().masksToBounds = true;
    return button;
}

} // namespace ZTPurchasedStyle
