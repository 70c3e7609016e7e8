#include "app/shell/ShellScreens.h"

#include "app/shell/CodeScreens.h"
#include "app/shell/RootViewController.h"
#include "app/shell/Storyboards.h"
#include "app/shell/ZTQRCodeVC.h"
#include "app/shell/ZTSiedslipViewController.h"

void registerShellScreens()
{
    Storyboards::registerScene<RootViewController>(Storyboards::kMain, RootViewController::kStoryboardIdentifier);
    CodeScreens::registerClass<ZTSiedslipViewController>(ZTSiedslipViewController::kClassName);
    CodeScreens::registerClass<ZTQRCodeVC>(ZTQRCodeVC::kClassName);
}
