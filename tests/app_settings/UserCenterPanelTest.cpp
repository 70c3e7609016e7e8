// The web-account panel, which no screen shows yet: its frame by screen size,
// its texts, how it attaches to an owner screen and what its buttons open.
#include "app/account/AccountModel.h"
#include "app/account/User.h"
#include "app/messages/UserCenterView.h"
#include "app/partner/ZTWebViewController.h"
#include "app/service/ZTConfig.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/Storyboards.h"
#include "app/shell/kit/ZTMasksView.h"
#include "tests/support/SampleMembers.h"
#include "tests/support/ScreenStackTest.h"
#include "tests/support/Snapshots.h"

#include "platform/foundation/JsonFull.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Text.h"
#include "platform/ui/testing/EventDriver.h"

namespace {

using sandbox::Json;
using ui::testing::EventDriver;

// Tests the account panel, a shared object that hangs itself and a shared mask on an owner screen.
// showOn() pushes an owner, hands the panel its owner, information and logout block, and only then
// shows it. The tests read its frame and texts, press its buttons and follow a page button to the
// web screen and the request it makes. Because the panel outlives a single test, TearDown hides it
// and drops its block before the base fixture is taken down.
class UserCenterPanelTest : public pgtest::ScreenStackTest {
protected:
    void SetUp() override
    {
        ScreenStackTest::SetUp();
        registerContentWebScreen();
    }
    void TearDown() override
    {
        UserCenterView::shareUserCenter()->hidden();
        // The block from showOn() holds the panel that stores it, so the two would keep each other
        // alive until the block is replaced.
        UserCenterView::shareUserCenter()->setLogoutBlock({});
        ScreenStackTest::TearDown();
    }
    // The panel over a test screen with this information.
    std::shared_ptr<UserCenterView> showOn(const Json& info)
    {
        owner = push<BaseViewController>([](BaseViewController&) {});
        auto panel = UserCenterView::shareUserCenter();
        panel->setParentVC(owner);
        panel->setUserinfo(info);
        panel->setLogoutBlock([panel] { panel->hidden(); });
        panel->showUserCenter();
        pump();
        return panel;
    }
    std::shared_ptr<BaseViewController> owner;
};

TEST_F(UserCenterPanelTest, FrameBySizeAndOrientation)
{
    // Upright, the margin is 40 for a width of 375 and scales with it, and the height is 5/6 of
    // the width: 375 - 80 = 295 wide and about 245.8 high, centred at y of about 210.6. A width of
    // 320 gives a margin of about 34.1. Lying down, the size is fixed at 306 by 255 and centred: x
    // = 180.5, y = 60.
    const struct {
        ui::Size screen;
        float x, y, w, h;
    } cases[] = {
        {{375, 667}, 40.0f, (667.0f - 295.0f * 5 / 6) / 2, 295.0f, 295.0f * 5 / 6},
        {{320, 480}, 320.0f * 40 / 375, (480.0f - (320.0f - 2 * (320.0f * 40 / 375)) * 5 / 6) / 2,
         320.0f - 2 * (320.0f * 40 / 375), (320.0f - 2 * (320.0f * 40 / 375)) * 5 / 6},
        {{667, 375}, (667.0f - 306.0f) / 2, 60.0f, 306.0f, 255.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.width);
        const ui::Rect f = UserCenterView::panelFrame(c.screen);
        // The expected values are worked out in float, so the frame is narrowed to float before
        // comparing; the tolerance then fits the precision.
        EXPECT_FLOAT_EQ(static_cast<float>(f.x()), c.x);
        EXPECT_FLOAT_EQ(static_cast<float>(f.y()), c.y);
        EXPECT_FLOAT_EQ(static_cast<float>(f.width()), c.w);
        EXPECT_FLOAT_EQ(static_cast<float>(f.height()), c.h);
    }
}

TEST_F(UserCenterPanelTest, BalanceTexts)
{
    EXPECT_EQ(UserCenterView::balanceText(nullptr), "岱澜币:￥0.00");
    // A default Json is null, so this covers a balance that is present but null, while the call
    // above covers one that is absent.
    const Json null;
    EXPECT_EQ(UserCenterView::balanceText(&null), "岱澜币:￥0.00");
    const Json amount = 12.5;
    EXPECT_EQ(UserCenterView::balanceText(&amount), "岱澜币:￥12.50");

    auto panel = showOn(Json{{"uid", "zt_880001"}, {"level", 3}, {"money", 12.5}});
    const auto& shown = panel->chargeLabel()->attributedText();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->string(), "岱澜币:￥12.50");
    EXPECT_EQ(shown->attributesAt(0).foregroundColor, ui::Color::rgb(139, 138, 138));
    // Characters 0 to 3 are the label and its colon, and 4 is the currency sign, so the second
    // colour begins with the sign and not with the first digit.
    EXPECT_EQ(shown->attributesAt(4).foregroundColor, ui::Color::rgb(250, 107, 36));
    // One line: its bottom on the coin's.
    EXPECT_EQ(panel->chargeLabel()->frame().maxY(), panel->chargeSign()->frame().maxY());
}

