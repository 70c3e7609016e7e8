// The flash-sale count-down on the manual clock: what it shows when, when it
// ticks, and the state of an activity from its server times.
#include "app/store/ZTCountDown.h"
#include "platform/foundation/Settings.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/PlumgroveTest.h"

#include <cstdlib>
#include <limits>
#include <string>

namespace {

// Checks the count-down view against a clock the tests move by hand, so a display can be expected
// at an exact second. set() puts the view in a state as its owner would, advance() lets time pass
// and digits() turns the labels into one text to compare.
class CountDownTest : public pgtest::Test {
protected:
    // A hidden label reads as a dash. In the days display the hour is hidden, the minute label
    // holds the number and the second label the unit, giving "- 2 天".
    std::string digits() const
    {
        std::string out;
        for (const auto& label : {view->hourLabel(), view->minuteLabel(), view->secondLabel()})
            out += (out.empty() ? "" : " ") + (label->isHidden() ? std::string("-") : label->text());
        return out;
    }
    // What an owner does: status, then the seconds cut toward zero.
    void set(int status, double seconds)
    {
        view->setStatus(status);
        // The cast cuts fractions, so 0.6 seconds becomes 0 and the view shows as ended.
        view->setTimeout(static_cast<int>(seconds));
        pump();
    }

