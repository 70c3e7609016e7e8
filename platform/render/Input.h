#pragma once

#include "platform/ui/Event.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <string_view>

namespace ui {
class View;
}

namespace render {

// Input as the screen receives it, in screen points: a touch goes to the
// front-most shown window that has a view under it (or to the simulated
// keyboard when it lands on its keys), and stays with it until it ends.
// The simulator's mouse and the automation scripts both come in here.
//
// A single event (a touch, a wheel turn, a key) is delivered and returns:
// it never runs the run loop, so the window takes each event in the order it
// came and never waits, and what the event started runs from the loop later.
// Whole gestures are for scripts and tests: they let time pass and settle.
class Input {
public:
    static void touch(int touchId, ui::TouchPhase phase, ui::Point screenPoint);
    // A fresh touch identifier.
    static int newTouchId();

    // Whole gestures; time passes on the run loop's clock (the manual clock
    // in tests), and each ends with runUntilSettled().
    static void tap(ui::Point screenPoint);
    static void longPress(ui::Point screenPoint, double seconds = 0.8);
    // A moving touch in `steps` moves over `seconds`.
    static void drag(ui::Point from, ui::Point to, double seconds, int steps = 10);

    // The mouse wheel scrolls, and touches nothing: each turn drags the
    // scroll view under the pointer (or the nearest one around it that moves
    // that way) by `delta` points (a notch is kWheelNotch), as a finger
    // would, and lets it go without speed once the wheel has rested
    // kWheelRest seconds. Turns with Ctrl pinch instead: two fingers about
    // the pointer spread by a tenth a notch (negative notches close them),
    // put down only where they reach one view that no control or list
    // holds. endWheel() ends either at once (a press of the mouse does).
    static constexpr double kWheelNotch = 40;
    static constexpr double kWheelRest = 0.15;
    static void wheel(ui::Point screenPoint, ui::Point delta);
    static void wheelPinch(ui::Point screenPoint, double notches);
    static void endWheel();

    // Typing into the first responder; false when no text input has it.
    static bool type(std::string_view text);
    static bool paste(std::string_view text);
    static bool deleteBackward(int count = 1);
    static bool pressReturn();

    // Where a touch at the point would land: true for the keyboard's keys,
    // else the view it would hit (none when no window takes it).
    static bool landsOnKeyboard(ui::Point screenPoint);
    static std::shared_ptr<ui::View> viewAt(ui::Point screenPoint);

    // Forgets touches in progress (between tests).
    static void reset();
};

} // namespace render
