/*
 * Checks how date text becomes seconds since 1970 UTC and how those seconds become text again.
 * `parseServerTime` reads its text as UTC, while `DateFormatter` works in the zone it is given or,
 * without one, in the device zone that the tests choose through the "time_zone" setting. Several
 * tests reach one shared instant through different patterns and zones, so a mistake in either
 * direction shows as a different number. The later ones cover malformed text, truncated fractions,
 * unknown zones and the two ends of the calendar.
 */
#include "platform/foundation/Dates.h"
#include "platform/foundation/Settings.h"
#include "tests/support/PlumgroveTest.h"

#include <cmath>

namespace {

class DatesTest : public pgtest::Test {};

// 16922 days of 86400 seconds, plus 7384 for 02:03:04, plus the fraction. A quarter is exact in
// binary, so tests may compare with plain equality and subtract 0.25 to get the whole second.
constexpr fnd::TimeInterval k20160501_020304_250 = 1462068184.25; // 2016-05-01 02:03:04.250 UTC

TEST_F(DatesTest, NowIsTheRunLoopClock)
{
    EXPECT_EQ(fnd::now(), fnd::ManualClock::kDefaultStart);
    advance(2.5);
    EXPECT_EQ(fnd::now(), fnd::ManualClock::kDefaultStart + 2.5);
}

TEST_F(DatesTest, ServerTimesAreUtcAndShowInTheDeviceZone)
{
    auto t = fnd::parseServerTime("2016-05-01 02:03:04.250");
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(*t, k20160501_020304_250);
    EXPECT_EQ(fnd::parseServerTime("2016-05-01 02:03:04.250000", "yyyy-MM-dd HH:mm:ss.SSSSSS"), t);
    EXPECT_EQ(fnd::parseServerTime("2016-05-01 02:03:04", "yyyy-MM-dd HH:mm:ss"), k20160501_020304_250 - 0.25);

    fnd::Settings::set("time_zone", "Asia/Shanghai");
    EXPECT_EQ(fnd::TimeZone::local().identifier(), "Asia/Shanghai");
    EXPECT_EQ(fnd::TimeZone::local().secondsFromGMT(*t), 8 * 3600);
    fnd::DateFormatter local("yyyy-MM-dd HH:mm:ss.SSS");
    EXPECT_EQ(local.string(*t), "2016-05-01 10:03:04.250");
    EXPECT_EQ(fnd::DateFormatter("MM月dd日 HH:mm").string(*t), "05月01日 10:03");
    // Eleven hours earlier is 15:03 UTC on 30 April, which is 23:03 in Shanghai: the date comes
    // from the zone's own day.
    EXPECT_EQ(fnd::DateFormatter("yyyy.MM.dd").string(*t - 11 * 3600), "2016.04.30");
    EXPECT_EQ(fnd::DateFormatter("yyyy-MM-dd HH:mm:ss.ZZZ").string(*t), "2016-05-01 10:03:04.+0800");
    // Parsing in the device zone gives back the instant.
    EXPECT_EQ(local.date("2016-05-01 10:03:04.250"), t);
}

TEST_F(DatesTest, DaylightSavingZone)
{
    const auto ny = fnd::TimeZone::named("America/New_York");
    ASSERT_TRUE(ny) << "zone data missing";
    fnd::DateFormatter f("yyyy-MM-dd HH:mm:ss", ny);
    const auto summer = fnd::parseServerTime("2016-07-01 12:00:00.000");
    const auto winter = fnd::parseServerTime("2016-01-01 12:00:00.000");
    EXPECT_EQ(f.string(*summer), "2016-07-01 08:00:00");
    EXPECT_EQ(f.string(*winter), "2016-01-01 07:00:00");
    EXPECT_EQ(ny->secondsFromGMT(*summer), -4 * 3600);
    EXPECT_EQ(ny->secondsFromGMT(*winter), -5 * 3600);
    // The same server text means the same instant whatever the device zone.
    EXPECT_EQ(fnd::DateFormatter("yyyy-MM-dd HH:mm:ss", fnd::TimeZone::utc()).string(*summer), "2016-07-01 12:00:00");

    // Wall clock across the spring-forward change: 01:59 is EST, 03:00 EDT,
    // and 02:30 (which the clocks skip) moves forward to 03:30 EDT.
    EXPECT_EQ(f.date("2016-03-13 01:59:00"), *fnd::parseServerTime("2016-03-13 06:59:00.000"));
    // This is one minute after the case above, since no wall time between 02:00 and 03:00 exists
    // that day.
    EXPECT_EQ(f.date("2016-03-13 03:00:00"), *fnd::parseServerTime("2016-03-13 07:00:00.000"));
    // The skipped time is read with the winter offset of five hours, giving 07:30 UTC, which the
    // zone then shows as 03:30.
    EXPECT_EQ(f.date("2016-03-13 02:30:00"), *fnd::parseServerTime("2016-03-13 07:30:00.000"));
}

TEST_F(DatesTest, StrictParsing)
{
    for (std::string_view bad : {"", "2016-05-01", "2016-05-01 02:03:04", "2016-02-30 00:00:00.000",
                                 "2016-13-01 00:00:00.000", "2016-05-01 24:00:00.000", "2016-05-01 02:03:04.250 ",
                                 "x2016-05-01 02:03:04.250", "2016-05-01T02:03:04.250"})
        EXPECT_EQ(fnd::parseServerTime(bad), std::nullopt) << bad;
    EXPECT_TRUE(fnd::parseServerTime("2016-02-29 23:59:59.999"));
    // Strictness covers ranges, separators and stray characters, not the number of digits. The
    // last field is a decimal fraction, so ".25" means 250 milliseconds, not 25.
    EXPECT_EQ(fnd::parseServerTime("2016-5-1 2:03:04.25"), k20160501_020304_250);
    // With no separators, each field can take only as many digits as its pattern has letters.
    EXPECT_EQ(fnd::DateFormatter("yyyyMMddHHmmss", fnd::TimeZone::utc()).date("20160501020304"),
              k20160501_020304_250 - 0.25);
    // An offset in the text decides the instant, whatever the formatter's zone: 10:03:04 at +08:00
    // is 02:03:04 UTC.
    EXPECT_EQ(fnd::DateFormatter("yyyy-MM-dd'T'HH:mm:ssZZZZZ").date("2016-05-01T10:03:04+08:00"),
              k20160501_020304_250 - 0.25);
    // Twelve AM is hour 0, and fields the pattern lacks fall back to 1 January 1970, which leaves
    // 1800 seconds.
    EXPECT_EQ(fnd::DateFormatter("hh:mm a", fnd::TimeZone::utc()).date("12:30 AM"), 30 * 60);
}

TEST_F(DatesTest, FractionsAreTruncatedNotRounded)
{
    fnd::DateFormatter f("HH:mm:ss.SSS", fnd::TimeZone::utc());
    EXPECT_EQ(f.string(0.9996), "00:00:00.999");
    // The nearest double lies slightly below, at about .1229999, so cutting digits off naively
    // would print 122. The formatter has to absorb that error and still not round 0.9996 up.
    EXPECT_EQ(f.string(1767225600.123), "00:00:00.123");
    EXPECT_EQ(fnd::DateFormatter("ss.SSSSSS", fnd::TimeZone::utc()).string(4.25), "04.250000");
    // Times before 1970 go down to the earlier second, not towards zero.
    EXPECT_EQ(fnd::DateFormatter("yyyy-MM-dd HH:mm:ss", fnd::TimeZone::utc()).string(-1), "1969-12-31 23:59:59");
}

TEST_F(DatesTest, ZonesByNameAndOffset)
{
    EXPECT_EQ(fnd::TimeZone::named("No/Such_Zone"), std::nullopt);
    EXPECT_EQ(fnd::TimeZone::fixedOffset(8 * 3600).secondsFromGMT(0), 8 * 3600);
    EXPECT_EQ(fnd::TimeZone::fixedOffset(-(5 * 3600 + 1800)).identifier(), "GMT-0530");
    fnd::Settings::set("time_zone", "No/Such_Zone");
    EXPECT_EQ(fnd::TimeZone::local().secondsFromGMT(0), 0); // falls back to the system zone (UTC in tests)
}

} // namespace

