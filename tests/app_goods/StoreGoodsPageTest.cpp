// The own-store goods page against the sandbox: its load cycles, sections,
// detail row, style sheet, notifications and keyboard; the full lists of
// comments and reports; the web page of an outside shop.
#include "tests/app_goods/GoodsPageTestSupport.h"

#include "app/account/BindedUser.h"
#include "app/community/compose/ZTCreateTopicVC.h"
#include "app/community/detail/ZTHomeDetailHeaderCell.h"
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/orders/cart/ZTShoppingCartVC.h"
#include "app/service/entity/ZTGoodsCommentEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/kit/RWActionSheet.h"
#include "app/shell/kit/RWMasksView.h"
#include "app/community/ZTV2TopicStatView.h"
#include "app/store/goods/ZTGoodsCellHeader.h"
#include "app/store/goods/ZTGoodsCommentCellFrame.h"
#include "app/store/goods/ZTCreateGoodsTopicVC.h"
#include "app/store/goods/ZTGoodsCommentListVC.h"
#include "app/store/goods/ZTGoodsDetailCell.h"
#include "app/store/goods/ZTGoodsHeaderView.h"
#include "app/store/goods/ZTGoodsTopicCell.h"
#include "app/store/goods/ZTGoodsTopicListVC.h"
#include "app/store/goods/ZTGoodsTopciShow.h"
#include "app/store/goods/ZTGoodsWebShowVC.h"
#include "app/store/goods/ZTStoreGoodsInfoVC.h"
#include "app/store/home/ZTGoodsTopicCellFrame.h"

#include "platform/foundation/JsonFull.h"
#include "platform/kit/Refresh.h"
#include "platform/kit/WebImage.h"
#include "platform/kit/WebView.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_store/StoreTestSupport.h"

#include <atomic>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace goodstest;
using Section = ZTStoreGoodsInfoVC::Section;
using ui::testing::EventDriver;

// Drives a ZTStoreGoodsInfoVC, which loads in cycles: goods, reports and comments are asked
// together, and completions() rises once when a cycle is done. From the lists and the detail the
// page derives its table sections, and the tests follow these through failed loads, late answers,
// notifications, the style sheet and the keyboard. Further tests use the detail cell alone, the
// two full lists, the web page and the goods card. Tests share the server's log and the navigation
// stack between their steps, so they clear the one and pop the other before a new case.
class StoreGoodsPageTest : public GoodsPageTest {
protected:
    // The page with a goods record of that id (or only the id), once its
    // first cycle has completed.
    std::shared_ptr<ZTStoreGoodsInfoVC> open(const std::string& id, bool byIdOnly = false)
    {
        // A cycle counts as completed even when its goods load failed or there was no id to ask
        // by, so those cases can be opened here as well.
        return push<ZTStoreGoodsInfoVC>(id, byIdOnly, 2, [](ZTStoreGoodsInfoVC& p) { return p.completions() > 0; });
    }
    // Reads the title row of each section as text, with \" 更多\" added when its button is visible,
    // as in \"宝贝评价（14） 更多\" against \"商品详情\".
    std::vector<std::string> titles(ZTStoreGoodsInfoVC& p)
    {
        std::vector<std::string> shown;
        auto& table = *p.tableView();
        for (int s = 0; s < table.numberOfSections(); ++s) {
            // The table hands out cells only for rows on screen, so each title is scrolled into
            // view before it is read.
            table.scrollToRow({s, 0}, ui::TableViewScrollPosition::Top, false);
            auto row = std::dynamic_pointer_cast<ZTGoodsCellHeader>(table.cellForRow({s, 0}));
            // A first row of another kind becomes \"?\", which fails the comparison instead of
            // crashing on a null row.
            shown.push_back(row ? row->showTitle() + (row->moreButton()->isHidden() ? "" : " 更多") : "?");
        }
        return shown;
    }
    // The detail's index depends on which sections come before it: 2 for g1001, 0 for g3004 where
    // it stands alone. It is -1 when there is no detail, so callers must check before building a
    // row path.
    int detailSection(ZTStoreGoodsInfoVC& p)
    {
        const auto shown = p.sections();
        for (std::size_t s = 0; s < shown.size(); ++s)
            if (shown[s] == Section::Detail)
                return static_cast<int>(s);
        return -1;
    }
    // Finds a style's button by its tag, which equals the style's index.
    void tapStyle(ZTStoreGoodsInfoVC& p, std::int32_t index)
    {
        for (const auto& view : p.styleView()->stylesContent()->subviews())
            if (view->tag() == index) {
                EXPECT_TRUE(EventDriver::tap(view)) << index;
                return;
            }
        // Records a failure without leaving the test, so the steps after it still run.
        ADD_FAILURE() << "no style button " << index;
    }
    // A sheet object alone does not count as shown: its mask must also hang in a view. The order
    // of the conditions keeps a missing sheet or mask view from being dereferenced.
    bool sheetShown(ZTStoreGoodsInfoVC& p)
    {
        auto sheet = p.styleShowView();
        return sheet && sheet->masksview() && sheet->masksview()->mask()->superview();
    }
};

// Opens the page with nothing but an id, so the lists cannot draw on a goods record, and then
// checks the layout and the page's release.
TEST_F(StoreGoodsPageTest, ACycleByABareIdAsksAllThreeByIt)
{
    auto p = open("g1001", true);
    EXPECT_EQ(sent("mall/good_info"), (Items{{"id", "g1001"}}));
    EXPECT_EQ(sent("mall/good_topics"), (Items{{"good_id", "g1001"}, {"limit", "10"}}));
    EXPECT_EQ(sent("mall/good_comments"), (Items{{"good_id", "g1001"}, {"limit", "10"}}));
    ASSERT_TRUE(p->goodsEntity());
    EXPECT_EQ(p->goodsEntity()->name, "竹溪定制 快充数据线 1.2米");
    // Three answers make one completion, not three.
    EXPECT_EQ(p->completions(), 1);
    // The table under the bar, ending above the goods bar, which is wired.
    EXPECT_EQ(p->tableView()->frame(), (ui::Rect{0, 64, 375, 667 - 113}));
    EXPECT_EQ(p->tableView()->style(), ui::TableViewStyle::Grouped);
    EXPECT_EQ(p->mutualView()->frame(), (ui::Rect{0, 667 - 49, 375, 49}));
    EXPECT_EQ(p->headerView()->goodsEntity(), p->goodsEntity());
    EXPECT_EQ(p->headerView()->frame().height(), p->headerView()->viewHeight());
    // The label may not have been made at all, so both a missing and a hidden one are accepted.
    EXPECT_TRUE(p->tipLabel() == nullptr || p->tipLabel()->isHidden());
    look("goods-page.png");

    // Nothing it made keeps it alive once popped.
    std::weak_ptr<ZTStoreGoodsInfoVC> weak = p;
    // The stack still holds the page here, and the pop drops that last expected reference. The
    // weak pointer has to be taken before this.
    p.reset();
    nav->popViewController(false);
    settle();
    advance(1);
    EXPECT_TRUE(weak.expired());
}

