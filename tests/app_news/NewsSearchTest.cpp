// The news search against the sandbox: what a search sends, the hits as
// their pages arrive (a pull-up goes on with the search shown, a failed page
// is asked again), a search without hits, and the reading count a hit gains
// when it is opened.
#include "app/partner/ZTWebViewController.h"
#include "app/partner/news/ZTNewsFeedListModel.h"
#include "app/partner/news/ZTNewsTableViewCell.h"
#include "app/partner/news/ZTSearchTable.h"
#include "app/partner/news/ZTSearchViewController.h"
#include "app/service/ZTConfig.h"
#include "app/service/client/ZTNewsFeedClient.h"
#include "app/shell/kit/HUDView+QX.h"
#include "app/shell/kit/VQActivityIndicatorView.h"
#include "app/shell/views/ZTPromptView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/Refresh.h"
#include "platform/kit/WebView.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/support/ScreenStackTest.h"
#include "tests/support/Snapshots.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using sandbox::Json;
using sandbox::Service;
using ui::testing::EventDriver;

// Drives the real search screen on the navigation stack of ScreenStackTest. A test opens the
// screen, acts through its field, button or table, settles, and then compares the rows and
// messages shown with the requests the sandbox recorded.
class NewsSearchTest : public pgtest::ScreenStackTest {
protected:
    void SetUp() override
    {
        // The loader captures this, so it must not outlive the fixture; the hooks in
        // ResetHooks.cpp set it back to null between tests.
        ScreenStackTest::SetUp();
        registerContentWebScreen();
        // Article pages are only recorded: they never answer.
        kit::WebView::setPageLoaderForTesting(
            [this](const kit::URLRequest& request, kit::WebView::PageAnswer) { pages.push_back(request.url); });
    }
    std::shared_ptr<ZTSearchViewController> open()
    {
        // Does not settle, so a test can look at the screen as pushed and settle itself before it
        // counts requests.
        return push<ZTSearchViewController>([](ZTSearchViewController&) {});
    }
    // Types the text into the empty field and presses the keyboard's search key.
    void search(ZTSearchViewController& screen, std::string_view text)
    {
        // Typing adds to the field, so a second search in one test would otherwise send both texts
        // joined.
        screen.searchTxtField()->setText("");
        // A failed ASSERT leaves only this helper, and the calling test runs on with the old rows.
        ASSERT_TRUE(screen.searchTxtField()->becomeFirstResponder());
        ASSERT_TRUE(EventDriver::type(text));
        ASSERT_TRUE(EventDriver::pressReturn());
        settle();
    }
    // The searches sent: (text, page), in order.
    std::vector<std::pair<std::string, std::string>> searches() const
    {
        std::vector<std::pair<std::string, std::string>> sent;
        // index.php is shared by several actions, so only requests with a=search count. A missing
        // parameter becomes "?" and shows up as a plain mismatch in the comparison.
        for (const auto& request : server->requests(Service::Content, "index.php"))
            if (request.param("a") == "search")
                sent.emplace_back(request.param("search").value_or("?"), request.param("page").value_or("?"));
        return sent;
    }
    void pullUp(ZTSearchViewController& screen)
    {
        // Calls the screen's own handler instead of dragging the footer, then waits for the page.
        screen.pullUp();
        settle();
    }
    static int rows(ZTSearchViewController& screen) { return screen.tableView()->numberOfRowsInSection(0); }
    static std::string title(ZTSearchViewController& screen, int row)
    {
        // The "?" stands for a row without a news cell, so the comparison fails with a readable
        // value instead of a null access.
        auto cell = std::dynamic_pointer_cast<ZTNewsTableViewCell>(screen.tableView()->cellForRow({0, row}));
        return cell ? cell->contentLabel()->text() : "?";
    }
    static bool boxShown(ZTSearchViewController& screen)
    {
        // The indicator is shared by the whole app, so a box alone proves nothing: it must also
        // sit in this screen's view.
        const auto& box = VQActivityIndicatorView::sharedIndicator()->indicatorBox();
        return box && box->superview() == screen.view();
    }
    void failNext()
    {
        // The value 1 covers a single request: in the paging test the pull-up after the failed one
        // is answered again.
        server->withState([](Json& state) { state["content"]["fail_next"] = 1; });
    }

