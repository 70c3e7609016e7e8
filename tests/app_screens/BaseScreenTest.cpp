// The base screen: its own bar, the back rules and the side-menu slide.
#include "tests/app_screens/ScreensTestSupport.h"

#include "app/shell/BaseViewController.h"
#include "app/shell/InfoCenter.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/testing/EventDriver.h"

#include <cmath>

namespace {

using ui::testing::EventDriver;

// A bare screen that counts the calls BaseViewController makes to its hooks, so that tests can
// tell whether and how often they ran.
class Screen : public BaseViewController {
public:
    const char* className() const override { return "TestScreen"; }
    void createUI() override { ++createUICalls; }
    // Adds the size of the touch set, so a tap with one finger counts as 1.
    void externTouchMethod(const ui::TouchSet& touches) override { touchedCount += static_cast<int>(touches.size()); }
    int createUICalls = 0;
    int touchedCount = 0;
};

// Stands in for the side-menu container: same class name, same close.
class SideMenuContainer : public BaseViewController {
public:
    const char* className() const override { return "ZTSiedslipViewController"; }
    void viewDidLoad() override
    {
        // The base builds its own bar and view set-up first; the tab bar's view then goes on top
        // of it.
        BaseViewController::viewDidLoad();
        tabs = std::make_shared<ui::TabBarController>();
        // The order is that of view controller containment: add the child, place its view, then
        // tell it that the move is done.
        addChildViewController(tabs);
        tabs->view()->setFrame(ui::Screen::main().bounds());
        view()->addSubview(tabs->view());
        tabs->didMoveToParentViewController(this);
    }
    // What the container does when the menu closes.
    void hideMenu()
    {
        // Screens with a user button observe this name; after the post the button is no longer
        // selected.
        fnd::NotificationCenter::defaultCenter().post(InfoCenter::kChangeItemImageNotification);
        InfoCenter::defaultsInfoCenter().setIsLeftMenuShow(false);
        tabs->view()->setUserInteractionEnabled(true);
        // Opening the menu both shifts and shrinks this view, so closing has to undo both. With
        // one of them left out the tabs would stay small or off centre.
        tabs->view()->setCenter(view()->center());
        tabs->view()->setTransform(ui::Transform::identity());
    }
    std::shared_ptr<ui::TabBarController> tabs;
};

class BaseScreenTest : public screenstest::Test {
protected:
    // Puts the stack in the window and pumps before returning, so callers get a stack that is
    // already on screen.
    std::shared_ptr<ui::NavigationController> rootStack(std::shared_ptr<ui::ViewController> root)
    {
        auto nav = ui::NavigationController::withRoot(std::move(root));
        window->setRootViewController(nav);
        pump();
        return nav;
    }
    // The container on the root stack with one tab screen set up as the tab bar does it.
    struct Tabs {
        // These are owning pointers: whoever holds a Tabs keeps its objects alive, which a test
        // about their release has to allow for.
        std::shared_ptr<ui::NavigationController> nav;
        std::shared_ptr<SideMenuContainer> container;
        std::shared_ptr<Screen> tab;
    };
    Tabs tabsOnStack()
    {
        Tabs t;
        // A plain screen is the root and the container goes over it, so the stack ends with two
        // screens.
        t.nav = rootStack(std::make_shared<Screen>());
        t.container = std::make_shared<SideMenuContainer>();
        // Loading the view runs viewDidLoad, which creates tabs. Without it container->tabs would
        // still be null in the calls below.
        t.container->loadViewIfNeeded();
        t.tab = std::make_shared<Screen>();
        t.tab->showNavigationBar("热门话题");
        t.tab->showUserCenterBtn();
        // Hands the screen the tab bar controller whose view the menu slide moves.
        t.tab->setParentVC(t.container->tabs);
        t.container->tabs->setViewControllers({t.tab});
        t.tab->addShowSiedslipGesture();
        // Pushed last, when the tab is complete, so it comes on screen with its bar, button and
        // gesture in place.
        t.nav->pushViewController(t.container, false);
        pump();
        return t;
    }
};

TEST_F(BaseScreenTest, LoadBuildsAHiddenBarWithBackButtonAndLine)
{
    auto root = std::make_shared<Screen>();
    auto nav = rootStack(root);
    auto screen = std::make_shared<Screen>();
    // The push comes before anything touches the screen's view, so the view loads with the stack
    // already there and the back button gets something to pop.
    nav->pushViewController(screen, false);
    pump();

    EXPECT_EQ(screen->createUICalls, 1);
    EXPECT_EQ(screen->view()->backgroundColor(), ui::Color::rgb(248, 248, 248));
    auto bar = screen->navigationbar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->superview(), screen->view());
    // 64 points are the 20 of the status bar and the 44 of the bar proper.
    EXPECT_EQ(bar->frame(), ui::Rect(0, 0, 375, 64));
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(bar->showBackItem());
    EXPECT_EQ(bar->barTintColor(), ui::Color::white());
    EXPECT_EQ(screen->lineView()->superview(), bar);
    // The line takes the bar's last point: it starts at 63, is 1 high and ends at 64.
    EXPECT_EQ(screen->lineView()->frame(), ui::Rect(0, 63, 375, 1));
    EXPECT_EQ(screen->lineView()->backgroundColor(), ui::Color::rgb(225, 225, 225));
    // The back button replaced the bar's default back item.
    ASSERT_TRUE(bar->leftItem());
    EXPECT_EQ(bar->leftItem()->customView(), screen->backButton());
    EXPECT_EQ(screen->backButton()->frame().size, ui::Size(44, 44));
    // Opposite insets of 18 move the image to the left without resizing it, and the button keeps
    // its 44 by 44 area.
    EXPECT_EQ(screen->backButton()->imageEdgeInsets(), ui::EdgeInsets(0, -18, 0, 18));
    // The platform bar stays hidden; the own bar sits under nothing.
    EXPECT_TRUE(nav->isNavigationBarHidden());

