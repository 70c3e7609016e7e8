// The latest news against the sandbox: pages as they arrive (a failed page
// asked again), a first page without a list, the rows, and the reload after
// coming back from an article.
#include "app/partner/news/ZTNewsFeedListModel.h"
#include "app/partner/news/ZTNewsFeedViewController.h"
#include "app/partner/news/ZTNewsTableViewCell.h"
#include "app/partner/news/ZTSearchViewController.h"
#include "app/partner/ZTWebViewController.h"
#include "app/service/ZTConfig.h"
#include "app/shell/Storyboards.h"
#include "app/shell/views/ZTPromptView.h"

#include "platform/kit/Refresh.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/support/ScreenStackTest.h"
#include "tests/support/Snapshots.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using sandbox::Json;
using sandbox::Service;
using ui::testing::EventDriver;

// Follows a paged list through its model: a pull asks the sandbox for a page, and the reply sets
// the rows, the refresh controls and the empty state. Most checks set the row count against
// pagesAsked(), the page numbers in the order of the request log. The screen asks for page 1 by
// itself, and open() waits until that has arrived. Failed, empty and late pages are staged in the
// sandbox before the pull that meets them.
class NewsListTest : public pgtest::ScreenStackTest {
protected:
    std::shared_ptr<ZTNewsFeedViewController> open()
    {
        // Both screens that can be opened from the list have to be registered before a test taps
        // the search button or selects an article.
        registerContentWebScreen();
        registerNewsSearchScreen();
        auto screen = push<ZTNewsFeedViewController>([](ZTNewsFeedViewController&) {});
        // The first page is loaded along with the header's refresh, so the clock has to pass the
        // header's animation before waiting for the reply.
        advance(kit::RefreshComponent::kFastAnimationDuration);
        settle();
        return screen;
    }
    // The news pages asked for, in order.
    std::vector<std::string> pagesAsked() const
    {
        std::vector<std::string> pages;
        // Other requests share index.php, so only those for the article list count. One without a
        // page number is kept as "?", which makes it show up in a comparison.
        for (const auto& request : server->requests(Service::Content, "index.php"))
            if (request.param("m") == "article" && request.param("a") == "init")
                pages.push_back(request.param("page").value_or("?"));
        return pages;
    }
    void failNext()
    {
        // One failure only: the request after it is answered normally, so the same page can be
        // asked for again.
        server->withState([](Json& state) { state["content"]["fail_next"] = 1; });
    }
    static int rows(ZTNewsFeedViewController& screen) { return screen.tableView()->numberOfRowsInSection(0); }
    // Calls the model directly instead of dragging the table. Down asks for page 1 again, up for
    // the page after the last one held; on return the reply has been handled.
    void pull(ZTNewsFeedViewController& screen, bool down)
    {
        if (down)
            screen.listModel()->pullDownRefresh();
        else
            screen.listModel()->pullUpLoadMore();
        settle();
    }
    std::shared_ptr<ZTNewsTableViewCell> cell(ZTNewsFeedViewController& screen, int row)
    {
        return std::dynamic_pointer_cast<ZTNewsTableViewCell>(screen.tableView()->cellForRow({0, row}));
    }
};

TEST_F(NewsListTest, PagesComeAsTheyArriveAndAFailedPageIsAskedAgain)
{
    // Pushed without open(), because the empty state and the turning header can be seen only
    // before the first reply.
    auto screen = push<ZTNewsFeedViewController>([](ZTNewsFeedViewController&) {});
    EXPECT_FALSE(screen->promptView()->isHidden()) << "the empty state until the first reply";
    EXPECT_TRUE(kit::refreshHeader(*screen->tableView())->isRefreshing());
    advance(kit::RefreshComponent::kFastAnimationDuration);
    settle();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1"})) << "page 1 at once";
    EXPECT_TRUE(screen->promptView()->isHidden());
    EXPECT_EQ(rows(*screen), 10);
    ASSERT_TRUE(screen->titleLabel());
    EXPECT_EQ(screen->titleLabel()->text(), "最新资讯");

    pull(*screen, false);
    EXPECT_EQ(rows(*screen), 20);
    failNext();
    pull(*screen, false);
    EXPECT_EQ(rows(*screen), 20) << "a failed page keeps the rows";
    EXPECT_EQ(shownTexts(screen->view()), (std::vector<std::string>{"获取数据失败"}));
    // The footer has to stop after a failure too, or it would go on showing a load that has ended.
    EXPECT_FALSE(kit::refreshFooter(*screen->tableView())->isRefreshing());
    pull(*screen, false);
    // The model moves on only when a page has arrived: page 3 fails, so the next pull asks for 3
    // again and not for 4.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3", "3"})) << "the failed page is asked again";
    // Two full pages of ten and the three rows of the last page.
    EXPECT_EQ(rows(*screen), 23);
    EXPECT_EQ(screen->listModel()->page(), 3);

    pull(*screen, true);
    EXPECT_EQ(pagesAsked().back(), "1");
    EXPECT_EQ(rows(*screen), 10) << "page 1 replaces the list";
    pull(*screen, false);
    EXPECT_EQ(pagesAsked().back(), "2");
}

