/*
 * Replaces files through a temporary sibling and reads them whole or mapped, with a size limit in
 * all readers but the plainest. A write goes to the temporary name, is flushed if asked, and only
 * then renamed over the target; what a crash leaves behind is found again by that name. The
 * limited readers answer in two parts: no value with an empty problem means the file is missing,
 * while a problem text means it is there but unusable. That difference decides whether a file is
 * set aside under a new name. Two process-wide test hooks can step in before the rename and after
 * a mapping.
 */
#include "platform/foundation/FileIO.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/internal/MapGuard.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <utility>

namespace fnd {

namespace {
// Shared by the writer and isTemporaryName, so that a cleanup finds exactly the form of name that
// a write makes.
constexpr std::string_view kTemporaryMark = ".tmp-";

// No lock guards this hook, unlike the map watch, so it must not be changed while another thread
// is writing a file.
WriteFault& writeFault()
{
    static WriteFault fault;
    return fault;
}

// Takes the last mark in the name and wants something before it and only digits after it:
// "a.json.tmp-123" matches, while ".tmp-123" (mark at 0), "a.tmp-" (no digits) and "a.tmp-1x" do
// not.
bool isTemporaryName(const std::string& name)
{
    const auto at = name.rfind(kTemporaryMark);
    if (at == std::string::npos || at == 0)
        return false;
    const auto digits = std::string_view(name).substr(at + kTemporaryMark.size());
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A renamed entry survives power loss only once its folder is synced.
void syncFolder(const std::filesystem::path& folder)
{
    // The parent path of a bare file name is empty, which here means the working directory.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
        logWarning("could not sync the folder " + folder.string());
    if (fd >= 0)
        ::close(fd);
}
} // namespace

void setWriteFaultForTesting(WriteFault fault) { writeFault() = std::move(fault); }

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, unsigned mode,
                         WriteDurability durability, const ReplaceStep& replace)
{
    // The span points at this function's own parameter, which lives until the call returns, so
    // nothing is copied.
    return writeFileAtomically(path, std::span<const std::string_view>(&bytes, 1), mode, durability, replace);
}

bool writeFileAtomically(const std::filesystem::path& path, std::span<const std::string_view> pieces, unsigned mode,
                         WriteDurability durability, const ReplaceStep& replace)
{
    const bool synced = durability == WriteDurability::Synced;
    std::error_code ec;
    // An error here is not looked at: if the folder is still missing, opening the temporary file
    // fails and the write returns false.
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    std::random_device rd;
    auto tmp = path;
    // Appended to the full target path, so both names lie in one folder and the rename never has
    // to cross file systems, where it would fail.
    tmp += std::string(kTemporaryMark) + std::to_string(rd());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    bool ok = true;
    for (const std::string_view bytes : pieces) {
        const char* p = bytes.data();
        std::size_t left = bytes.size();
        // A write may take fewer bytes than asked, so the rest is offered again: of 10 bytes with
        // 6 taken, p moves on by 6 and left becomes 4.
        while (ok && left > 0) {
            const ssize_t n = ::write(fd, p, left);
            if (n <= 0) {
                ok = false;
                break;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    // The bytes must reach the disk before the rename does; otherwise a power cut could leave the
    // target's name on a file whose contents were never written.
    ok = ok && (!synced || ::fsync(fd) == 0);
    // The close stands first in the condition so that the descriptor is released even when an
    // earlier step failed; a failing close fails the write too.
    ok = ::close(fd) == 0 && ok;
    if (ok && writeFault() && writeFault()(path))
        ok = false;
    if (ok) {
        const auto rename = [&] { return ::rename(tmp.c_str(), path.c_str()) == 0; };
        // The answer of `replace` is taken as the result, so it must be true only if it called the
        // rename and that succeeded. After false the temporary file is removed.
        ok = replace ? replace(rename) : rename();
    }
    // Passing `ec` keeps a failed removal from throwing. A folder that cannot be synced is only
    // logged: the target is already replaced, so the result stays true.
    if (!ok)
        std::filesystem::remove(tmp, ec);
    else if (synced)
        syncFolder(path.parent_path());
    return ok;
}

// A temporary file still being written looks the same as one left behind, so this must not run
// over a folder while writes into it are under way.
std::size_t removeInterruptedWrites(const std::filesystem::path& folder)
{
    std::size_t removed = 0;
    std::error_code ec;
    namespace fs = std::filesystem;
    // An error in the walk itself ends it, and the count so far is returned; a missing folder
    // gives 0.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        // Kept apart from `ec`, which the loop condition reads: one entry that cannot be examined
        // or removed must not end the walk.
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || !isTemporaryName(it->path().filename().string()))
            continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError))
            ++removed;
    }
    if (removed > 0)
        logInfo("removed " + std::to_string(removed) + " temporary file(s) of interrupted writes");
    return removed;
}

