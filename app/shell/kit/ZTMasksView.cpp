/*
 * Defines the mask template's screen and window checks out of line and instantiates them for the
 * two mask classes; another mask class would need its own instantiation here to link.
 */
#include "app/shell/kit/ZTMasksView.h"

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace detail {

template <class Derived>
ui::Rect SharedMaskView<Derived>::screenBounds()
{
    return ui::Screen::main().bounds();
}

template <class Derived>
bool SharedMaskView<Derived>::isOnKeyWindow() const
{
    auto key = ui::Application::shared().keyWindow();
    return key && superview() == key;
}

template class SharedMaskView<ZTMasksView>;
template class SharedMaskView<ZTMaskView>;

} // namespace detail
