// The device identifier, the model table and the client description.
#include "app/ZTArchitecture/ZTKit/ZTKeyChainUUID.h"
#include "app/shell/kit/UIDevice+ZTDevice.h"
#include "app/shell/kit/ZTDeviceInfo.h"
#include "app/service/ZTConfig.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/security/Keychain.h"
#include "platform/ui/Screen.h"
#include "tests/support/PlumgroveTest.h"

#include <regex>

namespace {

using DeviceTest = pgtest::Test;

// Both lookups take the hardware name and the screen width as arguments, so the table is tested
// without touching the settings or the screen.
TEST_F(DeviceTest, ModelNamesFromTheTable)
{
    struct Case {
        const char* hardware;
        double width;
        int type;
        const char* name;
    };
    // Exact names come before families: "iPhone6,2" has its own entry, while "iPhone6,1" falls
    // back to the unknown iPhone, type 24. A name of no known family, or an empty one, gives type
    // 0. The width decides for simulators: "i386" is a phone at 767 and a tablet at 768.
    const Case cases[] = {
        {"iPhone6,2", 320, 11, "iPhone 5S"},
        {"iPhone6,1", 320, 24, "Unknown iPhone"},
        {"iPhone7,2", 375, 24, "Unknown iPhone"},
        {"iPhone1,1", 320, 5, "iPhone 1G"},
        {"iPhone1,2", 320, 6, "iPhone 3G"},
        {"iPhone1,3", 320, 24, "Unknown iPhone"},
        {"iPhone3,1", 320, 8, "iPhone 4"},
        {"iPod5,1", 320, 16, "Unknown iOS device"},
        {"iPod4,1", 320, 15, "iPod touch 4G"},
        {"iPod7,1", 320, 25, "Unknown iPod"},
        {"iPad4,1", 768, 20, "iPad 4G"},
        {"iPad6,3", 768, 26, "Unknown iPad"},
        {"AppleTV3,1", 1920, 22, "Apple TV 3G"},
        {"AppleTV5,3", 1920, 27, "Unknown Apple TV"},
        {"iFPGA", 320, 28, "iFPGA"},
        {"x86_64", 375, 2, "iPhone Simulator"},
        {"i386", 767, 2, "iPhone Simulator"},
        {"i386", 768, 3, "iPad Simulator"},
        {"Watch1,1", 320, 0, "Unknown iOS device"},
        {"", 320, 0, "Unknown iOS device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hardware);
        EXPECT_EQ(ZTDevice::platformType(c.hardware, c.width), c.type);
        EXPECT_EQ(ZTDevice::platformString(c.hardware, c.width), c.name);
    }
}

TEST_F(DeviceTest, CurrentDeviceFromSettingsAndScreen)
{
    // This is the hardware name in effect before the test sets one. It has no entry of its own,
    // hence the family name on the next line.
    EXPECT_EQ(ZTDevice::platform(), "iPhone7,2");
    EXPECT_EQ(ZTDevice::platformString(), "Unknown iPhone");
    fnd::Settings::set(ZTConfig::kDeviceHardwareKey, "x86_64");
    EXPECT_EQ(ZTDevice::platformString(), "iPhone Simulator");
    // At 1024 points wide the screen passes the limit of 768, so the same "x86_64" now counts as a
    // tablet.
    ui::Screen::main().configure({1024, 768}, 2);
    EXPECT_EQ(ZTDevice::platformString(), "iPad Simulator");
    // The reset brings back the width at which the simulator was a phone. The iPad answers below
    // therefore come from the hardware name and not from the screen.
    ui::Screen::main().reset();
    fnd::Settings::set(ZTConfig::kDeviceHardwareKey, "iPad4,1");
    EXPECT_EQ(ZTDeviceInfo::platform(), "ipad");
    EXPECT_EQ(ZTDevice::model(), "iPad");
}

TEST_F(DeviceTest, ClientDescription)
{
    EXPECT_EQ(ZTDeviceInfo::clientVersion(), "1.0.0");
    EXPECT_EQ(ZTDeviceInfo::clientBuild(), "1");
    EXPECT_EQ(ZTDeviceInfo::appleLanguages(), "zh-Hans-CN");
    // The preference is an ordered list, and the first entry is the one reported.
    fnd::UserDefaults::standard().setObject("AppleLanguages", fnd::Json::array({"en-GB", "zh-Hans-CN"}));
    EXPECT_EQ(ZTDeviceInfo::appleLanguages(), "en-GB");
}

TEST_F(DeviceTest, IdentifierIsMadeOnceAndKept)
{
    // The keychain starts without the item, so the identifier below is made by the call itself and
    // not left from elsewhere.
    EXPECT_EQ(sec::Keychain::password("com.plumgrove", "UUID"), std::nullopt);
    const std::string id = ZTDeviceInfo::phoneUDID();
    // The form is 32 upper-case hexadecimal digits in groups of 8, 4, 4, 4 and 12. With the four
    // hyphens that makes the 36 characters checked further down.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")))
        << id;
    EXPECT_EQ(sec::Keychain::password("com.plumgrove", "UUID"), id);
    // Both entry points give the stored value, so it does not matter which one is called first.
    EXPECT_EQ(ZTKeyChainUUID::getKeyChainValue(), id);

    // A restart keeps nothing in memory but the keychain file.
    fnd::UserDefaults::standard().reload();
    EXPECT_EQ(ZTDeviceInfo::phoneUDID(), id);

    // An empty item is replaced by a new identifier.
    sec::Keychain::setPassword("com.plumgrove", "UUID", "");
    const std::string fresh = ZTKeyChainUUID::getKeyChainValue();
    EXPECT_EQ(fresh.size(), 36u);
    EXPECT_NE(fresh, id);
    // The new identifier is written back. If it were just returned, the empty item would remain
    // and each call would make a different one.
    EXPECT_EQ(sec::Keychain::password("com.plumgrove", "UUID"), fresh);
}

} // namespace
