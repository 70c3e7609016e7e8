// The winner, codes, previous-winner and link rows of an issue: their layout
// from the text measurer, the computation page they open, the sandbox's
// answers they show, and the rows stacked as the issue detail stacks them.
#include "app/cloudbuy/ZTCloudbuyAmountCell.h"
#include "app/cloudbuy/ZTCloudbuyDetailContentCell.h"
#include "app/cloudbuy/ZTCloudbuyWinnerCell.h"
#include "app/cloudbuy/ZTWinnerCodesShowCell.h"
#include "app/cloudbuy/ZTWinnerUserInfoCell.h"
#include "app/partner/ZTWebViewVC.h"
#include "app/service/ZTConfig.h"
#include "app/service/entity/ZTCloudbuyDetailEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/WebView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "tests/app_cloudbuy/CloudbuyTestSupport.h"
#include "tests/support/LoopbackFetch.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace storetest;

// Reads the screen each time it is called, so expectations made after Screen::configure follow the
// new width.
double rowsW() { return ui::Screen::main().applicationFrame().width(); }
ui::Color hex(std::string_view code) { return ZTCommonMethod::hexColor(code, 1); }

using cloudbuytest::orangeAt;
// Half-open range of character positions, in the form the orangeAt results are compared with:
// span(6, 9) gives 6, 7, 8. The end is left out, and from >= to gives an empty list.
std::vector<std::size_t> span(std::size_t from, std::size_t to)
{
    std::vector<std::size_t> out;
    for (std::size_t i = from; i < to; ++i)
        out.push_back(i);
    return out;
}

// Builds one purchase whose buy_copies equals the length of its code list. The codes run upwards
// from 10000001, so purchase(3) holds 10000001 to 10000003. Two purchases made this way repeat the
// same codes, which is enough for layout tests.
std::shared_ptr<ZTCloudbuyRecordEntity> purchase(int codes, std::string time = "2026-11-20 21:10:44.300")
{
    auto record = std::make_shared<ZTCloudbuyRecordEntity>();
    record->buy_time = std::move(time);
    record->buy_copies = codes;
    fnd::Json list = fnd::Json::array();
    for (int i = 0; i < codes; ++i)
        list.push_back(10000001 + i);
    record->codes = entity::JsonList(list);
    return record;
}

// One record per number given, with copies_total as their sum: {7, 12} gives two purchases and 19
// copies. Status 3 is the value StackedRows::announced() tests for.
std::shared_ptr<ZTCloudbuyEntity> issueWith(std::vector<int> purchases)
{
    auto cloud = std::make_shared<ZTCloudbuyEntity>();
    cloud->id = "cg01";
    cloud->cloud_num = 2;
    cloud->status = 3;
    for (int codes : purchases) {
        cloud->user_clouds.push_back(purchase(codes));
        cloud->copies_total += codes;
    }
    return cloud;
}

using cloudbuytest::RowLayoutTest;

