#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace render {

// The phone on the desktop: a window the size of the screen (shrunk to fit
// the display) showing what the screen shows. The mouse is a finger (a quick
// drag is a swipe, a held press a long press), the wheel scrolls (with Ctrl
// it pinches), typing goes to the first responder (Ctrl+V pastes), F5 shakes
// the phone, F12 saves a snapshot and F3 lists the registered screens to
// open one (a developer tool). Needs a display and a running Qt application.
class Simulator {
public:
    // DISPLAY or WAYLAND_DISPLAY is set.
    static bool displayAvailable();

    // Snapshots taken with F12 go to `snapshotDirectory`.
    explicit Simulator(std::filesystem::path snapshotDirectory);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    void show();
    // Called once when the person closes the window.
    void setOnClose(std::function<void()> onClose);
    // Paints the current state now (also done after every change, and every
    // frame while something moves).
    void refresh();
    // Frames painted so far, and whether the window is at rest: nothing
    // changed or moving since its last frame, so it asks for none.
    int framesPainted() const;
    bool isAtRest() const;
    // Told after each frame is painted (a benchmark times input to the frame that shows it).
    void setFrameObserver(std::function<void()> observer);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace render
