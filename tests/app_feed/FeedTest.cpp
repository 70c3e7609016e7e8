// The hot-topic feed against the sandbox: what it asks for, how answers
// change the lists, the banner header and opening a topic.
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/community/ZTV2TopicCellFrame.h"
#include "app/community/ZTV2TopicHeader.h"
#include "app/community/ZTV2TopicViewController.h"
#include "app/service/entity/ZTAdEntity.h"
#include "app/shell/views/RWPageControl.h"

#include "platform/kit/Refresh.h"
#include "platform/kit/WebImage.h"
#include "platform/render/Renderer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/EventDriver.h"
#include "platform/ui/testing/ScrollDriver.h"
#include "tests/support/ClientSandboxTest.h"

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using sandbox::Json;
using sandbox::Service;
using ui::testing::EventDriver;
using ui::testing::ScrollDriver;

// Snapshots also go to $PLUMGROVE_KEEP_SNAPSHOTS when it names a folder, to be looked at.
void keep(const ui::Image& image, const std::string& name)
{
    if (const char* dir = std::getenv("PLUMGROVE_KEEP_SNAPSHOTS"))
        render::writePNG(image, std::filesystem::path(dir) / name);
}

// Hosts the feed in a window of its own and lets a test replace the sandbox's answers. The usual
// order is script(), open(), then a pull down or up followed by settle(), because opening already
// sends the first request. Tests then compare the feed's lists and table with what asked() finds
// in the log.
class FeedTest : public pgtest::ClientWindowTest {
protected:
    // The feed as the tab bar hosts it: its parent pushes on the root stack.
    std::shared_ptr<ZTV2TopicViewController> open()
    {
        auto feed = std::make_shared<ZTV2TopicViewController>();
        nav = ui::NavigationController::withRoot(feed);
        // The feed acts as its own parent here, so whatever it pushes through its parent lands on
        // nav, where the tests look for it.
        feed->setParentVC(feed);
        window->setRootViewController(nav);
        pump();
        // Waits for the opening request's answer, so a test starts with the first page already in
        // the lists.
        settle();
        return feed;
    }
    std::vector<sandbox::RecordedRequest> asked() const { return server->requests(Service::Community, "apppage/tribe_hot"); }

    // The feed's answers from a script: one reply per request, in order.
    void script(std::vector<sandbox::Reply> replies)
    {
        // The route's handler runs long after script() has returned, so it shares ownership of the
        // queue instead of referring to a local one.
        auto queue = std::make_shared<std::deque<sandbox::Reply>>(replies.begin(), replies.end());
        server->route(Service::Community, "GET", "apppage/tribe_hot",
                      [queue](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                          // Once the script has run out, further requests get a success envelope
                          // without topics instead of reading from an empty queue.
                          if (queue->empty())
                              return sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0));
                          auto reply = queue->front();
                          queue->pop_front();
                          return reply;
                      });
    }

    // Null until open() has run.
    std::shared_ptr<ui::NavigationController> nav;
};

// A page of `topics` topics ("t<first>"...) and `banners` banners.
sandbox::Reply page(int topics, int banners, int first = 1)
{
    // Ids run on from `first`: page(3, 2) gives t1 to t3 and page(2, 1, 4) gives t4 and t5, like a
    // true next page. Two pages with the same `first` repeat their ids, which the de-duplication
    // case relies on.
    Json list = Json::array();
    for (int i = first; i < first + topics; ++i)
        list.push_back({{"id", "t" + std::to_string(i)}, {"title", "话题" + std::to_string(i)}, {"content", "内容"}});
    Json payload{{"topics", list}};
    // Without banners the key is left out altogether rather than sent as an empty list.
    if (banners > 0) {
        Json ads = Json::array();
        for (int i = 1; i <= banners; ++i)
            ads.push_back({{"id", "b" + std::to_string(i)},
                           {"show_words", "横幅" + std::to_string(i)},
                           {"object", {{"id", "50" + std::to_string(i)}, {"title", "推荐" + std::to_string(i)}}}});
        payload["banner_recommends"] = ads;
    }
    return sandbox::Reply::json(sandbox::communityEnvelope(0, "", 100, payload));
}

TEST_F(FeedTest, AsksWithTheBannerFlagAndASkipOnlyForTheNextPage)
{
    auto feed = open();
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(feed->showContents().size(), 10u);
    // A copy, because asked() returns a fresh vector that is gone at the end of the statement.
    const auto first = asked().front();
    EXPECT_EQ(first.queryValue("is_contain_banner_topics"), "1");
    EXPECT_FALSE(first.queryValue("skip"));
    EXPECT_FALSE(first.queryValue("limit"));

    feed->loadMoreMethod();
    settle();
    ASSERT_EQ(asked().size(), 2u);
    // The skip equals the number of topics already held, 10 after the first page.
    EXPECT_EQ(asked().back().queryValue("skip"), "10");
    EXPECT_FALSE(asked().back().queryValue("limit"));
    EXPECT_EQ(feed->showContents().size(), 20u);

    feed->refreshMethod();
    settle();
    // A pull down starts over: no skip, and its 10 topics replace the 20 held instead of joining
    // them.
    EXPECT_FALSE(asked().back().queryValue("skip"));
    EXPECT_EQ(feed->showContents().size(), 10u);
}

