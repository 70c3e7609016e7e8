#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"

#include <memory>

// The styled stack in which the screens shown outside the root stack are
// presented. The first one made also sets the look of every bar and bar item
// of the process. Make it with ui::NavigationController::withRoot<NavigationController>(root).
class NavigationController : public ui::NavigationController {
public:
    NavigationController();
    ~NavigationController() override;
    const char* className() const override { return "NavigationController"; }

    void viewDidLoad() override;

    // A 1 x 1 image filled with the colour.
    static ui::Image colorImageWithColor(const ui::Color& color);

    // The process-wide look is set again by the next one made (tests reset it).
    static void resetForTesting();
};
