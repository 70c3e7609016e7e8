#pragma once

// Registers the shell's own screens with the screen registry: the root
// scene, the side-menu container and the invitation code screen.
void registerShellScreens();
