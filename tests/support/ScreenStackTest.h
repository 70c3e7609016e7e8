#pragma once

// Header-only: include it only from test folders that link pg_app and
// pg_sandbox.
//
// A screen on a stack of its own over a plain root, against the sandbox:
// what the community service was asked, what heads-up messages show.

#include "app/shell/BaseViewController.h"

#include "platform/kit/ProgressHUD.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/ClientSandboxTest.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pgtest {

class ScreenStackTest : public ClientWindowTest {
protected:
    // Pushes the screen over a plain root, after `prepare` set it up.
    template <class Screen, class Prepare>
    std::shared_ptr<Screen> push(Prepare&& prepare)
    {
        nav = ui::NavigationController::withRoot(std::make_shared<BaseViewController>());
        window->setRootViewController(nav);
        pump();
        auto screen = std::make_shared<Screen>();
        prepare(*screen);
        nav->pushViewController(screen, false);
        settle();
        return screen;
    }

    std::vector<sandbox::RecordedRequest> asked(std::string_view path) const
    {
        return server->requests(sandbox::Service::Community, path);
    }

    // Texts of the heads-up messages on the view (the window by default), in order.
    std::vector<std::string> shownTexts(std::shared_ptr<ui::View> view = nullptr) const
    {
        std::vector<std::string> texts;
        for (const auto& hud : kit::ProgressHUD::allHUDsForView(view ? view : window))
            if (hud->isShowing())
                texts.push_back(hud->labelText());
        return texts;
    }

    std::shared_ptr<ui::NavigationController> nav;
};

} // namespace pgtest
