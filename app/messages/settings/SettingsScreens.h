#pragma once

// Registers the settings, the about screen and the feedback form as scenes
// of the "Home" storyboard.
void registerSettingsScreens();
