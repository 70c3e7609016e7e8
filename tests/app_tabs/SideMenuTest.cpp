/*
 * Drives the side menu container in a key window: show() pushes it over a root screen, and the
 * tests then tap, step the clock and read the header, the rows, the tabs' transform and the
 * navigation stack. The member lives in process-wide state, so signIn() has to run before show()
 * for the header to be built from it. Avatar downloads never reach a server in the tests that
 * answer them: the fetcher set in SetUp() queues each request in fetches, and the test calls its
 * callback with bytes or an error. Closing the menu is observed through a notification, which also
 * lets the tests check the order of closing and pushing.
 */
#include "app/community/CommunityScreens.h"
#include "app/account/AccountScreens.h"
#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/account/ZTNewLoginViewController.h"
#include "app/shell/InfoCenter.h"
#include "app/shell/RootViewController.h"
#include "app/shell/TabBarViewController.h"
#include "app/shell/ZTSiedslipViewController.h"
#include "app/messages/MessageScreens.h"
#include "app/shell/Storyboards.h"
#include "app/shell/placeholders/TabPlaceholders.h"
#include "platform/foundation/FileIO.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_tabs/TabsTestSupport.h"
#include "tests/support/Pictures.h"

#include <gtest/gtest.h>

namespace {

using ui::testing::EventDriver;

// Cancelling does nothing, so a queued download stays in fetches and the test can still answer it
// afterwards.
class Token : public kit::ImageFetchToken {
public:
    void cancel() override {}
};

// A signed-in or signed-out member, the container pushed over a root screen,
// and avatar downloads that the test answers.
class SideMenuTest : public tabstest::TabsTest {
protected:
    void SetUp() override
    {
        TabsTest::SetUp();
        // Registered before a container is built, so that the tabs and the rows have these screens
        // to open.
        registerMessageScreens();
        registerCommunityScreens();
        registerSignInScreen();
        // The fetcher captures this fixture and only stores the callback. Nothing arrives until a
        // test calls done, which lets a test look at the header before and after the answer.
        kit::setImageFetcher([this](const std::string& url, kit::ImageFetchDone done) {
            fetches.push_back({url, std::move(done)});
            return std::make_shared<Token>();
        });
    }
    void TearDown() override
    {
        // Reset while the fixture is still whole, because the installed fetcher holds a pointer to
        // it.
        kit::resetWebImageForTesting();
        TabsTest::TearDown();
    }

    // Fills two separate stores: the user record with name and token, and the bound member with
    // the nick and avatar that the header shows. replace() is given the whole member, so keys of
    // an earlier case, such as an avatar, are not meant to carry over.
    static void signIn(fnd::Json member)
    {
        auto user = User::defauleUser()->unarchiverUserInfo();
        user->userName = "zhuying_qf";
        user->userToken = "token-for-tests";
        user->handlerUserInfo();
        gBindedUser.replace(member);
    }

    // Over the application's root screen (which holds the shared sign-in
    // screen) or a plain one.
    std::shared_ptr<ZTSiedslipViewController> show(bool overAppRoot = false)
    {
        std::shared_ptr<ui::ViewController> root = std::make_shared<BaseViewController>();
        if (overAppRoot)
            root = std::make_shared<RootViewController>();
        // Assigning nav and the window's root drops the stack of an earlier call, so a loop can
        // call show() once per case and start from two controllers each time: the root and the
        // container.
        nav = ui::NavigationController::withRoot(root);
        window->setRootViewController(nav);
        auto container = std::make_shared<ZTSiedslipViewController>();
        nav->pushViewController(container, false);
        pump();
        // Frames are read straight after show(), so the layout is forced here instead of waiting
        // for a drawing pass.
        container->view()->layoutIfNeeded();
        return container;
    }

    // The screen of the first tab, which offers the user button and siedslipAction(). The cast
    // gives null if that tab is of another class, and callers use the result without checking it.
    static std::shared_ptr<BaseViewController> hotTopics(ZTSiedslipViewController& container)
    {
        return std::dynamic_pointer_cast<BaseViewController>(container.tabBarViewController()->viewControllers()[0]);
    }

    // Placeholders share one class, so they are told apart by their screen name; other screens
    // answer with their class name.
    std::string topName() const
    {
        auto top = nav->topViewController();
        if (auto placeholder = std::dynamic_pointer_cast<PlaceholderScreen>(top))
            return placeholder->screenName();
        return top->className();
    }