// The expected heights follow from the grid: 46 for the row without purchases, then 25 for each
// purchase's heading and 22 for each line of five codes. Seven codes need two lines, 46 + 25 + 44
// = 115. Three purchases of five would need 46 + 3 * 47 = 187, yet the row stays at 150 and its
// grid scrolls.
TEST_F(RowLayoutTest, CodesRowHeightsAndSpacing)
{
    struct Case {
        const char* name;
        // nullopt and an empty list are different cases: the first passes a null issue and expects
        // 150, the second an issue without purchases and expects 46.
        std::optional<std::vector<int>> purchases;
        float height;
    };
    const std::vector<Case> cases{
        {"one purchase of 7", std::vector<int>{7}, 115},
        {"three of 5", std::vector<int>{5, 5, 5}, 150},
        {"none", std::vector<int>{}, 46},
        {"no record", std::nullopt, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cloud = c.purchases ? issueWith(*c.purchases) : nullptr;
        EXPECT_EQ(ZTWinnerCodesShowCell::contentHeight(cloud.get()), c.height);
    }

    // Codes are eight digits long, so one eight-digit sample measured at 12 points gives the width
    // of every grid item.
    const double cw = NSStringQen::lineSizeWithFont("10000000", ui::Font::systemFont(12)).width;
    EXPECT_EQ(ZTWinnerCodesShowCell::codeWidth(), cw);
    for (const double width : {320.0, 414.0}) {
        SCOPED_TRACE(width);
        ui::Screen::main().configure({width, 736}, 2);
        // Five codes stand in a line with four gaps between them, inside margins of 10 on each
        // side. What is left of the width after the five codes is shared equally by the gaps.
        EXPECT_DOUBLE_EQ(ZTWinnerCodesShowCell::codeSpacing(width), (width - 20 - 5 * cw) / 4);
        auto row = ZTWinnerCodesShowCell::make();
        row->setFrame({0, 0, width, 150});
        const auto cloud = issueWith({7, 12});
        row->setCloudbuyEntity(cloud);
        // The row is laid out before the grid, because the grid's own layout depends on the frame
        // the row gives it. The item attributes are read only after both.
        row->layoutIfNeeded();
        auto& grid = *row->collectionView();
        grid.layoutIfNeeded();
        // The top, 35.5, is the heading's 35 plus the 0.5 line under it. With 10 kept free below,
        // a row of 150 leaves the grid 104.5.
        EXPECT_EQ(grid.frame(), (ui::Rect{10, 35.5, width - 20, 150 - 35.5 - 10}));
        // Five codes fill a line, the sixth opens the next, under the purchase's heading.
        const auto first = grid.layoutAttributesForItem({0, 0});
        // The index path is section, then item, with a section for each purchase. Section 0 has
        // seven codes, so item 5 exists and must be on the second line.
        const auto fifth = grid.layoutAttributesForItem({0, 4});
        const auto sixth = grid.layoutAttributesForItem({0, 5});
        ASSERT_TRUE(first && fifth && sixth);
        EXPECT_EQ(first->frame.size, (ui::Size{cw, 22}));
        EXPECT_NEAR(first->frame.minX(), 0, 1e-6);
        EXPECT_NEAR(fifth->frame.maxX(), width - 20, 1e-6);
        EXPECT_EQ(fifth->frame.minY(), first->frame.minY());
        // The second line starts where the first ends, so there is no extra space between lines;
        // contentHeight relies on this when it counts 22 a line.
        EXPECT_NEAR(sixth->frame.minY(), first->frame.maxY(), 1e-5);
        EXPECT_EQ(first->frame.minY(), 25);
    }
}

TEST_F(RowLayoutTest, CodesRowHeadingColoursEveryDigitRun)
{
    auto row = ZTWinnerCodesShowCell::make();
    const auto cloud = issueWith({120});
    row->setCloudbuyEntity(cloud);
    EXPECT_EQ(row->titleLabel()->text(), "获奖者共购买120份");
    // Six characters stand before the number, so the digits of 120 are at 6, 7 and 8. Positions
    // count characters, not UTF-8 bytes.
    EXPECT_EQ(orangeAt(*row->titleLabel()), span(6, 9));
    EXPECT_EQ(row->titleLabel()->attributedText()->attributesAt(0).foregroundColor, hex("333333"));
    EXPECT_EQ(row->titleLabel()->frame(), (ui::Rect{10, 0, rowsW() - 20, 35}));
    EXPECT_EQ(row->lineView()->frame(), (ui::Rect{6, 35, rowsW() - 12, 0.5}));

    // The member's own codes: the heading only; the codes screen sets the grid's end.
    const ui::Rect grid = row->collectionView()->frame();
    // The shorter wording has four characters before the number, which moves the coloured run to
    // 4, 5 and 6. The saved grid frame shows that switching the wording leaves the layout alone.
    row->setIsMyCode(true);
    EXPECT_EQ(row->titleLabel()->text(), "您共购买120份");
    EXPECT_EQ(orangeAt(*row->titleLabel()), span(4, 7));
    EXPECT_EQ(row->collectionView()->frame(), grid);
    // The value given becomes the grid's bottom edge, not its height: the top stays put, so with a
    // top of 35.5 a value of 400 makes the grid 364.5 high.
    row->setCollectionViewHeight(400);
    EXPECT_EQ(row->collectionView()->frame().maxY(), 400);
    EXPECT_EQ(row->collectionView()->frame().minY(), grid.minY());
}

TEST_F(RowLayoutTest, WinnerRowFramesFromTheMeasurer)
{
    auto detail = std::make_shared<ZTCloudbuyDetailEntity>();
    detail->cloud = issueWith({120});
    auto reward = std::make_shared<ZTCloudbuyWinEntity>();
    reward->code = 10000088;
    reward->announce_time = "2026-11-26 10:10:00.000";
    reward->buy_time = "2026-11-20 21:10:44.300";
    reward->user = std::make_shared<ZTAccountEntity>();
    reward->user->nick = "竹影清风";
    detail->cloud->cloud_reward = reward;
    for (const double width : {320.0, 375.0}) {
        SCOPED_TRACE(width);
        ui::Screen::main().configure({width, 568}, 2);
        // A new row is made after each screen change, and no layout pass is asked for: the frames
        // must be in place once the entity has been set.
        auto row = ZTWinnerUserInfoCell::make();
        row->setCloudbuyeDetailEntity(detail);
        EXPECT_EQ(row->iconView()->frame(), (ui::Rect{5, 10, 102, 102}));
        // The text column starts at 117, the icon's right edge 107 plus 10. The name starts at
        // 157, past the 30-wide avatar and another gap of 10, and ends 5 short of the row's edge.
        EXPECT_EQ(row->avatarView()->frame(), (ui::Rect{117, 27, 30, 30}));
        EXPECT_EQ(row->avatarView()->layer().cornerRadius, 15);
        const ui::Size sign = ZTCommonMethod::imageNamed("zt_cloudbuy_winner_sign.png").size();
        // Without this check a picture that failed to load could give a size of zero on both sides
        // of the next comparison and still pass.
        EXPECT_GT(sign.width, 0);
        EXPECT_EQ(row->winnerSignView()->frame(), (ui::Rect{width - sign.width, 0, sign.width, sign.height}));
        EXPECT_EQ(row->winnerName()->frame(), (ui::Rect{157, 35, width - 162, 14}));
        EXPECT_EQ(row->winnerName()->text(), "竹影清风");
        EXPECT_EQ(row->annoucesLabel()->frame(), (ui::Rect{117, 69, width - 122, 10}));
        // The expected text goes through the NSStringQen formatter too, so this checks the prefix
        // and which time is shown, not the date format itself.
        EXPECT_EQ(row->annoucesLabel()->text(),
                  "揭晓时间：" + *NSStringQen::dateShowYMDHMSFromString("2026-11-26 10:10:00.000"));
        EXPECT_EQ(row->cloudbuyTimeLabel()->frame(), (ui::Rect{117, 85, width - 122, 10}));
        EXPECT_EQ(row->cloudbuyTimeLabel()->text(),
                  "云购时间：" + *NSStringQen::dateShowYMDHMSFromString("2026-11-20 21:10:44.300"));
        EXPECT_EQ(row->lineView()->frame(), (ui::Rect{0, 118, width, 1}));
        // The label is only as wide as its text at 14 points. Its prefix is six characters with
        // the full-width colon, which puts the eight digits at 6 to 13.
        const double codeWidth = NSStringQen::lineSizeWithFont("幸运云购码：10000088", ui::Font::systemFont(14)).width;
        EXPECT_EQ(row->luckyCloudbuyCode()->frame(), (ui::Rect{10, 140, codeWidth, 14}));
        EXPECT_EQ(row->luckyCloudbuyCode()->text(), "幸运云购码：10000088");
        EXPECT_EQ(orangeAt(*row->luckyCloudbuyCode()), span(6, 14));
        // The button keeps 10 free at the right and shares a centre line with the code label: 132
        // + 15 and 140 + 7 both give 147.
        EXPECT_EQ(row->countDetailButton()->frame(), (ui::Rect{width - 110, 132, 100, 30}));
        EXPECT_EQ(row->countDetailButton()->title(ui::ControlState::Normal), "计算详情");
    }
}

TEST_F(RowLayoutTest, PreviousWinnerFaces)
{
    // Builds a fresh issue on each call, because the loop overwrites its status and one case must
    // not change the next.
    const auto winner = [] {
        auto last = std::make_shared<ZTCloudbuyEntity>();
        last->cloud_num = 1;
        last->status = 3;
        last->cloud_reward = std::make_shared<ZTCloudbuyWinEntity>();
        last->cloud_reward->code = 10000002;
        last->cloud_reward->announce_time = "2026-11-17 10:05:00.000";
        last->cloud_reward->buy_time = "2026-11-12 20:31:05.118";
        last->cloud_reward->user = std::make_shared<ZTAccountEntity>();
        last->cloud_reward->user->nick = "晴川";
        return last;
    };
    struct Case {
        const char* name;
        std::int32_t lastStatus; // 0: no previous issue in the answer
        std::int32_t shownNumber;
        bool computing;
    };
    const std::vector<Case> cases{
        {"announced", 3, 2, false},
        {"counting down", 2, 3, true},
        {"absent with issue 2", 0, 2, true},
    };
    // One row serves all the cases, as a reused table cell would. The announced case comes first,
    // so the later ones also prove that its name and code are hidden again.
    auto row = ZTCloudbuyWinnerCell::make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto detail = std::make_shared<ZTCloudbuyDetailEntity>();
        detail->cloud = std::make_shared<ZTCloudbuyEntity>();
        detail->cloud->cloud_num = c.shownNumber;
        if (c.lastStatus) {
            detail->last_cloud = winner();
            // The counting-down case keeps the reward that winner() filled in, so the row has to
            // choose its face by the status and not by whether a winner is present.
            detail->last_cloud->status = c.lastStatus;
        }
        row->setCloudbuyDetailEntity(detail);
        EXPECT_EQ(row->titleLabel()->text(), "上一云获得者");
        EXPECT_FALSE(row->titleLabel()->isHidden());
        EXPECT_EQ(row->tipLabel()->isHidden(), !c.computing);
        EXPECT_EQ(row->winnerName()->isHidden(), c.computing);
        EXPECT_EQ(row->luckyCloudCode()->isHidden(), c.computing);
        const double height = ZTCloudbuyWinnerCell::heightFor(detail.get());
        if (c.computing) {
            EXPECT_EQ(row->tipLabel()->text(), "正在计算中...");
            // The tip is centred in the fixed height: 40 + 15 is half of 110.
            EXPECT_EQ(row->tipLabel()->frame(), (ui::Rect{0, 40, rowsW(), 30}));
            EXPECT_EQ(height, 110);
            continue;
        }
        const double l14 = ui::Font::systemFont(14).lineHeight();
        const double l12 = ui::Font::systemFont(12).lineHeight();
        // The avatar is one title line below the top, with 8 above and 8 below that line. The
        // texts beside it start at 48, which is 10 + 30 + 8, and keep 10 free at the right.
        EXPECT_EQ(row->avatarView()->frame(), (ui::Rect{10, 8 + l14 + 8, 30, 30}));
        EXPECT_EQ(row->winnerName()->frame(), (ui::Rect{48, 16 + l14, rowsW() - 58, l14}));
        EXPECT_EQ(row->winnerName()->text(), "晴川");
        EXPECT_EQ(row->annoucesTime()->frame().minY(), 16 + 2 * l14 + 3);
        // Above the code are the title and name lines, two lines of 12 points and three gaps of 3.
        // If the line heights were 17 and 15, the code would start at 16 + 34 + 9 + 30 = 89 and
        // end at 104, and the row would grow to 112.
        EXPECT_EQ(row->luckyCloudCode()->frame(), (ui::Rect{48, 16 + 2 * l14 + 3 * 3 + 2 * l12, rowsW() - 58, l12}));
        EXPECT_EQ(row->luckyCloudCode()->text(), "幸运云购码：10000002");
        // 110 high, or as high as the last line needs with the title's gap under it.
        EXPECT_EQ(height, std::max(110.0, row->luckyCloudCode()->frame().maxY() + 8));
        EXPECT_EQ(orangeAt(*row->luckyCloudCode()), span(6, 14));
    }
}

