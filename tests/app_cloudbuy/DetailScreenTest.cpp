// The issue detail screen: its sections by state, the issue button and the
// chooser, the link rows, the keyboard, its notifications and the sell-out of
// a small issue paid from it, against the sandbox.
#include "app/account/ZTAccountViewController.h"
#include "app/cloudbuy/ZTAwardOrderVC.h"
#include "app/cloudbuy/ZTCloudChooseVC.h"
#include "app/cloudbuy/ZTCloudNumberCell.h"
#include "app/cloudbuy/ZTCloudbuyAmountCell.h"
#include "app/cloudbuy/ZTCloudbuyDetailContentCell.h"
#include "app/cloudbuy/ZTCloudbuyDetailVC.h"
#include "app/cloudbuy/ZTCloudbuyRecordListVC.h"
#include "app/cloudbuy/ZTCloudbuyWinnerCell.h"
#include "app/cloudbuy/ZTMyCloudbuyVC.h"
#include "app/cloudbuy/ZTWinnerCodesShowCell.h"
#include "app/cloudbuy/ZTWinnerUserInfoCell.h"
#include "app/orders/RWPayFunction.h"
#include "app/orders/pay/ZTOrderCompleteVC.h"
#include "app/service/entity/ZTCloudbuyDetailEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/PaymentClient.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/EventDriver.h"
#include "platform/ui/ScreenOpener.h"
#include "tests/app_cloudbuy/CloudbuyTestSupport.h"

#include <chrono>
#include <cmath>

namespace {

using namespace storetest;
using ui::testing::EventDriver;
using fnd::Json;

// Tests judge a load by what the sandbox recorded: how many requests reached mall/cloud_info and
// which cloud_num each asked for. Without a prepared answer the sandbox replies from its own data,
// in which goods cg01 has issue 4 as its current one.
class DetailScreenTest : public cloudbuytest::RowSandboxTest {
protected:
    void SetUp() override
    {
        RowSandboxTest::SetUp();
        registerCloudbuyDetailScreen(); // as the application does before launch
        registerOrderCompleteScreen();
    }

    // The detail pushed from the root with an opener's record of the issue.
    std::shared_ptr<ZTCloudbuyDetailVC> open(const std::string& goodsId, std::int32_t cloudNum)
    {
        // A new record replaces the fixture's on each call, so a later check of opener concerns
        // the detail opened last through here.
        opener = std::make_shared<ZTCloudbuyEntity>();
        opener->id = goodsId;
        // Zero means no known issue: the request then leaves cloud_num out and the service picks
        // the current issue.
        opener->cloud_num = cloudNum;
        return openDetail(opener);
    }
    // The list is fetched anew on each call, so a count taken before an action stays fixed and can
    // be compared with a later one as before + 1.
    std::vector<sandbox::RecordedRequest> detailRequests()
    {
        return server->requests(sandbox::Service::Community, "mall/cloud_info");
    }
    // The issue number a request asked for; none when it sent none.
    static std::optional<std::string> askedNumber(const sandbox::RecordedRequest& request)
    {
        return request.queryValue("cloud_num");
    }
    // A button without a title reads as an empty string, so a comparison fails with a plain
    // message instead of throwing.
    static std::string buttonTitle(const ZTCloudbuyDetailVC& detail)
    {
        return detail.selectButton()->currentTitle().value_or("");
    }
    // The payload goes inside the community envelope, with code as the envelope's own result. Call
    // it before opening the detail, because opening starts the load.
    void answerDetail(const Json& payload, int code = 0)
    {
        answer("GET", "mall/cloud_info", sandbox::Reply::json(sandbox::communityEnvelope(code, "", 0, payload)));
    }

    void popTop()
    {
        nav->popViewController(false);
        finish();
    }

