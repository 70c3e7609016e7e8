#pragma once

// Whoever keeps something of views by their address (the painter's pictures
// of labels' text) is told as each view goes, so that nothing of it outlives
// the view.

namespace ui {
class View;
}

namespace ui::detail {

using ViewGoneHook = void (*)(const View* view);
// Called from every view's destructor; none (the default) for no one.
void setViewGoneHook(ViewGoneHook hook);

} // namespace ui::detail