TEST_F(RowLayoutTest, LinkRow)
{
    auto row = ZTCloudbuyAmountCell::make();
    row->setShowText("云购记录（3）");
    EXPECT_EQ(row->showText(), "云购记录（3）");
    EXPECT_EQ(row->contentLabel()->text(), "云购记录（3）");
    // The label ends at rowsW() - 54, exactly where the arrow's view begins, so long text can't
    // run under it. The arrow's view ends 10 before the row's edge and draws its picture against
    // that side.
    EXPECT_EQ(row->contentLabel()->frame(), (ui::Rect{10, 0, rowsW() - 64, 44}));
    EXPECT_EQ(row->arrowView()->frame(), (ui::Rect{rowsW() - 54, 0, 44, 44}));
    EXPECT_EQ(row->arrowView()->contentMode(), ui::ContentMode::Right);
    EXPECT_GT(row->arrowView()->image().size().width, 0);
}

// ---- against the sandbox

class WinnerRowsTest : public cloudbuytest::RowSandboxTest {
protected:
    // Turns the asynchronous request into a blocking one. Both callbacks are built on the same g,
    // and its record is read only after the wait; callers must check the result for null.
    std::shared_ptr<ZTCloudbuyEntity> myCodes(const std::string& goodsId, std::int32_t cloudNum)
    {
        auto g = got<ZTCloudbuyEntity>();
        ZTStoreClient::requestForGetCloudCodeWithGoodsID(goodsId, cloudNum, onRecord(g), onError(g));
        // The lambda returns void, the form GoogleTest's fatal assertions need, while myCodes
        // itself has to return a value.
        [&] { wait(g); }();
        return g->record;
    }
};

