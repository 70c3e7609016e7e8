#include "app/community/CommunityScreens.h"

#include "app/community/ZTMyGroupDetailVC.h"
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/community/ZTV2TopicViewController.h"
#include "app/shell/CodeScreens.h"

void registerCommunityScreens()
{
    CodeScreens::registerClass<ZTV2TopicViewController>(ZTV2TopicViewController::kClassName);
    CodeScreens::registerClass<ZTHomeDetailVC>(ZTHomeDetailVC::kClassName);
    CodeScreens::registerClass<ZTMyGroupDetailVC>(ZTMyGroupDetailVC::kClassName);
}
