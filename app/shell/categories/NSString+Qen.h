#pragma once

#include "platform/foundation/Clock.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Server time texts and text measuring.
//
// The servers write wall-clock times in UTC ("yyyy-MM-dd HH:mm:ss.SSS",
// "...ss.SSSSSS" or "yyyy-MM-dd HH:mm:ss"). They are read as UTC, so the
// dates below are true instants in every device zone, daylight saving
// included; the texts are written in the device's zone (fnd::TimeZone::local()).
namespace NSStringQen {

// The instant of a "yyyy-MM-dd HH:mm:ss.SSS" server time; none when the text does not read.
std::optional<fnd::TimeInterval> dateYMDHMSFromString(std::string_view text);
// The instant of a "yyyy-MM-dd HH:mm:ss" server time; none when the text does not read.
std::optional<fnd::TimeInterval> dateYMDHMSZZZFromString(std::string_view text);

// A server time as the device's zone shows it: the first 19 characters
// converted ("yyyy-MM-dd HH:mm:ss"), then at most four more characters (the
// decimal point and three fraction digits) appended unchanged. None when the
// time does not read.
std::optional<std::string> dateShowYMDHMSFromString(std::string_view text);

// Yes when now is at or after the "yyyy-MM-dd HH:mm:ss.SSSSSS" server time.
// A text that does not read is never "started".
bool compareJudgeIsStart(std::string_view text);

// A "yyyy-MM-dd HH:mm:ss.SSSSSS" server time as "MM月dd日 HH:mm" in the
// device's zone; none when it does not read.
std::optional<std::string> showMouthAndDay(std::string_view text);

// The bounding size of the text laid out in several lines within width x
// height with the font and line-break mode; unrounded.
ui::Size stringSizeWithFont(std::string_view text, const ui::Font& font, double width, double height,
                            ui::LineBreakMode mode);

// The text on one line, as wide as it needs and one line of the font high.
ui::Size lineSizeWithFont(std::string_view text, const ui::Font& font);

// The composer's length rule: each UTF-16 unit of code 127 or less counts 1,
// any other 2.
std::size_t lengthOfBytesUsingUTF8(std::string_view text);

} // namespace NSStringQen
