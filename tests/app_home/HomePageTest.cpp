// The partner home page against the sandbox: the session check and the
// silent sign-in at load, the header, the blocks from the banner items, the
// game grid with its masks and what a tile opens, the taps, the pull-down
// and the failure texts.
#include "app/AppComposition.h"
#include "app/account/AccountModel.h"
#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/partner/PartnerBar.h"
#include "app/partner/ZTGameInfoViewController.h"
#include "app/partner/home/HomeViewController.h"
#include "app/partner/home/ZTCollectionViewCell.h"
#include "app/partner/home/ZTHomeBaseView.h"
#include "app/partner/home/ZTHomeItem.h"
#include "app/partner/home/ZTHomePageModel.h"
#include "app/partner/home/ZTStoreProductViewController.h"
#include "app/service/ZTConfig.h"
#include "app/service/client/ZTAccountClient.h"
#include "app/service/client/ZTHomePageClient.h"
#include "app/service/request/ZTBaseRequest.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/kit/Refresh.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/Pictures.h"
#include "tests/support/SampleMembers.h"
#include "tests/support/ScreenStackTest.h"
#include "tests/support/Snapshots.h"

#include <string>
#include <vector>

namespace {

using fnd::Json;
namespace sample = pgtest::sample;

// Both routes share one script name and differ in the value of `a`, the parameter contentAsked()
// counts by. answer() is given the whole string, query included, so a scripted reply for the games
// leaves the banner reply as it was.
constexpr const char* kGamesPath = "index.php?m=package&c=index&a=init";
constexpr const char* kBannerPath = "index.php?m=package&c=index&a=banner";

// Each test opens the page in a navigation stack, lets the traffic come to rest, then reads the
// page's views, the server's request log and the schemes the application opened. Tests of a
// signed-in member call signInAndRelaunch() first, and a scripted reply has to be set before the
// page that asks for it is opened.
class HomePageTest : public pgtest::ScreenStackTest {
protected:
    // The base set-up comes first, then the application is composed on top of it. One scheme is
    // installed from the start; the tile test relies on this, as its second game opens directly
    // while its third, with another scheme, goes to the store.
    void SetUp() override
    {
        pgtest::ScreenStackTest::SetUp();
        composeApplication();
        ui::Application::shared().setInstalledSchemes({"yungexing"});
    }

    // A password sign-in (which saves the credentials), then a new launch.
    void signInAndRelaunch()
    {
        // The sign-in is given a controller to work from, so a plain one is put in the window
        // first. This also keeps the home page from loading, and its requests from starting,
        // before the relaunch.
        nav = ui::NavigationController::withRoot(std::make_shared<BaseViewController>());
        window->setRootViewController(nav);
        // Collecting the answers in a list, rather than in a flag, lets the comparison below fail
        // on a second callback as well as on a refused sign-in.
        std::vector<bool> answers;
        AccountModel::loginByPhoneNumber(sample::kMember, sample::kMemberPassword, nav->topViewController(),
                                         [&answers](bool ok) { answers.push_back(ok); });
        ASSERT_TRUE(waitFor([&] { return !answers.empty(); }));
        ASSERT_EQ(answers, std::vector<bool>{true});
        // Requests that follow the sign-in must finish before the memory and the log are cleared,
        // or a late one could fill the user again or be counted as the page's own.
        settleAll();
        // The new launch is acted out by dropping what is held in memory, the user and the bound
        // community user. What was saved stays, so the page has to restore the member from there.
        // The log starts empty, which keeps the password sign-in out of signIns().
        User::resetForTesting();
        gBindedUser.clear();
        server->clearLog();
    }
    void expireTokens()
    {
        // The server forgets the tokens it gave out while the client keeps its saved one, so the
        // next session check is refused. Call it after signing in, since a sign-in gets a new
        // token.
        server->withState([](Json& state) { state["account_area"]["tokens"] = Json::object(); });
    }