    // The bar is hidden after loading and a hidden view takes no touches, so it must be shown
    // before the tap.
    screen->showNavigationBar("详情");
    pump();
    EXPECT_FALSE(bar->isHidden());
    ASSERT_TRUE(EventDriver::tap(screen->backButton()));
    // Gives the animated pop time to finish before the stack is counted.
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(BaseScreenTest, AScreenLoadedBeforeItIsPushedHasABackButtonThatPopsNothing)
{
    auto nav = rootStack(std::make_shared<Screen>());
    auto screen = std::make_shared<Screen>();
    // This call loads the view while the screen is on no stack, so its bar gets no navigation
    // controller, and the push that follows does not supply one.
    screen->showNavigationBar("早加载");
    nav->pushViewController(screen, false);
    pump();
    EXPECT_FALSE(screen->navigationbar()->navigationController());
    ASSERT_TRUE(EventDriver::tap(screen->backButton()));
    advance(1);
    // Root and screen are both still there: the tap reached the button but had no stack to pop.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(BaseScreenTest, BackRuleForRootLoneTabAndPushedScreens)
{
    // Root of the stack, then a screen pushed over it.
    auto root = std::make_shared<Screen>();
    auto nav = rootStack(root);
    auto& pop = *nav->interactivePopGestureRecognizer();
    // The root has nothing beneath it, so the gesture is refused.
    EXPECT_FALSE(root->gestureRecognizerShouldBegin(pop));
    auto second = std::make_shared<Screen>();
    nav->pushViewController(second, false);
    pump();
    // The screen that has just appeared becomes the gesture's delegate. The cast brings both sides
    // to the same base pointer type before they are compared.
    EXPECT_EQ(pop.delegate().get(), static_cast<ui::GestureRecognizerDelegate*>(second.get()));
    EXPECT_TRUE(pop.isEnabled());
    EXPECT_TRUE(second->gestureRecognizerShouldBegin(pop));

    // A screen alone on a stack of its own (presented in a navigation controller).
    auto lone = std::make_shared<Screen>();
    auto modal = ui::NavigationController::withRoot(lone);
    second->presentViewController(modal, false);
    pump();
    // The answer depends on the screen's own stack, which holds one screen, and not on the
    // presenting stack, which holds two.
    EXPECT_FALSE(lone->gestureRecognizerShouldBegin(*modal->interactivePopGestureRecognizer()));
    EXPECT_TRUE(modal->isNavigationBarHidden());
}

TEST_F(BaseScreenTest, TabScreensAndTheContainerNeverSwipeBack)
{
    auto t = tabsOnStack();
    auto& pop = *t.nav->interactivePopGestureRecognizer();
    // The stack holds two screens, yet neither may start the swipe-back.
    ASSERT_EQ(t.nav->viewControllers().size(), 2u);
    EXPECT_FALSE(t.tab->gestureRecognizerShouldBegin(pop));
    EXPECT_FALSE(t.container->gestureRecognizerShouldBegin(pop));
    // The tab screen appeared last, so it answers; a swipe from the edge pops nothing.
    EXPECT_EQ(pop.delegate().get(), static_cast<ui::GestureRecognizerDelegate*>(t.tab.get()));
    // Starts 2 points from the left edge, where the swipe-back begins, and runs far enough across
    // to complete a pop if one were allowed.
    EventDriver::drag({2, 300}, {300, 300}, 10, 0.3);
    advance(1);
    EXPECT_EQ(t.nav->viewControllers().size(), 2u);

    // A plain screen over it swipes back by the same gesture.
    auto detail = std::make_shared<Screen>();
    // The push makes three screens, so a count of two after the same drag means that exactly the
    // detail screen went.
    t.nav->pushViewController(detail, false);
    pump();
    EventDriver::drag({2, 300}, {300, 300}, 10, 0.3);
    advance(1);
    EXPECT_EQ(t.nav->viewControllers().size(), 2u);
    EXPECT_EQ(t.nav->topViewController(), t.container);
}

TEST_F(BaseScreenTest, TheContentAreaLeavesOnlyTheBarsOnTheScreen)
{
    const ui::Rect screen = ui::Screen::main().bounds();
    // The expected areas are built from these. On a screen of 375 by 667 the heights are 603 and
    // 647 for pushed screens, and 554 and 598 for tabs, which also give up the 49 points of the
    // tab bar.
    const double W = screen.width(), H = screen.height();
    struct Case {
        const char* name;
        bool asTab;
        bool ownBar;
        ui::Rect area;
    };
    for (const auto& c : {Case{"pushed with its bar", false, true, {0, 64, W, H - 64}},
                          Case{"pushed without a bar", false, false, {0, 20, W, H - 20}},
                          Case{"a tab with its bar", true, true, {0, 64, W, H - 64 - 49}},
                          Case{"a tab without a bar", true, false, {0, 20, W, H - 20 - 49}}}) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Screen> screenShown;
        if (c.asTab) {
            // t ends with this block, but the window still owns the stack, so the screen's
            // container and tab bar are alive when its area is asked for.
            auto t = tabsOnStack();
            screenShown = t.tab;
        } else {
            auto nav = rootStack(std::make_shared<Screen>());
            screenShown = std::make_shared<Screen>();
            nav->pushViewController(screenShown, false);
            pump();
        }
        // Both branches set the bar, as a tab from tabsOnStack already shows one. With the bar
        // hidden the area starts below the 20 points of the status bar.
        if (c.ownBar)
            screenShown->showNavigationBar("标题");
        else
            screenShown->navigationbar()->setHidden(true);
        EXPECT_EQ(screenShown->contentArea(), c.area);
    }
    // Built before its tab bar controller fitted its view above the bar.
    auto tabs = std::make_shared<ui::TabBarController>();
    auto early = std::make_shared<Screen>();
    tabs->addChildViewController(early);
    early->showNavigationBar("早");
    // Shows that the view still has the full screen height, so the 49 points missing from the area
    // below come from the tab bar's presence and not from a view already made shorter.
    ASSERT_EQ(early->view()->bounds().height(), H);
    EXPECT_EQ(early->contentArea(), (ui::Rect{0, 64, W, H - 64 - 49}));
}

TEST_F(BaseScreenTest, ShowNavigationBarWithoutTitleKeepsTheOldTitle)
{
    auto screen = std::make_shared<Screen>();
    screen->showNavigationBar("热门话题");
    // The cast gives null if the title view is anything but a label, and the ASSERT then stops the
    // test before the label is used.
    auto label = std::dynamic_pointer_cast<ui::Label>(screen->navigationbar()->titleView());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "热门话题");
    EXPECT_EQ(label->font(), ui::Font::systemFont(16));
    // Kept for the checks below: the width must stay when no title is given and shrink with a
    // shorter one.
    const double width = label->frame().width();
    EXPECT_GT(width, 0);

