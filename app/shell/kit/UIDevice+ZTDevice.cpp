/*
 * Translates a hardware identifier into a type number and that number into a readable name. The
 * functions with parameters depend on their arguments alone; those without read the identifier
 * from the configuration and, where the type is needed, the width of the main screen. The model
 * name and the pad test skip the tables and go by the identifier's prefix.
 */
#include "app/shell/kit/UIDevice+ZTDevice.h"

#include "app/service/ZTConfig.h"
#include "platform/ui/Screen.h"

#include <array>

namespace ZTDevice {

namespace {

// How a table row is compared with the identifier. Simulator and Any ignore the row's text.
enum class Match { Equals, Prefix, Simulator, Any };

// Because the first match wins, a specific prefix has to stand above the general one: "iPhone4"
// above "iPhone", and the Any row last.
struct Row {
    Match match;
    std::string_view text;
    int type;
};

// First matching row wins. Row "iPhone6,2" is a prefix test on purpose:
// iPhone6,1 falls through to "Unknown iPhone".
constexpr std::array<Row, 25> kModelTable{{
    {Match::Equals, "iFPGA", 28},
    {Match::Equals, "iPhone1,1", 5},
    {Match::Equals, "iPhone1,2", 6},
    {Match::Prefix, "iPhone2", 7},
    {Match::Prefix, "iPhone3", 8},
    {Match::Prefix, "iPhone4", 9},
    {Match::Prefix, "iPhone5", 10},
    {Match::Prefix, "iPhone6,2", 11},
    {Match::Prefix, "iPod1", 12},
    {Match::Prefix, "iPod2", 13},
    {Match::Prefix, "iPod3", 14},
    {Match::Prefix, "iPod4", 15},
    {Match::Prefix, "iPod5", 16},
    {Match::Prefix, "iPad1", 17},
    {Match::Prefix, "iPad2", 18},
    {Match::Prefix, "iPad3", 19},
    {Match::Prefix, "iPad4", 20},
    {Match::Prefix, "AppleTV2", 21},
    {Match::Prefix, "AppleTV3", 22},
    {Match::Prefix, "iPhone", 24},
    {Match::Prefix, "iPod", 25},
    {Match::Prefix, "iPad", 26},
    {Match::Prefix, "AppleTV", 27},
    {Match::Simulator, "", 2},
    {Match::Any, "", 0},
}};

struct TypeName {
    int type;
    std::string_view name;
};

// Keep the array size equal to the number of rows. A size too small does not compile; one too
// large adds a blank row of type 0, and type 0 would then get an empty name.
constexpr std::array<TypeName, 24> kTypeNames{{
    {28, "iFPGA"},          {5, "iPhone 1G"},         {6, "iPhone 3G"},          {7, "iPhone 3GS"},
    {8, "iPhone 4"},        {9, "iPhone 4S"},         {10, "iPhone 5"},          {11, "iPhone 5S"},
    {12, "iPod touch 1G"},  {13, "iPod touch 2G"},    {14, "iPod touch 3G"},     {15, "iPod touch 4G"},
    {17, "iPad 1G"},        {18, "iPad 2G"},          {19, "iPad 3G"},           {20, "iPad 4G"},
    {21, "Apple TV 2G"},    {22, "Apple TV 3G"},      {24, "Unknown iPhone"},    {25, "Unknown iPod"},
    {26, "Unknown iPad"},   {27, "Unknown Apple TV"}, {2, "iPhone Simulator"},   {3, "iPad Simulator"},
}};

constexpr int kSimulatorPadWidth = 768;

bool matches(const Row& row, std::string_view hardware)
{
    switch (row.match) {
    case Match::Equals:
        return hardware == row.text;
    case Match::Prefix:
        return hardware.starts_with(row.text);
    case Match::Simulator:
        // "i386" is caught by its ending, but "x86_64" ends in 64 and needs its own test.
        return hardware.ends_with("86") || hardware == "x86_64";
    case Match::Any:
        return true;
    }
    return false;
}

double mainScreenWidth() { return ui::Screen::main().bounds().size.width; }

} // namespace

int platformType(std::string_view hardware, double screenWidth)
{
    for (const auto& row : kModelTable) {
        if (!matches(row, hardware))
            continue;
        // A simulator's identifier does not tell phone from pad, so the width decides: 767 gives 2
        // and 768 gives 3. Type 3 therefore has a name but no row in the model table.
        if (row.match == Match::Simulator)
            return screenWidth < kSimulatorPadWidth ? 2 : 3;
        return row.type;
    }
    // Not reached while the table ends with the Any row; it gives the same result as that row.
    return 0;
}

std::string nameForType(int type)
{
    for (const auto& entry : kTypeNames)
        if (entry.type == type)
            return std::string(entry.name);
    return "Unknown iOS device";
}

// For example, "iPhone4,1" matches the prefix "iPhone4", gets type 9 and becomes "iPhone 4S",
// while "iPhone7,2" falls to the general row 24 and becomes "Unknown iPhone".
std::string platformString(std::string_view hardware, double screenWidth)
{
    return nameForType(platformType(hardware, screenWidth));
}

std::string platform() { return ZTConfig::deviceHardware(); }
int platformType() { return platformType(platform(), mainScreenWidth()); }
std::string platformString() { return platformString(platform(), mainScreenWidth()); }

std::string model()
{
    const std::string hw = platform();
    if (hw.starts_with("iPad"))
        return "iPad";
    if (hw.starts_with("iPod"))
        return "iPod touch";
    if (hw.starts_with("AppleTV"))
        return "Apple TV";
    // Also the answer for any other identifier, including a simulator's "x86_64".
    return "iPhone";
}

std::string systemName() { return ZTConfig::systemName(); }
std::string systemVersion() { return ZTConfig::systemVersion(); }
// Ignores the screen width, so "x86_64" gives false even where platformType() reports the pad
// simulator.
bool isPad() { return platform().starts_with("iPad"); }

} // namespace ZTDevice
