// The store home's issue tile: its layout by the screen's shorter side and
// its faces from records made here; the store home's cloud-buy strip with
// tiles of the sandbox's issues, as PNGs, and a tile opening its issue.
#include "app/cloudbuy/ZTCloudbuyDetailCell.h"
#include "app/cloudbuy/ZTCloudbuyDetailVC.h"
#include "app/cloudbuy/ZTCloudbuyProgressView.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTCloudbuysEntity.h"
#include "app/service/entity/ZTSquareCloudbuyEntity.h"
#include "app/store/home/ZTStoreCellCloudbuy.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_cloudbuy/CloudbuyTestSupport.h"

#include <string>
#include <vector>

namespace {

// The manual clock starts at 2026-01-01 00:00 UTC.
std::shared_ptr<ZTCloudbuyEntity> issue(std::int32_t status, std::int32_t shares, std::int32_t free,
                                        const char* start = "2025-12-30 08:00:00.000")
{
    auto cloud = std::make_shared<ZTCloudbuyEntity>();
    cloud->id = "cg01";
    cloud->cloud_num = 7;
    cloud->status = status;
    // The tile shows shares - free as bought: 50 shares with 20 free make 30, and a bar at 30 / 50
    // = 0.6.
    cloud->max_copies = shares;
    cloud->book_remain_copies = free;
    cloud->start_time = start;
    return cloud;
}

// Compares the four values one by one, so a failure names the side that is off. An exact
// comparison would fail on the rounding of scaled lengths.
void expectNear(const ui::Rect& actual, const ui::Rect& expected)
{
    // Lengths in k are single precision.
    constexpr double e = 1e-4;
    EXPECT_NEAR(actual.x(), expected.x(), e) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), e) << "y";
    EXPECT_NEAR(actual.width(), expected.width(), e) << "width";
    EXPECT_NEAR(actual.height(), expected.height(), e) << "height";
}

// One tile serves all the cases of a test, as a reused cell would, so whatever a case leaves
// hidden, shown or sized has to be put right by the next one.
class StoreTileTest : public cloudbuytest::RowLayoutTest {
protected:
    // Names the views that are not hidden, in the order of the table below; expected lists have to
    // follow the same order. It reads each view's own flag and not that of a parent.
    std::vector<std::string> shown() const
    {
        std::vector<std::string> out;
        const std::pair<const char*, std::shared_ptr<ui::View>> named[] = {
            {"progress", tile.progressView()},     {"ready", tile.readyNumberLabel()},
            {"all", tile.allNumberLabel()},        {"left", tile.leftNumberLabel()},
            {"readyTitle", tile.readybuyLabel()},  {"allTitle", tile.allNeedbuyLabel()},
            {"leftTitle", tile.leftNeedbuyLabel()}, {"startTitle", tile.startTitle()},
            {"startTime", tile.startTime()},
        };
        for (const auto& [name, view] : named)
            if (!view->isHidden())
                out.push_back(name);
        return out;
    }

    ZTCloudbuyDetailCell tile;
};

