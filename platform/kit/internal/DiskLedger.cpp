#include "platform/kit/internal/DiskLedger.h"

#include "platform/foundation/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <system_error>
#include <utility>
#include <vector>

namespace kit::detail {

namespace {

// What a write cut by a crash leaves (fnd::writeFileAtomically's name).
bool interruptedWrite(const std::string& name) { return name.find(".tmp-") != std::string::npos; }

constexpr std::string_view kMarkSuffix = ".unchecked";
// What is kept of a picture's version and length (PictureDownloads::versionPath).
constexpr std::string_view kVersionSuffix = ".version";
constexpr std::string_view kPartSuffix = ".part";

// A file that goes with another, never alone.
bool goesWithAnother(const std::string& name)
{
    return name.ends_with(kMarkSuffix) || name.ends_with(kVersionSuffix);
}

// What goes with `name`: its mark and its version, a part's version being its file's.
std::vector<std::string> goingWith(const std::string& name)
{
    std::vector<std::string> with{name + std::string(kMarkSuffix), name + std::string(kVersionSuffix)};
    if (name.ends_with(kPartSuffix))
        with.push_back(name.substr(0, name.size() - kPartSuffix.size()) + std::string(kVersionSuffix));
    return with;
}

// Removals remembered by name: past them the floor rises.
constexpr std::size_t kRemovalsRemembered = 1024;

} // namespace

DiskLedger& DiskLedger::shared()
{
    static auto* ledger = new DiskLedger(); // decode threads may still keep files as the program ends
    return *ledger;
}

bool DiskLedger::write(const std::filesystem::path& file, std::string_view bytes, std::optional<Ticket> askedAt)
{
    // Whole but not synced: a picture lost to a power cut is fetched again,
    // and a sync would stall whoever keeps it.
    if (!askedAt) {
        if (!fnd::writeFileAtomically(file, bytes, 0644, fnd::WriteDurability::Whole))
            return false;
        keep(file, bytes.size());
        return true;
    }
    // Renamed and kept under the lock a removal takes: wholly before it or refused after it.
    const std::string name = file.filename().string();
    return fnd::writeFileAtomically(file, bytes, 0644, fnd::WriteDurability::Whole,
                                    [&](const std::function<bool()>& rename) {
                                        std::lock_guard lock(mutex_);
                                        if (removedSince(name, *askedAt) || !rename())
                                            return false;
                                        keepLocked(file, bytes.size());
                                        return true;
                                    });
}

void DiskLedger::keep(const std::filesystem::path& file, std::uint64_t bytes)
{
    std::lock_guard lock(mutex_);
    keepLocked(file, bytes);
}

void DiskLedger::keepLocked(const std::filesystem::path& file, std::uint64_t bytes)
{
    const std::string name = file.filename().string();
    forget(name);
    // A few bytes that go with their file: the file's own bound them.
    add(name, goesWithAnother(name) ? 0 : bytes);
    trim(file.parent_path(), name);
}

bool DiskLedger::removedSince(const std::string& name, Ticket ticket) const
{
    if (ticket < floor_)
        return true;
    const auto it = removedAt_.find(name);
    return it != removedAt_.end() && it->second > ticket;
}

void DiskLedger::use(const std::filesystem::path& file)
{
    // The time a file was last used is its modification time: the next
    // session lists it in that order.
    ::utimensat(AT_FDCWD, file.c_str(), nullptr, 0);
    std::lock_guard lock(mutex_);
    const auto it = files_.find(file.filename().string());
    if (it != files_.end()) {
        auto& list = it->second.spare ? spare_ : order_;
        list.splice(list.end(), list, it->second.place);
    }
}

void DiskLedger::demote(const std::filesystem::path& file)
{
    std::lock_guard lock(mutex_);
    const auto it = files_.find(file.filename().string());
    if (it != files_.end() && !it->second.spare) {
        spare_.splice(spare_.end(), order_, it->second.place);
        it->second.spare = true;
    }
}

void DiskLedger::release(const std::filesystem::path& file)
{
    std::lock_guard lock(mutex_);
    forget(file.filename().string());
}

void DiskLedger::remove(const std::filesystem::path& file)
{
    {
        // Told before the file goes: a write renamed after this is refused.
        std::lock_guard lock(mutex_);
        const Ticket removal = removals_.load(std::memory_order_relaxed) + 1;
        removals_.store(removal, std::memory_order_release);
        if (removedAt_.size() >= kRemovalsRemembered) {
            removedAt_.clear();
            floor_ = removal;
        }
        removedAt_[file.filename().string()] = removal;
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    release(file);
}

std::filesystem::path DiskLedger::markPath(const std::filesystem::path& file)
{
    auto mark = file;
    mark += kMarkSuffix;
    return mark;
}

bool DiskLedger::mark(const std::filesystem::path& file) { return write(markPath(file), {}); }

bool DiskLedger::marked(const std::filesystem::path& file) const
{
    struct stat info {};
    return ::stat(markPath(file).c_str(), &info) == 0;
}

void DiskLedger::list(const std::filesystem::path& folder)
{
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (listed_ || listing_)
            return;
        listing_ = true;
        generation = generation_;
    }
    // Read without the lock: whoever keeps a file meanwhile never waits for it.
    auto found = readFolder(folder);
    std::lock_guard lock(mutex_);
    if (generation != generation_)
        return; // the folder went meanwhile
    listing_ = false;
    if (!listed_)
        merge(folder, std::move(found));
}

void DiskLedger::listLocked(const std::filesystem::path& folder)
{
    if (!listed_)
        merge(folder, readFolder(folder));
}

std::vector<DiskLedger::Found> DiskLedger::readFolder(const std::filesystem::path& folder)
{
    std::vector<Found> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError, sizeError, timeError;
        if (!it->is_regular_file(typeError) || typeError)
            continue;
        if (interruptedWrite(name)) {
            std::error_code removeError;
            std::filesystem::remove(it->path(), removeError);
            continue;
        }
        const auto size = it->file_size(sizeError);
        const auto used = it->last_write_time(timeError);
        if (!sizeError && !timeError)
            found.push_back({used, name, size});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.used < b.used; });
    return found;
}

