/*
 * Drives navigation stacks, tab bars and modal presentations in a window and checks the order in
 * which screens load, appear, disappear and are released. Screens made with screen() write these
 * events into a log; take() hands over what has gathered since the last call, so a take() whose
 * result is dropped clears the setup's entries before the step under test. advance() moves the
 * clock that transitions run on: what is logged before it belongs to the start of a transition,
 * what is logged after it had to wait. Frames, bar contents and weak pointers are checked
 * alongside the log.
 */
#include "tests/ui/ScreenTestSupport.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/testing/EventDriver.h"

using ui::NavigationController;
using ui::testing::EventDriver;
using Log = std::vector<std::string>;

namespace {

class NavigationTest : public uitest::ScreenTest {
protected:
    // A stack with `a` at the root, shown as the window's root screen.
    std::shared_ptr<NavigationController> showStack(const std::shared_ptr<ui::ViewController>& a)
    {
        // The window shows the stack at once, so the root's load and appear entries are already in
        // the log on return; a test that compares logs calls take() first.
        auto nav = NavigationController::withRoot(a);
        window->setRootViewController(nav);
        return nav;
    }
};

// Building a stack touches no view. The load waits until the window has to show something, and
// then load, will-appear and did-appear come in one go, since a root arrives without a transition.
TEST_F(NavigationTest, RootScreenLoadsLazilyAndAppearsWithTheWindow)
{
    auto a = screen("A");
    EXPECT_FALSE(a->isViewLoaded());
    auto nav = NavigationController::withRoot(a);
    EXPECT_TRUE(take().empty()) << "nothing loads before the stack is shown";
    window->setRootViewController(nav);
    EXPECT_EQ(take(), (Log{"A+load", "A+will-appear", "A+did-appear"}));
    EXPECT_EQ(a->navigationController(), nav);
    EXPECT_EQ(a->view()->window(), window);
}

// The same steps run immediate and animated. The order of the callbacks is equal in both rounds;
// what differs is the moment at which the did- entries come.
TEST_F(NavigationTest, AppearanceOrderForPushPopAndPopToRoot)
{
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "immediate");
        auto nav = showStack(screen("A"));
        take();
        nav->pushViewController(screen("B"), animated);
        if (animated) {
            // The did- entries are held back until the clock has run for kPushDuration. Taking the
            // log before the advance proves that neither came early.
            EXPECT_EQ(take(), (Log{"B+load", "A+will-disappear", "B+will-appear"}));
            advance(NavigationController::kPushDuration);
            EXPECT_EQ(take(), (Log{"A+did-disappear", "B+did-appear"}));
        } else {
            EXPECT_EQ(take(), (Log{"B+load", "A+will-disappear", "B+will-appear", "A+did-disappear", "B+did-appear"}));
        }

        // A push during a running transition finishes that one first.
        nav->pushViewController(screen("C"), animated);
        // In the animated round C is still moving in when D arrives, so this is the push that
        // forces the early finish. The four screens counted below show that C kept its place.
        nav->pushViewController(screen("D"), animated);
        advance(1);
        take();
        ASSERT_EQ(nav->viewControllers().size(), 4u);

        // The returned pointer is dropped, so nothing in the test holds D and its release follows
        // right after the did- entries.
        nav->popViewController(animated);
        advance(1);
        EXPECT_EQ(take(), (Log{"D+will-disappear", "C+will-appear", "D+did-disappear", "C+did-appear", "D+released"}));

        nav->popToRootViewController(animated);
        advance(1);
        // The screen in the middle of the stack is released without callbacks.
        auto events = take();
        // Also guards the begin() + 4 below, which needs at least four entries.
        ASSERT_EQ(events.size(), 6u);
        // B and C go together and in no promised order. The four callbacks stay where they are;
        // the release entries behind them are sorted so that a fixed list can be compared.
        std::sort(events.begin() + 4, events.end());
        EXPECT_EQ(events, (Log{"C+will-disappear", "A+will-appear", "C+did-disappear", "A+did-appear", "B+released",
                               "C+released"}));
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        // Taking the stack down inside the loop puts A's last entries into this round's log, where
        // the final take() drops them; otherwise they would turn up in the animated round.
        window->setRootViewController(nullptr);
        nav.reset();
        take();
    }
}

