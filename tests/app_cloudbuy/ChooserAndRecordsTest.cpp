// The issue chooser (its grid, chips, requests and choosing) and the purchase
// records (row layout from the measurer, texts, paging against the sandbox),
// with their faces as PNGs.
#include "app/cloudbuy/ZTCloudChooseVC.h"
#include "app/cloudbuy/ZTCloudNumberCell.h"
#include "app/cloudbuy/ZTCloudbuyRecordCell.h"
#include "app/cloudbuy/ZTCloudbuyRecordCellFrame.h"
#include "app/cloudbuy/ZTCloudbuyRecordListVC.h"
#include "app/service/entity/ZTCloudStatusEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTCloudbuyRecordEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_cloudbuy/CloudbuyTestSupport.h"

#include <limits>

namespace {

using namespace storetest;
using fnd::Json;
using ui::testing::EventDriver;

// Read from the screen at each call, not stored, so the row tests that reconfigure the screen to
// 320 and then 414 points get the width in force at that moment.
double W() { return ui::Screen::main().applicationFrame().width(); }

// ---- the chooser

// Records the numbers chosen.
struct Chooser : ZTCloudChooseDelegate {
    // One entry per call, in order, so a choice reported twice would show as an extra element and
    // not be hidden.
    std::vector<std::int32_t> chosen;
    void selectCloudNumber(std::int32_t n) override { chosen.push_back(n); }
};
// A delegate that does not take the choice.
struct Indifferent : ZTCloudChooseDelegate {};

class ChooserTest : public cloudbuytest::RowSandboxTest {
protected:
    // Pushes a chooser without animation and settles before returning, so the first page is
    // already in when the caller looks. A test that wants its own issues must therefore call
    // answerIssues() before open(); otherwise the sandbox's own data is shown. The number passed
    // in `shown` is the issue expected to be highlighted, not one that is chosen.
    std::shared_ptr<ZTCloudChooseVC> open(std::int32_t shown, std::shared_ptr<ZTCloudChooseDelegate> delegate = nullptr)
    {
        issueRecord = std::make_shared<ZTCloudbuyEntity>();
        issueRecord->id = "cg01";
        issueRecord->cloud_num = shown;
        auto chooser = std::make_shared<ZTCloudChooseVC>();
        chooser->setCloudbuyEntity(issueRecord);
        chooser->setDelegate(delegate);
        nav->pushViewController(chooser, false);
        settle();
        return chooser;
    }
    // Issues 1 to n, the last selling, the one before counting down.
    void answerIssues(int from, int to, int total)
    {
        // Issues go out in descending order, and `total` both fills the envelope and decides the
        // states: answerIssues(3, 14, 14) sends twelve issues, 14 with status 1, 13 with status 2
        // and 12 down to 3 with status 3. answerIssues(1, 2, 14) sends 2 and 1, both with status
        // 3, because neither is 14 or 13.
        Json clouds = Json::array();
        for (int n = to; n >= from; --n)
            clouds.push_back({{"id", "cg01"}, {"cloud_num", n}, {"status", n == total ? 1 : n == total - 1 ? 2 : 3}});
        answer("GET", "mall/choose_clouds",
               sandbox::Reply::json(sandbox::communityEnvelope(0, "", total, Json{{"clouds", clouds}})));
    }
    // Asks the controller for the cell of every item and does not read the cells on screen, so
    // chips that are scrolled out of sight are listed too. Texts come back in item order; with
    // `highlightedOnly` the chips that are not selected are left out.
    std::vector<std::string> chips(ZTCloudChooseVC& chooser, bool highlightedOnly = false)
    {
        std::vector<std::string> out;
        auto collection = chooser.collectionView();
        // Pending layout is carried out first, before the items are counted and their cells asked
        // for.
        collection->layoutIfNeeded();
        for (int i = 0; i < collection->numberOfItemsInSection(0); ++i) {
            auto cell = std::dynamic_pointer_cast<ZTCloudNumberCell>(chooser.cellForItem(*collection, {0, i}));
            if (cell && (!highlightedOnly || cell->isSelectedChip()))
                out.push_back(cell->cloudNumberLabel()->text());
        }
        return out;
    }
    // As a map, the parameters compare without regard to their order in the query. Comparing the
    // whole map also proves what was not sent, such as a missing "skip" on a first page.
    std::map<std::string, std::string> lastChooseParams()
    {
        std::map<std::string, std::string> out;
        for (const auto& [key, value] : lastRequest("mall/choose_clouds").queryItems)
            out[key] = value;
        return out;
    }