    // Returns with the traffic settled, so the caller sees the final state. A test of what shows
    // before the first answer has to push the page itself.
    std::shared_ptr<HomeViewController> open()
    {
        auto page = push<HomeViewController>([](HomeViewController&) {});
        settleAll();
        return page;
    }
    // Until every request, its follow-ups and the pictures asked for are done.
    void settleAll()
    {
        // One wait is not enough: handling a reply in pump() can start another request or a
        // picture download. Each round waits for both counts to reach zero, pumps, and looks
        // again; it stops when the pump started nothing new. After 20 rounds it returns without
        // failing the test.
        for (int round = 0; round < 20; ++round) {
            waitFor([] { return net::runningTaskCount() == 0 && kit::ImageManager::shared().runningDownloads() == 0; });
            pump();
            if (net::runningTaskCount() == 0 && kit::ImageManager::shared().runningDownloads() == 0)
                break;
        }
        // Frames and content sizes are read right after this, so a pending layout is carried out
        // now.
        window->layoutIfNeeded();
    }

    std::size_t contentAsked(const char* action) const
    {
        std::size_t n = 0;
        // The log is searched by script name, which banner and games share, and each request adds
        // 1 when its `a` matches. For example, contentAsked("init") after one load and one
        // pull-down is 2.
        for (const auto& r : server->requests(sandbox::Service::Content, "index.php"))
            n += r.param("a") == action;
        return n;
    }
    std::size_t signIns() const
    {
        // Counts requests to the auth code path, which the silent sign-in goes through. A session
        // check with a token that still holds leaves it at 0.
        return server->requests(sandbox::Service::Account, ZTAccountClient::kAuthCodePath).size();
    }
    std::vector<std::string> toasts(const std::shared_ptr<ui::View>& view) const { return shownTexts(view); }
    bool loadingShown() const
    {
        // A HUD with a text is a message, not the loading sign, so just those without a text count
        // here.
        for (const auto& hud : kit::ProgressHUD::allHUDsForView(window))
            if (hud->isShowing() && hud->labelText().empty())
                return true;
        return false;
    }
    // The entries of `extra` are laid over the envelope last, so they can add a field or replace
    // one. With {"msg_status", 1} the reply becomes errno 200, the games as data, and msg_status 1
    // beside them.
    void answerGames(Json games, Json extra = Json::object())
    {
        Json body{{"errno", 200}, {"data", std::move(games)}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            body[it.key()] = it.value();
        answer(sandbox::Service::Content, "GET", kGamesPath, sandbox::Reply::jsonAsHTML(body));
    }
    std::string top() const { return nav->topViewController()->className(); }
    // Popping without animation puts the page on top at once; settling then lets requests begun by
    // the screen just left finish before the next step.
    void backTo(const std::shared_ptr<HomeViewController>& page)
    {
        nav->popToViewController(page, false);
        settleAll();
    }
};

// The token saved by the earlier launch still holds, so the header and grid have to come from the
// session check alone, with no sign-in request.
TEST_F(HomePageTest, AValidTokenFillsTheHeaderTheBlocksAndTheGrid)
{
    // A failed ASSERT inside a helper leaves the helper but not the test. The wrapper stops the
    // test too, so the page is not opened for a member who never signed in.
    ASSERT_NO_FATAL_FAILURE(signInAndRelaunch());
    auto page = open();
    auto& base = *page->homeBaseView();

    EXPECT_EQ(signIns(), 0u);
    EXPECT_FALSE(loadingShown());
    EXPECT_FALSE(page->isChangeView());
    EXPECT_EQ(base.usernameLabel()->text(), "竹影清风");
    EXPECT_FALSE(base.avatarImageView()->image().isPlaceholder());
    EXPECT_FALSE(page->btnNotice()->isHidden());
    EXPECT_FALSE(page->searchBtn()->isHidden());
    EXPECT_EQ(page->titleLabel()->text(), "墨维港湾");
    EXPECT_EQ(page->titleLabel()->font(), ui::Font::boldSystemFont(17));

    EXPECT_EQ(contentAsked("banner"), 1u);
    EXPECT_EQ(base.bbsItem()->detailText(), "墨维 × 岱澜 联动开启");
    EXPECT_EQ(base.conceptItem()->detailText(), "星落长河 公测预约");
    EXPECT_EQ(base.newsfeedItem()->detailText(), "云歌行 雪夜灯会");
    EXPECT_EQ(server->requests(sandbox::Service::Content, "uploads/banner/linkage_mowei.jpg").size(), 1u);
    // Decoded at the size it is drawn, as large in points as its source (within 1%).
    EXPECT_NEAR(base.bbsItem()->contentImageView()->image().size().width, 810, 8);
    EXPECT_NEAR(base.bbsItem()->contentImageView()->image().size().height, 240, 2.4);

    EXPECT_EQ(contentAsked("init"), 1u);
    EXPECT_EQ(page->btnNotice()->image(ui::ControlState::Normal).name(), "btn_notice_have-1");
    // On the dark bar the status bar and both bells are light.
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent);
    // Both bell images are measured, as the reply puts just one of them on the button.
    for (std::string_view bell : {HomeViewController::kNoticeImage, HomeViewController::kNoticeWaitingImage})
        EXPECT_GE(pgtest::contrast(pgtest::ink(ui::Image::named(bell)), PartnerBar::color()), 3) << bell;
    EXPECT_EQ(base.collectionView()->numberOfItemsInSection(0), 4);
    // 4 games on 3 columns: 2 rows under the blocks.
    EXPECT_EQ(base.collectionView()->frame().height(), 2 * HomeViewController::gridItemSize().height);
    EXPECT_EQ(base.scrollView()->contentSize().height, base.collectionView()->frame().maxY());
    ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "partner-home.png"));
    // Content height less the visible height is the furthest offset, which brings the end of the
    // grid to the bottom edge. Settling again waits for pictures the scroll may have asked for
    // before the snapshot.
    base.scrollView()->setContentOffset({0, base.scrollView()->contentSize().height - base.scrollView()->bounds().height()});
    settleAll();
    ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "partner-home-games.png"));
}

