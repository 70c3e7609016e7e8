#pragma once

// Screen transitions in flight (push, pop, present, dismiss, tab switch).
// For platform/ui itself.

#include <functional>
#include <memory>

namespace ui {
class View;
}

namespace ui::detail {

// Runs `finish` after `duration` seconds on the run loop's clock, or at once
// when not animated (or animations are off). A new transition first finishes
// those still in flight, so callbacks never interleave.
void startTransition(bool animated, double duration, std::function<void()> finish);
// Finishes every transition in flight now, in the order they started.
void flushTransitions();
bool transitionsInFlight();
void resetTransitions();

// How screens move while a transition runs, on the run loop's clock (only
// shown: their frames are final at once). A push slides the incoming screen
// in from the right over the outgoing one, which gives way by a third of the
// width; a pop runs it backwards. A presented screen rises from the bottom
// and falls back when dismissed. Touches on moving screens are ignored.
void slideScreens(const std::shared_ptr<View>& incoming, const std::shared_ptr<View>& outgoing, bool forward,
                  double duration);
void slideVertically(const std::shared_ptr<View>& view, bool entering, double duration);
// Puts screens shown moving back in place (a transition finished early).
void stopSliding(const std::shared_ptr<View>& view);

} // namespace ui::detail
