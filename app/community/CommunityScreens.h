#pragma once

// Registers the community's code-made screens with the screen registry.
void registerCommunityScreens();
