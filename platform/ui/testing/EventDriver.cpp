/*
 * Plays a user's touches and typing into the UI and finds views to aim them at. Touches go to a
 * window, the key window if none is given, in window coordinates; text goes to whichever first
 * responder is a text input. Gestures that take time advance the main run loop's clock between
 * their touches. The public actions settle the run loop after delivering, so a caller sees the
 * outcome on return, while the deliver variants leave that to the caller.
 */
#include "platform/ui/testing/EventDriver.h"

#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TextInput.h"

#include "platform/foundation/RunLoop.h"

#include <QtCore/QString>

namespace ui::testing {

namespace {
// One id spans a touch from Began to Ended; a new one for each touch keeps repeated taps apart.
int nextTouchId()
{
    static int id = 1000;
    return ++id;
}

// Still null when there is no key window, so callers check the result.
std::shared_ptr<Window> orKey(std::shared_ptr<Window> w) { return w ? w : Application::shared().keyWindow(); }

// With no time to pass, work already queued is still run, so a gesture of zero duration lets the
// UI react between its touches.
void advanceClock(double seconds)
{
    auto& loop = fnd::RunLoop::main();
    if (seconds > 0)
        loop.advance(seconds);
    else
        loop.runUntilSettled();
}
} // namespace

// Climbs to the root, which must be a window: a detached tree is not visible. Alpha is tested view
// by view, not multiplied down the chain, and position or covering views play no part.
bool EventDriver::isVisible(const View& view)
{
    const View* v = &view;
    for (; v; v = v->superviewPointer()) {
        if (v->isHidden() || v->alpha() < 0.01)
            return false;
        if (!v->superviewPointer())
            return dynamic_cast<const Window*>(v) != nullptr;
    }
    return false;
}

// Fails without sending a touch when something outside `view` would receive it at the view's
// centre. True means the touches were sent, not that anything responded.
bool EventDriver::tap(const std::shared_ptr<View>& view, int taps)
{
    if (!view)
        return false;
    auto window = view->window();
    if (!window || window->isHidden())
        return false;
    // Pending layout could still move the view, so it is done before the centre is measured.
    window->layoutIfNeeded();
    Point p = view->convertPoint(view->bounds().center(), nullptr);
    auto hit = window->hitTest(p, nullptr);
    if (!hit || !hit->isDescendantOf(view.get()))
        return false;
    tapAt(p, window, taps);
    return true;
}

void EventDriver::tapAt(Point p, std::shared_ptr<Window> window, int taps)
{
    window = orKey(std::move(window));
    if (!window)
        return;
    // The clock is not advanced between taps and the loop settles only after the last, so they
    // arrive as one quick series.
    for (int i = 0; i < taps; ++i) {
        int id = nextTouchId();
        window->handleTouch(id, TouchPhase::Began, p);
        window->handleTouch(id, TouchPhase::Ended, p);
    }
    fnd::RunLoop::main().runUntilSettled();
}

bool EventDriver::longPress(const std::shared_ptr<View>& view, double duration)
{
    if (!view || !view->window())
        return false;
    Point p = view->convertPoint(view->bounds().center(), nullptr);
    longPressAt(p, duration, view->window());
    return true;
}

void EventDriver::longPressAt(Point p, double duration, std::shared_ptr<Window> window)
{
    window = orKey(std::move(window));
    if (!window)
        return;
    int id = nextTouchId();
    window->handleTouch(id, TouchPhase::Began, p);
    // Time passes while the finger is down; ending the touch first would make this a tap.
    advanceClock(duration);
    window->handleTouch(id, TouchPhase::Ended, p);
    fnd::RunLoop::main().runUntilSettled();
}

void EventDriver::drag(Point from, Point to, int steps, double duration, std::shared_ptr<Window> window)
{
    window = orKey(std::move(window));
    if (!window)
        return;
    // At least one step, as the duration and the distance are both divided by it.
    steps = std::max(1, steps);
    int id = nextTouchId();
    window->handleTouch(id, TouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i) {
        advanceClock(duration / steps);
        // From x 0 to 100 in 5 steps over 0.1 s, the moves land on 20, 40, 60, 80 and 100, each
        // after 0.02 s. The last move is already at `to`, so Ended adds no distance.
        double f = static_cast<double>(i) / steps;
        window->handleTouch(id, TouchPhase::Moved, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    window->handleTouch(id, TouchPhase::Ended, to);
    fnd::RunLoop::main().runUntilSettled();
}

// Here the points are in the view's own coordinates and are converted to the window's.
void EventDriver::drag(const std::shared_ptr<View>& view, Point from, Point to, int steps, double duration)
{
    if (!view || !view->window())
        return;
    drag(view->convertPoint(from, nullptr), view->convertPoint(to, nullptr), steps, duration, view->window());
}

void EventDriver::swipe(const std::shared_ptr<View>& view, unsigned direction, double distance)
{
    if (!view)
        return;
    Point c = view->bounds().center();
    double dx = 0, dy = 0;
    // One direction is taken even if several bits are set, in the order right, left, down, up.
    // With none set the drag stays in place.
    if (direction & SwipeDirection::Right)
        dx = distance;
    else if (direction & SwipeDirection::Left)
        dx = -distance;
    else if (direction & SwipeDirection::Down)
        dy = distance;
    else if (direction & SwipeDirection::Up)
        dy = -distance;
    // The path is centred on the view: with the centre at x 100, a swipe right of 120 runs from 40
    // to 160. A distance larger than the view starts outside it.
    Point from{c.x - dx / 2, c.y - dy / 2};
    Point to{c.x + dx / 2, c.y + dy / 2};
    drag(view, from, to, 5, 0.1);
}

namespace {
// Null when there is no first responder or it takes no text. The pointer does not keep the
// responder alive, so callers fetch it again for each edit instead of holding it.
TextInput* currentInput()
{
    auto r = Responder::firstResponder();
    return dynamic_cast<TextInput*>(r.get());
}
} // namespace

// Inserts character by character, as a keyboard would. If the input goes away midway this returns
// false, with the earlier characters already inserted.
bool EventDriver::deliverTyping(std::string_view text)
{
    if (!currentInput())
        return false;
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (qsizetype i = 0; i < s.size();) {
        // A surrogate pair goes in as one piece, since half of one has no valid UTF-8 form: a
        // letter and an emoji make two insertions, of 1 and 2 units.
        qsizetype len = (s.at(i).isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
        auto* input = currentInput(); // typing may move the first responder
        if (!input)
            return false;
        input->insertText(s.mid(i, len).toStdString());
        i += len;
    }
    return true;
}

// The whole text arrives in a single insertion, unlike typing, and the pasteboard is neither read
// nor changed.
bool EventDriver::deliverPaste(std::string_view text)
{
    auto* input = currentInput();
    if (!input)
        return false;
    input->insertText(text);
    return true;
}

// A count of zero succeeds even without an input; a false return may follow some deletions already
// made.
bool EventDriver::deliverDeleteBackward(int count)
{
    for (int i = 0; i < count; ++i) {
        auto* input = currentInput();
        if (!input)
            return false;
        input->deleteBackward();
    }
    return true;
}

bool EventDriver::deliverReturn()
{
    auto* input = currentInput();
    if (!input)
        return false;
    input->pressReturn();
    return true;
}

namespace {
// The delivery is this call's argument, so it has happened before the loop runs. The loop settles
// even when delivery failed, as part of the text may have gone in.
bool settled(bool delivered)
{
    fnd::RunLoop::main().runUntilSettled();
    return delivered;
}
} // namespace

bool EventDriver::type(std::string_view text) { return settled(deliverTyping(text)); }
bool EventDriver::paste(std::string_view text) { return settled(deliverPaste(text)); }
bool EventDriver::deleteBackward(int count) { return settled(deliverDeleteBackward(count)); }
bool EventDriver::pressReturn() { return settled(deliverReturn()); }

namespace {
// Walks depth first and tests a view after its subviews, so the innermost match comes first: a
// label is found before a button reporting the same text. A hidden view rules out its whole
// subtree; alpha is not considered.
template <class Pred>
void collect(const std::shared_ptr<View>& v, Pred& pred, std::vector<std::shared_ptr<View>>& out, bool firstOnly)
{
    if (v->isHidden() || (firstOnly && !out.empty()))
        return;
    // Front-most first: later subviews are on top.
    auto subs = v->subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        collect(*it, pred, out, firstOnly);
        if (firstOnly && !out.empty())
            return;
    }
    if (pred(*v))
        out.push_back(v);
}

// Given a root, only its tree is searched, even if nothing matches there. Without one, the windows
// are taken from last to first.
template <class Pred>
std::vector<std::shared_ptr<View>> search(const std::shared_ptr<View>& root, Pred pred, bool firstOnly)
{
    std::vector<std::shared_ptr<View>> out;
    if (root) {
        collect(root, pred, out, firstOnly);
        return out;
    }
    auto windows = Application::shared().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        collect(std::static_pointer_cast<View>(*it), pred, out, firstOnly);
        if (firstOnly && !out.empty())
            break;
    }
    return out;
}
} // namespace

std::shared_ptr<View> EventDriver::findByText(std::string_view text, const std::shared_ptr<View>& root)
{
    // The match is exact and case-sensitive; a view with no visible text never matches, not even
    // an empty `text`.
    auto found = search(root, [&](const View& v) { auto t = v.visibleText(); return t && *t == text; }, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<std::shared_ptr<View>> EventDriver::findAllByText(std::string_view text, const std::shared_ptr<View>& root)
{
    return search(root, [&](const View& v) { auto t = v.visibleText(); return t && *t == text; }, false);
}

std::shared_ptr<View> EventDriver::findByIdentifier(std::string_view id, const std::shared_ptr<View>& root)
{
    auto found = search(root, [&](const View& v) { return v.identifier() == id; }, true);
    return found.empty() ? nullptr : found.front();
}

std::shared_ptr<View> EventDriver::findByTag(int tag, const std::shared_ptr<View>& root)
{
    auto found = search(root, [&](const View& v) { return v.tag() == tag; }, true);
    return found.empty() ? nullptr : found.front();
}

namespace {
bool tapFound(std::shared_ptr<View> v)
{
    if (!v)
        return false;
    auto window = v->window();
    if (!window)
        return false;
    window->layoutIfNeeded();
    // The touch lands wherever the view's centre is; a label inside a button taps the button.
    Point p = v->convertPoint(v->bounds().center(), nullptr);
    // Any view hit will do, unlike in `tap`, which insists on the view or something inside it. So
    // a label that takes no touches can still be tapped, but a view covering it would get the
    // touch instead.
    if (!window->hitTest(p, nullptr))
        return false;
    EventDriver::tapAt(p, window);
    return true;
}
} // namespace

bool EventDriver::tapText(std::string_view text) { return tapFound(findByText(text)); }
bool EventDriver::tapIdentifier(std::string_view id) { return tapFound(findByIdentifier(id)); }

} // namespace ui::testing
