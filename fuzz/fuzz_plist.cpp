// Property-list files of the app home (the search history): read, then
// written back.

#include "fuzz/FuzzSupport.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzz::prepare() / "Library" / "Caches" / "searchHistory.plist";
    fuzz::writeBytes(file, fuzz::text(data, size));
    if (auto value = fnd::PropertyList::read(file)) {
        value->dump(-1, ' ', false, fnd::Json::error_handler_t::replace);
        fnd::PropertyList::write(file, *value);
    }
    return 0;
}
