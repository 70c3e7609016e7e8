#pragma once

#include <functional>

namespace ui {
class Application;
}

namespace render {

// Prepares the application before it launches (gives it its delegate).
using LaunchFunction = std::function<void(ui::Application&)>;

// The program's main:
//   plumgrove [--script FILE] [--out DIR] [--headless]
// Starts Qt (headless when there is no display or with --headless), calls
// `prepare`, launches the application, then opens the simulator window
// and/or runs the script. It quits when the window closes, the script ends,
// or on SIGTERM or SIGINT: the application terminates, `quitting` lets go of
// the work beside the main thread that the end need not wait for, the
// screens go, and the process ends with its exit code: 0, 1 when the script
// failed; after a signal, by that signal (whatever the script did). A usage
// error returns 2.
int runProgram(int argc, char** argv, const LaunchFunction& prepare, const std::function<void()>& quitting = {});

// Sets Qt up as runProgram does, once the QGuiApplication exists: for
// programs that run the application's screens without it (benchmarks).
void configureQt();

} // namespace render
