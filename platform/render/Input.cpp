/*
 * Turns touches, wheel turns and keys into calls on windows, scroll views and the typing driver. A
 * touch's Began picks its route, a window or the simulated keyboard, and its later phases follow
 * that route by identifier until Ended or Cancelled drops it. Whole gestures are built on touch()
 * with run loop time between the phases. Wheel turns share one state across calls, which holds
 * either a dragged scroll view or two made-up fingers, until a timer or endWheel() ends it. The
 * routes and the wheel state are plain statics without a lock, so calls belong on one thread.
 */
#include "platform/render/Input.h"

#include "platform/render/internal/Painter.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Control.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventDriver.h"

#include <QtCore/QString>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

namespace render {

namespace {

// Where a touch in progress goes. The window is held weakly, so an unfinished touch does not keep
// a closed window alive; it stays empty when `keyboard` is set.
struct Route {
    std::weak_ptr<ui::Window> window;
    bool keyboard = false;
};

std::map<int, Route>& routes()
{
    static std::map<int, Route> r;
    return r;
}

// Searches from the back of the list, so the window shown last wins. A window whose hit test finds
// nothing lets the point through to those behind it. Layout comes first, so that the test sees
// current frames.
std::shared_ptr<ui::Window> windowAt(ui::Point screenPoint)
{
    auto windows = detail::shownWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        auto& w = *it;
        w->layoutIfNeeded();
        ui::Point p = w->pointFromSuperview(screenPoint);
        if (w->hitTest(p, nullptr))
            return w;
    }
    return nullptr;
}

// Key frames are relative to the keyboard, so its origin is taken off first: with the frame at (0,
// 500), the screen point (30, 520) becomes (30, 20). The first key holding the point acts; between
// keys nothing happens.
void pressKeyboardKey(ui::Point screenPoint)
{
    auto& keyboard = ui::Keyboard::shared();
    ui::Rect frame = keyboard.frame();
    ui::Point local{screenPoint.x - frame.x(), screenPoint.y - frame.y()};
    auto& mode = detail::keyboardMode();
    for (const auto& key : detail::currentKeyboardKeys(frame.size)) {
        if (!key.frame.contains(local))
            continue;
        using Kind = detail::KeyboardKey::Kind;
        switch (key.kind) {
        case Kind::Character: {
            QString ch = QString::fromStdString(key.text);
            Input::type((mode.shift ? ch.toUpper() : ch).toStdString());
            // Shift lasts for one character.
            mode.shift = false;
            break;
        }
        case Kind::Shift:
            mode.shift = !mode.shift;
            break;
        case Kind::Backspace:
            Input::deleteBackward();
            break;
        case Kind::Space:
            Input::type(" ");
            break;
        case Kind::Return:
            Input::pressReturn();
            break;
        case Kind::Numbers:
            mode.numbers = !mode.numbers;
            mode.shift = false;
            break;
        }
        return;
    }
}

// The wheel: a scroll view it drags directly (no finger goes down, so
// nothing under the pointer is touched), or two fingers that pinch.
struct WheelState {
    std::weak_ptr<ui::ScrollView> scroll;
    ui::Point moved; // in the scroll view's points since the turn began
    // Zero means no pinch is on; newTouchId() starts at 5001, so zero is free for that.
    int touch = 0;
    int pinchTouch = 0;
    ui::Point centre;
    // Half the distance between the fingers, in screen points: each sits this far to one side of
    // `centre`.
    double spread = 0;
    fnd::RunLoop::TaskId lift = 0;
};

WheelState& wheelState()
{
    static WheelState w;
    return w;
}

// The wheel ends once it has rested.
void endWheelLater()
{
    auto& w = wheelState();
    auto& loop = fnd::RunLoop::main();
    // Each turn starts the rest anew, so only the last one's task gets to run.
    if (w.lift)
        loop.cancel(w.lift);
    w.lift = loop.after(Input::kWheelRest, [] {
        // This task is already running; with its id cleared, endWheel() does not try to cancel it.
        wheelState().lift = 0;
        Input::endWheel();
    });
}

// A screen-point movement in the view's own scale.
ui::Point deltaIn(const ui::View& view, ui::Point delta)
{
    // Subtracting two converted points cancels the view's position and leaves its scale: in a view
    // shown at half size, a move of 40 becomes 80.
    const ui::Point a = view.convertPointFrom({0, 0}, nullptr);
    const ui::Point b = view.convertPointFrom(delta, nullptr);
    return {b.x - a.x, b.y - a.y};
}

// The view a touch at the point would reach; none on the keyboard, outside
// every window, or on a view that ignores touches while it moves.
std::shared_ptr<ui::View> touchableViewAt(ui::Point screenPoint)
{
    if (Input::landsOnKeyboard(screenPoint))
        return nullptr;
    auto hit = Input::viewAt(screenPoint);
    return hit && !hit->ignoresTouchesWhileAnimating() ? hit : nullptr;
}

// The innermost scroll view holding the point that can move along the turn
// (a vertical turn over a horizontal strip scrolls the list around it).
std::shared_ptr<ui::ScrollView> scrollViewFor(ui::Point screenPoint, ui::Point delta)
{
    auto hit = touchableViewAt(screenPoint);
    // Equal movement both ways counts as vertical.
    const bool across = std::fabs(delta.x) > std::fabs(delta.y);
    for (ui::View* v = hit.get(); v; v = v->superviewPointer()) {
        auto* sv = dynamic_cast<ui::ScrollView*>(v);
        if (sv && sv->panGestureRecognizer()->isEnabled() &&
            (across ? sv->canScrollHorizontally() : sv->canScrollVertically()))
            return sv->sharedAs<ui::ScrollView>();
    }
    return nullptr;
}

// Whether two fingers at these points reach the view under `centre` and
// nothing that acts on a touch (a control, a list) holds it.
bool pinchesFreely(ui::Point centre, ui::Point a, ui::Point b)
{
    // All three points must reach the very same view, not just neighbours in one parent. The walk
    // up starts at that view itself.
    auto hit = touchableViewAt(centre);
    if (!hit || touchableViewAt(a) != hit || touchableViewAt(b) != hit)
        return false;
    for (ui::View* v = hit.get(); v; v = v->superviewPointer())
        if (dynamic_cast<ui::Control*>(v) || dynamic_cast<ui::ScrollView*>(v))
            return false;
    return true;
}

// With no time to pass, lets the loop settle instead of moving its clock.
void pass(double seconds)
{
    auto& loop = fnd::RunLoop::main();
    if (seconds > 0)
        loop.advance(seconds);
    else
        loop.runUntilSettled();
}

} // namespace