// 375 x 667 and 667 x 375 expect the same frames, since the scale follows the shorter side. The
// 414-wide screen scales by 1.104, so its tile is 159 x 1.104 = 175.536 high.
TEST_F(StoreTileTest, LaysOutByTheShorterScreenSide)
{
    struct Case {
        ui::Size screen;
        double w, h;
        std::vector<ui::Rect> frames; // icon, number, price, bar, line, the three counts, their first title, start title and time
    };
    // The scale is 1 here. The icon is centred at (125 - 80) / 2 = 22.5, the number and the price
    // share the width between 10 and 115, and the three counts split 115 evenly.
    const std::vector<ui::Rect> at375 = {
        {22.5, 10, 80, 80},    {10, 96, 42.5, 20},          {52.5, 96, 62.5, 20},      {5, 116, 115, 12},
        {124, 0, 1, 159},      {5, 122, 115.0 / 3, 16},     {5 + 115.0 / 3, 122, 115.0 / 3, 16},
        {5 + 230.0 / 3, 122, 115.0 / 3, 16},                {5, 138, 115.0 / 3, 16},   {5, 116, 115, 16},
        {5, 132, 115, 16}};
    // k = 414 / 375 in single precision; a 138 × 175.536 tile.
    const double k = static_cast<double>(414.0f / 375.0f);
    // The width of one count: the tile less a scaled margin of 5 on both sides, split in three,
    // about 42.32.
    const double c = (138 - 10 * k) / 3;
    // The scaled heights add up to 122 k, about 134.69: top margin, icon, gap, number line and
    // gap.
    const double numbersY = 10 * k + 80 * k + 6 * k + 20 * k + 6 * k;
    const std::vector<ui::Rect> at414 = {
        {(138 - 80 * k) / 2, 10 * k, 80 * k, 80 * k},
        {10 * k, 96 * k, (138 - 20 * k) / 2 - 10, 20 * k},
        {10 * k + (138 - 20 * k) / 2 - 10, 96 * k, 69 - 10 * k + 10, 20 * k},
        {(138 - 115 * k) / 2, 116 * k, 115 * k, 12 * k},
        {137, 0, 1, 175.536},
        {5 * k, numbersY, c, 16 * k},
        {5 * k + c, numbersY, c, 16 * k},
        {5 * k + 2 * c, numbersY, c, 16 * k},
        {5 * k, numbersY + 16 * k, c, 16 * k},
        {5 * k, 116 * k, 115 * k, 16 * k},
        {5 * k, 132 * k, 115 * k, 16 * k}};
    // Inside the loop c is the case and hides the column width c used above.
    for (const Case& c : {Case{{375, 667}, 125, 159, at375}, Case{{667, 375}, 125, 159, at375},
                          Case{{414, 736}, 138, 175.536, at414}}) {
        SCOPED_TRACE(testing::Message() << c.screen.width << " x " << c.screen.height);
        // The screen comes first, because the layout takes its scale from it; a frame set earlier
        // would be laid out for the previous screen.
        ui::Screen::main().configure(c.screen, 2);
        tile.setFrame({0, 0, c.w, c.h});
        tile.setCloudbuyEntity(issue(1, 50, 20));
        // The order has to match that of the expected lists, as the frames are compared by index.
        const std::vector<ui::Rect> frames = {
            tile.goodsIcon()->frame(),        tile.cloudNumberLabel()->frame(), tile.goodsPriceLabel()->frame(),
            tile.progressView()->frame(),     tile.rightLineView()->frame(),    tile.readyNumberLabel()->frame(),
            tile.allNumberLabel()->frame(),   tile.leftNumberLabel()->frame(),  tile.readybuyLabel()->frame(),
            tile.startTitle()->frame(),       tile.startTime()->frame()};
        // Stops before the loop, which would otherwise index past the end of the shorter list.
        ASSERT_EQ(frames.size(), c.frames.size());
        for (std::size_t i = 0; i < frames.size(); ++i) {
            SCOPED_TRACE(i);
            expectNear(frames[i], c.frames[i]);
        }
        EXPECT_EQ(tile.leftNeedbuyLabel()->frame().y(), tile.readybuyLabel()->frame().y());
    }
}

TEST_F(StoreTileTest, FacesByStatusAndStart)
{
    // The start is shown in this zone, so the test fixes it to get the same text on every machine.
    fnd::Settings::set("time_zone", "Asia/Shanghai");
    const std::vector<std::string> sale = {"progress", "ready", "all", "left", "readyTitle", "allTitle", "leftTitle"};
    const std::vector<std::string> start = {"startTitle", "startTime"};
    struct Case {
        const char* name;
        std::shared_ptr<ZTCloudbuyEntity> cloud;
        std::vector<std::string> shown;
        std::vector<std::string> counts;
        float progress;
    };
    // The start face belongs to status 1 with a start that lies ahead or cannot be read. The same
    // future start with status 2 shows the sale face. Without shares, or without an issue, the
    // counts and the bar are 0 and nothing is divided by zero. The faces change back and forth, so
    // views hidden for one case have to return for another.
    const std::vector<Case> cases = {
        {"selling", issue(1, 50, 20), sale, {"30", "50", "20"}, 0.6f},
        {"selling from tomorrow", issue(1, 50, 50, "2026-01-02 08:00:00.000"), start, {"0", "50", "50"}, 0},
        {"a start that does not read", issue(1, 50, 50, "soon"), start, {"0", "50", "50"}, 0},
        {"counting down", issue(2, 50, 0, "2026-01-02 08:00:00.000"), sale, {"50", "50", "0"}, 1},
        {"announced, none free", issue(3, 50, 0), sale, {"50", "50", "0"}, 1},
        {"no shares", issue(3, 0, 0), sale, {"0", "0", "0"}, 0},
        {"no issue", nullptr, sale, {"0", "0", "0"}, 0},
    };
    tile.setFrame({0, 0, 125, 159});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tile.setCloudbuyEntity(c.cloud);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ((std::vector<std::string>{tile.readyNumberLabel()->text(), tile.allNumberLabel()->text(),
                                            tile.leftNumberLabel()->text()}),
                  c.counts);
        EXPECT_FLOAT_EQ(tile.progressView()->progress(), c.progress);
        // issue() sets no picture, so the placeholder has to be there for every case, also after a
        // change of issue.
        EXPECT_EQ(tile.goodsIcon()->image().name(), "teacher_work_placeholder");
    }
    tile.setCloudbuyEntity(issue(1, 50, 50, "2026-01-02 08:00:00.000"));
    EXPECT_EQ(tile.cloudNumberLabel()->text(), "第7云");
    EXPECT_EQ(tile.goodsPriceLabel()->text(), "￥50.00");
    EXPECT_EQ(tile.startTitle()->text(), "开始时间");
    // The record's 08:00 is read as UTC, and Shanghai is eight hours ahead, hence 16:00.
    EXPECT_EQ(tile.startTime()->text(), "01月02日 16:00");
    EXPECT_EQ((std::vector<std::string>{tile.readybuyLabel()->text(), tile.allNeedbuyLabel()->text(),
                                        tile.leftNeedbuyLabel()->text()}),
              (std::vector<std::string>{"已购", "总需", "剩余"}));

    // The strip's data owns the issue.
    auto held = issue(3, 50, 0);
    tile.setCloudbuyEntity(held);
    EXPECT_EQ(tile.cloudbuyEntity(), held);
    // held was the sole owner. The tile gives null afterwards, so it does not keep the issue
    // alive, and whoever fills a tile has to hold the issue for as long as it is needed.
    held.reset();
    EXPECT_FALSE(tile.cloudbuyEntity());
}

