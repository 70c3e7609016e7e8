#pragma once

namespace kit {

// Back to a clean state between tests: remote images (caches, fetcher,
// failed addresses), the keyboard manager, and the screen classes' shared
// state (ui::resetScreensForTesting).
void resetKitForTesting();

} // namespace kit
