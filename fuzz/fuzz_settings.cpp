// The settings file of the app home: read at start, every key of it asked for.

#include "fuzz/FuzzSupport.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto& home = fuzz::prepare();
    const auto file = home / "settings.json";
    fuzz::writeBytes(file, fuzz::text(data, size));
    fnd::Settings::reload();
    for (const char* key : {"account_url", "content_url", "community_url", "rsa_public_key", "application_key",
                            "time_zone", "languages", "screen", "resources", "device_hardware"})
        fnd::Settings::get(key, "fallback");
    fnd::TimeZone::local();
    fnd::DateFormatter("yyyy-MM-dd HH:mm").string(fnd::now());
    fuzz::removeSetAside(file);
    return 0;
}
