#pragma once

#include "app/shell/categories/UIButton+Qen.h"

#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"

#include <memory>
#include <string>
#include <utility>

namespace UIBarButtonItemQen {

// A plain-style item with the title; the target is held weakly.
template <class T>
std::shared_ptr<ui::BarButtonItem> barButtonItemWithTitle(std::string title, const std::shared_ptr<T>& target,
                                                          void (T::*action)())
{
    return ui::BarButtonItem::withTitle(std::move(title), ui::BarButtonItemStyle::Plain, target, action);
}
std::shared_ptr<ui::BarButtonItem> barButtonItemWithTitle(std::string title, ui::BarButtonItem::Action action);

// An item whose custom view is the image button of UIButtonQen (background
// images for normal and highlighted, bounds of the normal image's size,
// action on touch-up-inside). Targets as ui::Control::addTarget takes them.
template <class Target, class Method>
std::shared_ptr<ui::BarButtonItem> barButtonItemWithNormalImage(const ui::Image& normal, const ui::Image& highlight,
                                                                Target&& target, Method action)
{
    return ui::BarButtonItem::withCustomView(
        UIButtonQen::buttonItemWithNormalImage(normal, highlight, std::forward<Target>(target), action));
}
std::shared_ptr<ui::BarButtonItem> barButtonItemWithNormalImage(const ui::Image& normal, const ui::Image& highlight,
                                                                ui::Control::Handler action);

} // namespace UIBarButtonItemQen
