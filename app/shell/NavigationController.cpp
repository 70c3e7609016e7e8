/*
 * Styles navigation bars in two layers. The first controller constructed sets the process-wide
 * appearance of bars and bar items; each controller then styles its own bar at load, with its own
 * title font and colours.
 */
#include "app/shell/NavigationController.h"

#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"

namespace {

// Guards the shared look; resetForTesting clears only this flag, so the old values stay until the
// next controller is constructed.
bool appearanceSet = false;

// Once per process: every bar and bar item of the application takes this look.
void setAppearanceOnce()
{
    if (appearanceSet)
        return;
    appearanceSet = true;
    auto& bars = ui::NavigationBar::appearance();
    bars.barTintColor = ui::Color::white();
    // Chosen once, by the mode at the first construction; a later switch to night does not change
    // it.
    const int grey = ZTCommonMethod::isNight() ? 128 : 51;
    bars.titleTextAttributes.color = ui::Color::rgb(grey, grey, grey);
    bars.titleTextAttributes.shadowOffset = ui::Size{0, 0};
    bars.titleTextAttributes.font = ui::Font::systemFont(18);

    auto& items = ui::BarButtonItem::appearance();
    items.tintColor = ui::Color::white();
    ui::BarTextAttributes normal;
    normal.color = ui::Color::lightGray();
    normal.shadowOffset = ui::Size{0, 0};
    normal.font = ui::Font::systemFont(14);
    items.titleTextAttributes[ui::ControlState::Normal] = normal;
}

} // namespace

NavigationController::NavigationController() { setAppearanceOnce(); }

NavigationController::~NavigationController() = default;

void NavigationController::resetForTesting() { appearanceSet = false; }

ui::Image NavigationController::colorImageWithColor(const ui::Color& color)
{
    return RWColor::imageWithColor(color);
}

void NavigationController::viewDidLoad()
{
    ui::NavigationController::viewDidLoad();
    auto bar = navigationBar();
    bar->setTranslucent(false);
    // Replaces the shared title look on this bar: 16 points instead of 18, and hex 3c3c3c, which
    // is 60 for each channel.
    ui::BarTextAttributes title;
    title.font = ui::Font::systemFont(16);
    title.color = RWColor::colorWithHex("3c3c3c", 1);
    bar->setTitleTextAttributes(title);
    // Read at load only, so a loaded bar keeps its tint when the mode changes.
    if (ZTCommonMethod::isNight())
        bar->setBarTintColor(ui::Color::rgb(38, 38, 38));
    else
        bar->setBarTintColor(ui::Color::rgb(245, 245, 245, 0.96));
    bar->setBackgroundImage(colorImageWithColor(ui::Color::clear()), ui::BarMetrics::Default);
    bar->setBackIndicatorTransitionMaskImage(colorImageWithColor(ui::Color::red()));
    bar->setShadowImage(colorImageWithColor(ui::Color::rgb(226, 226, 226)));
}
