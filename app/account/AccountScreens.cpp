/*
 * Fills the registries from which the account's screens are obtained by name. Screens built in
 * code go to CodeScreens under a class name, scenes go to Storyboards under a storyboard and an
 * identifier, and two user-centre cells go to the storyboard registry as nib views. Most entries
 * name a type, while some pass a function that supplies the instance. The sign-in screen has a
 * function of its own, so it can be registered without the rest.
 */
#include "app/account/AccountScreens.h"

#include "app/account/ZTAccountInfoViewController.h"
#include "app/account/ZTAccountViewController.h"
#include "app/account/ZTEditAccountViewController.h"
#include "app/account/ZTEditPasswordViewController.h"
#include "app/account/ZTForgetPasswordViewController.h"
#include "app/account/ZTLockViewController.h"
#include "app/account/ZTNewLoginViewController.h"
#include "app/account/ZTNewSignViewController.h"
#include "app/account/ZTNickChangeViewController.h"
#include "app/account/ZTUnLockViewController.h"
#include "app/account/ZTUserCenterLogOutTableViewCell.h"
#include "app/account/ZTUserCenterTableViewHeadCell.h"
#include "app/account/ZTUserCenterViewController.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/ScreenPlaceholders.h"
#include "app/shell/Storyboards.h"

#include "platform/ui/StoryboardRegistry.h"

void registerSignInScreen()
{
    // A function is passed instead of a type so that the screen comes from sharedLoginView()
    // rather than from a fresh construction.
    CodeScreens::registerClass(ScreenPlaceholders::kSignIn, [] { return ZTNewLoginViewController::sharedLoginView(); });
}

void registerAccountScreens()
{
    // Reuses the function that registers the sign-in screen alone, which keeps its name and its
    // factory in one place.
    registerSignInScreen();
    // The key is the sign-in screen's own constant, so both sides use the same name.
    CodeScreens::registerClass<ZTNewSignViewController>(ZTNewLoginViewController::kSignUpClass);
    Storyboards::registerScene<ZTNickChangeViewController>(Storyboards::kHome,
                                                           ZTNickChangeViewController::kStoryboardIdentifier);
    CodeScreens::registerClass<ZTAccountInfoViewController>("ZTAccountInfoViewController");
    CodeScreens::registerClass(ZTAccountViewController::kClassName, [] { return ZTAccountViewController::shareViewController(); });

    // The user centre.
    auto& registry = ui::StoryboardRegistry::shared();
    // This name and the next cell's are plain literals, so they must stay equal to the names the
    // cells are requested by.
    registry.registerNibView("ZTUserCenterTableViewHeadCell",
                             [] { return std::make_shared<ZTUserCenterTableViewHeadCell>(); });
    registry.registerNibView("ZTUserCenterLogOutTableViewCell",
                             [] { return std::make_shared<ZTUserCenterLogOutTableViewCell>(); });
    Storyboards::registerScene<ZTUserCenterViewController>(Storyboards::kUserCenter,
                                                           ZTUserCenterViewController::kStoryboardIdentifier);
    Storyboards::registerScene<ZTEditPasswordViewController>(Storyboards::kUserCenter,
                                                             ZTEditPasswordViewController::kStoryboardIdentifier);
    Storyboards::registerScene<ZTForgetPasswordViewController>(Storyboards::kUserCenter,
                                                               ZTForgetPasswordViewController::kStoryboardIdentifier);
    Storyboards::registerScene<ZTLockViewController>(Storyboards::kUserCenter, ZTLockViewController::kStoryboardIdentifier);
    Storyboards::registerScene<ZTUnLockViewController>(Storyboards::kUserCenter,
                                                       ZTUnLockViewController::kStoryboardIdentifier);
    Storyboards::registerScene<ZTEditAccountViewController>(Storyboards::kUserCenter,
                                                            ZTEditAccountViewController::kStoryboardIdentifier);
}