TEST_F(FeedTest, AnswersFillTheListsByTheirRules)
{
    enum Step { PullDown, PullUp };
    struct Case {
        const char* what;
        std::vector<sandbox::Reply> replies; // the first answers the opening request
        std::vector<Step> steps;
        std::size_t topics;
        std::vector<std::string> banners;
        bool headerShown;
    };
    // Valid JSON, but an array where the feed's answers are otherwise an envelope object.
    const auto unreadable = sandbox::Reply::json(Json::array({1, 2}));
    // A first page replaces topics and banners alike, even with nothing. A next page appends its
    // topics and touches the banners only if it brings some: 3 topics with 2 banners, then 2
    // topics with 1 banner, end as 5 topics and 1 banner.
    const std::vector<Case> cases{
        {"first page with banners", {page(3, 2)}, {}, 3, {"横幅1", "横幅2"}, true},
        {"banners but no topics", {page(0, 1)}, {}, 0, {"横幅1"}, true},
        {"first page without banners after one with", {page(3, 2), page(2, 0)}, {PullDown}, 2, {}, false},
        {"next page with banners replaces them", {page(3, 2), page(2, 1, 4)}, {PullUp}, 5, {"横幅1"}, true},
        {"next page without banners keeps them", {page(3, 2), page(2, 0, 4)}, {PullUp}, 5, {"横幅1", "横幅2"}, true},
        {"topics are never de-duplicated", {page(3, 0), page(3, 0)}, {PullUp}, 6, {}, false},
        {"an unreadable first page empties both", {page(3, 2), unreadable}, {PullDown}, 0, {}, false},
        {"an unreadable next page changes nothing", {page(3, 2), unreadable}, {PullUp}, 3, {"横幅1", "横幅2"}, true},
        {"an empty next page changes nothing", {page(3, 0), page(0, 0)}, {PullUp}, 3, {}, false},
    };
    for (const auto& c : cases) {
        // Must come before open(), whose request takes the first reply of the script.
        script(c.replies);
        auto feed = open();
        for (Step step : c.steps) {
            // Each step settles before the next, so the replies are used up in the order of the
            // steps.
            step == PullDown ? feed->refreshMethod() : feed->loadMoreMethod();
            settle();
        }
        EXPECT_EQ(feed->showContents().size(), c.topics) << c.what;
        std::vector<std::string> banners;
        for (const auto& banner : feed->showBanners())
            banners.push_back(banner->show_words.value_or(""));
        EXPECT_EQ(banners, c.banners) << c.what;
        auto table = feed->contentTable();
        ASSERT_TRUE(table);
        // Each topic has a section to itself, so sections count topics.
        EXPECT_EQ(table->numberOfSections(), static_cast<int>(c.topics)) << c.what;
        // A header without banners may stay installed and merely be hidden, so its presence alone
        // doesn't tell whether it shows.
        const bool shown = table->tableHeaderView() && !table->tableHeaderView()->isHidden();
        EXPECT_EQ(shown, c.headerShown) << c.what;
        // Both indicators must have stopped after an unreadable or empty answer too, or the list
        // would seem to load forever.
        EXPECT_FALSE(kit::refreshHeader(*table)->isRefreshing()) << c.what;
        EXPECT_FALSE(kit::refreshFooter(*table)->isRefreshing()) << c.what;
        server->clearLog();
    }
}

TEST_F(FeedTest, AHiddenHeaderKeepsItsHeightAndOneBannerShowsOneDotAtTheRightEnd)
{
    script({page(3, 1), page(3, 0)});
    auto feed = open();
    auto table = feed->contentTable();
    auto header = feed->headerView();
    ASSERT_TRUE(header);
    const double w = ui::Screen::main().applicationFrame().width();
    // For a width of 360 the header is 185 + 14 = 199 points high.
    EXPECT_EQ(header->frame(), ui::Rect(0, 0, w, w * 185 / 360 + 14));
    const double c = ZTV2TopicCellFrame::cardWidth();
    // For a card 336 points wide the dots' frame is 15 by 35 at (321, 150), ending at the card's
    // right edge.
    EXPECT_EQ(header->pagecontrol()->frame(), ui::Rect(c - 15, c * 150 / 336, 15, c * 35 / 336));
    EXPECT_EQ(header->pagecontrol()->subviews().size(), 1u);
    // Measured while the header shows, to compare with the position once it is hidden.
    const double firstRow = table->rectForRow({0, 0}).minY();

    feed->refreshMethod();
    settle();
    EXPECT_TRUE(header->isHidden());
    // The hidden header stays the table's header view and so keeps its space; taking it out would
    // move the rows up.
    EXPECT_EQ(table->tableHeaderView(), header);
    EXPECT_EQ(table->rectForRow({0, 0}).minY(), firstRow);

    // One banner still circles through its one page.
    script({page(3, 1)});
    feed->refreshMethod();
    settle();
    EXPECT_FALSE(header->isHidden());
    EXPECT_EQ(feed->headerView(), header); // made once
    // The drag covers more than half a card's width, yet with a single banner the page must come
    // back as 0.
    ScrollDriver::drag(*header->bannerView(), {c * 0.6, 0});
    ScrollDriver::rest(*header->bannerView());
    EXPECT_EQ(header->bannerView()->curPage(), 0);
}