    // One queued download: the address asked for and the callback that delivers its result. Tests
    // move entries out of the list when they need to keep just some of them.
    struct Fetch {
        std::string url;
        kit::ImageFetchDone done;
    };
    std::vector<Fetch> fetches;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(SideMenuTest, SignedOutHeaderRowsAndPlacement)
{
    auto container = show();
    EXPECT_EQ(container->headBtn()->image(ui::ControlState::Normal).name(), "slider_userheader");
    EXPECT_EQ(container->nickNameLabel()->text(), "QUORMOBILE");

    auto table = container->userInfoTableView();
    const char* titles[] = {"个人信息", "最新资讯", "我的商城", "设置"};
    const char* images[] = {"个人信息", "最新资讯", "我的商城", "setting"};
    ASSERT_EQ(table->numberOfRowsInSection(0), 4);
    for (int row = 0; row < 4; ++row) {
        auto cell = table->cellForRow({0, row});
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->textLabel()->text(), titles[row]);
        EXPECT_EQ(cell->imageView()->image().name(), images[row]);
        EXPECT_EQ(cell->frame().height(), 46);
        EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    }
    EXPECT_EQ(table->frame().height(), 4 * 46);

    // The avatar sits in the middle of the strip the slid tabs leave uncovered.
    const double w = ui::Screen::main().bounds().width();
    // The strip is w * 300 / 414 wide, and the constraint is an offset from the middle of the
    // view. With w = 375 the strip is 271.74, the offset -(337.5 - 271.74) / 2 = -32.88, and the
    // centre 187.5 - 32.88 = 154.62, which is the value the next check reaches as (271.74 + 37.5)
    // / 2.
    EXPECT_NEAR(container->headBtnConstraint(), -(0.9 * w - w * 300 / 414) / 2, 1e-9);
    EXPECT_NEAR(container->headBtn()->center().x, (w * 300 / 414 + 0.1 * w) / 2, 1e-9);

    auto tabsView = container->tabBarViewController()->view();
    EXPECT_EQ(tabsView->frame(), ui::Screen::main().bounds());
    EXPECT_EQ(container->view()->subviews().back(), tabsView) << "the tabs lie over the menu";
}

TEST_F(SideMenuTest, SignedInHeaderShowsTheMemberAndTheirAvatar)
{
    // The default picture stands for a member without an avatar. It is not a fallback for a failed
    // download: in that case the button ends up with no image at all, hence false for both
    // expectations.
    struct Case {
        const char* name;
        fnd::Json avatar;
        std::optional<bool> fetchSucceeds; // none: nothing to fetch
        bool expectDefault;
        bool expectImage;
    };
    const Case cases[] = {
        {"no avatar", nullptr, std::nullopt, true, true},
        {"avatar fetched", {{"id", "img_a02"}, {"url", "http://127.0.0.1:1/a02.png"}}, true, false, true},
        {"avatar not fetchable", {{"id", "img_a03"}, {"url", "http://127.0.0.1:1/a03.png"}}, false, false, false},
    };
    const auto png = fnd::readFile(ui::imagesDirectory() / "home@2x.png");
    ASSERT_TRUE(png);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fnd::Json member = {{"id", "20001"}, {"nick", "竹影清风"}, {"is_setnick", 1}};
        // Without an avatar the key is left out altogether instead of being stored as null.
        if (!c.avatar.is_null())
            member["avatar"] = c.avatar;
        signIn(member);
        fetches.clear();
        auto container = show();
        EXPECT_EQ(container->nickNameLabel()->text(), "竹影清风");
        // The feed under the menu may load its own pictures meanwhile.
        std::vector<Fetch> avatarFetches;
        // Keeps the requests whose address starts as the cases' avatar addresses do, so that the
        // count below is not upset by pictures of the feed.
        for (auto& fetch : fetches)
            if (fetch.url.starts_with("http://127.0.0.1:1/"))
                avatarFetches.push_back(std::move(fetch));
        // Tests whether the optional holds a value, not the value itself: a case with false still
        // expects one request, which is then answered with an error.
        if (c.fetchSucceeds) {
            ASSERT_EQ(avatarFetches.size(), 1u);
            EXPECT_EQ(avatarFetches[0].url, c.avatar["url"].get<std::string>());
            if (*c.fetchSucceeds)
                avatarFetches[0].done(*png, std::nullopt);
            else
                avatarFetches[0].done(std::nullopt, fnd::Error{"test", 404, "not found"});
            pump();
        } else {
            EXPECT_TRUE(avatarFetches.empty());
        }
        const auto image = container->headBtn()->image(ui::ControlState::Normal);
        EXPECT_EQ(static_cast<bool>(image), c.expectImage);
        // The image is checked before its name, since a failed download leaves an empty one.
        EXPECT_EQ(image && image.name() == "slider_userheader", c.expectDefault);
    }
}