int Input::newTouchId()
{
    static int id = 5000;
    return ++id;
}

void Input::touch(int touchId, ui::TouchPhase phase, ui::Point screenPoint)
{
    auto& all = routes();
    if (phase == ui::TouchPhase::Began) {
        // A Began on an identifier still in use cancels the old touch first, so its window is not
        // left with one that never ends.
        if (all.count(touchId))
            touch(touchId, ui::TouchPhase::Cancelled, screenPoint);
        if (landsOnKeyboard(screenPoint)) {
            all[touchId] = Route{{}, true};
            return;
        }
        auto window = windowAt(screenPoint);
        // No route is kept, so the later phases of this touch are dropped at the lookup below.
        if (!window)
            return;
        all[touchId] = Route{window, false};
        window->handleTouch(touchId, phase, window->pointFromSuperview(screenPoint));
        return;
    }
    auto it = all.find(touchId);
    if (it == all.end())
        return;
    // Copied, and erased from the map before delivery, because a handler may call back into
    // touch() or reset() and change the map.
    Route route = it->second;
    const bool last = phase == ui::TouchPhase::Ended || phase == ui::TouchPhase::Cancelled;
    if (last)
        all.erase(it);
    // The key is chosen where the finger lifts, not where it came down; moves are not passed on.
    if (route.keyboard) {
        // A key types when the finger lifts on it.
        if (phase == ui::TouchPhase::Ended && ui::Keyboard::shared().isVisible())
            pressKeyboardKey(screenPoint);
        return;
    }
    // The window keeps the touch even when it moves outside; if the window has gone, the rest is
    // dropped.
    if (auto window = route.window.lock())
        window->handleTouch(touchId, phase, window->pointFromSuperview(screenPoint));
}

bool Input::landsOnKeyboard(ui::Point screenPoint)
{
    auto& keyboard = ui::Keyboard::shared();
    return keyboard.isVisible() && keyboard.frame().contains(screenPoint);
}

std::shared_ptr<ui::View> Input::viewAt(ui::Point screenPoint)
{
    // The keyboard is not considered here, so callers that care ask landsOnKeyboard() first.
    auto window = windowAt(screenPoint);
    return window ? window->hitTest(window->pointFromSuperview(screenPoint), nullptr) : nullptr;
}

void Input::tap(ui::Point p)
{
    int id = newTouchId();
    touch(id, ui::TouchPhase::Began, p);
    touch(id, ui::TouchPhase::Ended, p);
    fnd::RunLoop::main().runUntilSettled();
}

