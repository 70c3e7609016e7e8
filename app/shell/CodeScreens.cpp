/*
 * Looks up code-made screens by class name in the platform registry and falls back to a
 * placeholder carrying the name. A caller of make therefore gets a screen even for an unregistered
 * class.
 */
#include "app/shell/CodeScreens.h"

#include "app/shell/Storyboards.h"

#include "platform/foundation/Log.h"
#include "platform/ui/StoryboardRegistry.h"

#include <string>

namespace CodeScreens {

void registerClass(std::string_view className, Factory factory)
{
    ui::StoryboardRegistry::shared().registerCodeScreen(std::string(className), std::move(factory));
}

std::shared_ptr<ui::ViewController> make(std::string_view className)
{
    if (auto screen = ui::StoryboardRegistry::shared().makeCodeScreen(std::string(className)))
        return screen;
    fnd::logInfo("screen not built yet, showing a placeholder: " + std::string(className));
    return std::make_shared<PlaceholderScreen>(std::string(className));
}

bool isScreenOfClass(const ui::ViewController* screen, std::string_view className)
{
    if (!screen)
        return false;
    if (className == screen->className())
        return true;
    // A placeholder reports its own class name, so the name it stands for is compared separately.
    const auto* placeholder = dynamic_cast<const PlaceholderScreen*>(screen);
    return placeholder && placeholder->screenName() == className;
}

} // namespace CodeScreens