TEST_F(HomePageTest, AnExpiredTokenSignsInOnceSilentlyWithTheSavedCredentials)
{
    ASSERT_NO_FATAL_FAILURE(signInAndRelaunch());
    expireTokens();
    auto page = push<HomeViewController>([](HomeViewController&) {});
    settleAll();

    // The log was cleared at the relaunch, so this one request is the page's own attempt with the
    // saved credentials. A repeat after success would make it 2.
    EXPECT_EQ(signIns(), 1u);
    EXPECT_TRUE(User::defauleUser()->unarchiverUserInfo()->isLogin());
    EXPECT_EQ(page->homeBaseView()->usernameLabel()->text(), "竹影清风");
    EXPECT_FALSE(page->btnNotice()->isHidden());
    EXPECT_FALSE(page->isChangeView());
    EXPECT_FALSE(loadingShown());
    // The games are asked for the member the sign-in brought back.
    ASSERT_EQ(contentAsked("init"), 1u);
    EXPECT_EQ(page->homeBaseView()->collectionView()->numberOfItemsInSection(0), 4);
}

// Each row takes away a different part of what a silent sign-in needs: the password entry, its
// content, or everything saved. The page must then settle in the signed-out look without asking
// the server.
TEST_F(HomePageTest, WithoutAUsablePasswordNothingIsTried)
{
    struct Row {
        const char* name;
        void (*spoil)();
    } rows[] = {
        {"no password", [] { ZTSavedCredentials::remove(); ZTSavedCredentials::setUserName(sample::kMember); }},
        {"empty password", [] { ZTSavedCredentials::setPassword(""); }},
        {"nothing saved", [] { ZTSavedCredentials::remove(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The previous row ruined the saved credentials and the tokens, so each row signs in
        // afresh.
        ASSERT_NO_FATAL_FAILURE(signInAndRelaunch());
        // The token has to be refused as well. With a valid one no sign-in would be needed, and a
        // count of 0 would say nothing about the credentials.
        expireTokens();
        row.spoil();
        auto page = open();
        EXPECT_EQ(signIns(), 0u);
        EXPECT_FALSE(User::defauleUser()->unarchiverUserInfo()->isLogin());
        EXPECT_EQ(page->homeBaseView()->usernameLabel()->text(), "点击登录");
        EXPECT_EQ(page->homeBaseView()->avatarImageView()->image().name(), "default_user_head");
        EXPECT_TRUE(page->btnNotice()->isHidden());
        EXPECT_TRUE(page->searchBtn()->isHidden());
        EXPECT_FALSE(loadingShown());
        // The games are asked for a member, the banner for anyone: signed out, the page makes the
        // second request and not the first.
        EXPECT_EQ(contentAsked("init"), 0u);
        EXPECT_EQ(contentAsked("banner"), 1u);
    }
}

TEST_F(HomePageTest, OfflineTheMemberStaysSignedIn)
{
    ASSERT_NO_FATAL_FAILURE(signInAndRelaunch());
    // Forced after the sign-in, which needs the network, and before the page loads. Being unable
    // to ask must not be taken for a refused token.
    net::Reachability::setForcedStatus(net::Reachability::Status::Unreachable);
    auto page = push<HomeViewController>([](HomeViewController&) {});
    settleAll();

    EXPECT_TRUE(User::defauleUser()->unarchiverUserInfo()->isLogin());
    // No request for the account service reaches the server, neither check nor sign-in, so nothing
    // could have told the page that the member is signed out.
    EXPECT_EQ(server->requests(sandbox::Service::Account).size(), 0u);
    EXPECT_NE(page->homeBaseView()->usernameLabel()->text(), "点击登录");
    EXPECT_FALSE(page->btnNotice()->isHidden());
    EXPECT_FALSE(loadingShown());
}

TEST_F(HomePageTest, TheSignedOutLookShowsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(signInAndRelaunch());
    // Pushed by hand because open() settles the traffic. Nothing may pump between the push and the
    // expectations below, or the check could answer and replace the signed-out look.
    auto page = std::make_shared<HomeViewController>();
    nav->pushViewController(page, false);
    // Before the check has answered.
    EXPECT_EQ(page->homeBaseView()->usernameLabel()->text(), "点击登录");
    EXPECT_EQ(page->homeBaseView()->avatarImageView()->image().name(), "default_user_head");
    EXPECT_TRUE(loadingShown());
    settleAll();
    EXPECT_EQ(page->homeBaseView()->usernameLabel()->text(), "竹影清风");
    EXPECT_FALSE(loadingShown());
}

TEST_F(HomePageTest, BannerRepliesFillTheBlocksOnlyWithThreeItems)
{
    // Builds n entries that differ in their title, 第1项 for the first, so the test can tell which
    // entry went into which block.
    auto items = [](int n) {
        Json list = Json::array();
        for (int i = 1; i <= n; ++i)
            list.push_back({{"thumb", "/uploads/banner/tea_party.jpg"}, {"title", "第" + std::to_string(i) + "项"}});
        return list;
    };
    // The blocks fill when errno is 200, as number or as text, and data is a list of at least
    // three. With five entries the first three are used, in order; two are too few to fill even
    // the first block.
    struct Row {
        const char* name;
        Json reply;
        bool fills;
    } rows[] = {
        {"two items", {{"errno", 200}, {"data", items(2)}}, false},
        {"five items", {{"errno", 200}, {"data", items(5)}}, true},
        {"errno as text", {{"errno", "200"}, {"data", items(3)}}, true},
        {"another errno", {{"errno", 500}, {"data", items(3)}}, false},
        {"data not a list", {{"errno", 200}, {"data", {{"0", items(1)[0]}}}}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The new reply takes the place of the row before, and each row opens a new page, so texts
        // from an earlier row cannot carry over.
        answer(sandbox::Service::Content, "GET", kBannerPath, sandbox::Reply::jsonAsHTML(row.reply));
        auto page = open();
        auto& base = *page->homeBaseView();
        const double height = base.scrollView()->contentSize().height;
        if (!row.fills) {
            EXPECT_EQ(base.bbsItem()->detailText(), "");
            // An unfilled block keeps height 0 and its default picture.
            EXPECT_EQ(base.bbsItem()->itemHeight(), 0);
            EXPECT_EQ(base.bbsItem()->contentImageView()->image().name(), "home_default.jpg");
        } else {
            EXPECT_EQ(base.bbsItem()->detailText(), "第1项");
            EXPECT_EQ(base.conceptItem()->detailText(), "第2项");
            EXPECT_EQ(base.newsfeedItem()->detailText(), "第3项");
            EXPECT_GT(base.bbsItem()->itemHeight(), 0);
        }
        // Whether or not the blocks were filled, the scrolled content must end where the grid
        // ends, so a change of block height has to move both.
        EXPECT_EQ(height, base.collectionView()->frame().maxY());
        // A refused reply must end the refresh as well, or the header would go on spinning.
        EXPECT_FALSE(kit::refreshHeader(*base.scrollView())->isRefreshing());
    }
}

TEST_F(HomePageTest, FailureTextsFollowWhetherAChildScreenCovers)
{
    auto page = open();
    // Posting the notification directly stands for a failed request, so no reply has to be
    // scripted and the page's handler is tested alone.
    auto post = [] {
        fnd::NotificationCenter::defaultCenter().post(ZTBaseRequest::kRequestFailureNotification);
    };
    post();
    EXPECT_EQ(toasts(page->view()), std::vector<std::string>{"获取数据失败"});
    // Time moves on so that the first text is gone; otherwise the list read after the second post
    // would hold both.
    advance(3);
    pump();

    auto child = std::make_shared<ui::ViewController>();
    // Adding the child is what sets isChangeView() and puts the child's view on the page, and with
    // it the failure text changes from a data error to a request to sign in again.
    page->addChildViewController(child);
    EXPECT_TRUE(page->isChangeView());
    EXPECT_EQ(child->view()->superview(), page->view());
    EXPECT_EQ(child->parentViewController(), page);
    post();
    EXPECT_EQ(toasts(page->view()), std::vector<std::string>{"请重新登录"});
    advance(3);
    pump();

    // Only while the page is shown.
    nav->pushViewController(std::make_shared<BaseViewController>(), false);
    settleAll();
    post();
    EXPECT_TRUE(toasts(page->view()).empty());
}

TEST_F(HomePageTest, GridGeometryPerScreen)
{
    // The expected sizes, worked out: 320 wide gives 3 columns of 106.67 by (480 - 128 - 160) / 2
    // = 96; 375 gives 3 of 125; 414 gives 4 of 103.5 by (736 - 128 - 300) / 2 - 40 = 114. Sizes
    // are compared for equality, so the third of 320 is divided as a float rather than rounded
    // here.
    struct Row {
        ui::Size screen;
        double scale;
        int columns;
        ui::Size item;
    } rows[] = {
        {{320, 480}, 2, 3, {static_cast<float>(320) / 3, (480 - 128 - 160) * 0.5}},
        {{375, 667}, 2, 3, {125, 144.5}},
        {{414, 736}, 3, 4, {103.5, (736 - 128 - 300) * 0.5 - 40}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.screen.width);
        // The geometry functions are static and follow the main screen at the time of the call, so
        // no page is opened.
        ui::Screen::main().configure(row.screen, row.scale);
        EXPECT_EQ(HomeViewController::gridColumns(), row.columns);
        EXPECT_EQ(HomeViewController::gridItemSize(), row.item);
    }
    // The screen is shared by the whole process, and without the reset later tests would lay out
    // on the last row's size. The expectations above do not leave the test, so this line is
    // reached even when one fails.
    ui::Screen::main().reset();
}

TEST_F(HomePageTest, SevenGamesMakeThreeRowsUnderTheBlocks)
{
    Json games = Json::array();
    for (int i = 0; i < 7; ++i)
        games.push_back({{"name", "游戏" + std::to_string(i)}, {"status", "1"}, {"img", "/uploads/package/mowei_icon.png"},
                         {"url_scheme", "game" + std::to_string(i)}, {"app_id", "100" + std::to_string(i)}});
    // Set before the page opens, because the games are asked for during its load.
    answerGames(games);
    ASSERT_NO_FATAL_FAILURE(signInAndRelaunch());
    auto page = open();
    auto& base = *page->homeBaseView();
    auto grid = base.collectionView();
    ASSERT_EQ(grid->numberOfItemsInSection(0), 7);
    const ui::Size item = HomeViewController::gridItemSize();
    // 7 games on 3 columns need 3 rows, the last one holding a single tile.
    EXPECT_EQ(grid->frame().height(), 3 * item.height);
    EXPECT_EQ(base.scrollView()->contentSize().height, grid->frame().maxY());
    EXPECT_EQ(grid->frame().minY(), base.newsfeedItem()->frame().maxY() + 3);
    auto last = grid->cellForItem({0, 6});
    ASSERT_TRUE(last);
    // Index 6 on 3 columns is row 6 / 3 = 2, column 0, hence x 0 and a top edge two tiles down.
    EXPECT_EQ(last->frame(), (ui::Rect{0, 2 * item.height, item.width, item.height}));
    EXPECT_EQ(last->backgroundColor(), ui::Color::rgb(11, 11, 12));
}

TEST_F(HomePageTest, TilesMaskAndOpenByStatusAndInstalledScheme)
{
    // The entries mix the forms a field may take: status as text or number, an app_id as number,
    // and one with no app_id. The first is not out yet though its scheme is installed, and the
    // last has a scheme that is never accepted for a game.
    answerGames(Json::array({
        {{"name", "墨维"}, {"status", "0"}, {"url_scheme", "yungexing"}, {"download_id", "304"}, {"app_id", "1078899001"}},
        {{"name", "云歌行"}, {"status", 1}, {"url_scheme", "yungexing"}, {"download_id", "302"}, {"app_id", "1091122334"}},
        {{"name", "青石纪"}, {"status", "1"}, {"url_scheme", "qingshiji"}, {"download_id", "301"}, {"app_id", 1089012345}},
        {{"name", "无下载"}, {"status", "2"}, {"url_scheme", "https"}, {"download_id", "305"}},
    }));
    ASSERT_NO_FATAL_FAILURE(signInAndRelaunch());
    auto page = open();
    auto grid = page->homeBaseView()->collectionView();
    auto tile = [&](int i) { return std::dynamic_pointer_cast<ZTCollectionViewCell>(grid->cellForItem({0, i})); };

    struct Row {
        const char* name;
        int mask; // 1 plus, 0 coming soon, -1 none
    } rows[] = {{"墨维", 0}, {"云歌行", -1}, {"青石纪", 1}, {"无下载", 1}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].name);
        auto cell = tile(i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->gameNameLbl()->text(), rows[i].name);
        // An unmasked tile may have no mask view or a hidden one, and both count as none.
        const bool masked = cell->maskView() && !cell->maskView()->isHidden();
        EXPECT_EQ(masked, rows[i].mask >= 0);
        // Every name reads on the dark grid, a masked one dimmed.
        EXPECT_GE(pgtest::contrast(cell->gameNameLbl()->textColor(), ZTHomeBaseView::backColor()), 4.5);
        EXPECT_EQ(cell->gameNameLbl()->textColor() == ui::Color::white(), !masked);
        if (masked) {
            EXPECT_EQ(cell->maskImageView()->image().name(), rows[i].mask ? "morvex_plus" : "morvex_coming");
        }
        // The replies carry no img, so the default icon stays on each tile.
        EXPECT_EQ(cell->iconImageView()->image().name(), "default_game_icon");
    }

    // Still to come, though installed: its information page.
    ASSERT_TRUE(grid->tapItem({0, 0}));
    settleAll();
    auto info = std::dynamic_pointer_cast<ZTGameInfoViewController>(nav->topViewController());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->game_id(), "304");
    EXPECT_EQ(info->titleName(), "墨维");
    backTo(page);

    // Installed: the game itself.
    ASSERT_TRUE(grid->tapItem({0, 1}));
    // The opened addresses pile up over the test. This one is the first, so the tap on the coming
    // game before it opened nothing.
    EXPECT_EQ(ui::Application::shared().openedURLs(), std::vector<std::string>{"yungexing://"});

    // Not installed: the store's sheet for its id, with the waiting text on it.
    ASSERT_TRUE(grid->tapItem({0, 2}));
    settleAll();
    auto sheet = std::dynamic_pointer_cast<ZTStoreProductViewController>(nav->presentedViewController());
    ASSERT_TRUE(sheet);
    // The page holds on to the sheet it presented and is its delegate, which ties the Done button
    // below to the page.
    EXPECT_EQ(sheet, page->store());
    EXPECT_EQ(sheet->view()->backgroundColor(), ui::Color::rgb(249, 249, 249));
    EXPECT_EQ(sheet->delegate(), page);
    // The item is loaded after a delay of its own and the sheet slides in over time, so the clock
    // has to pass both before the id and the text are read.
    advance(kit::StoreProductViewController::kLoadDelay + ui::ViewController::kPresentDuration);
    pump();
    // The numeric app_id arrives as plain digits, with no exponent or decimal point.
    EXPECT_EQ(kit::StoreProductViewController::loadedItemIds(), std::vector<std::string>{"1089012345"});
    EXPECT_EQ(toasts(sheet->view()), std::vector<std::string>{"正在跳转appstore，请耐心等候"});
    ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "partner-store-sheet.png"));
    sheet->pressDone();
    advance(ui::ViewController::kPresentDuration);
    pump();
    EXPECT_FALSE(nav->presentedViewController());

    // A refused scheme counts as not installed; without an id there is no sheet.
    ASSERT_TRUE(grid->tapItem({0, 3}));
    pump();
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_EQ(toasts(page->view()), std::vector<std::string>{"暂无下载信息"});
    // Still the one address from the second tile: neither the store sheet nor the refused scheme
    // opened anything.
    EXPECT_EQ(ui::Application::shared().openedURLs().size(), 1u);
}

