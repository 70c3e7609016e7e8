#include "app/account/UserCenterScreens.h"

#include "app/account/ZTEditAccountViewController.h"
#include "app/account/ZTEditPasswordViewController.h"
#include "app/account/ZTForgetPasswordViewController.h"
#include "app/account/ZTLockViewController.h"
#include "app/account/ZTUnLockViewController.h"
#include "app/account/ZTUserCenterLogOutTableViewCell.h"
#include "app/account/ZTUserCenterTableViewHeadCell.h"
#include "app/account/ZTUserCenterViewController.h"
#include "app/shell/Storyboards.h"

#include "platform/ui/StoryboardRegistry.h"

void registerUserCenterScreens()
{
    auto& registry = ui::StoryboardRegistry::shared();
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
