/*
 * Keeps a stack of screens as the controller's child list and makes the container view, the bar
 * and the screens' appearance calls follow it. Push, pop and whole-stack changes edit the child
 * list first and then go through transition(), which places the views and finishes the parent
 * moves at once or when the transition ends. A left-edge pan takes its own path through
 * handlePop(), which leaves the child list alone until the pan is released. While it runs,
 * popFrom_ and popTo_ hold its two screens, and other methods read popFrom_ to stay out of its
 * way.
 */
#include "platform/ui/NavigationController.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenLeaving.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/internal/Transitions.h"

#include <algorithm>
#include <cmath>

namespace ui {

// ---- edge pan --------------------------------------------------------------------

void ScreenEdgePanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event)
{
    auto v = view();
    Point p = touches.front()->locationInView(v.get());
    // Fails before the base class sees the touch, so no pan starts from it. The limit is
    // inclusive: with kEdgeWidth at 20, a touch at x = 20 goes on and one at 20.5 fails.
    if (p.x > kEdgeWidth) {
        setState(GestureState::Failed);
        return;
    }
    PanGestureRecognizer::touchesBegan(touches, event);
}

void ScreenEdgePanGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event)
{
    // The base class goes first because it decides when the pan begins; the direction is judged
    // while the state is Began. A translation of (12, 5) goes on, (6, -9) is cancelled for being
    // steeper than it is wide, and an exact diagonal passes.
    PanGestureRecognizer::touchesMoved(touches, event);
    if (state() == GestureState::Began) {
        // Only a move to the right, more across than down, is an edge pan.
        Point t = translationInView(nullptr);
        if (t.x <= 0 || std::fabs(t.y) > std::fabs(t.x))
            setState(GestureState::Cancelled);
    }
}

// ---- container and pop delegate --------------------------------------------------

class NavigationController::Container : public LayoutContainerView {
public:
    // Held weakly because the controller keeps this view as its own; a strong pointer back would
    // keep both alive forever.
    explicit Container(std::weak_ptr<NavigationController> owner)
        : LayoutContainerView(Screen::main().bounds()), owner_(std::move(owner))
    {
    }
    void layoutSubviews() override
    {
        if (auto nav = owner_.lock())
            nav->layoutContent();
    }

private:
    std::weak_ptr<NavigationController> owner_;
};

class NavigationController::PopDelegate : public GestureRecognizerDelegate {
public:
    // Takes a plain pointer because it is made in the controller's constructor, where
    // shared_from_this() can't be used yet.
    explicit PopDelegate(NavigationController* owner) : owner_(owner) {}
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return owner_->popRecognizerShouldBegin(); }

private:
    NavigationController* owner_; // owns this delegate
};

// ---- navigation controller -------------------------------------------------------

namespace {

// Screens taken off the stack: the member left them as this starts.
void leaveForGood(const std::vector<std::shared_ptr<ViewController>>& screens)
{
    // Reads viewIfLoaded() so that a screen leaving without ever being shown doesn't get its view
    // loaded here; the call then receives null.
    for (const auto& screen : screens)
        ui::screenWillLeave(screen->viewIfLoaded().get());
}

} // namespace

// The bar and the recognizer are made here, before any view, because layout, syncBar() and
// contentFrame() use bar_ without a null check. What needs shared_from_this() waits for loadView()
// and viewDidLoad().
NavigationController::NavigationController()
{
    bar_ = NavigationBar::make({0, kStatusBarHeight, Screen::main().bounds().width(), NavigationBar::kHeight});
    popDelegate_ = std::make_shared<PopDelegate>(this);
    popRecognizer_ = std::make_shared<ScreenEdgePanGestureRecognizer>();
    popRecognizer_->setName("interactivePopGestureRecognizer");
    popRecognizer_->setDelegate(popDelegate_);
}

NavigationController::~NavigationController() = default;

