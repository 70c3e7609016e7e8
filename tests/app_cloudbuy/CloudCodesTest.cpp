// The codes of one purchase: the header's layout by status from records made
// here, and the screen against the sandbox (the request, the header and the
// member's codes, the header opening the issue, a purchase line gone).
#include "app/cloudbuy/ZTCloudCodeDetailVC.h"
#include "app/cloudbuy/ZTCloudbuyDetailVC.h"
#include "app/cloudbuy/ZTCloudbuyProgressView.h"
#include "app/cloudbuy/ZTTopHeaderCell.h"
#include "app/cloudbuy/ZTTopHeaderCellFrame.h"
#include "app/cloudbuy/ZTWinnerCodesShowCell.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTCloudbuyWinEntity.h"
#include "app/service/entity/ZTUserCloudbuyRecordEntity.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/app_cloudbuy/CloudbuyTestSupport.h"

namespace {

// The winner is filled in for every status, so what the header shows depends on the status and not
// on whether a winner exists. `free` becomes book_remain_copies, from which the bought count
// follows: 299 - 289 = 10. remain_copies stays at 3, which lets a case with `free` 0 show three
// copies booked but not yet paid.
std::shared_ptr<ZTCloudbuyEntity> issue(std::int32_t status, std::int32_t free, std::string name = "竹韵 真无线蓝牙耳机")
{
    auto cloud = std::make_shared<ZTCloudbuyEntity>();
    cloud->cloud_num = 4;
    cloud->name = std::move(name);
    cloud->status = status;
    cloud->max_copies = 299;
    cloud->book_remain_copies = free;
    cloud->remain_copies = 3;
    cloud->cloud_reward = std::make_shared<ZTCloudbuyWinEntity>();
    cloud->cloud_reward->user = std::make_shared<ZTAccountEntity>();
    cloud->cloud_reward->user->nick = "竹影清风";
    return cloud;
}

class TopHeaderTest : public cloudbuytest::RowLayoutTest {
protected:
    // Builds a new frame for each issue but hands it to the same cell, as a table does when it
    // reuses rows. Anything left over from the previous issue would show in the next case.
    std::shared_ptr<ZTTopHeaderCell> show(const std::shared_ptr<ZTCloudbuyEntity>& cloud)
    {
        auto frame = std::make_shared<ZTTopHeaderCellFrame>();
        frame->setCloudbuyEntity(cloud);
        cell->setCellFrame(frame);
        return cell;
    }
    std::shared_ptr<ZTTopHeaderCell> cell = ZTTopHeaderCell::make();
};

// The second and third cases have the same counts and differ only in status: the note about three
// unpaid copies belongs to an issue on sale and disappears once the result is being worked out.
// Status 3 swaps the progress and counts for the winner, so exactly one of the two groups is
// visible.
TEST_F(TopHeaderTest, TagCountsAndWinnerByStatus)
{
    const struct {
        const char* tag;
        std::int32_t status;
        std::int32_t free;
        const char* bought; // none: the winner instead of the counts
    } cases[] = {
        {"进行中...", 1, 289, "已购"},
        {"进行中...", 1, 0, "已购(3份未付款)"},
        {"计算中...", 2, 0, "已购"},
        {"已揭晓", 3, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.free));
        show(issue(c.status, c.free));
        EXPECT_EQ(cell->tipLabel()->attributedText()->string(), c.tag);
        EXPECT_EQ(cell->tipLabel()->attributedText()->attributesAt(0).paragraph->firstLineHeadIndent, 5);
        EXPECT_EQ(cell->nameLabel()->text(), "【第4云】竹韵 真无线蓝牙耳机");
        EXPECT_EQ(cell->progressView()->isHidden(), !c.bought);
        EXPECT_EQ(cell->winnerLabel()->isHidden(), c.bought != nullptr);
        if (c.bought) {
            EXPECT_EQ(cell->readyBuyLabel()->text(), c.bought);
            // Copies taken so far, booked ones included: 10 in the first case and all 299 when
            // none is free.
            EXPECT_EQ(cell->readyCountLabel()->text(), std::to_string(299 - c.free));
        } else {
            EXPECT_EQ(cell->winnerLabel()->attributedText()->string(), "获得者:竹影清风");
            // substr() counts bytes: four Chinese characters of three bytes each in UTF-8 plus the
            // one-byte colon make 13. Only this label is compared, not the time after it.
            EXPECT_EQ(cell->annoucesLabel()->text().substr(0, 13), "揭晓时间:");
        }
    }
    // No frame: an empty row.
    cell->setCellFrame(nullptr);
    // The last case left the winner visible, so these checks also show that a null frame clears
    // what a reused cell was displaying.
    EXPECT_TRUE(cell->iconView()->isHidden());
    EXPECT_TRUE(cell->progressView()->isHidden());
    EXPECT_TRUE(cell->winnerLabel()->isHidden());
}

