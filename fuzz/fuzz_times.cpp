// Server times and numbers as the records carry them: wall-clock texts in the
// servers' formats, and numbers of seconds or milliseconds, read and shown
// the ways the screens show them; a score read from the same text.

#include "fuzz/FuzzSupport.h"

#include "app/shell/categories/NSDate+Qen.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/NumberReading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::prepare(fuzz::Clock::Manual);
    const auto text = fuzz::text(data, size);
    static const auto shanghai = fnd::TimeZone::named("Asia/Shanghai");
    static const auto newYork = fnd::TimeZone::named("America/New_York");
    for (std::string_view format : {fnd::kServerTimeFormat, std::string_view("yyyy-MM-dd HH:mm:ss"),
                                    std::string_view("yyyy-MM-dd'T'HH:mm:ssZZZZZ"), std::string_view("hh:mm a")})
        if (auto date = fnd::parseServerTime(text, format))
            fnd::DateFormatter("yyyy-MM-dd HH:mm:ss.SSS ZZZZZ", newYork).string(*date);
    fnd::DateFormatter("yyyy年MM月dd日 HH:mm", shanghai).date(text);
    NSStringQen::dateShowYMDHMSFromString(text);
    NSStringQen::compareJudgeIsStart(text);
    NSStringQen::showMouthAndDay(text);
    ZTCommonMethod::resetDate(text, "", "MM-dd HH:mm");

    for (double seconds : {fnd::doubleValue(text), static_cast<double>(fnd::longLongValue(text)),
                           static_cast<double>(fnd::longLongValue(text)) / 1000.0}) {
        NSDateQen::formatRelativeTimeDescribe(seconds);
        NSDateQen::toStringYMDHMSZZZ(seconds);
        fnd::DateFormatter("MM月dd日 HH:mm", shanghai).string(seconds);
        shanghai->secondsFromGMT(seconds);
        newYork->instantForWallClock(seconds);
    }
    ZTCommonMethod::starImageName(fnd::floatValue(text));
    return 0;
}
