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
// and/or runs the script. Returns the exit code: 0, 1 when the script
// failed, 2 for a usage error.
int runProgram(int argc, char** argv, const LaunchFunction& prepare);

// Sets Qt up as runProgram does, once the QGuiApplication exists: for
// programs that run the application's screens without it (benchmarks).
void configureQt();

} // namespace render
