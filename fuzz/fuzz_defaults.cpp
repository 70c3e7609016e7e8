// The user-defaults file: read at start, its values taken as every kind the
// application asks for, then written back.

#include "fuzz/FuzzSupport.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::prepare();
    const auto file = fnd::Paths::preferences() / "com.plumgrove.json";
    fuzz::writeBytes(file, fuzz::text(data, size));
    auto& defaults = fnd::UserDefaults::standard();
    defaults.reload();
    for (const char* key : {"userName", "isTest", "night", "AppleLanguages", "searchHistory", "x"}) {
        defaults.object(key);
        defaults.string(key);
        defaults.boolean(key);
        defaults.integer(key);
        defaults.doubleValue(key);
        defaults.stringArray(key);
    }
    defaults.setString("userName", "plum");
    defaults.synchronize();
    fuzz::removeSetAside(file);
    return 0;
}
