#include "app/community/CommunityScreens.h"

#include "app/community/ZTHomeDetailVC.h"
#include "app/community/ZTV2TopicViewController.h"
#include "app/shell/CodeScreens.h"

void registerCommunityScreens()
{
    CodeScreens::registerClass<ZTV2TopicViewController>(ZTV2TopicViewController::kClassName);
    CodeScreens::registerClass<ZTHomeDetailVC>(ZTHomeDetailVC::kClassName);
}
