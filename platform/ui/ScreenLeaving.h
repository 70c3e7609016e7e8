#pragma once

#include <string_view>

namespace ui {

class View;

// Posted on the default notification centre as the member leaves a screen
// for good (popped or dismissed), before it has gone; the sender is the
// screen's view. Work that only the screen would show, such as its
// downloads, stops.
inline constexpr std::string_view kScreenWillLeaveNotification = "ScreenWillLeave";

// Posts it for a screen's view (none: nothing to tell).
void screenWillLeave(const View* view);

} // namespace ui
