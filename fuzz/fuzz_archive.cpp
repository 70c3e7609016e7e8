// The session archive: read as the session record is read at start.

#include "fuzz/FuzzSupport.h"

#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Paths.h"

// Plants the input as UserData.dat in the documents folder and parses it; when that yields an
// archive, looks up five string keys and writes it back over the same file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::prepare();
    const auto file = fnd::Paths::documents() / "UserData.dat";
    fuzz::writeBytes(file, fuzz::text(data, size));
    if (auto archive = fnd::KeyedArchive::readFromFile(file)) {
        for (const char* key : {"userName", "userPhone", "userId", "userNick", "isNamed"})
            archive->string(key);
        archive->writeToFile(file);
    }
    fuzz::removeSetAside(file);
    return 0;
}
