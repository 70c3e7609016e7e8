/*
 * Prepares a table screen at load and answers the swipe-back question for its stack. The
 * collection base borrows its background colour.
 */
#include "app/shell/BaseTableViewController.h"

#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/Log.h"
#include "platform/ui/NavigationController.h"

ui::Color BaseTableViewController::backgroundColor()
{
    // Read at each call; a screen already loaded keeps its colour when night mode changes.
    const int level = ZTCommonMethod::isNight() ? 27 : 227;
    return ui::Color::rgb(level, level, level);
}

void BaseTableViewController::viewDidLoad()
{
    ui::TableViewController::viewDidLoad();
    tableView()->setBackgroundColor(backgroundColor());
    createUI();
    auto nav = navigationController();
    if (nav && nav->viewControllers().size() == 1)
        nav->interactivePopGestureRecognizer()->setDelegate(
            std::static_pointer_cast<ui::GestureRecognizerDelegate>(sharedAs<BaseTableViewController>()));
    fnd::logInfo(className());
}

bool BaseTableViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer&)
{
    // With one screen there is nothing to pop; with no stack the answer is yes.
    auto nav = navigationController();
    return !(nav && nav->viewControllers().size() == 1);
}
