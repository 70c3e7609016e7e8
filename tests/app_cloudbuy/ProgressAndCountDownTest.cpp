// The share bar and the draw count-down of an issue's content row, on the
// manual clock.
#include "app/cloudbuy/ZTCloudbuyDetailContentCell.h"
#include "app/cloudbuy/ZTCloudbuyProgressView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "tests/support/PlumgroveTest.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

TEST(CloudbuyProgressView, TrackAndFillForEachValue)
{
    struct Case {
        const char* name;
        std::optional<float> before; // set before the frame
        double height;
        std::optional<float> after;  // set after the frame
        double fill;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"empty", std::nullopt, 8, 0.0f, 0},
        {"full", std::nullopt, 8, 1.0f, 200},
        {"a quarter", std::nullopt, 8, 0.25f, 50},
        {"above 1 after a fresh frame", std::nullopt, 8, 1.2f, 200},
        {"not a number after a fresh frame", std::nullopt, 8, nan, 200},
        {"below 0", std::nullopt, 8, -0.5f, 0},
        {"before the frame only", 0.3f, 8, std::nullopt, 200},
        {"a tall bar", std::nullopt, 20, 0.5f, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = ZTCloudbuyProgressView::make();
        if (c.before)
            bar->setProgress(*c.before);
        bar->setFrame({117, 40, 200, c.height});
        if (c.after)
            bar->setProgress(*c.after);
        EXPECT_EQ(bar->frame(), ui::Rect(117, 40, 200, c.height));
        // The track lies at the bar's own origin and stays 6 high in a bar of 8 or of 20; the
        // radius is half of that 6.
        EXPECT_EQ(bar->baseView()->frame(), ui::Rect(0, 0, 200, 6));
        EXPECT_TRUE(bar->baseView()->clipsToBounds());
        EXPECT_EQ(bar->baseView()->layer().cornerRadius, 3);
        EXPECT_EQ(bar->progressView()->frame(), ui::Rect(0, 0, c.fill, 6));
    }
    auto bar = ZTCloudbuyProgressView::make();
    bar->setFrame({0, 0, 100, 8});
    bar->setProgress(nan);
    EXPECT_TRUE(std::isnan(bar->progress())); // kept, though it changes nothing
    bar->setProgress(1.2f);
    EXPECT_FLOAT_EQ(bar->progress(), 1.2f);
}

// Members are destroyed in reverse order, so the observer, whose handler writes to ends, goes
// before the counter. A test may reset cell half-way, and shown() must not be called after that.
class CloudbuyCountDownTest : public pgtest::Test {
protected:
    // Gives an empty string while the label has no text, which is how a count-down that did not
    // start is recognised.
    std::string shown() const
    {
        const auto& text = cell->countDownLabel()->attributedText();
        return text ? text->string() : std::string();
    }

    std::shared_ptr<ZTCloudbuyDetailContentCell> cell = ZTCloudbuyDetailContentCell::make();
    int ends = 0;
    fnd::Observer observer = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTCloudbuyDetailContentCell::kReloadCloudbuyResultNotification), nullptr,
        [this](const fnd::Notification&) { ++ends; });
};

// 75 s start at 7500 - 1 = 7499 hundredths, and one goes for every 0.01 s passed. After 1.505 s
// that leaves 7499 - 150 = 7349, shown as 01:13:49; after 74.985 s it leaves 1, and at 74.99 s it
// reaches 0 and the end is posted.
TEST_F(CloudbuyCountDownTest, RunsDownInHundredthsAndAnnouncesTheEndOnce)
{
    cell->startCountDownWithNumber(75);
    pump();
    EXPECT_EQ(shown(), "揭晓倒计时 01:14:99");
    const auto& text = *cell->countDownLabel()->attributedText();
    EXPECT_EQ(text.attributesAt(0).font, ui::Font::boldSystemFont(16));
    EXPECT_EQ(text.attributesAt(text.length() - 1).font, ui::Font::systemFont(18));
    EXPECT_EQ(text.attributesAt(0).foregroundColor, ui::Color::white());
    EXPECT_EQ(text.attributesAt(text.length() - 1).foregroundColor, ui::Color::white());

    // Looked at between ticks: the last tick due shows.
    advance(1.505);
    EXPECT_EQ(shown(), "揭晓倒计时 01:13:49");
    advance(74.985 - 1.505);
    EXPECT_EQ(shown(), "揭晓倒计时 00:00:01");
    EXPECT_EQ(ends, 0);
    advance(0.01); // past 74.99 s
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(shown(), "揭晓倒计时 00:00:01"); // the end keeps the last time shown
    EXPECT_FALSE(cell->isCountingDown());
    advance(5);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(loop().pendingCount(), 0u);
}

TEST_F(CloudbuyCountDownTest, NothingBelowOneSecond)
{
    // Both values use the same cell, so the second start also shows that the first left nothing
    // behind.
    for (int seconds : {0, -5}) {
        cell->startCountDownWithNumber(seconds);
        pump();
        EXPECT_FALSE(cell->isCountingDown()) << seconds;
        EXPECT_EQ(loop().pendingCount(), 0u) << seconds;
        EXPECT_EQ(shown(), "") << seconds;
    }
    advance(2);
    EXPECT_EQ(ends, 0);
}

TEST_F(CloudbuyCountDownTest, ANewStartReplacesTheRunningClock)
{
    cell->startCountDownWithNumber(10);
    advance(3);
    cell->startCountDownWithNumber(3700);
    EXPECT_EQ(loop().pendingCount(), 1u);
    pump();
    // 369999 hundredths are 61 x 6000 with 3999 left, hence 39:99; the minutes do not roll over
    // into hours.
    EXPECT_EQ(shown(), "揭晓倒计时 61:39:99"); // minutes past the hour
    advance(20);
    EXPECT_EQ(loop().pendingCount(), 1u);
    EXPECT_EQ(ends, 0); // the first clock would have ended by now
}

TEST_F(CloudbuyCountDownTest, TheTextFollowsTheClock)
{
    cell->startCountDownWithNumber(30);
    advance(1);
    EXPECT_EQ(shown(), "揭晓倒计时 00:28:99");
    // Ticks held back (a jump of the clock) do not hold the count back.
    clock().set(clock().now() + 2);
    advance(0.01);
    // 3.01 s have passed, so 2999 - 301 = 2698 is left. Taking one off per tick would still show
    // about 28 seconds.
    EXPECT_EQ(shown(), "揭晓倒计时 00:26:98");
}

TEST_F(CloudbuyCountDownTest, ARowReleasedMidCountPostsNothing)
{
    cell->startCountDownWithNumber(2);
    advance(1);
    // This drops the test's reference one second before the end. The pending timer must not keep
    // the cell alive, or the end would still be posted.
    cell.reset();
    advance(3);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(loop().pendingCount(), 0u);
}

// The number is in hundredths: 12345 is 2 x 6000 + 3 x 100 + 45. A negative number shows as zero.
TEST(CloudbuyCountDownText, MinutesSecondsAndHundredths)
{
    const std::pair<int, const char*> cases[] = {
        {12345, "02:03:45"}, {7499, "01:14:99"}, {1, "00:00:01"}, {0, "00:00:00"},
        {360000, "60:00:00"}, {370000 - 1, "61:39:99"}, {-3, "00:00:00"},
    };
    for (const auto& [n, text] : cases)
        EXPECT_EQ(ZTCloudbuyDetailContentCell::showContentWithNumber(n), text) << n;
}

} // namespace
