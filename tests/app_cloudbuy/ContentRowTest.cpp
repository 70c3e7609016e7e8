// The issue content row: its layout for each status from the text measurer,
// the share count, buying against the sandbox (the pay screen for the new
// booking, refusals), the sandbox's sell-out, and the row's faces as PNGs.
#include "app/account/ZTAccountViewController.h"
#include "app/cloudbuy/ZTCloudbuyDetailContentCell.h"
#include "app/cloudbuy/ZTCloudbuyProgressView.h"
#include "app/orders/pay/ZTOrderCompleteVC.h"
#include "app/service/client/ZTOrderClient.h"
#include "app/service/client/ZTPayClient.h"
#include "app/service/entity/ZTCloudbuyDetailEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTCreateRecordEntity.h"
#include "app/service/entity/ZTPingPPChargeEntity.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Strings.h"
#include "platform/kit/PaymentClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "tests/app_cloudbuy/CloudbuyTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using namespace storetest;

// ---- a row on its own, from records made here

std::shared_ptr<ZTCloudbuyDetailEntity> detailOf(std::int32_t status, bool started, std::int32_t limit = 50,
                                                 std::int32_t free = 289)
{
    // With the default arguments 289 of 299 shares are free, so 10 count as bought and the
    // progress is 10/299. A limit of 0 stands for no limit per member.
    auto cloud = std::make_shared<ZTCloudbuyEntity>();
    cloud->id = "cg01";
    cloud->cloud_num = 4;
    cloud->name = "竹韵 真无线蓝牙耳机";
    cloud->intro = "主动降噪版";
    cloud->status = status;
    cloud->max_copies = 299;
    cloud->book_remain_copies = free;
    cloud->user_limit_copies = limit;
    // The manual clock starts at 2026-01-01 00:00 UTC.
    cloud->start_time = started ? "2025-12-30 08:00:00.000" : "2026-01-02 08:00:00.000";
    // The closing date stays ahead of the start date in both variants, so started alone decides
    // between selling and not yet started for status 1.
    cloud->closing_time = "2026-01-07 08:00:00.000";
    cloud->cloud_reward = std::make_shared<ZTCloudbuyWinEntity>();
    // Read by the row for status 2: 20 seconds become 00:19:99 after the first tick.
    cloud->cloud_reward->remain_seconds = 20;
    auto detail = std::make_shared<ZTCloudbuyDetailEntity>();
    detail->cloud = cloud;
    return detail;
}

// These tests need no sandbox: the records are built by detailOf, and the row member is replaced
// wherever a fresh one matters.
class ContentRowLayoutTest : public cloudbuytest::RowLayoutTest {
protected:
    std::shared_ptr<ZTCloudbuyDetailContentCell> row = ZTCloudbuyDetailContentCell::make();
};