    // Replaced by each open(). The fixture holds the latest issue for the rest of the test, so it
    // outlives the local pointers of the test body.
    std::shared_ptr<ZTCloudbuyEntity> issueRecord;
};

// Three chips of 90 take 270 points, and the rest is split into four equal gaps: one before, two
// between and one after the chips. On a screen 375 wide that is 105 / 4 = 26.25. The fourth chip
// wraps to the left edge of a second row at y = 14 + 30 + 14 = 58.
TEST_F(ChooserTest, GridOfThreeChipsToARow)
{
    auto chooser = open(4);
    EXPECT_EQ(chooser->title(), "选择云数");
    EXPECT_EQ(chooser->collectionView()->backgroundColor(), ui::Color::white());
    const double gap = (W() - 270) / 4;
    std::vector<ui::Rect> frames;
    for (int i = 0; i < 4; ++i)
        frames.push_back(chooser->collectionView()->collectionViewLayout()->attributesForItem({0, i})->frame);
    EXPECT_EQ(frames[0], (ui::Rect{gap, 14, 90, 30}));
    EXPECT_EQ(frames[1].minX(), frames[0].maxX() + gap);
    EXPECT_EQ(frames[2].maxX(), W() - gap);
    EXPECT_EQ(frames[3], (ui::Rect{gap, 14 + 30 + 14, 90, 30}));
}

TEST_F(ChooserTest, GridStartsBelowTheStatusBarAndAPullDownKeepsItThere)
{
    answerIssues(1, 5, 5);
    auto chooser = open(5);
    auto collection = chooser->collectionView();
    // Converted to window coordinates at each call, so the scroll offset and inset of the moment
    // count. The chip's frame in the layout alone would stay the same even if the grid had slid
    // under the status bar.
    const auto firstChipOnScreen = [&] {
        const ui::Rect chip = collection->collectionViewLayout()->attributesForItem({0, 0})->frame;
        return collection->convertRect(chip, chooser->view()->window().get()).minY();
    };
    EXPECT_EQ(firstChipOnScreen(), ui::Screen::kStatusBarHeight + 14);
    // At rest the pull-down's lines in the inset stay clear of the status bar.
    EXPECT_EQ(kit::refreshHeader(*collection)->alpha(), 0);
    kit::refreshHeader(*collection)->beginRefreshing();
    advance(1);
    settle();
    // The position is compared only after the refresh has ended; a header still refreshing would
    // make the next two checks meaningless, hence the assertion.
    ASSERT_FALSE(kit::refreshHeader(*collection)->isRefreshing());
    EXPECT_EQ(firstChipOnScreen(), ui::Screen::kStatusBarHeight + 14);
    EXPECT_EQ(kit::refreshHeader(*collection)->alpha(), 0);
}

// Status 1 adds "进行中" to the chip, status 2 adds "计算中", and status 3 leaves the bare number. As
// the issues run from 5 down to 1, item 2 is issue 3, the one shown, and item 1 is issue 4, used
// below as the plain chip.
TEST_F(ChooserTest, ChipsNameTheStateAndHighlightTheIssueShown)
{
    answerIssues(1, 5, 5);
    auto chooser = open(3);
    EXPECT_EQ(chips(*chooser),
              (std::vector<std::string>{"第5云(进行中)", "第4云(计算中)", "第3云", "第2云", "第1云"}));
    EXPECT_EQ(chips(*chooser, true), std::vector<std::string>{"第3云"});
    auto highlighted = std::dynamic_pointer_cast<ZTCloudNumberCell>(
        chooser->cellForItem(*chooser->collectionView(), {0, 2}));
    auto plain = std::dynamic_pointer_cast<ZTCloudNumberCell>(chooser->cellForItem(*chooser->collectionView(), {0, 1}));
    ASSERT_TRUE(highlighted && plain);
    struct Look {
        ui::Color background, text;
        double border;
    };
    // Copies the values out of the label, so each call gives the look at that moment; the check
    // after setIsSelected(false) needs a fresh reading.
    auto look = [](const ZTCloudNumberCell& cell) {
        const auto& label = *cell.cloudNumberLabel();
        return Look{label.backgroundColor(), label.textColor(), label.layer().borderWidth};
    };
    EXPECT_EQ(look(*highlighted).background, ZTCommonMethod::hexColor("ff5800", 1));
    EXPECT_EQ(look(*highlighted).text, ui::Color::white());
    EXPECT_EQ(look(*highlighted).border, 0);
    EXPECT_EQ(look(*plain).background, ui::Color::clear());
    EXPECT_EQ(look(*plain).text, ui::Color::rgb(128, 128, 128));
    EXPECT_EQ(look(*plain).border, 0.5);
    EXPECT_EQ(plain->cloudNumberLabel()->layer().borderColor, ui::Color::rgb(231, 231, 231));
    // A reused chip of another issue loses the highlight.
    highlighted->setIsSelected(false);
    EXPECT_EQ(look(*highlighted).background, ui::Color::clear());
    back();

    // An issue not among those loaded: no chip in orange.
    auto other = open(7);
    // Issue 7 is outside the 1 to 5 scripted above, which still answer this second chooser. The
    // five chips counted next show that the empty result means no highlight, not an empty grid.
    EXPECT_TRUE(chips(*other, true).empty());
    EXPECT_EQ(chips(*other).size(), 5u);
}

// The offset sent as "skip" is the number of issues already loaded: none on the first request,
// then 12 after issues 14 to 3. The second page is appended, giving 12 + 2 = 14 with issue 1 last.
TEST_F(ChooserTest, PagesAsReceivedAndRefreshesFromTheTop)
{
    answerIssues(3, 14, 14);
    auto chooser = open(14);
    EXPECT_EQ(lastChooseParams(), (std::map<std::string, std::string>{{"good_id", "cg01"}}));
    ASSERT_EQ(chooser->showContents().size(), 12u);

    answerIssues(1, 2, 14);
    kit::refreshFooter(*chooser->collectionView())->beginRefreshing();
    advance(1);
    settle();
    EXPECT_EQ(lastChooseParams(), (std::map<std::string, std::string>{{"good_id", "cg01"}, {"skip", "12"}}));
    ASSERT_EQ(chooser->showContents().size(), 14u);
    EXPECT_EQ(chooser->showContents().back()->cloud_num, 1);
    EXPECT_FALSE(kit::refreshFooter(*chooser->collectionView())->isRefreshing());

    // A failed page keeps the grid and ends the control.
    answer("GET", "mall/choose_clouds", sandbox::Reply::html("<html>502</html>", 502));
    kit::refreshFooter(*chooser->collectionView())->beginRefreshing();
    advance(1);
    settle();
    // Still 14, so the failed request neither cleared the grid nor added to it, and the next part
    // starts from a full list.
    EXPECT_EQ(chooser->showContents().size(), 14u);
    EXPECT_FALSE(kit::refreshFooter(*chooser->collectionView())->isRefreshing());

    answerIssues(13, 14, 14);
    kit::refreshHeader(*chooser->collectionView())->beginRefreshing();
    advance(1);
    settle();
    // No "skip" although 14 issues are loaded: a pull-down asks from the beginning. Its two issues
    // then replace the list; had they been appended, the count would be 16.
    EXPECT_EQ(lastChooseParams(), (std::map<std::string, std::string>{{"good_id", "cg01"}}));
    EXPECT_EQ(chooser->showContents().size(), 2u);
    EXPECT_FALSE(kit::refreshHeader(*chooser->collectionView())->isRefreshing());
}

// Whatever the delegate, a tap on a chip must close the chooser and bring back the screen below.
// The cases are a delegate that overrides the callback, one that inherits the default, and none at
// all.
TEST_F(ChooserTest, ChoosingHandsTheNumberBackAndCloses)
{
    auto taker = std::make_shared<Chooser>();
    auto indifferent = std::make_shared<Indifferent>();
    struct Case {
        const char* name;
        std::shared_ptr<ZTCloudChooseDelegate> delegate;
    };
    for (const auto& c : {Case{"takes the choice", taker}, Case{"does not take it", indifferent},
                          Case{"none", nullptr}}) {
        SCOPED_TRACE(c.name);
        auto chooser = open(4, c.delegate);
        ASSERT_TRUE(EventDriver::tapText("第2云"));
        settle();
        advance(1);
        // Checked in each round, since the next open() pushes onto whatever is on top.
        EXPECT_EQ(nav->topViewController(), parent);
    }
    // Exactly one entry: only the first round has this delegate, and its single tap must be
    // reported once.
    EXPECT_EQ(taker->chosen, std::vector<std::int32_t>{2});
}

TEST_F(ChooserTest, Snapshot)
{
    auto chooser = open(4);
    // Makes sure the sandbox's issue 4 is loaded, highlighted and on sale before the picture is
    // taken, so the snapshot shows a filled grid.
    EXPECT_EQ(chips(*chooser, true), std::vector<std::string>{"第4云(进行中)"});
    snapshotWithPictures(*window, "cloudbuy-chooser.png");
}

// ---- the purchase records

std::shared_ptr<ZTCloudbuyRecordEntity> purchase(int copies, const std::string& nick, const std::string& time)
{
    // Sets just the fields the row tests read. The time is given as the server sends it, in UTC;
    // turning it into the device's zone is left to the code under test.
    auto record = std::make_shared<ZTCloudbuyRecordEntity>();
    record->buy_copies = copies;
    record->buy_time = time;
    record->user = std::make_shared<ZTAccountEntity>();
    record->user->nick = nick;
    return record;
}

class RecordRowTest : public cloudbuytest::RowLayoutTest {};

// The text column starts at 10 + 30 + 10 = 50, after the avatar, and the name ends 10 short of the
// right edge, so it is W - 60 wide however long the nick is: 260 on a 320 screen. The number and
// date get their measured widths, the date being set against the right margin. The number's line
// ends at 36 + 14 = 50, and 12 more make the height of 62.
TEST_F(RecordRowTest, FramesFromTheMeasurer)
{
    // Has to be set before the record goes into the frame, because the date's width is measured
    // from the text already moved into the device's zone.
    fnd::Settings::set("time_zone", "Asia/Shanghai");
    for (const double width : {320.0, 414.0}) {
        SCOPED_TRACE(width);
        ui::Screen::main().configure({width, 736}, 2);
        auto frame = std::make_shared<ZTCloudbuyRecordCellFrame>();
        frame->setCloudbuyRecordEntity(purchase(25, "竹林深处煮茶听雨的老茶客阿福竹林深处煮茶听雨的老茶客阿福",
                                                "2026-12-05 16:50:50.370"));
        // Uses the app's own measuring call with an unbounded width, so the text stays on one line
        // and the expected widths follow the installed font instead of fixed numbers.
        auto measured = [](const std::string& text, double size) {
            return NSStringQen::stringSizeWithFont(text, ui::Font::systemFont(size), std::numeric_limits<float>::max(),
                                                   size, ui::LineBreakMode::WordWrap)
                .width;
        };
        const double number = measured("本次购买25份", 14);
        // Eight hours ahead of UTC, 16:50 on the 5th becomes 00:50 on the 6th; this is the text
        // that must be measured, not the one received.
        const double date = measured("2026-12-06 00:50:50.370", 12);
        EXPECT_EQ(frame->avatarFrame, (ui::Rect{10, 16, 30, 30}));
        EXPECT_EQ(frame->nameFrame, (ui::Rect{50, 12, W() - 60, 14}));
        EXPECT_EQ(frame->numberFrame, (ui::Rect{50, 36, number, 14}));
        EXPECT_EQ(frame->dateFrame, (ui::Rect{W() - 10 - date, 37, date, 12}));
        EXPECT_EQ(frame->cellHeight, 62);

        auto cell = ZTCloudbuyRecordCell::make();
        cell->setCellFrame(frame);
        EXPECT_EQ(cell->userNameLabel()->frame(), frame->nameFrame);
        EXPECT_EQ(cell->dateTimeLabel()->frame(), frame->dateFrame);
        // Half of the avatar's 30 points, which makes it a circle; the radius shows on the picture
        // only when the view clips to its bounds, as checked next.
        EXPECT_EQ(cell->avatarView()->layer().cornerRadius, 15);
        EXPECT_TRUE(cell->avatarView()->clipsToBounds());
    }
}

// The same moment is read in two zones: 16:50 UTC is 00:50 the next day in Shanghai (+8) and 11:50
// the same day in New York (-5 in December). The milliseconds must survive the conversion.
TEST_F(RecordRowTest, SharesInOrangeDigitsAndTheTimeInTheDevicesZone)
{
    struct Case {
        const char* zone;
        const char* shown;
    };
    const Case cases[] = {
        {"Asia/Shanghai", "2026-12-06 00:50:50.370"},
        {"America/New_York", "2026-12-05 11:50:50.370"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        fnd::Settings::set("time_zone", c.zone);
        auto frame = std::make_shared<ZTCloudbuyRecordCellFrame>();
        frame->setCloudbuyRecordEntity(purchase(25, "松间明月", "2026-12-05 16:50:50.370"));
        auto cell = ZTCloudbuyRecordCell::make();
        cell->setCellFrame(frame);
        EXPECT_EQ(cell->userNameLabel()->text(), "松间明月");
        EXPECT_EQ(cell->buyNumberLabel()->attributedText()->string(), "本次购买25份");
        // Positions count characters, not bytes: the four characters of "本次购买" are 0 to 3, so the
        // digits of 25 stand at 4 and 5 and "份" at 6 is not orange.
        EXPECT_EQ(cloudbuytest::orangeAt(*cell->buyNumberLabel()), (std::vector<std::size_t>{4, 5}));
        EXPECT_EQ(cell->buyNumberLabel()->attributedText()->attributesAt(0).foregroundColor,
                  ZTCommonMethod::hexColor("333333", 1));
        EXPECT_EQ(cell->dateTimeLabel()->text(), c.shown);
    }
}

class RecordListTest : public cloudbuytest::RowSandboxTest {
protected:
    // Pushes the list for the given issue and waits for its first page. The detail is also kept in
    // the fixture, so it stays alive while the list is on screen; a null one is allowed.
    std::shared_ptr<ZTCloudbuyRecordListVC> open(const std::shared_ptr<ZTCloudbuyDetailEntity>& issueDetail)
    {
        detail = issueDetail;
        auto list = std::make_shared<ZTCloudbuyRecordListVC>();
        list->setCloudbuyDetailEntity(detail);
        nav->pushViewController(list, false);
        settle();
        return list;
    }
    // The whole log so far, in order of arrival, so tests can pick a request by its index or wait
    // for the count to grow.
    std::vector<sandbox::RecordedRequest> recordRequests()
    {
        return server->requests(sandbox::Service::Community, "mall/cloud_records");
    }
    static std::map<std::string, std::string> params(const sandbox::RecordedRequest& request)
    {
        return {request.queryItems.begin(), request.queryItems.end()};
    }
    // Starts a refresh and advances the clock but does not settle, so a second pull can be started
    // while the first is still waiting for its answer. Callers that want the result settle
    // afterwards.
    void pull(ZTCloudbuyRecordListVC& list, bool up)
    {
        if (up)
            kit::refreshFooter(*list.tableView())->beginRefreshing();
        else
            kit::refreshHeader(*list.tableView())->beginRefreshing();
        advance(1);
    }
    static bool refreshing(ZTCloudbuyRecordListVC& list)
    {
        return kit::refreshHeader(*list.tableView())->isRefreshing() ||
               kit::refreshFooter(*list.tableView())->isRefreshing();
    }

    std::shared_ptr<ZTCloudbuyDetailEntity> detail;
};

// The first page has 10 rows and asks without "skip"; the next sends "skip" 10 and brings the list
// to 14. The later part runs a pull-up and a pull-down at the same time and checks that only the
// pull-down's rows remain.
TEST_F(RecordListTest, PagesOfTheIssuesPurchasesAndAPullDownOvertakingAPullUp)
{
    auto list = open(load("cg07", 1));
    EXPECT_EQ(list->title(), "云购记录");
    const ui::Rect bounds = list->view()->bounds();
    // No bar: below the status bar, down to the bottom.
    EXPECT_EQ(list->tableView()->frame(), (ui::Rect{0, 20, bounds.width(), bounds.height() - 20}));
    ASSERT_EQ(recordRequests().size(), 1u);
    EXPECT_EQ(params(recordRequests()[0]), (std::map<std::string, std::string>{{"good_id", "cg07"}, {"cloud_num", "1"}}));
    EXPECT_EQ(list->userCloudFrames().size(), 10u);

    pull(*list, true);
    settle();
    EXPECT_EQ(params(recordRequests().back()),
              (std::map<std::string, std::string>{{"good_id", "cg07"}, {"cloud_num", "1"}, {"skip", "10"}}));
    EXPECT_EQ(list->userCloudFrames().size(), 14u);
    EXPECT_FALSE(refreshing(*list));
    // Rows as the sandbox sent them, newest first.
    const auto& newest = list->userCloudFrames().front()->cloudbuyRecordEntity;
    EXPECT_EQ(newest->buy_time, "2026-12-06 17:41:17.781");
    EXPECT_TRUE(EventDriver::findByText("兰亭小筑", list->view()));

    // A pull-up still on its way when a pull-down starts the list afresh is dropped.
    auto one = load("cg08", 1);
    Json page{{"user_clouds", Json::array({Json{{"buy_copies", 6}, {"buy_time", "2026-12-11 10:20:00.100"},
                                                 {"user", Json{{"nick", "秋菊煮茶"}}}}})}};
    sandbox::Reply held = sandbox::Reply::json(sandbox::communityEnvelope(0, "", 1, page));
    // Holds back the answers until releaseHeldReplies(), which keeps both requests under way
    // together. Both get this one-row page, so the final count tells which was applied.
    held.hold = true;
    answer("GET", "mall/cloud_records", held);
    pull(*list, true);
    // The pull-up reaches the sandbox first.
    ASSERT_TRUE(waitFor([&] { return recordRequests().size() == 3; }));
    pull(*list, false);
    // Requests 1 and 2 were the first page and the earlier pull-up, so the held pull-up is the
    // third and the pull-down the fourth. Waiting for each count in turn fixes the order in which
    // they arrive.
    ASSERT_TRUE(waitFor([&] { return recordRequests().size() == 4; }));
    EXPECT_EQ(params(recordRequests()[2]).at("skip"), "14");
    EXPECT_EQ(params(recordRequests()[3]).count("skip"), 0u);
    server->releaseHeldReplies();
    settle();
    // One row: the pull-down replaced the 14 rows and the late pull-up added nothing. Had the
    // pull-up been applied after it, there would be two.
    EXPECT_EQ(list->userCloudFrames().size(), 1u);
    EXPECT_FALSE(refreshing(*list));

    // A failure ends the controls and keeps the rows.
    answer("GET", "mall/cloud_records", sandbox::Reply::html("<html>502</html>", 502));
    pull(*list, false);
    settle();
    EXPECT_EQ(list->userCloudFrames().size(), 1u);
    EXPECT_FALSE(refreshing(*list));
}

// Covers both a missing detail and one without any fields set. Neither opening the list nor
// pulling it down may send a request, and the header must still stop although no answer will ever
// come to end it.
TEST_F(RecordListTest, WithoutAnIssueNothingIsAskedAndTheControlsEnd)
{
    auto empty = std::make_shared<ZTCloudbuyDetailEntity>();
    for (const auto& given : {std::shared_ptr<ZTCloudbuyDetailEntity>(), empty}) {
        auto list = open(given);
        pull(*list, false);
        pump();
        EXPECT_FALSE(refreshing(*list));
        EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
        back();
    }
    // Read after both rounds, so it covers the openings as well as the pull-downs.
    EXPECT_TRUE(recordRequests().empty());
}

TEST_F(RecordListTest, Snapshots)
{
    auto list = open(load("cg07", 1));
    // The picture is taken only once the first page of ten rows is in.
    ASSERT_EQ(list->userCloudFrames().size(), 10u);
    snapshotWithPictures(*window, "cloudbuy-records.png");
}

} // namespace
