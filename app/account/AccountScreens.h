#pragma once

// Registers the account centre's scenes of storyboard "UserCenter" and its
// interface files with the screen registry.
void registerUserCenterScreens();