void NavigationController::loadView()
{
    // shared_from_this() requires the controller to be owned by a shared_ptr already, as
    // withRoot() arranges.
    auto container = std::make_shared<Container>(std::static_pointer_cast<NavigationController>(shared_from_this()));
    container->setBackgroundColor(Color::white());
    container->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    setView(container);
}

void NavigationController::viewDidLoad()
{
    auto v = view();
    // The recognizer and the bar belong to this controller, so their callbacks capture it weakly;
    // a strong capture would be a cycle.
    std::weak_ptr<NavigationController> weak = std::static_pointer_cast<NavigationController>(shared_from_this());
    popRecognizer_->addAction([weak](GestureRecognizer& r) {
        if (auto nav = weak.lock())
            nav->handlePop(r);
    });
    v->addGestureRecognizer(popRecognizer_);
    // Goes through the virtual popViewController(), so a subclass's override also handles the back
    // button.
    bar_->setBackAction([weak] {
        if (auto nav = weak.lock())
            nav->popViewController(true);
    });
    // Screens stacked before the view was loaded had no container to go into, as transition()
    // skips placing them, so the top one is added here. The bar follows so that it lies above.
    if (auto top = topViewController())
        v->addSubview(top->view());
    v->addSubview(bar_);
    syncBar();
    layoutContent();
}

