/*
 * Keeps the on/off state and flips it when a touch ends on or near the switch.
 */
#include "platform/ui/Switch.h"

#include "platform/ui/Event.h"

namespace ui {

Switch::Switch() : Switch(Rect{}) {}
Switch::Switch(const Rect& frame) : Control(Rect(frame.origin, {51, 31})) {}
std::shared_ptr<Switch> Switch::make(const Rect& frame) { return std::make_shared<Switch>(frame); }

void Switch::setOn(bool on, bool)
{
    on_ = on;
    setNeedsDisplay();
}

void Switch::touchesEnded(const TouchSet& touches, const Event& event)
{
    // The 70-point margin accepts a finger that slid off: x from -70 to 121, y from -70 to 101.
    bool inside = !touches.empty() && bounds().insetBy(-70, -70).contains(touches.front()->locationInView(this));
    if (inside) {
        on_ = !on_;
        setNeedsDisplay();
    }
    Control::touchesEnded(touches, event);
    if (inside)
        sendActions(ControlEvent::ValueChanged);
}

} // namespace ui
