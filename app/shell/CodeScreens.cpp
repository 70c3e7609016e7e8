#include "app/shell/CodeScreens.h"

#include "app/shell/Storyboards.h"

#include "platform/ui/StoryboardRegistry.h"

#include <string>

namespace CodeScreens {

void registerClass(std::string_view className, Factory factory)
{
    ui::StoryboardRegistry::shared().registerNibScreen(std::string(className), std::move(factory));
}

std::shared_ptr<ui::ViewController> make(std::string_view className)
{
    auto screen = ui::StoryboardRegistry::shared().loadNibScreen(std::string(className));
    if (screen && !dynamic_cast<ui::PlaceholderViewController*>(screen.get()))
        return screen;
    // The registry's own stand-in has no bar: use one the member can leave.
    return std::make_shared<PlaceholderScreen>(std::string(className));
}

} // namespace CodeScreens
