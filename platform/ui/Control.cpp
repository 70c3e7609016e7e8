/*
 * Keeps a control's state flags and its list of actions, and turns incoming touches into control
 * events. Each touch callback updates the flags first, calls the matching tracking hook and ends
 * in sendActions, which runs the handlers whose event mask overlaps. Callbacks can run outside
 * code that releases the control, so they hold a strong reference to it until they return.
 */
#include "platform/ui/Control.h"

#include "platform/ui/Event.h"
#include "platform/ui/GestureRecognizer.h"

namespace ui {

namespace {
// How far outside its bounds a tracked touch still counts as inside.
constexpr double kTrackingSlop = 70;
} // namespace

void Control::setEnabled(bool enabled)
{
    // Stopping on an unchanged value means stateDidChange runs only for real transitions, so
    // overrides may do costly updates there.
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    stateDidChange();
}

void Control::setSelected(bool selected)
{
    if (selected_ == selected)
        return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted)
{
    if (highlighted_ == highlighted)
        return;
    highlighted_ = highlighted;
    stateDidChange();
}

// Builds the mask afresh from the three flags, so they can combine: disabled and selected gives 2
// | 4 = 6. Normal is 0, the absence of the others, and can't be tested with a bitwise and.
ControlStates Control::state() const
{
    ControlStates s = ControlState::Normal;
    if (highlighted_)
        s |= ControlState::Highlighted;
    if (!enabled_)
        s |= ControlState::Disabled;
    if (selected_)
        s |= ControlState::Selected;
    return s;
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a)
{
    hAlign_ = a;
    setNeedsLayout();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a)
{
    vAlign_ = a;
    setNeedsLayout();
}

void Control::addTarget(const void* target, std::string action, Handler handler, ControlEvents events)
{
    if (!handler || events == 0)
        return;
    // Drops the event bits this target and action already have, so only new ones are stored. With
    // TouchDown (1) registered, adding TouchDown | TouchUpInside (65) appends an entry for 64
    // alone, and the earlier entry keeps its place in the running order.
    for (const auto& e : entries_)
        if (!e.anonymous && e.target == target && e.action == action)
            events &= ~e.events;
    if (events == 0)
        return;
    entries_.push_back({target, std::move(action), false, events, std::make_shared<Handler>(std::move(handler))});
}

void Control::addAction(Handler handler, ControlEvents events)
{
    if (!handler || events == 0)
        return;
    entries_.push_back({nullptr, {}, true, events, std::make_shared<Handler>(std::move(handler))});
}

void Control::removeTargetAction(const void* target, std::optional<std::string> action, ControlEvents events)
{
    // A null target or an absent action acts as a wildcard. Anonymous entries have neither, so
    // they match only when both are wildcards. Just the given event bits are cleared; an entry
    // goes away once it has none left.
    for (auto& e : entries_) {
        if (target && (e.anonymous || e.target != target))
            continue;
        if (action && (e.anonymous || e.action != *action))
            continue;
        e.events &= ~events;
    }
    std::erase_if(entries_, [](const Entry& e) { return e.events == 0; });
}

void Control::sendActions(ControlEvents events)
{
    auto keep = weak_from_this().lock();
    // Collects the handlers before running any, because a handler may add or remove targets and so
    // change entries_. The shared pointers keep a removed handler alive: it still runs in this
    // round, while one added meanwhile waits for the next send.
    std::vector<std::shared_ptr<Handler>> due;
    // An entry is taken once however many bits match, so a handler for TouchDown and
    // TouchDownRepeat runs once on a double tap.
    for (const auto& e : entries_)
        if (e.events & events)
            due.push_back(e.handler);
    for (auto& h : due)
        (*h)(*this);
}

std::size_t Control::actionCount(ControlEvents events) const
{
    std::size_t n = 0;
    for (const auto& e : entries_)
        if (e.events & events)
            ++n;
    return n;
}

ControlEvents Control::allControlEvents() const
{
    ControlEvents all = 0;
    for (const auto& e : entries_)
        all |= e.events;
    return all;
}

bool Control::hasTarget(const void* target, ControlEvents events) const
{
    for (const auto& e : entries_)
        if (!e.anonymous && e.target == target && (e.events & events))
            return true;
    return false;
}

bool Control::beginTracking(const Touch&, const Event&) { return true; }
bool Control::continueTracking(const Touch&, const Event&) { return true; }
void Control::endTracking(const Touch*, const Event*) {}
void Control::cancelTracking(const Event*) {}

bool Control::isInsideForTracking(const Touch& touch) const
{
    // Negative insets grow the bounds on every side. For a control 100 points wide, a touch at x =
    // 160 is still inside and one at x = 180 is not.
    return bounds().insetBy(-kTrackingSlop, -kTrackingSlop).contains(touch.locationInView(this));
}

void Control::touchesBegan(const TouchSet& touches, const Event& event)
{
    if (touches.empty())
        return;
    auto keep = weak_from_this().lock();
    const Touch& t = *touches.front();
    // A false result only stops continueTracking from being called; highlighting and events go on
    // as usual.
    tracking_ = beginTracking(t, event);
    touchInside_ = true;
    setHighlighted(true);
    ControlEvents ev = ControlEvent::TouchDown;
    if (t.tapCount() > 1)
        ev |= ControlEvent::TouchDownRepeat;
    sendActions(ev);
}

void Control::touchesMoved(const TouchSet& touches, const Event& event)
{
    if (touches.empty())
        return;
    auto keep = weak_from_this().lock();
    const Touch& t = *touches.front();
    bool inside = isInsideForTracking(t);
    // Once continueTracking returns false, it isn't asked again until a new touch begins.
    if (tracking_)
        tracking_ = continueTracking(t, event);
    ControlEvents ev = inside ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside;
    // Compares with the previous position before touchInside_ is overwritten. Crossing outwards
    // sends TouchDragOutside | TouchDragExit together; later moves outside send only
    // TouchDragOutside.
    if (inside != touchInside_)
        ev |= inside ? ControlEvent::TouchDragEnter : ControlEvent::TouchDragExit;
    touchInside_ = inside;
    setHighlighted(inside);
    sendActions(ev);
}

void Control::touchesEnded(const TouchSet& touches, const Event& event)
{
    if (touches.empty())
        return;
    auto keep = weak_from_this().lock();
    const Touch& t = *touches.front();
    bool inside = isInsideForTracking(t);
    tracking_ = false;
    // endTracking and the handlers can still read where the finger lifted through isTouchInside();
    // the flag is reset only after they have run.
    touchInside_ = inside;
    setHighlighted(false);
    endTracking(&t, &event);
    sendActions(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
    touchInside_ = false;
}

void Control::touchesCancelled(const TouchSet&, const Event& event)
{
    auto keep = weak_from_this().lock();
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    cancelTracking(&event);
    sendActions(ControlEvent::TouchCancel);
}

bool Control::isSingleTap(const GestureRecognizer& recognizer)
{
    // The cast gives null for other kinds of recognizer, which then count as no single tap.
    auto* tap = dynamic_cast<const TapGestureRecognizer*>(&recognizer);
    return tap && tap->numberOfTapsRequired == 1 && tap->numberOfTouchesRequired == 1;
}

} // namespace ui
