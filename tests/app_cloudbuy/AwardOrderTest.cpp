// The winners' show-order topics: the row layout from the font metrics, the
// pages the screen asks for and what each answer does to the list, the rows
// against the sandbox and the topic a row opens.
#include "app/cloudbuy/ZTAwardOrderVC.h"
#include "app/cloudbuy/ZTAwardTopicCell.h"
#include "app/cloudbuy/ZTAwardTopicCellFrame.h"
#include "app/community/classic/ZTHomeDockView.h"
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/store/home/ZTGoodsTopicImageList.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "tests/app_cloudbuy/CloudbuyTestSupport.h"
#include "tests/app_goods/GoodsPageTestSupport.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace storetest;
using goodstest::Items;
using cloudbuytest::RowLayoutTest;

// Expected frames are built from the font's real line height, so they do not depend on fixed
// numbers for the text.
double line(double pointSize) { return ui::Font::systemFont(pointSize).lineHeight(); }

// Title and text are long on purpose, so that a row which wrapped them would differ from the
// expected one-line heights. The picture entities are empty because the layout needs just their
// number.
std::shared_ptr<ZTTopicEntity> topic(std::size_t pictures)
{
    auto t = std::make_shared<ZTTopicEntity>();
    t->title = "一元云购中了耳机！这是一个很长很长很长很长很长很长很长很长很长很长的标题";
    t->content = "只买了三份就中了，收到货晒一下。第二行不会出现，因为正文只占一行，其余部分被截断。";
    for (std::size_t i = 0; i < pictures; ++i)
        t->images.push_back(std::make_shared<ZTImageEntity>());
    return t;
}

