#pragma once

#include "platform/foundation/Clock.h"

#include <optional>
#include <string>

// Dates (seconds since 1970 UTC) as texts of the device's zone and as ages.
namespace NSDateQen {

// The instant of a server time. Server texts are read as UTC already
// (NSStringQen::dateYMDHMSFromString), so the date needs no further shift;
// kept so that the chain "read, shift, show" stays one road everywhere.
fnd::TimeInterval getNowDateFromatAnDate(fnd::TimeInterval date);

// The age of the date against now: none for a date in the future; "刚刚" up
// to one second; then seconds, minutes, hours, days, months of 30 days and
// years of 365 days, each a truncated whole number ("3分钟之前").
std::optional<std::string> formatRelativeTimeDescribe(fnd::TimeInterval date);
// The age of a "yyyy-MM-dd HH:mm:ss.SSS" server time, read, shifted and told
// as above; empty for a time in the future, none or one that does not read.
std::string ageOfServerTime(const std::optional<std::string>& time);

// "yyyy-MM-dd" in the device's zone.
std::string toStringYMD(fnd::TimeInterval date);
// "yyyy-MM-dd HH:mm:ss" in the device's zone.
std::string toStringYMDHMSZZZ(fnd::TimeInterval date);

} // namespace NSDateQen
