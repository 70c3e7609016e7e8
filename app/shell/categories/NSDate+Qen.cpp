/*
 * Turns instants into date texts and Chinese age texts. A server time is parsed by NSStringQen,
 * passed through getNowDateFromatAnDate and then compared with the clock.
 */
#include "app/shell/categories/NSDate+Qen.h"

#include "app/shell/categories/NSString+Qen.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/Strings.h"

namespace NSDateQen {

fnd::TimeInterval getNowDateFromatAnDate(fnd::TimeInterval date) { return date; }

std::string ageOfServerTime(const std::optional<std::string>& time)
{
    const auto date = time ? NSStringQen::dateYMDHMSFromString(*time) : std::nullopt;
    if (!date)
        return {};
    // No age becomes an empty text, so callers cannot tell a future time from an unreadable one.
    return formatRelativeTimeDescribe(getNowDateFromatAnDate(*date)).value_or("");
}

std::optional<std::string> formatRelativeTimeDescribe(fnd::TimeInterval date)
{
    // A server time beyond the calendar (a huge or NaN number) reads as absent.
    if (!fnd::isDateInRange(date))
        return std::nullopt;
    // Negative for the past, so the limits below are negative too, and each test sees only ages
    // the earlier ones let through.
    const double t = date - fnd::now();
    if (t > 0)
        return std::nullopt;
    if (t >= -1)
        return std::string("刚刚");
    const long long n = static_cast<long long>(-t);
    auto text = [](std::string_view format, long long value) {
        return fnd::format(format, static_cast<int>(value));
    };
    if (t > -60)
        return text("%i秒之前", n);
    if (t > -3600)
        return text("%i分钟之前", n / 60);
    // For t = -7300 this is the first test to hold: 7300 / 3600 gives 2 hours.
    if (t > -86400)
        return text("%i小时之前", n / 3600);
    if (t > -2592000)
        return text("%i天之前", n / 86400);
    // Ages of 360 to 364 days read as 12 months, since a year starts at 365 days.
    if (t > -31536000)
        return text("%i个月之前", n / 2592000);
    return text("%i年之前", n / 31536000);
}

std::string toStringYMD(fnd::TimeInterval date) { return fnd::DateFormatter("yyyy-MM-dd").string(date); }

std::string toStringYMDHMSZZZ(fnd::TimeInterval date)
{
    return fnd::DateFormatter("yyyy-MM-dd HH:mm:ss").string(date);
}

} // namespace NSDateQen
