#pragma once

// Registers the messages' code-made screens with the screen registry.
void registerMessageScreens();