// gameAddress() takes a bare scheme, a letter followed by letters, digits, "+", "-" or ".", and
// adds "://". Web, phone and mail schemes are refused whatever their case, and so is text that
// already holds an address, a space, a leading digit or nothing.
TEST_F(HomePageTest, OnlyBareSchemesOpenAndOnlyWhenInstalled)
{
    struct Row {
        const char* scheme;
        std::optional<std::string> address;
    } rows[] = {
        {"qingshiji", "qingshiji://"}, {"x-y.z+1", "x-y.z+1://"}, {"https", std::nullopt}, {"HTTP", std::nullopt},
        {"tel", std::nullopt},         {"mailto", std::nullopt},   {"a://b", std::nullopt}, {"1abc", std::nullopt},
        {"", std::nullopt},            {"ab c", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.scheme);
        EXPECT_EQ(HomeViewController::gameAddress(row.scheme), row.address);
    }
    auto page = open();
    // https and tel are listed as installed so that their refusal below comes from the rule for
    // schemes, not from a missing app.
    ui::Application::shared().setInstalledSchemes({"yungexing", "https", "tel"});
    for (const char* refused : {"https", "tel", "a://b"}) {
        EXPECT_FALSE(page->canOpenAppwithUrlScheme(refused)) << refused;
        page->openGame(refused);
    }
    EXPECT_FALSE(page->canOpenAppwithUrlScheme("qingshiji"));
    ui::Application::shared().setInstalledSchemes({"qingshiji"});
    EXPECT_TRUE(page->canOpenAppwithUrlScheme("qingshiji"));
    page->openGame("qingshiji");
    // The refused calls of openGame() are checked here too: had one got through, its address would
    // stand before this one.
    EXPECT_EQ(ui::Application::shared().openedURLs(), std::vector<std::string>{"qingshiji://"});
}