    // The fixture keeps its own hold on the record handed to the screen, so tests can check that
    // the screen left its number alone and passed on a copy.
    std::shared_ptr<ZTCloudbuyEntity> opener;
};

// What the table shows: per section its rows' classes and heights, and its footer.
struct Section {
    // rows and heights run in parallel: index i in both describes the same row, and PrintTo relies
    // on their equal length.
    std::vector<std::string> rows;
    std::vector<double> heights;
    // In the cases below the footer goes with the section's position: the first two have 8, a
    // third has 0.00001. The link rows therefore end in 8 as second section and in 0.00001 as
    // third.
    double footer;
    // Doubles are compared exactly, so an expected height must be the same literal or come from
    // the same cell function that the screen uses.
    bool operator==(const Section&) const = default;
};
// GoogleTest finds this by argument lookup when a comparison fails and prints class names and
// heights instead of raw bytes.
void PrintTo(const Section& s, std::ostream* os)
{
    for (std::size_t i = 0; i < s.rows.size(); ++i)
        *os << s.rows[i] << "@" << s.heights[i] << " ";
    *os << "footer " << s.footer;
}

// Asks the screen's table methods directly instead of reading the laid-out table, so rows outside
// the visible area are included too.
std::vector<Section> sectionsOf(ZTCloudbuyDetailVC& detail)
{
    auto table = detail.tableView();
    std::vector<Section> out;
    for (int s = 0; s < detail.numberOfSections(*table); ++s) {
        Section section{{}, {}, detail.heightForFooter(*table, s)};
        // The header height is the same for all sections, so it is checked here and kept out of
        // Section. EXPECT lets the walk go on after a mismatch.
        EXPECT_EQ(detail.heightForHeader(*table, s), 0.0001);
        for (int r = 0; r < detail.numberOfRows(*table, s); ++r) {
            section.rows.push_back(detail.cellForRow(*table, {s, r})->className());
            section.heights.push_back(detail.heightForRow(*table, {s, r}));
        }
        out.push_back(section);
    }
    return out;
}

// The caller names the section because the link rows move: section 1 normally, section 2 once the
// issue is announced. A row of another class is left out, so a wrong section gives a shorter list
// and the comparison fails.
std::vector<std::string> linkTexts(ZTCloudbuyDetailVC& detail, int section)
{
    std::vector<std::string> out;
    for (int r = 0; r < 3; ++r)
        if (auto link = std::dynamic_pointer_cast<ZTCloudbuyAmountCell>(detail.cellForRow(*detail.tableView(), {section, r})))
            out.push_back(link->showText());
    return out;
}

// Status 1 is selling, 2 counting down and 3 announced. Every issue made here has 4 of 10 copies
// left, whatever its status.
Json detailIssue(int cloudNum, int status)
{
    return Json{{"id", "cg01"}, {"cloud_num", cloudNum}, {"status", status}, {"max_copies", 10},
                {"book_remain_copies", 4}};
}

// An announced issue swaps the content row for the winner and codes sections. Otherwise the
// previous winner's section depends on the answer: issue 5 gets it even without last_cloud, while
// issue 1 gets it only when last_cloud is present.
TEST_F(DetailScreenTest, SectionsAndRowsFollowTheIssuesState)
{
    const std::string content = "ZTCloudbuyDetailContentCell", link = "ZTCloudbuyAmountCell";
    const std::vector<std::string> links(3, link);
    const std::vector<double> linkHeights(3, 44);
    Json announced = detailIssue(2, 3);
    announced["user_clouds"] = Json::array({Json{{"buy_copies", 3}, {"codes", {10000001, 10000002, 10000003}}}});
    // Measured from the same JSON that is later served, so the expected height follows the cell's
    // own layout of the three codes.
    const double codesHeight =
        ZTWinnerCodesShowCell::contentHeight(ZTCloudbuyEntity::fromDictionary(announced).get());
    // The previous winner's row grows where its lines need more than 110 points.
    ZTCloudbuyDetailEntity withWinner;
    // Must stay the same record as last_cloud in the third case, since the row's height is worked
    // out from its contents.
    withWinner.last_cloud = ZTCloudbuyEntity::fromDictionary(detailIssue(0, 3));
    const double winnerHeight = ZTCloudbuyWinnerCell::heightFor(&withWinner);
    struct Case {
        const char* name;
        Json payload;
        std::vector<Section> sections;
        const char* button;
    };
    // The content row is 205 high while selling, and 165 when counting down or when the answer
    // holds no issue.
    const std::vector<Case> cases = {
        {"first issue selling", Json{{"cloud", detailIssue(1, 1)}},
         {{{content}, {205}, 8}, {links, linkHeights, 8}}, "第1云"},
        {"fifth issue counting down", Json{{"cloud", detailIssue(5, 2)}},
         {{{content}, {165}, 8}, {links, linkHeights, 8}, {{"ZTCloudbuyWinnerCell"}, {110}, 0.00001}}, "第5云"},
        {"first issue with a previous one", Json{{"cloud", detailIssue(1, 1)}, {"last_cloud", detailIssue(0, 3)}},
         {{{content}, {205}, 8}, {links, linkHeights, 8}, {{"ZTCloudbuyWinnerCell"}, {winnerHeight}, 0.00001}},
         "第1云"},
        {"announced", Json{{"cloud", announced}},
         {{{"ZTWinnerUserInfoCell"}, {175}, 8},
          {{"ZTWinnerCodesShowCell"}, {codesHeight}, 8},
          {links, linkHeights, 0.00001}},
         "第2云"},
        {"no issue in the answer", Json::object(), {{{content}, {165}, 8}, {links, linkHeights, 8}}, "第0云"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerDetail(c.payload);
        // Always opened with number 3, which no case expects on the button: the titles 1, 5, 1, 2
        // and 0 can only come from the answer, with 0 standing for an answer without an issue.
        auto detail = open("cg01", 3);
        EXPECT_EQ(sectionsOf(*detail), c.sections);
        EXPECT_EQ(buttonTitle(*detail), c.button);
        // The detail is left before the next round, so the next one opens from the same place with
        // its own answer.
        back();
    }
    EXPECT_LE(codesHeight, ZTWinnerCodesShowCell::kMaxHeight);

    // The link rows count the answer's purchases and topics.
    answerDetail(Json{{"cloud", detailIssue(4, 1)}, {"user_cloud_count", 14}, {"cloud_topic_count", 2}});
    auto detail = open("cg01", 4);
    EXPECT_EQ(linkTexts(*detail, 1), (std::vector<std::string>{"云购记录（14）", "商品详情", "中奖晒单（2）"}));
}

TEST_F(DetailScreenTest, BuiltUnderItsBarWithTheIssueButtonAndNothingLoadedYet)
{
    // The reply is built in a lambda called on the spot and marked as held: the service keeps it
    // back until releaseHeldReplies(), which leaves time to look at the screen before any data
    // arrives.
    answer("GET", "mall/cloud_info", [] {
        sandbox::Reply held = sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0, Json{{"cloud", detailIssue(4, 1)}}));
        held.hold = true;
        return held;
    }());
    // Built by hand because open() comes back only after the load is done, too late for the checks
    // on the empty screen.
    auto detail = std::make_shared<ZTCloudbuyDetailVC>();
    opener = std::make_shared<ZTCloudbuyEntity>();
    opener->id = "cg01";
    opener->cloud_num = 3;
    detail->setCloudbuyEntity(opener);
    nav->pushViewController(detail, false);
    pump();
    const ui::Rect bounds = detail->view()->bounds();
    // 64 points are kept free above the table and 64 below, hence 128. In a view 667 high the
    // table runs from 64 to 603 and is 539 high.
    EXPECT_EQ(detail->tableView()->frame(), (ui::Rect{0, 64, bounds.width(), bounds.height() - 128}));
    EXPECT_EQ(detail->tableView()->style(), ui::TableViewStyle::Grouped);
    EXPECT_EQ(detail->selectButton()->frame().size, (ui::Size{60, 40}));
    EXPECT_EQ(buttonTitle(*detail), "第3云");
    EXPECT_TRUE(EventDriver::findByText("云购详情", detail->navigationbar()));
    EXPECT_EQ(detail->title(), "云购详情");
    const auto& items = detail->navigationbar()->rightItems();
    ASSERT_EQ(items.size(), 2u);
    // The issue button is the second of the two right items, so their order matters here.
    EXPECT_EQ(items[1]->customView(), detail->selectButton());
    // Before the answer: an empty content row and the three link rows at 0.
    EXPECT_EQ(sectionsOf(*detail).size(), 2u);
    EXPECT_EQ(detail->heightForRow(*detail->tableView(), {0, 0}), 165);
    EXPECT_EQ(linkTexts(*detail, 1), (std::vector<std::string>{"云购记录（0）", "商品详情", "中奖晒单（0）"}));
    // The request leaves on its own time, so its arrival is awaited before the first entry is
    // read.
    waitFor([&] { return detailRequests().size() == 1; });
    EXPECT_EQ(askedNumber(detailRequests()[0]), "3");
    server->releaseHeldReplies();
    settle();
    // Number 3 was asked for and the answer says 4: the answer's number wins on the button.
    EXPECT_EQ(buttonTitle(*detail), "第4云");
    // The opener's record is not the screen's to change.
    EXPECT_EQ(opener->cloud_num, 3);
}

