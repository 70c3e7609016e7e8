#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

class NavigationController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void willShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
    virtual void didShowViewController(NavigationController&, ViewController&, bool /*animated*/) {}
};

// The view of navigation and tab bar controllers (gesture code tells their
// views apart by this class name).
class LayoutContainerView : public View {
public:
    using View::View;
    const char* className() const override { return "LayoutContainerView"; }
};

// A pan that starts within kEdgeWidth points of its view's left edge and
// moves right.
class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
public:
    using PanGestureRecognizer::PanGestureRecognizer;
    const char* className() const override { return "ScreenEdgePanGestureRecognizer"; }
    static constexpr double kEdgeWidth = 20;

protected:
    void touchesBegan(const TouchSet&, const Event&) override;
    void touchesMoved(const TouchSet&, const Event&) override;
};

// A stack of screens with a bar. The top screen's view fills the container
// (below the bar when the bar is shown and opaque).
//
// The interactive pop recognizer (a left-edge pan) asks its delegate whether
// to begin. Its own delegate refuses while the stack holds one screen or a
// transition runs; a delegate set by a screen replaces that rule entirely.
// Released far enough (past half the width, or flung right) it pops the top
// screen; otherwise the top screen stays (and gets will/did-appear again).
class NavigationController : public ViewController {
public:
    NavigationController();
    ~NavigationController() override;
    const char* className() const override { return "NavigationController"; }
    template <class T = NavigationController>
    static std::shared_ptr<T> withRoot(std::shared_ptr<ViewController> root)
    {
        auto nav = std::make_shared<T>();
        if (root)
            nav->setViewControllers({std::move(root)}, false);
        return nav;
    }

    static constexpr double kPushDuration = 0.35;
    static constexpr double kStatusBarHeight = 20;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
    std::shared_ptr<ViewController> topViewController() const;
    // The top screen, or what it (or this) presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    // Ignored (logged) for a screen already in a stack or a container.
    virtual void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // The popped screen; none when only the root is left.
    virtual std::shared_ptr<ViewController> popViewController(bool animated);
    // The popped screens (none when `controller` is not in the stack).
    virtual std::vector<std::shared_ptr<ViewController>> popToViewController(
        const std::shared_ptr<ViewController>& controller, bool animated);
    virtual std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    virtual void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);

    std::shared_ptr<NavigationBar> navigationBar() const { return bar_; }
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    std::shared_ptr<GestureRecognizer> interactivePopGestureRecognizer() const { return popRecognizer_; }

    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }

    // Where the top screen's view goes.
    Rect contentFrame() const;
    bool isTransitioning() const { return transitioning_; }

    void loadView() override;
    void viewDidLoad() override;
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return false; }
    std::vector<std::shared_ptr<ViewController>> childrenForAppearanceForwarding() const override;

    // The default rule of the pop recognizer.
    bool popRecognizerShouldBegin() const;
    // Bar and layout follow the stack (containers call it on resize).
    void layoutContent();

private:
    class Container;
    class PopDelegate;
    void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                    std::vector<std::shared_ptr<ViewController>> removed,
                    std::vector<std::shared_ptr<ViewController>> added, bool animated);
    bool isShown() const;
    void syncBar();
    void handlePop(GestureRecognizer& recognizer);

    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    std::shared_ptr<ScreenEdgePanGestureRecognizer> popRecognizer_;
    std::shared_ptr<PopDelegate> popDelegate_;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
    bool transitioning_ = false;
    // The interactive pop in progress.
    std::shared_ptr<ViewController> popFrom_, popTo_;
};

} // namespace ui