// Three openings set the cases apart: no id, a record whose answer brings no goods, and a bare id
// whose answer brings none.
TEST_F(StoreGoodsPageTest, NoIdSendsNothingAndAnAnswerWithoutGoodsKeepsTheRecord)
{
    auto empty = open("", true);
    // The cycle completes although nothing was sent, which is how open() could return.
    EXPECT_EQ(server->requestCount(), 0u);
    ASSERT_TRUE(empty->tipLabel());
    EXPECT_EQ(empty->tipLabel()->text(), "商品不存在");
    EXPECT_EQ(empty->tipLabel()->frame(), (ui::Rect{0, 90, 375, 80}));
    EXPECT_EQ(empty->view()->subviews().back(), empty->tipLabel()) << "over the table";
    EXPECT_EQ(empty->tableView()->numberOfSections(), 0);
    nav->popViewController(false);

    answer("GET", "mall/good_info", sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0)));
    auto held = open("g1001");
    const auto record = held->goodsEntity();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->id, "g1001");
    // A pull-down asks by the same record again.
    server->clearLog();
    held->loadContentData();
    ASSERT_TRUE(waitFor([held] { return held->completions() == 2; }));
    // Compares pointers: the same record object is kept across cycles, not an equal copy.
    EXPECT_EQ(held->goodsEntity(), record);
    EXPECT_EQ(sent("mall/good_info"), (Items{{"id", "g1001"}}));
    EXPECT_TRUE(held->tipLabel() == nullptr || held->tipLabel()->isHidden());
    nav->popViewController(false);

    auto byId = open("g1001", true);
    // With a bare id there is no record to fall back on, so the goods stays null and the tip
    // appears.
    EXPECT_FALSE(byId->goodsEntity());
    EXPECT_EQ(byId->tipLabel()->text(), "商品不存在");
}

// A failed goods load shows its text; the next good cycle hides it again.
TEST_F(StoreGoodsPageTest, AFailedGoodsLoadShowsItsTipUntilAGoodCycle)
{
    answer("GET", "mall/good_info", sandbox::Reply::text("bad gateway", "text/plain", 502));
    // Opened with a record, so the page still has a goods after the 502, and the other two
    // requests of the cycle fill its lists.
    auto p = open("g1005");
    ASSERT_TRUE(p->tipLabel());
    EXPECT_FALSE(p->tipLabel()->isHidden());
    EXPECT_FALSE(p->tipLabel()->text().empty());
    EXPECT_EQ(p->tipLabel()->tag(), ZTStoreGoodsInfoVC::kTipTag);
    // The table comes anyway, with the record it was opened with.
    ASSERT_TRUE(p->tableView());
    // There is no detail section, since the goods answer that would have brought a description
    // failed.
    EXPECT_EQ(p->sections(), (std::vector<Section>{Section::Comments, Section::Reports}));

    answer("GET", "mall/good_info", sandbox::Reply::json(sandbox::communityEnvelope(
                                        0, "", 0, fnd::Json{{"good", {{"id", "g1005"}, {"platform", 2}}}})));
    p->loadContentData();
    ASSERT_TRUE(waitFor([p] { return p->completions() == 2; }));
    // The label is only hidden, not taken away, so the same one can serve a later failure.
    EXPECT_TRUE(p->tipLabel()->isHidden());
}

// The first cycle's answers are held; a pull-down starts a second cycle that
// completes, then the first cycle's late answers arrive and change nothing.
TEST_F(StoreGoodsPageTest, LateAnswersOfAnOlderCycleChangeNothing)
{
    struct Route {
        std::string path;
        fnd::Json old, fresh;
    };
    // Old and fresh answers differ in text, and the lists also in length, two reports against one
    // and one comment against two, so a mixture of both cycles would show.
    const std::vector<Route> routes{
        {"mall/good_info", {{"good", {{"id", "g1001"}, {"name", "旧"}, {"platform", 2}}}},
         {{"good", {{"id", "g1001"}, {"name", "新"}, {"platform", 2}}}}},
        {"mall/good_topics",
         {{"topics", fnd::Json::array({{{"id", "t1"}, {"title", "旧报告"}}, {{"id", "t2"}, {"title", "旧报告"}}})}},
         {{"topics", fnd::Json::array({{{"id", "t3"}, {"title", "新报告"}}})}}},
        {"mall/good_comments", {{"comments", fnd::Json::array({{{"id", "c1"}, {"content", "旧评论"}}})}},
         {{"comments", fnd::Json::array({{{"id", "c2"}, {"content", "新评论"}}, {{"id", "c3"}, {"content", "新"}}})}}},
    };
    // The loop below inserts the paths before the page is pushed, so the handlers only look up
    // existing keys and change the atomic counters.
    auto calls = std::make_shared<std::map<std::string, std::atomic<int>>>();
    for (const auto& r : routes) {
        (*calls)[r.path] = 0;
        server->route(sandbox::Service::Community, "GET", r.path,
                      [calls, r](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                          // Counted for each path on its own, so the first request to every route
                          // is held whatever order the three arrive in.
                          const bool first = (*calls)[r.path]++ == 0;
                          const auto& payload = first ? r.old : r.fresh;
                          // The totals differ as well, 7 for the old cycle and 1 for the fresh
                          // one, which the checks on report_total and comment_total rely on.
                          auto reply = sandbox::Reply::json(sandbox::communityEnvelope(0, "", first ? 7 : 1, payload));
                          reply.hold = first;
                          return reply;
                      });
    }
    auto goods = std::make_shared<ZTInnerGoodsEntity>();
    goods->id = "g1001";
    goods->platform = 2;
    // Pushed by hand instead of through open(), which would wait for a completion that the held
    // answers prevent.
    auto p = std::make_shared<ZTStoreGoodsInfoVC>();
    p->setGoodsEntity(goods);
    nav->pushViewController(p, false);
    // All three requests must be in before the second cycle starts, so that the held replies
    // surely belong to the first.
    ASSERT_TRUE(waitFor([this] { return server->requestCount() == 3; }));
    EXPECT_EQ(p->completions(), 0);

    p->loadContentData();
    ASSERT_TRUE(waitFor([p] { return p->completions() == 1; }));
    server->releaseHeldReplies();
    settle();
    advance(1);
    // The late answers must not complete a cycle of their own either.
    EXPECT_EQ(p->completions(), 1);
    EXPECT_EQ(p->goodsEntity()->name, "新");
    ASSERT_EQ(p->topicFrames().size(), 1u);
    EXPECT_EQ(p->topicFrames()[0]->topicEntity()->title, "新报告");
    ASSERT_EQ(p->commentFrames().size(), 2u);
    EXPECT_EQ(p->commentFrames()[0]->commentEntity()->content, "新评论");
    EXPECT_EQ(p->report_total(), 1);
    // The total comes from the envelope, not from the list's length: two comments were delivered
    // with a total of 1.
    EXPECT_EQ(p->comment_total(), 1);
    // One title row and two comments.
    EXPECT_EQ(p->tableView()->numberOfRowsInSection(0), 3);
}