TEST_F(UserCenterPanelTest, ANullLevelShowsZeroAndARefreshKeepsIt)
{
    auto panel = showOn(Json{{"uid", "zt_880001"}, {"level", nullptr}, {"money", nullptr}});
    EXPECT_EQ(panel->accountIdLabel()->text(), "岱澜ID:zt_880001");
    EXPECT_EQ(panel->levelLabel()->text(), "LV0");
    EXPECT_EQ(panel->chargeLabel()->attributedText()->string(), "岱澜币:￥0.00");

    // A refresh fills the id and the level from what was shown before, the balance from the new information.
    panel->setUserinfo(Json{{"uid", "zt_880002"}, {"level", 5}, {"money", 2}});
    // The id and the level trail by one refresh: this call paints the old pair and keeps the new
    // one for the next call. The balance has no such delay and goes to 2.00 at once.
    panel->refreshUserCenter();
    EXPECT_EQ(panel->accountIdLabel()->text(), "岱澜ID:zt_880001");
    EXPECT_EQ(panel->levelLabel()->text(), "LV0");
    EXPECT_EQ(panel->chargeLabel()->attributedText()->string(), "岱澜币:￥2.00");
    // No new information is set in between; this call only paints the pair kept by the one before.
    panel->refreshUserCenter();
    EXPECT_EQ(panel->accountIdLabel()->text(), "岱澜ID:zt_880002");
    EXPECT_EQ(panel->levelLabel()->text(), "LV5");
}

TEST_F(UserCenterPanelTest, ShownOnTheOwnerOverTheMaskAndGoneWithIt)
{
    auto panel = showOn(Json{{"uid", "zt_880001"}, {"level", 3}, {"money", 12.5}});
    auto mask = ZTMasksView::shareMasksView();
    ASSERT_EQ(panel->superview(), owner->view());
    EXPECT_EQ(mask->superview(), owner->view());
    // The last subview is drawn on top, so the panel lies over the mask and its buttons can be
    // reached.
    EXPECT_EQ(owner->view()->subviews().back(), panel);
    EXPECT_EQ(panel->exchangebutton()->title(ui::ControlState::Normal), "退出登录");
    EXPECT_EQ(panel->titleLabel()->text(), "岱澜游戏");
    std::vector<std::string> titles;
    for (const auto& button : panel->pageButtons())
        titles.push_back(button->title(ui::ControlState::Normal).value_or(""));
    // The order matters beyond the look: the tests below press button 1 and expect the gift page,
    // the second entry of the page list.
    EXPECT_EQ(titles, (std::vector<std::string>{"个人中心", "礼包", "论坛", "帮助", "活动", "消息"}));
    pgtest::snapshotScreen(home(), "user-center-panel.png");

    // The switch button runs the owner's block, which hides the panel here.
    ASSERT_TRUE(EventDriver::tap(panel->exchangebutton()));
    EXPECT_FALSE(panel->superview());
    EXPECT_FALSE(mask->superview());

    // Shown again with the owner and information it already has, which proves that hiding does not
    // detach it from them. This time the close button takes it away.
    panel->showUserCenter();
    ASSERT_TRUE(EventDriver::tap(panel->closeButton()));
    EXPECT_FALSE(panel->superview());
    EXPECT_FALSE(mask->superview());
}