// Compares two frames of a view: frame() has the final value as soon as a transition starts, while
// presentationFrame() follows the clock and shows where the view stands now.
TEST_F(NavigationTest, ScreensSlideOnTheClockAndIgnoreTouchesWhileTheyMove)
{
    auto a = screen("A");
    auto nav = showStack(a);
    const double width = window->bounds().width();
    const double half = NavigationController::kPushDuration / 2;
    auto b = screen("B");
    int taps = 0;
    auto button = ui::Button::make({0, 100, 200, 100});
    button->addAction([&](ui::Control&) { ++taps; }, ui::ControlEvent::TouchUpInside);
    // Asking for B's view loads it before the push. That is harmless here, as this test never
    // reads the log.
    b->view()->addSubview(button);

    // Push: B comes in from the right over A, which gives way to the left.
    nav->pushViewController(b, true);
    EXPECT_EQ(b->view()->frame(), nav->contentFrame()) << "the model is final at once";
    advance(half);
    // Halfway in time B has less than half of the way left, so the slide is not linear: with a
    // width of 400, a linear one would stand at exactly 200 and fail the strict comparison with
    // width / 2.
    const double bx = b->view()->presentationFrame().x();
    const double ax = a->view()->presentationFrame().x();
    EXPECT_GT(bx, 0);
    EXPECT_LT(bx, width / 2);
    EXPECT_LT(ax, 0);
    // The screen below moves a shorter way than the one on top: with a width of 400 it is
    // somewhere between -120 and 0.
    EXPECT_GT(ax, -width * 0.3);
    // tap() returns true although the action does not run, so the counter, not the return value,
    // tells whether the button took the touch.
    EXPECT_TRUE(EventDriver::tap(button));
    EXPECT_EQ(taps, 0) << "a moving screen takes no touches";
    advance(half);
    EXPECT_EQ(b->view()->presentationFrame(), b->view()->frame());
    EXPECT_FALSE(ui::View::runningAnimationsEnd());
    EXPECT_TRUE(EventDriver::tap(button));
    EXPECT_EQ(taps, 1);

    // Pop: the other way round.
    nav->popViewController(true);
    advance(half);
    // The pop is ahead at half time as well: B has passed the middle on its way out, while A is
    // still short of its place.
    EXPECT_GT(b->view()->presentationFrame().x(), width / 2);
    EXPECT_LT(a->view()->presentationFrame().x(), 0);
    advance(half);
    EXPECT_EQ(a->view()->presentationFrame(), a->view()->frame());

    // A presented screen rises from the bottom and falls back.
    auto m = screen("M");
    a->presentViewController(m, true);
    const double height = window->bounds().height();
    // The same early lead, now vertical: at half time less than half of the height is left to
    // climb.
    advance(ui::ViewController::kPresentDuration / 2);
    EXPECT_GT(m->view()->presentationFrame().y(), 0);
    EXPECT_LT(m->view()->presentationFrame().y(), height / 2);
    advance(ui::ViewController::kPresentDuration / 2);
    EXPECT_EQ(m->view()->presentationFrame().y(), 0);
    m->dismissViewController(true);
    advance(ui::ViewController::kPresentDuration / 2);
    EXPECT_GT(m->view()->presentationFrame().y(), height / 2);

    // A transition finished early (a new one starts) leaves nothing shifted.
    nav->pushViewController(screen("C"), true);
    // Stops while C's push is still under way, with A on its way to the left. The immediate pop
    // has to end that push and also undo A's shift.
    advance(0.01);
    nav->popViewController(false);
    EXPECT_EQ(a->view()->presentationFrame(), a->view()->frame());
}

