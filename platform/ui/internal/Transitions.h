#pragma once

// Screen transitions in flight (push, pop, present, dismiss, tab switch).
// For platform/ui itself.

#include <functional>

namespace ui::detail {

// Runs `finish` after `duration` seconds on the run loop's clock, or at once
// when not animated (or animations are off). A new transition first finishes
// those still in flight, so callbacks never interleave.
void startTransition(bool animated, double duration, std::function<void()> finish);
// Finishes every transition in flight now, in the order they started.
void flushTransitions();
bool transitionsInFlight();
void resetTransitions();

} // namespace ui::detail
