#pragma once

// The application launched as the program launches it, against a sandbox on
// loopback; helpers to read the stack, the heads-ups and the notifications.

#include "app/AppComposition.h"
#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/account/ZTNewLoginViewController.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/Storyboards.h"
#include "app/shell/views/ZTCustomTextField.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Analytics.h"
#include "platform/kit/PaymentClient.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/support/ClientSandboxTest.h"
#include "tests/support/NotificationLog.h"
#include "tests/support/SampleMembers.h"

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace signintest {

using pgtest::sample::kMember;
using pgtest::sample::kMemberPassword;
using pgtest::sample::kMemberWithoutNick;
using pgtest::sample::kMemberWithoutNickPassword;

using pgtest::NotificationLog;

class SignInTest : public pgtest::ClientSandboxTest {
protected:
    void TearDown() override
    {
        delegate.reset();
        pgtest::ClientSandboxTest::TearDown();
    }

    // Launches the application as the program does.
    void launch()
    {
        launchWithoutRunning();
        pump();
    }
    // The launch alone: what shows before the run loop brings any answer.
    void launchWithoutRunning()
    {
        composeApplication();
        delegate = std::make_shared<AppDelegate>();
        ui::Application::shared().setDelegate(delegate);
        ui::Application::shared().launch();
    }
    // What a new process starts with: the files stay, everything in memory goes.
    void restart()
    {
        delegate.reset();
        ui::resetForTesting();
        ui::ActionSheet::dismissAllForTesting();
        net::resetSharedState();
        kit::Analytics::resetForTesting();
        kit::PaymentClient::resetForTesting();
        ZTNewLoginViewController::resetForTesting();
        User::resetForTesting();
        gBindedUser.clear();
        fnd::UserDefaults::resetForTesting();
    }

    std::shared_ptr<ui::NavigationController> stack() const
    {
        return delegate && delegate->window
                   ? std::dynamic_pointer_cast<ui::NavigationController>(delegate->window->rootViewController())
                   : nullptr;
    }
    // The screen names on the stack: class names, placeholders by the name they show.
    std::vector<std::string> stackNames() const
    {
        std::vector<std::string> names;
        if (auto nav = stack())
            for (const auto& screen : nav->viewControllers()) {
                if (auto placeholder = std::dynamic_pointer_cast<PlaceholderScreen>(screen))
                    names.push_back(placeholder->screenName());
                else
                    names.push_back(screen->className());
            }
        return names;
    }
    std::shared_ptr<ZTNewLoginViewController> loginScreen() const
    {
        return ZTNewLoginViewController::sharedLoginView();
    }
    // The sign-in form: typed values, and a tap on "登录".
    void fill(const std::string& account, const std::string& password)
    {
        loginScreen()->accountTxtField()->setText(account);
        loginScreen()->passwordTxtField()->setText(password);
    }
    void tapLogin() { loginScreen()->loginButton()->sendActions(ui::ControlEvent::TouchUpInside); }

    // Texts of the heads-ups shown on a view, back to front (hidden ones left out).
    static std::vector<std::string> hudTexts(const std::shared_ptr<ui::View>& view)
    {
        std::vector<std::string> out;
        if (!view)
            return out;
        for (const auto& hud : kit::ProgressHUD::allHUDsForView(view))
            if (!hud->isHidden() && hud->superview() && hud->alpha() > 0.01)
                out.push_back(hud->labelText());
        return out;
    }
    static std::shared_ptr<ui::View> lastWindow() { return ui::Application::shared().lastWindow(); }
    static std::shared_ptr<ui::View> keyWindow() { return ui::Application::shared().keyWindow(); }

    // Lets the network answer, then the heads-up animations end.
    void settle(const std::function<bool()>& done)
    {
        waitFor(done);
        pump();
        advance(1);
    }

    std::size_t signInRequests() const
    {
        return server->requests(sandbox::Service::Account, "Oauth/Game/auth_code").size();
    }
    std::size_t detailRequests() const
    {
        return server->requests(sandbox::Service::Account, "Oauth/User/detail").size();
    }

    std::shared_ptr<AppDelegate> delegate;
};

// Launched on the sign-in screen.
class SignInScreenTest : public SignInTest {
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        launch();
        screen = loginScreen();
    }
    std::shared_ptr<ZTNewLoginViewController> screen;
};

} // namespace signintest
