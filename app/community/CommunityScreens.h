#pragma once

// Registers the community's screens (the hot topics, the columns, a topic's
// detail, a group, the composer and its group choice) with the screen registry.
void registerCommunityScreens();
