#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <string_view>

namespace ui {

// The user-info of every keyboard notification (frames in screen coordinates).
struct KeyboardInfo {
    Rect frameBegin;
    Rect frameEnd;
    double duration = 0.25;
    unsigned curve = 7; // the keyboard's own curve
};

// The simulated keyboard: shown while a text input is first responder. Each
// change posts will-change-frame and will-show/will-hide at once, then
// did-change-frame and did-show/did-hide after the animation's duration.
class Keyboard {
public:
    static Keyboard& shared();

    static constexpr double kHeight = 216;
    static constexpr double kAnimationDuration = 0.25;
    static constexpr std::string_view kWillShowNotification = "UIKeyboardWillShowNotification";
    static constexpr std::string_view kDidShowNotification = "UIKeyboardDidShowNotification";
    static constexpr std::string_view kWillHideNotification = "UIKeyboardWillHideNotification";
    static constexpr std::string_view kDidHideNotification = "UIKeyboardDidHideNotification";
    static constexpr std::string_view kWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
    static constexpr std::string_view kDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";

    bool isVisible() const { return visible_; }
    // Where the keyboard is (or would be when shown), in screen coordinates.
    Rect frame() const;
    Rect shownFrame() const;
    Rect hiddenFrame() const;

    void show();
    void hide();
    void reset();

private:
    Keyboard() = default;
    void transition(bool show);
    bool visible_ = false;
    std::uint64_t pending_ = 0;
};

} // namespace ui