TEST_F(NavigationTest, PoppedScreenIsReleasedEvenWithCallbacksThatCaptureIt)
{
    auto nav = showStack(screen("A"));
    // Watches B without keeping it alive, so expired() tells when the last owner has let go.
    std::weak_ptr<ui::ViewController> weakB;
    {
        auto b = screen("B");
        // The inner block ends the test's own strong reference to B. A handler that captured b
        // itself would close a ring from screen to item to handler and back, and B would never be
        // freed.
        weakB = b;
        // A handler of the screen's own that refers back to it weakly, as screens must.
        b->navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle(
            "go", ui::BarButtonItemStyle::Plain, [weakB](ui::BarButtonItem&) { (void)weakB.lock(); }));
        nav->pushViewController(b, true);
    }
    advance(1);
    auto popped = nav->popViewController(true);
    EXPECT_EQ(popped, weakB.lock());
    // The pointer returned by the pop is an owner too. It has to go first, or the next check would
    // show the test's hold on B and not the transition's.
    popped.reset();
    EXPECT_FALSE(weakB.expired()) << "kept until the transition ends";
    advance(NavigationController::kPushDuration);
    EXPECT_TRUE(weakB.expired());
    // The bar keeps one item for each screen on the stack, so A's is the one left.
    EXPECT_EQ(nav->navigationBar()->items().size(), 1u);
}

// In a modal change the arriving screen's did-appear comes before the leaving screen's
// did-disappear, the reverse of a push or pop. The dismissal below keeps to this as well.
TEST_F(NavigationTest, ModalPresentationOrderAndCompletion)
{
    auto a = screen("A");
    auto nav = showStack(a);
    take();
    auto m = screen("M");
    int completions = 0;
    a->presentViewController(m, true, [&] { ++completions; });
    EXPECT_EQ(take(), (Log{"M+load", "A+will-disappear", "M+will-appear"}));
    EXPECT_TRUE(m->isBeingPresented());
    advance(ui::ViewController::kPresentDuration);
    EXPECT_EQ(take(), (Log{"M+did-appear", "A+did-disappear"}));
    EXPECT_EQ(completions, 1);
    // A was asked to present, but the request went up to the stack that contains it. That is why
    // presentedViewController() is read from nav.
    EXPECT_EQ(m->presentingViewController(), nav) << "the container presents";
    EXPECT_EQ(nav->presentedViewController(), m);

    // A second presentation over the same container is refused.
    auto other = screen("X");
    // The refusal is quiet: the completion does not run either, so the count stays at 1. Code that
    // waits for its completion would wait in vain.
    a->presentViewController(other, false, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(nav->presentedViewController(), m);

    std::weak_ptr<ui::ViewController> weakM = m;
    // From here on the presentation is what keeps M alive, so M+released can show that the
    // dismissal lets go of it.
    m.reset();
    take();
    // lock() gives a temporary owner that ends with this statement and so does not delay the
    // release.
    weakM.lock()->dismissViewController(true, [&] { ++completions; });
    EXPECT_EQ(take(), (Log{"M+will-disappear", "A+will-appear"}));
    advance(ui::ViewController::kPresentDuration);
    EXPECT_EQ(take(), (Log{"A+did-appear", "M+did-disappear", "M+released"}));
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(weakM.expired());
    EXPECT_EQ(nav->presentedViewController(), nullptr);
}

// The stacks write no entries of their own; S and A stand for them, in the order of a modal
// change.
TEST_F(NavigationTest, PresentedStackForwardsToItsTopScreen)
{
    auto nav = showStack(screen("A"));
    auto inner = NavigationController::withRoot(screen("S"));
    take();
    nav->presentViewController(inner, false);
    EXPECT_EQ(take(), (Log{"S+load", "A+will-disappear", "S+will-appear", "S+did-appear", "A+did-disappear"}));
    // A screen inside the presented stack dismisses the whole stack.
    inner->topViewController()->dismissViewController(false);
    // There is no release entry for S, because the test still holds inner.
    EXPECT_EQ(take(), (Log{"S+will-disappear", "A+will-appear", "A+did-appear", "S+did-disappear"}));
}

TEST_F(NavigationTest, ChildScreensAppearWithTheirParentOrWhenAddedToAShownOne)
{
    auto parent = screen("P");
    auto early = screen("E");
    // A child joins in three steps: link it, add its view, then report the move. Asking for the
    // two views loads both screens, so the take() below drops the load entries and the window's
    // log starts with will-appear.
    parent->addChildViewController(early);
    parent->view()->addSubview(early->view());
    early->didMoveToParentViewController(parent.get());
    take();
    window->setRootViewController(parent);
    // Each phase runs from parent to child: both will-appear calls come before the first
    // did-appear.
    EXPECT_EQ(take(), (Log{"P+will-appear", "E+will-appear", "P+did-appear", "E+did-appear"}));

    auto late = screen("L");
    // The parent is on screen already, so the same three steps also bring L's appearance, with no
    // further call.
    parent->addChildViewController(late);
    parent->view()->addSubview(late->view());
    late->didMoveToParentViewController(parent.get());
    EXPECT_EQ(take(), (Log{"L+load", "L+will-appear", "L+did-appear"}));
    // Leaving takes the steps the other way round: announce the null parent, take the view out,
    // then unlink. E is the one child left.
    late->willMoveToParentViewController(nullptr);
    late->view()->removeFromSuperview();
    late->removeFromParentViewController();
    EXPECT_EQ(take(), (Log{"L+will-disappear", "L+did-disappear"}));
    EXPECT_EQ(parent->childViewControllers().size(), 1u);
}

// The screen that decides whether the swipe back may start.
class BackRuleScreen : public uitest::LoggingScreen, public ui::GestureRecognizerDelegate {
public:
    using LoggingScreen::LoggingScreen;
    // allow is the answer to give, asked counts the questions. The count tells a swipe that was
    // refused from one that never reached the delegate.
    bool allow = true;
    int asked = 0;
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer&) override
    {
        ++asked;
        return allow;
    }
};

