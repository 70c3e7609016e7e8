// The row of one of the member's cloud-buys: its layout at two widths, the
// action each state offers (also in a reused row), buying more from the
// row's own count, and the rows of the sandbox's member as the list will
// show them, with the claim that turns 领取 into 已领取.
#include "app/account/BindedUser.h"
#include "app/cloudbuy/ZTCloudbuyDetailVC.h"
#include "app/cloudbuy/ZTCloudbuyProgressView.h"
#include "app/cloudbuy/ZTReceivePrizeVC.h"
#include "app/cloudbuy/ZTUserCloudbuyCell.h"
#include "app/cloudbuy/ZTUserCloudbuyCellFrame.h"
#include "app/orders/pay/ZTOrderCompleteVC.h"
#include "app/service/entity/ZTUserCloudbuyRecordEntity.h"
#include "app/service/entity/ZTUserCloudbuyRecordsEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "platform/foundation/JsonFull.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_cloudbuy/CloudbuyTestSupport.h"
#include "tests/app_goods/GoodsPageTestSupport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace storetest;
using cloudbuytest::RowLayoutTest;
using goodstest::Items;
using ui::testing::EventDriver;

// The tests send this event straight to the row's button. They also count the actions registered
// for it, which tells whether a reused row still carries an old one.
constexpr auto kTap = ui::ControlEvent::TouchUpInside;

// The member's line for an issue of cg01 in the state given.
std::shared_ptr<ZTUserCloudbuyRecordEntity> record(std::int32_t status, std::int32_t cloudNum = 4)
{
    auto cloud = std::make_shared<ZTCloudbuyEntity>();
    cloud->id = "cg01";
    cloud->cloud_num = cloudNum;
    cloud->name = "竹韵 真无线蓝牙耳机";
    cloud->status = status;
    cloud->max_copies = 10;
    // 4 of 10 shares are free, so the row has 10 - 4 = 6 bought and a bar at 0.6.
    cloud->book_remain_copies = 4;
    auto r = std::make_shared<ZTUserCloudbuyRecordEntity>();
    r->cloud = cloud;
    r->cloud_num = cloudNum;
    // Different totals for an announced issue and a running one, so that the two forms of the
    // count line can be told apart: 共购买120份 and 已购买10份.
    r->total_copies = status == 3 ? 120 : 10;
    return r;
}

// Setting the record works out the layout for the current screen, so the screen has to be
// configured first. After a change to the record the tests make a new frame in the same way.
std::shared_ptr<ZTUserCloudbuyCellFrame> frameOf(std::shared_ptr<ZTUserCloudbuyRecordEntity> r)
{
    auto f = std::make_shared<ZTUserCloudbuyCellFrame>();
    f->setRecordEntity(std::move(r));
    return f;
}

double midY(const ui::Rect& r) { return r.y() + r.height() / 2; }

