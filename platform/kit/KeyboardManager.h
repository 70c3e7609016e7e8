#pragma once

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Geometry.h"

#include <memory>

namespace ui {
class View;
struct KeyboardInfo;
}

namespace kit {

// Keeps the field being edited above the keyboard: while enabled, a
// keyboard that would cover the first responder moves the field's screen up
// (with the keyboard's movement) just enough to leave
// keyboardDistanceFromTextField points between them; the screen moves back
// when the keyboard hides (or at once when the manager is turned off). It
// works once shared() was first called: the application calls it at launch. Screens that move themselves turn it off while
// they show and put the old value back.
class KeyboardManager {
public:
    static KeyboardManager& shared();

    bool enable() const { return enabled_; }
    void setEnable(bool enabled);
    double keyboardDistanceFromTextField() const { return distance_; }
    void setKeyboardDistanceFromTextField(double distance) { distance_ = distance; }
    // How far the front screen is moved up now.
    double currentShift() const { return shift_; }

    // Back to enabled with nothing moved (tests).
    void reset();

private:
    KeyboardManager();
    void keyboardWillShow(const ui::KeyboardInfo& keyboard);
    void restore(double duration);

    bool enabled_ = true;
    double distance_ = 10;
    double shift_ = 0;
    std::weak_ptr<ui::View> moved_;
    double movedOriginalY_ = 0;
    fnd::Observer showObserver_;
    fnd::Observer changeObserver_;
    fnd::Observer hideObserver_;
};

} // namespace kit