// Opens four goods with different contents and compares sections, row counts and titles with a
// table of expected values.
TEST_F(StoreGoodsPageTest, SectionsFollowTheListsAndTheDetail)
{
    struct Case {
        const char* id;
        std::vector<Section> sections;
        std::vector<int> rows;
        std::vector<std::string> titles;
    };
    // The row counts include the title row. g1001 has 14 comments and 12 reports but shows only
    // two and one of them, hence 3 and 2 rows, while its titles give the full totals. g3006 has
    // nothing to show and so no sections.
    const std::vector<Case> cases{
        {"g1001",
         {Section::Comments, Section::Reports, Section::Detail},
         {3, 2, 2},
         {"宝贝评价（14） 更多", "真实体验（12） 更多", "商品详情"}},
        {"g3001", {Section::Comments, Section::Reports, Section::Detail}, {2, 2, 2},
         {"宝贝评价（1） 更多", "真实体验（1） 更多", "商品详情"}},
        {"g3004", {Section::Detail}, {2}, {"商品详情"}},
        {"g3006", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto p = open(c.id);
        EXPECT_EQ(p->sections(), c.sections);
        auto& table = *p->tableView();
        ASSERT_EQ(table.numberOfSections(), static_cast<int>(c.rows.size()));
        for (std::size_t s = 0; s < c.rows.size(); ++s) {
            EXPECT_EQ(table.numberOfRowsInSection(static_cast<int>(s)), c.rows[s]);
            // Title rows scale with the screen's width: 375 * 40 / 360 is about 41.67. The
            // expected value goes through float like the row's height, because the unrounded
            // double would differ by more than 1e-9.
            EXPECT_NEAR(table.rectForRow({static_cast<int>(s), 0}).height(), static_cast<float>(375.0 * 40 / 360),
                        1e-9);
        }
        EXPECT_EQ(titles(*p), c.titles);
        // An empty detail is a row of no height until its page reports one.
        if (std::string(c.id) == "g3004") {
            EXPECT_EQ(table.rectForRow({0, 1}).height(), 0);
        }
        nav->popViewController(false);
        pump();
    }
}

// The detail row's height is known only once its web page is laid out. This test follows that
// report into the table and makes sure it does not set off another load.
TEST_F(StoreGoodsPageTest, TheDetailRowTakesThePagesHeightWithoutLoadingItAgain)
{
    auto p = open("g1001");
    const int s = detailSection(*p);
    ASSERT_GE(s, 0);
    auto& table = *p->tableView();
    // Brings the row on screen, so that its cell is made and begins to load the page.
    table.scrollToRow({s, 1}, ui::TableViewScrollPosition::Bottom, false);
    window->layoutIfNeeded();
    ASSERT_TRUE(waitFor([p] { return p->cell_detail_height() > 0; }));
    // Waits past the first report of a height, so that a loop of reloads would have time to leave
    // further requests in the log.
    settle();
    advance(1);
    window->layoutIfNeeded();
    // Once: configuring the row again would load the page again, and so on.
    EXPECT_EQ(server->requests(sandbox::Service::Community, "static/store/detail/g1001.html").size(), 1u);
    const float height = p->cell_detail_height();
    // The row has grown since the first scroll, so its bottom lies elsewhere now. Showing it again
    // must not change the height.
    table.scrollToRow({s, 1}, ui::TableViewScrollPosition::Bottom, false);
    window->layoutIfNeeded();
    settle();
    EXPECT_EQ(p->cell_detail_height(), height);
    auto row = std::dynamic_pointer_cast<ZTGoodsDetailCell>(table.cellForRow({s, 1}));
    ASSERT_TRUE(row);
    EXPECT_EQ(table.rectForRow({s, 1}).height(), p->cell_detail_height());
    // Row, web view and reported height must agree: a shorter view would cut the page off, as its
    // own scrolling is turned off.
    EXPECT_EQ(row->webView()->frame().height(), p->cell_detail_height());
    EXPECT_EQ(row->webView()->frame().width(), 375);
    EXPECT_FALSE(row->webView()->scrollView()->isScrollEnabled());
    // Scrolled out and back, or the table reloaded, the row keeps its page
    // and the downloads of its pictures.
    table.setContentOffset({0, 0});
    window->layoutIfNeeded();
    // Proves that the row really left the screen, without which scrolling back would test nothing.
    EXPECT_FALSE(table.cellForRow({s, 1}));
    table.scrollToRow({s, 1}, ui::TableViewScrollPosition::Bottom, false);
    window->layoutIfNeeded();
    // A reload configures the row anew with the same description, which must be recognised as
    // already loaded.
    table.reloadData();
    window->layoutIfNeeded();
    settle();
    EXPECT_EQ(server->requests(sandbox::Service::Community, "static/store/detail/g1001.html").size(), 1u);
    EXPECT_EQ(p->cell_detail_height(), height);
    look("goods-detail.png");
}

// Checks the cell's two static helpers on their edge cases, then a whole cell with an address it
// must not open.
TEST_F(StoreGoodsPageTest, DetailAddressesAndHeights)
{
    // An address is recognised by its scheme, whatever the scheme is. A colon alone is not enough:
    // markup, Chinese text before the colon and a name that starts with a digit are all taken as
    // no address.
    for (const auto& [text, address] : std::vector<std::pair<std::string, bool>>{
             {"http://a/b.html", true}, {"https://a", true}, {"javascript:alert(1)", true}, {"file:///etc/passwd", true},
             {"<p>a:b</p>", false}, {"", false}, {"商品: 好", false}, {"1abc:x", false}})
        EXPECT_EQ(ZTGoodsDetailCell::isAddress(text), address) << text;
    // Spaces around the number are accepted. Text, negative values, nan and inf give 0, and larger
    // numbers are capped: 99999 passes, 150000 becomes 100000.
    for (const auto& [answer, height] : std::vector<std::pair<std::string, double>>{
             {"812", 812}, {" 12.5 ", 12.5}, {"", 0}, {"abc", 0}, {"-3", 0}, {"nan", 0}, {"inf", 0}, {"99999", 99999}, {"150000", 100000}})
        EXPECT_EQ(ZTGoodsDetailCell::heightFromScript(answer), height) << answer;

    // A javascript: detail is refused by the view: nothing fetched, no height.
    auto cell = std::make_shared<ZTGoodsDetailCell>();
    // Counts the reports instead of keeping a height, since even a report of 0 would be wrong
    // here.
    int heights = 0;
    cell->setCompleteBlock([&heights](float) { ++heights; });
    server->clearLog();
    cell->setRequestURL("javascript:alert(document.cookie)");
    pump();
    advance(1);
    EXPECT_EQ(heights, 0);
    // The refused address is not kept as the view's request, and the server's log stays empty.
    EXPECT_TRUE(cell->webView()->request().empty());
    EXPECT_EQ(server->requestCount(), 0u);
}

// A description whose load failed loads again when it is given again (its
// row shown again, the table reloaded); one that loaded stays. A refused
// address given just before another description does not undo it.
TEST_F(StoreGoodsPageTest, TheDetailRowLoadsAgainAfterAFailedLoad)
{
    std::vector<std::string> asked;
    bool answers = false;
    // Replaces the page loader for all web views. The lambda refers to locals of this test, so it
    // must be removed before they are gone.
    kit::WebView::setPageLoaderForTesting([&](const kit::URLRequest& request, kit::WebView::PageAnswer answer) {
        asked.push_back(request.url);
        answer(answers ? std::optional<std::string>("<html><body><p style=\"height:300px\">龙井</p></body></html>")
                       : std::nullopt);
    });
    // Removes the loader in its destructor, so this also happens when an ASSERT leaves the test
    // early. Declared after asked and answers, it is destroyed before them.
    struct Loader {
        ~Loader() { kit::WebView::setPageLoaderForTesting(nullptr); }
    } loader;
    auto cell = std::make_shared<ZTGoodsDetailCell>();
    std::vector<float> heights;
    cell->setCompleteBlock([&heights](float height) { heights.push_back(height); });
    const std::string detail = "http://pages/g1001.html";
    cell->setRequestURL(detail);
    pump();
    // A failed load reports no height at all, not even 0.
    EXPECT_TRUE(heights.empty());
    answers = true;
    // The same address as before. Only because the first load failed may it be asked for again.
    cell->setRequestURL(detail);
    pump();
    EXPECT_EQ(asked, (std::vector<std::string>{detail, detail})) << "loaded again";
    ASSERT_EQ(heights.size(), 1u);
    // The paragraph alone is 300 high, and the body's margins may add to it.
    EXPECT_GE(heights[0], 300);
    cell->setRequestURL(detail);
    pump();
    EXPECT_EQ(asked.size(), 2u) << "loaded: kept";

    const std::string other = "http://pages/g1002.html";
    // No pump between the two calls, so the refusal is still fresh when the next description
    // comes. The log must then hold the second address once, although it is given twice.
    cell->setRequestURL("javascript:alert(1)");
    cell->setRequestURL(other);
    pump();
    cell->setRequestURL(other);
    pump();
    EXPECT_EQ(asked, (std::vector<std::string>{detail, detail, other}));
    // One height for each of the two pages that loaded.
    EXPECT_EQ(heights.size(), 2u);
}

// A description whose pictures past the first ones come after its load
// finished, as the member scrolls to them, grows its row as they come:
// they would lie below its end.
TEST_F(StoreGoodsPageTest, TheDetailRowGrowsWithPicturesArrivingAfterTheLoad)
{
    // Keeps the callback of each requested picture by its address, so the test decides when the
    // pictures arrive.
    auto pictures = std::make_shared<std::map<std::string, kit::ImageFetchDone>>();
    // The fetcher is global to the process and is put back at the end of the test.
    kit::setImageFetcher([pictures](const std::string& url, kit::ImageFetchDone done) {
        (*pictures)[url] = std::move(done);
        return std::shared_ptr<kit::ImageFetchToken>();
    });
    // 400 by 300 gives a ratio of 0.75, so at the full width of 375 a picture is 281.25 high.
    auto photo = ui::Image::withColor(ui::Color::gray(), {400, 300}).pngData();
    auto deliver = [&] {
        // Repeats until no request is left, because an arriving picture can lead to requests for
        // further ones.
        while (!pictures->empty()) {
            // The waiting callbacks are moved out before they run, so a request made by one of
            // them does not change the map being walked. The clear brings the moved-from map back
            // to a known state.
            auto arriving = std::move(*pictures);
            pictures->clear();
            for (auto& [url, done] : arriving)
                done(std::string(photo.begin(), photo.end()), std::nullopt);
            pump();
            // Lets the web view's grouping time pass, so that it takes in the pictures just
            // delivered.
            advance(kit::WebView::kPictureGroupWait);
        }
    };
    // The cell stands in a scroll view inside the window, because which pictures are asked for
    // depends on what is scrolled into view.
    auto list = ui::ScrollView::make(window->bounds());
    window->addSubview(list);
    auto cell = std::make_shared<ZTGoodsDetailCell>();
    cell->setFrame({0, 0, 375, 1});
    list->addSubview(cell);
    std::vector<float> heights;
    // Does what the table does for a row: the reported height becomes the cell's height and the
    // list's content height, which makes the scrolling below possible.
    cell->setCompleteBlock([&](float height) {
        heights.push_back(height);
        cell->setFrame({0, 0, 375, height});
        list->setContentSize({375, height});
    });
    std::string html = "<html><head><style>body{margin:0}img{width:100%;display:block}</style></head><body>";
    // Ten more than the web view takes at first, so some remain to be asked for on scrolling.
    const std::size_t photos = kit::WebView::kMaxPictures + 10;
    for (std::size_t i = 0; i < photos; ++i)
        html += "<img src=\"http://pics/" + std::to_string(i) + ".png\">";
    cell->setRequestURL(html + "</body></html>");
    pump();
    deliver();
    // The first group of pictures leads to one report of the height, not one for each picture.
    ASSERT_EQ(heights.size(), 1u);
    // Each photo's box is laid out in whole points.
    EXPECT_NEAR(heights.back(), kit::WebView::kMaxPictures * 375 * 0.75, kit::WebView::kMaxPictures) << "the first ones";

    // Shows the last screenful of the present height, next to where the missing pictures belong.
    list->setContentOffset({0, heights.back() - window->bounds().height()});
    pump();
    deliver();
    EXPECT_NEAR(heights.back(), photos * 375 * 0.75, photos) << "all of them";
    EXPECT_DOUBLE_EQ(cell->webView()->frame().height(), heights.back());
    kit::setImageFetcher({});
}

// Walks the style sheet through its refusals and both successes on one page, then through a
// refusal by the service and a failed request.
TEST_F(StoreGoodsPageTest, BuyAndAddCheckTheChoiceInOrder)
{
    answer("POST", "mall/shoppingcart_add_good", sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0)));
    struct Case {
        const char* name;
        bool buy;
        std::int32_t style; // -1: none chosen
        std::string toast;
        bool sheetStays;
    };
    // The order matters, because the cases share one page. The buy comes last, since it leaves the
    // page for the order screen.
    const std::vector<Case> cases{
        {"fresh sheet", true, -1, "您还未选择款式!", true},
        {"no stock", true, 2, "库存不足，请稍后购买", true},
        {"add without a style", false, -1, "您还未选择款式!", true},
        {"add", false, 0, "添加购物车成功", false},
        {"buy", true, 1, "", false},
    };
    auto p = open("g1001");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->clearLog();
        EXPECT_TRUE(EventDriver::tap(c.buy ? p->mutualView()->gotobuybtn() : p->mutualView()->addgoodsbtn()));
        // Gives the sheet time to slide in before its buttons are tapped.
        advance(0.3);
        ASSERT_TRUE(sheetShown(*p));
        EXPECT_EQ(p->styleView()->opera_style(), c.buy ? StyleView::kOperaBuy : StyleView::kOperaAdd);
        // A style chosen in an earlier case must not carry over, or the next \"add without a
        // style\" would go through.
        EXPECT_EQ(p->styleView()->selected_style(), StyleView::kNoStyle) << "every opening starts afresh";
        if (c.style >= 0)
            tapStyle(*p, c.style);
        EXPECT_TRUE(EventDriver::tap(p->styleView()->surebutton()));
        advance(0.3);
        settle();
        // Compares the whole list of shown texts, so a second toast or a leftover of the previous
        // case fails too.
        EXPECT_EQ(shownTexts(), c.toast.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.toast});
        EXPECT_EQ(sheetShown(*p), c.sheetStays);
        if (c.toast == "添加购物车成功") {
            // A fresh sheet starts at one piece, and the style is sent by its index.
            EXPECT_EQ(sent("mall/shoppingcart_add_good"),
                      (Items{{"good_id", "g1001"}, {"num", "1"}, {"style_index", "0"}}));
        }
        if (c.sheetStays) {
            // A refused choice leaves the sheet up, so it has to be closed by hand before the next
            // case opens it again.
            EXPECT_TRUE(EventDriver::tap(p->styleView()->closebutton()));
            advance(0.3);
        }
        // Lets the toast disappear, so that it is not read as the next case's.
        advance(2);
    }
    auto confirm = std::dynamic_pointer_cast<ZTSureOrderVC>(nav->topViewController());
    ASSERT_TRUE(confirm);
    // One line for the order: one piece of style 1 of g1001.
    EXPECT_EQ(confirm->sendArr(), (ZTGoodsLines{{"g1001", 1, 1}}));
    nav->popViewController(false);
    pump();

    // A refusal in the service's words only.
    answer("POST", "mall/shoppingcart_add_good",
           sandbox::Reply::json(sandbox::communityEnvelope(1, "库存不足，仅剩3件", 0)));
    EXPECT_TRUE(EventDriver::tap(p->mutualView()->addgoodsbtn()));
    advance(0.3);
    tapStyle(*p, 0);
    // One tap on the plus raises the number from 1 to 2, as the request below shows.
    EXPECT_TRUE(EventDriver::tap(p->styleView()->addNumberButton()));
    EXPECT_TRUE(EventDriver::tap(p->styleView()->surebutton()));
    advance(0.3);
    // Looked at before settle, so the sheet goes down without waiting for the service's verdict.
    EXPECT_FALSE(sheetShown(*p)) << "hidden at once";
    settle();
    EXPECT_EQ(sent("mall/shoppingcart_add_good"), (Items{{"good_id", "g1001"}, {"num", "2"}, {"style_index", "0"}}));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"库存不足，仅剩3件"});
    advance(3);

    // A request that fails on its way shows nothing; the sheet is already down.
    answer("POST", "mall/shoppingcart_add_good", sandbox::Reply::html("down", 502));
    const auto adds = [&] { return server->requests(sandbox::Service::Community, "mall/shoppingcart_add_good").size(); };
    // The log still holds the earlier adds, so the new request is counted as a difference.
    const std::size_t before = adds();
    EXPECT_TRUE(EventDriver::tap(p->mutualView()->addgoodsbtn()));
    advance(0.3);
    tapStyle(*p, 0);
    EXPECT_TRUE(EventDriver::tap(p->styleView()->surebutton()));
    advance(0.3);
    settle();
    // Without proof that the request went out, the missing toast would mean nothing.
    ASSERT_EQ(adds(), before + 1);
    EXPECT_FALSE(sheetShown(*p));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{});
}