// Compares the two layouts of the row, announced (3) and selling (1), on a narrow and a wider
// screen. Positions are expected relative to the line above, so a change in the title's height
// moves the whole chain and not just one number.
TEST_F(RowLayoutTest, MyCloudbuyRowsAtTwoWidths)
{
    struct Case {
        double width;
        std::int32_t status;
    };
    for (const auto& c : {Case{320, 3}, Case{375, 3}, Case{320, 1}, Case{375, 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << " status " << c.status);
        // Has to come before frameOf(), which lays the row out by the screen's width.
        ui::Screen::main().configure({c.width, c.width == 320 ? 568.0 : 667.0}, 2);
        const auto f = frameOf(record(c.status));
        const double W = c.width;
        // The text column starts at 112 and leaves 5 points at the right, so 117 go: 203 on a 320
        // screen and 258 on a 375 one.
        const double T = static_cast<float>(W - 117);
        EXPECT_FLOAT_EQ(f->cellHeight, 122);
        EXPECT_EQ(f->iconFrame, (ui::Rect{5, 10, 102, 102}));
        EXPECT_EQ(f->tipBgFrame, (ui::Rect{0, 0, 60, 20}));
        EXPECT_EQ(f->tipFrame, (ui::Rect{0, 0, 50, 20}));
        // Measured with the same helper, font and limits as the row, so the test does not depend
        // on the numbers of a certain font. The height limit is 42.
        const auto title = NSStringQen::stringSizeWithFont(
            ZTUserCloudbuyCellFrame::titleText(*f->recordEntity()), ui::Font::boldSystemFont(14), T, 42,
            ui::LineBreakMode::WordWrap);
        EXPECT_EQ(f->nameFrame.origin.x, 112);
        EXPECT_EQ(f->nameFrame.size, title);
        // The button ends 5 points from the right edge, centred on the count line.
        EXPECT_NEAR(f->operabtnFrame.maxX(), W - 5, 1e-3);
        EXPECT_EQ(f->operabtnFrame.size, (ui::Size{57, 20}));
        // Holds for both layouts, although the count line stands at a different height in each.
        EXPECT_NEAR(midY(f->operabtnFrame), midY(f->countFrame), 1e-9);
        if (c.status == 3) {
            // The block of title and three lines sits in the middle of the row.
            const double block = f->countFrame.maxY() - f->nameFrame.y();
            // 61 is half of the row's height of 122.
            EXPECT_NEAR(f->nameFrame.y() + block / 2, 61, 1e-3);
            EXPECT_EQ(f->winnerFrame, (ui::Rect{112, f->nameFrame.maxY() + 8, T, 11}));
            EXPECT_EQ(f->annouceFrame, (ui::Rect{112, f->winnerFrame.maxY() + 8, T, 11}));
            EXPECT_EQ(f->countFrame, (ui::Rect{112, f->annouceFrame.maxY() + 8, T, 11}));
            // Frames of the other layout stay empty, so nothing of a selling row takes up room in
            // an announced one.
            for (const auto& unused : {f->progressFrame, f->readyCountFrame, f->remainFrame, f->fieldFrame})
                EXPECT_EQ(unused, ui::Rect{});
        } else {
            const double block = f->countFrame.maxY() - f->nameFrame.y();
            // Centred with a fixed 64 under the title and not with the measured block, which is
            // printed just for a failure. A title 20 high would start at 61 - (20 + 64) / 2 = 19.
            EXPECT_NEAR(f->nameFrame.y() + (title.height + 64) / 2, 61, 1e-3) << block;
            EXPECT_EQ(f->progressFrame, (ui::Rect{112, f->nameFrame.maxY() + 4, T, 8}));
            // Rounded to float as the frames are: 203 / 3 has no exact value, and the comparisons
            // below are exact.
            const double C = static_cast<float>(T / 3);
            EXPECT_EQ(f->readyCountFrame, (ui::Rect{112, f->progressFrame.maxY() + 4, C, 12}));
            EXPECT_EQ(f->remainCountFrame.x(), 112 + 2 * C);
            // The total stands in the middle column, one line below the bought count.
            EXPECT_EQ(f->allNeedFrame, (ui::Rect{112 + C, f->readyCountFrame.maxY() + 4, C, 12}));
            // The count line is as wide as its text and not as the column. The 10 is the record's
            // total_copies.
            const auto count = NSStringQen::stringSizeWithFont("已购买10份", ui::Font::systemFont(11),
                                                               ui::kUnboundedSize, 11, ui::LineBreakMode::WordWrap);
            EXPECT_EQ(f->countFrame, (ui::Rect{{112, f->allNeedFrame.maxY() + 4}, count}));
            // The field is 50 wide and ends 6 points before the button, hence the 56.
            EXPECT_EQ(f->fieldFrame, (ui::Rect{f->operabtnFrame.x() - 56, f->operabtnFrame.y(), 50, 20}));
            EXPECT_EQ(f->winnerFrame, ui::Rect{});
        }
    }
}

// Puts one row on the parent's view and passes frames to it in turn, so the tests use the row the
// way a list reuses its cells. The frames collect in a vector, and orders, messages and pushed
// screens are read from the sandbox and the navigation.
class UserCloudbuyRowTest : public cloudbuytest::RowSandboxTest {
protected:
    void SetUp() override
    {
        // The base comes first, because the row below needs the parent screen it sets up.
        RowSandboxTest::SetUp();
        registerOrderCompleteScreen(); // as the application does before launch
        // The row compares a winner's id with this member's, so 20001 is the one that counts as
        // won by the member.
        gBindedUser.replace(fnd::Json{{"id", "20001"}, {"nick", "竹影清风"}});
        cell = std::make_shared<ZTUserCloudbuyCell>("userCloudCell");
        cell->setParentVC(parent);
        cell->setFrame({0, 64, 375, 122});
        // In a view on screen, so that the number field can become first responder and take typed
        // text.
        parent->view()->addSubview(cell);
    }
    void TearDown() override
    {
        // The bound user is global and would otherwise stay signed in for the next test. It is
        // cleared before the base takes its own setup down.
        gBindedUser.clear();
        RowSandboxTest::TearDown();
    }
    // Shows the frame in the row, kept alive by the test as the list would.
    void show(const std::shared_ptr<ZTUserCloudbuyCellFrame>& f)
    {
        frames.push_back(f);
        cell->setCellFrame(f);
    }
    // Replaces the field's text by typing, as a member would, so the row's own handling of edits
    // runs. An empty text leaves the field empty.
    void typeCount(std::string_view text)
    {
        ASSERT_TRUE(cell->numberField()->becomeFirstResponder());
        // size() counts bytes, which for digits is the number of characters to delete.
        EventDriver::deleteBackward(static_cast<int>(cell->numberField()->text().size()));
        if (!text.empty()) {
            ASSERT_TRUE(EventDriver::type(text));
        }
    }
    // The orders recorded since the log was last cleared; a test that counts them per case has to
    // clear it first.
    std::vector<sandbox::RecordedRequest> orders()
    {
        return server->requests(sandbox::Service::Community, "mall/user_cloud_create");
    }
    Items lastOrder()
    {
        auto all = orders();
        Items items = all.empty() ? Items{} : all.back().formItems;
        // Sorted, so expected lists are written in alphabetical order and the order in the form
        // does not matter.
        std::sort(items.begin(), items.end());
        return items;
    }
    // The waiting indicators on the parent screen's view.
    std::vector<std::string> waitingTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& hud : kit::ProgressHUD::allHUDsForView(parent->view()))
            if (hud->isShowing())
                texts.push_back(hud->labelText());
        return texts;
    }

    std::shared_ptr<ZTUserCloudbuyCell> cell;
    std::vector<std::shared_ptr<ZTUserCloudbuyCellFrame>> frames;
};

