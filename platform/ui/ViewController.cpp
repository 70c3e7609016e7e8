/*
 * Runs the life of a screen: its view is loaded on first use, and begin and end calls move it
 * through four appearance states and pass the change on to shown children. Containers, modal
 * presentation and a window's root all drive screens through that same pair, so each begin needs
 * its end. Window moves of a child's view reach the same pair through a hook on View. Strong
 * pointers run downwards, to children and the presented screen, while the links to the parent and
 * presenter are weak, so a tree of screens forms no ownership cycle.
 */
#include "platform/ui/ViewController.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/FrontScreen.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenLeaving.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/Transitions.h"

#include <algorithm>

namespace ui {

namespace {

// Views whose responder is not a view controller fail the cast and are ignored. The local pointer
// keeps the controller alive while its callbacks run.
void controllerWindowHook(View& root, Window* newWindow, bool before)
{
    auto responder = root.viewControllerResponder();
    if (auto* controller = dynamic_cast<ViewController*>(responder.get()))
        controller->rootViewWindowChange(newWindow, before);
}

const bool hookInstalled = [] {
    View::setScreenWindowHook(&controllerWindowHook);
    return true;
}();

} // namespace

ViewController::ViewController() { (void)hookInstalled; }

ViewController::~ViewController()
{
    // Runs from a moved-out list, so a handler that adds another cannot disturb the loop; one
    // added that late is never called. Subclass parts are already destroyed here and weak pointers
    // to this screen have expired.
    auto handlers = std::move(destructionHandlers_);
    for (auto& h : handlers)
        if (h)
            h();
    if (view_)
        view_->setViewControllerResponder({});
}

void ViewController::addDestructionHandler(std::function<void()> handler)
{
    destructionHandlers_.push_back(std::move(handler));
}

// ---- view ----------------------------------------------------------------------

std::shared_ptr<View> ViewController::view()
{
    // The flag stops recursion: a loadView that calls view() before setting one gets null back
    // instead of loading again.
    if (!view_ && !loadingView_) {
        // Set again on each load, because a screen created during another file's static
        // initialisation may load before hookInstalled has run.
        View::setScreenWindowHook(&controllerWindowHook);
        loadingView_ = true;
        loadView();
        if (!view_)
            setView(View::make(Screen::main().bounds()));
        // Cleared before viewDidLoad, where view() already returns the finished view.
        loadingView_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::loadViewIfNeeded() { view(); }

void ViewController::setView(std::shared_ptr<View> view)
{
    if (view_ == view)
        return;
    if (view_)
        view_->setViewControllerResponder({});
    view_ = std::move(view);
    // The link is weak, so a view does not own its controller. In a constructor weak_from_this is
    // still empty, and a view set there would stay unconnected.
    if (view_)
        view_->setViewControllerResponder(weak_from_this());
}

void ViewController::loadView()
{
    auto v = View::make(Screen::main().bounds());
    v->setBackgroundColor(Color::white());
    v->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    setView(std::move(v));
}

// ---- appearance ----------------------------------------------------------------

std::vector<std::shared_ptr<ViewController>> ViewController::childrenForAppearanceForwarding() const
{
    // Returns a copy holding strong references, so callbacks may add or remove children while a
    // caller loops over it. Reading view_ directly avoids loading a child's view just to test it.
    std::vector<std::shared_ptr<ViewController>> out;
    if (!shouldAutomaticallyForwardAppearanceMethods() || !view_)
        return out;
    for (auto& c : children_)
        if (c->view_ && c->view_->isDescendantOf(view_.get()))
            out.push_back(c);
    return out;
}

// Only a change of direction has an effect: a second begin(true) while Appearing or Appeared
// returns at once. A begin(false) while still Appearing goes straight to Disappearing, and
// viewDidAppear is then never called for that appearance.
void ViewController::beginAppearanceTransition(bool isAppearing, bool animated)
{
    // A callback may drop the last outside reference to this screen; this one keeps it alive until
    // the children are done.
    auto keep = shared_from_this();
    if (isAppearing) {
        if (appearance_ == AppearanceState::Appearing || appearance_ == AppearanceState::Appeared)
            return;
        // Loading comes before the state change, so viewDidLoad runs ahead of viewWillAppear.
        loadViewIfNeeded();
        // The state is set before the callback, so a nested call in the same direction is ignored.
        appearance_ = AppearanceState::Appearing;
        lastAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == AppearanceState::Disappearing || appearance_ == AppearanceState::Disappeared)
            return;
        appearance_ = AppearanceState::Disappearing;
        lastAnimated_ = animated;
        viewWillDisappear(animated);
    }
    for (auto& c : childrenForAppearanceForwarding())
        c->beginAppearanceTransition(isAppearing, animated);
}

void ViewController::endAppearanceTransition()
{
    auto keep = shared_from_this();
    bool appearing;
    if (appearance_ == AppearanceState::Appearing) {
        appearance_ = AppearanceState::Appeared;
        appearing = true;
        viewDidAppear(lastAnimated_);
    } else if (appearance_ == AppearanceState::Disappearing) {
        appearance_ = AppearanceState::Disappeared;
        appearing = false;
        viewDidDisappear(lastAnimated_);
    } else {
        return;
    }
    // The begin is for children that missed theirs, such as one whose view was added while this
    // screen was Appearing, when the window hook ignores it. For a child already Appearing the
    // begin does nothing and the end moves it to Appeared.
    for (auto& c : childrenForAppearanceForwarding()) {
        c->beginAppearanceTransition(appearing, lastAnimated_);
        c->endAppearanceTransition();
    }
}

// Called before and after the view changes window. Without a parent nothing happens here, since
// the window or the presentation drives such a screen. While the parent is in transition its own
// forwarding covers the child. A move between two windows leaves a shown child as it is: the new
// window is not null, so both calls find it Appeared.
void ViewController::rootViewWindowChange(Window* newWindow, bool before)
{
    auto parent = parent_.lock();
    if (!parent || !parent->shouldAutomaticallyForwardAppearanceMethods())
        return;
    if (parent->appearance_ != AppearanceState::Appeared)
        return;
    if (before)
        beginAppearanceTransition(newWindow != nullptr, false);
    else
        endAppearanceTransition();
}

// ---- title and items -------------------------------------------------------------

void ViewController::setTitle(std::string title)
{
    title_ = std::move(title);
    // This creates the navigation item if needed, whereas a tab item is updated only if it exists;
    // one made later starts with title_.
    navigationItem()->setTitle(title_);
    if (tabBarItem_)
        tabBarItem_->setTitle(title_);
    if (auto parent = parent_.lock())
        if (auto* tabs = dynamic_cast<TabBarController*>(parent.get()))
            tabs->tabBar()->setNeedsLayout();
}

std::shared_ptr<NavigationItem> ViewController::navigationItem()
{
    if (!navigationItem_)
        navigationItem_ = std::make_shared<NavigationItem>(title_);
    return navigationItem_;
}

std::shared_ptr<TabBarItem> ViewController::tabBarItem()
{
    if (!tabBarItem_)
        tabBarItem_ = TabBarItem::make(title_);
    return tabBarItem_;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) { tabBarItem_ = std::move(item); }

// ---- containment ---------------------------------------------------------------

void ViewController::addChildViewController(std::shared_ptr<ViewController> child)
{
    if (!child || child.get() == this)
        return;
    auto keep = child;
    if (auto old = child->parent_.lock()) {
        // Adding a child twice keeps one entry and sends no callback.
        if (old.get() == this)
            return;
        child->removeFromParentViewController();
    }
    // The callback runs before the link is made, so parentViewController() does not yet return the
    // new parent.
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = sharedAs<ViewController>();
}

void ViewController::removeFromParentViewController()
{
    auto parent = parent_.lock();
    if (!parent)
        return;
    // The parent's list may hold the last reference; without this one, the erase could destroy the
    // screen while the method is still using it.
    auto keep = shared_from_this();
    auto& siblings = parent->children_;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                  [this](const auto& c) { return c.get() == this; }),
                   siblings.end());
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const
{
    // Starts at the parent, so a navigation controller does not find itself. Presenter links are
    // not followed, so a presented screen does not find the navigation controller beneath it.
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p))
            return nav;
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const
{
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(p))
            return tabs;
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::rootAncestor()
{
    auto r = sharedAs<ViewController>();
    while (auto p = r->parent_.lock())
        r = p;
    return r;
}

