/*
 * Makes bar items from a handler, either with a title or around an image button, and moves the
 * handler on to whichever of them runs it.
 */
#include "app/shell/categories/UIBarButtonItem+Qen.h"

namespace UIBarButtonItemQen {

std::shared_ptr<ui::BarButtonItem> barButtonItemWithTitle(std::string title, ui::BarButtonItem::Action action)
{
    return ui::BarButtonItem::withTitle(std::move(title), ui::BarButtonItemStyle::Plain, std::move(action));
}

std::shared_ptr<ui::BarButtonItem> barButtonItemWithNormalImage(const ui::Image& normal, const ui::Image& highlight,
                                                                ui::Control::Handler action)
{
    // The handler goes to the button, as a custom view takes its own touches.
    return ui::BarButtonItem::withCustomView(UIButtonQen::buttonItemWithNormalImage(normal, highlight, std::move(action)));
}

} // namespace UIBarButtonItemQen