    screen->showNavigationBar(std::nullopt);
    // Without a title the bar keeps the same label object, not a new one with equal text.
    EXPECT_EQ(screen->navigationbar()->titleView(), label);
    EXPECT_EQ(label->text(), "热门话题");
    EXPECT_EQ(label->frame().width(), width);

    screen->showNavigationBar("社区");
    EXPECT_EQ(label->text(), "社区");
    // Two characters in place of four in the same font, so the label has been fitted to its new
    // text.
    EXPECT_LT(label->frame().width(), width);
    EXPECT_FALSE(screen->navigationbar()->isHidden());
    EXPECT_FALSE(screen->lineView()->isHidden());

    screen->hideSepratorLine();
    // Hiding the line leaves the bar showing; the two are switched separately, though
    // showNavigationBar leaves both visible.
    EXPECT_TRUE(screen->lineView()->isHidden());
    EXPECT_FALSE(screen->navigationbar()->isHidden());
}

TEST_F(BaseScreenTest, TitleAndItemsSitUnderTheStatusBar)
{
    auto nav = rootStack(std::make_shared<Screen>());
    auto screen = std::make_shared<Screen>();
    nav->pushViewController(screen, false);
    screen->showNavigationBar("标题");
    pump();
    // Makes the bar lay out its items now, as the frames read below are not settled until it has.
    screen->navigationbar()->layoutIfNeeded();
    auto title = screen->navigationbar()->titleView();
    // Centred in the 44 points below the 20-point status bar.
    EXPECT_DOUBLE_EQ(title->frame().midY(), 42);
    // Half of 375 across; down, 20 plus half of 44 gives the 42 checked for the title and the back
    // button.
    EXPECT_DOUBLE_EQ(title->frame().midX(), 187.5);
    EXPECT_DOUBLE_EQ(screen->backButton()->frame().midY(), 42);
}

