#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

#include <string>
#include <string_view>

// Colours, the day/night theme with its image lookup, the edition switch,
// star images and a few time helpers shared by every screen. No state of its
// own: the theme lives in the user defaults.
class ZTCommonMethod {
public:
    // User-defaults key of the night flag (read, never written here).
    static constexpr std::string_view kNightKey = "isnight";
    // Theme folders of the bundle's images.
    static constexpr std::string_view kDayFolder = "V2Day";
    static constexpr std::string_view kNightFolder = "V2Night";

    // "3c3c3c" (no "#": codes with one go to RWColor::colorWithHex) by
    // length; lower-case letters only, an empty code gives black.
    static ui::Color hexColor(std::string_view code, float alpha);
    // "a" to "f" give 10 to 15, any other text its integer reading.
    static int hexNumber(std::string_view character);

    // The themed image: "name" or "name.type" (type png by default) as
    // "name@2x.type" in the night or day folder; when that file is missing,
    // the plain image of the unchanged name. None for an empty name.
    static ui::Image imageNamed(std::string_view name);
    static bool isNight();
    // The full edition.
    static bool isLite() { return false; }

    // The star image of a goods score (0 to 5), in half-star steps:
    // "zt_goods_star_%02d" with ceil(2 x score) x 5; no name (and no image)
    // for a score outside 0 to 5.
    static ui::Image imageWithScore(float score);
    static std::string starImageName(float score);

    // Milliseconds since 1970 as a whole number text.
    static std::string getCurrentDate();
    // A "yyyy-MM-dd HH:mm:ss.SSS" server time written with `formatter` in the
    // device's zone; `dateFormat` is not read. Empty when the time does not read.
    static std::string resetDate(std::string_view date, std::string_view dateFormat, std::string_view formatter);

    // "1" followed by ten digits.
    static bool checkPhoneNumber(std::string_view text);
};