namespace {

// Years 1 to 9999 and no further: beyond them a time reads as absent instead
// of overflowing the day and second counts.
TEST_F(DatesTest, DatesBeyondTheCalendarReadAsAbsent)
{
    const fnd::DateFormatter utc("yyyy-MM-dd HH:mm:ss", fnd::TimeZone::utc());
    EXPECT_EQ(utc.date("0001-01-01 00:00:00"), fnd::kEarliestDate);
    // `kLatestDate` is itself out of range: it is the first second after year 9999.
    EXPECT_EQ(utc.date("9999-12-31 23:59:59"), fnd::kLatestDate - 1);
    for (std::string_view bad : {"0000-01-01 00:00:00", "10000-01-01 00:00:00", "999999999999999999-01-01 00:00:00",
                                 "2016-05-01 00:00:999999999999999999"})
        EXPECT_EQ(utc.date(bad), std::nullopt) << bad;
    EXPECT_EQ(fnd::parseServerTime("99999999-12-31 23:59:59.999"), std::nullopt);

    EXPECT_EQ(utc.string(fnd::kEarliestDate), "0001-01-01 00:00:00");
    EXPECT_EQ(utc.string(fnd::kLatestDate - 1), "9999-12-31 23:59:59");
    const fnd::DateFormatter shanghai("yyyy-MM-dd HH:mm", fnd::TimeZone::named("Asia/Shanghai"));
    for (double far : {fnd::kLatestDate, -fnd::kLatestDate, 1e300, -9333333333333333385.0, HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        EXPECT_EQ(utc.string(far), "") << far;
        EXPECT_EQ(shanghai.string(far), "") << far;
        EXPECT_EQ(fnd::TimeZone::fixedOffset(3600).secondsFromGMT(far), 3600);
        const auto zone = fnd::TimeZone::named("Asia/Shanghai");
        // A named zone answers for a time out of range with the offset at the nearer end of the
        // calendar. NaN is not less than zero, so it is expected to match the late end.
        EXPECT_EQ(zone->secondsFromGMT(far), zone->secondsFromGMT(far < 0 ? fnd::kEarliestDate : fnd::kLatestDate - 1));
    }
    // The last day shown east of UTC would pass the calendar's end.
    EXPECT_EQ(shanghai.string(fnd::kLatestDate - 1), "");
}

} // namespace
