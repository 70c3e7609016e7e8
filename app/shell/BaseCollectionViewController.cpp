/*
 * Prepares a collection screen at load and decides whether its stack may swipe back. Only a screen
 * that is alone in its stack at load becomes the pop recognizer's delegate.
 */
#include "app/shell/BaseCollectionViewController.h"

#include "app/shell/BaseTableViewController.h"

#include "platform/ui/NavigationController.h"

void BaseCollectionViewController::viewDidLoad()
{
    ui::CollectionViewController::viewDidLoad();
    auto collection = collectionView();
    collection->setBackgroundColor(BaseTableViewController::backgroundColor());
    collection->setAlwaysBounceVertical(true);
    // Runs after the defaults above, so a subclass can override them here.
    createUI();
    auto nav = navigationController();
    if (nav && nav->viewControllers().size() == 1)
        nav->interactivePopGestureRecognizer()->setDelegate(
            std::static_pointer_cast<ui::GestureRecognizerDelegate>(sharedAs<BaseCollectionViewController>()));
}

bool BaseCollectionViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer&)
{
    auto nav = navigationController();
    return !(nav && nav->viewControllers().size() == 1);
}
