/*
 * Declares a fixed-size switch whose state changes by touch or by setOn.
 */
#pragma once

#include "platform/ui/Control.h"

namespace ui {

// An on/off switch (51 x 31). A tap toggles it and sends value-changed.
class Switch : public Control {
public:
    Switch();
    explicit Switch(const Rect& frame);
    static std::shared_ptr<Switch> make(const Rect& frame = {});
    const char* className() const override { return "Switch"; }

    bool isOn() const { return on_; }
    // Sends no value-changed event, so a handler may call it without setting itself off again.
    void setOn(bool on, bool animated = false);
    // Empty means no colour was chosen.
    std::optional<Color> onTintColor() const { return onTint_; }
    void setOnTintColor(std::optional<Color> c) { onTint_ = c; }
    std::optional<Color> thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(std::optional<Color> c) { thumbTint_ = c; }

    Size sizeThatFits(Size) const override { return {51, 31}; }
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    // Answers true for single-tap recognizers, whose gesture would compete with the tap that
    // toggles the switch.
    bool blocksGestureRecognizer(const GestureRecognizer& r) const override { return isSingleTap(r); }

private:
    bool on_ = false;
    std::optional<Color> onTint_;
    std::optional<Color> thumbTint_;
};

} // namespace ui
