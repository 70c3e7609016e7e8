#pragma once

// Registers the messages' screens (the tab, its notices page, the list, the
// member's personal centre) with the screen registries.
void registerMessageScreens();