// All the cases go through a single row. The exact action count and the checks of title, colour
// and hidden flags would catch whatever an earlier state left behind.
TEST_F(UserCloudbuyRowTest, EachStateOffersItsOneActionAlsoInAReusedRow)
{
    struct Case {
        const char* name;
        std::int32_t status;
        std::optional<std::string> winner;
        std::int32_t prize;
        const char* tag;
        const char* title; // none: the button is hidden
        const char* color;
        bool field;
        const char* opens; // the screen the button pushes, or none
    };
    // For an announced issue the winner decides first: another id, or none at all, offers 再试一次
    // whatever the prize state is. For the member's own win the prize state 1, 2 or 3 picks the
    // title, and another value hides the button.
    const std::vector<Case> cases{
        {"won, to claim", 3, "20001", 1, "已揭晓", "领取", "ff5800", false, "ZTReceivePrizeVC"},
        {"selling", 1, std::nullopt, 0, "进行中...", "追加", "ff5800", true, nullptr},
        {"won, claimed", 3, "20001", 2, "已揭晓", "已领取", "aaaaaa", false, nullptr},
        {"counting", 2, std::nullopt, 0, "计算中...", nullptr, nullptr, false, nullptr},
        {"won, shipped", 3, "20001", 3, "已揭晓", "已发货", "aaaaaa", false, nullptr},
        {"won, unknown prize state", 3, "20001", 4, "已揭晓", nullptr, nullptr, false, nullptr},
        {"another member won", 3, "20002", 1, "已揭晓", "再试一次", "ff5800", false, "ZTCloudbuyDetailVC"},
        {"no winner id", 3, std::nullopt, 1, "已揭晓", "再试一次", "ff5800", false, "ZTCloudbuyDetailVC"},
    };
    // The second pass brings the first case again, now after the last one, and every state meets a
    // row that has already shown all of them.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " pass " << pass);
            auto r = record(c.status);
            // Issues that are still selling or counting get no reward record, so the row has to
            // cope without one.
            if (c.status == 3) {
                r->cloud->cloud_reward = std::make_shared<ZTCloudbuyWinEntity>();
                r->cloud->cloud_reward->user_id = c.winner;
                r->cloud->cloud_reward->status = c.prize;
            }
            show(frameOf(r));
            EXPECT_EQ(cell->tipLabel()->text(), c.tag);
            EXPECT_EQ(cell->tipLabel()->attributedText()->attributesAt(0).paragraph->firstLineHeadIndent, 5);
            EXPECT_EQ(cell->winnerLabel()->isHidden(), c.status != 3);
            EXPECT_EQ(cell->progressView()->isHidden(), c.status == 3);
            EXPECT_EQ(cell->numberField()->isHidden(), !c.field);
            const auto& button = *cell->operaButton();
            EXPECT_EQ(button.isHidden(), c.title == nullptr);
            if (!c.title)
                continue;
            EXPECT_EQ(button.title(ui::ControlState::Normal), c.title);
            EXPECT_EQ(button.backgroundColor(), ZTCommonMethod::hexColor(c.color, 1));
            // 追加 has an action but no screen in this table, so it is counted here and pressed in
            // the buying tests. The grey titles must have no action at all.
            const bool acts = c.opens || std::string_view(c.title) == "追加";
            EXPECT_EQ(button.actionCount(kTap), acts ? 1u : 0u);
            if (!c.opens)
                continue;
            cell->operaButton()->sendActions(kTap);
            const auto pushed = top();
            // Stops the test if nothing was pushed; back() below is meant for a pushed screen.
            ASSERT_NE(pushed, parent);
            EXPECT_STREQ(pushed->className(), c.opens);
            if (auto claim = std::dynamic_pointer_cast<ZTReceivePrizeVC>(pushed)) {
                // Same pointer: the claim is for the very issue of this row.
                EXPECT_EQ(claim->cloudEntity(), r->cloud);
            }
            if (auto detail = std::dynamic_pointer_cast<ZTCloudbuyDetailVC>(pushed)) {
                // The goods' current issue; the row keeps its own issue number.
                ASSERT_TRUE(detail->cloudbuyEntity());
                EXPECT_EQ(detail->cloudbuyEntity(), cell->showEntity());
                // 0 in place of the row's 4. The screen gets an entity of its own, and writing the
                // 0 into the record's issue would change the row, as the last check shows.
                EXPECT_EQ(detail->cloudbuyEntity()->cloud_num, 0);
                EXPECT_EQ(detail->cloudbuyEntity()->id, "cg01");
                EXPECT_EQ(r->cloud->cloud_num, 4);
            }
            // Returns to the parent, which the next case expects on top before its button is
            // pressed.
            back();
        }
}