TEST_F(DetailScreenTest, ARetryRecordAsksForTheCurrentIssueAndTakesItsNumber)
{
    auto detail = open("cg01", 0);
    ASSERT_EQ(detailRequests().size(), 1u);
    EXPECT_EQ(askedNumber(detailRequests()[0]), std::nullopt);
    // The screen takes over the answered number, so from now on it asks for issue 4 by number and
    // no longer for whichever is current.
    EXPECT_EQ(detail->current_cloud_num(), 4);
    EXPECT_EQ(buttonTitle(*detail), "第4云");
    // A pull reloads the issue shown.
    kit::refreshHeader(*detail->tableView())->beginRefreshing();
    finish();
    ASSERT_EQ(detailRequests().size(), 2u);
    EXPECT_EQ(askedNumber(detailRequests()[1]), "4");
    // The header has to stop once the load ends, or the table would go on showing a refresh.
    EXPECT_FALSE(kit::refreshHeader(*detail->tableView())->isRefreshing());
}

// The developer opener names the goods; the screen keeps the record it makes.
TEST_F(DetailScreenTest, OpenedByNameShowsTheGoodsCurrentIssue)
{
    std::string error;
    // No record is passed, only the good_id value; the screen has to make its own record from it.
    // On failure the opener's error text is added to the message.
    ASSERT_TRUE(ui::openRegisteredScreen(std::string(ZTCloudbuyDetailVC::kClassName), std::nullopt, &error, {{"good_id", "cg01"}}))
        << error;
    settle();
    auto detail = std::dynamic_pointer_cast<ZTCloudbuyDetailVC>(nav->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_EQ(detailRequests().size(), 1u);
    EXPECT_EQ(detailRequests()[0].queryValue("good_id"), "cg01");
    EXPECT_EQ(detail->current_cloud_num(), 4);
    ASSERT_TRUE(detail->cloudbuyEntity());
    // A key other than the goods is refused with false, not silently accepted.
    EXPECT_FALSE(detail->setOpenerValue("cloud", "1")) << "only the goods is named";
}

TEST_F(DetailScreenTest, TheChooserShowsTheIssueAndHandsTheChoiceBack)
{
    auto detail = open("cg01", 0);
    ASSERT_TRUE(EventDriver::tap(detail->selectButton()));
    finish();
    auto chooser = std::dynamic_pointer_cast<ZTCloudChooseVC>(nav->topViewController());
    ASSERT_TRUE(chooser);
    // A copy of the opener's record with the issue shown.
    ASSERT_TRUE(chooser->cloudbuyEntity());
    // The pointers must differ: a shared record would let the chooser's number 4 leak into the
    // opener's, which is still 0.
    EXPECT_NE(chooser->cloudbuyEntity(), opener);
    EXPECT_EQ(chooser->cloudbuyEntity()->cloud_num, 4);
    EXPECT_EQ(chooser->cloudbuyEntity()->id, "cg01");
    EXPECT_EQ(opener->cloud_num, 0);
    EXPECT_EQ(chooser->delegate(), std::static_pointer_cast<ZTCloudChooseDelegate>(detail));

    auto chip = [&](const char* text) { return EventDriver::findByText(text, chooser->view()); };
    // The chips tell the state in brackets for the running issue 4 and the counting issue 3; the
    // announced issue 2 has its number alone.
    ASSERT_TRUE(chip("第4云(进行中)") && chip("第3云(计算中)") && chip("第2云"));
    ASSERT_TRUE(EventDriver::tapText("第2云"));
    // Checked before finish(): the title changes with the tap itself and does not wait for the
    // load.
    EXPECT_EQ(buttonTitle(*detail), "第2云");
    finish();
    EXPECT_EQ(nav->topViewController(), detail);
    EXPECT_EQ(askedNumber(detailRequests().back()), "2");
    EXPECT_EQ(detail->cloudbuyDetailEntity()->cloud->status, 3);
    EXPECT_TRUE(EventDriver::findByText("获奖者共购买120份", detail->view()));

    // A choice whose load fails keeps its number on the button over the issue shown.
    answer("GET", "mall/cloud_info", sandbox::Reply::html("<html>502</html>", 502));
    // The choice is given straight to the detail, without a chooser, and meets a 502 page in place
    // of JSON.
    detail->selectCloudNumber(7);
    EXPECT_EQ(buttonTitle(*detail), "第7云");
    finish();
    EXPECT_EQ(buttonTitle(*detail), "第7云");
    // After a failed load two numbers differ on purpose: current_cloud_num() is the issue wanted,
    // 7, while the entity still holds the last one answered, 2.
    EXPECT_EQ(detail->current_cloud_num(), 7);
    EXPECT_EQ(detail->cloudbuyDetailEntity()->cloud->cloud_num, 2);
    EXPECT_EQ(askedNumber(detailRequests().back()), "7");
}

TEST_F(DetailScreenTest, LinkRowsAndThePreviousWinnerRow)
{
    auto detail = open("cg01", 4);
    // Held for pointer checks below: the records screen must get this very entity, and the topics
    // screen the cloud inside it, not copies.
    const auto answer = detail->cloudbuyDetailEntity();
    // Calls the table's selection method directly, then finishes, so the pushed screen or the new
    // request is there when the caller looks.
    auto tapRow = [&](int section, int row) {
        detail->didSelectRow(*detail->tableView(), {section, row});
        finish();
    };
    // The rows must be on screen to be told apart by their texts.
    detail->tableView()->layoutIfNeeded();

    tapRow(1, 0);
    auto records = std::dynamic_pointer_cast<ZTCloudbuyRecordListVC>(nav->topViewController());
    ASSERT_TRUE(records);
    EXPECT_EQ(records->cloudbuyDetailEntity(), answer);
    popTop();

    tapRow(1, 1);
    auto goods = std::dynamic_pointer_cast<ZTStoreGoodsInfoVC>(nav->topViewController());
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->goods_id(), "cg01");
    popTop();

    tapRow(1, 2);
    auto topics = std::dynamic_pointer_cast<ZTAwardOrderVC>(nav->topViewController());
    ASSERT_TRUE(topics);
    EXPECT_EQ(topics->cloudbuyEntity(), answer->cloud);
    popTop();

    // The previous winner's row loads the issue before; the content row nothing.
    const auto before = detailRequests().size();
    tapRow(0, 0);
    EXPECT_EQ(detailRequests().size(), before);
    tapRow(2, 0);
    ASSERT_EQ(detailRequests().size(), before + 1);
    // Issue 4 is shown, so the winner's row asks for 3. The same detail shows it; no second detail
    // is pushed.
    EXPECT_EQ(askedNumber(detailRequests().back()), "3");
    EXPECT_EQ(buttonTitle(*detail), "第3云");
    EXPECT_EQ(nav->topViewController(), detail);
}