// At 375 wide the icon ends at 5 + 102 = 107 and the text column starts 5 further, at 112. With 5
// kept free on the right, T is 375 - 117 = 258. The counts stand in three columns of T / 3 = 86,
// so the last one begins at 112 + 172 = 284.
TEST_F(TopHeaderTest, LayoutFromTheScreenWidth)
{
    ui::Screen::main().configure({375, 667}, 2);
    ZTTopHeaderCellFrame frame;
    frame.setCloudbuyEntity(issue(1, 289, std::string(120, 'W')));
    EXPECT_EQ(frame.iconFrame, ui::Rect(5, 10, 102, 102));
    EXPECT_FLOAT_EQ(frame.cellHeight, 112);
    // A long title is measured within three times its point size.
    EXPECT_LE(frame.nameFrame.height(), 42);
    const double T = 375 - 117;
    // Taken from the name's measured bottom edge and not from a fixed number, since the title's
    // height depends on the font. Everything below the title moves with it.
    EXPECT_EQ(frame.progressFrame, ui::Rect(112, frame.nameFrame.maxY() + 4, T, 8));
    EXPECT_EQ(frame.remainCountFrame, ui::Rect(112 + 2 * T / 3, frame.progressFrame.maxY() + 4, T / 3, 12));
    EXPECT_EQ(frame.allNeedFrame, ui::Rect(112 + T / 3, frame.readyCountFrame.maxY() + 4, T / 3, 12));
    EXPECT_EQ(frame.winnerFrame, ui::Rect());

    // Announced: the rectangles of the counts are gone with the new issue.
    frame.setCloudbuyEntity(issue(3, 0));
    // The same frame object served the issue on sale just before, so an empty rectangle here means
    // it was reset, not that it was never set.
    EXPECT_EQ(frame.progressFrame, ui::Rect());
    EXPECT_EQ(frame.winnerFrame, ui::Rect(112, frame.nameFrame.maxY() + 8, T, 11));
    EXPECT_EQ(frame.annouceFrame, ui::Rect(112, frame.winnerFrame.maxY() + 8, T, 11));
}

class CloudCodesTest : public cloudbuytest::RowSandboxTest {
protected:
    // Settles after the push, so the request for the codes has been answered when the caller gets
    // the screen. The caller keeps its own pointer to the record, which the last test relies on
    // being able to drop.
    std::shared_ptr<ZTCloudCodeDetailVC> open(const std::shared_ptr<ZTUserCloudbuyRecordEntity>& record)
    {
        auto screen = std::make_shared<ZTCloudCodeDetailVC>();
        screen->setRecordEntity(record);
        nav->pushViewController(screen, false);
        settle();
        return screen;
    }
    // The number is set both on the purchase and on its issue, so the two agree wherever the
    // screen reads it.
    static std::shared_ptr<ZTUserCloudbuyRecordEntity> purchase(std::int32_t cloudNum)
    {
        auto record = std::make_shared<ZTUserCloudbuyRecordEntity>();
        record->good_id = "cg01";
        record->cloud_num = cloudNum;
        record->cloud = std::make_shared<ZTCloudbuyEntity>();
        record->cloud->cloud_num = cloudNum;
        return record;
    }
    // Gives null when the row holds another kind of cell, so the assertion on the result also
    // checks the row's type.
    template <class Cell>
    static std::shared_ptr<Cell> row(ZTCloudCodeDetailVC& screen, int index)
    {
        return std::dynamic_pointer_cast<Cell>(screen.tableView()->cellForRow({0, index}));
    }
};