TEST_F(ContentRowLayoutTest, FramesOfEachStatusFromTheMeasurer)
{
    struct Case {
        const char* name;
        std::int32_t status;
        bool started;
    };
    // Not started is not a status of its own: it is status 1 with a start time still ahead of the
    // clock.
    const Case cases[] = {{"selling", 1, true}, {"not started", 1, false}, {"counting down", 2, true},
                          {"announced", 3, true}};
    for (const double W : {320.0, 375.0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(W));
            ui::Screen::main().configure({W, 568}, 2);
            // A new row for each case, made after the screen is configured, so that neither the
            // old width nor the previous record can show in its frames.
            row = ZTCloudbuyDetailContentCell::make();
            const auto detail = detailOf(c.status, c.started);
            row->setCloudbuyeDetailEntity(detail);
            pump();

            // While counting down, a strip 46 high lies on top, so the content begins at 46 + 10 =
            // 56 instead of 10.
            const double y0 = c.status == 2 ? 56 : 10;
            EXPECT_EQ(row->iconView()->frame(), ui::Rect(5, y0, 102, 102));
            const auto price = NSStringQen::lineSizeWithFont("￥299.00", ui::Font::systemFont(12));
            const double bh = ZTCommonMethod::imageNamed("zt_cloudbuy_price_bg.png").size().height;
            EXPECT_EQ(row->priceLabel()->text(), "￥299.00");
            EXPECT_EQ(row->priceBgView()->frame(), ui::Rect(0, 0, price.width + 10, bh));
            EXPECT_EQ(row->priceLabel()->frame(), ui::Rect(0, (bh - price.height) / 2, price.width, price.height));

            const std::string title = "【第4云】竹韵 真无线蓝牙耳机（主动降噪版）";
            // The text column starts at 5 + 102 + 10 = 117 and ends 10 before the right edge,
            // hence W - 127: 193 at width 320, 248 at 375.
            const float wt = static_cast<float>(W) - 127;
            const ui::Font f14 = ui::Font::systemFont(14);
            // The title is measured in the larger font for its whole length, intro included, and
            // capped at three lines.
            const double th =
                NSStringQen::stringSizeWithFont(title, f14, wt, 3 * f14.lineHeight(), ui::LineBreakMode::WordWrap).height;
            // Title, bar and counts are centred as one block against the 102 point icon. The 44 is
            // the gap of 8, the bar of 8 and two text lines of 14. A title 34 high gives (102 -
            // 78) / 2 = 12 below the icon's top.
            const float top = static_cast<float>(y0) + (102 - (static_cast<float>(th) + 44.0f)) / 2;
            EXPECT_EQ(row->goodsNameLabel()->frame(), ui::Rect(117, top, wt, th));
            ASSERT_TRUE(row->goodsNameLabel()->attributedText());
            const auto& text = *row->goodsNameLabel()->attributedText();
            EXPECT_EQ(text.string(), title);
            EXPECT_EQ(text.attributesAt(0).font, f14);
            // Attributes are looked up by UTF-16 index, while these strings are UTF-8, so the byte
            // length would point far past the bracket. The index found is that of the opening
            // bracket, which already has the intro's font and colour.
            const auto introAt = ui::utf16Length("【第4云】竹韵 真无线蓝牙耳机");
            EXPECT_EQ(text.attributesAt(introAt).font, ui::Font::systemFont(12));
            EXPECT_EQ(text.attributesAt(introAt).foregroundColor, ZTCommonMethod::hexColor("ff5800", 1));

            const double barTop = top + th + 8;
            EXPECT_EQ(row->progressView()->frame(), ui::Rect(117, barTop, wt, 8));
            // Bought shares are the total less the free ones: 299 - 289 = 10.
            EXPECT_FLOAT_EQ(row->progressView()->progress(), 10.0f / 299.0f);
            // Three equal columns below the bar: numbers begin where the bar ends, 8 under its
            // top, and captions 14 further down.
            EXPECT_EQ(row->readybuyNumber()->frame(), ui::Rect(117, barTop + 8, wt / 3.0, 14));
            EXPECT_EQ(row->allbuyTitle()->frame(), ui::Rect(117 + wt / 3.0, barTop + 22, wt / 3.0, 14));
            EXPECT_EQ(row->retainbuyNumber()->frame(), ui::Rect(117 + 2 * (wt / 3.0), barTop + 8, wt / 3.0, 14));
            EXPECT_EQ(row->readybuyNumber()->text(), "10");
            EXPECT_EQ(row->allbuyNumber()->text(), "299");
            EXPECT_EQ(row->retainbuyNumber()->text(), "289");
            EXPECT_EQ(row->readybuyTitle()->text(), "已购");

            // The clock belongs to status 2 alone and the buying controls to status 1 alone; an
            // announced issue has neither.
            EXPECT_EQ(row->countDownLabel()->isHidden(), c.status != 2);
            EXPECT_EQ(row->isCountingDown(), c.status == 2);
            if (c.status == 2) {
                EXPECT_EQ(row->countDownLabel()->frame(), ui::Rect(0, 0, W, 46));
                EXPECT_EQ(row->countDownLabel()->attributedText()->string(), "揭晓倒计时 00:19:99");
            }
            EXPECT_EQ(row->buybutton()->isHidden(), c.status != 1);
            EXPECT_EQ(row->numberField()->isHidden(), c.status != 1);
            EXPECT_EQ(row->lineView()->isHidden(), c.status != 1);
            // What follows exists only while the issue is on sale, so the other statuses are done
            // here.
            if (c.status != 1)
                continue;
            // The line lies 10 below the icon: 10 + 102 + 10 = 122, and the texts under it begin
            // at 133.
            EXPECT_EQ(row->lineView()->frame(), ui::Rect(0, 122, W, 1));
            const ui::Font f11 = ui::Font::systemFont(11);
            const std::string closing = "截止时间：" + *NSStringQen::dateShowYMDHMSFromString("2026-01-07 08:00:00.000");
            // The box is measured from the closing text in both variants, although an issue not
            // yet started shows its start time in it. The height found here also sets the limit
            // text's height and the top of the controls.
            const auto deadline =
                NSStringQen::stringSizeWithFont(closing, f11, ui::kUnboundedSize, f11.lineHeight(), ui::LineBreakMode::WordWrap);
            EXPECT_EQ(row->deadlineLabel()->frame(), ui::Rect(10, 133, deadline.width, deadline.height));
            EXPECT_EQ(row->deadlineLabel()->text(),
                      c.started ? closing
                                : "开始时间：" + *NSStringQen::dateShowYMDHMSFromString("2026-01-02 08:00:00.000"));
            EXPECT_EQ(row->buybutton()->currentTitle(), c.started ? "一元云购" : "即将开始");
            EXPECT_EQ(row->buybutton()->backgroundColor(),
                      c.started ? ZTCommonMethod::hexColor("ff5800", 1) : ui::Color::rgb(210, 210, 210));
            const auto limit = NSStringQen::stringSizeWithFont("每人限购50份", f11, ui::kUnboundedSize, f11.lineHeight(),
                                                               ui::LineBreakMode::WordWrap);
            // Aligned to the right with a margin of 10, so its x depends on the measured width.
            EXPECT_EQ(row->numberLimitLabel()->frame(), ui::Rect(W - 10 - limit.width, 133, limit.width, deadline.height));
            EXPECT_EQ(row->numberLimitLabel()->text(), "每人限购50份");
            const double controls = 133 + deadline.height + 10;
            // The stepper is 30 + 60 + 30 wide and runs from 10 to 130; the amount follows after a
            // gap of 10.
            EXPECT_EQ(row->reducebutton()->frame(), ui::Rect(10, controls, 30, 30));
            EXPECT_EQ(row->numberField()->frame(), ui::Rect(40, controls, 60, 30));
            EXPECT_EQ(row->addbutton()->frame(), ui::Rect(100, controls, 30, 30));
            const auto money = NSStringQen::lineSizeWithFont("￥1.00", ui::Font::systemFont(12));
            EXPECT_EQ(row->moneyLabel()->frame(), ui::Rect(140, controls, money.width, 30));
            EXPECT_EQ(row->moneyLabel()->text(), "￥1.00");
            EXPECT_EQ(row->numberField()->text(), "1");
            EXPECT_EQ(row->buybutton()->frame(), ui::Rect(W - 110, controls, 100, 30));
            // Guards the constant row height: taller text or controls would otherwise stick out
            // below the row unnoticed.
            EXPECT_LE(row->buybutton()->frame().maxY(), ZTCloudbuyDetailContentCell::kSellingHeight);
        }
    }
}

