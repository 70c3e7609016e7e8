#pragma once

namespace kit {

// Back to a clean state between tests: remote images (caches, fetcher,
// failed addresses), the keyboard manager, the screen classes' shared
// state (ui::resetScreensForTesting) and the share composer's records.
void resetKitForTesting();

} // namespace kit