// ---- modal presentation ----------------------------------------------------------

std::shared_ptr<ViewController> ViewController::presentingViewController() const
{
    // Only the root of a presented tree has presenting_ set, so children climb to it. If H
    // presents N and N contains C, C finds no link of its own, moves up to N and returns H.
    for (auto r = std::const_pointer_cast<ViewController>(
             std::static_pointer_cast<const ViewController>(shared_from_this()));
         r; r = r->parent_.lock()) {
        if (auto p = r->presenting_.lock())
            return p;
    }
    return nullptr;
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion)
{
    if (!controller)
        return;
    // A host's presented_ is cleared in the finishing block of a dismissal, so pending transitions
    // are flushed before it is read below.
    detail::flushTransitions();
    auto host = rootAncestor();
    auto window = host->view_ ? host->view_->window() : nullptr;
    if (host->presented_ || !window || controller->presenting_.lock() || controller->parent_.lock()) {
        fnd::logWarning(std::string("cannot present ") + controller->className() + " from " + className() +
                        ": already presenting, not in a window, or the screen is shown elsewhere");
        return;
    }
    // Both links are in place before the view loads, so viewDidLoad can already ask for the
    // presenter.
    host->presented_ = controller;
    controller->presenting_ = host;
    auto v = controller->view();
    v->setFrame(window->bounds());
    v->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    // The view goes into the window, not into the host's view. The screen has no parent, so the
    // window hook leaves it alone and the appearance calls below are made by hand.
    window->addSubview(v);
    if (animated && View::areAnimationsEnabled())
        detail::slideVertically(v, true, kPresentDuration);

    controller->beingPresented_ = true;
    host->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    // The block owns the presented screen but not the host. If the host is gone by then, only its
    // did-disappear is skipped.
    std::weak_ptr<ViewController> weakHost = host;
    detail::startTransition(animated, kPresentDuration,
                            [controller, weakHost, completion = std::move(completion)] {
                                detail::stopSliding(controller->view_);
                                // Cleared before the end call: isBeingPresented() is true in
                                // viewWillAppear and false in viewDidAppear.
                                controller->beingPresented_ = false;
                                controller->endAppearanceTransition();
                                if (auto h = weakHost.lock())
                                    h->endAppearanceTransition();
                                if (completion)
                                    completion();
                            });
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    detail::flushTransitions();
    auto root = rootAncestor();
    std::shared_ptr<ViewController> host;
    // Something presented by this tree goes first, otherwise the tree itself. If A presents M and
    // M presents N, a call from A removes M and N, while a call from M or N removes only N. With
    // nothing to dismiss, the method returns without running the completion.
    if (root->presented_)
        host = root;
    else
        host = root->presenting_.lock();
    if (!host || !host->presented_)
        return;

    // Everything presented above the host goes; only the top one is seen leaving.
    std::vector<std::shared_ptr<ViewController>> chain;
    for (auto p = host->presented_; p; p = p->presented_)
        chain.push_back(p);
    auto top = chain.back();
    for (auto& p : chain) {
        p->beingDismissed_ = true;
        screenWillLeave(p->view_.get());
    }
    // Only the top screen and the host get appearance calls; screens between them already
    // disappeared when they were covered.
    top->beginAppearanceTransition(false, animated);
    host->beginAppearanceTransition(true, animated);
    if (animated && View::areAnimationsEnabled())
        detail::slideVertically(top->view_, false, kPresentDuration);
    detail::startTransition(animated, kPresentDuration,
                            [host, chain, top, completion = std::move(completion)] {
                                host->endAppearanceTransition();
                                top->endAppearanceTransition();
                                // Links are undone from the top down, and the captured chain keeps
                                // each screen alive after its owner lets go. beingDismissed_ is
                                // still true during the did-disappear call above.
                                for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                                    auto& p = *it;
                                    detail::stopSliding(p->view_);
                                    if (p->view_)
                                        p->view_->removeFromSuperview();
                                    p->presented_.reset();
                                    p->presenting_.reset();
                                    p->beingDismissed_ = false;
                                }
                                // Cleared before the completion runs, so the completion can
                                // present another screen from the same host.
                                host->presented_.reset();
                                if (completion)
                                    completion();
                            });
}