// g3001 starts with one comment and one report, so each change is visible in the lists as well as
// in the table's sections.
TEST_F(StoreGoodsPageTest, NotificationsChangeTheListsAndTheTable)
{
    gBindedUser.replace(fnd::Json{{"id", "20001"}, {"nick", "竹影"}});
    auto p = open("g3001");
    auto& table = *p->tableView();
    ASSERT_EQ(p->sections(), (std::vector<Section>{Section::Comments, Section::Reports, Section::Detail}));
    auto& center = fnd::NotificationCenter::defaultCenter();

    auto comment = std::make_shared<ZTGoodsCommentEntity>();
    comment->content = "刚收到，很好用";
    comment->score = 5;
    center.post(ZTStoreGoodsInfoVC::kCommentSuccessNotification, nullptr, std::any(comment));
    ASSERT_EQ(p->commentFrames().size(), 2u);
    // The new comment goes to the front, as the posted object itself: the page resets its score
    // and fills in the goods and the publisher from the bound user.
    EXPECT_EQ(p->commentFrames()[0]->commentEntity(), comment);
    EXPECT_EQ(comment->score, 0);
    EXPECT_EQ(comment->good, p->goodsEntity());
    ASSERT_TRUE(comment->publisher);
    EXPECT_EQ(comment->publisher->nick, "竹影");
    // The title row and two comments.
    EXPECT_EQ(table.numberOfRowsInSection(0), 3);

    // A report about another goods is not this page's.
    auto other = std::make_shared<ZTTopicEntity>();
    other->id = "t9";
    other->good = std::make_shared<ZTInnerGoodsEntity>();
    other->good->id = "g1005";
    // The page compares the report's goods id with its own, and g1005 is not g3001.
    center.post(ZTCreateTopicVC::kAddTopicSuccessNotification, nullptr, std::any(other));
    EXPECT_EQ(p->topicFrames().size(), 1u);
    auto mine = std::make_shared<ZTTopicEntity>();
    mine->id = "t10";
    mine->title = "我的体验";
    mine->good = std::make_shared<ZTInnerGoodsEntity>();
    mine->good->id = "g3001";
    center.post(ZTCreateTopicVC::kAddTopicSuccessNotification, nullptr, std::any(mine));
    ASSERT_EQ(p->topicFrames().size(), 2u);
    EXPECT_EQ(p->topicFrames()[0]->topicEntity(), mine);
    ASSERT_TRUE(mine->creator);
    EXPECT_EQ(mine->creator->id, "20001");

    // Removing both reports takes the section away; an unknown id does nothing.
    for (const char* id : {"t404", "t10", "t5005"})
        center.post(ZTHomeDetailHeaderCell::kRemoveTopicNotification, nullptr, std::any(std::string(id)));
    EXPECT_TRUE(p->topicFrames().empty());
    EXPECT_EQ(p->sections(), (std::vector<Section>{Section::Comments, Section::Detail}));
    // The table must follow the lost section at once, or it would ask for rows of a section that
    // is gone.
    EXPECT_EQ(table.numberOfSections(), 2);

    // Observed once however often the page appears, and while covered.
    nav->pushViewController(std::make_shared<BaseViewController>(), false);
    pump();
    nav->popViewController(false);
    pump();
    // Were the page to observe again on its second appearance, this comment would be added twice
    // and the count would be 4.
    center.post(ZTStoreGoodsInfoVC::kCommentSuccessNotification, nullptr,
                std::any(std::make_shared<ZTGoodsCommentEntity>()));
    EXPECT_EQ(p->commentFrames().size(), 3u);
}