TEST_F(DetailScreenTest, TheKeyboardKeepsTheTableAboveIt)
{
    auto detail = open("cg01", 4);
    const double viewHeight = detail->view()->bounds().height();
    // The height without a keyboard, the same 64 above and 64 below as when the screen is built.
    const double built = viewHeight - 128;
    // The keyboard's end frame is placed at the bottom of a 375 by 667 screen, so its top edge is
    // 667 minus its height.
    auto post = [](std::string_view name, double keyboardHeight) {
        ui::KeyboardInfo info;
        info.frameEnd = {0, 667 - keyboardHeight, 375, keyboardHeight};
        fnd::NotificationCenter::defaultCenter().post(name, nullptr, {}, info);
    };
    struct Step {
        std::string_view notification;
        double keyboardHeight;
        double tableHeight;
    };
    // The keyboard takes the place of the lower 64 points, and its height is rounded down: 252.6
    // counts as 252. In a view 667 high the table becomes 387, then 351, then 539 again once the
    // keyboard is hidden.
    const Step steps[] = {
        {ui::Keyboard::kWillShowNotification, 216, viewHeight - 216 - 64},
        {ui::Keyboard::kDidChangeFrameNotification, 252.6, viewHeight - 252 - 64},
        {ui::Keyboard::kDidHideNotification, 0, built},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.notification));
        post(step.notification, step.keyboardHeight);
        const ui::Rect frame = detail->tableView()->frame();
        EXPECT_EQ(frame.height(), step.tableHeight);
        EXPECT_EQ(frame.minY(), 64);
        if (step.keyboardHeight > 0) {
            // The table ends exactly where the keyboard starts: 64 + 387 = 451 = 667 - 216.
            EXPECT_EQ(frame.maxY(), viewHeight - std::floor(step.keyboardHeight));
        }
    }
    // Covered, the screen leaves the keyboard to the screen on top.
    nav->pushViewController(std::make_shared<BaseViewController>(), false);
    finish();
    post(ui::Keyboard::kWillShowNotification, 216);
    EXPECT_EQ(detail->tableView()->frame().height(), built);
}