// Checks the frame calculation first and then that a cell takes its frames over. The cases cover
// no pictures, more than the row can show, and a single one on a narrower screen.
TEST_F(RowLayoutTest, ShowOrderRowsStackTitleTextPicturesAndDock)
{
    struct Case {
        double width;
        std::size_t pictures;
    };
    for (const auto& c : {Case{375, 0}, Case{375, 4}, Case{320, 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << " with " << c.pictures);
        ui::Screen::main().configure({c.width, c.width == 320 ? 568.0 : 667.0}, 2);
        ZTAwardTopicCellFrame f;
        f.setTopicEntity(topic(c.pictures));
        const double W = c.width;
        EXPECT_EQ(f.titleFrame, (ui::Rect{6, 7, W - 12, line(14)}));
        EXPECT_EQ(f.detailFrame, (ui::Rect{6, 7 + line(14) + 4, W - 12, line(12)}));
        const double textBottom = 7 + line(14) + 4 + line(12);
        if (c.pictures == 0) {
            // Without pictures the list takes no room and its gap of 8 goes as well, so the dock
            // follows the text directly. With pictures the row is 63 points taller, whether there
            // is one or four.
            EXPECT_EQ(f.imageListFrame, ui::Rect{});
            EXPECT_EQ(f.footerDockFrame, (ui::Rect{0, textBottom, W, 32}));
            EXPECT_FLOAT_EQ(f.cellHeight, static_cast<float>(textBottom + 32));
        } else {
            EXPECT_EQ(f.imageListFrame, (ui::Rect{6, textBottom + 8, W - 12, 55}));
            EXPECT_EQ(f.footerDockFrame, (ui::Rect{0, textBottom + 8 + 55, W, 32}));
            EXPECT_FLOAT_EQ(f.cellHeight, static_cast<float>(textBottom + 8 + 55 + 32));
        }

        // The row: one line each, at most three pictures, the dock across
        // the row without its line.
        auto frame = std::make_shared<ZTAwardTopicCellFrame>(f);
        ZTAwardTopicCell cell;
        cell.setCellFrame(frame);
        EXPECT_EQ(cell.titleLabel()->frame(), f.titleFrame);
        EXPECT_EQ(cell.titleLabel()->numberOfLines(), 1);
        EXPECT_EQ(cell.titleLabel()->text(), *frame->topicEntity()->title);
        EXPECT_EQ(cell.detailLabel()->numberOfLines(), 1);
        EXPECT_EQ(cell.detailLabel()->text(), *frame->topicEntity()->content);
        EXPECT_EQ(cell.imageList()->frame(), f.imageListFrame);
        // The topic with 4 pictures must give 3 image views, and the one with a single picture
        // just 1.
        EXPECT_EQ(cell.imageList()->imageViews().size(), std::min<std::size_t>(c.pictures, 3));
        // Compares the origin alone; the dock's width is checked through baseWidth on the next
        // line.
        EXPECT_EQ(cell.footerDockView()->frame().origin, f.footerDockFrame.origin);
        EXPECT_FLOAT_EQ(cell.footerDockView()->baseWidth(), static_cast<float>(W));
        EXPECT_TRUE(cell.footerDockView()->lineView()->isHidden());
    }
}

// Opens the show-order screen for an issue and reads back what it asked the sandbox. asked() and
// sent() look at the request log, which open() empties before the push, so they start with the
// screen's own first request.
class AwardOrderTest : public cloudbuytest::RowSandboxTest {
protected:
    std::shared_ptr<ZTAwardOrderVC> open(const std::optional<std::string>& goodsId)
    {
        cloud = std::make_shared<ZTCloudbuyEntity>();
        // Passing no value leaves the issue without an id, the case in which nothing may be
        // requested.
        cloud->id = goodsId;
        cloud->cloud_num = 2;
        auto screen = std::make_shared<ZTAwardOrderVC>();
        screen->setCloudbuyEntity(cloud);
        server->clearLog();
        nav->pushViewController(screen, false);
        settle();
        return screen;
    }
    Items sent()
    {
        auto rec = lastRequest("mall/good_topics");
        return rec.queryItems;
    }
    std::size_t asked() { return server->requests(sandbox::Service::Community, "mall/good_topics").size(); }
    static std::vector<std::string> titles(const ZTAwardOrderVC& screen)
    {
        std::vector<std::string> out;
        for (const auto& f : screen.reportFrames())
            out.push_back(f->topicEntity()->title.value_or(""));
        return out;
    }
    // Replaces the sandbox's topics with the given ones in a successful answer. The total stays at
    // 12 whatever is passed, so the screen has to go by the topics themselves.
    void answerTopics(fnd::Json topics)
    {
        answer("GET", "mall/good_topics",
               sandbox::Reply::json(fnd::Json{{"code", 0}, {"message", ""}, {"total", 12}, {"topics", topics}}));
    }

    // The fixture holds the issue because the screen is not expected to keep it alive: one test
    // drops this reference and then expects no more requests.
    std::shared_ptr<ZTCloudbuyEntity> cloud;
};

// Paging goes by time and not by page number: the next page is asked for with the create_time of
// the last row as last_sort. The sandbox has 12 topics here, so the pages bring 10, then 2, then
// none.
TEST_F(AwardOrderTest, PagesAskByTheLastRowsTimeAndAPullDownStartsAfresh)
{
    auto screen = open("cg01");
    EXPECT_EQ(sent(), (Items{{"good_id", "cg01"}, {"is_cloud", "1"}}));
    ASSERT_EQ(screen->reportFrames().size(), 10u);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 10);
    EXPECT_EQ(screen->title(), "中奖晒单");
    EXPECT_FALSE(screen->navigationbar()->superview() && !screen->navigationbar()->isHidden());
    EXPECT_EQ(screen->tableView()->frame(), (ui::Rect{0, 20, 375, 667 - 20}));
    const auto firstPage = titles(*screen);

    // Copied before loading more, because afterwards the last row is the twelfth and its time
    // would no longer match the request being checked.
    const auto tenth = screen->reportFrames().back()->topicEntity()->create_time;
    ASSERT_TRUE(tenth);
    screen->loadMoreMethod();
    settle();
    EXPECT_EQ(sent(), (Items{{"good_id", "cg01"}, {"is_cloud", "1"}, {"last_sort", *tenth}}));
    EXPECT_EQ(screen->reportFrames().size(), 12u);

    // Past the end: an empty page keeps the list.
    screen->loadMoreMethod();
    settle();
    EXPECT_EQ(screen->reportFrames().size(), 12u);

    // A next page still on its way when the pull-down starts is dropped.
    screen->loadMoreMethod();
    // Started before the next page is answered, so both requests overlap. The list must end as the
    // first page alone, with nothing appended from the older request.
    screen->refreshMethod();
    settle();
    EXPECT_EQ(titles(*screen), firstPage);

    // An empty first page empties the list; a pull-up on the empty list asks
    // for the first page again.
    answerTopics(fnd::Json::array());
    screen->refreshMethod();
    settle();
    EXPECT_TRUE(screen->reportFrames().empty());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    server->clearLog();
    screen->loadMoreMethod();
    settle();
    // An empty list has no last row to take a time from, so the request carries no last_sort and
    // equals the first one.
    EXPECT_EQ(sent(), (Items{{"good_id", "cg01"}, {"is_cloud", "1"}}));
}