TEST_F(NavigationTest, InteractivePopAsksItsDelegate)
{
    auto nav = showStack(screen("A"));
    // Starts at x = 5, close to the left edge, and drifts down by 5: swipe(300) ends at x = 305,
    // swipe(60) at 65. The advance lets whatever the swipe set off come to rest before the test
    // looks.
    auto swipe = [&](double distance) {
        EventDriver::drag(ui::Point{5, 300}, ui::Point{5 + distance, 305}, 10, 0.5);
        advance(1);
    };

    // Own rule: never with one screen.
    swipe(300);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    nav->pushViewController(screen("B"), false);
    take();
    swipe(300);
    EXPECT_EQ(take(), (Log{"B+will-disappear", "A+will-appear", "B+did-disappear", "A+did-appear", "B+released"}));
    ASSERT_EQ(nav->viewControllers().size(), 1u);

    // A short swipe puts the top screen back.
    nav->pushViewController(screen("C"), false);
    take();
    swipe(60);
    // Turning back undoes the start of the pop with the opposite will- pair, so each screen gets
    // two will- calls but a single did- call, for the state that holds in the end. Code that pairs
    // will- with did- has to cope with this.
    EXPECT_EQ(take(), (Log{"C+will-disappear", "A+will-appear", "C+will-appear", "A+will-disappear",
                           "A+did-disappear", "C+did-appear"}));
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    // A screen that takes over the delegate decides alone.
    auto rule = std::make_shared<BackRuleScreen>("R", log);
    nav->pushViewController(rule, false);
    // This replaces the stack's own delegate, and with it the rule that a single screen is never
    // swiped away. The swipe at the root below relies on that.
    nav->interactivePopGestureRecognizer()->setDelegate(rule);
    rule->allow = false;
    swipe(300);
    EXPECT_EQ(rule->asked, 1);
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    rule->allow = true;
    swipe(300);
    // R was popped, which leaves A and C. The test still holds rule, so it can go on answering as
    // delegate.
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    // Its yes at the root does nothing harmful.
    nav->popToRootViewController(false);
    take();
    swipe(300);
    // One refusal, one pop and this swipe make three questions: the delegate was asked and said
    // yes, and the stack still kept its last screen.
    EXPECT_EQ(rule->asked, 3);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(nav->viewControllers().front()->isVisible());

    // Not from the middle of the screen.
    nav->pushViewController(screen("D"), false);
    // allow is still true, so A and D both staying is due to the starting point at x = 100 and not
    // to a refusal.
    EventDriver::drag(ui::Point{100, 300}, ui::Point{400, 300}, 10, 0.5);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(NavigationTest, SetViewControllersAndPopToAScreen)
{
    auto a = screen("A");
    auto nav = showStack(a);
    auto b = screen("B");
    auto c = screen("C");
    // Puts two screens on top of A in one step. C is shown, while B gets its link to the stack but
    // no view until its turn comes.
    nav->setViewControllers({a, b, c}, false);
    EXPECT_EQ(nav->topViewController(), c);
    EXPECT_EQ(b->navigationController(), nav);
    EXPECT_FALSE(b->isViewLoaded()) << "a screen in the middle is not loaded";
    take();
    // Returns the screens taken off, without the one popped to. B is loaded here, as it is about
    // to be shown for the first time.
    auto popped = nav->popToViewController(b, false);
    ASSERT_EQ(popped.size(), 1u);
    EXPECT_EQ(popped[0], c);
    EXPECT_EQ(take(), (Log{"B+load", "C+will-disappear", "B+will-appear", "C+did-disappear", "B+did-appear"}));
    // A screen that is not on the stack changes nothing and gives an empty list; the next pop
    // still finds B on top.
    EXPECT_TRUE(nav->popToViewController(screen("Z"), false).empty());
    EXPECT_EQ(nav->popViewController(false), b);
    // With A alone there is nothing to pop: the result is null and the stack is not emptied.
    EXPECT_EQ(nav->popViewController(false), nullptr);
    EXPECT_EQ(b->navigationController(), nullptr);
}

TEST_F(NavigationTest, BarItemsFollowTheStackAndTheBackButtonPops)
{
    auto a = screen("A");
    a->setTitle("首页");
    auto nav = showStack(a);
    auto b = screen("B");
    b->setTitle("详情");
    nav->pushViewController(b, false);
    auto bar = nav->navigationBar();
    // Title, back button and items are read after a layout pass, here and again after the left
    // items change.
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->topItem()->title(), "详情");
    // The back button carries the title of the screen below, not of the one shown.
    EXPECT_EQ(bar->backButton()->currentTitle(), "首页");
    EXPECT_EQ(bar->titleLabel()->text(), "详情");

    int pressed = 0;
    // A negative space pulls the item behind it towards the edge: with a margin of 16, say, the
    // button would stand at 16 - 12 = 4. The space is an entry of its own, so the button has index
    // 1.
    b->navigationItem()->setLeftBarButtonItems(
        {ui::BarButtonItem::fixedSpace(-12),
         ui::BarButtonItem::withTitle("关闭", ui::BarButtonItemStyle::Plain, [&](ui::BarButtonItem&) { ++pressed; })});
    bar->layoutIfNeeded();
    auto close = b->navigationItem()->leftBarButtonItems()[1]->view();
    EXPECT_DOUBLE_EQ(close->frame().x(), ui::NavigationBar::kEdgeMargin - 12);
    EXPECT_EQ(bar->backButton()->superview(), nullptr) << "left items replace the back button";
    EXPECT_TRUE(EventDriver::tap(close));
    EXPECT_EQ(pressed, 1);

    b->navigationItem()->setLeftBarButtonItems({});
    bar->pressBack();
    // The count is right without an advance(): the list of screens changes as soon as the pop
    // starts.
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    nav->setNavigationBarHidden(true, false);
    EXPECT_TRUE(bar->isHidden());
    // A hidden bar gives up its room, so the content fills the whole window.
    EXPECT_EQ(a->view()->frame(), window->bounds());
}

