// A game's page against the sandbox's games: the request, the page in the
// game's colours with its pictures, the poster's video, the viewer opened at
// the tapped screenshot, answers that change nothing, the developer opener's
// game id, and the page and viewer as PNGs.
#include "app/partner/ZTDetailViewController.h"
#include "app/partner/ZTGameInfoViewController.h"
#include "app/partner/ZTInfoBaseCell.h"
#include "app/partner/ZTInfoContentCell.h"
#include "app/partner/ZTInfoMoreCell.h"
#include "app/partner/ZTInfoRemarkCell.h"
#include "app/service/entity/ZTGameInfo.h"
#include "app/shell/categories/UIColor+RWColor.h"

#include "platform/kit/MoviePlayer.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenOpener.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/support/ScreenStackTest.h"
#include "tests/support/Snapshots.h"

namespace {

using ui::testing::EventDriver;

// Opens game pages on a navigation stack and waits for their content, so that each test starts
// from a page that is loaded and laid out.
class GameInfoPageTest : public pgtest::ScreenStackTest {
protected:
    void SetUp() override
    {
        pgtest::ScreenStackTest::SetUp();
        // Makes the page known by name to the screen opener, which the developer opener's test
        // relies on.
        registerGameInfoScreens();
    }

    // Pushes a page and returns once its answer and pictures are in. The title given here differs
    // from every game's name, so a test can tell which of the two the title label shows.
    std::shared_ptr<ZTGameInfoViewController> open(const std::string& gameId)
    {
        auto page = push<ZTGameInfoViewController>([&](ZTGameInfoViewController& p) {
            p.setGame_id(gameId);
            p.setTitleName("开场时的名字");
        });
        pictures();
        return page;
    }
    // Until the pictures asked for have arrived and the rows are laid out.
    void pictures()
    {
        // Both counts are needed: before the page's answer arrives no picture has been asked for,
        // so the download count alone could read zero too early.
        waitFor([] { return kit::ImageManager::shared().runningDownloads() == 0 && net::runningTaskCount() == 0; });
        pump();
        window->layoutIfNeeded();
    }
    // Picks out the requests for a game's record by their action, since other requests to the
    // content service can go through the same index.php.
    std::vector<sandbox::RecordedRequest> gameRequests() const
    {
        std::vector<sandbox::RecordedRequest> out;
        for (auto& r : server->requests(sandbox::Service::Content, "index.php"))
            if (r.param("a") == "show")
                out.push_back(r);
        return out;
    }
    // The cell at a row of section 0, or null if there is none or it is of another class. Callers
    // assert on it before use.
    template <class Cell>
    static std::shared_ptr<Cell> rowOf(ZTGameInfoViewController& page, int row)
    {
        return std::dynamic_pointer_cast<Cell>(page.tableview()->cellForRow({0, row}));
    }
    // Null both when nothing is presented and when something else is, such as the movie player.
    std::shared_ptr<ZTDetailViewController> presentedViewer() const
    {
        return std::dynamic_pointer_cast<ZTDetailViewController>(nav->presentedViewController());
    }
    // Without animation, so the clock needn't be advanced before the next screen is presented.
    void dismissViewer()
    {
        nav->dismissViewController(false);
        pump();
    }
};

TEST_F(GameInfoPageTest, AComingSoonGameInItsOwnColours)
{
    auto page = open("304");
    const auto asked = gameRequests();
    // Exactly one request: opening the page must not ask twice.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].param("download_id"), "304");

    ASSERT_TRUE(page->gameinfo());
    EXPECT_EQ(page->titleLabel()->text(), "墨维");
    // The record's name goes to the label only; the name given at opening stays in its property.
    EXPECT_EQ(page->titleName(), "开场时的名字");
    EXPECT_EQ(page->view()->backgroundColor(), ui::Color::white());
    EXPECT_EQ(page->barView()->frame(), (ui::Rect{0, 0, 375, 64}));
    EXPECT_EQ(page->barView()->backgroundColor(), ui::Color::rgb(11, 11, 12));
    EXPECT_EQ(page->titleLabel()->textColor(), ui::Color::white());
    EXPECT_EQ(page->titleLabel()->font().pointSize(), 16);
    // 88 points are kept free on either side: 375 - 176 leaves 199, centred at 187.5, the middle
    // of the screen.
    EXPECT_EQ(page->titleLabel()->frame(), (ui::Rect{88, 20, 375 - 176, 44}));
    EXPECT_EQ(page->tableview()->frame(), (ui::Rect{0, 64, 375, 603}));
    EXPECT_EQ(page->tableview()->backgroundColor(), RWColor::colorWithHex("f7f3ea", 1));
    EXPECT_EQ(page->tableview()->estimatedRowHeight(), 100);
    ASSERT_EQ(page->tableview()->tableHeaderView(), page->headerView());
    // The header is as wide as the screen and 9/16 as high: 375 * 9 / 16 = 210.9375.
    EXPECT_EQ(page->headerView()->frame().size, (ui::Size{375, 210.9375}));
    EXPECT_EQ(page->headerView()->image().pixelSize(), (ui::Size{750, 420}));

    auto base = rowOf<ZTInfoBaseCell>(*page, 0);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->sizeLabel()->text(), "安装包：702Mb");
    EXPECT_EQ(base->downNumber()->text(), "下载量：3352732");
    // Looks for the text on the screen as well, because a label can hold its text and still not be
    // shown.
    EXPECT_TRUE(EventDriver::findByText("下载量：3352732")) << "the download count shows";
    EXPECT_EQ(base->logoView()->image().pixelSize(), (ui::Size{120, 120}));
    auto remark = rowOf<ZTInfoRemarkCell>(*page, 1);
    ASSERT_TRUE(remark);
    EXPECT_EQ(remark->delegate(), page);
    // The video's poster and two screenshots; the poster comes first.
    ASSERT_EQ(remark->pictures().size(), 3u);
    // Each decoded at the size it is drawn, as large in points as its source (within 1%).
    for (const auto& picture : remark->pictures()) {
        EXPECT_NEAR(picture->image().size().width, 960, 9.6);
        EXPECT_NEAR(picture->image().size().height, 540, 5.4);
    }
    ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "game-page-landscape.png"));

    // Scrolls to the very end so that the lower rows have cells to look up, then waits again for
    // whatever the scrolling asked for.
    page->tableview()->setContentOffset({0, page->tableview()->maximumContentOffset().y});
    pictures();
    auto summary = rowOf<ZTInfoContentCell>(*page, 2);
    ASSERT_TRUE(summary);
    // This game's record leaves the text open, so the row shows the placeholder.
    EXPECT_EQ(summary->contentLabel()->text(), "尚未更新");
    auto more = rowOf<ZTInfoMoreCell>(*page, 4);
    ASSERT_TRUE(more);
    EXPECT_EQ(more->modelLabel()->text(), "尚未更新");
    EXPECT_EQ(more->languageLabel()->text(), "简体中文");
    EXPECT_TRUE(EventDriver::findByText("角色“沈砚”背景故事公开"));
    ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "game-page-landscape-end.png"));
}