TEST_F(NewsListTest, AFirstPageWithoutAListEmptiesTheTable)
{
    auto screen = open();
    // A second page first, so that the pull-down has more than one page of rows to clear.
    pull(*screen, false);
    ASSERT_EQ(rows(*screen), 20);
    // The envelope is a valid success, but has an empty string where the list should be.
    answer(Service::Content, "GET", "index.php?m=article&c=index&a=init",
           sandbox::Reply::jsonAsHTML(sandbox::contentEnvelope("")));
    pull(*screen, true);
    EXPECT_EQ(rows(*screen), 0) << "no row the client no longer holds";
    EXPECT_TRUE(screen->tableView()->visibleCells().empty());
    EXPECT_TRUE(screen->promptView()->isHidden()) << "the empty state never comes back";
    EXPECT_FALSE(kit::refreshHeader(*screen->tableView())->isRefreshing());
    pull(*screen, false);
    EXPECT_EQ(pagesAsked().back(), "1") << "nothing held: the next page is the first";
}

TEST_F(NewsListTest, APageAskedBeforeAPullDownIsDropped)
{
    // Pages of ten made here; the first request for page 2 waits.
    auto holdPage2 = std::make_shared<std::atomic<bool>>(true);
    // Each title names its page and row, as in "第2页第1条", so a page that was added twice would show
    // as repeated titles.
    server->route(Service::Content, "GET", "index.php?m=article&c=index&a=init",
                  [holdPage2](const sandbox::RecordedRequest& request, sandbox::Sandbox&) {
                      const std::string page = request.param("page").value_or("?");
                      Json items = Json::array();
                      for (int i = 1; i <= 10; ++i)
                          items.push_back(Json{{"title", "第" + page + "页第" + std::to_string(i) + "条"}});
                      auto reply = sandbox::Reply::jsonAsHTML(sandbox::contentEnvelope(items));
                      // The page is compared first, so a request for page 1 does not use up the
                      // flag. exchange() returns the old value and clears it in one step, so only
                      // the first request for page 2 is held.
                      reply.hold = page == "2" && holdPage2->exchange(false);
                      return reply;
                  });
    auto screen = open();
    ASSERT_EQ(rows(*screen), 10);
    screen->listModel()->pullUpLoadMore();
    ASSERT_TRUE(waitFor([&] { return pagesAsked().size() == 2; }));
    // A pull-down answered before the pull-up.
    screen->listModel()->pullDownRefresh();
    // Three requests logged and one still running means that the pull-down has its answer and only
    // the held page 2 is out.
    ASSERT_TRUE(waitFor([&] { return pagesAsked().size() == 3 && net::runningTaskCount() == 1; }));
    // Lets the answer to the pull-down reach the model before the late page is released; the order
    // of these two is what is being tested.
    pump();
    server->releaseHeldReplies();
    settle();
    EXPECT_EQ(rows(*screen), 10) << "the late page of the list before the pull-down is dropped";
    // Had the late page been counted, the next pull-up would ask for page 3 and leave a gap.
    EXPECT_EQ(screen->listModel()->page(), 1);

    // The next pull-up goes on from page 1: every row once.
    pull(*screen, false);
    EXPECT_EQ(pagesAsked().back(), "2");
    ASSERT_EQ(rows(*screen), 20);
    // A set drops repeats, so 20 titles out of 20 rows prove that no row came twice.
    std::set<std::string> titles;
    for (int row = 0; row < 20; ++row) {
        const fnd::Json* item = screen->listModel()->getNewsFeedInfoData({0, row});
        ASSERT_TRUE(item);
        titles.insert(item->value("title", ""));
    }
    EXPECT_EQ(titles.size(), 20u);
    // Neither control may be left turning because one of the replies was dropped.
    EXPECT_FALSE(kit::refreshFooter(*screen->tableView())->isRefreshing());
    EXPECT_FALSE(kit::refreshHeader(*screen->tableView())->isRefreshing());
}