TEST_F(WinnerRowsTest, AnnouncedIssuesHoldTheWinnersPurchasesAndMyCodesTheMembers)
{
    struct Case {
        std::int32_t cloudNum;
        std::string winner;
        std::int32_t copies;
    };
    for (const auto& c : {Case{1, "20002", 3}, Case{2, "20001", 120}}) {
        SCOPED_TRACE(c.cloudNum);
        const auto detail = load("cg01", c.cloudNum);
        ASSERT_TRUE(detail && detail->cloud);
        EXPECT_EQ(detail->cloud->copies_total, c.copies);
        // With exactly one purchase in the answer, its code count can be compared directly with
        // the issue's total of copies.
        ASSERT_EQ(detail->cloud->user_clouds.size(), 1u);
        EXPECT_EQ(detail->cloud->user_clouds[0]->user_id, c.winner);
        EXPECT_EQ(detail->cloud->user_clouds[0]->codes.size(), static_cast<std::size_t>(c.copies));
    }
    // The member's own codes of the first issue, which another member won.
    const auto mine = myCodes("cg01", 1);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->copies_total, 200);
    ASSERT_EQ(mine->user_clouds.size(), 1u);
    EXPECT_EQ(mine->user_clouds[0]->user_id, "20001");
}

TEST_F(WinnerRowsTest, ComputeDetailsOpensTheServicePageOfTheIssue)
{
    const auto detail = load("cg01", 2);
    auto row = ZTWinnerUserInfoCell::make();
    row->setCloudbuyeDetailEntity(detail);
    row->setParentVC(parent);
    const auto settings = server->settings();
    for (const auto& c : cloudbuytest::kWebHosts) {
        SCOPED_TRACE(c.name());
        // The host is switched after the row has been filled, so the address must be worked out at
        // the tap. Clearing the log lets each round expect exactly one request.
        c.apply();
        server->clearLog();
        row->countDetailButton()->sendActions(ui::ControlEvent::TouchUpInside);
        auto page = std::dynamic_pointer_cast<ZTWebViewVC>(top());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->showTitle(), "计算详情");
        EXPECT_EQ(page->showURL(), settings[c.setting].get<std::string>() + "compute_details?good_id=cg01&cloud_num=2");
        // The log is read only once the page has finished loading; before that the request might
        // not have reached the server.
        ASSERT_TRUE(waitFor([&] { return !page->webView()->isLoading(); }));
        const auto asked = server->requests(c.service, "compute_details");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].param("good_id"), "cg01");
        EXPECT_EQ(asked[0].param("cloud_num"), "2");
        // Leaves the page, so that the next round's top() finds a newly opened one and the last
        // check finds parent on top.
        back();
    }
    // The standard defaults are shared by the whole process, so a value left under this key could
    // steer later tests.
    fnd::UserDefaults::standard().removeObject(ZTConfig::kIsTestKey);

    // A parent gone: nothing opens.
    auto gone = std::make_shared<BaseViewController>();
    row->setParentVC(gone);
    gone.reset();
    row->countDetailButton()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(top(), parent);
}