TEST_F(GameInfoPageTest, AGameWithUprightScreenshots)
{
    auto page = open("301");
    EXPECT_EQ(page->titleLabel()->text(), "青石纪");
    auto remark = rowOf<ZTInfoRemarkCell>(*page, 1);
    ASSERT_TRUE(remark);
    ASSERT_EQ(remark->pictures().size(), 4u);
    // Upright pictures are 375 high and 9/16 as wide: 375 * 9 / 16 = 210.9375.
    EXPECT_EQ(remark->pictures()[1]->frame().size, (ui::Size{210.9375, 375}));
    // Decoded at the size it is drawn, as large in points as its source (within 1%).
    EXPECT_NEAR(remark->pictures()[1]->image().size().width, 540, 5.4);
    EXPECT_NEAR(remark->pictures()[1]->image().size().height, 960, 9.6);
    ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "game-page-portrait.png"));
}

TEST_F(GameInfoPageTest, ThePosterPlaysTheVideoAndScreenshotsOpenTheViewerAtThemselves)
{
    auto page = open("304");
    auto remark = rowOf<ZTInfoRemarkCell>(*page, 1);
    ASSERT_TRUE(remark);
    // A reference into the cell's own list, valid because `remark` keeps the cell alive through
    // the taps below.
    const auto& pictures = remark->pictures();
    ASSERT_EQ(pictures.size(), 3u);

    // The first picture is the poster, so this tap has to bring up the player and not the viewer.
    ASSERT_TRUE(EventDriver::tap(pictures[0]));
    auto player = kit::MoviePlayerViewController::front();
    ASSERT_TRUE(player);
    // The record's video path is relative. The expected address is the service's base without its
    // trailing "index.php", with the path put in its place.
    EXPECT_EQ(player->moviePlayer()->contentURL(),
              server->baseURL(sandbox::Service::Content).substr(0, server->baseURL(sandbox::Service::Content).size() -
                                                                      std::string("index.php").size()) +
                  "uploads/package/mowei_trailer.mp4");
    EXPECT_TRUE(player->moviePlayer()->isPreparedToPlay());
    EXPECT_EQ(player->moviePlayer()->controlStyle(), kit::MovieControlStyle::Fullscreen);
    EXPECT_EQ(nav->presentedViewController(), player);
    player->pressDone();
    // The dismissal is animated: the player counts as presented until that time has passed, so the
    // clock moves on before the check.
    advance(ui::ViewController::kPresentDuration);
    pump();
    EXPECT_FALSE(nav->presentedViewController());

    // Pairs a picture's place in the strip with the index the viewer should open at. The poster
    // takes place 0 but isn't among the viewer's pictures, so strip picture 2 opens at index 1.
    struct Case {
        std::size_t picture;
        std::int64_t index;
    } cases[] = {{1, 0}, {2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // Pictures start 365 points apart, so picture 2 needs an offset of 730 to be in view for
        // the tap.
        remark->imageScroll()->setContentOffset({365.0 * static_cast<double>(c.picture), 0});
        ASSERT_TRUE(EventDriver::tap(pictures[c.picture]));
        auto viewer = presentedViewer();
        ASSERT_TRUE(viewer);
        EXPECT_EQ(viewer->currentIndex(), c.index);
        EXPECT_TRUE(viewer->isNeedRotate());
        // The viewer gets the screenshots' paths only, without the poster, which is what shifts
        // its index by one.
        EXPECT_EQ(viewer->showImages(), (std::vector<std::string>{"/uploads/package/mowei_1.jpg",
                                                                   "/uploads/package/mowei_2.jpg"}));
        // One finished viewer is enough for the turned picture and its PNG; the other round checks
        // only what is set at opening.
        if (c.index == 0) {
            advance(ui::ViewController::kPresentDuration);
            waitFor([] { return kit::ImageManager::shared().runningDownloads() == 0; });
            pump();
            // Landscape shots turned upright.
            const ui::Size shown = viewer->pictures()[0]->image().pixelSize();
            // Turned upright, the height is 960 / 540 = 1.78 times the width; unturned it would be
            // 0.56.
            EXPECT_NEAR(shown.height / shown.width, 960.0 / 540, 0.01);
            ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "game-viewer-rotated.png"));
        }
        // Clears the way for the next tap, which presents a new viewer on the same navigation
        // controller.
        dismissViewer();
    }

    // Without a video the first screenshot is the first of the viewer.
    nav->popToRootViewController(false);
    // This game has no video, so no poster shifts the count: strip picture 0 is viewer index 0.
    auto other = open("303");
    auto single = rowOf<ZTInfoRemarkCell>(*other, 1);
    ASSERT_TRUE(single);
    ASSERT_EQ(single->pictures().size(), 1u);
    ASSERT_TRUE(EventDriver::tap(single->pictures()[0]));
    auto viewer = presentedViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->currentIndex(), 0);
    EXPECT_FALSE(viewer->isNeedRotate());
    advance(ui::ViewController::kPresentDuration);
    waitFor([] { return kit::ImageManager::shared().runningDownloads() == 0; });
    pump();
    const ui::Size shown = viewer->pictures()[0]->image().pixelSize();
    // The same ratio as for the turned picture, here reached with rotation off because the
    // screenshot is upright already.
    EXPECT_NEAR(shown.height / shown.width, 960.0 / 540, 0.01);
    ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "game-viewer-upright.png"));
}

