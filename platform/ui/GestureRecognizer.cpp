/*
 * Turns touch phases into gesture states and runs the registered actions. handleTouches notes the
 * location and passes each phase to the subclass, which judges count, distance or time and calls
 * setState. That function is the gate for recognition: it asks for permission, stops competing
 * recognizers, cancels delivery to views, then stores the state and fires the actions. Touches
 * have to be attached before their Began phase is handled, because the counts and the gate read
 * touches_. Once the last touch is detached, resetIfFinished makes the recognizer ready again.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <cmath>

namespace ui {

GestureRecognizer::GestureRecognizer(Action action)
{
    if (action)
        addAction(std::move(action));
}

void GestureRecognizer::addTargetAction(const void* target, std::string key, Action action)
{
    // Duplicates are detected only for a non-null target; actions registered with a null one are
    // all kept and all run.
    for (const auto& t : actions_)
        if (t.target == target && target && t.key == key)
            return;
    actions_.push_back({target, std::move(key), std::move(action)});
}

void GestureRecognizer::removeTargetAction(const void* target, const std::string& key)
{
    std::erase_if(actions_, [&](const Target& t) { return t.target == target && t.key == key; });
}

void GestureRecognizer::removeTarget(const void* target)
{
    // A null target clears the whole list, including the actions added through addAction.
    std::erase_if(actions_, [&](const Target& t) { return target == nullptr || t.target == target; });
}

std::shared_ptr<View> GestureRecognizer::view() const
{
    if (!view_)
        return nullptr;
    // view_ is a raw pointer and must not outlive the view. The lock gives null when no shared_ptr
    // owns the view, as during its destruction.
    return std::static_pointer_cast<View>(view_->weak_from_this().lock());
}

void GestureRecognizer::setEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!enabled) {
        // An active gesture ends through setState so that its actions hear of the cancellation.
        // One still waiting fails silently, and with no touches it stays Possible.
        if (isActive())
            setState(GestureState::Cancelled);
        else if (state_ == GestureState::Possible && !touches_.empty())
            state_ = GestureState::Failed;
    }
}

Point GestureRecognizer::locationInView(const View* view) const
{
    if (touches_.empty()) {
        // After the last touch is gone the remembered window location is converted; without a
        // window it is returned in window coordinates.
        auto w = view_ ? view_->window() : nullptr;
        return w ? w->convertPoint(lastLocation_, view) : lastLocation_;
    }
    double x = 0, y = 0;
    for (const auto& t : touches_) {
        Point p = t->locationInView(view);
        x += p.x;
        y += p.y;
    }
    return {x / static_cast<double>(touches_.size()), y / static_cast<double>(touches_.size())};
}

Point GestureRecognizer::locationOfTouch(std::size_t index, const View* view) const
{
    // An index out of range falls back to the centroid instead of failing.
    if (index >= touches_.size())
        return locationInView(view);
    return touches_[index]->locationInView(view);
}

void GestureRecognizer::attachTouch(const std::shared_ptr<Touch>& touch)
{
    touches_.push_back(touch);
    lastLocation_ = touch->locationInWindow();
}

void GestureRecognizer::detachTouch(const Touch* touch)
{
    std::erase_if(touches_, [&](const auto& t) { return t.get() == touch; });
}

bool GestureRecognizer::shouldReceiveTouch(const Touch& touch)
{
    if (auto d = delegate_.lock())
        return d->gestureRecognizerShouldReceiveTouch(*this, touch);
    return true;
}

bool GestureRecognizer::canRecognizeSimultaneously(GestureRecognizer& other)
{
    // Consent from either delegate is enough; with no delegate on either side the gestures exclude
    // each other.
    if (auto d = delegate_.lock(); d && d->gestureRecognizerShouldRecognizeSimultaneously(*this, other))
        return true;
    if (auto d = other.delegate_.lock(); d && d->gestureRecognizerShouldRecognizeSimultaneously(other, *this))
        return true;
    return false;
}

void GestureRecognizer::handleTouches(TouchPhase phase, const TouchSet& touches, const Event& event)
{
    if (!touches.empty())
        lastLocation_ = touches.front()->locationInWindow();
    // An action run by the handlers may release the last outside reference, so this one keeps the
    // object alive until the switch is done. It requires the recognizer to be owned by a
    // shared_ptr.
    auto keep = shared_from_this();
    switch (phase) {
    case TouchPhase::Began:
        touchesBegan(touches, event);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        touchesMoved(touches, event);
        break;
    case TouchPhase::Ended:
        touchesEnded(touches, event);
        break;
    case TouchPhase::Cancelled:
        touchesCancelled(touches, event);
        break;
    }
}

void GestureRecognizer::touchesCancelled(const TouchSet&, const Event&)
{
    if (isActive())
        setState(GestureState::Cancelled);
    else if (state_ == GestureState::Possible)
        setState(GestureState::Failed);
}

void GestureRecognizer::resetIfFinished()
{
    // While a finger is still down, a failed or ended gesture keeps its state and cannot start
    // over with the remaining touches.
    if (!touches_.empty())
        return;
    // A gesture that has begun must first reach Ended or Cancelled; resetting it here would hide
    // its end from the actions.
    if (isActive())
        return;
    state_ = GestureState::Possible;
    reset();
}

void GestureRecognizer::cancelFromOutside()
{
    // A waiting recognizer has reported nothing, so it fails without a callback; an active one has
    // to report Cancelled. Finished states are left as they are.
    if (state_ == GestureState::Possible)
        state_ = GestureState::Failed;
    else if (isActive())
        setState(GestureState::Cancelled);
}

void GestureRecognizer::setState(GestureState next)
{
    auto keep = shared_from_this();
    // The checks apply once, on leaving Possible for Began or Ended. Later steps such as Began to
    // Changed skip them.
    if (state_ == GestureState::Possible && (next == GestureState::Began || next == GestureState::Ended)) {
        bool allowed = true;
        if (auto d = delegate_.lock())
            allowed = d->gestureRecognizerShouldBegin(*this);
        // The view is asked only if the delegate agreed; one refusal is enough.
        if (allowed && view_)
            allowed = view_->gestureRecognizerShouldBegin(*this);
        // A touched view other than the recognizer's own can also veto the gesture.
        for (const auto& t : touches_)
            if (allowed && t->view() && t->view().get() != view_ && t->view()->blocksGestureRecognizer(*this))
                allowed = false;
        if (!allowed) {
            state_ = GestureState::Failed;
            return;
        }
        // The first to recognize wins the touches over the others.
        auto touches = touches_;
        // Iterates over a copy, because cancelling another recognizer runs its actions, and those
        // may change touches_.
        for (const auto& t : touches)
            for (const auto& other : t->gestureRecognizers()) {
                if (other.get() == this)
                    continue;
                auto st = other->state();
                if (st != GestureState::Possible && st != GestureState::Began && st != GestureState::Changed)
                    continue;
                if (!canRecognizeSimultaneously(*other))
                    other->cancelFromOutside();
            }
        if (cancelsTouchesInView_) {
            for (const auto& t : touches) {
                // The flag lets only the first winning recognizer cancel a touch, so simultaneous
                // gestures do not tell the view twice.
                if (t->viewCancelled_)
                    continue;
                t->viewCancelled_ = true;
                // Only a view that was told of the touch beginning is told of its cancellation.
                if (t->viewBegan_ && t->view()) {
                    Event event;
                    event.touches_ = {t};
                    t->view()->touchesCancelled({t}, event);
                }
            }
        }
    }
    // Assigned after the competitors and views were notified, so their callbacks still see the old
    // state, and before the actions, which read the new one.
    state_ = next;
    if (next != GestureState::Failed && next != GestureState::Possible)
        fireActions();
}

void GestureRecognizer::fireActions()
{
    // A copy, so actions may add or remove entries while running; an entry removed during this
    // round still runs in it.
    auto actions = actions_;
    for (auto& a : actions)
        if (a.action)
            a.action(*this);
}

// ---- tap -------------------------------------------------------------------------

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&)
{
    start_ = touches.front()->locationInWindow();
    // Counts every attached touch, not just the new ones, so one finger too many fails the tap.
    if (static_cast<int>(this->touches().size()) > numberOfTouchesRequired)
        setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&)
{
    // The limit itself is allowed: a move of (6, 8) is exactly 10 points and still a tap.
    if (touches.front()->locationInWindow().distanceTo(start_) > kAllowableMovement)
        setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event&)
{
    const auto& t = touches.front();
    if (t->locationInWindow().distanceTo(start_) > kAllowableMovement) {
        setState(GestureState::Failed);
        return;
    }
    // The lifted touch must still be attached here to be counted. With too few taps the state
    // stays Possible: for a double tap, the first lift has tapCount 1 and does nothing, the second
    // has 2 and recognizes.
    if (t->tapCount() >= numberOfTapsRequired && static_cast<int>(this->touches().size()) >= numberOfTouchesRequired)
        setState(GestureState::Ended);
}

// ---- long press ------------------------------------------------------------------

LongPressGestureRecognizer::~LongPressGestureRecognizer()
{
    // Zero means that no timer is pending.
    if (timer_)
        fnd::RunLoop::main().cancel(timer_);
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&)
{
    start_ = touches.front()->locationInWindow();
    if (timer_)
        fnd::RunLoop::main().cancel(timer_);
    // Held weakly so that a pending timer does not keep the recognizer alive.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    timer_ = fnd::RunLoop::main().after(minimumPressDuration, [weak] {
        auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock());
        if (!self)
            return;
        // The timer has fired, so its id is cleared before anything can try to cancel it.
        self->timer_ = 0;
        // The press may have failed or lost its fingers in the meantime; only a waiting one with a
        // touch still down begins.
        if (self->state() == GestureState::Possible && self->numberOfTouches() > 0)
            self->setState(GestureState::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&)
{
    if (state() == GestureState::Possible) {
        // The movement limit applies only before the press is recognized; afterwards any distance
        // is reported as Changed, which allows dragging.
        if (touches.front()->locationInWindow().distanceTo(start_) > allowableMovement)
            setState(GestureState::Failed);
        return;
    }
    if (isActive())
        setState(GestureState::Changed);
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet&, const Event&)
{
    if (isActive())
        setState(GestureState::Ended);
    else if (state() == GestureState::Possible)
        setState(GestureState::Failed);
}

void LongPressGestureRecognizer::reset()
{
    // Stops the timer of a press that ended early, so it cannot fire into the next one.
    if (timer_)
        fnd::RunLoop::main().cancel(timer_);
    timer_ = 0;
}

// ---- swipe -----------------------------------------------------------------------

void SwipeGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&)
{
    start_ = touches.front()->locationInWindow();
}

bool SwipeGestureRecognizer::check(Point p)
{
    double dx = p.x - start_.x, dy = p.y - start_.y;
    auto along = [&](unsigned dir) {
        // direction is a bit mask; a swipe along any one of the set directions is enough.
        if (!(direction & dir))
            return false;
        // Turns the movement into a positive distance along dir; y grows downward, so Down takes
        // dy unchanged.
        double primary = dir == SwipeDirection::Right ? dx
                         : dir == SwipeDirection::Left ? -dx
                         : dir == SwipeDirection::Down ? dy
                                                       : -dy;
        double off = (dir == SwipeDirection::Right || dir == SwipeDirection::Left) ? std::fabs(dy) : std::fabs(dx);
        // The sideways drift may be at most half the main distance: (40, 15) passes since 15 <=
        // 20, while (40, 25) fails.
        return primary >= kMinimumDistance && off <= primary / 2;
    };
    return along(SwipeDirection::Right) || along(SwipeDirection::Left) || along(SwipeDirection::Up) ||
           along(SwipeDirection::Down);
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&)
{
    // Recognizes in mid-movement, without waiting for the lift. A failed check only means waiting
    // for more movement.
    if (state() == GestureState::Possible && check(touches.front()->locationInWindow()))
        setState(GestureState::Ended);
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet& touches, const Event&)
{
    if (state() != GestureState::Possible)
        return;
    setState(check(touches.front()->locationInWindow()) ? GestureState::Ended : GestureState::Failed);
}

// ---- pan -------------------------------------------------------------------------

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event&)
{
    startInWindow_ = lastInWindow_ = touches.front()->locationInWindow();
    offset_ = {};
    velocity_ = {};
    samples_.clear();
    track(touches.front()->timestamp(), startInWindow_);
}

void PanGestureRecognizer::track(double time, Point at)
{
    // Enough for a window of moves at a fast mouse's rate; moves in one instant cannot pile up.
    constexpr std::size_t kMostSamples = 64;
    if (samples_.size() == kMostSamples)
        samples_.erase(samples_.begin());
    samples_.push_back({time, at});
    const double windowStart = time - kVelocityWindow;
    // Drops the front only while its successor is also too old, which leaves one sample before the
    // window. At time 0.20, samples at 0, 0.05, 0.12 and 0.20 lose only the first.
    while (samples_.size() > 2 && samples_[1].time < windowStart)
        samples_.erase(samples_.begin());
    // Measured from the oldest move within the window, or from the one before
    // it when the window holds too short a time (the finger rested, or the
    // moves came in one instant).
    std::size_t from = samples_.front().time < windowStart ? 1 : 0;
    // Index 1 exists whenever from is 1, because a front older than the window cannot be the
    // sample just added.
    if (from > 0 && time - samples_[from].time < kVelocitySpan)
        from = 0;
    const Sample& a = samples_[from];
    const double span = time - a.time;
    // Too short a span gives zero, which also avoids dividing by zero. Otherwise 12 points in 0.06
    // seconds make 200 per second.
    velocity_ = span >= kVelocitySpan ? Point{(at.x - a.at.x) / span, (at.y - a.at.y) / span} : Point{};
}

void PanGestureRecognizer::touchesMoved(const TouchSet& touches, const Event&)
{
    const auto& t = touches.front();
    Point p = t->locationInWindow();
    // Tracked before the threshold test, so the velocity at Began already covers the moves leading
    // up to it.
    track(t->timestamp(), p);
    lastInWindow_ = p;
    if (state() == GestureState::Possible) {
        // The start point is not shifted when the threshold is passed, so the first reported
        // translation includes those 10 points.
        if (p.distanceTo(startInWindow_) < kHysteresis)
            return;
        int n = static_cast<int>(numberOfTouches());
        // A wrong finger count waits instead of failing, so the pan can still begin once the count
        // fits.
        if (n < minimumNumberOfTouches || n > maximumNumberOfTouches)
            return;
        setState(GestureState::Began);
        return;
    }
    if (isActive())
        setState(GestureState::Changed);
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const Event&)
{
    lastInWindow_ = touches.front()->locationInWindow();
    // The lift adds a last sample, so a pause before it lowers the velocity seen by the Ended
    // action.
    track(touches.front()->timestamp(), lastInWindow_);
    if (isActive())
        setState(GestureState::Ended);
    else if (state() == GestureState::Possible)
        setState(GestureState::Failed);
}

void PanGestureRecognizer::reset()
{
    // Clears the velocity too, so it has to be read in the Ended action and not after the reset.
    offset_ = {};
    velocity_ = {};
    samples_.clear();
}

namespace {
// The scale from window to `view` coordinates (for translations, not positions).
Point windowDeltaToView(const View* view, Point delta)
{
    if (!view)
        return delta;
    // Subtracting the converted origin cancels the view's position and keeps only scale and
    // rotation. For an unscaled view at (100, 50), the delta (10, 0) gives (-90, -50) minus (-100,
    // -50), again (10, 0).
    Point a = view->convertPointFrom({0, 0}, nullptr);
    Point b = view->convertPointFrom(delta, nullptr);
    return {b.x - a.x, b.y - a.y};
}
} // namespace

Point PanGestureRecognizer::translationInView(const View* view) const
{
    Point d{lastInWindow_.x - startInWindow_.x, lastInWindow_.y - startInWindow_.y};
    Point v = windowDeltaToView(view, d);
    return {v.x + offset_.x, v.y + offset_.y};
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view)
{
    Point d{lastInWindow_.x - startInWindow_.x, lastInWindow_.y - startInWindow_.y};
    Point v = windowDeltaToView(view, d);
    // Chosen so that translationInView returns the given value now and further movement adds to
    // it. After 30 points, setting 0 stores -30, and at 35 points the result is 5. The offset is
    // in this view's scale, so read it back with the same view.
    offset_ = {translation.x - v.x, translation.y - v.y};
}

// A velocity is a movement per second, so it converts like a translation.
Point PanGestureRecognizer::velocityInView(const View* view) const { return windowDeltaToView(view, velocity_); }

} // namespace ui