std::optional<std::filesystem::path> setAsideUnreadable(const std::filesystem::path& path, std::string_view reason)
{
    struct stat info {};
    // The current time stands in when the file's own cannot be read.
    const TimeInterval modified = ::stat(path.c_str(), &info) == 0 ? static_cast<TimeInterval>(info.st_mtime) : now();
    const std::string stamp = DateFormatter("yyyyMMdd-HHmmss", TimeZone::utc()).string(modified);
    auto aside = path;
    aside += ".unreadable-" + stamp;
    // A rename would silently replace an earlier file set aside with the same stamp, so a taken
    // name gets "-2", then "-3" and so on.
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = path;
        aside += ".unreadable-" + stamp + "-" + std::to_string(n);
    }
    const std::string what = "unreadable file " + path.string() + " (" + std::string(reason) + ")";
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        logWarning(what + " could not be set aside");
        return std::nullopt;
    }
    logWarning(what + " set aside as " + aside.filename().string());
    return aside;
}

namespace {
std::mutex mapWatchMutex;

// The caller must hold mapWatchMutex while it uses the reference.
MapWatch& mapWatch()
{
    static MapWatch watch;
    return watch;
}

// Reads exactly `size` bytes at `offset`, fewer where the file ends before: how many.
std::optional<std::size_t> readAt(int fd, char* into, std::size_t size, off_t offset)
{
    // Goes on after short reads and interruptions until the size is reached or the file ends.
    // Asked for 10 bytes of a file that now has 6, it gets 6, then 0, and returns 6; only a real
    // read error gives none.
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, into + got, size - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}
} // namespace

void setMapWatchForTesting(MapWatch watch)
{
    std::lock_guard lock(mapWatchMutex);
    mapWatch() = std::move(watch);
}

std::optional<MappedFile> MappedFile::open(const std::filesystem::path& path, std::size_t maxBytes,
                                           std::string* problem)
{
    auto refuse = [&](std::string reason) -> std::optional<MappedFile> {
        if (problem)
            *problem = std::move(reason);
        return std::nullopt;
    };
    if (problem)
        problem->clear();
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang here, before the
    // check for a regular file could refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A missing file leaves `problem` empty, which is how a caller tells it from one that was
        // refused.
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        return refuse(std::strerror(errno));
    }
    struct stat info {};
    std::optional<MappedFile> mapped;
    // Asks the open descriptor, not the path, so the file measured is the one mapped even if the
    // name is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        mapped = refuse(std::strerror(errno));
    } else if (!S_ISREG(info.st_mode)) {
        mapped = refuse("not a regular file");
    } else if (info.st_size <= 0) {
        mapped = refuse("empty");
    } else if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        mapped = refuse("larger than " + std::to_string(maxBytes) + " bytes");
    } else {
        const auto size = static_cast<std::size_t>(info.st_size);
        void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        // Not called after a failed map, which also leaves errno as mmap set it for the message
        // below.
        const int guard = data == MAP_FAILED ? -1 : internal::guardMap(data, size);
        if (data == MAP_FAILED) {
            mapped = refuse(std::strerror(errno));
        } else if (guard >= 0) {
            // Read in order, most of it once.
            ::madvise(data, size, MADV_SEQUENTIAL);
            mapped = MappedFile(static_cast<const char*>(data), size, guard, nullptr, false);
        } else {
            // Unguarded, a cut would stop the program: read it whole (a
            // short read is a cut; the rest reads as zeros, as it would mapped).
            ::munmap(data, size);
            auto read = std::make_unique_for_overwrite<char[]>(size);
            if (const auto got = readAt(fd, read.get(), size, 0)) {
                std::memset(read.get() + *got, 0, size - *got);
                // Taken before the call because the order in which arguments are evaluated is not
                // fixed: `read` might already be moved from when its pointer is asked for.
                const char* bytes = read.get();
                mapped = MappedFile(bytes, size, -1, std::move(read), *got < size);
            } else {
                mapped = refuse(std::strerror(errno));
            }
        }
    }
    ::close(fd);
    // Only a guarded map is announced, not a file read whole. The hook is copied under the lock
    // and called outside it, so it may itself open a map or change the hook without a deadlock.
    if (mapped && mapped->guard_ >= 0) {
        MapWatch watch;
        {
            std::lock_guard lock(mapWatchMutex);
            watch = mapWatch();
        }
        if (watch)
            watch(path);
    }
    return mapped;
}