TEST_F(WinnerRowsTest, TheComputationPageShowsTheFormulaOfAnAnnouncedIssue)
{
    // Fetches the page's bytes straight from the server, without a web view, so the text can be
    // searched as it was sent.
    const auto page = [&](const std::string& site, const std::string& query) {
        return pgtest::fetchBytes(server->port(), site + "compute_details?" + query);
    };
    const std::string announced = page("/web/", "good_id=cg01&cloud_num=2");
    // The sum can be checked by hand: 299 * 7000 = 2093000 leaves a remainder of 87, and 87 +
    // 10000001 = 10000088.
    EXPECT_NE(announced.find("2093087 % 299 + 10000001 = 10000088"), std::string::npos) << announced;
    EXPECT_EQ(announced.find("测试环境"), std::string::npos);
    EXPECT_NE(page("/web-test/", "good_id=cg01&cloud_num=2").find("计算详情（测试环境）"), std::string::npos);
    // An issue without a result, an unknown issue, unknown goods and an empty query all have to
    // get the same "not announced yet" text.
    for (const std::string query : {"good_id=cg01&cloud_num=4", "good_id=cg01&cloud_num=9", "good_id=nope&cloud_num=1",
                                    ""})
        EXPECT_NE(page("/web/", query).find("该期尚未揭晓"), std::string::npos) << query;
    // Every announced sample issue's code comes out of its formula.
    for (const std::string query : {"good_id=cg01&cloud_num=1", "good_id=cg02&cloud_num=1"}) {
        // "good_id=" is eight characters long, so substr(8, 4) picks out "cg01" or "cg02". The
        // issue number is fixed at 1 because both queries ask for it.
        const auto answer = load(query.substr(8, 4), 1);
        ASSERT_TRUE(answer && answer->cloud && answer->cloud->cloud_reward);
        // The closing tag is part of the search, so the code must be the whole end of the formula
        // and not just the start of a longer number.
        EXPECT_NE(page("/web/", query).find("= " + std::to_string(answer->cloud->cloud_reward->code) + "</p>"),
                  std::string::npos)
            << query;
    }
    EXPECT_NE(pgtest::fetchBytes(server->port(), "/web/webapp/mall/cloud_intro.html").find("一元云购规则"),
              std::string::npos);
}

