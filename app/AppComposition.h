#pragma once

// The application put together: every subsystem registers its screens with
// the screen registry, and the payment return goes to the orders. The shell
// only asks the registry for screens by name, so the subsystems build on it
// and never the other way round. Runs before the delegate launches (tests
// that launch it call it too); running it again changes nothing.
void composeApplication();