TEST_F(ContentRowLayoutTest, LaysOutOnlyForAnotherRecord)
{
    const auto detail = detailOf(1, true);
    row->setCloudbuyeDetailEntity(detail);
    // The record is changed in place and set again. The row compares the object, not its contents,
    // so the old name and limit stay. Code that wants a row to refresh has to hand it a new
    // record.
    detail->cloud->name = "改过的名字";
    detail->cloud->user_limit_copies = 0;
    row->setCloudbuyeDetailEntity(detail); // the same record: nothing changes
    EXPECT_EQ(row->goodsNameLabel()->attributedText()->string(), "【第4云】竹韵 真无线蓝牙耳机（主动降噪版）");
    EXPECT_EQ(row->numberLimitLabel()->text(), "每人限购50份");

    // Other issues without limit, and without intro or with an empty one:
    // no limit text, no brackets.
    for (const std::optional<std::string>& intro : {std::optional<std::string>(), std::optional<std::string>("")}) {
        // A fresh object each time, otherwise the row would skip the layout and keep the previous
        // text.
        auto next = detailOf(1, true, 0);
        next->cloud->intro = intro;
        row->setCloudbuyeDetailEntity(next);
        EXPECT_EQ(row->goodsNameLabel()->attributedText()->string(), "【第4云】竹韵 真无线蓝牙耳机");
        EXPECT_EQ(row->numberLimitLabel()->text(), "");
    }

    // An answer without an issue leaves the row empty.
    row->setCloudbuyeDetailEntity(std::make_shared<ZTCloudbuyDetailEntity>());
    for (const auto& view : row->contentView()->subviews())
        EXPECT_TRUE(view->isHidden()) << view->className();
}