// With 4 of 10 shares free the row shows 6, 10 and 4. The record is then changed twice, and each
// change is shown through a new frame.
TEST_F(UserCloudbuyRowTest, SellingCountsAndTheUnpaidCaption)
{
    auto r = record(1);
    show(frameOf(r));
    EXPECT_EQ(cell->readyCountLabel()->text(), "6");
    EXPECT_EQ(cell->allCountLabel()->text(), "10");
    EXPECT_EQ(cell->remainCountLabel()->text(), "4");
    EXPECT_FLOAT_EQ(cell->progressView()->progress(), 0.6f);
    EXPECT_EQ(cell->readyBuyLabel()->text(), "已购");
    EXPECT_EQ(cell->countLabel()->attributedText()->string(), "已购买10份");

    // Every share booked, three of them unpaid.
    r->cloud->book_remain_copies = 0;
    // No share is free to book, but 3 still count as remaining, so the caption names them as
    // unpaid while the bought count equals the total.
    r->cloud->remain_copies = 3;
    show(frameOf(r));
    EXPECT_EQ(cell->readyBuyLabel()->text(), "已购(3份未付款)");
    EXPECT_EQ(cell->readyCountLabel()->text(), cell->allCountLabel()->text());
    // An issue without shares shows an empty bar.
    r->cloud->max_copies = 0;
    show(frameOf(r));
    EXPECT_FLOAT_EQ(cell->progressView()->progress(), 0);
}

