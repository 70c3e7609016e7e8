/*
 * Registers the user message screen under its class name and leaves notices and the account centre
 * to their own functions.
 */
#include "app/messages/MessageScreens.h"

#include "app/messages/ZTAccountCenterViewController.h"
#include "app/messages/ZTNoticeViewController.h"
#include "app/messages/ZTUserMessageVC.h"
#include "app/shell/CodeScreens.h"

void registerMessageScreens()
{
    CodeScreens::registerClass<ZTUserMessageVC>(ZTUserMessageVC::kClassName);
    registerNoticeScreens();
    registerAccountCenterScreen();
}