// The avatar is drawn at its own size: a small one keeps every pixel, a
// photo far larger than the size asked of the server is decoded to cover it.
TEST_F(SideMenuTest, AvatarIsDecodedNoLargerThanTheSizeAskedFor)
{
    // The limit in pixels: the size in points times the screen's scale. The 2400 x 1800 picture
    // must come out with its shorter side at this limit and its 4:3 shape kept, so a limit of 300
    // would give 400 x 300. The 100 x 100 picture is not scaled up.
    const double asked = ZTSiedslipViewController::kAvatarFetchSize * ui::Screen::main().scale();
    struct Case {
        int width, height;
        ui::Size expected;
    };
    const Case cases[] = {
        {100, 100, {100, 100}},
        {2400, 1800, {asked * 4 / 3, asked}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Starts each case without the image state of the one before. The fetcher is then
        // installed again, as the reset is taken to remove it.
        kit::resetWebImageForTesting();
        kit::setImageFetcher([this](const std::string& url, kit::ImageFetchDone done) {
            fetches.push_back({url, std::move(done)});
            return std::make_shared<Token>();
        });
        const std::string url = "http://127.0.0.1:1/big" + std::to_string(c.width) + ".png";
        signIn({{"id", "20001"}, {"nick", "竹影清风"}, {"is_setnick", 1}, {"avatar", {{"id", "img_big"}, {"url", url}}}});
        fetches.clear();
        auto container = show();
        const auto png = pgtest::twoColourPicture(c.width, c.height, ui::Color::white(), ui::Color::black()).pngData();
        bool answered = false;
        // The feed may have queued requests too, so the avatar is found by its address. The flag
        // makes the test stop if it was never asked for, instead of judging a header that got no
        // picture.
        for (auto& fetch : fetches)
            if (fetch.url == url) {
                fetch.done(std::string(png.begin(), png.end()), std::nullopt);
                answered = true;
            }
        ASSERT_TRUE(answered);
        pump();
        const auto image = container->headBtn()->image(ui::ControlState::Normal);
        ASSERT_TRUE(image);
        // One pixel of tolerance leaves room for rounding when the picture is scaled.
        EXPECT_NEAR(image.pixelSize().width, c.expected.width, 1);
        EXPECT_NEAR(image.pixelSize().height, c.expected.height, 1);
    }
}

TEST_F(SideMenuTest, HeaderFollowsLoginStatusChanges)
{
    signIn({{"id", "20001"}, {"nick", "竹影清风"}});
    auto container = show();
    // Changing the stored nick is followed by the login notification, and the label is read
    // without a pump in between, so the header has to refresh while the notification is being
    // delivered.
    gBindedUser.setValue("nick", "新昵称");
    fnd::NotificationCenter::defaultCenter().post(ZTNewLoginViewController::kLoginStatusChangedNotification);
    EXPECT_EQ(container->nickNameLabel()->text(), "新昵称");

    // Clearing the user record is all the test does to sign out; the header must then fall back to
    // its signed-out name and picture.
    User::cleanUserInfo();
    fnd::NotificationCenter::defaultCenter().post(ZTNewLoginViewController::kLoginStatusChangedNotification);
    EXPECT_EQ(container->nickNameLabel()->text(), "QUORMOBILE");
    EXPECT_EQ(container->headBtn()->image(ui::ControlState::Normal).name(), "slider_userheader");
}

TEST_F(SideMenuTest, OpenedByTheUserButtonAndClosedByATouchOnTheStrip)
{
    auto container = show();
    auto tabsView = container->tabBarViewController()->view();
    auto screen = hotTopics(*container);
    int itemResets = 0;
    auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(InfoCenter::kChangeItemImageNotification), [&](const fnd::Notification&) { ++itemResets; });

    // Closed: the tabs take every touch, the rows none.
    const auto rowPoint = container->userInfoTableView()->convertPoint({60, 46 + 23}, nullptr);
    // The point is the middle of the second row, 46 + 23 = 69 points down the table, converted to
    // the window. Tapping by point goes through hit testing, so the tabs lying above must catch
    // the touch and the stack must stay at two controllers.
    EventDriver::tapAt(rowPoint);
    pump();
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    ASSERT_TRUE(EventDriver::tap(screen->userButton()));
    advance(0.2);
    EXPECT_TRUE(InfoCenter::defaultsInfoCenter().isLeftMenuShow());
    // While the menu is open the tabs take no touches, so the part of them still in sight cannot
    // be operated by accident.
    EXPECT_FALSE(tabsView->isUserInteractionEnabled());
    EXPECT_TRUE(screen->userButton()->isSelected());
    EXPECT_FALSE(tabsView->transform().isIdentity());
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent) << "over the dark menu";

    // A touch below the rows, on the uncovered strip, closes and opens nothing.
    EventDriver::tapAt({20, ui::Screen::main().bounds().height() - 20});
    // Read straight after the tap, with no time advanced: the flag, the status bar, the transform
    // and the button must all be back at once.
    EXPECT_FALSE(InfoCenter::defaultsInfoCenter().isLeftMenuShow());
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::Default) << "over the white tabs";
    EXPECT_EQ(itemResets, 1);
    EXPECT_TRUE(tabsView->isUserInteractionEnabled());
    EXPECT_TRUE(tabsView->transform().isIdentity());
    EXPECT_EQ(tabsView->center(), container->view()->center());
    EXPECT_FALSE(screen->userButton()->isSelected());
    advance(0.1);
    EXPECT_EQ(nav->viewControllers().size(), 2u);

    // The menu is already closed here, and a further close must still post the notification,
    // taking the count from 1 to 2.
    container->hiddleInfoCenter();
    EXPECT_EQ(itemResets, 2) << "every close resets the user buttons";
}

