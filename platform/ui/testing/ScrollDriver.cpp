/*
 * Plays a finger on a scroll view: a gesture is beginDragging, a run of dragTo calls and
 * endDragging, with the pulls measuring their distance from the view's current offset. Only rest()
 * advances the main run loop here, so drag() and the pulls return before any deceleration has
 * played out.
 */
#include "platform/ui/testing/ScrollDriver.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScrollView.h"

namespace ui::testing {

void ScrollDriver::drag(ScrollView& view, Point distance, Point velocity, int steps)
{
    steps = std::max(1, steps);
    view.beginDragging();
    for (int i = 1; i <= steps; ++i) {
        // Each move is the whole travel since the touch began, not an increment: 100 points in 5
        // steps gives -20, -40, up to -100.
        double f = static_cast<double>(i) / steps;
        // The finger moves opposite to the content.
        view.dragTo({-distance.x * f, -distance.y * f});
    }
    view.endDragging(velocity);
}

void ScrollDriver::fling(ScrollView& view, Point distance, Point velocity)
{
    drag(view, distance, velocity);
    rest(view);
}

bool ScrollDriver::rest(ScrollView& view, double limit)
{
    auto& loop = fnd::RunLoop::main();
    double waited = 0;
    while ((view.isDecelerating() || view.isScrollAnimating()) && waited < limit) {
        loop.advance(ScrollView::kStepInterval);
        waited += ScrollView::kStepInterval;
    }
    return !view.isDecelerating() && !view.isScrollAnimating();
}

void ScrollDriver::pullDown(ScrollView& view, double distance)
{
    // The content follows the finger at half speed past the top.
    double fromTop = view.contentOffset().y - view.minimumContentOffset().y;
    // From 30 points below the top, a pull of 50 drags 130: 30 reach the top, the other 100 show
    // as 50.
    drag(view, {0, -(fromTop + 2 * distance)});
}

void ScrollDriver::pullUpToEnd(ScrollView& view, double beyond)
{
    double toEnd = view.maximumContentOffset().y - view.contentOffset().y;
    drag(view, {0, toEnd + 2 * beyond});
}

} // namespace ui::testing
