#pragma once

namespace ui {
class Application;
}

// Prepares the application before the program launches it: composes it
// (every subsystem's screens registered), then gives it its delegate, whose
// did-finish-launching makes the key window and the first screen. The
// program (app/main.cpp) calls it, then launches.
void plumgroveLaunch(ui::Application& app);
