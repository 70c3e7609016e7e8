/*
 * Signs the member out in a fixed order: the session fields are emptied in the archive, the bound
 * member is cleared, the login-status notification goes out and the stack pops to its root. Both
 * stores are emptied before the post, so an observer that reads them finds the signed-out state.
 */
#include "app/account/ZTSignOut.h"

#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/account/ZTNewLoginViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/NavigationController.h"

void ZTSignOut::clearUserInfo(SavedCredentials credentials)
{
    auto user = User::defauleUser()->unarchiverUserInfo();
    user->userToken.reset();
    user->userName.reset();
    user->userId.reset();
    user->userCode.reset();
    user->userPassword.reset();
    if (credentials == SavedCredentials::Remove)
        ZTSavedCredentials::remove();
    user->archive();
}

void ZTSignOut::exitLogin(ui::NavigationController* navigation, SavedCredentials credentials)
{
    clearUserInfo(credentials);
    gBindedUser.clear();
    fnd::NotificationCenter::defaultCenter().post(ZTNewLoginViewController::kLoginStatusChangedNotification);
    if (navigation)
        navigation->popToRootViewController(true);
}

void ZTSignOut::exitLoginAfter(double delay, const std::shared_ptr<ui::NavigationController>& navigation,
                               SavedCredentials credentials)
{
    std::weak_ptr<ui::NavigationController> weak = navigation;
    // lock() yields null once the stack is gone; exitLogin then still clears and posts, skipping
    // just the pop.
    fnd::RunLoop::main().after(delay, [weak, credentials] { exitLogin(weak.lock().get(), credentials); });
}