// Follows each way off the page and comes back to it, checking which screen opened and what it was
// given.
TEST_F(StoreGoodsPageTest, TitlesBarButtonsAndTheReportOpenTheirScreens)
{
    auto p = open("g1001");
    auto& table = *p->tableView();
    // The cart with the page as its parent.
    ASSERT_TRUE(EventDriver::tap(EventDriver::findByIdentifier("goodsCart")));
    settle();
    auto cart = std::dynamic_pointer_cast<ZTShoppingCartVC>(nav->topViewController());
    ASSERT_TRUE(cart);
    // The cart gets the page that opened it, not just a place on the stack.
    EXPECT_EQ(cart->parentVC(), p);
    nav->popViewController(false);
    pump();

    // A reused title row runs only its own section's "更多".
    for (const auto& [section, name] : std::vector<std::pair<int, std::string>>{
             {0, "ZTGoodsCommentListVC"}, {1, "ZTGoodsTopicListVC"}}) {
        table.scrollToRow({section, 0}, ui::TableViewScrollPosition::Top, false);
        window->layoutIfNeeded();
        auto title = std::dynamic_pointer_cast<ZTGoodsCellHeader>(table.cellForRow({section, 0}));
        ASSERT_TRUE(title);
        ASSERT_TRUE(EventDriver::tap(title->moreButton()));
        settle();
        // Root, page and one list. A title row that kept its handler from an earlier use would
        // push a second screen and make four.
        ASSERT_EQ(nav->viewControllers().size(), 3u) << name;
        EXPECT_STREQ(nav->topViewController()->className(), name.c_str());
        nav->popViewController(false);
        pump();
    }
    // Only the report row opens something.
    table.tapRow({0, 1});
    EXPECT_EQ(nav->topViewController(), p);
    // Row 0 is the title, so row 1 is the first report.
    table.tapRow({1, 1});
    auto detail = std::dynamic_pointer_cast<ZTHomeDetailVC>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->topicEntity(), p->topicFrames().front()->topicEntity());
    settle();
    advance(3);
    // Pops to the page by name, because the detail screen may already have left by itself, and a
    // plain pop would then remove the page instead.
    nav->popToViewController(p, false);
    pump();

    ASSERT_TRUE(EventDriver::tap(EventDriver::findByIdentifier("goodsShare")));
    advance(0.5);
    ASSERT_TRUE(p->shareSheet());
    EXPECT_TRUE(EventDriver::findByText("取消"));
}

