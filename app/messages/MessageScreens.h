#pragma once

// Registers the messages' screens (the tab, its notices page, the list) with the screen registries.
void registerMessageScreens();