TEST_F(UserCenterPanelTest, PageAddressesCarryNoToken)
{
    // Five of the six pages share this query; the forum address goes without it. The two news
    // pages begin with a capital App, which must stay as it is.
    const std::string query = "?client_id=" + ZTConfig::applicationKey() + "&pack_key=zt&from=sdk";
    const std::vector<std::string> expected{
        ZTConfig::accountWebURL() + "app/user" + query,    ZTConfig::accountWebURL() + "app/gifts" + query,
        ZTConfig::forumWebURL(),                           ZTConfig::accountWebURL() + "app/faq" + query,
        ZTConfig::accountWebURL() + "App/news/active" + query, ZTConfig::accountWebURL() + "App/news/index" + query,
    };
    // Relies on the expected list being in the order of kPages.
    for (std::size_t i = 0; i < UserCenterView::kPages.size(); ++i) {
        const std::string url = UserCenterView::pageURL(UserCenterView::kPages[i]);
        EXPECT_EQ(url, expected[i]);
        EXPECT_EQ(url.find("access_token"), std::string::npos);
    }

    auto panel = showOn(Json{{"uid", "zt_880001"}, {"level", 3}, {"money", 12.5}});
    ASSERT_TRUE(EventDriver::tap(panel->pageButtons()[1]));
    // The web screen is on top only once the push has run.
    advance(1);
    auto page = std::dynamic_pointer_cast<ZTWebViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->titleStr(), "礼包");
    EXPECT_EQ(page->urlString(), expected[1]);
    EXPECT_TRUE(page->isConcept());
    EXPECT_TRUE(page->showLoadingView());
    EXPECT_TRUE(page->requestHeaders().empty()) << "no token, no header";
}

// The account site knows the member by the bearer header of the page's first
// load; the token is in no address of the web host.
TEST_F(UserCenterPanelTest, TheSiteKnowsTheMemberByTheHeaderOnly)
{
    bool signedIn = false;
    auto root = push<BaseViewController>([](BaseViewController&) {});
    AccountModel::loginNoMasksByPhoneNumber(pgtest::sample::kMember, pgtest::sample::kMemberPassword, root,
                                            [&signedIn](bool ok) { signedIn = ok; });
    // The login answers through its callback, so the token can be read only after this wait.
    ASSERT_TRUE(waitFor([&] { return signedIn; }));
    const auto token = User::defauleUser()->unarchiverUserInfo()->userToken.value_or("");
    // An empty token would spoil the search below: an empty string is found at position 0 of every
    // query, and the header would prove nothing.
    ASSERT_FALSE(token.empty());

    auto panel = showOn(Json{{"uid", "zt_880001"}, {"level", 3}, {"money", 12.5}});
    ASSERT_TRUE(EventDriver::tap(panel->pageButtons()[1]));
    advance(1);
    auto page = std::dynamic_pointer_cast<ZTWebViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    // The request and the page title can be relied on only after loading has ended.
    ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading(); }));
    const auto asked = server->requests(sandbox::Service::Web, "account/app/gifts");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].header("Authorization"), "Bearer " + token);
    // Looks through every request to the web host, not just the gift page, so a token passed on by
    // a follow-up request would show too.
    for (const auto& request : server->requests(sandbox::Service::Web))
        EXPECT_EQ(request.query.find(token), std::string::npos) << request.path;
    // Read from the loaded document, so it shows that the site answered with the gift page and not
    // merely that a request went out.
    EXPECT_EQ(page->webView()->stringByEvaluatingJavaScript("document.title"), "礼包 - 竹溪会");
    pgtest::snapshotScreen(home(), "user-center-gift-page.png");
}

} // namespace