// ---- status bar ------------------------------------------------------------------

void ViewController::setNeedsStatusBarAppearanceUpdate()
{
    if (auto vc = frontViewController()) {
        Application::shared().setStatusBarStyle(vc->preferredStatusBarStyle(), false);
        Application::shared().setStatusBarHidden(vc->prefersStatusBarHidden(), false);
    }
}

std::shared_ptr<Responder> ViewController::nextResponder() const
{
    // A screen whose view sits in a superview passes events there; the parent and then the
    // presenter are used only when there is none.
    if (view_)
        if (auto sup = view_->superview())
            return sup;
    if (auto p = parent_.lock())
        return p;
    if (auto p = presenting_.lock())
        return p;
    return nullptr;
}

// ---- window root -----------------------------------------------------------------

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (rootViewController_ == controller)
        return;
    // Read once, so the old screen's will and did calls stay paired even if a callback shows or
    // hides the window.
    bool visible = !isHidden();
    if (auto old = rootViewController_) {
        rootViewController_.reset();
        if (visible)
            old->beginAppearanceTransition(false, false);
        if (auto v = old->viewIfLoaded(); v && v->superviewPointer() == this)
            v->removeFromSuperview();
        if (visible)
            old->endAppearanceTransition();
    }
    rootViewController_ = controller;
    if (!controller)
        return;
    auto v = controller->view();
    v->setFrame(bounds());
    v->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    // Index 0 puts the root view beneath the window's other subviews, such as presented screens.
    insertSubview(v, 0);
    if (visible) {
        controller->beginAppearanceTransition(true, false);
        controller->endAppearanceTransition();
    } else {
        // Shown when the window becomes visible (checked on the next turn of the run loop).
        std::weak_ptr<Window> weakWindow = sharedAs<Window>();
        std::weak_ptr<ViewController> weakController = controller;
        fnd::RunLoop::main().post([weakWindow, weakController] {
            auto w = weakWindow.lock();
            auto c = weakController.lock();
            // Things may have changed since the post: the window may be gone or still hidden, or
            // the root replaced. Setting A, B, then A again while hidden queues two blocks for A;
            // once the first has shown it, the second changes nothing.
            if (!w || !c || w->rootViewController() != c || w->isHidden())
                return;
            c->beginAppearanceTransition(true, false);
            c->endAppearanceTransition();
        });
    }
}

void resetScreensForTesting()
{
    detail::resetTransitions();
    NavigationBar::resetAppearance();
    BarButtonItem::resetAppearance();
    TabBar::resetAppearance();
    TabBarItem::resetAppearance();
    AlertView::dismissAllForTesting();
    ActionSheet::dismissAllForTesting();
}

void screenWillLeave(const View* view)
{
    // A screen dismissed before its view was loaded passes null, and nothing is posted for it.
    if (view)
        fnd::NotificationCenter::defaultCenter().post(kScreenWillLeaveNotification, view);
}

} // namespace ui