TEST_F(HomePageTest, NoticeFlagReadsAsText)
{
    ASSERT_NO_FATAL_FAILURE(signInAndRelaunch());
    // The flag is read as text whatever its JSON type. "Yes", "true" and a nonzero number set it,
    // even "-01" with its sign and leading zero; 0 in either form and a missing field do not.
    struct Row {
        const char* name;
        Json extra;
        bool notice;
    } rows[] = {
        {"number 1", {{"msg_status", 1}}, true},   {"text 0", {{"msg_status", "0"}}, false},
        {"Yes", {{"msg_status", "Yes"}}, true},     {"true", {{"msg_status", "true"}}, true},
        {"-01", {{"msg_status", "-01"}}, true},     {"number 0", {{"msg_status", 0}}, false},
        {"none", Json::object(), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        answerGames(Json::array(), row.extra);
        // A new model for each row starts without a flag, so a true from the row before cannot
        // pass for this one. The callback is set before the request, and the wait keeps `changed`
        // alive until it has run.
        ZTHomePageModel model;
        bool changed = false;
        model.homePageClient()->softwareDataChanged = [&changed] { changed = true; };
        model.requestForSoftwareData();
        ASSERT_TRUE(waitFor([&] { return changed; }));
        EXPECT_EQ(model.isHaveNotice(), row.notice);
        EXPECT_EQ(model.numberOfItemsInSection(0), 0);
    }
    // A dictionary where the list belongs: no tiles.
    answerGames({{"a", {{"name", "x"}}}});
    ZTHomePageModel model;
    bool changed = false;
    model.homePageClient()->softwareDataChanged = [&changed] { changed = true; };
    model.requestForSoftwareData();
    ASSERT_TRUE(waitFor([&] { return changed; }));
    // The malformed list still reports a change and counts as empty, and asking for a title past
    // its end gives an empty text.
    EXPECT_EQ(model.numberOfItemsInSection(0), 0);
    EXPECT_EQ(model.cellGameTitleAtIndexPath({0, 0}), "");
}

TEST_F(HomePageTest, TapsOpenTheirScreensSignedInOrTheSignInSignedOut)
{
    auto page = open();
    // A signed-in member gets the screen itself, a signed-out one the sign-in. The community also
    // needs a nickname and sends a member without one to choose it first. The bell signed out
    // opens no screen, so it is tested after the table.
    struct Row {
        const char* name;
        void (HomeViewController::*action)();
        bool signedIn;
        bool setNick;
        const char* screen;
    } rows[] = {
        {"avatar", &HomeViewController::quitLoginAction, true, true, "ZTUserCenterViewController"},
        {"avatar signed out", &HomeViewController::quitLoginAction, false, true, "ZTNewLoginViewController"},
        {"community", &HomeViewController::dashBoardClick, true, true, "ZTColumnViewController"},
        {"community without nick", &HomeViewController::dashBoardClick, true, false, "ZTNickChangeViewController"},
        {"community signed out", &HomeViewController::dashBoardClick, false, true, "ZTNewLoginViewController"},
        {"store", &HomeViewController::conceptClick, true, true, "ZTStoreViewController"},
        {"store signed out", &HomeViewController::conceptClick, false, true, "ZTNewLoginViewController"},
        {"news", &HomeViewController::newsfeedClick, true, true, "ZTNewsFeedViewController"},
        {"news signed out", &HomeViewController::newsfeedClick, false, true, "ZTNewLoginViewController"},
        {"bell", &HomeViewController::noticeClick, true, true, "ZTNoticeViewController"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The state is written straight into the user and archived, which spares a sign-in for
        // each row. A missing token is what makes the row signed out; the userId stays set.
        auto user = User::defauleUser();
        user->userId = "1001";
        user->userToken = row.signedIn ? std::optional<std::string>("token-for-tests") : std::nullopt;
        ASSERT_TRUE(user->archive());
        gBindedUser.replace({{"id", sample::kMemberCommunityId}, {"is_setnick", row.setNick ? "1" : "0"}});
        ((*page).*row.action)();
        EXPECT_EQ(top(), row.screen);
        backTo(page);
    }
    // The bell of a signed-out member only goes away.
    User::cleanUserInfo();
    // Shown by hand first, so that finding it hidden afterwards is the work of the tap.
    page->btnNotice()->setHidden(false);
    page->noticeClick();
    EXPECT_EQ(nav->topViewController(), page);
    EXPECT_TRUE(page->btnNotice()->isHidden());
}

TEST_F(HomePageTest, PullingDownAsksForBlocksAndGamesAgain)
{
    ASSERT_NO_FATAL_FAILURE(signInAndRelaunch());
    auto page = open();
    ASSERT_EQ(contentAsked("banner"), 1u);
    ASSERT_EQ(contentAsked("init"), 1u);
    auto header = kit::refreshHeader(*page->homeBaseView()->scrollView());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->stateLabel()->textColor(), ui::Color::white());
    EXPECT_EQ(header->activityIndicatorView()->style(), ui::ActivityIndicatorStyle::White);
    header->beginRefreshing();
    // The header runs its action once its animation is over. Without moving the clock, settleAll()
    // would find nothing running and return before the new requests were made.
    advance(kit::RefreshComponent::kFastAnimationDuration);
    settleAll();
    EXPECT_EQ(contentAsked("banner"), 2u);
    EXPECT_EQ(contentAsked("init"), 2u);
    EXPECT_FALSE(header->isRefreshing());
}

} // namespace
