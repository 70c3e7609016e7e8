/*
 * Converts touch positions to a view's coordinates and filters an event's touches by view or
 * recognizer. Positions are kept in window coordinates, so conversion goes through the touch's
 * window.
 */
#include "platform/ui/Event.h"

#include "platform/ui/Window.h"

namespace ui {

Point Touch::locationInView(const View* view) const
{
    auto w = window_.lock();
    // With no view, or once the window is gone, the window coordinates are returned unconverted.
    if (!view || !w)
        return location_;
    return w->convertPoint(location_, view);
}

Point Touch::previousLocationInView(const View* view) const
{
    auto w = window_.lock();
    if (!view || !w)
        return previous_;
    return w->convertPoint(previous_, view);
}

TouchSet Event::touchesForView(const View* view) const
{
    TouchSet out;
    for (const auto& t : touches_)
        if (t->view().get() == view)
            out.push_back(t);
    return out;
}

TouchSet Event::touchesForGestureRecognizer(const GestureRecognizer* recognizer) const
{
    TouchSet out;
    for (const auto& t : touches_)
        for (const auto& r : t->gestureRecognizers())
            if (r.get() == recognizer)
                out.push_back(t);
    return out;
}

} // namespace ui
