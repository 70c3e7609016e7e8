#pragma once

// The sizes the store home's rows scale by: W and H of the main screen's
// application frame, S the smaller side of its bounds, in points.

#include "platform/ui/Screen.h"

#include <algorithm>

namespace StoreHomeMetrics {

inline double W() { return ui::Screen::main().applicationFrame().width(); }
inline double H() { return ui::Screen::main().applicationFrame().height(); }
inline double S()
{
    const auto bounds = ui::Screen::main().bounds();
    return std::min(bounds.width(), bounds.height());
}

} // namespace StoreHomeMetrics
