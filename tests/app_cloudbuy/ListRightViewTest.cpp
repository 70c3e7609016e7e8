// The status part of a cloud-buy list row: each face's layout and texts from
// records made here, its draw count-down, and the faces of the sandbox's
// issues as PNGs.
#include "app/cloudbuy/ZTCloudbuyListRightView.h"
#include "app/cloudbuy/ZTCloudbuyProgressView.h"
#include "app/cloudbuy/ZTCloudbuyTexts.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTCloudbuyWinEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/app_cloudbuy/CloudbuyTestSupport.h"

namespace {

// The expected frames below are worked out from this size. Its thirds are whole numbers, 80 each,
// so the three share columns start at 0, 80 and 160.
constexpr double kW = 240;
constexpr double kH = 100;

// An issue of 100 shares; the manual clock starts at 2026-01-01 00:00 UTC.
std::shared_ptr<ZTCloudbuyEntity> issue(std::int32_t status, bool started = true, std::int32_t free = 30)
{
    auto cloud = std::make_shared<ZTCloudbuyEntity>();
    cloud->id = "cg01";
    cloud->cloud_num = 7;
    cloud->name = "竹韵 真无线蓝牙耳机";
    cloud->status = status;
    cloud->max_copies = 100;
    // With the default 30 of 100 shares left, 70 are booked. `remain_copies` stays 5 throughout,
    // but shows in a text only in the case where `free` is 0.
    cloud->book_remain_copies = free;
    cloud->remain_copies = 5;
    // Both dates lie more than a day from the clock's start, 40 hours before and 32 after, so a
    // time zone offset cannot turn a started issue into a coming one.
    cloud->start_time = started ? "2025-12-30 08:00:00.000" : "2026-01-02 08:00:00.000";
    cloud->cloud_reward = std::make_shared<ZTCloudbuyWinEntity>();
    // 65 seconds reach past one minute, so the count-down texts exercise the minutes as well as
    // the seconds and hundredths.
    cloud->cloud_reward->remain_seconds = 65;
    cloud->cloud_reward->user_total_copies = 12;
    cloud->cloud_reward->code = 10000088;
    cloud->cloud_reward->buy_time = "2025-12-31 02:03:04.000";
    cloud->cloud_reward->user = std::make_shared<ZTAccountEntity>();
    cloud->cloud_reward->user->nick = "竹影清风";
    return cloud;
}

// Holds one view of fixed size and counts the draw announcements posted while a test moves the
// manual clock.
class ListRightViewTest : public cloudbuytest::RowLayoutTest {
protected:
    void SetUp() override
    {
        RowLayoutTest::SetUp();
        view->setFrame({0, 0, kW, kH});
        // The count is not tied to `view`: a second view made inside a test adds to it too, which
        // is how two rows ending together give 2.
        observer = fnd::NotificationCenter::defaultCenter().addObserver(
            std::string(ZTCloudbuyListRightView::kAnnouceRewardNotification), nullptr,
            [this](const fnd::Notification&) { ++announcements; });
    }
    // Names come out in the order of the table, not in screen order, so expected lists must follow
    // it. Only the view's own hidden flag is read, and `readybuyNumber` stands in for all six
    // share labels.
    std::vector<std::string> shownViews() const
    {
        std::vector<std::string> shown;
        const std::pair<const char*, std::shared_ptr<ui::View>> named[] = {
            {"name", view->nameLabel()},         {"countDown", view->countDownLabel()},
            {"avatar", view->userAvatar()},      {"winner", view->winnerLabel()},
            {"buyNumber", view->buyNumberLabel()}, {"code", view->cloudbuyCode()},
            {"time", view->cloudbuyTime()},      {"progress", view->progressView()},
            {"counts", view->readybuyNumber()},  {"startTime", view->startTimeLabel()},
        };
        for (const auto& [name, subview] : named)
            if (!subview->isHidden())
                shown.push_back(name);
        return shown;
    }
    // A label without attributed text reads as "", so a test can compare before the first digits
    // are set or after they are cleared.
    std::string countDownText() const
    {
        const auto& text = view->countDownLabel()->attributedText();
        return text ? text->string() : std::string();
    }