    std::shared_ptr<ZTCountDown> view = ZTCountDown::make();
};

TEST_F(CountDownTest, ItsLookAtOnceForEachKindOfRemainingTime)
{
    struct Case {
        int status;
        double seconds;
        std::string title;
        std::string digits;
        double titleWidth;
        bool ticking;
    };
    // A ticking view shows one second less at once: 3600 reads 00 59 59. From 86400 seconds on it
    // shows whole days and stands still, so 2 days and 5 hours read as 2 and 86399 is the largest
    // count that ticks.
    const std::vector<Case> cases = {
        {0, 3600, "距开始", "00 59 59", 48, true},
        {1, 90, "距结束", "00 01 29", 48, true},
        {1, 2 * 86400 + 5 * 3600, "距结束", "- 2 天", 70, false},
        {0, 86400, "距开始", "- 1 天", 70, false},
        {0, 86399, "距开始", "23 59 58", 48, true},
        {1, 0.6, "已结束", "- - -", 48, false},
        {2, 0, "已结束", "- - -", 48, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " / " + std::to_string(c.seconds));
        // A fresh view for each case, because setting a status the view already has would not
        // rebuild it.
        view = ZTCountDown::make();
        set(c.status, c.seconds);
        EXPECT_EQ(view->titleLabel()->text(), c.title);
        EXPECT_EQ(digits(), c.digits);
        EXPECT_EQ(view->titleLabel()->frame(), (ui::Rect{0, 0, c.titleWidth, 30}));
        EXPECT_EQ(view->isTicking(), c.ticking);
        EXPECT_EQ(view->separators()[0]->isHidden(), !c.ticking);
    }
}

TEST_F(CountDownTest, TheBoxesFollowTheTitleLeftToRight)
{
    const auto box = view->hourBox()->frame();
    // The places add up from the title: 48 + 22 = 70, then 8 for a separator gives 78, and so on
    // to 130.
    EXPECT_EQ(box, (ui::Rect{48, 5, 22, 20}));
    EXPECT_EQ(view->separators()[0]->frame(), (ui::Rect{70, 5, 8, 20}));
    EXPECT_EQ(view->minuteBox()->frame().x(), 78);
    EXPECT_EQ(view->separators()[1]->frame().x(), 100);
    EXPECT_EQ(view->secondBox()->frame().maxX(), 130);
    EXPECT_FALSE(view->clipsToBounds());
}

TEST_F(CountDownTest, ACountReachesZeroAndStopsASecondLaterKeepingItsTitle)
{
    set(1, 90);
    // 90 shows as 89 at once, and 88 ticks later 1 is left.
    advance(88);
    EXPECT_EQ(digits(), "00 00 01");
    advance(1);
    EXPECT_EQ(digits(), "00 00 00");
    // Zero stays on display for a full second with the timer running; the next tick is the one
    // that stops it.
    EXPECT_TRUE(view->isTicking());
    advance(1);
    EXPECT_FALSE(view->isTicking());
    EXPECT_EQ(digits(), "00 00 00");
    EXPECT_EQ(view->titleLabel()->text(), "距结束");
    EXPECT_EQ(loop().pendingCount(), 0u);

    // The same status again on the ended view: it ticks again from the new count.
    set(1, 10);
    // An ended timer is started anew although the status has not changed.
    EXPECT_TRUE(view->isTicking());
    EXPECT_EQ(digits(), "00 00 09");
    // And after stopTimer.
    view->stopTimer();
    set(1, 20);
    EXPECT_EQ(digits(), "00 00 19");
    EXPECT_TRUE(view->isTicking());
}

TEST_F(CountDownTest, TheSameStatusAgainOnlyChangesTheCountOfTheRunningTimer)
{
    set(1, 90);
    // Five ticks fall within 5.5 seconds: 89 - 5 = 84, shown as 01 24.
    advance(5.5);
    EXPECT_EQ(digits(), "00 01 24");
    view->setStatus(1);
    view->setTimeout(100);
    EXPECT_EQ(digits(), "00 01 24") << "the display is not rebuilt";
    // The old timer is due at second 6 and takes 100 to 99. A timer restarted at 5.5 would not
    // have ticked yet.
    advance(0.5);
    EXPECT_EQ(digits(), "00 01 39") << "the next tick of the same timer";
    advance(1);
    EXPECT_EQ(digits(), "00 01 38");

    // A new status rebuilds: ended with 0 hides the digits and stops.
    set(2, 0);
    EXPECT_EQ(view->titleLabel()->text(), "已结束");
    EXPECT_EQ(digits(), "- - -");
    EXPECT_FALSE(view->isTicking());
}

TEST_F(CountDownTest, AReleasedViewTicksNoMore)
{
    set(1, 100);
    std::weak_ptr<ZTCountDown> weak = view;
    view.reset();
    // The fixture held the sole lasting reference, so a timer owning the view would keep it alive
    // here.
    EXPECT_TRUE(weak.expired()) << "the timer does not keep the view";
    advance(2);
    EXPECT_EQ(loop().pendingCount(), 0u);
}

TEST_F(CountDownTest, TheStateOfAnActivityFromItsUTCTimesInAnyZone)
{
    // 2026-03-08 06:30 UTC: New York moves its clocks on at 07:00 UTC.
    clock().set(1772951400);
    struct Case {
        std::string zone;
        std::string start;
        std::string end;
        int status;
        double seconds;
    };
    // At 06:30 UTC a start at 07:00 is 1800 seconds away. An end equal to the present counts as
    // ended, a start still ahead wins even over an earlier end, and an unreadable or empty time
    // gives ended with 0.
    const std::vector<Case> cases = {
        {"America/New_York", "2026-03-08 07:00:00.000", "2026-03-08 09:00:00.000", 0, 1800},
        {"America/New_York", "2026-03-08 06:00:00.000", "2026-03-08 08:00:00.500", 1, 5400.5},
        {"Asia/Shanghai", "2026-03-08 06:00:00.000", "2026-03-08 08:00:00.500", 1, 5400.5},
        {"Europe/Berlin", "2026-03-08 05:00:00.000", "2026-03-08 06:30:00.000", 2, 0},
        {"Asia/Shanghai", "2026-03-08 08:00:00.000", "2026-03-08 07:00:00.000", 0, 5400},
        {"UTC", "not a time", "2026-03-08 09:00:00.000", 2, 0},
        {"UTC", "2026-03-08 07:00:00.000", "", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone + " " + c.start + " - " + c.end);
        // The zone must not matter. The New York cases span the clock change at 07:00 UTC, where
        // reckoning in local time would be an hour off.
        fnd::Settings::set("time_zone", c.zone);
        const auto state = ZTCountDown::countdownStatusWithStartTime(c.start, c.end);
        EXPECT_EQ(state.status, c.status);
        EXPECT_NEAR(state.timeinterval, c.seconds, 1e-6);
    }
}

TEST_F(CountDownTest, AnActivitysTimesShowItsStateAndAStartCenturiesAheadReadsAsTheMostDays)
{
    fnd::Settings::set("time_zone", "UTC");
    clock().set(1772951400); // 2026-03-08 06:30 UTC
    view->showActivityTimes("2026-03-08 06:00:00.000", "2026-03-08 07:00:00.000");
    pump();
    EXPECT_EQ(view->status(), ZTCountDown::kRunning);
    EXPECT_EQ(digits(), "00 29 59");
    // Past what an int of seconds holds: the most it can show, not a wrapped count.
    view->showActivityTimes("2999-01-01 00:00:00.000", "2999-01-02 00:00:00.000");
    pump();
    EXPECT_EQ(view->status(), ZTCountDown::kBeforeStart);
    // The count is held at 2147483647 seconds, which makes 24855 whole days.
    EXPECT_EQ(view->timeout(), std::numeric_limits<int>::max());
    EXPECT_EQ(digits(), "- " + std::to_string(std::numeric_limits<int>::max() / ZTCountDown::kDay) + " 天");
    EXPECT_FALSE(view->isTicking());
}

TEST_F(CountDownTest, ATickingCountDownRenders)
{
    view->setFrame({10, 10, 130, 30});
    set(1, 3 * 3600 + 25 * 60 + 8);
    // The count starts at 12308 seconds and shows 03 25 07 at once; three ticks later it is 04.
    advance(3);
    EXPECT_EQ(digits(), "03 25 04");
    std::filesystem::path dir = home();
    // Setting this variable keeps the picture in a directory of choice instead of the test's own
    // home.
    if (const char* keep = std::getenv("PLUMGROVE_SNAPSHOT_DIR"))
        dir = keep;
    std::string error;
    ASSERT_TRUE(render::snapshotView(*view, dir / "count-down.png", &error)) << error;
}

} // namespace
