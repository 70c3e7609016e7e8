#pragma once

// Registers the account's screens with the screen registry: the sign-in and
// sign-up screens, the nickname screen, the paged account screen, the
// member's information and the user centre's scenes and cells.
void registerAccountScreens();
// Only the shared sign-in screen, which the root screen hosts.
void registerSignInScreen();