void DiskLedger::merge(const std::filesystem::path& folder, std::vector<Found> found)
{
    listed_ = true;
    // Before any kept this session, which are newer, in the order of their use.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (files_.count(it->name))
            continue;
        const std::uint64_t bytes = goesWithAnother(it->name) ? 0 : it->bytes;
        order_.push_front(it->name);
        files_[it->name] = {bytes, order_.begin(), false};
        total_ += bytes;
    }
    trim(folder, {});
}

void DiskLedger::clear(const std::filesystem::path& folder)
{
    std::lock_guard lock(mutex_);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    files_.clear();
    order_.clear();
    spare_.clear();
    total_ = 0;
    listed_ = listing_ = false;
    ++generation_;
    // A write asked before the folder went is refused.
    floor_ = removals_.load(std::memory_order_relaxed) + 1;
    removals_.store(floor_, std::memory_order_release);
    removedAt_.clear();
}

void DiskLedger::setLimit(const std::filesystem::path& folder, std::uint64_t bytes)
{
    std::lock_guard lock(mutex_);
    limit_ = bytes;
    trim(folder, {});
}

std::uint64_t DiskLedger::bytes(const std::filesystem::path& folder)
{
    std::lock_guard lock(mutex_);
    listLocked(folder);
    return total_;
}

void DiskLedger::forget(const std::string& name)
{
    const auto it = files_.find(name);
    if (it == files_.end())
        return;
    total_ -= it->second.bytes;
    (it->second.spare ? spare_ : order_).erase(it->second.place);
    files_.erase(it);
}

void DiskLedger::add(const std::string& name, std::uint64_t bytes)
{
    order_.push_back(name);
    files_[name] = {bytes, std::prev(order_.end()), false};
    total_ += bytes;
}

// The spare files go, then the least recently used, until the rest fit;
// `keep` (just kept) stays. A mark or a version goes with its file.
void DiskLedger::trim(const std::filesystem::path& folder, const std::string& keep)
{
    for (auto* list : {&spare_, &order_}) {
        auto it = list->begin();
        while (total_ > limit_ && it != list->end()) {
            if (*it == keep || goesWithAnother(*it)) {
                ++it;
                continue;
            }
            const std::string name = *it++;
            std::vector<std::string> gone = goingWith(name);
            gone.insert(gone.begin(), name);
            for (const std::string& each : gone) {
                if (it != list->end() && *it == each)
                    ++it;
                std::error_code ec;
                std::filesystem::remove(folder / each, ec);
                forget(each);
            }
        }
    }
}

} // namespace kit::detail