    std::shared_ptr<ZTCloudbuyListRightView> view = ZTCloudbuyListRightView::make();
    // The callback captures `this`, so the registration must not outlive the fixture that holds
    // the counter.
    fnd::Observer observer;
    int announcements = 0;
};

TEST_F(ListRightViewTest, FacesByStatus)
{
    // The table owns the records for the whole loop. The view does not keep them alive, as the end
    // of this test shows.
    const struct {
        const char* name;
        std::shared_ptr<ZTCloudbuyEntity> cloud;
        std::vector<std::string> shown;
    } cases[] = {
        {"no status", issue(0), {}},
        {"status 4", issue(4), {}},
        {"not started", issue(1, false), {"name", "startTime"}},
        {"selling", issue(1), {"name", "progress", "counts"}},
        {"counting down", issue(2), {"name", "countDown"}},
        {"announced", issue(3), {"avatar", "winner", "buyNumber", "code", "time"}},
    };
    // One view runs through all the faces in turn, so a case also fails when something of the face
    // before it is left showing, such as the count-down under the announced winner.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view->setCloudbuyEntity(c.cloud);
        EXPECT_EQ(shownViews(), c.shown);
        EXPECT_EQ(view->cloudbuyStatus(), c.cloud->status);
    }
    // The record is the row frame's: once it is gone the face goes too.
    auto gone = issue(1);
    // `gone` is the last owner. With the record alive, status 1 would bring back the title, bar
    // and counts; after the reset the same status has nothing to draw from.
    view->setCloudbuyEntity(gone);
    gone.reset();
    view->setCloudbuyStatus(1);
    EXPECT_TRUE(shownViews().empty());
}

TEST_F(ListRightViewTest, SellingLaysOutTheTitleBarAndCounts)
{
    const ui::Font f13 = ui::Font::systemFont(13);
    const std::string title = "[第7云] 竹韵 真无线蓝牙耳机";
    // The title is measured as the label should be: wrapped at the view's width and held to two
    // lines of its font. The frames below follow from this size.
    const ui::Size t = NSStringQen::stringSizeWithFont(title, f13, kW, 2 * f13.lineHeight(), ui::LineBreakMode::WordWrap);

    auto selling = issue(1);
    view->setCloudbuyEntity(selling);
    EXPECT_EQ(view->nameLabel()->text(), title);
    EXPECT_EQ(view->nameLabel()->frame(), ui::Rect(0, (kH - (t.height + 36)) / 2, t.width, t.height));
    EXPECT_EQ(view->progressView()->frame(), ui::Rect(0, view->nameLabel()->frame().maxY() + 10, kW, 6));
    // (100 - 30) / 100 shares booked.
    EXPECT_FLOAT_EQ(view->progressView()->progress(), 0.7f);
    // The numbers start 1 point below the bar; their captions start 13 below that, leaving 1 point
    // under the 12-point numbers.
    const double numbersTop = view->progressView()->frame().maxY() + 1;
    EXPECT_EQ(view->retainbuyNumber()->frame(), ui::Rect(2 * kW / 3, numbersTop, kW / 3, 12));
    EXPECT_EQ(view->allbuyTitle()->frame(), ui::Rect(kW / 3, numbersTop + 13, kW / 3, 12));
    // Left to right: booked, total and left, first the numbers and then their captions.
    const std::vector<std::string> texts{view->readybuyNumber()->text(), view->allbuyNumber()->text(),
                                         view->retainbuyNumber()->text(), view->readybuyTitle()->text(),
                                         view->allbuyTitle()->text(), view->retainbuyTitle()->text()};
    EXPECT_EQ(texts, (std::vector<std::string>{"70", "100", "30", "已购", "总需", "剩余"}));

    // Every share booked, five not paid yet.
    view->setCloudbuyEntity(issue(1, true, 0));
    // The unpaid note depends on no share being free: the issue above also had 5 in
    // `remain_copies`, yet its caption was the plain one.
    EXPECT_EQ(view->readybuyTitle()->text(), "已购(5份未付款)");

    // Not started: the start time two text lines under the title.
    view->setCloudbuyEntity(issue(1, false, 0));
    // No share is free here either, but the issue has not started, so the note stays away.
    EXPECT_EQ(view->readybuyTitle()->text(), "已购");
    // 23 is the gap of 10 plus the 13-point start time, which centres title and time together.
    EXPECT_EQ(view->nameLabel()->frame().y(), (kH - (t.height + 23)) / 2);
    EXPECT_EQ(view->startTimeLabel()->frame(), ui::Rect(0, view->nameLabel()->frame().maxY() + 10, kW, 13));
    // The fallback "?" turns a date that cannot be read into a failed comparison instead of an
    // exception.
    EXPECT_EQ(view->startTimeLabel()->text(),
              "开始时间：" + NSStringQen::showMouthAndDay("2026-01-02 08:00:00.000").value_or("?"));
}