// The typed count belongs to the frame and not to the cell. The 3 typed for one record must not
// appear when the cell shows another, and has to be back, and be ordered, once the first is shown
// again.
TEST_F(UserCloudbuyRowTest, ARowKeepsItsOwnCountAndBuysWithIt)
{
    auto mine = frameOf(record(1));
    auto other = frameOf(record(1, 2));
    // Another goods id, so an order for the wrong row would be seen in the form sent.
    other->recordEntity()->cloud->id = "cg02";
    show(mine);
    EXPECT_EQ(cell->numberField()->text(), "1");
    typeCount("3");
    show(other);
    EXPECT_EQ(cell->numberField()->text(), "1") << "another row's count";
    show(mine);
    EXPECT_EQ(cell->numberField()->text(), "3");
    cell->operaButton()->sendActions(kTap);
    ASSERT_TRUE(waitFor([&] { return orders().size() == 1; }));
    const auto pay = std::dynamic_pointer_cast<ZTOrderCompleteVC>(top());
    ASSERT_TRUE(pay);
    // The form holds the count and the goods id and no issue number, so an extra field would fail
    // the comparison too.
    EXPECT_EQ(lastOrder(), (Items{{"buy_copies", "3"}, {"good_id", "cg01"}}));
    // The payment screen is told which screen it was opened from, here the parent that holds the
    // row.
    EXPECT_EQ(pay->pushVC(), parent);
    EXPECT_TRUE(pay->order_id() && !pay->order_id()->empty());
}

TEST_F(UserCloudbuyRowTest, BuyingMoreChecksTheTypedCount)
{
    struct Case {
        const char* typed;
        const char* sent; // none: refused on the row
    };
    // Empty and 0 are below 1 and refused on the row. Of 2x the leading number counts, so 2 is
    // sent.
    for (const auto& c : {Case{"", nullptr}, Case{"0", nullptr}, Case{"2x", "2"}, Case{"2", "2"}}) {
        SCOPED_TRACE(c.typed);
        // The log starts empty for every case, which lets the wait below look for exactly one
        // order.
        server->clearLog();
        // A new frame starts at a count of 1 again, so the count typed in the case before does not
        // carry over.
        show(frameOf(record(1)));
        typeCount(c.typed);
        cell->operaButton()->sendActions(kTap);
        if (!c.sent) {
            EXPECT_EQ(shownTexts(), (std::vector<std::string>{"追加份数不得小于1"}));
            // Gives a wrongly sent order the time to arrive before the log is checked.
            settle();
            EXPECT_TRUE(orders().empty());
            // Lets the message go, as the next refused case compares the whole list of messages.
            advance(3);
            continue;
        }
        // Looked at right after the press, since the indicator is there for the time the order is
        // under way.
        EXPECT_EQ(waitingTexts(), (std::vector<std::string>{"请稍后..."}));
        ASSERT_TRUE(waitFor([&] { return orders().size() == 1; }));
        EXPECT_EQ(lastOrder(), (Items{{"buy_copies", c.sent}, {"good_id", "cg01"}}));
        EXPECT_TRUE(std::dynamic_pointer_cast<ZTOrderCompleteVC>(top()));
        back();
    }
}