TEST_F(BaseScreenTest, TouchesGoToTheHookAndTipsIgnoreEmptyTexts)
{
    auto nav = rootStack(std::make_shared<Screen>());
    // The cast holds because rootStack was given a Screen just above.
    auto screen = std::static_pointer_cast<Screen>(nav->topViewController());
    // A point well below the bar with no control on it, so the touch reaches the screen itself.
    EventDriver::tapAt({200, 400});
    EXPECT_EQ(screen->touchedCount, 1);

    screen->showTips("");
    screen->showTips(std::nullopt);
    EXPECT_TRUE(kit::ProgressHUD::allHUDsForView(window).empty());
    screen->showTips("已复制");
    pump();
    // One HUD, so the two earlier calls left nothing behind that shows up late.
    EXPECT_EQ(kit::ProgressHUD::allHUDsForView(window).size(), 1u);
    EXPECT_TRUE(EventDriver::findByText("已复制"));
}

TEST_F(BaseScreenTest, UserButtonOpensTheMenuBySlidingTheTabBar)
{
    auto t = tabsOnStack();
    auto moved = t.container->tabs->view();
    // Taken before the tap, as the slide changes the centre and the later checks measure from it.
    const ui::Point start = moved->center();
    auto button = t.tab->userButton();
    EXPECT_EQ(t.tab->navigationbar()->leftItem()->customView(), button);
    EXPECT_EQ(button->imageEdgeInsets(), ui::EdgeInsets(0, -15, 0, 18));

    ASSERT_TRUE(EventDriver::tap(button));
    EXPECT_TRUE(InfoCenter::defaultsInfoCenter().isLeftMenuShow());
    // The tabs take no touches while the menu is open, so their content can't be used by mistake;
    // closing must switch this on again.
    EXPECT_FALSE(moved->isUserInteractionEnabled());
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(t.tab->navigationbar()->leftItem()->customView(), button);
    // 300 points on a screen 414 wide, scaled to this one of 375, which gives about 271.74.
    const double shift = 375 * 300.0 / 414;
    EXPECT_NEAR(moved->center().x - start.x, 271.74, 0.005);
    EXPECT_DOUBLE_EQ(moved->center().x, start.x + shift);
    // Scaling works about the centre, so it shrinks the view without changing the shift measured
    // above.
    EXPECT_EQ(moved->transform(), ui::Transform::scale(0.8, 0.8));
    // The centre is at 187.5 + 271.74 = 459.24 and the scaled width is 375 * 0.8 = 300, so the
    // left edge is 150 less.
    EXPECT_NEAR(moved->frame().x(), 309.24, 0.005);
    EXPECT_NEAR(moved->frame().width(), 300, 1e-9);
    EXPECT_NEAR(moved->frame().height(), 667 * 0.8, 1e-9);
    // Lets the slide run out before the next action starts.
    advance(0.2);

    // The slide again closes it where it began.
    t.tab->siedslipAction();
    EXPECT_FALSE(InfoCenter::defaultsInfoCenter().isLeftMenuShow());
    EXPECT_TRUE(moved->isUserInteractionEnabled());
    EXPECT_FALSE(button->isSelected());
    // Closing takes back the same shift, so a small tolerance covers the rounding of adding and
    // then subtracting it.
    EXPECT_NEAR(moved->center().x, start.x, 1e-9);
    EXPECT_TRUE(moved->transform().isIdentity());
}