    // Article addresses in the order the web views asked for them, which tells how many article
    // pages were opened.
    std::vector<std::string> pages;
};

TEST_F(NewsSearchTest, TheSceneAndNothingSearchedAtLoad)
{
    auto screen = open();
    auto title = std::dynamic_pointer_cast<ui::Label>(screen->navigationbar()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "搜索资讯");
    const double width = screen->view()->bounds().width();
    // The box ends at 10 + width - 80 = width - 70 and the button starts at width - 64, so 6 lie
    // between them; the button ends 10 from the right edge, as the box starts 10 from the left.
    EXPECT_EQ(screen->baseSearchView()->frame(), (ui::Rect{10, 72, width - 80, 32}));
    EXPECT_EQ(screen->searchBtn()->frame(), (ui::Rect{width - 64, 72, 54, 32}));
    EXPECT_EQ(screen->tableView()->frame().y(), 112);
    EXPECT_EQ(screen->baseSearchView()->layer().cornerRadius, 5);
    EXPECT_EQ(screen->baseSearchView()->layer().borderColor, ZTSearchViewController::boxBorderColor());
    EXPECT_EQ(screen->searchTxtField()->returnKeyType(), ui::ReturnKeyType::Search);
    EXPECT_FALSE(screen->promptView()->isHidden());
    // Settling first gives a request sent late during loading the time to be recorded, or the
    // empty list would prove little.
    settle();
    EXPECT_TRUE(searches().empty());
}

TEST_F(NewsSearchTest, AnEmptyFieldIsRefusedAndBlanksAreSearched)
{
    auto screen = open();
    // The field has not been touched, so the tap meets the check for empty text, which must answer
    // with a message before the box or a request starts.
    ASSERT_TRUE(EventDriver::tap(screen->searchBtn()));
    settle();
    EXPECT_EQ(shownTexts(screen->view()), (std::vector<std::string>{"请输入搜索内容"}));
    EXPECT_TRUE(searches().empty());
    EXPECT_FALSE(boxShown(*screen));

    // Two blanks are not empty text: they pass that check and reach the service unchanged.
    search(*screen, "  ");
    EXPECT_EQ(searches(), (std::vector<std::pair<std::string, std::string>>{{"  ", "1"}})) << "not trimmed";
    EXPECT_FALSE(screen->searchTxtField()->isFirstResponder());
}

TEST_F(NewsSearchTest, HitsPageOnWithTheSearchShownAndAFailedPageIsAskedAgain)
{
    auto screen = open();
    screen->searchTxtField()->setText("《");
    // The button's action without a tap: a tap runs the loop, and the
    // sandbox may answer within it.
    screen->searchBtn()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(boxShown(*screen)) << "the box until the first page";
    settle();
    EXPECT_FALSE(boxShown(*screen));
    // One page holds five hits, which is the unit for the row counts below: 5, 10, 15.
    EXPECT_EQ(rows(*screen), 5);
    EXPECT_TRUE(screen->promptView()->isHidden());
    EXPECT_EQ(title(*screen, 0), "《墨维 & 岱澜》跨界联动今日开启，限定皮肤免费领");

    // The field changes, but a pull-up goes on with the search shown.
    screen->searchTxtField()->setText("青石纪");
    pullUp(*screen);
    EXPECT_EQ(rows(*screen), 10);
    // Set after page 2 has arrived, so the failure hits the request for page 3.
    failNext();
    pullUp(*screen);
    EXPECT_EQ(rows(*screen), 10) << "a failed page keeps the hits";
    EXPECT_EQ(shownTexts(screen->view()), (std::vector<std::string>{"查询失败请重试"}));
    // The footer has to stop on failure too, or it would stay busy after a page that never came.
    EXPECT_FALSE(kit::refreshFooter(*screen->tableView())->isRefreshing());
    // Moves the clock past the life of the failure message, so that it cannot linger into the
    // check for no messages at the end.
    advance(QX::kShortMessageSeconds + 1);
    pullUp(*screen);
    EXPECT_EQ(rows(*screen), 15);
    // Page 3 appears twice because the failed request did not move the page on. Counting up before
    // the answer would make the last entry page 4 and lose five hits.
    EXPECT_EQ(searches(), (std::vector<std::pair<std::string, std::string>>{
                              {"《", "1"}, {"《", "2"}, {"《", "3"}, {"《", "3"}}));

    // A pull-down searches the field afresh; its pull-ups go on with it.
    screen->pullDown();
    settle();
    // The first page of the new search replaces the 15 rows instead of joining them.
    EXPECT_EQ(rows(*screen), 5);
    EXPECT_EQ(title(*screen, 0), "《青石纪》新版本“春山行”上线，全新副本抢先看");
    pullUp(*screen);
    // This search has seven hits in all, so its second page adds only two.
    EXPECT_EQ(rows(*screen), 7);
    EXPECT_EQ(searches().back(), (std::pair<std::string, std::string>{"青石纪", "2"}));
    pullUp(*screen);
    EXPECT_EQ(rows(*screen), 7) << "past the last hit nothing is added";
    // An empty further page is not an error and must not bring up the message for a search without
    // hits.
    EXPECT_TRUE(shownTexts(screen->view()).empty());
}

