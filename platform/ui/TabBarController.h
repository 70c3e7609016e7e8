#pragma once

#include "platform/ui/TabBar.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController&, ViewController&) { return true; }
    virtual void didSelectViewController(TabBarController&, ViewController&) {}
};

// Screens side by side under a tab bar; the selected one's view fills the
// container above the bar (under it when the bar is translucent). The bar is
// hidden while the selected stack holds a screen that hides the bottom bar.
// Subclasses may override tabBarDidSelectItem (call the base to switch).
class TabBarController : public ViewController, public TabBarDelegate {
public:
    TabBarController();
    ~TabBarController() override;
    const char* className() const override { return "TabBarController"; }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<ViewController>& controller);
    // -1 when there are no screens.
    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);

    std::shared_ptr<TabBar> tabBar() const { return tabBar_; }
    void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // The tab bar's delegate: a tap on an item selects its screen.
    void tabBarDidSelectItem(TabBar& tabBar, TabBarItem& item) override;

    void updateTabBarVisibility();
    Rect contentFrame() const;
    void layoutContent();

    void loadView() override;
    void viewDidLoad() override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    std::vector<std::shared_ptr<ViewController>> childrenForAppearanceForwarding() const override;

private:
    class Container;
    void show(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to);
    std::shared_ptr<TabBar> tabBar_;
    int selectedIndex_ = -1;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

} // namespace ui
