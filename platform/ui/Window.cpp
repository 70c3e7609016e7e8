/*
 * Turns each finger's events into a Touch and sends it to gesture recognizers and then to the hit
 * view, and tells the application when the window is shown, hidden, made key or given a level.
 * handleTouch() stores the touch under its id at Began, finds it again for later phases and drops
 * it at Ended or Cancelled, while deliver() does the sending. The time, place and count of the
 * last ended touch decide the next one's tap count.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double kMultiTapInterval = 0.35;
constexpr double kMultiTapDistance = 30;
} // namespace

Window::Window() : Window(Screen::main().bounds()) {}

// Calls the base setter, so a window still being built sends the application no hide notice.
Window::Window(const Rect& frame) : View(frame) { View::setHidden(true); }

Window::~Window() = default;

std::shared_ptr<Window> Window::make() { return std::make_shared<Window>(); }
std::shared_ptr<Window> Window::make(const Rect& frame) { return std::make_shared<Window>(frame); }

void Window::makeKeyAndVisible()
{
    setHidden(false);
    makeKeyWindow();
}

void Window::makeKeyWindow() { Application::shared().windowDidBecomeKey(sharedAs<Window>()); }

bool Window::isKeyWindow() const { return Application::shared().keyWindow().get() == this; }

void Window::setWindowLevel(double level)
{
    level_ = level;
    Application::shared().windowLevelChanged();
}

void Window::setHidden(bool hidden)
{
    bool was = isHidden();
    View::setHidden(hidden);
    if (was == hidden)
        return;
    if (hidden) {
        cancelAllTouches();
        Application::shared().windowDidHide(this);
    } else {
        Application::shared().windowDidShow(sharedAs<Window>());
        setNeedsLayout();
    }
}

void Window::handleTouch(int touchId, TouchPhase phase, Point location)
{
    // Holds the window for the whole call, since a handler may release the last other reference
    // while touches_ is still needed.
    auto keep = sharedAs<Window>();
    double now = fnd::RunLoop::main().now();
    std::shared_ptr<Touch> touch;
    if (phase == TouchPhase::Began) {
        // A second Began for a live id first cancels the old touch, so its recognizers are
        // detached before the entry is replaced.
        if (touches_.count(touchId))
            handleTouch(touchId, TouchPhase::Cancelled, location);
        layoutIfNeeded();
        auto hit = hitTest(location, nullptr);
        if (!hit || hit->ignoresTouchesWhileAnimating())
            return;
        touch = std::make_shared<Touch>();
        touch->id_ = touchId;
        touch->phase_ = TouchPhase::Began;
        touch->timestamp_ = now;
        touch->view_ = hit;
        touch->window_ = keep;
        touch->location_ = touch->previous_ = location;
        // With a touch ended at time 10.0, one beginning at 10.3 and 20 away gets that touch's
        // count plus one; at 10.4 it gets 1. The initial -1 means none has ended yet.
        bool repeat = lastTapTime_ >= 0 && now - lastTapTime_ <= kMultiTapInterval &&
                      location.distanceTo(lastTapPoint_) <= kMultiTapDistance;
        touch->tapCount_ = repeat ? lastTapCount_ + 1 : 1;
        for (View* v = hit.get(); v; v = v->superviewPointer())
            for (const auto& r : v->gestureRecognizers()) {
                if (!r->isEnabled() || r->state() == GestureState::Failed || r->state() == GestureState::Cancelled)
                    continue;
                if (!r->shouldReceiveTouch(*touch))
                    continue;
                touch->recognizers_.push_back(r);
                r->attachTouch(touch);
            }
        touches_[touchId] = touch;
    } else {
        auto it = touches_.find(touchId);
        // A Began that hit nothing stored no entry, so its later phases end here.
        if (it == touches_.end())
            return;
        touch = it->second;
        touch->previous_ = touch->location_;
        touch->location_ = location;
        touch->timestamp_ = now;
        touch->phase_ = phase;
    }
    deliver(touch, phase);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        if (phase == TouchPhase::Ended) {
            lastTapTime_ = now;
            lastTapPoint_ = location;
            lastTapCount_ = touch->tapCount_;
        }
        touches_.erase(touchId);
        for (const auto& r : touch->recognizers_) {
            r->detachTouch(touch.get());
            r->resetIfFinished();
        }
    }
}

void Window::deliver(const std::shared_ptr<Touch>& touch, TouchPhase phase)
{
    Event event;
    event.timestamp_ = touch->timestamp_;
    event.touches_ = {touch};
    TouchSet set{touch};
    auto recognizers = touch->recognizers_;
    for (const auto& r : recognizers) {
        if (!r->view() || !r->isEnabled())
            continue;
        // Read afresh each turn, so a recognizer that an earlier one's handling has made fail gets
        // no event.
        auto st = r->state();
        if (st == GestureState::Failed || st == GestureState::Cancelled || st == GestureState::Ended)
            continue;
        r->handleTouches(phase, set, event);
    }
    // Tested after the recognizers, as one may take the touch during this very event.
    if (touch->viewCancelled_)
        return;
    View* view = touch->view_.get();
    switch (phase) {
    case TouchPhase::Began:
        touch->viewBegan_ = true;
        view->touchesBegan(set, event);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        view->touchesMoved(set, event);
        break;
    case TouchPhase::Ended:
        view->touchesEnded(set, event);
        break;
    case TouchPhase::Cancelled:
        view->touchesCancelled(set, event);
        break;
    }
}

void Window::cancelAllTouches()
{
    // A copy, because each handleTouch() call erases its entry from touches_.
    auto ids = touches_;
    for (auto& [id, t] : ids)
        handleTouch(id, TouchPhase::Cancelled, t->location_);
}

} // namespace ui
