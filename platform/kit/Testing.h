#pragma once

namespace kit {

// Back to a clean state between tests: remote images (caches, fetcher,
// failed addresses), the keyboard manager, the screen classes' shared
// state (ui::resetScreensForTesting), the share composer's records and the
// web view's page loader.
void resetKitForTesting();

} // namespace kit