TEST_F(NewsSearchTest, APageOfAnEarlierSearchNeverJoinsTheHitsOfANewOne)
{
    // Five hits a page named by their search; the first page 2 of "《" waits.
    auto holdOld = std::make_shared<std::atomic<bool>>(true);
    // Replaces the sandbox's own search with made-up hits whose titles carry their search and
    // page, so a row that strayed in from another reply can be told by its text.
    server->route(Service::Content, "GET", "index.php?m=article&c=index&a=search",
                  [holdOld](const sandbox::RecordedRequest& request, sandbox::Sandbox&) {
                      const std::string text = request.param("search").value_or("?");
                      const std::string page = request.param("page").value_or("?");
                      Json hits = Json::array();
                      for (int i = 1; i <= 5; ++i)
                          hits.push_back(Json{{"title", text + " 第" + page + "页第" + std::to_string(i) + "条"}});
                      auto reply = sandbox::Reply::jsonAsHTML(sandbox::contentEnvelope(hits));
                      // The exchange is reached only when text and page both match, and it gives
                      // true just once. Page 1 therefore does not use up the hold, and any later
                      // page 2 of the same text is answered at once.
                      reply.hold = text == "《" && page == "2" && holdOld->exchange(false);
                      return reply;
                  });
    auto screen = open();
    search(*screen, "《");
    ASSERT_EQ(rows(*screen), 5);
    screen->pullUp();
    // Waits for the request to be recorded and does not settle, because its reply is held back and
    // the task stays open.
    ASSERT_TRUE(waitFor([&] { return searches().size() == 2; }));
    // A new search answered before the old search's next page.
    screen->searchTxtField()->setText("青石纪");
    screen->search_action();
    // Three searches recorded with one task still running means that the new search has its answer
    // while the old page 2 is the one left open.
    ASSERT_TRUE(waitFor([&] { return searches().size() == 3 && net::runningTaskCount() == 1; }));
    // Lets the loop deliver the new first page before the old reply is released, which fixes the
    // order the test is about.
    pump();
    server->releaseHeldReplies();
    settle();
    ASSERT_EQ(rows(*screen), 5);
    // rfind with position 0 can match only at the start, so a result of 0 means the title begins
    // with the new search and its page 1.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(title(*screen, row).rfind("青石纪 第1页", 0), 0u) << title(*screen, row);
    // The late reply must not raise the page number either: at 2, the next pull-up would ask for
    // page 3 and skip five hits.
    EXPECT_EQ(screen->searchModel()->searchPage(), 1);

    pullUp(*screen);
    EXPECT_EQ(searches().back(), (std::pair<std::string, std::string>{"青石纪", "2"}));
    EXPECT_EQ(rows(*screen), 10);
}

TEST_F(NewsSearchTest, ASearchWithoutHitsSaysSoOverTheEmptyState)
{
    auto screen = open();
    // Fills the table first, so the empty result has to clear real rows and bring back the prompt
    // hidden by the hits.
    search(*screen, "青石纪");
    ASSERT_EQ(rows(*screen), 5);
    search(*screen, "无此内容");
    EXPECT_EQ(rows(*screen), 0);
    EXPECT_TRUE(screen->tableView()->visibleCells().empty());
    EXPECT_FALSE(screen->promptView()->isHidden());
    EXPECT_EQ(shownTexts(screen->view()), (std::vector<std::string>{"未搜索到相关内容"}));
    EXPECT_FALSE(boxShown(*screen));
    pullUp(*screen);
    // Both entries are the typed searches; the pull-up on an empty list sent none.
    EXPECT_EQ(searches().size(), 2u) << "nothing listed: no next page";
}

