#pragma once

#include "platform/ui/Geometry.h"

namespace ui {
class ScrollView;
}

namespace ui::testing {

// Drags and flings a scroll view as a finger would (through the same calls
// as its pan recognizer) and lets it come to rest on the run loop's clock.
class ScrollDriver {
public:
    // Moves the content by `distance` (positive y scrolls down the content,
    // as a finger moving up does) in `steps` moves, then lifts the finger
    // with `velocity` (content points per second; zero lifts without a fling).
    static void drag(ScrollView& view, Point distance, Point velocity = {}, int steps = 5);
    // A drag of `distance` ending in a fling of `velocity`, then rest().
    static void fling(ScrollView& view, Point distance, Point velocity);
    // Advances the clock until the view stops decelerating and any offset
    // animation ends (at most `limit` seconds). True when it came to rest.
    static bool rest(ScrollView& view, double limit = 10);
    // Pulls the content past its top by `distance` points and lets go.
    static void pullDown(ScrollView& view, double distance);
    // Drags the content to its very end (and `beyond` points past it) and lets go.
    static void pullUpToEnd(ScrollView& view, double beyond = 0);
};

} // namespace ui::testing