TEST_F(DetailScreenTest, ScrollingAndLeavingGiveUpTheKeyboard)
{
    auto detail = open("cg01", 4);
    int posts = 0;
    auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTAccountViewController::kHiddenKeyboardNotification), [&](const fnd::Notification&) { ++posts; });
    detail->tableView()->setContentOffset({0, 30});
    // One scroll may post more than once, so only a lower bound is checked. The counter then
    // starts again at zero, so that leaving the screen is counted alone and must post exactly
    // once.
    EXPECT_GE(posts, 1);
    posts = 0;
    nav->pushViewController(std::make_shared<BaseViewController>(), false);
    EXPECT_EQ(posts, 1);
}

TEST_F(DetailScreenTest, TheDrawsEndReloadsOnlyWhileShown)
{
    auto detail = open("cg01", 4);
    const auto before = detailRequests().size();
    auto post = [] {
        fnd::NotificationCenter::defaultCenter().post(ZTCloudbuyDetailContentCell::kReloadCloudbuyResultNotification);
    };
    nav->pushViewController(std::make_shared<BaseViewController>(), false);
    finish();
    post();
    // Finishing before the count gives an unwanted request the chance to be recorded; without it
    // the unchanged count would prove little.
    finish();
    EXPECT_EQ(detailRequests().size(), before);
    nav->popViewController(false);
    finish();
    post();
    finish();
    // Exactly one more: the reload missed while covered is not made up for on return, and
    // returning does not load by itself.
    ASSERT_EQ(detailRequests().size(), before + 1);
    EXPECT_EQ(askedNumber(detailRequests().back()), "4");
}