// Posts the keyboard's notifications by hand and follows the goods bar and the mask above it.
TEST_F(StoreGoodsPageTest, TheKeyboardLiftsTheBarUnderAMask)
{
    auto p = open("g1005");
    fnd::NotificationCenter::defaultCenter().post(
        ui::Keyboard::kWillShowNotification, nullptr, {},
        std::any(ui::KeyboardInfo{{0, 667, 375, 216}, {0, 451, 375, 216.4}}));
    // The height of 216.4 counts as 216, which puts the bar at 667 - 216 - 49 = 402. The mask
    // covers the screen down to that edge.
    EXPECT_EQ(p->mutualView()->frame().y(), 667 - 216 - 49);
    ASSERT_TRUE(p->masksView());
    EXPECT_EQ(p->masksView()->frame(), (ui::Rect{0, 0, 375, 667 - 216 - 49}));
    ASSERT_TRUE(EventDriver::tap(p->masksView()));
    EXPECT_FALSE(p->masksView()->superview());
    fnd::NotificationCenter::defaultCenter().post(ui::Keyboard::kWillHideNotification, nullptr, {},
                                                  std::any(ui::KeyboardInfo{}));
    EXPECT_EQ(p->mutualView()->frame().y(), 667 - 49);
    EXPECT_FALSE(p->mutualView()->addgoodsbtn()->isHidden());
    // Not observed while covered.
    nav->pushViewController(std::make_shared<BaseViewController>(), false);
    pump();
    // Unlike the list notifications, the keyboard's are ignored while another screen covers the
    // page, so the bar stays at 618.
    fnd::NotificationCenter::defaultCenter().post(
        ui::Keyboard::kWillShowNotification, nullptr, {},
        std::any(ui::KeyboardInfo{{0, 667, 375, 216}, {0, 451, 375, 216}}));
    EXPECT_EQ(p->mutualView()->frame().y(), 667 - 49);
}

