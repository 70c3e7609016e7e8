#include "app/shell/RootViewController.h"

#include "app/shell/CodeScreens.h"
#include "app/shell/ScreenPlaceholders.h"

void RootViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    addChildViewController(CodeScreens::make(ScreenPlaceholders::kSignIn));
}

void RootViewController::addChildViewController(std::shared_ptr<ui::ViewController> child)
{
    BaseViewController::addChildViewController(child);
    view()->addSubview(child->view());
    child->didMoveToParentViewController(this);
}
