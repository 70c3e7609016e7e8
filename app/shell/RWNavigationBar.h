#pragma once

#include "platform/ui/NavigationBar.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class NavigationController;
} // namespace ui

// The bar a screen draws inside its own view: one item, whose sides, title and
// title view are set through the bar, and a default back item that pops the
// stack the bar was given. The items sit in the lowest 44 points, so a bar
// taller than that (64 with the status bar) keeps its items under the status bar.
// Make it with make(): the item is pushed once the bar is owned.
class RWNavigationBar : public ui::NavigationBar {
public:
    RWNavigationBar();
    explicit RWNavigationBar(const ui::Rect& frame);
    ~RWNavigationBar() override;
    static std::shared_ptr<RWNavigationBar> make();
    static std::shared_ptr<RWNavigationBar> make(const ui::Rect& frame);
    const char* className() const override { return "RWNavigationBar"; }

    static constexpr std::string_view kBackImage = "back_bar_item";
    static constexpr double kBackButtonSide = 44;

    bool showBackItem() const { return showBackItem_; }
    // Only stored.
    void setShowBackItem(bool show) { showBackItem_ = show; }

    const std::shared_ptr<ui::NavigationItem>& navigationItem() const { return navigationItem_; }
    // The stack the back item pops; held weakly (the stack owns the screen that owns this bar).
    std::shared_ptr<ui::NavigationController> navigationController() const { return navigationController_.lock(); }
    void setNavigationController(const std::shared_ptr<ui::NavigationController>& controller)
    {
        navigationController_ = controller;
    }

    // Each setter keeps its value and hands it to the item.
    const std::shared_ptr<ui::BarButtonItem>& leftItem() const { return leftItem_; }
    void setLeftItem(std::shared_ptr<ui::BarButtonItem> item);
    const std::vector<std::shared_ptr<ui::BarButtonItem>>& leftItems() const { return leftItems_; }
    void setLeftItems(std::vector<std::shared_ptr<ui::BarButtonItem>> items);
    const std::shared_ptr<ui::View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<ui::View> view);
    const std::shared_ptr<ui::BarButtonItem>& rightItem() const { return rightItem_; }
    void setRightItem(std::shared_ptr<ui::BarButtonItem> item);
    const std::vector<std::shared_ptr<ui::BarButtonItem>>& rightItems() const { return rightItems_; }
    void setRightItems(std::vector<std::shared_ptr<ui::BarButtonItem>> items);
    const std::string& title() const { return title_; }
    void setTitle(std::string title);

    // The default back item's button (it stays this bar's even when replaced).
    const std::shared_ptr<ui::Button>& defaultBackButton() const { return backButton_; }
    // Pops the bar's stack, animated; nothing without one.
    void backAction();

    void layoutSubviews() override;

private:
    // Item and default back item; run once the bar is owned by a shared_ptr.
    void setUp();

    bool showBackItem_ = true;
    std::shared_ptr<ui::NavigationItem> navigationItem_;
    std::weak_ptr<ui::NavigationController> navigationController_;
    std::shared_ptr<ui::BarButtonItem> leftItem_;
    std::vector<std::shared_ptr<ui::BarButtonItem>> leftItems_;
    std::shared_ptr<ui::View> titleView_;
    std::shared_ptr<ui::BarButtonItem> rightItem_;
    std::vector<std::shared_ptr<ui::BarButtonItem>> rightItems_;
    std::string title_;
    std::shared_ptr<ui::Button> backButton_;
};
