/*
 * Turns instants into texts and back, and knows the offsets of time zones. Both directions of
 * DateFormatter split the pattern with tokenize and then walk its tokens: string() shifts the
 * instant by the zone's offset and prints calendar fields, date() collects fields, checks them and
 * turns the wall-clock time into an instant. The calendar arithmetic is done here in whole days
 * and seconds, and Qt is asked only about named zones. Instants are seconds since 1970 in UTC, and
 * wall-clock times are counted the same way without a zone.
 */
#include "platform/foundation/Dates.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>

#include <cmath>
#include <cstdio>
#include <vector>

namespace fnd {

TimeInterval now() { return RunLoop::main().now(); }

// ---- TimeZone ----

namespace {
QTimeZone qtZone(const std::string& id) { return QTimeZone(QByteArray::fromStdString(id)); }

constexpr long long kMicros = 1000000;

// Days since 1970-01-01 for a civil date, and back (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    // January and February count as the end of the year before, so a leap day is the last day of
    // its year and shifts no other month.
    y -= m <= 2;
    // Eras are 400 years of 146097 days. The division must round down, so year -1 falls in era -1,
    // not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The day of a year that starts on 1 March: 1 March gives 0, 1 January gives 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01. For 1970-01-01 the era is 4 and
    // doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out of the day count before dividing by 365, so the last day of a leap
    // year stays in its own year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts from March, so 0 becomes 3 and 10 becomes 1. The year then moves on for January
    // and February, undoing the shift of daysFromCivil.
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// A count of seconds since 1970-01-01 00:00 as a calendar date and a time of day.
struct CivilTime {
    long long year;
    unsigned month;
    unsigned day;
    long long hour;
    long long minute;
    long long second;
};

CivilTime civilFromSeconds(long long secs)
{
    // Days round down, so times before 1970 keep a positive time of day.
    long long days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    // For -1 second, days is -1 and rest is 86399, which reads as 1969-12-31 23:59:59.
    long long rest = secs - days * 86400;
    CivilTime c{};
    civilFromDays(days, c.year, c.month, c.day);
    c.hour = rest / 3600;
    c.minute = rest / 60 % 60;
    c.second = rest % 60;
    return c;
}

bool isLeap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
unsigned daysInMonth(long long y, unsigned m)
{
    // The month must be 1 to 12, as it indexes the table.
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}
} // namespace

TimeZone TimeZone::utc() { return TimeZone("UTC", true, 0); }

TimeZone TimeZone::fixedOffset(int secondsFromGMT)
{
    int a = std::abs(secondsFromGMT);
    char buf[32];
    // The name shows whole minutes only, while the stored offset keeps the seconds: 19800 is named
    // "GMT+0530".
    std::snprintf(buf, sizeof buf, "GMT%c%02d%02d", secondsFromGMT < 0 ? '-' : '+', (a / 3600) % 100, (a / 60) % 60);
    return TimeZone(buf, true, secondsFromGMT);
}

std::optional<TimeZone> TimeZone::named(std::string_view identifier)
{
    // These two are fixed zones and need no lookup. Each keeps its own name, so named("GMT") does
    // not compare equal to utc().
    if (identifier == "UTC" || identifier == "GMT")
        return TimeZone(std::string(identifier), true, 0);
    std::string id(identifier);
    if (id.empty() || !qtZone(id).isValid())
        return std::nullopt;
    return TimeZone(id, false, 0);
}

TimeZone TimeZone::local()
{
    // An empty or unknown setting falls through to the system's zone, and an unknown system zone
    // to UTC.
    if (auto setting = Settings::value("time_zone"); setting && !setting->empty())
        if (auto zone = named(*setting))
            return *zone;
    auto system = QTimeZone::systemTimeZoneId().toStdString();
    if (auto zone = named(system))
        return *zone;
    return utc();
}

int TimeZone::secondsFromGMT(TimeInterval at) const
{
    if (fixed_)
        return offset_;
    // Outside the calendar's range the nearest end's offset stands.
    if (!isDateInRange(at))
        at = at < kEarliestDate ? kEarliestDate : kLatestDate - 1;
    // NaN also fails the range test above and becomes the last second, so the cast gets a number
    // that fits. Rounding down keeps instants before 1970 in the right millisecond: -0.0005 s
    // gives -1, not 0.
    auto ms = static_cast<qint64>(std::floor(at * 1000.0));
    return qtZone(id_).offsetFromUtc(QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()));
}

TimeInterval TimeZone::instantForWallClock(double wallSeconds) const
{
    // A named zone has offset_ 0, so out of range its wall-clock time comes back unchanged and
    // never reaches the cast below.
    if (fixed_ || !isDateInRange(wallSeconds))
        return wallSeconds - offset_;
    // Qt is given and returns whole seconds here, so the fraction is carried around it: 28800.25
    // in a zone at +8 hours gives 0.25.
    double whole = std::floor(wallSeconds);
    double frac = wallSeconds - whole;
    const CivilTime c = civilFromSeconds(static_cast<long long>(whole));
    QDateTime local(QDate(static_cast<int>(c.year), static_cast<int>(c.month), static_cast<int>(c.day)),
                    QTime(static_cast<int>(c.hour), static_cast<int>(c.minute), static_cast<int>(c.second)),
                    qtZone(id_));
    return static_cast<double>(local.toSecsSinceEpoch()) + frac;
}

