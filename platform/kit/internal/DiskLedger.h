#pragma once

// What the pictures' disk cache holds, so it keeps within its bound: each
// file's bytes, the least recently used first out. Earlier sessions' files
// are listed once, off the main thread, by when each was last used (its
// modification time, set again at each use); what this session keeps or uses
// meanwhile counts as newer. Leftovers of writes a crash cut are removed as
// they are found. Any thread.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::detail {

class DiskLedger {
public:
    static DiskLedger& shared();

    // Where a removal stands among the others: a write asked before a
    // removal of its file and made after it (on another thread) is refused,
    // so that a late write never brings back a file removed meanwhile.
    using Ticket = std::uint64_t;
    Ticket ticket() const { return removals_.load(std::memory_order_acquire); }
    // Writes `bytes` to `file` (whole or not at all) and keeps it; with
    // `askedAt`, only while the file was not removed since.
    bool write(const std::filesystem::path& file, std::string_view bytes, std::optional<Ticket> askedAt = {});
    // A file of the folder written another way (a download finished, a part
    // set aside), `bytes` long, kept as just used.
    void keep(const std::filesystem::path& file, std::uint64_t bytes);
    // The file was used: last out now, and so at the next session too.
    void use(const std::filesystem::path& file);
    // The file is first out: it has a smaller stand-in.
    void demote(const std::filesystem::path& file);
    // Out of the count without being removed: a part being written again.
    void release(const std::filesystem::path& file);
    void remove(const std::filesystem::path& file);
    // A file's mark: an empty file beside it that tells something of it as
    // long as it is there. It goes out of the bound with its file, never
    // alone, so what it tells is never lost while the file stays; so does
    // what is kept of a file's version ("<file>.version", its part's too).
    static std::filesystem::path markPath(const std::filesystem::path& file);
    bool mark(const std::filesystem::path& file);
    bool marked(const std::filesystem::path& file) const;
    void unmark(const std::filesystem::path& file) { remove(markPath(file)); }
    // Lists what earlier sessions left, once (slow: a thread of its own).
    void list(const std::filesystem::path& folder);
    // The folder went: what is kept from now on is counted afresh.
    void clear(const std::filesystem::path& folder);
    void setLimit(const std::filesystem::path& folder, std::uint64_t bytes);
    // Every file's bytes, listing the folder first when it was not.
    std::uint64_t bytes(const std::filesystem::path& folder);

private:
    struct File {
        std::uint64_t bytes = 0;
        std::list<std::string>::iterator place;
        bool spare = false; // in spare_, not order_
    };

    struct Found {
        std::filesystem::file_time_type used;
        std::string name;
        std::uint64_t bytes = 0;
    };
    static std::vector<Found> readFolder(const std::filesystem::path& folder);
    void merge(const std::filesystem::path& folder, std::vector<Found> found);
    void listLocked(const std::filesystem::path& folder);
    void forget(const std::string& name);
    void add(const std::string& name, std::uint64_t bytes);
    void trim(const std::filesystem::path& folder, const std::string& keep);
    void keepLocked(const std::filesystem::path& file, std::uint64_t bytes);
    bool removedSince(const std::string& name, Ticket ticket) const;

    std::mutex mutex_;
    bool listed_ = false, listing_ = false;
    std::uint64_t generation_ = 0; // the folder cleared
    std::map<std::string, File> files_;
    std::list<std::string> order_; // least recently used first
    // Files with a smaller stand-in, out before any other, in the same order.
    std::list<std::string> spare_;
    std::uint64_t total_ = 0;
    std::uint64_t limit_ = std::uint64_t{256} << 20;
    // Removals counted, and the latest of each file since the floor (a
    // write asked before the floor is refused: the names are not all kept).
    std::atomic<Ticket> removals_{0};
    Ticket floor_ = 0;
    std::map<std::string, Ticket> removedAt_;
};

} // namespace kit::detail