// ---- the rows stacked as the issue detail stacks them

class StackedRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // The detail must have its cloud set: heightForRow reads the status of an issue that isn't
    // announced without a null check.
    StackedRows(std::shared_ptr<ZTCloudbuyDetailEntity> detail, std::shared_ptr<ui::ViewController> parent)
        : detail_(std::move(detail)), parent_(std::move(parent))
    {
    }
    bool announced() const { return detail_->cloud && detail_->cloud->status == 3; }
    int numberOfSections(ui::TableView&) override { return 3; }
    // The three link rows come last for an announced issue, after the winner and the codes.
    // Otherwise they are in the middle, between the issue's content and the previous winner.
    int numberOfRows(ui::TableView&, int section) override { return section == (announced() ? 2 : 1) ? 3 : 1; }
    // UIKit's grouped tables take a height of zero as a request for the default spacing; these
    // values stay just above zero.
    double heightForHeader(ui::TableView&, int) override { return 0.0001; }
    double heightForFooter(ui::TableView&, int section) override { return section == 2 ? 0.00001 : 8; }
    // The branches here must match those of cellForRow, or a row would get the height of another
    // kind of cell.
    double heightForRow(ui::TableView&, const ui::IndexPath& at) override
    {
        if (announced())
            return at.section == 0   ? ZTWinnerUserInfoCell::kHeight
                   : at.section == 1 ? ZTWinnerCodesShowCell::contentHeight(detail_->cloud.get())
                                     : ZTCloudbuyAmountCell::kHeight;
        return at.section == 0   ? (detail_->cloud->status == 1 ? ZTCloudbuyDetailContentCell::kSellingHeight
                                                                 : ZTCloudbuyDetailContentCell::kCountingHeight)
               : at.section == 1 ? ZTCloudbuyAmountCell::kHeight
                                 : ZTCloudbuyWinnerCell::heightFor(detail_.get());
    }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& at) override
    {
        if (at.section == (announced() ? 2 : 1)) {
            auto link = ZTCloudbuyAmountCell::make();
            const std::string texts[] = {fnd::format("云购记录（%d）", detail_->user_cloud_count), "商品详情",
                                         fnd::format("中奖晒单（%d）", detail_->cloud_topic_count)};
            // The row number indexes the three texts directly, so numberOfRows must not return
            // more than 3 for this section.
            link->setShowText(texts[at.row]);
            return link;
        }
        if (announced() && at.section == 0) {
            auto winner = ZTWinnerUserInfoCell::make();
            winner->setCloudbuyeDetailEntity(detail_);
            winner->setParentVC(parent_);
            return winner;
        }
        if (announced()) {
            codes = ZTWinnerCodesShowCell::make();
            codes->setCloudbuyEntity(detail_->cloud);
            return codes;
        }
        if (at.section == 0) {
            auto content = ZTCloudbuyDetailContentCell::make();
            content->setCloudbuyeDetailEntity(detail_);
            content->setParentVC(parent_);
            return content;
        }
        auto previous = ZTCloudbuyWinnerCell::make();
        previous->setCloudbuyDetailEntity(detail_);
        return previous;
    }
    // Set when the table asks for an announced issue's codes row, and null otherwise. The render
    // test uses it to reach the grid and to tell whether there is one to scroll.
    std::shared_ptr<ZTWinnerCodesShowCell> codes;