TEST_F(UserCloudbuyRowTest, ARefusedOrderShowsTheServicesMessageAndOpensNothing)
{
    // The service's own text is to be shown, so the reply carries a code other than 0 and a
    // message that the row could not make up itself.
    answer("POST", "mall/user_cloud_create", sandbox::Reply::json(sandbox::communityEnvelope(3, "本期剩余份数不足", 0)));
    show(frameOf(record(1)));
    cell->operaButton()->sendActions(kTap);
    ASSERT_TRUE(waitFor([&] { return orders().size() == 1; }));
    // The wait above ends when the order has arrived; the message needs the reply as well.
    settle();
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"本期剩余份数不足"}));
    EXPECT_EQ(top(), parent);
}

// The row listens for the notification itself, so a list can close the keyboard without knowing
// which of its rows is being edited.
TEST_F(UserCloudbuyRowTest, TheKeyboardGoesOnHiddenEditKeyboard)
{
    show(frameOf(record(1)));
    ASSERT_TRUE(cell->numberField()->becomeFirstResponder());
    fnd::NotificationCenter::defaultCenter().post(ZTUserCloudbuyCell::kHiddenEditKeyboardNotification);
    EXPECT_FALSE(cell->numberField()->isFirstResponder());
}

// The sandbox member's cloud-buys as rows of a table on the test's screen,
// then the claim from the row of the won issue.
class MyCloudbuyRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // Makes the frames of all the records at once, so heights can be given before any cell exists
    // and a reused cell finds its layout ready.
    MyCloudbuyRows(std::shared_ptr<ZTUserCloudbuyRecordsEntity> records, std::shared_ptr<ui::ViewController> parent)
        : parent_(std::move(parent))
    {
        for (const auto& r : records->user_clouds)
            frames.push_back(frameOf(r));
    }
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(frames.size()); }
    double heightForRow(ui::TableView&, const ui::IndexPath& p) override
    {
        return frames[static_cast<std::size_t>(p.row)]->cellHeight;
    }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& p) override
    {
        // A cell that has scrolled out is taken again if there is one; a new one is made under the
        // same identifier, or it could not be found for reuse.
        auto cell = table.dequeueReusableCellAs<ZTUserCloudbuyCell>("myCloudCell");
        if (!cell)
            cell = std::make_shared<ZTUserCloudbuyCell>("myCloudCell");
        cell->setParentVC(parent_);
        // The frame stays owned by this data source, so a typed count kept with it outlasts the
        // cell that showed it.
        cell->setCellFrame(frames[static_cast<std::size_t>(p.row)]);
        return cell;
    }
    std::vector<std::shared_ptr<ZTUserCloudbuyCellFrame>> frames;

private:
    std::shared_ptr<ui::ViewController> parent_;
};

