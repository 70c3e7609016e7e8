#pragma once

#include "platform/ui/Application.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class View;
class Window;
class NavigationController;
class NavigationItem;
class TabBarController;
class TabBarItem;

enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

// A screen: a lazily loaded view and the appearance callbacks.
//
// Appearance order (will-calls at the start of a transition; did-calls at its
// end: at once without animation, after the duration on the run loop's clock
// with it):
//   push B over A:      A will-disappear, B will-appear, A did-disappear, B did-appear
//   pop B back to A:    B will-disappear, A will-appear, B did-disappear, A did-appear
//   present M over A:   A will-disappear, M will-appear, M did-appear, A did-disappear
//   dismiss M back to A: M will-disappear, A will-appear, A did-appear, M did-disappear
// A container's will-calls come before its children's. A child whose view
// enters or leaves the window while its parent is shown gets will and did
// calls then. Screens in the middle of a stack get nothing.
//
// The destructor is the destruction hook; addDestructionHandler lets others
// learn of it too.
class ViewController : public Responder {
public:
    ViewController();
    ~ViewController() override;
    virtual const char* className() const { return "ViewController"; }
    // Developer tools: a value the developer opener hands a screen before it
    // is shown ("game_id" = "302"), as an opener's setter would. False for a
    // key the screen does not take (the default).
    virtual bool setOpenerValue(std::string_view /*key*/, const std::string& /*value*/) { return false; }

    template <class T = ViewController>
    std::shared_ptr<T> sharedAs()
    {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    // ---- the view
    // Loads it on first access (loadView, then viewDidLoad).
    std::shared_ptr<View> view();
    template <class T>
    std::shared_ptr<T> viewAs()
    {
        return std::dynamic_pointer_cast<T>(view());
    }
    std::shared_ptr<View> viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    void loadViewIfNeeded();
    // Replaces the view (null unloads it; the next access loads again).
    void setView(std::shared_ptr<View> view);
    // Makes the view; the default is a plain view the size of the screen.
    virtual void loadView();
    virtual void viewDidLoad() {}

    // ---- appearance
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    AppearanceState appearanceState() const { return appearance_; }
    // Shown (did-appear was the last call).
    bool isVisible() const { return appearance_ == AppearanceState::Appeared; }
    // Containers drive their children with these; calls that do not change
    // the state are ignored, so repeats are harmless.
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();
    // Whether appearance calls reach children automatically (containers
    // that show one child at a time decide themselves).
    virtual bool shouldAutomaticallyForwardAppearanceMethods() const { return true; }
    // During will/did-disappear after being removed from (will-appear after
    // being added to) a parent, and while being presented or dismissed.
    bool isMovingToParentViewController() const { return movingToParent_; }
    bool isMovingFromParentViewController() const { return movingFromParent_; }
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }

    // ---- title and items
    const std::string& title() const { return title_; }
    // Also the navigation item's title and, when it has none, the tab item's.
    virtual void setTitle(std::string title);
    std::shared_ptr<NavigationItem> navigationItem();
    std::shared_ptr<TabBarItem> tabBarItem();
    void setTabBarItem(std::shared_ptr<TabBarItem> item);
    bool hidesBottomBarWhenPushed() const { return hidesBottomBarWhenPushed_; }
    void setHidesBottomBarWhenPushed(bool v) { hidesBottomBarWhenPushed_ = v; }
    // Kept for screens that turn them off; the platform never moves insets itself.
    bool automaticallyAdjustsScrollViewInsets() const { return adjustsInsets_; }
    void setAutomaticallyAdjustsScrollViewInsets(bool v) { adjustsInsets_ = v; }
    unsigned edgesForExtendedLayout() const { return extendedEdges_; }
    void setEdgesForExtendedLayout(unsigned edges) { extendedEdges_ = edges; }

    // ---- containment
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    // Adds the child and calls its willMoveToParentViewController(this); the
    // caller adds its view and then calls didMoveToParentViewController(this).
    virtual void addChildViewController(std::shared_ptr<ViewController> child);
    // Calls didMoveToParentViewController(nullptr) after leaving the parent;
    // the caller calls willMoveToParentViewController(nullptr) first.
    virtual void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* /*parent*/) {}
    virtual void didMoveToParentViewController(ViewController* /*parent*/) {}
    // The nearest navigation / tab bar controller above this screen.
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // ---- modal presentation
    // Shows `controller` over the whole window of this screen's container.
    // Refused (logged, no completion) while something is already presented
    // there or this screen is in no window.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this screen presented, or this screen when it was presented.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    std::shared_ptr<ViewController> presentingViewController() const;
    static constexpr double kPresentDuration = 0.4;

    // ---- status bar
    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    virtual bool prefersStatusBarHidden() const { return false; }
    // Asks the topmost shown screen of the key window for its style.
    void setNeedsStatusBarAppearanceUpdate();

    // ---- responder chain: the view's superview follows the screen.
    std::shared_ptr<Responder> nextResponder() const override;

    void addDestructionHandler(std::function<void()> handler);

    // Containers: forward appearance to the children that are shown.
    // The default forwards to loaded children whose view is in this view.
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearanceForwarding() const;

    // The root of the parent chain, the one that presents and is presented.
    std::shared_ptr<ViewController> rootAncestor();

    // Internal: the window moves of the root view.
    void rootViewWindowChange(Window* newWindow, bool before);

    // Internal (containers): parent link without the move callbacks.
    void setParentLink(const std::shared_ptr<ViewController>& parent) { parent_ = parent; }
    void setMovingToParent(bool v) { movingToParent_ = v; }
    void setMovingFromParent(bool v) { movingFromParent_ = v; }
    std::vector<std::shared_ptr<ViewController>>& mutableChildren() { return children_; }

private:
    friend class Window;
    void finishPresentation();
    void finishDismissal();

    std::shared_ptr<View> view_;
    bool loadingView_ = false;
    AppearanceState appearance_ = AppearanceState::Disappeared;
    bool lastAnimated_ = false;
    bool movingToParent_ = false;
    bool movingFromParent_ = false;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    std::string title_;
    std::shared_ptr<NavigationItem> navigationItem_;
    std::shared_ptr<TabBarItem> tabBarItem_;
    bool hidesBottomBarWhenPushed_ = false;
    bool adjustsInsets_ = true;
    unsigned extendedEdges_ = 15;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    std::uint64_t pendingTransition_ = 0;
    std::function<void()> pendingFinish_;
    std::vector<std::function<void()>> destructionHandlers_;
};

// Factories for tests and simple screens.
template <class T, class... Args>
std::shared_ptr<T> makeController(Args&&... args)
{
    return std::make_shared<T>(std::forward<Args>(args)...);
}

// Appearance state of the screen classes (appearance settings of bars and
// items) back to the defaults; tests call it with resetForTesting.
void resetScreensForTesting();

} // namespace ui
