#include "app/shell/RootViewController.h"

#include "app/account/ZTNewLoginViewController.h"

void RootViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    addChildViewController(ZTNewLoginViewController::sharedLoginView());
}

void RootViewController::addChildViewController(std::shared_ptr<ui::ViewController> child)
{
    BaseViewController::addChildViewController(child);
    view()->addSubview(child->view());
    child->didMoveToParentViewController(this);
}