TEST_F(NewsListTest, RowsAlternateTheirTintAndShowNumbersAsText)
{
    // The same fields as a number, as text, as null and left out altogether, since the service may
    // send any of these.
    answer(Service::Content, "GET", "index.php?m=article&c=index&a=init",
           sandbox::Reply::jsonAsHTML(sandbox::contentEnvelope(Json::array({
               Json{{"title", "竹溪会周年庆"}, {"time", "2026-12-14"}, {"read_count", 18231}, {"support", 932}},
               Json{{"title", "第二条"}, {"time", 20261213}, {"read_count", "7"}, {"support", nullptr}},
               Json{{"title", "第三条"}},
           }))));
    auto screen = open();
    ASSERT_EQ(rows(*screen), 3);
    struct Expected {
        ui::Color background;
        std::string date, read, support;
    };
    // Rows 0 and 2 have the tint and row 1 is white. Numbers become their digits (20261213 gives
    // "20261213"), while null and missing values become empty text.
    const Expected expected[] = {
        {ZTNewsTableViewCell::tintColor(), "2026-12-14", "18231", "932"},
        {ui::Color::white(), "20261213", "7", ""},
        {ZTNewsTableViewCell::tintColor(), "", "", ""},
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        auto c = cell(*screen, row);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->backgroundColor(), expected[row].background);
        EXPECT_EQ(c->dateLabel()->text(), expected[row].date);
        EXPECT_EQ(c->viewedLabel()->text(), expected[row].read);
        EXPECT_EQ(c->favourLabel()->text(), expected[row].support);
        EXPECT_EQ(screen->tableView()->rectForRow({0, row}).height(), ZTNewsTableViewCell::kRowHeight);
    }
    // The counts end at the row's right edge, the approval count last.
    auto first = cell(*screen, 0);
    const double width = first->bounds().width();
    EXPECT_DOUBLE_EQ(first->favourLabel()->frame().maxX(), width - ZTNewsTableViewCell::kInset);
    // From left to right: the view count, the approval picture, the approval count. The view count
    // must end before the picture begins.
    EXPECT_LT(first->viewedLabel()->frame().maxX(), first->favoriteImageView()->frame().x());
    EXPECT_EQ(first->contentLabel()->frame().origin, (ui::Point{12, 10}));
    EXPECT_EQ(first->dateLabel()->frame().y(), ZTNewsTableViewCell::kDetailTop);
}

TEST_F(NewsListTest, ComingBackReloadsOnlyAfterAnArticle)
{
    auto screen = open();
    ASSERT_EQ(pagesAsked().size(), 1u);

    ASSERT_TRUE(EventDriver::tap(screen->btnSearch()));
    advance(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZTSearchViewController>(nav->topViewController()));
    nav->popViewController(false);
    settle();
    EXPECT_EQ(pagesAsked().size(), 1u) << "back from the search: no reload";

    // Loads page 2, because row 12 selected next is the third row of that page; it also lets the
    // reload show as a drop from 20 rows to 10.
    pull(*screen, false);
    screen->didSelectRow(*screen->tableView(), {0, 12});
    advance(1);
    // Opening an article sets this flag, and the screen reloads on coming back because of it. The
    // way through the search above caused no reload.
    EXPECT_TRUE(screen->returnBackToRefresh());
    auto article = nav->topViewController();
    ASSERT_NE(article, screen);
    EXPECT_EQ(article->hidesBottomBarWhenPushed(), false);
    auto page = std::dynamic_pointer_cast<ZTWebViewController>(article);
    ASSERT_TRUE(page);
    // A position of 0 means that the address starts with the configured content address.
    EXPECT_EQ(page->urlString().find(ZTConfig::contentWebURL()), 0u) << page->urlString();
    EXPECT_NE(page->urlString().find("/index.php?m=article&c=index&a=show&id=1211"), std::string::npos);
    EXPECT_EQ(page->titleStr(), "最新资讯");
    EXPECT_TRUE(page->isConcept());
    EXPECT_TRUE(page->showLoadingView());
    EXPECT_FALSE(page->isRootController());
    nav->popViewController(false);
    // The reload runs with the header's refresh like the first load, so the clock has to pass the
    // animation again.
    advance(kit::RefreshComponent::kFastAnimationDuration);
    settle();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "1"})) << "back from an article: page 1";
    EXPECT_EQ(rows(*screen), 10);
}

TEST_F(NewsListTest, SnapshotOfTheFirstPage)
{
    // The returned pointer can be dropped: the stack keeps the screen alive for the snapshot.
    open();
    pgtest::snapshotScreen(home(), "news.png");
}

} // namespace