std::shared_ptr<ViewController> NavigationController::topViewController() const
{
    auto& stack = childViewControllers();
    return stack.empty() ? nullptr : stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const
{
    // What this controller presents wins over what its top screen presents.
    if (auto p = presentedViewController())
        return p;
    auto top = topViewController();
    if (top && top->presentedViewController())
        return top->presentedViewController();
    return top;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearanceForwarding() const
{
    // During a pan handlePop() sends both screens their appearance calls itself; forwarding to
    // them as well would unbalance the begin and end calls.
    if (popFrom_)
        return {};
    auto top = topViewController();
    if (top && top->isViewLoaded())
        return {top};
    return {};
}

bool NavigationController::isShown() const
{
    // Disappearing doesn't count as shown, so a stack change made then completes without
    // appearance calls or a slide.
    auto state = appearanceState();
    return isViewLoaded() && (state == AppearanceState::Appeared || state == AppearanceState::Appearing);
}

Rect NavigationController::contentFrame() const
{
    auto v = viewIfLoaded();
    Rect b = v ? v->bounds() : Screen::main().bounds();
    // Under a hidden or translucent bar the content takes the full bounds. Otherwise it starts at
    // the bar's lower edge: with the bar at y = 20 and 44 high, a 320 x 480 container gives {0,
    // 64, 320, 416}. A container shorter than 64 gives height 0, not a negative one.
    if (barHidden_ || bar_->isTranslucent())
        return b;
    double top = bar_->frame().maxY();
    return {b.x(), b.y() + top, b.width(), std::max(0.0, b.height() - top)};
}

void NavigationController::layoutContent()
{
    auto v = viewIfLoaded();
    if (!v)
        return;
    Rect b = v->bounds();
    // The bar is placed before contentFrame() is asked, since that reads the bar's lower edge.
    bar_->setFrame({0, kStatusBarHeight, b.width(), NavigationBar::kHeight});
    bar_->setHidden(barHidden_);
    Rect content = contentFrame();
    // Screens lower in the stack have their views out of the container and are skipped; they get a
    // frame when they come back.
    for (auto& c : childViewControllers())
        if (auto cv = c->viewIfLoaded(); cv && cv->superviewPointer() == v.get())
            cv->setFrame(content);
    if (popTo_)
        if (auto cv = popTo_->viewIfLoaded())
            cv->setFrame(content);
    v->bringSubviewToFront(bar_.get());
}

void NavigationController::syncBar()
{
    // Gives the bar one item per screen in stack order, so its top item is the top screen's and
    // the one below it names the back button.
    std::vector<std::shared_ptr<NavigationItem>> items;
    for (auto& c : childViewControllers())
        items.push_back(c->navigationItem());
    bar_->setItems(std::move(items), false);
}

// The animation flag is ignored: the bar and the content frame change at once.
void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    barHidden_ = hidden;
    bar_->setHidden(hidden);
    layoutContent();
}

bool NavigationController::popRecognizerShouldBegin() const
{
    // popFrom_ is checked too because a pan never goes through startTransition().
    return childViewControllers().size() > 1 && !detail::transitionsInFlight() && !popFrom_;
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated)
{
    if (!controller)
        return;
    auto& stack = childViewControllers();
    // A screen can have one parent, so one that is stacked, contained or presented is refused
    // before anything changes.
    if (std::find(stack.begin(), stack.end(), controller) != stack.end() || controller->parentViewController() ||
        controller->presentingViewController()) {
        fnd::logWarning(std::string("cannot push ") + controller->className() + ": it is already shown elsewhere");
        return;
    }
    detail::flushTransitions();
    // Read before the push, after which topViewController() would return the new screen.
    auto from = topViewController();
    // The parent move opens here and closes with didMoveToParentViewController() in transition()'s
    // finish step.
    controller->willMoveToParentViewController(this);
    controller->setParentLink(std::static_pointer_cast<ViewController>(shared_from_this()));
    mutableChildren().push_back(controller);
    transition(from, controller, {}, {controller}, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated)
{
    detail::flushTransitions();
    auto& stack = childViewControllers();
    if (stack.size() < 2)
        return nullptr;
    auto popped = popToViewController(stack[stack.size() - 2], animated);
    return popped.empty() ? nullptr : popped.front();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& controller, bool animated)
{
    detail::flushTransitions();
    // A copy, so that stack.back() still gives the outgoing screen after the erase below.
    auto stack = childViewControllers();
    auto it = std::find(stack.begin(), stack.end(), controller);
    if (it == stack.end() || *it == stack.back())
        return {};
    // Popping A B C D to B removes D and C, in that order, and transitions from D to B. C goes
    // without appearance calls, as it wasn't on top.
    std::vector<std::shared_ptr<ViewController>> removed(it + 1, stack.end());
    std::reverse(removed.begin(), removed.end()); // top first
    for (auto& r : removed)
        r->willMoveToParentViewController(nullptr);
    leaveForGood(removed);
    // Erases just the tail. `controller` may refer to an element of this same list, as
    // popViewController() passes it, and elements before the erased range stay where they are.
    mutableChildren().erase(mutableChildren().begin() + (it - stack.begin()) + 1, mutableChildren().end());
    transition(stack.back(), controller, removed, {}, animated);
    return removed;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated)
{
    auto& stack = childViewControllers();
    if (stack.empty())
        return {};
    return popToViewController(stack.front(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated)
{
    detail::flushTransitions();
    controllers.erase(std::remove(controllers.begin(), controllers.end(), nullptr), controllers.end());
    auto old = childViewControllers();
    std::vector<std::shared_ptr<ViewController>> removed, added;
    // Checks every new screen before touching the stack, so a refused list leaves it as it was.
    // Screens already stacked are kept and get no parent calls.
    for (auto& c : controllers)
        if (std::find(old.begin(), old.end(), c) == old.end()) {
            if (c->parentViewController() || c->presentingViewController() ||
                std::find(added.begin(), added.end(), c) != added.end()) {
                fnd::logWarning(std::string("cannot stack ") + c->className() + ": it is already shown elsewhere");
                return;
            }
            added.push_back(c);
        }
    for (auto& c : old)
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end())
            removed.push_back(c);
    // From A B C to A D, B and C are removed, D is added, and the transition runs from C to D. If
    // the top stays the same, only the parent moves and the bar change; an empty list makes `to`
    // null.
    auto from = old.empty() ? nullptr : old.back();
    auto to = controllers.empty() ? nullptr : controllers.back();
    auto self = std::static_pointer_cast<ViewController>(shared_from_this());
    for (auto& r : removed)
        r->willMoveToParentViewController(nullptr);
    leaveForGood(removed);
    for (auto& c : added) {
        c->willMoveToParentViewController(this);
        c->setParentLink(self);
    }
    mutableChildren() = controllers;
    transition(from, to, removed, added, animated);
}

void NavigationController::transition(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to,
                                      std::vector<std::shared_ptr<ViewController>> removed,
                                      std::vector<std::shared_ptr<ViewController>> added, bool animated)
{
    // The stack is already in its new order; this moves views, sends the
    // appearance calls and completes the parent moves.
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    syncBar();
    if (auto tabs = tabBarController())
        tabs->updateTabBarVisibility();
    bool moving = from != to;
    // The direction depends on whether the new top was just added, not on the stack's size:
    // replacing A B with a new C slides like a push, while going back to a kept screen is a pop.
    bool pushing = to && std::find(added.begin(), added.end(), to) != added.end();
    bool shown = isShown() && moving;

    // Captures the controller and the screens strongly, so they live until the transition ends
    // even if the stack has dropped them.
    auto finish = [self, from, to, removed, added, moving, animated, shown] {
        self->transitioning_ = false;
        for (const auto& c : {from, to})
            if (c)
                detail::stopSliding(c->viewIfLoaded());
        auto v = self->viewIfLoaded();
        auto detach = [&](const std::shared_ptr<ViewController>& c) {
            if (auto cv = c->viewIfLoaded(); cv && v && cv->superviewPointer() == v.get())
                cv->removeFromSuperview();
        };
        if (from && moving)
            detach(from);
        for (auto& r : removed)
            detach(r);
        // Ends just what was begun: the begin calls below are made under the same condition.
        if (shown) {
            if (from)
                from->endAppearanceTransition();
            if (to)
                to->endAppearanceTransition();
        }
        if (from)
            from->setMovingFromParent(false);
        if (to)
            to->setMovingToParent(false);
        for (auto& r : removed) {
            // The link is cleared first, so the screen already has no parent when it is told of
            // the move.
            r->setParentLink(nullptr);
            r->didMoveToParentViewController(nullptr);
        }
        for (auto& a : added)
            a->didMoveToParentViewController(self.get());
        if (shown)
            if (auto d = self->delegate_.lock(); d && to)
                d->didShowViewController(*self, *to, animated);
    };

    // Without a loaded view nothing is placed; viewDidLoad() adds the top screen later.
    if (auto v = viewIfLoaded(); v && to && moving) {
        auto tv = to->view();
        tv->setFrame(contentFrame());
        auto fv = from ? from->viewIfLoaded() : nullptr;
        if (fv && fv->superviewPointer() == v.get()) {
            // A pushed screen goes over the old one; on a pop the screen below goes under it, to
            // be uncovered.
            if (pushing)
                v->insertSubviewAbove(tv, fv.get());
            else
                v->insertSubviewBelow(tv, fv.get());
        } else if (tv->superviewPointer() != v.get()) {
            v->insertSubviewBelow(tv, bar_.get());
        }
    }
    if (!shown) {
        finish();
        return;
    }
    if (auto d = delegate_.lock(); d && to)
        d->willShowViewController(*this, *to, animated);
    // Set before the appearance calls so that screens can tell a push or pop from other changes
    // while handling them; the finish step clears both flags.
    if (pushing)
        to->setMovingToParent(true);
    if (from && std::find(removed.begin(), removed.end(), from) != removed.end())
        from->setMovingFromParent(true);
    if (from)
        from->beginAppearanceTransition(false, animated);
    if (to)
        to->beginAppearanceTransition(true, animated);
    transitioning_ = true;
    if (animated && View::areAnimationsEnabled())
        detail::slideScreens(to ? to->viewIfLoaded() : nullptr, from ? from->viewIfLoaded() : nullptr, pushing,
                             kPushDuration);
    detail::startTransition(animated, kPushDuration, std::move(finish));
}

void NavigationController::handlePop(GestureRecognizer& recognizer)
{
    auto* pan = dynamic_cast<PanGestureRecognizer*>(&recognizer);
    if (!pan)
        return;
    auto& stack = childViewControllers();
    switch (recognizer.state()) {
    case GestureState::Began: {
        // Checked again although popRecognizerShouldBegin() tests the same, because a screen may
        // have put its own delegate on the recognizer.
        if (stack.size() < 2 || popFrom_)
            return; // nothing to go back to: the gesture does nothing
        detail::flushTransitions();
        // Set before the appearance calls below, so that childrenForAppearanceForwarding() already
        // returns nothing.
        popFrom_ = stack.back();
        popTo_ = stack[stack.size() - 2];
        if (auto d = delegate_.lock())
            d->willShowViewController(*this, *popTo_, true);
        auto v = view();
        auto tv = popTo_->view();
        tv->setFrame(contentFrame());
        if (auto fv = popFrom_->viewIfLoaded(); fv && fv->superviewPointer() == v.get())
            v->insertSubviewBelow(tv, fv.get());
        else
            v->insertSubviewBelow(tv, bar_.get());
        popFrom_->setMovingFromParent(true);
        popFrom_->beginAppearanceTransition(false, true);
        popTo_->beginAppearanceTransition(true, true);
        break;
    }
    // The views don't follow the finger; the distance is read once, on release.
    case GestureState::Changed:
        break;
    case GestureState::Ended:
    case GestureState::Cancelled:
    case GestureState::Failed: {
        // Empty when Began found nothing to go back to, so there are no appearance calls to
        // balance.
        if (!popFrom_)
            return;
        // Moved to locals before any callback runs, so the controller no longer counts as being in
        // a pan, and the outgoing screen outlives its removal from the stack.
        auto from = std::move(popFrom_);
        auto to = std::move(popTo_);
        popFrom_.reset();
        popTo_.reset();
        auto v = view();
        double width = v->bounds().width();
        Point t = pan->translationInView(v.get());
        Point velocity = pan->velocityInView(v.get());
        // In a 320-wide view a release at 170 points pops, and so does one at 100 points moving at
        // 600; 100 points at 300 doesn't, nor does exactly 160 when slow. A cancelled or failed
        // pan never pops, however far it went.
        bool complete = recognizer.state() == GestureState::Ended && (t.x > width / 2 || velocity.x > 500);
        from->setMovingFromParent(false);
        if (!complete) {
            // Back where it was: the top screen appears again, the other goes.
            from->beginAppearanceTransition(true, true);
            to->beginAppearanceTransition(false, true);
            // The stack and the bar were never changed, so taking the lower screen's view out
            // again is all there is to undo. The delegate was told of willShow but gets no
            // didShow.
            if (auto tv = to->viewIfLoaded(); tv && tv->superviewPointer() == v.get())
                tv->removeFromSuperview();
            to->endAppearanceTransition();
            from->endAppearanceTransition();
            return;
        }
        from->setMovingFromParent(true);
        auto& kids = mutableChildren();
        // From here the same order as popToViewController(): the screen is told it will leave,
        // then the stack changes, then the bar follows.
        from->willMoveToParentViewController(nullptr);
        leaveForGood({from});
        kids.erase(std::remove(kids.begin(), kids.end(), from), kids.end());
        syncBar();
        if (auto tabs = tabBarController())
            tabs->updateTabBarVisibility();
        if (auto fv = from->viewIfLoaded(); fv && fv->superviewPointer() == v.get())
            fv->removeFromSuperview();
        // Closes the appearance calls begun when the pan started, once the old view is out of the
        // container.
        from->endAppearanceTransition();
        to->endAppearanceTransition();
        from->setMovingFromParent(false);
        from->setParentLink(nullptr);
        from->didMoveToParentViewController(nullptr);
        if (auto d = delegate_.lock())
            d->didShowViewController(*this, *to, true);
        break;
    }
    default:
        break;
    }
}

} // namespace ui