TEST_F(NavigationTest, AppearanceSettingsApplyWhereTheBarSetsNothing)
{
    ui::NavigationBar::appearance().barTintColor = ui::Color::white();
    ui::NavigationBar::appearance().titleTextAttributes.font = ui::Font::systemFont(18);
    ui::BarButtonItem::appearance().titleTextAttributes[ui::ControlState::Normal].font = ui::Font::systemFont(14);
    auto nav = showStack(screen("A"));
    auto bar = nav->navigationBar();
    // The bar has no tint of its own, so its getter answers from the shared appearance.
    EXPECT_EQ(bar->barTintColor(), ui::Color::white());
    EXPECT_EQ(bar->titleTextAttributes().font->pointSize(), 18);
    // The bar's own title attributes now win over the shared ones, while the tint, still unset on
    // the bar, goes on coming from the appearance.
    bar->setTitleTextAttributes({ui::Font::systemFont(16), ui::Color::hex("3c3c3c")});
    EXPECT_EQ(bar->titleTextAttributes().font->pointSize(), 16);
    EXPECT_EQ(bar->barTintColor(), ui::Color::white());
    auto item = ui::BarButtonItem::withTitle("好", ui::BarButtonItemStyle::Plain, {});
    // No font was set for Highlighted, neither on the item nor in the appearance, so the lookup
    // falls back to the shared Normal entry.
    EXPECT_EQ(item->titleTextAttributes(ui::ControlState::Highlighted).font->pointSize(), 14);
}

