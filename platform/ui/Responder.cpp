/*
 * Keeps the process-wide record of which responder is first, and passes touches and motions up the
 * chain. becomeFirstResponder() has the old holder resign before it writes the new one; resigning
 * and destruction clear the same record. The base event handlers call the same method on
 * nextResponder(), so an event ends where that returns null.
 */
#include "platform/ui/Responder.h"

#include "platform/ui/Keyboard.h"

namespace ui {

namespace {
struct FirstResponderState {
    std::weak_ptr<Responder> current;
    // Only compared, not dereferenced. It lets a destructor recognise itself, when current can no
    // longer be locked.
    const Responder* raw = nullptr;
    bool forcing = false;
    // Set while the old holder resigns in favour of a new one, so that the keyboard is not hidden
    // just to be shown again.
    bool switching = false;
    bool keyboard = false; // the current one brought up the keyboard
};
// Never destroyed: a responder that is still first when the process exits
// reaches it from its own destructor, which may run after the statics are gone.
FirstResponderState& frs()
{
    static auto* s = new FirstResponderState;
    return *s;
}
} // namespace

Responder::~Responder()
{
    auto& s = frs();
    if (s.raw == this) {
        // Too late to ask wantsKeyboard(): the derived part is gone.
        bool keyboard = s.keyboard;
        s.current.reset();
        s.raw = nullptr;
        s.keyboard = false;
        if (keyboard && !s.switching)
            Keyboard::shared().hide();
    }
}

std::shared_ptr<Responder> Responder::firstResponder()
{
    auto& s = frs();
    auto r = s.current.lock();
    if (!r)
        s.raw = nullptr;
    return r;
}

// The address alone would still match while the holder is being destroyed, so the weak reference
// is checked too.
bool Responder::isFirstResponder() const { return frs().raw == this && !frs().current.expired(); }

bool Responder::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    auto& s = frs();
    if (auto old = firstResponder()) {
        // Nothing has changed yet, so a refusal leaves the old one first.
        if (!old->canResignFirstResponder())
            return false;
        s.switching = true;
        bool ok = old->resignFirstResponder();
        s.switching = false;
        if (!ok)
            return false;
    }
    s.current = weak_from_this();
    s.raw = this;
    s.keyboard = wantsKeyboard();
    if (s.keyboard)
        Keyboard::shared().show();
    else
        Keyboard::shared().hide();
    didBecomeFirstResponder();
    return true;
}

bool Responder::resignFirstResponder()
{
    auto& s = frs();
    if (s.raw != this)
        return true;
    s.current.reset();
    s.raw = nullptr;
    if (!s.switching)
        Keyboard::shared().hide();
    didResignFirstResponder();
    return true;
}

void Responder::forceResignFirstResponder()
{
    auto r = firstResponder();
    if (!r)
        return;
    auto& s = frs();
    // Saved and put back, so that a forced resign started inside another leaves the outer one
    // still marked as forced.
    bool was = s.forcing;
    s.forcing = true;
    r->resignFirstResponder();
    s.forcing = was;
    // Whatever the responder did, it is no longer first.
    if (s.raw == r.get()) {
        s.current.reset();
        s.raw = nullptr;
        Keyboard::shared().hide();
    }
}

bool Responder::isResignForced() { return frs().forcing; }

void Responder::touchesBegan(const TouchSet& t, const Event& e)
{
    if (auto n = nextResponder())
        n->touchesBegan(t, e);
}
void Responder::touchesMoved(const TouchSet& t, const Event& e)
{
    if (auto n = nextResponder())
        n->touchesMoved(t, e);
}
void Responder::touchesEnded(const TouchSet& t, const Event& e)
{
    if (auto n = nextResponder())
        n->touchesEnded(t, e);
}
void Responder::touchesCancelled(const TouchSet& t, const Event& e)
{
    if (auto n = nextResponder())
        n->touchesCancelled(t, e);
}

void Responder::motionBegan(MotionType m)
{
    if (auto n = nextResponder())
        n->motionBegan(m);
}
void Responder::motionEnded(MotionType m)
{
    if (auto n = nextResponder())
        n->motionEnded(m);
}
void Responder::motionCancelled(MotionType m)
{
    if (auto n = nextResponder())
        n->motionCancelled(m);
}

bool Responder::canPerformAction(EditAction) const { return false; }
void Responder::performEditAction(EditAction) {}

} // namespace ui
