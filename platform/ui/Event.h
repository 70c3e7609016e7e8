/*
 * Data passed along with touch handling: a touch carries its position, phase and recognizers, and
 * an event groups touches under one timestamp. Both are read-only to the public.
 */
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"

#include <memory>
#include <vector>

namespace ui {

// Declarations suffice because touches hold these classes only through pointers.
class View;
class Window;
class GestureRecognizer;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen, from began to ended or cancelled.
class Touch {
public:
    TouchPhase phase() const { return phase_; }
    int tapCount() const { return tapCount_; }
    double timestamp() const { return timestamp_; }
    int identifier() const { return id_; }
    // The view hit when the touch began (it stays the touch's view).
    std::shared_ptr<View> view() const { return view_; }
    std::shared_ptr<Window> window() const { return window_.lock(); }
    // In `view`'s coordinates; null: the window's.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    Point locationInWindow() const { return location_; }
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }

private:
    // There are no public setters, so outside changes to a touch come from these two friends.
    friend class Window;
    friend class GestureRecognizer;
    bool viewBegan_ = false;
    bool viewCancelled_ = false;
    TouchPhase phase_ = TouchPhase::Began;
    int tapCount_ = 1;
    double timestamp_ = 0;
    int id_ = 0;
    // A strong reference: the view stays alive as long as the touch, even if it leaves the view
    // tree meanwhile.
    std::shared_ptr<View> view_;
    // Weak, so a lingering touch doesn't keep its window alive; window() may therefore return
    // null.
    std::weak_ptr<Window> window_;
    // Both positions are in window coordinates.
    Point location_;
    Point previous_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
};

class Event {
public:
    enum class Type { Touches, Motion };
    Type type() const { return type_; }
    double timestamp() const { return timestamp_; }
    // The reference is valid only as long as the event; the filtering methods return their own
    // sets.
    const TouchSet& allTouches() const { return touches_; }
    TouchSet touchesForView(const View* view) const;
    TouchSet touchesForGestureRecognizer(const GestureRecognizer* recognizer) const;

private:
    friend class Window;
    friend class GestureRecognizer;
    Type type_ = Type::Touches;
    double timestamp_ = 0;
    TouchSet touches_;
};

} // namespace ui