class TabsDelegate : public ui::TabBarControllerDelegate {
public:
    std::vector<int> selected;
    bool allow = true;
    bool shouldSelectViewController(ui::TabBarController&, ui::ViewController&) override { return allow; }
    void didSelectViewController(ui::TabBarController& tabs, ui::ViewController&) override
    {
        // Reads the index from the controller inside the callback, so the recorded value also
        // shows that the switch has already been made by then.
        selected.push_back(tabs.selectedIndex());
    }
};

TEST_F(NavigationTest, TabBarSwitchesScreensAndHidesUnderPushedScreens)
{
    auto tabs = std::make_shared<ui::TabBarController>();
    auto a = screen("A");
    a->tabBarItem()->setTitle("社区");
    auto stack = NavigationController::withRoot(a);
    stack->tabBarItem()->setTitle("社区");
    auto b = screen("B");
    b->tabBarItem()->setTitle("商城");
    tabs->setViewControllers({stack, b});
    auto delegate = std::make_shared<TabsDelegate>();
    tabs->setDelegate(delegate);
    window->setRootViewController(tabs);
    // B is missing here: a tab's screen loads when it is first selected, not when it is handed to
    // the controller.
    EXPECT_EQ(take(), (Log{"A+load", "A+will-appear", "A+did-appear"}));
    tabs->tabBar()->layoutIfNeeded();

    EXPECT_TRUE(EventDriver::tapText("商城"));
    // A tab switch has no transition to wait for; both did- entries are there without an
    // advance(), in the order of a push.
    EXPECT_EQ(take(), (Log{"B+load", "A+will-disappear", "B+will-appear", "A+did-disappear", "B+did-appear"}));
    // One entry, for the tap: showing the first tab at the start was not reported as a selection.
    EXPECT_EQ(delegate->selected, std::vector<int>{1});
    EXPECT_EQ(tabs->tabBar()->selectedItem(), b->tabBarItem());

    delegate->allow = false;
    // A refused tap must leave index and highlighted item together on B; a bar that moved its
    // highlight first would fail the second check.
    tabs->tabBar()->tapItem(0);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(tabs->tabBar()->selectedItem(), b->tabBarItem());
    delegate->allow = true;
    tabs->tabBar()->tapItem(0);
    take();

    auto pushed = screen("P");
    pushed->setHidesBottomBarWhenPushed(true);
    // The flag is set on the pushed screen but acts on the tab bar around the stack, and the pop
    // brings the bar back.
    stack->pushViewController(pushed, false);
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    stack->popViewController(false);
    EXPECT_FALSE(tabs->tabBar()->isHidden());

    // Views added to the bar stay above its item buttons.
    auto dot = ui::View::make({10, 5, 8, 8});
    tabs->tabBar()->addSubview(dot);
    // Has the bar deal with an item change after the dot was added. The dot must still be the last
    // subview, and so the topmost.
    tabs->tabBar()->itemDidChange();
    EXPECT_EQ(tabs->tabBar()->subviews().back(), dot);
}

} // namespace

namespace {

// Loading and appearing are separate: a window that is not shown loads its root at once but holds
// back the appear calls until it becomes visible.
TEST_F(NavigationTest, RootScreenOfAWindowShownLaterAppearsOnceItShows)
{
    auto later = ui::Window::make();
    auto a = screen("A");
    later->setRootViewController(a);
    EXPECT_EQ(take(), (Log{"A+load"}));
    later->makeKeyAndVisible();
    pump();
    EXPECT_EQ(take(), (Log{"A+will-appear", "A+did-appear"}));
    // Replacing the root of a shown window: the old one goes, the new one comes.
    later->setRootViewController(screen("B"));
    // Unlike a push, where B loads first and the callbacks interleave, the old root is gone
    // completely before the new one loads.
    EXPECT_EQ(take(), (Log{"A+will-disappear", "A+did-disappear", "B+load", "B+will-appear", "B+did-appear"}));
    EXPECT_EQ(a->view()->superview(), nullptr);
    later->setHidden(true);
}

} // namespace
