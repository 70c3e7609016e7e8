/*
 * Checks how server times, written in UTC, are read, aged and shown in the device's zone. A date
 * is a double of seconds since 1970, and readers return an empty optional for text they can't
 * parse. The results depend on the fixture's clock and zone, so tests that need a certain one set
 * it before they convert.
 */
#include "tests/app_shell/ShellTestSupport.h"

#include "app/shell/categories/NSDate+Qen.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/Dates.h"

#include <cmath>
#include <optional>
#include <string>

namespace {

using DatesTest = shelltest::Test;

// One age and the text expected for it; an empty optional means that no text is given.
struct AgeCase {
    double secondsAgo; // negative: in the future
    std::optional<std::string> text;
};

TEST_F(DatesTest, RelativeAgeThresholdsAndTexts)
{
    // Units are cut off and not rounded: 59.9 seconds show as 59. A month counts 30 days (2592000
    // s) and a year 365 (31536000 s), so one second short of a year is still 12 months. Up to and
    // including one second the text is "just now".
    const AgeCase cases[] = {
        {-0.001, std::nullopt},
        {-60, std::nullopt},
        {0, "刚刚"},
        {0.5, "刚刚"},
        {1, "刚刚"},
        {1.5, "1秒之前"},
        {59.9, "59秒之前"},
        {60, "1分钟之前"},
        {3599, "59分钟之前"},
        {3600, "1小时之前"},
        {86399, "23小时之前"},
        {86400, "1天之前"},
        {2591999, "29天之前"},
        {2592000, "1个月之前"},
        {31535999, "12个月之前"},
        {31536000, "1年之前"},
        {3 * 31536000.0 + 5, "3年之前"},
    };
    // Read once for the whole table. Cases on a threshold, such as 0 and -0.001, need the clock to
    // stand still between this call and the one that works out the age.
    const double now = fnd::now();
    for (const auto& c : cases)
        EXPECT_EQ(NSDateQen::formatRelativeTimeDescribe(now - c.secondsAgo), c.text) << c.secondsAgo << " s ago";

    // The calendar's first day still has an age; a server time beyond it has none.
    ASSERT_TRUE(NSDateQen::formatRelativeTimeDescribe(fnd::kEarliestDate));
    EXPECT_TRUE(NSDateQen::formatRelativeTimeDescribe(fnd::kEarliestDate)->ends_with("年之前"));
    // One second before the first day, a far future, minus infinity and NaN must all end in no
    // text, without a number too large to convert reaching the output.
    for (double far : {-9333333333333333385.0, fnd::kEarliestDate - 1, 1e300, -HUGE_VAL, std::nan("")})
        EXPECT_EQ(NSDateQen::formatRelativeTimeDescribe(far), std::nullopt) << far;
}

// The server writes UTC; the age of its text is the same in every device zone.
TEST_F(DatesTest, AgeOfServerTextDoesNotDependOnTheZone)
{
    setNowUTC("2016-05-01 12:00:00");
    for (const char* zone : {"UTC", "Asia/Shanghai", "America/New_York", "Pacific/Auckland"}) {
        setZone(zone);
        // Reads the text, passes the date through getNowDateFromatAnDate and describes the result.
        // What comes out must still be the same instant: a leftover zone offset would show as
        // hours of age, or as a future time without text.
        auto age = [](std::string_view text) {
            auto date = NSStringQen::dateYMDHMSFromString(text);
            return date ? NSDateQen::formatRelativeTimeDescribe(NSDateQen::getNowDateFromatAnDate(*date)) : std::nullopt;
        };
        EXPECT_EQ(age("2016-05-01 12:00:00.000"), "刚刚") << zone;
        EXPECT_EQ(age("2016-05-01 04:00:00.000"), "8小时之前") << zone;
        // 29.5 seconds, cut off to 29.
        EXPECT_EQ(age("2016-05-01 11:59:30.500"), "29秒之前") << zone;
        EXPECT_EQ(age("2016-05-01 12:00:05.000"), std::nullopt) << zone;
    }
}

TEST_F(DatesTest, ServerTimesShownInAZoneEightHoursEast)
{
    setZone("Asia/Shanghai");
    // The fraction is shown with the digits it came with, up to three here: six zero-padded digits
    // become .250, .5 stays .5, and a time without a fraction gets none.
    EXPECT_EQ(NSStringQen::dateShowYMDHMSFromString("2016-05-01 02:03:04.250000"), "2016-05-01 10:03:04.250");
    EXPECT_EQ(NSStringQen::dateShowYMDHMSFromString("2016-05-01 20:00:00"), "2016-05-02 04:00:00");
    EXPECT_EQ(NSStringQen::dateShowYMDHMSFromString("2016-05-01 20:00:00.5"), "2016-05-02 04:00:00.5");
    // Eight hours on from 17:30 on the last day of December is 01:30 on the first of January.
    EXPECT_EQ(NSStringQen::showMouthAndDay("2016-12-31 17:30:00.000000"), "01月01日 01:30");

    // A floor's day: read, shift, write the day of the device's zone.
    auto date = NSStringQen::dateYMDHMSFromString("2016-04-30 20:00:00.000");
    ASSERT_TRUE(date);
    // This is 20:00 UTC on 30 April in seconds, so the text was read as UTC although the zone is
    // Shanghai.
    EXPECT_DOUBLE_EQ(*date, 1462046400.0);
    EXPECT_EQ(NSDateQen::toStringYMD(NSDateQen::getNowDateFromatAnDate(*date)), "2016-05-01");
    EXPECT_EQ(NSDateQen::toStringYMDHMSZZZ(*date), "2016-05-01 04:00:00");
}

TEST_F(DatesTest, ServerTimesAcrossDaylightSavingChanges)
{
    setZone("America/New_York");
    // Spring forward at 07:00 UTC: 01:59:59 EST is followed by 03:00:00 EDT.
    EXPECT_EQ(NSStringQen::dateShowYMDHMSFromString("2016-03-13 06:59:59.000"), "2016-03-13 01:59:59.000");
    // The offset goes from five hours to four at this instant: 06:59:59 less 5 is 01:59:59, and
    // 07:00:00 less 4 is 03:00:00.
    EXPECT_EQ(NSStringQen::dateShowYMDHMSFromString("2016-03-13 07:00:00.000"), "2016-03-13 03:00:00.000");
    EXPECT_EQ(NSStringQen::showMouthAndDay("2016-03-13 07:30:00.000000"), "03月13日 03:30");
    // A UTC text whose digits fall in the local gap is still an ordinary instant.
    EXPECT_EQ(NSStringQen::dateShowYMDHMSFromString("2016-03-13 02:30:00.000"), "2016-03-12 21:30:00.000");

    // Fall back at 06:00 UTC: 01:30 shows twice, an hour apart.
    auto first = NSStringQen::dateYMDHMSFromString("2016-11-06 05:30:00.000");
    auto second = NSStringQen::dateYMDHMSFromString("2016-11-06 06:30:00.000");
    ASSERT_TRUE(first && second);
    // 05:30 less 4 hours and 06:30 less 5 are both 01:30. The shown text can't tell them apart, so
    // the instants are compared first, and then the ages.
    EXPECT_DOUBLE_EQ(*second - *first, 3600);
    EXPECT_EQ(NSDateQen::toStringYMDHMSZZZ(*first), "2016-11-06 01:30:00");
    EXPECT_EQ(NSDateQen::toStringYMDHMSZZZ(*second), "2016-11-06 01:30:00");
    setNowUTC("2016-11-06 06:30:00");
    EXPECT_EQ(NSDateQen::formatRelativeTimeDescribe(NSDateQen::getNowDateFromatAnDate(*first)), "1小时之前");
    EXPECT_EQ(NSDateQen::formatRelativeTimeDescribe(NSDateQen::getNowDateFromatAnDate(*second)), "刚刚");
}

TEST_F(DatesTest, TextsThatDoNotReadGiveNothing)
{
    for (const char* text : {"", "2016-13-01 00:00:00.000", "2016-05-01", "yesterday at noon, more or less"}) {
        EXPECT_FALSE(NSStringQen::dateYMDHMSFromString(text)) << text;
        EXPECT_FALSE(NSStringQen::dateShowYMDHMSFromString(text)) << text;
        EXPECT_FALSE(NSStringQen::showMouthAndDay(text)) << text;
        EXPECT_FALSE(NSStringQen::compareJudgeIsStart(text)) << text;
        // Here failure is an empty string, unlike the empty optionals above.
        EXPECT_EQ(ZTCommonMethod::resetDate(text, "", "yyyy.MM.dd"), "") << text;
    }
    // This reader wants whole seconds and refuses a fraction.
    EXPECT_FALSE(NSStringQen::dateYMDHMSZZZFromString("2016-05-01 10:00:00.000"));
    EXPECT_TRUE(NSStringQen::dateYMDHMSZZZFromString("2016-05-01 10:00:00"));
}

TEST_F(DatesTest, StartedAtOrAfterTheServerTime)
{
    setZone("Asia/Shanghai");
    setNowUTC("2016-05-01 10:00:00");
    // Equal times count as started.
    EXPECT_TRUE(NSStringQen::compareJudgeIsStart("2016-05-01 10:00:00.000000"));
    EXPECT_TRUE(NSStringQen::compareJudgeIsStart("2016-05-01 09:59:59.000000"));
    // Also proves that the text is read as UTC: taken as Shanghai time it would lie about eight
    // hours back and count as started.
    EXPECT_FALSE(NSStringQen::compareJudgeIsStart("2016-05-01 10:00:01.000000"));
    advance(1);
    EXPECT_TRUE(NSStringQen::compareJudgeIsStart("2016-05-01 10:00:01.000000"));
}

TEST_F(DatesTest, ResetDateWritesTheServerTimeInTheDevicesZone)
{
    EXPECT_EQ(ZTCommonMethod::resetDate("2016-05-01 20:00:00.000", "not read", "yyyy.MM.dd"), "2016.05.01");
    setZone("Asia/Shanghai");
    // 20:00 UTC is 04:00 the next day in Shanghai, so the date moves on. The second argument has
    // no effect on the result.
    EXPECT_EQ(ZTCommonMethod::resetDate("2016-05-01 20:00:00.000", "not read", "yyyy.MM.dd"), "2016.05.02");
}

TEST_F(DatesTest, CurrentDateIsWholeMillisecondsOfTheClock)
{
    clock().set(1767225600.0);
    EXPECT_EQ(ZTCommonMethod::getCurrentDate(), "1767225600000");
    // A quarter second is exact in binary, so the product with 1000 is exactly 250 and not a value
    // just below it.
    advance(0.25);
    EXPECT_EQ(ZTCommonMethod::getCurrentDate(), "1767225600250");
}

} // namespace
