/*
 * Makes a registered screen, hands it its values, and only then looks for a place to show it. Each
 * failing step returns through one helper that records the reason, and nothing has been shown by
 * then.
 */
#include "platform/ui/ScreenOpener.h"

#include "platform/foundation/Log.h"
#include "platform/ui/FrontScreen.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardRegistry.h"

namespace ui {

bool openRegisteredScreen(const std::string& name, const std::optional<std::string>& storyboard, std::string* error,
                          const std::vector<std::pair<std::string, std::string>>& values)
{
    // The caller may pass no error string; the result is false either way.
    auto fail = [&](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    auto screen = StoryboardRegistry::shared().makeRegisteredScreen(name, storyboard);
    if (!screen)
        return fail("no screen is registered as \"" + name + "\"" +
                    (storyboard ? " in the storyboard \"" + *storyboard + "\"" : std::string()));
    for (const auto& [key, value] : values)
        if (!screen->setOpenerValue(key, value))
            return fail("\"" + name + "\" takes no value \"" + key + "\"");
    auto front = frontViewController();
    if (!front)
        return fail("no window shows a screen to open it from");
    // The front screen may itself be a navigation controller; only when it is not is it asked for
    // the one it sits in.
    auto navigation = std::dynamic_pointer_cast<NavigationController>(front);
    if (!navigation)
        navigation = front->navigationController();
    fnd::logInfo("developer opener: " + name);
    // A screen registered at the root of a stack of its own is presented as that stack.
    auto stack = std::dynamic_pointer_cast<NavigationController>(screen);
    if (navigation && !stack) {
        navigation->pushViewController(std::move(screen), true);
        return true;
    }
    // A stack comes here even when navigation is set; a plain screen comes here only when it is
    // null.
    front->presentViewController(stack ? std::move(stack) : NavigationController::withRoot(std::move(screen)), true);
    return true;
}

} // namespace ui