TEST_F(ContentRowLayoutTest, TheCountDownStopsForAnotherIssueOrStatus)
{
    const auto counting = detailOf(2, true);
    row->setCloudbuyeDetailEntity(counting);
    pump();
    ASSERT_TRUE(row->isCountingDown());
    // The same issue counting again restarts from the fresh seconds.
    auto again = detailOf(2, true);
    // A separate object for the same issue number, so the row takes it as an update: the display
    // falls to 00:04:99 rather than running on from about 20 seconds.
    again->cloud->cloud_reward->remain_seconds = 5;
    row->setCloudbuyeDetailEntity(again);
    pump();
    EXPECT_EQ(row->countDownLabel()->attributedText()->string(), "揭晓倒计时 00:04:99");
    // The issue selling now: no clock, no reload at its old end.
    const auto selling = detailOf(1, true);
    row->setCloudbuyeDetailEntity(selling);
    EXPECT_FALSE(row->isCountingDown());
    // Counts the notifications a finished countdown posts. The 30 seconds advanced below outlast
    // both the 5 and the 20 seconds used here, so a timer left running would have raised the
    // count.
    int ends = 0;
    auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTCloudbuyDetailContentCell::kReloadCloudbuyResultNotification), nullptr,
        [&](const fnd::Notification&) { ++ends; });
    advance(30);
    EXPECT_EQ(ends, 0);
    // Another issue counting down.
    row->setCloudbuyeDetailEntity(again);
    pump();
    auto other = detailOf(2, true);
    other->cloud->cloud_num = 3;
    // A different issue with no seconds left: the old clock must stop and no new one may start,
    // even though the status is still 2.
    other->cloud->cloud_reward->remain_seconds = 0;
    row->setCloudbuyeDetailEntity(other);
    EXPECT_FALSE(row->isCountingDown());
}

// ---- the share count