TEST_F(NewsSearchTest, AnOpenedHitCountsOneMoreReadingWithoutARequest)
{
    // The reading count comes once as a number and once as a string; both have to be read, and the
    // string one has to be counted up.
    answer(Service::Content, "GET", "index.php?m=article&c=index&a=search",
           sandbox::Reply::jsonAsHTML(sandbox::contentEnvelope(Json::array({
               Json{{"title", "青石纪一"}, {"read_count", 3}, {"url", "/index.php?m=article&c=index&a=show&id=1"}},
               Json{{"title", "青石纪二"}, {"read_count", "7"}, {"url", "/index.php?m=article&c=index&a=show&id=2"}},
           }))));
    auto screen = open();
    search(*screen, "青石纪");
    // Taken after the search, so that whatever opening a hit might send shows as a difference.
    const auto sent = server->requests().size();
    // Opens the same hit twice: 7 becomes 8, then 9, so the raised count is kept in the hit and
    // not just drawn on the cell.
    for (const std::string expected : {"8", "9"}) {
        screen->didSelectRow(*screen->tableView(), {0, 1});
        settle();
        auto cell = std::dynamic_pointer_cast<ZTNewsTableViewCell>(screen->tableView()->cellForRow({0, 1}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->viewedLabel()->text(), expected);
        auto page = std::dynamic_pointer_cast<ZTWebViewController>(nav->topViewController());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->titleStr(), "最新资讯");
        EXPECT_TRUE(page->showLoadingView());
        EXPECT_TRUE(page->isConcept());
        // The hit carries only a path; the web screen must get the full address that ZTConfig
        // builds from it.
        EXPECT_EQ(page->urlString(), *ZTConfig::contentAddress("/index.php?m=article&c=index&a=show&id=2"));
        // Returns to the search without animation, so that the next round starts from the list
        // again.
        nav->popViewController(false);
        settle();
    }
    EXPECT_EQ(server->requests().size(), sent) << "the service is not told";
    EXPECT_EQ(pages.size(), 2u);
    // The first hit keeps its 3, so the count went to the opened row alone.
    auto other = std::dynamic_pointer_cast<ZTNewsTableViewCell>(screen->tableView()->cellForRow({0, 0}));
    EXPECT_EQ(other->viewedLabel()->text(), "3");
}

TEST_F(NewsSearchTest, LeavingHidesTheBoxAndStopsListening)
{
    auto screen = open();
    screen->searchTxtField()->setText("青石纪");
    screen->search_action();
    // There is no settle before this, so the search is still under way when the screen is left.
    ASSERT_TRUE(boxShown(*screen));
    screen->btnBackClick();
    settle();
    EXPECT_NE(nav->topViewController(), screen);
    EXPECT_FALSE(boxShown(*screen));
    // The test still holds the screen, so it is leaving, and not destruction, that must end the
    // listening; a screen still listening could put up a message here.
    fnd::NotificationCenter::defaultCenter().post(ZTNewsFeedClient::kShowMessageNotification);
    EXPECT_TRUE(shownTexts(screen->view()).empty());
}

TEST_F(NewsSearchTest, TheSpareSearchTableGivesEmptySearchCells)
{
    auto table = ZTSearchTable::make<ZTSearchTable>({0, 0, 375, 400});
    // Two entries for the two rows asked for below. The table is handed to its own cellForRow, so
    // no screen is needed.
    table->cellsFrameArray = {1, 2};
    table->reloadData();
    pump();
    for (int row = 0; row < 2; ++row) {
        auto cell = table->cellForRow(*table, {0, row});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->reuseIdentifier(), "searchCell");
    }
}

TEST_F(NewsSearchTest, SnapshotOfHits)
{
    auto screen = open();
    search(*screen, "青石纪");
    pgtest::snapshotScreen(home(), "news-search-hits.png");
}

} // namespace
