/*
 * Keeps track of whether the keyboard is up and tells listeners about each change through the
 * notification center; nothing is drawn here. Both show and hide go through transition, which
 * flips the state, posts the "will" pair at once and leaves the "did" pair to a timer on the main
 * run loop.
 */
#include "platform/ui/Keyboard.h"

#include "platform/ui/Screen.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

namespace ui {

Keyboard& Keyboard::shared()
{
    static Keyboard k;
    return k;
}

Rect Keyboard::shownFrame() const
{
    Rect b = Screen::main().bounds();
    return {0, b.height() - kHeight, b.width(), kHeight};
}

Rect Keyboard::hiddenFrame() const
{
    Rect b = Screen::main().bounds();
    return {0, b.height(), b.width(), kHeight};
}

Rect Keyboard::frame() const { return visible_ ? shownFrame() : hiddenFrame(); }

void Keyboard::show()
{
    transition(true);
}

void Keyboard::hide()
{
    if (!visible_)
        return;
    transition(false);
}

void Keyboard::transition(bool show)
{
    KeyboardInfo info;
    // Read before visible_ changes, because frame() answers from that flag. On a screen 480 high,
    // showing runs from y 480 to y 264.
    info.frameBegin = frame();
    info.frameEnd = show ? shownFrame() : hiddenFrame();
    info.duration = kAnimationDuration;
    visible_ = show;
    auto& loop = fnd::RunLoop::main();
    // A change made before the last one's timer fires replaces it, so only the newest change posts
    // its "did" pair.
    if (pending_)
        loop.cancel(pending_);
    auto& nc = fnd::NotificationCenter::defaultCenter();
    nc.post(kWillChangeFrameNotification, nullptr, {}, info);
    nc.post(show ? kWillShowNotification : kWillHideNotification, nullptr, {}, info);
    pending_ = loop.after(kAnimationDuration, [this, show, info] {
        pending_ = 0;
        auto& center = fnd::NotificationCenter::defaultCenter();
        center.post(kDidChangeFrameNotification, nullptr, {}, info);
        center.post(show ? kDidShowNotification : kDidHideNotification, nullptr, {}, info);
    });
}

void Keyboard::reset()
{
    if (pending_)
        fnd::RunLoop::main().cancel(pending_);
    pending_ = 0;
    visible_ = false;
}

} // namespace ui