void Input::longPress(ui::Point p, double seconds)
{
    int id = newTouchId();
    touch(id, ui::TouchPhase::Began, p);
    pass(seconds);
    touch(id, ui::TouchPhase::Ended, p);
    fnd::RunLoop::main().runUntilSettled();
}

void Input::drag(ui::Point from, ui::Point to, double seconds, int steps)
{
    // At least one step, since both the time and the distance are divided by it.
    steps = std::max(1, steps);
    int id = newTouchId();
    touch(id, ui::TouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i) {
        pass(seconds / steps);
        // Worked out from the start each time, so errors do not add up: from x 100 to 200 in 10
        // steps, step 3 is at 130 and the last has f = 1.
        double f = static_cast<double>(i) / steps;
        touch(id, ui::TouchPhase::Moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    touch(id, ui::TouchPhase::Ended, to);
    fnd::RunLoop::main().runUntilSettled();
}

void Input::wheel(ui::Point screenPoint, ui::Point delta)
{
    auto& w = wheelState();
    if (w.touch)
        endWheel(); // a scroll and a pinch do not mix
    auto scroll = w.scroll.lock();
    if (scroll && !scroll->isDragging())
        scroll.reset(); // its drag was ended elsewhere: the turn starts afresh
    // The scroll view is chosen on the first turn and kept until the wheel rests, even if the
    // pointer leaves it.
    if (!scroll) {
        scroll = scrollViewFor(screenPoint, delta);
        if (!scroll)
            return;
        w.scroll = scroll;
        w.moved = {};
        scroll->beginDragging();
    }
    const ui::Point d = deltaIn(*scroll, delta);
    w.moved = {w.moved.x + d.x, w.moved.y + d.y};
    // Takes the whole movement since beginDragging(): two turns of -40 pass -40, then -80.
    scroll->dragTo(w.moved);
    endWheelLater();
}

void Input::wheelPinch(ui::Point screenPoint, double notches)
{
    auto& w = wheelState();
    if (!w.scroll.expired())
        endWheel(); // nor a pinch and a scroll
    if (!w.touch) {
        constexpr double kSpread = 40;
        const ui::Point a{screenPoint.x - kSpread, screenPoint.y}, b{screenPoint.x + kSpread, screenPoint.y};
        if (!pinchesFreely(screenPoint, a, b))
            return;
        // The centre stays where the pinch began; later pointer positions are ignored until it
        // ends.
        w.centre = screenPoint;
        w.spread = kSpread;
        w.touch = newTouchId();
        w.pinchTouch = newTouchId();
        touch(w.touch, ui::TouchPhase::Began, a);
        touch(w.pinchTouch, ui::TouchPhase::Began, b);
    }
    // One notch takes 40 to 44, two to 48.4, and one back from 40 to about 36.4. The lower limit
    // keeps the fingers from meeting.
    w.spread = std::clamp(w.spread * std::pow(1.1, notches), 5.0, 400.0);
    touch(w.touch, ui::TouchPhase::Moved, {w.centre.x - w.spread, w.centre.y});
    touch(w.pinchTouch, ui::TouchPhase::Moved, {w.centre.x + w.spread, w.centre.y});
    endWheelLater();
}

void Input::endWheel()
{
    // The shared state is emptied before anything is ended, so calls that come back in find no
    // wheel in progress, and a second call has nothing to do.
    auto w = std::exchange(wheelState(), {});
    if (w.lift)
        fnd::RunLoop::main().cancel(w.lift);
    // A turn leaves no speed behind: the content rests where the notches put it.
    if (auto scroll = w.scroll.lock())
        scroll->endDragging({});
    if (w.touch) {
        touch(w.touch, ui::TouchPhase::Ended, {w.centre.x - w.spread, w.centre.y});
        touch(w.pinchTouch, ui::TouchPhase::Ended, {w.centre.x + w.spread, w.centre.y});
    }
}

// The simulated keyboard's shift does not apply here: pressKeyboardKey() changes the case before
// calling.
bool Input::type(std::string_view text) { return ui::testing::EventDriver::deliverTyping(text); }
bool Input::paste(std::string_view text) { return ui::testing::EventDriver::deliverPaste(text); }
bool Input::deleteBackward(int count) { return ui::testing::EventDriver::deliverDeleteBackward(count); }
bool Input::pressReturn() { return ui::testing::EventDriver::deliverReturn(); }

void Input::reset()
{
    // Windows are not told: their touches are forgotten without a Cancelled.
    routes().clear();
    // A lift task left pending would end a wheel begun after the reset.
    if (auto lift = std::exchange(wheelState(), {}).lift)
        fnd::RunLoop::main().cancel(lift);
    detail::keyboardMode() = {};
}

} // namespace render
