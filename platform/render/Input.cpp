#include "platform/render/Input.h"

#include "platform/render/internal/Painter.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Keyboard.h"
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

struct Route {
    std::weak_ptr<ui::Window> window;
    bool keyboard = false;
};

std::map<int, Route>& routes()
{
    static std::map<int, Route> r;
    return r;
}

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

// The wheel's fingers: one that drags, or two that pinch about a centre.
struct WheelFingers {
    int touch = 0;
    ui::Point at;
    int pinchTouch = 0;
    ui::Point centre;
    double spread = 0;
    fnd::RunLoop::TaskId lift = 0;
};

WheelFingers& wheelFingers()
{
    static WheelFingers w;
    return w;
}

bool inGesture(int touchId)
{
    auto it = routes().find(touchId);
    if (it == routes().end() || it->second.keyboard)
        return false;
    auto window = it->second.window.lock();
    return window && window->touchIsInGesture(touchId);
}

// The fingers lift once the wheel has rested.
void liftWheelLater()
{
    auto& w = wheelFingers();
    auto& loop = fnd::RunLoop::main();
    if (w.lift)
        loop.cancel(w.lift);
    w.lift = loop.after(Input::kWheelRest, [] {
        wheelFingers().lift = 0;
        Input::endWheel();
    });
}

void pass(double seconds)
{
    auto& loop = fnd::RunLoop::main();
    if (seconds > 0)
        loop.advance(seconds);
    else
        loop.runUntilIdle();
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
        if (all.count(touchId))
            touch(touchId, ui::TouchPhase::Cancelled, screenPoint);
        if (landsOnKeyboard(screenPoint)) {
            all[touchId] = Route{{}, true};
            return;
        }
        auto window = windowAt(screenPoint);
        if (!window)
            return;
        all[touchId] = Route{window, false};
        window->handleTouch(touchId, phase, window->pointFromSuperview(screenPoint));
        return;
    }
    auto it = all.find(touchId);
    if (it == all.end())
        return;
    Route route = it->second;
    const bool last = phase == ui::TouchPhase::Ended || phase == ui::TouchPhase::Cancelled;
    if (last)
        all.erase(it);
    if (route.keyboard) {
        // A key types when the finger lifts on it.
        if (phase == ui::TouchPhase::Ended && ui::Keyboard::shared().isVisible())
            pressKeyboardKey(screenPoint);
        return;
    }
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
    auto window = windowAt(screenPoint);
    return window ? window->hitTest(window->pointFromSuperview(screenPoint), nullptr) : nullptr;
}

void Input::tap(ui::Point p)
{
    int id = newTouchId();
    touch(id, ui::TouchPhase::Began, p);
    touch(id, ui::TouchPhase::Ended, p);
    fnd::RunLoop::main().runUntilIdle();
}

void Input::longPress(ui::Point p, double seconds)
{
    int id = newTouchId();
    touch(id, ui::TouchPhase::Began, p);
    pass(seconds);
    touch(id, ui::TouchPhase::Ended, p);
    fnd::RunLoop::main().runUntilIdle();
}

void Input::drag(ui::Point from, ui::Point to, double seconds, int steps)
{
    steps = std::max(1, steps);
    int id = newTouchId();
    touch(id, ui::TouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i) {
        pass(seconds / steps);
        double f = static_cast<double>(i) / steps;
        touch(id, ui::TouchPhase::Moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    touch(id, ui::TouchPhase::Ended, to);
    fnd::RunLoop::main().runUntilIdle();
}

void Input::wheel(ui::Point screenPoint, ui::Point delta)
{
    auto& w = wheelFingers();
    if (w.pinchTouch)
        endWheel(); // a drag and a pinch do not mix
    if (!w.touch) {
        w.touch = newTouchId();
        w.at = screenPoint;
        touch(w.touch, ui::TouchPhase::Began, w.at);
    }
    w.at = {w.at.x + delta.x, w.at.y + delta.y};
    touch(w.touch, ui::TouchPhase::Moved, w.at);
    liftWheelLater();
    fnd::RunLoop::main().runUntilIdle();
}

void Input::wheelPinch(ui::Point screenPoint, double notches)
{
    auto& w = wheelFingers();
    if (w.touch && !w.pinchTouch)
        endWheel(); // nor a pinch and a drag
    if (!w.touch) {
        w.centre = screenPoint;
        w.spread = 40;
        w.touch = newTouchId();
        w.pinchTouch = newTouchId();
        touch(w.touch, ui::TouchPhase::Began, {w.centre.x - w.spread, w.centre.y});
        touch(w.pinchTouch, ui::TouchPhase::Began, {w.centre.x + w.spread, w.centre.y});
    }
    w.spread = std::clamp(w.spread * std::pow(1.1, notches), 5.0, 400.0);
    w.at = {w.centre.x - w.spread, w.centre.y};
    touch(w.touch, ui::TouchPhase::Moved, w.at);
    touch(w.pinchTouch, ui::TouchPhase::Moved, {w.centre.x + w.spread, w.centre.y});
    liftWheelLater();
    fnd::RunLoop::main().runUntilIdle();
}

void Input::endWheel()
{
    auto w = std::exchange(wheelFingers(), {});
    if (w.lift)
        fnd::RunLoop::main().cancel(w.lift);
    if (!w.touch)
        return;
    // A turn is a scroll, never a tap: a finger no gesture took (over a
    // button, a row, a key) is cancelled rather than lifted.
    touch(w.touch, w.pinchTouch || inGesture(w.touch) ? ui::TouchPhase::Ended : ui::TouchPhase::Cancelled, w.at);
    if (w.pinchTouch)
        touch(w.pinchTouch, ui::TouchPhase::Ended, {w.centre.x + w.spread, w.centre.y});
    fnd::RunLoop::main().runUntilIdle();
}

bool Input::type(std::string_view text) { return ui::testing::EventDriver::type(text); }
bool Input::deleteBackward(int count) { return ui::testing::EventDriver::deleteBackward(count); }
bool Input::pressReturn() { return ui::testing::EventDriver::pressReturn(); }

void Input::reset()
{
    routes().clear();
    if (auto lift = std::exchange(wheelFingers(), {}).lift)
        fnd::RunLoop::main().cancel(lift);
    detail::keyboardMode() = {};
}

} // namespace render
