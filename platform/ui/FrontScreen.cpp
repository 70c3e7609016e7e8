/*
 * Walks the controller tree of the key window, either down to the innermost visible screen or
 * along the chain of presentations that starts at the root. Without a key window or a root the
 * results are null and an empty list.
 */
#include "platform/ui/FrontScreen.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace ui {

std::shared_ptr<ViewController> frontViewController()
{
    auto window = Application::shared().keyWindow();
    auto vc = window ? window->rootViewController() : nullptr;
    while (vc) {
        // Checked before the containers because a presented screen covers its presenter, even when
        // that is a tab or navigation controller.
        if (auto presented = vc->presentedViewController()) {
            vc = presented;
            continue;
        }
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc))
            if (auto top = nav->topViewController()) {
                vc = top;
                continue;
            }
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(vc))
            if (auto selected = tabs->selectedViewController()) {
                vc = selected;
                continue;
            }
        // A container with no child to show ends here too and is itself the answer.
        break;
    }
    return vc;
}

std::vector<std::shared_ptr<ViewController>> presentedViewControllers()
{
    std::vector<std::shared_ptr<ViewController>> out;
    auto window = Application::shared().keyWindow();
    // Presentations hang off the root of a container chain.
    for (auto vc = window ? window->rootViewController() : nullptr; vc && vc->presentedViewController();
         vc = vc->presentedViewController())
        out.push_back(vc->presentedViewController());
    return out;
}

} // namespace ui