TEST_F(BaseScreenTest, OpenByTheSlideAndCloseByTheContainerTwice)
{
    auto t = tabsOnStack();
    auto moved = t.container->tabs->view();
    // hideMenu centres the tabs on the container's view, so the ASSERT below makes sure that they
    // start there; otherwise closing would not bring them back to their first place.
    const ui::Point centre = t.container->view()->center();
    ASSERT_EQ(moved->center(), centre);
    // The second round shows that the first left nothing behind: a shift not undone would put the
    // left edge near 581 instead of 309.24.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The right swipe opens it the first time, the button the second.
        if (round == 0)
            EventDriver::swipe(t.tab->view(), ui::SwipeDirection::Right, 120);
        else
            ASSERT_TRUE(EventDriver::tap(t.tab->userButton()));
        advance(0.2);
        ASSERT_TRUE(InfoCenter::defaultsInfoCenter().isLeftMenuShow());
        // Both ways of opening select the button, so the swipe has to update it as well as the
        // tap.
        ASSERT_TRUE(t.tab->userButton()->isSelected());
        EXPECT_NEAR(moved->frame().x(), 309.24, 0.005);

        // Closes the menu from outside the screen, so the button's state can change back just by
        // the notification.
        t.container->hideMenu();
        EXPECT_EQ(moved->center(), centre);
        EXPECT_TRUE(moved->transform().isIdentity());
        EXPECT_FALSE(InfoCenter::defaultsInfoCenter().isLeftMenuShow());
        EXPECT_FALSE(t.tab->userButton()->isSelected());
        EXPECT_TRUE(moved->isUserInteractionEnabled());
        EXPECT_EQ(t.tab->navigationbar()->leftItem()->customView(), t.tab->userButton());
    }
    // Centre and transform are both restored, so the tabs fill the screen exactly again.
    EXPECT_EQ(moved->frame(), ui::Screen::main().bounds());
}

TEST_F(BaseScreenTest, BarSettersReachItsItemAndTheDefaultBackItemPops)
{
    auto nav = rootStack(std::make_shared<Screen>());
    auto screen = std::make_shared<Screen>();
    nav->pushViewController(screen, false);
    pump();

    // A bar on its own, tied to no screen: the stack made above plays no part until
    // setNavigationController below.
    auto bar = RWNavigationBar::make({0, 0, 375, 64});
    auto item = bar->navigationItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(bar->topItem(), item);
    EXPECT_EQ(item->title(), "");
    // A new bar already has its default back button in the left items, and its navigation item
    // holds the same list.
    ASSERT_EQ(bar->leftItems().size(), 1u);
    EXPECT_EQ(item->leftBarButtonItems(), bar->leftItems());
    EXPECT_EQ(bar->leftItems()[0]->customView(), bar->defaultBackButton());
    EXPECT_EQ(bar->defaultBackButton()->frame().size, ui::Size(44, 44));

    // The handler does nothing, as the test just checks that this object arrives in the bar's
    // item.
    auto right = ui::BarButtonItem::withTitle("完成", ui::BarButtonItemStyle::Plain, [](ui::BarButtonItem&) {});
    bar->setRightItem(right);
    EXPECT_EQ(item->rightBarButtonItem(), right);
    bar->setTitle("编辑");
    EXPECT_EQ(item->title(), "编辑");
    EXPECT_EQ(bar->title(), "编辑");
    auto titleView = ui::Label::make();
    bar->setTitleView(titleView);
    EXPECT_EQ(item->titleView(), titleView);
    bar->setShowBackItem(false);
    EXPECT_EQ(bar->leftItems().size(), 1u); // stored only

    // Without a stack the back item pops nothing; with one it pops it.
    bar->defaultBackButton()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    // The button looks for the stack when it is pressed, so a stack set after the button was made
    // still works.
    bar->setNavigationController(nav);
    bar->defaultBackButton()->sendActions(ui::ControlEvent::TouchUpInside);
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(BaseScreenTest, ScreensGoAwayWithTheirStackAndStopObserving)
{
    // A weak pointer sees the screen without keeping it alive, so it can tell when the last owner
    // has gone.
    std::weak_ptr<Screen> weak;
    {
        auto t = tabsOnStack();
        weak = t.tab;
        // Root, container and tab all derive from BaseViewController, yet there is one observer
        // for the three.
        EXPECT_EQ(fnd::NotificationCenter::defaultCenter().observerCount(InfoCenter::kChangeItemImageNotification), 1u);
        // The pop lets go of the container on the stack's side; the end of the block drops the
        // pointers held by t. The screen can't go away until both have happened.
        t.nav->popToRootViewController(false);
        pump();
    }
    advance(1);
    EXPECT_TRUE(weak.expired());
    // The root screen is still on the stack here, so a count of 0 also shows that a plain screen
    // does not observe.
    EXPECT_EQ(fnd::NotificationCenter::defaultCenter().observerCount(InfoCenter::kChangeItemImageNotification), 0u);
}

} // namespace