TEST_F(ListRightViewTest, AnnouncedShowsTheWinnerWithTheNumbersInOrange)
{
    view->setCloudbuyEntity(issue(3));
    const double l10 = ui::Font::systemFont(10).lineHeight();
    // The centred block is the 30-point avatar, three lines of 10-point text and 12 points of
    // gaps.
    const double top = (kH - (3 * l10 + 12 + 30)) / 2;
    EXPECT_EQ(view->userAvatar()->frame(), ui::Rect(0, top, 30, 30));
    EXPECT_EQ(view->winnerLabel()->attributedText()->string(), "获得者：竹影清风");

    const auto& bought = *view->buyNumberLabel()->attributedText();
    EXPECT_EQ(bought.string(), "共购买12份(第7云)");
    const auto orange = ZTCloudbuyTexts::orange();
    // Attribute positions count characters, not UTF-8 bytes: three characters precede the 12,
    // which takes 3 and 4. The rest must not be orange, including the 7 of the issue number.
    for (std::size_t i = 0; i < bought.length(); ++i)
        EXPECT_EQ(bought.attributesAt(i).foregroundColor == orange, i == 3 || i == 4) << i;

    const auto& code = *view->cloudbuyCode()->attributedText();
    EXPECT_EQ(code.string(), "幸运云购码：10000088");
    // Position 5 is the full-width colon, the last character before the digits, so the colour must
    // change exactly at 6.
    EXPECT_NE(code.attributesAt(5).foregroundColor, orange);
    for (std::size_t i = 6; i < code.length(); ++i)
        EXPECT_EQ(code.attributesAt(i).foregroundColor, orange) << i;
    EXPECT_EQ(view->cloudbuyTime()->frame().y(), view->cloudbuyCode()->frame().maxY() + 4);
    EXPECT_EQ(view->cloudbuyTime()->text(),
              "云购时间：" + ZTCloudbuyTexts::shownTime(std::string("2025-12-31 02:03:04.000")));
}

// Follows one count-down past its end. The 65 seconds are split so that one check falls just
// before the draw and the next just after it.
TEST_F(ListRightViewTest, CountDownRunsToOneAnnouncement)
{
    view->setCloudbuyEntity(issue(2));
    pump();
    // Minutes, seconds and hundredths. The first digits already stand one hundredth under the full
    // 01:05:00.
    EXPECT_EQ(countDownText(), "揭晓倒计时：01:04:99");
    EXPECT_EQ(view->countDownLabel()->frame(), ui::Rect(0, view->nameLabel()->frame().maxY() + 6, 180, 25));
    const auto& text = *view->countDownLabel()->attributedText();
    // The caption's first character and the last digit carry different sizes, so the label needs
    // attributed text and not one font.
    EXPECT_EQ(text.attributesAt(0).font, ui::Font::systemFont(14));
    EXPECT_EQ(text.attributesAt(text.length() - 1).font, ui::Font::systemFont(17));

    // 0.015 seconds remain, shown as one hundredth. The next step brings the total to 65.005, past
    // the end.
    advance(64.985);
    EXPECT_EQ(countDownText(), "揭晓倒计时：00:00:01");
    EXPECT_EQ(announcements, 0);
    advance(0.02);
    EXPECT_EQ(announcements, 1);
    // The end does not write zeros: the last digits stay as they were.
    EXPECT_EQ(countDownText(), "揭晓倒计时：00:00:01");
    advance(5);
    EXPECT_EQ(announcements, 1);
}

TEST_F(ListRightViewTest, ARowLaidOutAgainCountsFromItsFetch)
{
    // `remain_seconds` was true at the fetch and is not updated in the record. Passing the fetch
    // time along lets the view take off what has passed since.
    const double fetched = fnd::RunLoop::main().now();
    auto cloud = issue(2);
    view->setCloudbuyEntity(cloud, fetched);
    pump();
    EXPECT_EQ(countDownText(), "揭晓倒计时：01:04:99");
    advance(10);
    // Laid out again, as a scroll or a reload of the table does: the time left.
    view->setCloudbuyEntity(cloud, fetched);
    pump();
    // 65 less 10 leaves 55 seconds. Counting from the layout instead would show 01:04:99 again.
    EXPECT_EQ(countDownText(), "揭晓倒计时：00:54:99");

    // Another row first shown 30 seconds after the fetch.
    auto later = ZTCloudbuyListRightView::make();
    later->setFrame({0, 0, kW, kH});
    // 10 and 20 seconds make 30 since the fetch, so this row starts with 35 left although it has
    // never been shown.
    advance(20);
    later->setCloudbuyEntity(cloud, fetched);
    pump();
    ASSERT_TRUE(later->countDownLabel()->attributedText());
    EXPECT_EQ(later->countDownLabel()->attributedText()->string(), "揭晓倒计时：00:34:99");

    // Both end at the draw, each announcing it once.
    advance(34.985);
    EXPECT_EQ(announcements, 0);
    advance(0.02);
    EXPECT_EQ(announcements, 2);

    // Laid out once the time has run out: nothing to count or announce.
    auto after = ZTCloudbuyListRightView::make();
    after->setFrame({0, 0, kW, kH});
    after->setCloudbuyEntity(cloud, fetched);
    pump();
    EXPECT_FALSE(after->isCountingDown());
    EXPECT_FALSE(after->countDownLabel()->attributedText());
    advance(1);
    EXPECT_EQ(announcements, 2);
}

