#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fnd {

// How far a write has gone when writeFileAtomically returns.
enum class WriteDurability {
    Synced, // on the disk, the folder's entry too: survives a power cut
    Whole,  // left to the system to write out: never torn by a crash of the program
};

// Writes through a temporary file in the same folder ("NAME.tmp-DIGITS"),
// then renames it over the target (syncing the file and the folder unless
// only `Whole`): a crash never leaves a torn file. False when any step fails
// (the old file is then untouched). `mode` applies to the new file. With
// `replace`, the rename is made through it: it may refuse it (false: the
// temporary file goes) or hold a lock across it, so that whatever else takes
// that lock (a removal of the file) comes wholly before the rename or after.
using ReplaceStep = std::function<bool(const std::function<bool()>& rename)>;
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, unsigned mode = 0644,
                         WriteDurability durability = WriteDurability::Synced, const ReplaceStep& replace = {});
// The same, the file's bytes given in pieces written one after another as
// they lie (a header and a picture's pixels: never copied to be joined).
bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::string_view> pieces,
                         unsigned mode = 0644, WriteDurability durability = WriteDurability::Synced,
                         const ReplaceStep& replace = {});
std::optional<std::string> readFile(const std::filesystem::path& path);

// Removes the temporary files that writes interrupted by a crash left under
// `folder` (its subfolders included); the number removed.
std::size_t removeInterruptedWrites(const std::filesystem::path& folder);

// Renames a file that cannot be read as what it should be to
// "NAME.unreadable-yyyyMMdd-HHmmss" (its modification time, UTC), so that the
// next save does not destroy what may still be recovered, and logs it with
// the reason. The new path, or none when the file could not be moved.
std::optional<std::filesystem::path> setAsideUnreadable(const std::filesystem::path& path,
                                                        std::string_view reason = "unreadable");

// A file read whole only when it is at most `maxBytes` long. None when it is
// missing, and none with `problem` (when given) saying why when it is larger,
// is no regular file or cannot be read.
std::optional<std::string> readFileWithin(const std::filesystem::path& path, std::size_t maxBytes,
                                          std::string* problem = nullptr);

// A file's bytes mapped read-only: pages are read as they are touched and
// dropped by the system under pressure, so a large file never waits whole in
// memory. Should someone else cut the file short while it is mapped, what is
// gone reads as zeros and wasCut() tells so, where a read past the new end
// would stop the program (SIGBUS). When no guard is free for the map (a great
// many files mapped at once), the file is read whole instead. Move-only;
// unmapped as it goes.
class MappedFile {
public:
    // None when the file is missing, and none with `problem` (when given)
    // saying why when it is empty, larger than `maxBytes`, no regular file
    // or cannot be mapped (nor read).
    static std::optional<MappedFile> open(const std::filesystem::path& path, std::size_t maxBytes,
                                          std::string* problem = nullptr);
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();
    std::string_view bytes() const { return {data_, size_}; }
    // Whether the file was cut short under its reader, so far: what was read
    // of it is then no whole copy, whatever it looked like.
    bool wasCut() const;

private:
    MappedFile(const char* data, std::size_t size, int guard, std::unique_ptr<char[]> read, bool cut);
    void release();
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    int guard_ = -1;              // the map's slot in the guard
    std::unique_ptr<char[]> read_; // the bytes when read, not mapped
    bool cut_ = false;            // cut short while it was read
};

// One of the app home's own files (settings, preferences, the session
// archive, the keychain...), read whole only when it is at most `maxBytes`
// long. None when it is missing. A file that is larger, is no regular file or
// cannot be read is set aside with the reason and reads as missing too;
// `unusable` (when given) then says so.
std::optional<std::string> readOwnFile(const std::filesystem::path& path, std::size_t maxBytes,
                                       bool* unusable = nullptr);

// Tests: while installed, writeFileAtomically fails for every path the fault
// answers true for, after the temporary file is written and before it would
// replace the target (a crash at the worst moment). Null removes it.
using WriteFault = std::function<bool(const std::filesystem::path&)>;
void setWriteFaultForTesting(WriteFault fault);

// Tests: while installed, called on the opening thread with the path of each
// file MappedFile::open has just mapped (where a test cuts it short, as
// another process might under a reader). Null removes it.
using MapWatch = std::function<void(const std::filesystem::path&)>;
void setMapWatchForTesting(MapWatch watch);

} // namespace fnd