TEST_F(FeedTest, APageAskedBeforeTheNewestPullDownIsDropped)
{
    auto feed = open();
    server->route(Service::Community, "GET", "apppage/tribe_hot", [](const sandbox::RecordedRequest& req, sandbox::Sandbox&) {
        // The skip tells the two requests apart. A next page gets 4 topics from t100 and is held;
        // a first page gets 2 at once. If the late page were let in, the list would have 6.
        auto reply = page(req.queryValue("skip") ? 4 : 2, 0, req.queryValue("skip") ? 100 : 1);
        reply.hold = req.queryValue("skip").has_value();
        return reply;
    });
    feed->loadMoreMethod();
    // The next-page request must be in the log before the pull down starts, otherwise it wouldn't
    // be the older of the two.
    waitFor([&] { return asked().size() == 2; });
    feed->refreshMethod();
    // The opening page held 10 topics, so a count of 2 can only mean that the pull down's answer
    // is in.
    waitFor([&] { return feed->showContents().size() == 2; });
    server->releaseHeldReplies();
    settle();
    EXPECT_EQ(feed->showContents().size(), 2u);
    // Dropping the late page must not leave the footer spinning.
    EXPECT_FALSE(kit::refreshFooter(*feed->contentTable())->isRefreshing());
}

TEST_F(FeedTest, ACardOrABannerOpensItsTopic)
{
    auto feed = open();
    ASSERT_FALSE(feed->showBanners().empty());
    auto header = feed->headerView();
    const auto& banner = feed->showBanners().front();

    header->selectViewMethod(0);
    advance(1);
    auto detail = std::dynamic_pointer_cast<ZTHomeDetailVC>(nav->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->topicEntity());
    EXPECT_EQ(detail->topicEntity()->id, banner->object->id);
    EXPECT_EQ(detail->topicEntity()->title, banner->object->title);
    // Back to the feed first, so that the next look at the top controller can't find the banner's
    // detail screen again.
    nav->popViewController(false);
    pump();

    auto table = feed->contentTable();
    // Section 1, row 0 is the second topic. A mix-up of section and row would open the first one
    // and fail the id check.
    feed->didSelectRow(*table, ui::IndexPath(1, 0));
    advance(1);
    detail = std::dynamic_pointer_cast<ZTHomeDetailVC>(nav->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->topicEntity());
    EXPECT_EQ(detail->topicEntity()->id, feed->showContents()[1]->topicEntity()->id);
}

TEST_F(FeedTest, SnapshotOfTheFeedWithTheSampleData)
{
    // The sandbox's sample times are rebased on the wall clock.
    clock().set(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
    auto feed = open();
    window->layoutIfNeeded();
    EXPECT_TRUE(EventDriver::findByText("热门话题"));
    // The text is relative to the current time, so it holds only because the clock was set before
    // the feed was opened.
    EXPECT_TRUE(EventDriver::findByText("12分钟之前"));
    EXPECT_EQ(feed->showBanners().size(), 3u);
    // Pictures still loading would be missing from the snapshot; the pump after this lets the
    // finished ones reach the views.
    waitFor([] { return kit::ImageManager::shared().runningDownloads() == 0; });
    pump();
    auto image = render::renderScreen(2);
    keep(image, "hot_topics.png");
    ASSERT_TRUE(image);

    ScrollDriver::pullUpToEnd(*feed->contentTable(), 80);
    // Time has to pass for the pull's animation before the next page is settled and the table
    // comes to rest; only then are the 10 + 10 topics counted and drawn.
    advance(kit::RefreshComponent::kFastAnimationDuration);
    settle();
    ScrollDriver::rest(*feed->contentTable());
    EXPECT_EQ(feed->showContents().size(), 20u);
    image = render::renderScreen(2);
    keep(image, "hot_topics_more.png");
    ASSERT_TRUE(image);
}

} // namespace
