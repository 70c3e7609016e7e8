// The table and collection base screens, the styled stack and the screen registry.
#include "tests/app_screens/ScreensTestSupport.h"

#include "app/shell/BaseCollectionViewController.h"
#include "app/shell/BaseTableViewController.h"
#include "app/shell/NavigationController.h"
#include "app/shell/Storyboards.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/EventDriver.h"

namespace {

using ui::testing::EventDriver;

// Exercises the app's base screens and scene registry by putting real screens in a key window and
// reading back what they set up. Two tiny subclasses count their createUI calls, and each test
// installs a stack as the window's root and pumps before looking, because the view checks need the
// screens to be loaded. The night flag lives in the shared user defaults and is read when a screen
// or look is built, so the point at which a test flips it decides which colours it can expect. The
// last test follows one scene name from placeholder to registered class.
class ListScreen : public BaseTableViewController {
public:
    void createUI() override { ++created; }
    int created = 0;
};

class GridScreen : public BaseCollectionViewController {
public:
    void createUI() override { ++created; }
    int created = 0;
};

using ScreenKindsTest = screenstest::Test;

TEST_F(ScreenKindsTest, TableAndCollectionScreensGiveBackgroundCreateUIAndBackRule)
{
    auto list = std::make_shared<ListScreen>();
    auto nav = ui::NavigationController::withRoot(list);
    // The plain platform stack is used here, so the delegate and colours checked below come from
    // the base screen and not from the app's own NavigationController.
    window->setRootViewController(nav);
    pump();
    EXPECT_EQ(list->created, 1);
    EXPECT_EQ(list->tableView(), list->view());
    EXPECT_EQ(list->tableView()->backgroundColor(), ui::Color::rgb(227, 227, 227));
    // The cast matters because the screen has several base classes: the address of its data source
    // part may differ from the address of the whole object.
    EXPECT_EQ(list->tableView()->dataSource().get(), static_cast<ui::TableViewDataSource*>(list.get()));
    auto& pop = *nav->interactivePopGestureRecognizer();
    EXPECT_EQ(pop.delegate().get(), static_cast<ui::GestureRecognizerDelegate*>(list.get()));
    // The list is the only screen on the stack, so there is nothing to go back to and the swipe
    // must be refused.
    EXPECT_FALSE(list->gestureRecognizerShouldBegin(pop));

    // Set before the grid is built, so the grid comes up in the dark grey 27 while the list was
    // checked with the day grey 227.
    fnd::UserDefaults::standard().setBool("isnight", true);
    auto grid = std::make_shared<GridScreen>();
    nav->pushViewController(grid, false);
    pump();
    EXPECT_EQ(grid->created, 1);
    EXPECT_EQ(grid->collectionView()->backgroundColor(), ui::Color::rgb(27, 27, 27));
    EXPECT_TRUE(grid->collectionView()->alwaysBounceVertical());
    EXPECT_TRUE(grid->gestureRecognizerShouldBegin(pop));
    // The same list that refused the swipe now allows it, as the stack holds two screens. The
    // answer depends on the depth of the stack at the time of asking, not on the screen asked.
    EXPECT_TRUE(list->gestureRecognizerShouldBegin(pop));
}

TEST_F(ScreenKindsTest, StyledStackSetsTheLookOfBarsOnceAndHidesItsBarUnderBaseScreens)
{
    auto root = std::make_shared<BaseViewController>();
    // Building the stack is enough to set the shared appearance: the values below are read before
    // it is in any window.
    auto nav = ui::NavigationController::withRoot<NavigationController>(root);
    auto& bars = ui::NavigationBar::appearance();
    EXPECT_EQ(bars.barTintColor, ui::Color::white());
    EXPECT_EQ(bars.titleTextAttributes.color, ui::Color::rgb(51, 51, 51));
    EXPECT_EQ(bars.titleTextAttributes.font, ui::Font::systemFont(18));
    EXPECT_EQ(bars.titleTextAttributes.shadowOffset, ui::Size(0, 0));
    auto& items = ui::BarButtonItem::appearance();
    EXPECT_EQ(items.tintColor, ui::Color::white());
    EXPECT_EQ(items.titleTextAttributes[ui::ControlState::Normal].font, ui::Font::systemFont(14));
    EXPECT_EQ(items.titleTextAttributes[ui::ControlState::Normal].color, ui::Color::lightGray());

    // Night falls, but the look was set once.
    fnd::UserDefaults::standard().setBool("isnight", true);
    // A second stack built with the night flag on must leave the title at 51, which shows that the
    // appearance is not worked out again for each stack.
    auto second = ui::NavigationController::withRoot<NavigationController>(std::make_shared<BaseViewController>());
    EXPECT_EQ(bars.titleTextAttributes.color, ui::Color::rgb(51, 51, 51));
    // Back to day before the first stack is shown, because the bar values further down are
    // expected with the flag off.
    fnd::UserDefaults::standard().setBool("isnight", false);

    auto presenter = std::make_shared<BaseViewController>();
    window->setRootViewController(ui::NavigationController::withRoot(presenter));
    pump();
    // Presenting brings the stack on screen, and its own bar then differs from the shared
    // appearance: title font 16 instead of 18, title grey 60 instead of 51.
    presenter->presentViewController(nav, false);
    pump();
    auto bar = nav->navigationBar();
    EXPECT_FALSE(bar->isTranslucent());
    EXPECT_EQ(bar->barTintColor(), ui::Color::rgb(245, 245, 245, 0.96));
    EXPECT_EQ(bar->titleTextAttributes().font, ui::Font::systemFont(16));
    EXPECT_EQ(bar->titleTextAttributes().color, ui::Color::rgb(60, 60, 60));
    ASSERT_TRUE(bar->shadowImage());
    EXPECT_EQ(bar->shadowImage()->size(), ui::Size(1, 1));
    // Channels run from 0 to 1, so 226 becomes about 0.886. One step of 1/255 is about 0.004, so a
    // tolerance of 0.002 absorbs rounding but still rejects 225 and 227.
    EXPECT_NEAR(bar->shadowImage()->pixel(0, 0).r, 226.0 / 255, 0.002);
    ASSERT_TRUE(bar->backgroundImage());
    EXPECT_EQ(bar->backgroundImage()->pixel(0, 0).a, 0);
    ASSERT_TRUE(bar->backIndicatorTransitionMaskImage());
    EXPECT_EQ(bar->backIndicatorTransitionMaskImage()->pixel(0, 0).r, 1);
    EXPECT_EQ(bar->backIndicatorTransitionMaskImage()->pixel(0, 0).g, 0);
    // The base screen inside hides the stack's own bar.
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_EQ(NavigationController::colorImageWithColor(ui::Color::blue()).size(), ui::Size(1, 1));
}

TEST_F(ScreenKindsTest, ScenesNotBuiltComeAsPlaceholdersUntilRegistered)
{
    auto root = std::make_shared<BaseViewController>();
    auto nav = ui::NavigationController::withRoot(root);
    window->setRootViewController(nav);
    pump();

    auto settings = Storyboards::instantiate(Storyboards::kHome, "ZTSettingViewController");
    ASSERT_TRUE(settings);
    EXPECT_TRUE(Storyboards::isPlaceholder(*settings));
    nav->pushViewController(settings, false);
    pump();
    auto shown = EventDriver::findByIdentifier("placeholderName");
    ASSERT_TRUE(shown);
    // The cast is unchecked and relies on the identifier belonging to a label.
    EXPECT_EQ(std::static_pointer_cast<ui::Label>(shown)->text(), "ZTSettingViewController");
    auto placeholder = std::static_pointer_cast<PlaceholderScreen>(settings);
    EXPECT_FALSE(placeholder->navigationbar()->isHidden());
    // The placeholder must offer a working way back: the tap pops it, and after a second for the
    // transition only the root is left.
    ASSERT_TRUE(EventDriver::tap(placeholder->backButton()));
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    class Settings : public BaseViewController {
    public:
        // Returns the same text as the scene name, so the check on the built screen can tell this
        // class from a placeholder.
        const char* className() const override { return "ZTSettingViewController"; }
    };
    // Registration affects later calls only. The placeholder made above stays what it was, and the
    // next instantiate with the same storyboard and name builds this class.
    Storyboards::registerScene<Settings>(Storyboards::kHome, "ZTSettingViewController");
    auto built = Storyboards::instantiate(Storyboards::kHome, "ZTSettingViewController");
    EXPECT_FALSE(Storyboards::isPlaceholder(*built));
    EXPECT_STREQ(built->className(), "ZTSettingViewController");

    // The initial scene is asked for without a name, so the placeholder's screenName shows which
    // name the storyboard supplied.
    auto first = Storyboards::instantiateInitial(Storyboards::kMain);
    ASSERT_TRUE(first);
    EXPECT_TRUE(Storyboards::isPlaceholder(*first));
    EXPECT_EQ(std::static_pointer_cast<PlaceholderScreen>(first)->screenName(), "RootViewController");
}

} // namespace