private:
    std::shared_ptr<ZTCloudbuyDetailEntity> detail_;
    std::shared_ptr<ui::ViewController> parent_;
};

TEST_F(WinnerRowsTest, TheRowsRender)
{
    struct Face {
        const char* goods;
        std::int32_t cloudNum;
        const char* file;
    };
    const Face faces[] = {
        {"cg01", 2, "cloudbuy-winner-rows.png"},
        {"cg02", 2, "cloudbuy-selling-after-winner.png"},
        {"cg01", 4, "cloudbuy-selling-computing.png"},
    };
    for (const auto& face : faces) {
        SCOPED_TRACE(face.file);
        const auto detail = load(face.goods, face.cloudNum);
        ASSERT_TRUE(detail && detail->cloud);
        auto rows = std::make_shared<StackedRows>(detail, parent);
        auto table = ui::TableView::make({0, 64, rowsW(), parent->view()->bounds().height() - 64},
                                         ui::TableViewStyle::Grouped);
        table->setDataSource(rows);
        table->setDelegate(rows);
        parent->view()->addSubview(table);
        table->reloadData();
        // Lets the table build its rows before the picture is taken and before rows->codes is
        // looked at.
        pump();
        snapshotWithPictures(*parent->view(), face.file);
        if (rows->codes) {
            // The winner's 120 codes scroll inside the row's grid.
            auto& grid = *rows->codes->collectionView();
            EXPECT_GT(grid.contentSize().height, grid.bounds().height());
            // The furthest offset is the content's height less the visible height. 120 codes make
            // 24 lines, 25 + 24 * 22 = 553; in a grid 104.5 high that gives 448.5.
            grid.setContentOffset({0, grid.contentSize().height - grid.bounds().height()});
            pump();
            snapshotWithPictures(*parent->view(), "cloudbuy-codes-scrolled.png");
        }
        // All faces share one parent view, so a table left behind would still be there in the next
        // picture.
        table->removeFromSuperview();
    }
}

} // namespace
