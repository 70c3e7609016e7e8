#pragma once

// The screen classes the partner home page's views are sized by: the phones
// whose longer side is 480 or 568 points, and those whose shorter side is 414.

#include "platform/ui/Screen.h"

#include <algorithm>

namespace HomeScreenClass {

inline double longerSide()
{
    const ui::Rect b = ui::Screen::main().bounds();
    return std::max(b.width(), b.height());
}
inline double shorterSide()
{
    const ui::Rect b = ui::Screen::main().bounds();
    return std::min(b.width(), b.height());
}
inline bool isWide() { return shorterSide() == 414; }

// The value for the screen's length: 480-long, 568-long, or any other.
inline double byLength(double at480, double at568, double otherwise)
{
    const double longer = longerSide();
    if (longer == 480)
        return at480;
    if (longer == 568)
        return at568;
    return otherwise;
}

} // namespace HomeScreenClass