TEST_F(SideMenuTest, ARowClosesTheMenuThenOpensItsScreen)
{
    // Row 0 is the one whose target depends on the member, so it appears both signed in and signed
    // out; the other rows must open their screens without a member.
    struct Case {
        int row;
        bool signedIn;
        std::string screen;
    };
    const Case cases[] = {
        {0, true, "UserCenterVC"},
        {0, false, "ZTNewLoginViewController"},
        {1, false, "ZTNewsFeedViewController"},
        {2, false, "ZTUserStoreInfoVC"},
        {3, false, std::string(TabPlaceholders::kSetting)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // The user record outlives an iteration, so each case begins signed out.
        User::cleanUserInfo();
        if (c.signedIn)
            signIn({{"id", "20001"}, {"nick", "竹影清风"}});
        // True just for the signed-out first row. That case returns to the root, which therefore
        // has to be the one holding the sign-in screen.
        auto container = show(c.row == 0 && !c.signedIn);
        auto tabsView = container->tabBarViewController()->view();
        hotTopics(*container)->siedslipAction();
        advance(0.2);

        bool closedBeforePush = false;
        auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
            std::string(InfoCenter::kChangeItemImageNotification), [&](const fnd::Notification&) {
                // Runs inside the close. Two controllers at that moment mean that the row has not
                // navigated yet: a push made first would show three, a return to the root one.
                closedBeforePush = nav->viewControllers().size() == 2;
            });
        auto cell = container->userInfoTableView()->cellForRow({0, c.row});
        ASSERT_TRUE(EventDriver::tap(cell));
        EXPECT_TRUE(closedBeforePush);
        EXPECT_FALSE(InfoCenter::defaultsInfoCenter().isLeftMenuShow());
        EXPECT_TRUE(tabsView->transform().isIdentity()) << "closed at once, without animation";
        // Gives the navigation animation time to end before the stack is read.
        advance(1);
        if (c.screen == "ZTNewLoginViewController") {
            // Signed out, the sign-in screen is the root's: back to it.
            EXPECT_EQ(nav->viewControllers().size(), 1u);
            EXPECT_TRUE(ZTNewLoginViewController::sharedLoginView()->view()->window());
        } else {
            EXPECT_EQ(topName(), c.screen);
        }
    }
}

// Tapping the avatar while signed in must close the menu and end on the same screen as row 0.
TEST_F(SideMenuTest, AvatarTapIsTheFirstRow)
{
    signIn({{"id", "20001"}, {"nick", "竹影清风"}});
    auto container = show();
    hotTopics(*container)->siedslipAction();
    advance(0.2);
    ASSERT_TRUE(EventDriver::tap(container->headBtn()));
    advance(1);
    EXPECT_FALSE(InfoCenter::defaultsInfoCenter().isLeftMenuShow());
    EXPECT_EQ(topName(), "UserCenterVC");
}

TEST_F(SideMenuTest, LeavingTheStackReleasesTheContainerAndEndsThePoll)
{
    // Pictures fail at once: a settle waits for every one of them.
    kit::setImageFetcher([](const std::string&, kit::ImageFetchDone done) {
        done(std::nullopt, fnd::Error{"test", 404, "not found"});
        return std::make_shared<Token>();
    });
    std::weak_ptr<ZTSiedslipViewController> weak;
    std::weak_ptr<TabBarViewController> weakTabs;
    {
        // The strong pointer ends with this block, so from here on the stack is expected to be
        // what keeps the container alive.
        auto container = show();
        weak = container;
        weakTabs = container->tabBarViewController();
    }
    settle();
    EXPECT_EQ(count("message/list"), 1u);
    nav->popToRootViewController(false);
    pump();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(weakTabs.expired());
    // Two poll periods of 360 seconds. A timer that outlived the controller would send more
    // requests and raise the count above 1.
    advance(720);
    settle();
    EXPECT_EQ(count("message/list"), 1u);
}

} // namespace
