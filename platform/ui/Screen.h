#pragma once

#include "platform/ui/Geometry.h"

namespace ui {

// The phone's screen: 375 x 667 points at scale 2 unless PLUMGROVE_SCREEN
// ("414x736@3") or a test says otherwise.
class Screen {
public:
    static Screen& main();

    Rect bounds() const { return {0, 0, size_.width, size_.height}; }
    double scale() const { return scale_; }
    // The screen less the status bar at the top.
    Rect applicationFrame() const { return {0, kStatusBarHeight, size_.width, size_.height - kStatusBarHeight}; }

    // Pixels per point the screen's frames are painted at: the scale, unless
    // a window shows the phone at another (shrunk to fit a desktop display,
    // at the display's pixel ratio). Pictures are decoded for it, so that
    // frames copy them as they are.
    double paintedScale() const { return paintedScale_ > 0 ? paintedScale_ : scale_; }
    // 0: the scale's.
    void setPaintedScale(double scale) { paintedScale_ = scale > 0 ? scale : 0; }

    void configure(Size size, double scale);
    // Back to the default (or PLUMGROVE_SCREEN).
    void reset();

    static constexpr double kStatusBarHeight = 20;

private:
    Screen();
    Size size_{375, 667};
    double scale_ = 2;
    double paintedScale_ = 0;
};

} // namespace ui