// Goes the whole way with the service's data: read the list, check the won, lost and selling rows,
// claim from the won row, then read the list again. The claim changes the sandbox's state, so the
// title after it comes from the service and not from the old records.
TEST_F(UserCloudbuyRowTest, TheMembersRowsAndAClaimThatTurnsIntoClaimed)
{
    // Takes the fixture's own row away, as the table covers the same place on the parent's view.
    cell->removeFromSuperview();
    // Reads the member's records anew at every call and gives null when the request fails.
    const auto load = [&] {
        auto g = got<ZTUserCloudbuyRecordsEntity>();
        ZTStoreClient::requestForGetMyCloudInfoWithStatus(0, 0, 0, onRecord(g), onError(g));
        [&] { wait(g); }();
        return g->record;
    };
    auto records = load();
    ASSERT_TRUE(records);
    auto rows = std::make_shared<MyCloudbuyRows>(records, parent);
    auto table = ui::TableView::make({0, 64, 375, 667 - 64});
    table->setDataSource(rows);
    table->setDelegate(rows);
    parent->view()->addSubview(table);
    table->reloadData();
    pump();
    // Finds a row by goods and issue number, so the test does not depend on the order of the list.
    // It scrolls the row into view first, because a cell exists just for rows on screen. Read the
    // returned cell before the next call: the scroll may give the same cell to another row.
    const auto rowOf = [&](const std::string& goods, std::int32_t cloudNum) -> std::shared_ptr<ZTUserCloudbuyCell> {
        for (std::size_t i = 0; i < rows->frames.size(); ++i) {
            const auto& r = *rows->frames[i]->recordEntity();
            // A record without an issue is passed over before its id is read.
            if (r.cloud && r.cloud->id == goods && r.cloud_num == cloudNum) {
                table->scrollToRow({0, static_cast<int>(i)}, ui::TableViewScrollPosition::Top, false);
                pump();
                return std::dynamic_pointer_cast<ZTUserCloudbuyCell>(table->cellForRow({0, static_cast<int>(i)}));
            }
        }
        return nullptr;
    };
    auto won = rowOf("cg01", 2);
    ASSERT_TRUE(won);
    EXPECT_EQ(won->winnerLabel()->attributedText()->string(), "获得者:竹影清风");
    EXPECT_EQ(won->countLabel()->attributedText()->string(), "共购买120份");
    // Just the start of the line is compared, as the time after it depends on the sandbox's data.
    EXPECT_TRUE(won->annoucesLabel()->text().starts_with("揭晓时间:"));
    EXPECT_EQ(won->operaButton()->title(ui::ControlState::Normal), "领取");
    auto lost = rowOf("cg01", 1);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->operaButton()->title(ui::ControlState::Normal), "再试一次");
    auto selling = rowOf("cg01", 4);
    ASSERT_TRUE(selling);
    EXPECT_EQ(selling->tipLabel()->text(), "进行中...");
    EXPECT_EQ(selling->countLabel()->attributedText()->string(), "已购买10份");
    EXPECT_EQ(selling->operaButton()->title(ui::ControlState::Normal), "追加");
    // rowOf() has moved the table, so it goes back to the top for the picture.
    table->scrollToRow({0, 0}, ui::TableViewScrollPosition::Top, false);
    snapshotWithPictures(*parent->view(), "cloudbuy-my-rows.png");

    // 领取 → the claim with the default address → 领取成功; the list read
    // again shows the prize claimed.
    won = rowOf("cg01", 2);
    won->operaButton()->sendActions(kTap);
    auto claim = std::dynamic_pointer_cast<ZTReceivePrizeVC>(top());
    ASSERT_TRUE(claim);
    // Without an address the claim would stop at its prompt and send nothing, and the wait below
    // would fail without telling why.
    ASSERT_TRUE(claim->showAddress());
    claim->receiveButton()->sendActions(kTap);
    ASSERT_TRUE(waitFor([&] { return !server->requests(sandbox::Service::Community, "mall/cloud_award").empty(); }));
    // The wait ends with the request; the reply has to come in before the screen leaves.
    settle();
    EXPECT_EQ(top(), parent);
    // A new data source from a new read. Both of the table's pointers are set to it before the
    // reload, so no row is asked from the old one.
    rows = std::make_shared<MyCloudbuyRows>(load(), parent);
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->reloadData();
    pump();
    // The reload may have given the row another cell, so the pointer from before the claim is not
    // used again.
    won = rowOf("cg01", 2);
    ASSERT_TRUE(won);
    EXPECT_EQ(won->operaButton()->title(ui::ControlState::Normal), "已领取");
    snapshotWithPictures(*parent->view(), "cloudbuy-claimed.png");
}

} // namespace
