#pragma once

// The partner pages' own bar: 64 points of near-black under a light status
// bar, the back chevron in white at (0, 20, 44, 44) and a white title between
// the side buttons. The screen wires the back control to its own action.

#include "platform/ui/Color.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
class View;
} // namespace ui

struct PartnerBar {
    static ui::Color color() { return ui::Color::rgb(11, 11, 12); }

    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::Button> back;
    std::shared_ptr<ui::Label> title;

    // A bar as wide as `width`; its back control carries `backIdentifier`.
    static PartnerBar make(double width, std::string backIdentifier);
    // White status-bar glyphs, for a screen about to show such a bar.
    static void showLightStatusBar();
};