// The full lists: the first page at once, the next after the tenth item's
// time, a pull-down that starts afresh, and the rows.
TEST_F(StoreGoodsPageTest, FullListsPageByTheLastItemsTime)
{
    // An id is enough for the lists, since it is the one thing of the goods they send.
    auto goods = std::make_shared<ZTInnerGoodsEntity>();
    goods->id = "g1001";
    struct Case {
        std::shared_ptr<ZTGoodsPagedListVC> list;
        const char* path;
        const char* title;
        std::size_t total;
        Items firstSent;
    };
    // 12 reports and 14 comments: both need a second page, of 2 and 4 items, after the first 10.
    const std::vector<Case> cases{
        {std::make_shared<ZTGoodsTopicListVC>(), "mall/good_topics", "真实体验", 12,
         {{"good_id", "g1001"}, {"limit", "10"}}},
        {std::make_shared<ZTGoodsCommentListVC>(), "mall/good_comments", "宝贝评价", 14,
         {{"good_id", "g1001"}, {"limit", "10"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Each list keeps frames of its own type, so the count and the last time below are read
        // through the concrete class.
        auto count = [&c] {
            if (auto topics = std::dynamic_pointer_cast<ZTGoodsTopicListVC>(c.list))
                return topics->showTopicFrames().size();
            return std::dynamic_pointer_cast<ZTGoodsCommentListVC>(c.list)->showCommentFrames().size();
        };
        auto lastTime = [&c]() -> std::optional<std::string> {
            if (auto topics = std::dynamic_pointer_cast<ZTGoodsTopicListVC>(c.list))
                return topics->showTopicFrames().back()->topicEntity()->create_time;
            return std::dynamic_pointer_cast<ZTGoodsCommentListVC>(c.list)->showCommentFrames().back()
                ->commentEntity()->create_time;
        };
        // Set before the push, because the list asks for its first page as soon as it is shown.
        c.list->setGoodsEntity(goods);
        server->clearLog();
        nav->pushViewController(c.list, false);
        settle();
        EXPECT_EQ(sent(c.path), c.firstSent);
        ASSERT_EQ(count(), 10u);
        EXPECT_TRUE(EventDriver::findByText(c.title));
        // The full lists have no goods bar, so the table reaches the bottom: 667 - 64 = 603.
        EXPECT_EQ(c.list->tableView()->frame(), (ui::Rect{0, 64, 375, 667 - 64}));
        window->layoutIfNeeded();
        look(std::string(c.list->className()) + ".png");

        // Copied before the next page comes, as the last item is another one afterwards.
        const auto tenth = lastTime();
        ASSERT_TRUE(tenth);
        c.list->loadMoreData();
        settle();
        EXPECT_EQ(sent(c.path), (Items{{"good_id", "g1001"}, {"last_sort", *tenth}, {"limit", "10"}}));
        EXPECT_EQ(count(), c.total);

        // A next page asked before a pull-down is dropped.
        c.list->loadMoreData();
        c.list->loadNewData();
        settle();
        EXPECT_EQ(count(), 10u) << "the first page alone";
        nav->popViewController(false);
        pump();
    }
}

// Checks how a report row is laid out and opened, then how the list takes an error code in an
// otherwise good answer.
TEST_F(StoreGoodsPageTest, ListRowsAndAnErrorCodeAsAnEmptyPage)
{
    auto goods = std::make_shared<ZTInnerGoodsEntity>();
    goods->id = "g1005";
    auto reports = std::make_shared<ZTGoodsTopicListVC>();
    reports->setGoodsEntity(goods);
    nav->pushViewController(reports, false);
    settle();
    auto& table = *reports->tableView();
    // Each report has a section of its own, and the footers make the gaps between them: 375 * 7 /
    // 360 is about 7.29.
    ASSERT_EQ(table.numberOfSections(), 3);
    EXPECT_EQ(table.style(), ui::TableViewStyle::Grouped);
    EXPECT_NEAR(table.rectForFooterInSection(0).height(), 375.0 * 7 / 360, 1e-9);
    auto row = std::dynamic_pointer_cast<ZTGoodsTopicCell>(table.cellForRow({0, 0}));
    ASSERT_TRUE(row);
    // Refers into the list itself, so it must not be used after loadNewData has replaced the
    // contents.
    const auto& frame = reports->showTopicFrames()[0];
    EXPECT_EQ(row->titleLabel()->text(), frame->topicEntity()->title);
    EXPECT_NEAR(row->titleLabel()->frame().y(), frame->titleLabelFrame.y(), 1e-6);
    EXPECT_NEAR(row->statView()->frame().x(), frame->statViewFrame.x(), 1e-6);
    EXPECT_EQ(row->nameLabel()->text(), frame->topicEntity()->creator->nick.value_or(""));
    // An empty rectangle: the rows are set apart by the footers here and show no dividing line.
    EXPECT_EQ(row->lineView()->frame(), ui::Rect{});
    // At once: the detail asks the community for the report and may leave again.
    EXPECT_TRUE(table.tapRow({0, 0}));
    auto detail = std::dynamic_pointer_cast<ZTHomeDetailVC>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->topicEntity(), frame->topicEntity());
    nav->popViewController(false);
    pump();

    // The transport succeeds and only the envelope carries the error code 500. The list takes this
    // as a page without items and empties itself, sections included.
    answer("GET", "mall/good_topics", sandbox::Reply::json(sandbox::communityEnvelope(500, "服务繁忙", 3)));
    reports->loadNewData();
    settle();
    EXPECT_TRUE(reports->showTopicFrames().empty());
    EXPECT_EQ(table.numberOfSections(), 0);
    // Nothing to continue from: pull-up sends nothing.
    server->clearLog();
    // The time of the last item is what a next page is asked by, and an empty list has none.
    reports->loadMoreData();
    settle();
    EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(StoreGoodsPageTest, TheWebPageShowsTheShopsPageUnderItsBar)
{
    // The goods page is opened only to get a record with a real details address from the sandbox.
    auto p = open("g1004", true);
    ASSERT_TRUE(p->goodsEntity());
    auto web = std::make_shared<ZTGoodsWebShowVC>();
    web->setGoodsEntity(p->goodsEntity());
    nav->pushViewController(web, false);
    // Waits for a document height as well as for the end of loading, so that the page has content
    // when the picture is taken.
    ASSERT_TRUE(waitFor([web] { return web->webView() && !web->webView()->isLoading() && web->webView()->documentHeight() > 0; }));
    EXPECT_EQ(web->webView()->frame(), (ui::Rect{0, 64, 375, 667 - 64}));
    EXPECT_EQ(web->webView()->request(), p->goodsEntity()->details_url.value_or(""));
    EXPECT_TRUE(EventDriver::findByText("宝贝详情"));
    look("goods-web-page.png");
    ASSERT_TRUE(EventDriver::tap(web->backButton()));
    advance(1);
    EXPECT_EQ(nav->topViewController(), p);

    // Without an address the page stays empty.
    auto none = std::make_shared<ZTGoodsWebShowVC>();
    // A record without details_url. The web view is still made but is given no request.
    auto bare = std::make_shared<ZTInnerGoodsEntity>();
    none->setGoodsEntity(bare);
    nav->pushViewController(none, false);
    pump();
    EXPECT_TRUE(none->webView()->request().empty());
}

} // namespace

namespace {

// The goods card and the report screen that no screen makes.
TEST_F(StoreGoodsPageTest, TheGoodsCardOpensThePageOfItsPlatform)
{
    // The card is placed in the root's view and given the root as parent, so the pages it opens
    // land on the test's stack.
    auto card = ZTGoodsTopciShow::make({10, 100, 300, 60});
    card->setParentVC(root);
    root->view()->addSubview(card);
    // Platform 2 opens the own-store page, 1 the outside-shop page, and 0 opens nothing.
    for (const auto& [platform, page] : std::vector<std::pair<std::int32_t, std::string>>{
             {2, "ZTStoreGoodsInfoVC"}, {1, "ZTGoodsInfoVC"}, {0, ""}}) {
        SCOPED_TRACE(platform);
        auto goods = goodsWith({}, platform);
        goods->price = 12.5;
        card->setGoodsEntity(goods);
        EXPECT_EQ(card->nameLabel()->text(), "测试商品");
        EXPECT_EQ(card->priceLabel()->text(), "￥12.50");
        EXPECT_EQ(card->iconView()->frame(), (ui::Rect{5, 5, 50, 50}));
        EXPECT_EQ(card->linkView()->image().name(), "zt_topic_goods_link@2x.png");
        ASSERT_TRUE(EventDriver::tap(card));
        pump();
        // Reduces the top screen to its page name and goods, so both kinds of page can be checked
        // alike.
        const auto opened = storetest::goodsPageOf(nav->topViewController());
        if (page.empty()) {
            EXPECT_EQ(nav->topViewController(), root);
            // Nothing was pushed, so there is nothing to pop.
            continue;
        }
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->name, page);
        // The opened page gets the card's own record, not a copy.
        EXPECT_EQ(opened->goods, goods);
        nav->popViewController(false);
        settle();
    }
    snapshotWithPictures(*card, "goods-card.png");
    // Priced as every other price: fen rounded half away from zero.
    auto half = goodsWith({});
    // 0.125 is exact in binary, so this is a true half of 12.5 fen. It must give 13, where
    // rounding half to even would give 12.
    half->price = 0.125f;
    card->setGoodsEntity(half);
    EXPECT_EQ(card->priceLabel()->text(), "￥0.13");

    auto composer = std::make_shared<ZTCreateGoodsTopicVC>();
    auto goods = goodsWith({});
    composer->setGoodsEntity(goods);
    nav->pushViewController(composer, false);
    pump();
    EXPECT_EQ(composer->title(), "撰写体验报告");
    EXPECT_EQ(composer->goodsEntity(), goods);
}

} // namespace