// ---- DateFormatter ----

namespace {

struct Token {
    char letter = 0; // 0: literal text
    int count = 0;
    std::string text;
};

bool isPatternLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Splits a pattern into runs of one letter and literal texts, joining neighbouring literals into
// one token. "hh 'o''clock'" gives h twice and the literal " o'clock". Bytes of a multi-byte
// character come in one by one and are joined again in the same way.
std::vector<Token> tokenize(std::string_view f)
{
    std::vector<Token> tokens;
    auto literal = [&](std::string_view s) {
        if (tokens.empty() || tokens.back().letter != 0)
            tokens.push_back(Token{});
        tokens.back().text += s;
    };
    for (std::size_t i = 0; i < f.size();) {
        char c = f[i];
        if (c == '\'') {
            if (i + 1 < f.size() && f[i + 1] == '\'') {
                literal("'");
                i += 2;
                continue;
            }
            std::size_t j = i + 1;
            std::string text;
            while (j < f.size()) {
                if (f[j] == '\'') {
                    if (j + 1 < f.size() && f[j + 1] == '\'') {
                        text += '\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                text += f[j++];
            }
            literal(text);
            // Steps over the closing quote. Without one, the rest of the pattern is literal and
            // the loop ends.
            i = j + 1;
        } else if (isPatternLetter(c)) {
            std::size_t j = i;
            while (j < f.size() && f[j] == c)
                ++j;
            tokens.push_back(Token{c, static_cast<int>(j - i), {}});
            i = j;
        } else {
            literal(f.substr(i, 1));
            ++i;
        }
    }
    return tokens;
}

bool isNumericLetter(char c) { return std::string_view("yMdHhmsSkK").find(c) != std::string_view::npos; }

std::string padded(long long v, int width)
{
    // The width is a minimum: 7 in width 2 gives "07", and 2026 in width 1 stays "2026".
    std::string s = std::to_string(v < 0 ? -v : v);
    if (static_cast<int>(s.size()) < width)
        s.insert(0, static_cast<std::size_t>(width - static_cast<int>(s.size())), '0');
    return v < 0 ? "-" + s : s;
}

std::string offsetText(int offset, bool colon)
{
    int a = std::abs(offset);
    std::string s = offset < 0 ? "-" : "+";
    s += padded(a / 3600, 2);
    if (colon)
        s += ':';
    s += padded(a / 60 % 60, 2);
    return s;
}

} // namespace

DateFormatter::DateFormatter(std::string format, std::optional<TimeZone> zone)
    : format_(std::move(format)), zone_(std::move(zone))
{
}

std::string DateFormatter::string(TimeInterval date) const
{
    const TimeZone zone = timeZone();
    if (!isDateInRange(date))
        return {};
    // The instant can be in range while its local time is not, as in the last hour of 9999 in a
    // zone east of GMT, so both are tested. This also keeps the microsecond count within long
    // long.
    const int offset = zone.secondsFromGMT(date);
    if (!isDateInRange(date + offset))
        return {};
    // Whole microseconds first, so that 0.123 s never prints as .122.
    long long micros = std::llround((date + offset) * static_cast<double>(kMicros));
    // Rounds down like civilFromSeconds, so the fraction is never negative: -1 microsecond becomes
    // second -1 and 999999 microseconds.
    long long secs = micros >= 0 ? micros / kMicros : -((-micros + kMicros - 1) / kMicros);
    long long frac = micros - secs * kMicros;
    const auto [y, m, d, hour, minute, second] = civilFromSeconds(secs);

    std::string out;
    for (const auto& t : tokenize(format_)) {
        switch (t.letter) {
        case 0: out += t.text; break;
        case 'y': out += t.count == 2 ? padded(y % 100, 2) : padded(y, t.count); break;
        case 'M': out += padded(m, t.count); break;
        case 'd': out += padded(d, t.count); break;
        case 'H': out += padded(hour, t.count); break;
        case 'h': out += padded(hour % 12 == 0 ? 12 : hour % 12, t.count); break;
        case 'm': out += padded(minute, t.count); break;
        case 's': out += padded(second, t.count); break;
        case 'S': {
            // Six digits are known, so shorter runs cut them and longer ones add zeros: 123456
            // gives "123" for SSS.
            std::string digits = padded(frac, 6);
            if (t.count <= 6)
                out += digits.substr(0, static_cast<std::size_t>(t.count));
            else
                out += digits + std::string(static_cast<std::size_t>(t.count - 6), '0');
            break;
        }
        case 'a': out += hour < 12 ? "AM" : "PM"; break;
        case 'Z': out += t.count >= 5 ? offsetText(offset, true) : offsetText(offset, false); break;
        default: out += std::string(static_cast<std::size_t>(t.count), t.letter); break;
        }
    }
    return out;
}

// Walks the tokens with pos as the place in the text. A token either consumes what it matches or
// ends the reading with none, so pos never passes the end and substr cannot throw.
std::optional<TimeInterval> DateFormatter::date(std::string_view text) const
{
    const auto tokens = tokenize(format_);
    long long year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    double fraction = 0;
    int pm = -1;
    std::optional<int> offset;
    bool hour12 = false;
    std::size_t pos = 0;

    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.letter == 0) {
            if (text.substr(pos, t.text.size()) != t.text)
                return std::nullopt;
            pos += t.text.size();
            continue;
        }
        if (t.letter == 'a') {
            auto ampm = text.substr(pos, 2);
            if (ampm == "AM" || ampm == "am")
                pm = 0;
            else if (ampm == "PM" || ampm == "pm")
                pm = 1;
            else
                return std::nullopt;
            pos += 2;
            continue;
        }
        if (t.letter == 'Z') {
            if (pos < text.size() && text[pos] == 'Z') {
                offset = 0;
                ++pos;
                continue;
            }
            if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-'))
                return std::nullopt;
            int sign = text[pos] == '-' ? -1 : 1;
            ++pos;
            auto digit = [&](std::size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
            if (!digit(pos) || !digit(pos + 1))
                return std::nullopt;
            int hh = (text[pos] - '0') * 10 + (text[pos + 1] - '0');
            pos += 2;
            // The colon is optional whatever the number of Z letters, so "+0800" and "+08:00" both
            // give 28800.
            if (pos < text.size() && text[pos] == ':')
                ++pos;
            if (!digit(pos) || !digit(pos + 1))
                return std::nullopt;
            int mm = (text[pos] - '0') * 10 + (text[pos + 1] - '0');
            pos += 2;
            offset = sign * (hh * 3600 + mm * 60);
            continue;
        }
        if (!isNumericLetter(t.letter) || (t.letter == 'M' && t.count > 2))
            return std::nullopt;
        // Adjacent numeric fields take exactly their width; otherwise any width.
        const bool fixedWidth = k + 1 < tokens.size() && tokens[k + 1].letter != 0 && isNumericLetter(tokens[k + 1].letter);
        // With "yyyyMMdd", "20260102" is read as 2026, 01 and 02: y and M stop at their widths,
        // and d takes what is left.
        std::size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' &&
               (!fixedWidth || pos - start < static_cast<std::size_t>(t.count)))
            ++pos;
        // At most 18 digits pass, which always fit a long long, so stoll cannot throw.
        if (pos == start || (fixedWidth && pos - start != static_cast<std::size_t>(t.count)) || pos - start > 18)
            return std::nullopt;
        std::string_view digits = text.substr(start, pos - start);
        long long value = std::stoll(std::string(digits));
        switch (t.letter) {
        // Only exactly two digits under yy get the century: "26" is 2026, "126" stays 126.
        case 'y': year = t.count == 2 && digits.size() == 2 ? 2000 + value : value; break;
        case 'M': month = value; break;
        case 'd': day = value; break;
        case 'H': hour = value; break;
        case 'k': hour = value == 24 ? 0 : value; break;
        case 'h': hour = value; hour12 = true; break;
        case 'K': hour = value; hour12 = true; break;
        case 'm': minute = value; break;
        case 's': second = value; break;
        // The number of digits sets the scale, so "5" is 0.5 and "05" is 0.05.
        case 'S': fraction = static_cast<double>(value) / std::pow(10.0, static_cast<double>(digits.size())); break;
        default: return std::nullopt;
        }
    }
    if (pos != text.size())
        return std::nullopt;
    if (hour12) {
        if (hour < 0 || hour > 12)
            return std::nullopt;
        // 12 becomes 0 before the afternoon is added: 12 AM is hour 0, 12 PM hour 12. Without a
        // marker the hour is taken as morning.
        hour %= 12;
        if (pm == 1)
            hour += 12;
    } else if (pm == 1 && hour < 12) {
        hour += 12;
    }
    // The month is tested before daysInMonth uses it as an index. Lower bounds for the time fields
    // are not needed, as only digits were read.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > static_cast<long long>(daysInMonth(year, static_cast<unsigned>(month))) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    double wall = static_cast<double>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
                                      hour * 3600 + minute * 60 + second) +
                  fraction;
    // An offset in the text wins over the formatter's zone: 1970-01-01 08:00 with +0800 gives
    // 28800 - 28800 = 0.
    if (offset)
        return wall - *offset;
    return timeZone().instantForWallClock(wall);
}

std::optional<TimeInterval> parseServerTime(std::string_view text, std::string_view format)
{
    // The zone is given explicitly, so the "time_zone" setting has no influence on the result.
    return DateFormatter(std::string(format), TimeZone::utc()).date(text);
}

} // namespace fnd