TEST_F(DetailScreenTest, APaymentOpensTheMembersCloudBuysOnlyFromTheDetailOnTop)
{
    // A detail under a member's-cloud-buys screen, and another detail above that.
    auto lower = open("cg01", 4);
    nav->pushViewController(std::make_shared<ZTMyCloudbuyVC>(), false);
    auto upper = std::make_shared<ZTCloudbuyDetailVC>();
    upper->setCloudbuyEntity(opener);
    nav->pushViewController(upper, false);
    finish();
    // Three more appearances of the upper one.
    for (int i = 0; i < 3; ++i) {
        nav->pushViewController(std::make_shared<BaseViewController>(), false);
        nav->popViewController(false);
        finish();
    }
    const auto kName = RWPayFunction::kCloudbuyPaySuccessNotification;
    // One observer for each detail and one for the member's cloud-buys.
    EXPECT_EQ(fnd::NotificationCenter::defaultCenter().observerCount(kName), 3u);

    const auto before = detailRequests().size();
    fnd::NotificationCenter::defaultCenter().post(kName);
    finish();
    {
        // The list holds strong references, so it lives in its own block. Kept until the end of
        // the test, it would keep the popped screens alive and the last observer count could not
        // reach 0.
        const auto stack = nav->viewControllers();
        // Root, lower detail, cloud-buys, upper detail and one new cloud-buys screen make five.
        // Had the covered lower detail opened one as well, there would be six.
        ASSERT_EQ(stack.size(), 5u);
        EXPECT_EQ(stack[3], upper);
        EXPECT_TRUE(std::dynamic_pointer_cast<ZTMyCloudbuyVC>(stack[4]));
    }
    // Both details reload after a payment, the covered one too; only opening the next screen is
    // left to the one on top.
    EXPECT_EQ(detailRequests().size(), before + 2);
    // Covered, the details still listen, as do both member's cloud-buys screens.
    EXPECT_EQ(fnd::NotificationCenter::defaultCenter().observerCount(kName), 4u);
    // Gone, they stop.
    nav->popToRootViewController(false);
    finish();
    // The test's own pointers keep both details alive after the pop, so they are dropped before
    // the observers are counted.
    lower.reset();
    upper.reset();
    EXPECT_EQ(fnd::NotificationCenter::defaultCenter().observerCount(kName), 0u);
}

