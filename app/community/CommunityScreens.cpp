/*
 * Ties each community screen to the registry that creates it by name. The first five are
 * registered as classes under their own kClassName, while the column screen is registered as a
 * scene of the home storyboard under its storyboard identifier. Registration has to run before one
 * of these screens is requested by name.
 */
#include "app/community/CommunityScreens.h"

#include "app/community/ZTColumnViewController.h"
#include "app/community/compose/ZTCreateTopicVC.h"
#include "app/community/compose/ZTGroupChooseVC.h"
#include "app/community/ZTV2TopicViewController.h"
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/community/group/ZTMyGroupDetailVC.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/Storyboards.h"

void registerCommunityScreens()
{
    CodeScreens::registerClass<ZTV2TopicViewController>(ZTV2TopicViewController::kClassName);
    CodeScreens::registerClass<ZTHomeDetailVC>(ZTHomeDetailVC::kClassName);
    CodeScreens::registerClass<ZTMyGroupDetailVC>(ZTMyGroupDetailVC::kClassName);
    CodeScreens::registerClass<ZTCreateTopicVC>(ZTCreateTopicVC::kClassName);
    CodeScreens::registerClass<ZTGroupChooseVC>(ZTGroupChooseVC::kClassName);
    Storyboards::registerScene<ZTColumnViewController>(Storyboards::kHome,
                                                       ZTColumnViewController::kStoryboardIdentifier);
}
