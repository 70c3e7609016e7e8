#pragma once

namespace fnd {

// Puts the foundation's process-wide state back as a fresh launch has it:
// no Settings::set() overrides, user defaults re-read from disk, no write
// fault. For test fixtures, between tests.
void resetFoundationForTesting();

} // namespace fnd