// ---- a small issue sold out from the detail: paid, counted down and announced

class SellOutRoadTest : public DetailScreenTest {
protected:
    void SetUp() override
    {
        DetailScreenTest::SetUp();
        // With no sheet shown, the payment stays pending until the test gives its outcome through
        // finishPending().
        kit::PaymentClient::setShowsSheet(false);
        // Payment notices are pointed at this test's sandbox, which is how it learns that the
        // shares are paid. This must be set before a payment starts.
        fnd::Settings::set(kit::PaymentClient::kNotifyURLSetting,
                           server->baseURL(sandbox::Service::Community) + "pay/pingpp_notify");
    }
    void TearDown() override
    {
        // Settings are shared beyond this fixture, so the address is removed before the base is
        // torn down and does not reach later tests.
        fnd::Settings::set(kit::PaymentClient::kNotifyURLSetting, std::nullopt);
        DetailScreenTest::TearDown();
    }
};

TEST_F(SellOutRoadTest, TheLastSharesPaidCountDownAndAnnounceWithoutAPull)
{
    auto detail = open("cg08", 0);
    ASSERT_TRUE(detail->cloudbuyDetailEntity() && detail->cloudbuyDetailEntity()->cloud);
    EXPECT_EQ(detail->cloudbuyDetailEntity()->cloud->book_remain_copies, 5);
    auto row = std::dynamic_pointer_cast<ZTCloudbuyDetailContentCell>(detail->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(row);
    // The field starts at 1, so four taps make 5, which is all that is left of the issue and sells
    // it out.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(EventDriver::tap(row->addbutton()));
    EXPECT_EQ(row->numberField()->text(), "5");
    ASSERT_TRUE(EventDriver::tap(row->buybutton()));
    finish();
    auto pay = std::dynamic_pointer_cast<ZTOrderCompleteVC>(nav->topViewController());
    ASSERT_TRUE(pay);
    ASSERT_TRUE(EventDriver::tap(pay->alipayButton()));
    finish();
    ASSERT_TRUE(kit::PaymentClient::finishPending(kit::PaymentClient::Outcome::Paid));
    // The payment service tells the sandbox before the client hears of it.
    finish();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZTMyCloudbuyVC>(nav->topViewController()));
    popTop();
    EXPECT_EQ(nav->topViewController(), detail);
    // Nothing pulled the table here: the reload set off by the payment brought the counting state.
    EXPECT_EQ(detail->cloudbuyDetailEntity()->cloud->status, 2);
    // The row is fetched again because the reload may have given the table another cell than the
    // one tapped earlier.
    row = std::dynamic_pointer_cast<ZTCloudbuyDetailContentCell>(detail->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(row && row->isCountingDown());
    // Only the start of the text is compared, as the time after it keeps changing.
    EXPECT_TRUE(row->countDownLabel()->attributedText()->string().starts_with("揭晓倒计时"));
    snapshotWithPictures(*detail->view(), "cloudbuy-counting.png");

    // The service's clock reaches the draw with the row's.
    using namespace std::chrono;
    const auto nowMillis = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    // The draw time is set to now before the row's clock moves on. The countdown's end triggers
    // one reload, and that reload must already find the issue due, or it would still answer status
    // 2.
    server->withState([nowMillis](Json& state) {
        for (auto& cloud : state["store"]["clouds"])
            if (cloud["id"] == "cg08")
                cloud["issues"][0]["announce_at"] = nowMillis;
    });
    const auto before = detailRequests().size();
    advance(16);
    finish();
    EXPECT_EQ(detailRequests().size(), before + 1);
    // Asserted first because section 1 holds the winner's codes only in the announced state; in
    // the others it holds the link rows.
    ASSERT_EQ(detail->cloudbuyDetailEntity()->cloud->status, 3);
    auto codes = std::dynamic_pointer_cast<ZTWinnerCodesShowCell>(detail->tableView()->cellForRow({1, 0}));
    ASSERT_TRUE(codes);
    EXPECT_TRUE(codes->titleLabel()->attributedText()->string().starts_with("获奖者共购买"));
    snapshotWithPictures(*detail->view(), "cloudbuy-announced-after-countdown.png");
}

// ---- the detail's faces, with the sandbox's data

TEST_F(DetailScreenTest, Snapshots)
{
    struct Face {
        const char* file;
        std::int32_t cloudNum;
        // A text found only in the wanted state, checked before the picture is taken so that a
        // wrong state fails by itself.
        const char* shows;
    };
    const Face faces[] = {
        {"cloudbuy-detail-selling.png", 4, "上一云获得者"},
        {"cloudbuy-detail-announced.png", 2, "计算详情"},
    };
    for (const auto& face : faces) {
        SCOPED_TRACE(face.file);
        auto detail = open("cg01", face.cloudNum);
        // Layout puts the visible cells in place, so their texts can be found and drawn.
        detail->view()->layoutIfNeeded();
        EXPECT_TRUE(EventDriver::findByText(face.shows, detail->view()));
        snapshotWithPictures(*window, face.file);
        back();
    }
}

} // namespace
