/*
 * Reads server times by fixed patterns, shows them in the device's zone and measures texts. The
 * parsers return nothing on a text that does not read, and the functions built on them turn that
 * into nothing or false.
 */
#include "app/shell/categories/NSString+Qen.h"

#include "app/shell/categories/NSDate+Qen.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/Strings.h"

#include <limits>

namespace NSStringQen {

namespace {
constexpr std::string_view kYMDHMS = "yyyy-MM-dd HH:mm:ss";
constexpr std::string_view kMicroseconds = "yyyy-MM-dd HH:mm:ss.SSSSSS";
} // namespace

std::optional<fnd::TimeInterval> dateYMDHMSFromString(std::string_view text)
{
    return fnd::parseServerTime(text, fnd::kServerTimeFormat);
}

std::optional<fnd::TimeInterval> dateYMDHMSZZZFromString(std::string_view text)
{
    return fnd::parseServerTime(text, kYMDHMS);
}

std::optional<std::string> dateShowYMDHMSFromString(std::string_view text)
{
    std::size_t length = fnd::utf16Length(text);
    // Under 20 units there is no fraction to cut off. "2024-05-01 08:30:00.123456" is converted up
    // to the seconds, and ".123" is added back below, as a zone shift does not change it.
    std::string head = length < 20 ? std::string(text) : fnd::substringToUtf16(text, 19);
    auto date = dateYMDHMSZZZFromString(head);
    if (!date)
        return std::nullopt;
    std::string shown = NSDateQen::toStringYMDHMSZZZ(NSDateQen::getNowDateFromatAnDate(*date));
    if (length >= 20)
        shown += fnd::substringUtf16(text, {19, 4});
    return shown;
}

bool compareJudgeIsStart(std::string_view text)
{
    auto date = fnd::parseServerTime(text, kMicroseconds);
    if (!date)
        return false;
    return fnd::now() >= NSDateQen::getNowDateFromatAnDate(*date);
}

std::optional<std::string> showMouthAndDay(std::string_view text)
{
    auto date = fnd::parseServerTime(text, kMicroseconds);
    if (!date)
        return std::nullopt;
    return fnd::DateFormatter("MM月dd日 HH:mm").string(NSDateQen::getNowDateFromatAnDate(*date));
}

ui::Size stringSizeWithFont(std::string_view text, const ui::Font& font, double width, double height,
                            ui::LineBreakMode mode)
{
    return ui::measureText(text, font, {width, height}, mode);
}

ui::Size lineSizeWithFont(std::string_view text, const ui::Font& font)
{
    // The huge width leaves word wrap no reason to break the line.
    return stringSizeWithFont(text, font, std::numeric_limits<float>::max(), font.lineHeight(),
                              ui::LineBreakMode::WordWrap);
}

std::size_t lengthOfBytesUsingUTF8(std::string_view text)
{
    std::size_t count = 0;
    // Not the UTF-8 byte count, whatever the name says: "ab中" gives 1 + 1 + 2 = 4, and an emoji
    // stored as a surrogate pair gives 4.
    for (char16_t unit : fnd::toUtf16(text))
        count += unit <= 127 ? 1 : 2;
    return count;
}

} // namespace NSStringQen