TEST_F(ListRightViewTest, NothingCountsWithoutTimeOrForAnotherFace)
{
    auto none = issue(2);
    none->cloud_reward->remain_seconds = 0;
    view->setCloudbuyEntity(none);
    pump();
    EXPECT_FALSE(view->isCountingDown());
    EXPECT_EQ(countDownText(), "");

    // A reused row laid out for another issue never announces the first one's draw.
    view->setCloudbuyEntity(issue(2));
    pump();
    ASSERT_TRUE(view->isCountingDown());
    view->setCloudbuyEntity(issue(3));
    EXPECT_FALSE(view->isCountingDown());
    // Beyond the 65 seconds of the first issue, so a timer left running would have announced by
    // now.
    advance(70);
    EXPECT_EQ(announcements, 0);
}

TEST_F(ListRightViewTest, AReusedRowWhoseDrawTimeHasPassedShowsNoDigits)
{
    const double fetched = fnd::RunLoop::main().now();
    view->setCloudbuyEntity(issue(2), fetched);
    pump();
    ASSERT_EQ(countDownText(), "揭晓倒计时：01:04:99");

    // The same row reused for issues counting down whose time is out: one
    // fetched before its time ran out, one with none left.
    auto ranOut = issue(2);
    ranOut->cloud_reward->remain_seconds = 5;
    auto none = issue(2);
    none->cloud_reward->remain_seconds = 0;
    advance(10);
    for (const auto& cloud : {ranOut, none}) {
        // Gives the row running digits again in each round, so that there is something old to
        // clear.
        view->setCloudbuyEntity(issue(2));
        pump();
        ASSERT_FALSE(countDownText().empty());
        view->setCloudbuyEntity(cloud, fetched);
        pump();
        // The label belongs to this face and stays visible; only its text goes.
        EXPECT_FALSE(view->countDownLabel()->isHidden());
        EXPECT_EQ(countDownText(), "");
        EXPECT_FALSE(view->isCountingDown());
    }
    EXPECT_EQ(announcements, 0);
}

// The sandbox's issues in each face, as a 240 × 100 view.
class ListRightViewSnapshotTest : public cloudbuytest::RowSandboxTest {};

TEST_F(ListRightViewSnapshotTest, FacesOfTheSampleIssues)
{
    // Three samples share status 1 and differ in their start time and shares, which is why the
    // status alone does not name a face.
    const struct {
        const char* file;
        const char* goodsId;
        std::int32_t cloudNum;
        std::int32_t status;
    } faces[] = {
        {"cloudbuy-right-selling.png", "cg01", 4, 1},
        {"cloudbuy-right-not-started.png", "cg05", 0, 1},
        {"cloudbuy-right-unpaid.png", "cg04", 0, 1},
        {"cloudbuy-right-countdown.png", "cg01", 3, 2},
        {"cloudbuy-right-announced.png", "cg01", 2, 3},
    };
    for (const auto& face : faces) {
        SCOPED_TRACE(face.file);
        const auto detail = load(face.goodsId, face.cloudNum);
        // Without the record there is nothing to draw; the assertion ends the whole test, so the
        // faces after it are not drawn either.
        ASSERT_TRUE(detail && detail->cloud);
        // Catches a changed sample here, before it yields a picture of another face under this
        // file's name.
        ASSERT_EQ(detail->cloud->status, face.status);
        // A new view for each face keeps the pictures independent of their order. `detail` owns
        // the record until the picture is taken.
        auto view = ZTCloudbuyListRightView::make();
        view->setFrame({10, 74, kW, kH});
        view->setBackgroundColor(ui::Color::white());
        parent->view()->addSubview(view);
        view->setCloudbuyEntity(detail->cloud);
        pump();
        snapshotWithPictures(*view, face.file);
        // All faces use the same frame, so one left in place would lie under the next.
        view->removeFromSuperview();
    }
}

} // namespace
