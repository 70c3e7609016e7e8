#pragma once

namespace kit {

// Back to a clean state between tests: remote images (caches, fetcher,
// failed addresses), the keyboard manager, the screen classes' shared
// state (ui::resetScreensForTesting), the share composer's records, the
// web view's page loader, the payment client (its payments and service
// notices), the system sounds played and the store sheet's records.
void resetKitForTesting();

} // namespace kit