TEST_F(CloudCodesTest, TheMembersCodesUnderTheIssueWhoseHeaderOpensIt)
{
    const auto record = purchase(1);
    auto screen = open(record);
    EXPECT_EQ(screen->title(), "云购码");
    const auto asked = server->requests(sandbox::Service::Community, "mall/my_cloud_info");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].queryValue("good_id"), "cg01");
    EXPECT_EQ(asked[0].queryValue("cloud_num"), "1");

    ASSERT_TRUE(screen->topCellFrame());
    auto header = row<ZTTopHeaderCell>(*screen, 0);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->tipLabel()->attributedText()->string(), "已揭晓");
    EXPECT_EQ(screen->tableView()->rectForRow({0, 0}).height(), 120);
    // Below the status bar, the codes row filling the rest of the view.
    const ui::Rect bounds = screen->view()->bounds();
    EXPECT_EQ(screen->tableView()->frame(), (ui::Rect{0, 20, bounds.width(), bounds.height() - 20}));
    // The second row ends exactly at the table's lower edge: it takes whatever height the header's
    // 120 points leave.
    EXPECT_EQ(screen->tableView()->rectForRow({0, 1}).maxY(), bounds.height() - 20);
    auto codes = row<ZTWinnerCodesShowCell>(*screen, 1);
    ASSERT_TRUE(codes);
    EXPECT_TRUE(codes->isMyCode());
    EXPECT_EQ(codes->titleLabel()->attributedText()->string(), "您共购买200份");
    snapshotWithPictures(*screen->view(), "cloud-codes.png");

    // The codes row opens nothing; the header the issue shown.
    screen->didSelectRow(*screen->tableView(), {0, 1});
    EXPECT_EQ(top(), screen);
    screen->didSelectRow(*screen->tableView(), {0, 0});
    auto detail = std::dynamic_pointer_cast<ZTCloudbuyDetailVC>(top());
    ASSERT_TRUE(detail);
    // Compares pointers: the detail must receive the very issue object the screen holds, not an
    // equal copy.
    EXPECT_EQ(detail->cloudbuyEntity(), screen->currentManagerCloud());
}

// Two things go wrong together: the purchase disappears before the screen opens, and the server
// answers 500. The screen must still open, ask once and stay usable without a header.
TEST_F(CloudCodesTest, APurchaseLineGoneAndNoAnswer)
{
    answer("GET", "mall/my_cloud_info", sandbox::Reply::text("", "text/plain", 500));
    auto record = purchase(1);
    auto screen = std::make_shared<ZTCloudCodeDetailVC>();
    screen->setRecordEntity(record);
    // Drops the test's only pointer before the push, because the request goes out when the screen
    // opens. The parameters missing below show that the screen does not keep the purchase alive.
    record.reset();
    nav->pushViewController(screen, false);
    settle();
    const auto asked = server->requests(sandbox::Service::Community, "mall/my_cloud_info");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].queryValue("good_id"));
    EXPECT_FALSE(asked[0].queryValue("cloud_num"));
    // An issue object exists even without an answer, so its presence alone does not mean that
    // there is something to open; the missing header frame is what tells the two apart.
    ASSERT_TRUE(screen->currentManagerCloud());
    EXPECT_FALSE(screen->topCellFrame());
    // Before an answer the header has no issue to open.
    screen->didSelectRow(*screen->tableView(), {0, 0});
    EXPECT_EQ(top(), screen);
}

} // namespace
