#pragma once

#include "platform/foundation/Clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// Now, by the main run loop's clock (a manual clock in tests).
TimeInterval now();

// The instants dates are read and written for: 0001-01-01 up to (not
// including) 10000-01-01 UTC. Outside them a date reads as absent.
inline constexpr TimeInterval kEarliestDate = -62135596800.0;
inline constexpr TimeInterval kLatestDate = 253402300800.0;
// False for NaN too.
constexpr bool isDateInRange(TimeInterval t) { return t >= kEarliestDate && t < kLatestDate; }

// A time zone: an IANA zone ("Asia/Shanghai", "America/New_York", "UTC") or a
// fixed offset from GMT.
class TimeZone {
public:
    static TimeZone utc();
    static TimeZone fixedOffset(int secondsFromGMT);
    // None for an unknown identifier.
    static std::optional<TimeZone> named(std::string_view identifier);
    // The device's zone: the setting "time_zone" when it names a known zone,
    // otherwise the system's.
    static TimeZone local();

    const std::string& identifier() const { return id_; }
    int secondsFromGMT(TimeInterval at) const;
    // The instant at which this zone's wall clock shows the given seconds
    // since 1970-01-01 00:00 (a wall-clock time in a daylight-saving gap moves
    // forward by the gap).
    TimeInterval instantForWallClock(double wallSeconds) const;

    bool operator==(const TimeZone&) const = default;

private:
    TimeZone(std::string id, bool fixed, int offset) : id_(std::move(id)), fixed_(fixed), offset_(offset) {}
    std::string id_;
    bool fixed_ = true;
    int offset_ = 0;
};

// Dates to texts and back with the platform's pattern letters: yyyy/yy,
// MM/M, dd/d, HH/H, hh/h, mm/m, ss/s, S... (fraction digits, truncated), a
// (AM/PM), Z/ZZ/ZZZ (+0800), ZZZZZ (+08:00); 'quoted' text and every other
// character stand for themselves ("MM月dd日 HH:mm"). Parsing is strict: the
// whole text must match and every field must be in range (years 1 to 9999);
// a number followed by a literal may have fewer or more digits than its
// letters. A date outside isDateInRange() formats as "". Without a
// zone of its own the formatter uses TimeZone::local() at each call.
class DateFormatter {
public:
    explicit DateFormatter(std::string format = {}, std::optional<TimeZone> zone = std::nullopt);

    void setDateFormat(std::string format) { format_ = std::move(format); }
    const std::string& dateFormat() const { return format_; }
    void setTimeZone(std::optional<TimeZone> zone) { zone_ = std::move(zone); }
    TimeZone timeZone() const { return zone_ ? *zone_ : TimeZone::local(); }

    std::string string(TimeInterval date) const;
    std::optional<TimeInterval> date(std::string_view text) const;

private:
    std::string format_;
    std::optional<TimeZone> zone_;
};

// The servers' wall-clock texts are UTC: parsed in UTC, they give the true
// instant in every device zone, daylight saving included.
inline constexpr std::string_view kServerTimeFormat = "yyyy-MM-dd HH:mm:ss.SSS";
std::optional<TimeInterval> parseServerTime(std::string_view text, std::string_view format = kServerTimeFormat);

} // namespace fnd
