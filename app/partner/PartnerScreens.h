#pragma once

// Registers the partner's screens with the screen registry: the home page,
// game information and its detail viewer, the news list and search, and the
// two web screens.
void registerPartnerScreens();