// ---- the strip with the sandbox's issues

class StoreStripTest : public cloudbuytest::RowSandboxTest {
protected:
    // The recommendations as the store home would hand them: the first page of every issue.
    std::shared_ptr<ZTSquareCloudbuyEntity> firstPage()
    {
        auto g = got<ZTCloudbuysEntity>();
        ZTStoreClient::requestForGetCloudBuyListWithSkip(0, 0, storetest::onRecord(g), storetest::onError(g));
        wait(g);
        auto content = std::make_shared<ZTSquareCloudbuyEntity>();
        // After a failed request the list stays empty, and the test then stops at its check of the
        // count.
        if (g->record)
            for (const auto& cloud : g->record->clouds) {
                content->recommends.push_back(std::make_shared<ZTCloudbuyContentEntity>());
                // Shares the pointer and does not copy the issue, so tests can compare a tile's
                // issue with the list's by identity.
                content->recommends.back()->object = cloud;
            }
        return content;
    }
    std::shared_ptr<ZTCloudbuyDetailCell> tileAt(int item)
    {
        return std::dynamic_pointer_cast<ZTCloudbuyDetailCell>(strip->collectionView()->cellForItem({0, item}));
    }

    std::shared_ptr<ZTStoreCellCloudbuy> strip = ZTStoreCellCloudbuy::make();
};

TEST_F(StoreStripTest, ShowsTheSandboxsIssuesAndATileOpensItsIssue)
{
    const auto content = firstPage();
    const int count = static_cast<int>(content->recommends.size());
    // Has to stop the test here, because the last two items are later reached by count - 1 and
    // count - 2.
    ASSERT_EQ(count, 10);
    // W x S x 165 / 375 under the parent's bar, as the store home's section would.
    strip->setFrame({0, 64, 375, 165});
    parent->view()->addSubview(strip);
    strip->setParentVC(parent);
    strip->setCloudbuyContent(content);
    // Creates the tiles now; before a layout pass there is no cell for tileAt() to return.
    strip->layoutIfNeeded();
    EXPECT_EQ(strip->collectionView()->numberOfItemsInSection(0), count);
    // Each tile is laid out for its own 125 x 159 frame.
    auto first = tileAt(0);
    ASSERT_TRUE(first);
    // 375 / 3 = 125, so three tiles fill the strip's width.
    EXPECT_EQ(first->frame().size, (ui::Size{125, 159}));
    EXPECT_EQ(first->goodsIcon()->frame(), (ui::Rect{22.5, 10, 80, 80}));
    EXPECT_EQ(first->rightLineView()->frame(), (ui::Rect{124, 0, 1, 159}));
    EXPECT_EQ(first->cloudbuyEntity(), content->recommends[0]->object);
    snapshotWithPictures(*strip, "cloudbuy-strip.png");

    // The end of the strip: only the last tile has no right line.
    strip->collectionView()->setContentOffset(
        {strip->collectionView()->contentSize().width - strip->collectionView()->bounds().width(), 0});
    // The scroll brings other items into view, and their tiles exist after another layout pass.
    strip->layoutIfNeeded();
    for (int item = count - 2; item < count; ++item) {
        auto tile = tileAt(item);
        ASSERT_TRUE(tile) << item;
        EXPECT_EQ(tile->isRightLineHidden(), item == count - 1) << item;
    }
    snapshotWithPictures(*strip, "cloudbuy-strip-end.png");

    // A tap opens the tile's issue, as the strip's store home would.
    const auto& opened = content->recommends[count - 1]->object;
    ASSERT_TRUE(ui::testing::EventDriver::tap(tileAt(count - 1)));
    settle();
    advance(1);
    settle();
    auto detail = std::dynamic_pointer_cast<ZTCloudbuyDetailVC>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->cloudbuyEntity(), opened);
    const auto asked = server->lastRequest(sandbox::Service::Community, "mall/cloud_info");
    ASSERT_TRUE(asked);
    // The service has to be asked for this very issue, by goods id and issue number, and not just
    // for the goods.
    EXPECT_EQ(asked->queryValue("good_id"), opened->id);
    EXPECT_EQ(asked->queryValue("cloud_num"), std::to_string(opened->cloud_num));
    ASSERT_TRUE(detail->cloudbuyDetailEntity() && detail->cloudbuyDetailEntity()->cloud);
    EXPECT_EQ(detail->cloudbuyDetailEntity()->cloud->cloud_num, opened->cloud_num);
}

} // namespace