MappedFile::MappedFile(const char* data, std::size_t size, int guard, std::unique_ptr<char[]> read, bool cut)
    : data_(data), size_(size), guard_(guard), read_(std::move(read)), cut_(cut)
{
}

// The bytes stay at the same address, mapped or read, so views taken from `other` remain valid as
// long as the new owner holds them. `other` is left empty with no guard, and its destructor then
// unmaps nothing.
MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      guard_(std::exchange(other.guard_, -1)), read_(std::move(other.read_)), cut_(std::exchange(other.cut_, false))
{
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept
{
    // Assigning an object to itself would otherwise release the very bytes it is meant to keep.
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        guard_ = std::exchange(other.guard_, -1);
        read_ = std::move(other.read_);
        cut_ = std::exchange(other.cut_, false);
    }
    return *this;
}

MappedFile::~MappedFile() { release(); }

void MappedFile::release()
{
    internal::unguardMap(std::exchange(guard_, -1)); // before the range can be another's
    // Bytes that were read belong to `read_` and must not be given to munmap. Since the fields are
    // cleared below, a second call does nothing.
    if (data_ && !read_)
        ::munmap(const_cast<char*>(data_), size_);
    read_.reset();
    data_ = nullptr;
    size_ = 0;
}

// A cut can come at any moment while the file is mapped, so ask after the bytes have been used,
// not before.
bool MappedFile::wasCut() const { return cut_ || internal::mapWasCut(guard_); }

// Unlike MappedFile::open, this accepts an empty file and returns an empty string.
std::optional<std::string> readFileWithin(const std::filesystem::path& path, std::size_t maxBytes,
                                          std::string* problem)
{
    auto refuse = [&](std::string reason) -> std::optional<std::string> {
        if (problem)
            *problem = std::move(reason);
        return std::nullopt;
    };
    if (problem)
        problem->clear();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        return refuse(std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode))
        return refuse("not a regular file");
    const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return refuse(tooLarge);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return refuse(std::strerror(errno));
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    std::string failure;
    // Reads to the end of the file, not to the measured size. With a limit of 100, a file measured
    // at 90 that has grown to 110 is refused, not returned cut off at the limit.
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Saved at once, as the close below may change errno.
            failure = std::strerror(errno);
            break;
        }
        if (n == 0)
            break;
        // It may have grown since it was measured.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            failure = tooLarge;
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!failure.empty())
        return refuse(std::move(failure));
    return bytes;
}

std::optional<std::string> readOwnFile(const std::filesystem::path& path, std::size_t maxBytes, bool* unusable)
{
    std::string problem;
    auto bytes = readFileWithin(path, maxBytes, &problem);
    // An empty problem covers both success and a missing file; neither is unusable, and neither is
    // set aside.
    if (unusable)
        *unusable = !problem.empty();
    // The result is none even if the file cannot be moved, in which case it stays in place and the
    // next call meets it again.
    if (!problem.empty())
        setAsideUnreadable(path, problem);
    return bytes;
}

// Has no size limit and gives no reason for a failure; an empty file gives an empty string, not
// none.
std::optional<std::string> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

} // namespace fnd