// Covers two kinds of bad answer on two paths: a refusal with an error code on pull-down and an
// unreadable 502 on pull-up. The pull-down must not clear the rows before a good answer is there.
TEST_F(AwardOrderTest, RefusedAndFailedPagesKeepTheList)
{
    auto screen = open("cg01");
    ASSERT_EQ(screen->reportFrames().size(), 10u);
    answer("GET", "mall/good_topics", sandbox::Reply::json(sandbox::communityEnvelope(500, "服务繁忙", 0)));
    screen->refreshMethod();
    settle();
    EXPECT_EQ(screen->reportFrames().size(), 10u);
    answer("GET", "mall/good_topics", sandbox::Reply::text("not json", "text/plain", 502));
    screen->loadMoreMethod();
    settle();
    EXPECT_EQ(screen->reportFrames().size(), 10u);
}

TEST_F(AwardOrderTest, WithoutTheIssueOrItsIdNothingIsAsked)
{
    auto screen = open(std::nullopt);
    EXPECT_EQ(asked(), 0u);
    screen = open("cg01");
    // Drops the issue while the screen is still open. Both refresh and load-more must notice that
    // it is gone, send nothing and leave the ten rows alone.
    cloud.reset();
    server->clearLog();
    screen->refreshMethod();
    screen->loadMoreMethod();
    settle();
    EXPECT_EQ(asked(), 0u);
    EXPECT_EQ(screen->reportFrames().size(), 10u);
}

TEST_F(AwardOrderTest, RowsShowTheSandboxsTopicsAndOpenThem)
{
    auto screen = open("cg02");
    ASSERT_EQ(titles(*screen), (std::vector<std::string>{"手环到手，晒单", "手环戴了一周"}));
    // Lays the table out first, so that the cell asked for next exists.
    window->layoutIfNeeded();
    auto& table = *screen->tableView();
    auto row = std::dynamic_pointer_cast<ZTAwardTopicCell>(table.cellForRow({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->reuseIdentifier(), "awardCellIdentifier");
    // Margins and separator inset are both zero, so the line between rows runs across the full
    // width.
    EXPECT_EQ(row->layoutMargins(), ui::EdgeInsets{});
    EXPECT_EQ(row->separatorInset(), ui::EdgeInsets{});
    EXPECT_EQ(row->footerDockView()->nickLabel()->text(), "竹影清风");
    // The table must take the row height from the frame, otherwise the dock at the bottom would be
    // cut off or leave a gap.
    EXPECT_EQ(table.rectForRow({0, 0}).height(), screen->reportFrames()[0]->cellHeight);

    screen = open("cg01");
    snapshotWithPictures(*screen->view(), "cloudbuy-show-orders.png");
    ASSERT_TRUE(screen->tableView()->tapRow({0, 1}));
    auto detail = std::dynamic_pointer_cast<ZTHomeDetailVC>(top());
    ASSERT_TRUE(detail);
    // The topic opens with its floors.
    ASSERT_TRUE(waitFor([detail] { return detail->cellsFrameArray().size() > 1; }));
    ASSERT_TRUE(detail->topicEntity());
    // Compared with the second row's topic, so opening the wrong row would be noticed.
    EXPECT_EQ(detail->topicEntity()->id, screen->reportFrames()[1]->topicEntity()->id);
    settle();
    snapshotWithPictures(*detail->view(), "cloudbuy-show-order-topic.png");
}

} // namespace
