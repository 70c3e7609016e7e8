#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <memory>
#include <utility>

namespace UIButtonQen {

// A custom-type button with the two background images (normal and
// highlighted) and bounds of the normal image's size at origin zero.
std::shared_ptr<ui::Button> buttonWithNormalImage(const ui::Image& normal, const ui::Image& highlight);

// The same button sending `action` to `target` on touch-up-inside. The
// target is what ui::Control::addTarget takes: a shared_ptr (held weakly) or
// the owning object's pointer, with a method taking nothing or the sender.
template <class Target, class Method>
std::shared_ptr<ui::Button> buttonItemWithNormalImage(const ui::Image& normal, const ui::Image& highlight,
                                                      Target&& target, Method action)
{
    auto button = buttonWithNormalImage(normal, highlight);
    button->addTarget(std::forward<Target>(target), action, ui::ControlEvent::TouchUpInside);
    return button;
}

// The same with a plain handler.
std::shared_ptr<ui::Button> buttonItemWithNormalImage(const ui::Image& normal, const ui::Image& highlight,
                                                      ui::Control::Handler action);

} // namespace UIButtonQen