TEST_F(GameInfoPageTest, AnswersWithoutAGameChangeNothing)
{
    // Answers that arrive but hold no game: an empty list, a string in place of the list, and a
    // failure given both in the envelope and as the HTTP status.
    struct Case {
        const char* name;
        sandbox::Reply reply;
    } cases[] = {
        {"empty data", sandbox::Reply::jsonAsHTML(sandbox::contentEnvelope(sandbox::Json::array()))},
        {"data not a list", sandbox::Reply::jsonAsHTML(sandbox::contentEnvelope("nothing"))},
        {"a failure", sandbox::Reply::jsonAsHTML(sandbox::contentEnvelope(nullptr, 500), 500)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round replaces the route before the page opens. The handler holds its own copy of
        // the reply, so it doesn't depend on the loop's variables.
        server->route(sandbox::Service::Content, "GET", "index.php?m=package&c=index&a=show",
                      [reply = c.reply](const sandbox::RecordedRequest&, sandbox::Sandbox&) { return reply; });
        auto page = open("304");
        // One request per round, so a failed answer isn't asked for again. The count holds because
        // the log is emptied at the end of every round.
        EXPECT_EQ(gameRequests().size(), 1u);
        EXPECT_FALSE(page->gameinfo());
        // The title stays empty; the name given at opening doesn't step in for the missing one.
        EXPECT_EQ(page->titleLabel()->text(), "");
        EXPECT_EQ(page->tableview()->tableHeaderView(), page->headerView());
        // The rows exist without a record and show their placeholders, and the strip has no
        // pictures.
        EXPECT_EQ(rowOf<ZTInfoBaseCell>(*page, 0)->nameLabel()->text(), "尚未更新");
        EXPECT_EQ(rowOf<ZTInfoRemarkCell>(*page, 1)->countPage(), 0);
        server->clearLog();
    }

    // No game given: nothing is asked.
    auto page = open("");
    // The last round emptied the log, so anything found here would come from this page.
    EXPECT_TRUE(gameRequests().empty());
    EXPECT_FALSE(page->gameinfo());
}

TEST_F(GameInfoPageTest, TheDeveloperOpenerHandsTheGameId)
{
    // A fresh stack with a single root, so a count of 1 after the refused call shows that nothing
    // was pushed.
    nav = ui::NavigationController::withRoot(std::make_shared<BaseViewController>());
    window->setRootViewController(nav);
    pump();
    std::string error;
    // An unknown value name refuses the whole call: it returns false, explains itself through
    // `error` and opens no screen.
    EXPECT_FALSE(ui::openRegisteredScreen("ZTGameInfoViewController", "Home", &error, {{"download", "302"}}));
    EXPECT_EQ(error, "\"ZTGameInfoViewController\" takes no value \"download\"");
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    ASSERT_TRUE(ui::openRegisteredScreen("ZTGameInfoViewController", "Home", &error, {{"game_id", "302"}}));
    // Lets the opening transition finish and the answer arrive before the top controller and its
    // title are read.
    advance(ui::ViewController::kPresentDuration);
    settle();
    auto page = std::dynamic_pointer_cast<ZTGameInfoViewController>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->game_id(), "302");
    // The name comes from the record of game 302, so the id was set early enough for the page's
    // request to use it.
    EXPECT_EQ(page->titleLabel()->text(), "云歌行");
}

} // namespace
