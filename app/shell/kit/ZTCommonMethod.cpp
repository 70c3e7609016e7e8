/*
 * Gathers static helpers for colours, themed images, score stars, times and phone numbers. An
 * image lookup reads the night flag from the user defaults each time, so a theme change affects
 * later lookups, not images already handed out. Star images go through the same lookup and follow
 * the theme too.
 */
#include "app/shell/kit/ZTCommonMethod.h"

#include "app/shell/categories/NSDate+Qen.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/UIColor+RWColor.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Regex.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"

#include <cmath>
#include <filesystem>

ui::Color ZTCommonMethod::hexColor(std::string_view code, float alpha)
{
    return RWColor::detail::colorFromDigits(code, alpha);
}

int ZTCommonMethod::hexNumber(std::string_view character) { return RWColor::hexNumber(character); }

bool ZTCommonMethod::isNight()
{
    auto& defaults = fnd::UserDefaults::standard();
    // A flag that was never stored counts as day.
    return defaults.object(kNightKey).has_value() && defaults.boolean(kNightKey);
}

ui::Image ZTCommonMethod::imageNamed(std::string_view name)
{
    if (name.empty())
        return {};
    auto pieces = fnd::split(name, ".");
    std::string base = pieces[0];
    std::string type = pieces.size() > 1 ? pieces[1] : "png";
    constexpr std::string_view suffix = "@2x";
    if (!(base.size() > 3 && std::string_view(base).substr(base.size() - 3) == suffix))
        base += suffix;

    const std::string_view folder = isNight() ? kNightFolder : kDayFolder;
    const std::string file = base + "." + type;
    std::error_code ec;
    // The error code overload makes a failed file check count as a missing file instead of
    // throwing, so the plain lookup below still runs.
    if (std::filesystem::is_regular_file(ui::imagesDirectory() / std::string(folder) / file, ec))
        if (ui::Image image = ui::Image::themed(folder, file))
            return image;
    return ui::Image::named(name);
}

std::string ZTCommonMethod::starImageName(float score)
{
    // NaN fails both comparisons.
    if (!(score >= 0.0f && score <= 5.0f))
        return {};
    // Doubling before rounding up gives half-star steps: 3.2 becomes 6.4, then 7, then 35, so the
    // name is "zt_goods_star_35". A score of 0 gives "00".
    const float n = std::ceil(score + score) * 5.0f;
    return fnd::format("zt_goods_star_%02d", static_cast<int>(n));
}

ui::Image ZTCommonMethod::imageWithScore(float score) { return imageNamed(starImageName(score)); }

std::string ZTCommonMethod::getCurrentDate() { return fnd::format("%0.0f", fnd::now() * 1000.0); }

std::string ZTCommonMethod::resetDate(std::string_view date, std::string_view /*dateFormat*/,
                                      std::string_view formatter)
{
    auto instant = NSStringQen::dateYMDHMSFromString(date);
    if (!instant)
        return {};
    return fnd::DateFormatter(std::string(formatter)).string(NSDateQen::getNowDateFromatAnDate(*instant));
}

bool ZTCommonMethod::checkPhoneNumber(std::string_view text) { return fnd::matchesWholeText(R"(^1\d{10}$)", text); }
