#pragma once

// The coupon and exchange screens on a stack of their own against the
// sandbox: what the sandbox was asked, what the window shows.

#include "app/shell/BaseViewController.h"

#include "platform/kit/ProgressHUD.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/ClientSandboxTest.h"

#include <memory>
#include <string>
#include <vector>

namespace coupontest {

using sandbox::Json;
using sandbox::Service;

class CouponScreenTest : public pgtest::ClientWindowTest {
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
        return server->requests(Service::Community, path);
    }

    // The member's acorns in the sandbox (the store's state exists once a
    // store route has answered).
    void setAcorns(int coins)
    {
        server->withState([coins](Json& s) { s["store"]["coins"] = coins; });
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

} // namespace coupontest
