#pragma once

#include <memory>
#include <vector>

namespace ui {

class Touch;
class Event;
using TouchSet = std::vector<std::shared_ptr<Touch>>;

enum class EditAction { Copy, Cut, Paste, Select, SelectAll, Delete };
enum class MotionType { None, Shake };

// The responder chain: touches not handled go to nextResponder(); one
// responder at a time is first responder (text input, the edit menu).
// Responders are always owned by a shared_ptr.
class Responder : public std::enable_shared_from_this<Responder> {
public:
    Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    virtual ~Responder();

    virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<Responder> firstResponder();
    // Resigns the current first responder even if it would refuse (end editing, forced).
    static void forceResignFirstResponder();
    // True while a forced resign is in progress (text inputs skip their should-end check).
    static bool isResignForced();

    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    virtual void motionBegan(MotionType motion);
    virtual void motionEnded(MotionType motion);
    virtual void motionCancelled(MotionType motion);

    // The edit menu shows the actions the first responder can perform.
    virtual bool canPerformAction(EditAction action) const;
    virtual void performEditAction(EditAction action);

    // Text inputs bring up the keyboard while first responder.
    virtual bool wantsKeyboard() const { return false; }

protected:
    // Called after the change of first responder is complete.
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}
};

} // namespace ui