TEST_F(ContentRowLayoutTest, ShareCountRules)
{
    enum Op { Minus, Plus, Type };
    struct Step {
        Op op;
        const char* typed = "";
    };
    struct Case {
        const char* name;
        std::int32_t limit, free;
        const char* field; // before the step
        Step step;
        const char* fieldAfter;
        // The count the row holds afterwards. 99 means the step left it alone, as when 6 is typed
        // against a limit of 5: the field keeps 1 and the amount is not recomputed.
        std::int32_t copiesAfter;
    };
    const Case cases[] = {
        {"+ below limit and free", 5, 3, "2", {Plus}, "3", 3},
        {"+ stops at the free shares", 5, 3, "3", {Plus}, "3", 3},
        {"+ stops at the limit", 2, 10, "2", {Plus}, "2", 2},
        {"+ without limit", 0, 10, "7", {Plus}, "8", 8},
        {"- at 1 changes nothing", 5, 3, "1", {Minus}, "1", 99},
        {"- lowers", 5, 3, "3", {Minus}, "2", 2},
        {"typing 4 within the limit", 5, 3, "1", {Type, "4"}, "4", 4},
        {"typing 6 past the limit", 5, 3, "1", {Type, "6"}, "1", 99},
        {"emptying with a limit", 5, 3, "2", {Type, ""}, "2", 99},
        {"emptying without limit", 0, 3, "2", {Type, ""}, "", 0},
        {"typing 6 without limit", 0, 3, "1", {Type, "6"}, "6", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        row = ZTCloudbuyDetailContentCell::make();
        const auto detail = detailOf(1, true, c.limit, c.free);
        row->setCloudbuyeDetailEntity(detail);
        row->numberField()->setText(c.field);
        // Without this mark an untouched amount and one recomputed to the same value would look
        // alike. At the limit + does recompute, giving 2 or 3, while - at 1 does not and leaves
        // 99.
        row->resetMoneyLabel(99); // a mark: a rule that leaves the money shows it
        switch (c.step.op) {
        case Minus:
            row->reducebutton()->sendActions(ui::ControlEvent::TouchUpInside);
            break;
        case Plus:
            row->addbutton()->sendActions(ui::ControlEvent::TouchUpInside);
            break;
        case Type:
            // Replaces the whole text as an edit by the user, which gives the row's rule the
            // chance to refuse it. The range counts UTF-16 units.
            row->numberField()->replaceRange({0, ui::utf16Length(c.field)}, c.step.typed);
            break;
        }
        EXPECT_EQ(row->numberField()->text(), c.fieldAfter);
        EXPECT_EQ(row->buy_copies(), c.copiesAfter);
        // One share costs one yuan, so the count is also the amount: 3 copies read ￥3.00.
        EXPECT_EQ(row->moneyLabel()->text(), fnd::format("￥%0.2f", double(c.copiesAfter)));
        // A longer amount may widen the label, but its left edge stays put.
        EXPECT_EQ(row->moneyLabel()->frame().x(), 140);
    }
}

// ---- buying, on a screen hosting the row, against the sandbox

class ContentRowBuyTest : public cloudbuytest::RowSandboxTest {
protected:
    // The base comes first, because it creates the stack and the parent screen that the row is
    // placed on.
    void SetUp() override
    {
        RowSandboxTest::SetUp();
        registerOrderCompleteScreen(); // as the application does before launch
    }

    // The row for the issue, on the parent screen under its bar.
    std::shared_ptr<ZTCloudbuyDetailContentCell> show(const std::shared_ptr<ZTCloudbuyDetailEntity>& detail)
    {
        auto row = ZTCloudbuyDetailContentCell::make();
        // Only an issue on sale gets the taller row with the controls; a missing detail or issue
        // falls back to the lower height.
        const double height = detail && detail->cloud && detail->cloud->status == 1
                                  ? ZTCloudbuyDetailContentCell::kSellingHeight
                                  : ZTCloudbuyDetailContentCell::kCountingHeight;
        row->setFrame({0, 64, ui::Screen::main().applicationFrame().width(), height});
        row->setBackgroundColor(ui::Color::white());
        row->setCloudbuyeDetailEntity(detail);
        // The row opens the pay screen from this controller, which has to be set before a test
        // taps the button.
        row->setParentVC(parent);
        parent->view()->addSubview(row);
        pump();
        return row;
    }
    void type(ZTCloudbuyDetailContentCell& row, const std::string& text)
    {
        // Takes the current length first, so the new text replaces whatever the field holds
        // instead of being inserted into it.
        row.numberField()->replaceRange({0, ui::utf16Length(row.numberField()->text())}, text);
    }
    // The waiting indicators on the parent screen's view.
    std::vector<std::string> waitingTexts() const
    {
        std::vector<std::string> texts;
        // A hidden indicator may still be attached to the view, so those not showing are left out.
        for (const auto& hud : kit::ProgressHUD::allHUDsForView(parent->view()))
            if (hud->isShowing())
                texts.push_back(hud->labelText());
        return texts;
    }
    void buy(ZTCloudbuyDetailContentCell& row) { row.buybutton()->sendActions(ui::ControlEvent::TouchUpInside); }
    // Counts requests that reached the sandbox; a purchase the row refuses by itself leaves the
    // number unchanged.
    std::size_t bookings() { return server->requests(sandbox::Service::Community, "mall/user_cloud_create").size(); }
};

TEST_F(ContentRowBuyTest, BuyingOpensThePayScreenForTheNewBooking)
{
    // Issue number 0 asks for the current issue, here number 4, as the query for the codes below
    // relies on.
    const auto detail = load("cg01", 0);
    ASSERT_TRUE(detail && detail->cloud);
    auto row = show(detail);
    // A leading zero is accepted in the field but must not travel on: the amount reads ￥3.00 and
    // the form sends 3, not 03.
    type(*row, "03");
    EXPECT_EQ(row->moneyLabel()->text(), "￥3.00");
    buy(*row);
    // Has to be checked straight after the tap, before the answer is let in; by the time the pay
    // screen is on top the indicator is gone again.
    EXPECT_EQ(waitingTexts(), std::vector<std::string>{"请稍后..."});
    auto pay = top();
    const auto sent = lastRequest("mall/user_cloud_create");
    EXPECT_EQ(sent.method, "POST");
    // Sorted in a copy, since the order of form fields carries no meaning.
    auto items = sent.formItems;
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::pair<std::string, std::string>>{{"buy_copies", "3"}, {"good_id", "cg01"}}));
    EXPECT_TRUE(waitingTexts().empty());

    // The pay screen of the booking the sandbox made, opened from this screen.
    auto screen = std::dynamic_pointer_cast<ZTOrderCompleteVC>(pay);
    ASSERT_TRUE(screen);
    // The booking is looked up independently of the screen: the member's bookings of this issue
    // are fetched and the one with 3 copies supplies the order id. Were there several such
    // bookings, the last would be taken, so the count typed above should stay unlike those in the
    // data.
    auto codes = got<ZTCloudbuyEntity>();
    ZTStoreClient::requestForGetCloudCodeWithGoodsID(std::string("cg01"), 4, onRecord(codes), onError(codes));
    wait(codes);
    ASSERT_TRUE(codes->record);
    std::optional<std::string> booked;
    for (const auto& r : codes->record->user_clouds)
        if (r->buy_copies == 3)
            booked = r->extern_order_id;
    ASSERT_TRUE(booked);
    EXPECT_EQ(screen->order_id(), booked);
    EXPECT_EQ(screen->pushVC(), parent);
    snapshotWithPictures(*screen->view(), "cloudbuy-pay-screen.png");
}

