#pragma once

#include "platform/ui/Button.h"

// A button that never looks pressed: changes of its highlighted state are ignored.
class NoHighlightButton : public ui::Button {
public:
    using ui::Button::Button;
    const char* className() const override { return "NoHighlightButton"; }
    void setHighlighted(bool) override {}
};