TEST_F(ContentRowBuyTest, RefusalsShowTheirTextAndOpenNothing)
{
    // The member holds 10 of the 50 shares a member may buy: the field takes
    // 45, the service refuses it.
    const auto detail = load("cg01", 0);
    auto row = show(detail);
    // 45 passes the field's own rule, being under 50, but with the 10 already held it makes 55,
    // which only the service can tell.
    type(*row, "45");
    buy(*row);
    ASSERT_TRUE(waitFor([&] { return showsText("超过每人限购份数"); }));
    settle();
    // The refused booking did go out, so the count is 1 and must still be 1 after the local checks
    // below.
    EXPECT_EQ(bookings(), 1u);
    EXPECT_TRUE(waitingTexts().empty());
    EXPECT_EQ(top(), parent);
    EXPECT_EQ(row->numberField()->text(), "45");

    // Checks before any request: too few, more than the free shares, and
    // nothing at all while buying is closed.
    struct Case {
        const char* name;
        std::int32_t limit, free;
        bool started;
        const char* typed;
        const char* toast;
    };
    // The emptied case needs limit 0, because with a limit the field refuses to be emptied. In the
    // second case 4 passes the limit of 5 but not the 3 free shares, so the text comes from the
    // check on buying. The last two expect silence: no toast and no request.
    const Case cases[] = {
        {"emptied", 0, 10, true, "", "购买份数不得小于1"},
        {"more than the free shares", 5, 3, true, "4", "购买份数不得超过剩余份数"},
        {"all booked", 5, 0, true, "2", nullptr},
        {"not started", 5, 3, false, "2", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        row->removeFromSuperview();
        // Clears the toast of the case before, so the texts compared below come from this one.
        Tools::hideHudMessageWithView(window);
        auto mine = detailOf(1, c.started, c.limit, c.free);
        // This fixture sets the clock to real time, so the dates detailOf chooses around the start
        // of 2026 would not reliably lie before or after it. They are replaced before the row sees
        // the record, as a later change to the same object would be ignored.
        if (c.started)
            mine->cloud->start_time = "2020-01-01 00:00:00.000";
        else
            mine->cloud->start_time = "2099-01-01 00:00:00.000";
        row = show(mine);
        type(*row, c.typed);
        buy(*row);
        pump();
        EXPECT_EQ(shownTexts(), c.toast ? std::vector<std::string>{c.toast} : std::vector<std::string>{});
        EXPECT_EQ(bookings(), 1u);
    }
}

TEST_F(ContentRowBuyTest, AParentGoneBeforeTheAnswerGetsNothing)
{
    const auto detail = load("cg01", 0);
    auto row = show(detail);
    buy(*row);
    // The stack, the window and the fixture each hold the parent, so all have to let go while the
    // booking is under way. The row itself stays alive here, hence the expired check also shows
    // that neither the row nor the pending request keeps its parent.
    const std::weak_ptr<ui::ViewController> weakParent = parent;
    row->removeFromSuperview();
    parent.reset();
    nav.reset();
    window->setRootViewController(nullptr);
    EXPECT_TRUE(weakParent.expired());
    settle();
    // The request still reached the sandbox, so an answer really had to be dealt with after the
    // screen had gone.
    EXPECT_EQ(bookings(), 1u);
    EXPECT_TRUE(shownTexts().empty());
}

TEST_F(ContentRowBuyTest, TheFieldGivesUpTheKeyboard)
{
    const auto detail = load("cg01", 0); // the screen keeps the record
    auto row = show(detail);
    ASSERT_TRUE(row->numberField()->becomeFirstResponder());
    // Posted for whoever is editing: the row listens for it and ends its field's editing without a
    // tap.
    fnd::NotificationCenter::defaultCenter().post(ZTAccountViewController::kHiddenKeyboardNotification);
    EXPECT_FALSE(row->numberField()->isFirstResponder());
    // So do the count buttons.
    ASSERT_TRUE(row->numberField()->becomeFirstResponder());
    row->addbutton()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(row->numberField()->isFirstResponder());
    // Ending the edit must not swallow the tap: the count still goes from 1 to 2.
    EXPECT_EQ(row->numberField()->text(), "2");
}

// ---- the sandbox: a sold-out issue draws its winner and the next one opens

class SellOutTest : public ContentRowBuyTest, public ::testing::WithParamInterface<int> {
protected:
    sandbox::Sandbox::Options sandboxOptions() const override
    {
        // Runs while the sandbox is being set up, so it may rely on dataDir_, which is initialised
        // when the test object is constructed.
        auto options = ContentRowBuyTest::sandboxOptions();
        // The same data with the draw's countdown set for this test.
        const auto& dir = dataDir_;
        // Leftovers of an earlier run under the same process id would make the symlinks below
        // fail.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (const auto& entry : std::filesystem::directory_iterator(options.dataDir))
            if (entry.path().filename() != "store.json")
                std::filesystem::create_symlink(entry.path(), dir / entry.path().filename());
        // Everything but store.json is linked, and that file is parsed and written anew, so the
        // shared data stays unchanged.
        auto store = fnd::Json::parse(std::ifstream(options.dataDir / "store.json"));
        for (auto& cloud : store["clouds"])
            cloud["sellout_countdown_seconds"] = GetParam();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the sandbox is pointed at it.
        std::ofstream(dir / "store.json") << store.dump();
        options.dataDir = dir;
        return options;
    }
    void SetUp() override
    {
        // The server must be running before its base URL can be read for the notify setting below.
        ContentRowBuyTest::SetUp();
        // Without the sheet nobody has to tap: the test decides the outcome itself through
        // finishPending.
        kit::PaymentClient::setShowsSheet(false);
        fnd::Settings::set(kit::PaymentClient::kNotifyURLSetting,
                           server->baseURL(sandbox::Service::Community) + "pay/pingpp_notify");
    }
    void TearDown() override
    {
        // Settings are shared by the whole process, so the address of this sandbox must not remain
        // for later tests.
        fnd::Settings::set(kit::PaymentClient::kNotifyURLSetting, std::nullopt);
        ContentRowBuyTest::TearDown();
        // The overload with an error code does not throw, so a failed clean-up cannot break the
        // teardown.
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    // Process id and parameter are both part of the name, so parallel runs and the two countdown
    // variants do not share a directory.
    const std::filesystem::path dataDir_ =
        std::filesystem::temp_directory_path() /
        ("plumgrove-sellout-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));

    // Books the shares as the member and pays them.
    void buyAndPay(const std::string& goodsId, int copies)
    {
        // Three steps, each fed by the one before: the booking gives the order id, the order id a
        // charge, and the charge's JSON starts the payment. The ASSERT macros need a void
        // function, and a failed one ends this helper, not the test that called it.
        auto booked = got<ZTCreateRecordEntity>();
        ZTOrderClient::requestForCreateCloudBuyOrderWithGoodsID(goodsId, std::to_string(copies), onRecord(booked),
                                                                onError(booked));
        wait(booked);
        ASSERT_TRUE(booked->record && booked->record->user_cloud && booked->record->user_cloud->extern_order_id);
        auto charge = got<ZTPingPPChargeEntity>();
        ZTPayClient::requestForPingPPAlipayOrderCreate(*booked->record->user_cloud->extern_order_id, {},
                                                       onRecord(charge), onError(charge));
        wait(charge);
        ASSERT_TRUE(charge->record);
        std::string result;
        kit::PaymentClient::createPayment(charge->record->toJSONString(), "MorvexHarbor",
                                          [&](const std::string& r, const std::optional<fnd::Error>&) { result = r; });
        // The payment stays pending until it is finished here; its callback then fills result,
        // which is why the wait follows and the local has to outlive it.
        ASSERT_TRUE(kit::PaymentClient::finishPending(kit::PaymentClient::Outcome::Paid));
        ASSERT_TRUE(waitFor([&] { return !result.empty(); }));
        ASSERT_EQ(result, "success");
    }
};

TEST_P(SellOutTest, TheLastPaidShareStartsTheDraw)
{
    // The pillow issue has no per-member limit; 114 of its 199 shares are free.
    auto before = load("cg06", 0);
    ASSERT_TRUE(before && before->cloud);
    // Buying all the remaining shares in one order works only because no limit per member applies.
    ASSERT_EQ(before->cloud->user_limit_copies, 0);
    buyAndPay("cg06", before->cloud->book_remain_copies);

    // Asks for issue 1 by number, since 0 may by now mean the issue that followed it.
    auto first = load("cg06", 1);
    ASSERT_TRUE(first && first->cloud && first->cloud->cloud_reward);
    const auto& draw = *first->cloud->cloud_reward;
    // With 15 seconds the issue is caught between sell-out and announcement: status 2, and 1 to 15
    // seconds left depending on the real time the requests took.
    if (GetParam() > 0) {
        EXPECT_EQ(first->cloud->status, 2);
        EXPECT_GT(draw.remain_seconds, 0);
        EXPECT_LE(draw.remain_seconds, GetParam());
        EXPECT_EQ(load("cg06", 0)->cloud->cloud_num, 1); // no next issue before the announcement
        return;
    }
    // Announced: a winner among the paid codes, and issue 2 on sale.
    EXPECT_EQ(first->cloud->status, 3);
    // Codes run from 10000001, one for each of the 199 shares, so 10000199 is the highest.
    EXPECT_GE(draw.code, 10000001);
    EXPECT_LE(draw.code, 10000199);
    EXPECT_TRUE(draw.user_id.has_value());
    auto next = load("cg06", 0);
    ASSERT_TRUE(next && next->cloud);
    using namespace std::chrono;
    // The new issue starts by the sandbox's real time, which has moved on since the manual clock
    // was set in SetUp. Without this step its start could still lie in the clock's future and the
    // last check would fail.
    clock().set(duration<double>(system_clock::now().time_since_epoch()).count());
    EXPECT_EQ(next->cloud->cloud_num, 2);
    EXPECT_EQ(next->cloud->status, 1);
    // None of the sold shares carry over: the next issue opens with its full 199.
    EXPECT_EQ(next->cloud->book_remain_copies, 199);
    EXPECT_TRUE(NSStringQen::compareJudgeIsStart(next->cloud->start_time.value_or("")));
}

// 15 leaves the draw waiting, 0 makes it at once; the two values take the two branches of the
// test.
INSTANTIATE_TEST_SUITE_P(Countdowns, SellOutTest, ::testing::Values(15, 0));

// ---- the row's faces, with the sandbox's data

TEST_F(ContentRowBuyTest, Snapshots)
{
    using Look = std::function<std::string(ZTCloudbuyDetailContentCell&)>;
    struct Face {
        const char* file;
        const char* goodsId;
        std::int32_t cloudNum;
        // The count starts at 1, so 2 taps make 3 shares and ￥3.00.
        int plusTaps;
        // Checks one text typical of the face, so that a picture of the wrong state fails the test
        // instead of being stored unnoticed.
        Look look; // a text the face must show
        const char* shows;
    };
    const Face faces[] = {
        {"cloudbuy-countdown.png", "cg01", 3, 0,
         [](auto& row) { return row.countDownLabel()->attributedText()->string(); }, "揭晓倒计时 00:19:99"},
        {"cloudbuy-content-selling.png", "cg01", 4, 0, [](auto& row) { return row.numberLimitLabel()->text(); },
         "每人限购50份"},
        {"cloudbuy-three-shares.png", "cg01", 4, 2, [](auto& row) { return row.moneyLabel()->text(); }, "￥3.00"},
        {"cloudbuy-not-started.png", "cg05", 0, 0, [](auto& row) { return *row.buybutton()->currentTitle(); },
         "即将开始"},
        {"cloudbuy-unpaid.png", "cg04", 0, 0, [](auto& row) { return row.readybuyTitle()->text(); },
         "已购(3份未付款)"},
    };
    for (const auto& face : faces) {
        SCOPED_TRACE(face.file);
        // Number 0 takes the current issue; the cg01 faces name 3 or 4 to get the one counting
        // down or the one on sale.
        const auto detail = load(face.goodsId, face.cloudNum);
        ASSERT_TRUE(detail && detail->cloud);
        auto row = show(detail);
        for (int i = 0; i < face.plusTaps; ++i)
            row->addbutton()->sendActions(ui::ControlEvent::TouchUpInside);
        snapshotWithPictures(*parent->view(), face.file);
        EXPECT_EQ(face.look(*row), face.shows);
        // The parent view is shared by the faces, so the row has to go before the next one is
        // added at the same place.
        row->removeFromSuperview();
    }
}

} // namespace
