#include "platform/kit/internal/PictureDownloads.h"
#include "platform/kit/internal/DiskLedger.h"
#include "platform/kit/internal/HtmlPage.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/FileThread.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/net/Download.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/net/Request.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace kit::detail {

namespace {

fnd::Error urlFailure(long code, std::string message)
{
    return fnd::Error{std::string(net::kURLErrorDomain), code, std::move(message)};
}

std::string hostOf(const std::string& url)
{
    const auto scheme = url.find("://");
    if (scheme == std::string::npos)
        return {};
    const auto start = scheme + 3;
    const auto end = url.find_first_of("/?#", start);
    std::string host = fnd::asciiLowercase(url.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (const auto at = host.rfind('@'); at != std::string::npos)
        host.erase(0, at + 1);
    return host;
}

bool visibleText(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

// The address as the web pages send theirs (what pages leave unencoded,
// such as a space, encoded); empty when it is no http or https address.
std::string addressToSend(const std::string& url)
{
    std::string address = resolveWebAddress({}, url);
    return !hostOf(address).empty() && visibleText(address) ? address : std::string();
}

// Seconds since 1970 of an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT").
std::optional<double> httpDate(const std::string& text)
{
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    char month[4] = {};
    if (std::sscanf(text.c_str(), "%*3s, %2d %3s %4d %2d:%2d:%2d GMT", &tm.tm_mday, month, &tm.tm_year, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec) != 6)
        return std::nullopt;
    const auto found = std::find_if(std::begin(kMonths), std::end(kMonths),
                                    [&](const char* name) { return std::strcmp(name, month) == 0; });
    if (found == std::end(kMonths))
        return std::nullopt;
    tm.tm_mon = static_cast<int>(found - std::begin(kMonths));
    tm.tm_year -= 1900;
    return static_cast<double>(::timegm(&tm));
}

// The decimal number at the front of `text` (at most 18 digits), taken off it.
std::optional<std::uint64_t> takeNumber(std::string_view& text)
{
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits == 0 || digits > 18)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text.substr(0, digits))
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    text.remove_prefix(digits);
    return value;
}

bool takeText(std::string_view& text, std::string_view word)
{
    if (!text.starts_with(word))
        return false;
    text.remove_prefix(word.size());
    return true;
}

// A reply's Content-Range: "bytes first-last/total", or "bytes */total"
// (no range: the whole file's length alone).
struct ContentRange {
    std::optional<std::uint64_t> first, last;
    std::uint64_t total = 0;
};

std::optional<ContentRange> contentRange(const net::HeaderList& headers)
{
    const std::string field = headers.get("Content-Range").value_or("");
    std::string_view text = field;
    ContentRange range;
    if (!takeText(text, "bytes "))
        return std::nullopt;
    if (!takeText(text, "*")) {
        range.first = takeNumber(text);
        if (!range.first || !takeText(text, "-") || !(range.last = takeNumber(text)) || *range.last < *range.first)
            return std::nullopt;
    }
    const auto total = takeText(text, "/") ? takeNumber(text) : std::nullopt;
    if (!total || !text.empty())
        return std::nullopt;
    range.total = *total;
    return range;
}

using KeptVersion = PictureDownloads::KeptVersion;

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

using PartStep = PictureDownloads::PartStep;

std::function<void(PartStep, std::size_t)>& partObserver()
{
    static auto* observer = new std::function<void(PartStep, std::size_t)>();
    return *observer;
}

void told(PartStep step, std::size_t bytes = 0)
{
    if (const auto& observer = partObserver())
        observer(step, bytes);
}

// Bytes on their way to a part, in blocks of one size that go back and
// forth between the threads: what waits for the disk holds no more than
// itself, where a growing buffer would hold twice as much, then leave its
// copies to the allocator. Each block is a mapping of its own: written and
// let go, its memory is the system's at once, where the allocator would
// keep it a second for the thread that made it, under the decode that
// follows a picture's last bytes.
struct PartBlock {
    static constexpr std::size_t kBytes = std::size_t{64} << 10;
    struct Unmap {
        void operator()(char* bytes) const { ::munmap(bytes, kBytes); }
    };
    std::unique_ptr<char[], Unmap> bytes;
    std::size_t size = 0;

    // Empty when the system has no memory for it. Its pages are taken at
    // once, in one pass of the system's, not a fault at a time where the
    // bytes are copied in (a mapping and its faults cost a millisecond a MB
    // under some hypervisors: made on the main thread, they held it for
    // tens of ms while a picture of a few MB arrived at link speed).
    static PartBlock make()
    {
        void* mapped =
            ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (mapped == MAP_FAILED)
            return {};
        told(PartStep::Map, kBytes);
        return {std::unique_ptr<char[], Unmap>(static_cast<char*>(mapped)), 0};
    }
};

// One attempt's part: its file is touched on the parts' thread alone.
struct PartFile {
    PartFile(PictureDownloads::Id id, std::filesystem::path file) : id(id), file(std::move(file)) {}
    const PictureDownloads::Id id;
    const std::filesystem::path file; // the whole picture's
    int fd = -1;             // open for writing and locked
    std::uint64_t bytes = 0; // in the file
    std::atomic<int> failed{0}; // the errno of a write or cut that failed
    // Its version is on the disk, beside it: it may be kept to go on from.
    std::atomic<bool> versionKept{false};
    // With the writer's mutex: bytes not yet on the disk, the first of them
    // in `waiting` (the rest being written), and whether the download is held.
    std::vector<PartBlock> waiting;
    std::size_t queued = 0;
    bool held = false;
};

// Parts are opened, written, cut, made files and closed here, one step
// after another in the order asked: the disk takes its time on this thread
// (closing a part rewritten in place flushes it: milliseconds, and hundreds
// under load), never where input waits. One thread keeps every part's
// steps in order, so a part set aside is closed, its lock gone, before its
// name is opened again. A step posts what the main thread needs to know.
class PartWriter {
public:
    using Job = std::function<void()>;
    // A download's bytes waiting for the disk at most: past them it is held
    // (the transport reads nothing more) until half of them are written.
    static constexpr std::size_t kWaitingBytes = std::size_t{2} << 20;

    void submit(Job job) { thread_.submit(std::move(job)); }

    // False once a step of the part failed: the download fails.
    bool write(const std::shared_ptr<PartFile>& part, std::string_view bytes)
    {
        if (part->failed)
            return false;
        bool first = false;
        {
            std::lock_guard lock(mutex_);
            first = part->waiting.empty();
            while (!bytes.empty()) {
                if (part->waiting.empty() || part->waiting.back().size == PartBlock::kBytes) {
                    PartBlock fresh = freshBlock();
                    if (!fresh.bytes) {
                        part->failed = ENOMEM;
                        return false;
                    }
                    part->waiting.push_back(std::move(fresh));
                }
                PartBlock& block = part->waiting.back();
                const std::size_t n = std::min(bytes.size(), PartBlock::kBytes - block.size);
                std::memcpy(block.bytes.get() + block.size, bytes.data(), n);
                block.size += n;
                part->queued += n;
                bytes.remove_prefix(n);
            }
        }
        // Bytes added to a waiting write go with it, still before any step
        // asked after them.
        if (first)
            submit([this, part] { flush(*part); });
        return true;
    }

    bool cut(const std::shared_ptr<PartFile>& part, std::uint64_t length)
    {
        if (part->failed)
            return false;
        submit([part, length] {
            if (part->fd < 0 || part->failed)
                return;
            if (::ftruncate(part->fd, static_cast<off_t>(length)) != 0 ||
                ::lseek(part->fd, static_cast<off_t>(length), SEEK_SET) < 0)
                part->failed = errno;
            else
                part->bytes = length;
            told(PartStep::Cut);
        });
        return true;
    }

    // Whether the download may take another piece; when not, it is held,
    // and resumed from here once the disk has caught up, or once blocks
    // are mapped for it here: the main thread copies into blocks made
    // before, never maps one.
    bool ready(const std::shared_ptr<PartFile>& part)
    {
        std::size_t queued = 0;
        bool stock = false;
        {
            std::lock_guard lock(mutex_);
            if (part->queued < kWaitingBytes && (roomLocked(*part) >= kPieceRoom || unmade_))
                return true;
            part->held = true;
            queued = part->queued;
            stock = queued < kWaitingBytes;
        }
        told(PartStep::Held, queued);
        if (stock)
            submit([this, part] {
                restock();
                std::lock_guard lock(mutex_);
                resumeIfDue(*part);
            });
        return false;
    }

    // On the parts' thread, once a part is closed.
    void releaseSpare()
    {
        std::vector<PartBlock> spare;
        std::lock_guard lock(mutex_);
        spare.swap(spare_);
    }

    void settle() { thread_.settle(); }

    // Every step asked is taken, then the thread ends; the next one starts it again.
    void stop() { thread_.stop(); }

private:
    void flush(PartFile& part);

    // A piece the transport hands over (a decoder's at most) fits in this
    // much room without a block mapped on the main thread.
    static constexpr std::size_t kPieceRoom = 2 * PartBlock::kBytes;

    // With the mutex held: the bytes the part can take in blocks made.
    std::size_t roomLocked(const PartFile& part) const
    {
        const std::size_t last =
            part.waiting.empty() || part.waiting.back().size == PartBlock::kBytes ? 0
                                                                                   : PartBlock::kBytes - part.waiting.back().size;
        return last + spare_.size() * PartBlock::kBytes;
    }

    // On the parts' thread: spare blocks made up to their number.
    void restock()
    {
        std::size_t wanted = 0;
        {
            std::lock_guard lock(mutex_);
            wanted = kSpareBlocks - std::min(kSpareBlocks, spare_.size());
        }
        std::vector<PartBlock> made;
        while (made.size() < wanted) {
            PartBlock block = PartBlock::make();
            if (!block.bytes)
                break;
            made.push_back(std::move(block));
        }
        std::lock_guard lock(mutex_);
        // None to be had: the next write maps its own, or fails the download.
        unmade_ = made.size() < wanted;
        for (PartBlock& block : made)
            if (spare_.size() < kSpareBlocks)
                spare_.push_back(std::move(block));
    }

    // With the mutex held: a held download goes on once the disk caught up
    // and blocks wait for its bytes (or none could be made: its write tells).
    void resumeIfDue(PartFile& part);

    // With the mutex held.
    PartBlock freshBlock()
    {
        if (spare_.empty())
            return PartBlock::make();
        PartBlock block = std::move(spare_.back());
        spare_.pop_back();
        block.size = 0;
        return block;
    }

    std::mutex mutex_; // the blocks'
    // Blocks for the next bytes, written ones or made ahead on the parts' thread:
    // as many as a disk keeping up needs.
    static constexpr std::size_t kSpareBlocks = 8;
    std::vector<PartBlock> spare_;
    bool unmade_ = false; // the last blocks asked of the system were refused
    fnd::FileThread thread_;
};

PartWriter& partWriter()
{
    static auto* writer = new PartWriter();
    return *writer;
}

// On the parts' thread. The lock goes with it, and the blocks kept for more
// bytes go back to the system before the picture is decoded.
void closePart(PartFile& part)
{
    if (part.fd >= 0) {
        ::close(std::exchange(part.fd, -1));
        told(PartStep::Close);
    }
    partWriter().releaseSpare();
}

struct Download {
    PictureFetch fetch;
    std::string address; // as it goes out
    std::string host;
    std::uint64_t order = 0; // first asked, first served among equals
    bool askedAgain = false; // asked again at once after a reply broken before its body
    double waitedForPart = 0; // seconds another program held its part
    // What follows is of one attempt.
    bool active = false;
    net::DownloadId transfer = 0;
    std::shared_ptr<PartFile> part; // this attempt's, from its start until set aside
    bool partOpened = false;    // held by this attempt: what it keeps of the part is its own to tell
    fnd::RunLoop::TaskId partWait = 0; // looking again at a part another program writes
    std::uint64_t resumedFrom = 0; // bytes of the part not asked again
    std::uint64_t written = 0;  // bytes in the part
    std::uint64_t arrived = 0;  // bytes of this reply's body
    std::uint64_t total = 0;    // the whole file's bytes, when a reply told them
    std::string version;        // what the server names this version by
    std::string start;          // its first bytes, until they told its size
    int status = 0;
    bool answered = false, keepable = false, sized = false, refused = false, tooLarge = false, failedWrite = false;
    bool inCallback = false, cancelled = false, again = false;
    bool lengthMalformed = false; // its Content-Length named no one length
    std::string why; // what went wrong, for the log
};

// The same download, to be tried again from its start.
void restart(Download& d)
{
    Download fresh{std::move(d.fetch), std::move(d.address), std::move(d.host), d.order, d.askedAgain, d.waitedForPart};
    d = std::move(fresh);
}

std::map<PictureDownloads::Id, Download>& downloads()
{
    static auto* all = new std::map<PictureDownloads::Id, Download>();
    return *all;
}

void pump();
void activate(PictureDownloads::Id id, Download& d);

// The download `part` is of, while it is still that download's attempt.
Download* attemptOf(const std::shared_ptr<PartFile>& part)
{
    auto it = downloads().find(part->id);
    return it != downloads().end() && it->second.part == part ? &it->second : nullptr;
}

// Ordered once the run loop comes back: a view asking for its picture has
// its place on a screen by then (a cell is given its row before it is shown).
void pumpSoon()
{
    static bool due = false;
    if (std::exchange(due, true))
        return;
    fnd::RunLoop::main().post([] {
        due = false;
        pump();
    });
}

// What arrived stays beside the file for the next time, when the server
// named its version; otherwise it is of no use. A part this download does
// not hold is another program's: left alone. One opened but not yet asked
// from is left as it was.
void setPartAside(Download& d)
{
    if (!d.part)
        return;
    const bool opened = d.partOpened, keepable = d.keepable && !d.tooLarge;
    partWriter().submit([part = std::exchange(d.part, nullptr), opened, keepable] {
        if (part->fd < 0)
            return;
        const auto path = PictureDownloads::partPath(part->file);
        if (!opened || (keepable && part->versionKept && part->bytes > 0)) {
            DiskLedger::shared().keep(path, part->bytes);
        } else {
            DiskLedger::shared().remove(path);
            DiskLedger::shared().remove(PictureDownloads::versionPath(part->file));
        }
        closePart(*part); // only now may another program write it
    });
}

// Bytes written resume a download held for them, once half are on the disk.
void PartWriter::resumeIfDue(PartFile& part)
{
    if (!part.held || part.queued > kWaitingBytes / 2)
        return;
    part.held = false;
    fnd::RunLoop::main().post([id = part.id] {
        auto it = downloads().find(id);
        if (it != downloads().end() && it->second.transfer)
            net::resumeDownload(it->second.transfer);
    });
}

void PartWriter::flush(PartFile& part)
{
    std::vector<PartBlock> blocks;
    {
        std::lock_guard lock(mutex_);
        blocks.swap(part.waiting);
    }
    std::size_t size = 0;
    for (const PartBlock& block : blocks)
        size += block.size;
    if (part.fd >= 0 && !part.failed) {
        told(PartStep::Write, size);
        for (const PartBlock& block : blocks) {
            if (!writeAll(part.fd, {block.bytes.get(), block.size})) {
                part.failed = errno ? errno : EIO;
                break;
            }
            part.bytes += block.size;
        }
    }
    {
        std::lock_guard lock(mutex_);
        part.queued -= size;
        for (PartBlock& block : blocks)
            if (spare_.size() < kSpareBlocks)
                spare_.push_back(std::move(block));
    }
    blocks.clear();
    restock();
    std::lock_guard lock(mutex_);
    resumeIfDue(part);
}

// Off the network: its part kept, the transfer ended (never from inside
// one of its own calls: the transport ends it itself then).
void stop(Download& d)
{
    if (d.partWait)
        fnd::RunLoop::main().cancel(std::exchange(d.partWait, 0));
    if (d.transfer && !d.inCallback)
        net::cancelDownload(std::exchange(d.transfer, 0));
    // One still waiting has touched nothing.
    if (std::exchange(d.active, false))
        setPartAside(d);
}

void finish(PictureDownloads::Id id, std::optional<fnd::Error> error)
{
    auto& all = downloads();
    auto it = all.find(id);
    if (it == all.end())
        return;
    auto done = std::move(it->second.fetch.done);
    all.erase(it);
    pump();
    if (done)
        done(std::move(error));
}

// Ends it from the run loop, with one line in the log: the caller may be
// ordering downloads.
void failSoon(PictureDownloads::Id id, Download& d, fnd::Error error)
{
    fnd::logWarning("a picture's download failed (" + d.why + "): " + fnd::redactURL(d.fetch.url));
    fnd::RunLoop::main().post([id, error = std::move(error)] { finish(id, error); });
}

// A status whose reply brings a picture: a success with content.
bool bringsPicture(int status) { return status >= 200 && status <= 299 && status != 204 && status != 205; }

// The part's version kept beside it, or removed when it names none, on the
// parts' thread before the part's next step; until it is there, the part
// is not kept to go on from.
void keepVersionSoon(const Download& d, bool keep)
{
    const auto askedAt = DiskLedger::shared().ticket();
    partWriter().submit([part = d.part, kept = KeptVersion{d.version, d.total}, keep, askedAt] {
        part->versionKept = keep && PictureDownloads::keepVersion(part->file, kept, askedAt);
        if (!keep)
            DiskLedger::shared().remove(PictureDownloads::versionPath(part->file));
    });
}

// Whether a Content-Length names one length: digits, alone or repeated
// (the field sent twice). Lengths that differ leave the body's end a guess.
bool oneLength(const std::string& field)
{
    const auto values = fnd::split(field, ",");
    return std::all_of(values.begin(), values.end(), [&](const std::string& value) {
        const std::string digits = fnd::trimBytes(value, " \t");
        return !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos &&
               digits == fnd::trimBytes(values.front(), " \t");
    });
}

// The reply's status and fields, before its first byte is kept.
bool answer(Download& d, const net::DownloadHead& head)
{
    d.status = head.status;
    if (!bringsPicture(head.status)) {
        d.why = "status " + std::to_string(head.status);
        return false; // its body is no picture
    }
    const net::HeaderList& headers = head.headers;
    d.lengthMalformed = headers.has("Content-Length") && !oneLength(*headers.get("Content-Length"));
    const std::string version = PictureDownloads::versionOf(headers);
    const bool identity = fnd::asciiLowercase(headers.get("Content-Encoding").value_or("identity")) == "identity";
    if (d.resumedFrom > 0) {
        // Only the rest of the version kept goes on from the part: a range
        // from where the part ends to the end of a whole as long as the one
        // it began (a server ignoring If-Range sends another file's). The
        // whole (sent again, or another version) replaces it.
        const auto range = contentRange(headers);
        const bool rest = head.status == 206 && identity && (!headers.has("ETag") || version == d.version) && range &&
                          range->first == d.resumedFrom && *range->last + 1 == range->total &&
                          (d.total == 0 || range->total == d.total);
        if (!rest) {
            if (head.status != 200) {
                d.again = true; // a part of something else: asked again whole
                d.why = "a range that does not go on from the part";
                return false;
            }
            d.resumedFrom = 0;
            d.written = 0;
            d.total = 0;
            d.start.clear();
            d.sized = false;
        } else if (d.total == 0) {
            d.total = range->total;
            keepVersionSoon(d, true);
        }
    } else if (head.status == 206) {
        d.why = "a part never asked for";
        return false; // no picture
    }
    if (d.resumedFrom == 0) {
        d.version = version;
        // Parts count bytes of the file itself, never of an encoded form.
        const auto length = identity ? headers.get("Content-Length") : std::nullopt;
        d.total = length ? std::strtoull(length->c_str(), nullptr, 10) : 0;
        d.keepable = !version.empty() && identity;
        keepVersionSoon(d, d.keepable);
    }
    if (d.total > kMaxPictureBytes) {
        d.tooLarge = true;
        return false;
    }
    if (!partWriter().cut(d.part, d.written)) {
        d.failedWrite = true;
        return false;
    }
    return true;
}

bool received(PictureDownloads::Id id, const net::DownloadHead& head, std::string_view piece)
{
    auto it = downloads().find(id);
    if (it == downloads().end())
        return false;
    Download& d = it->second;
    if (d.cancelled)
        return false;
    if (!std::exchange(d.answered, true) && !answer(d, head))
        return false;
    if (!bringsPicture(d.status))
        return false;
    // The bound holds for the file's own bytes, inflated when they came encoded.
    if (d.written + piece.size() > kMaxPictureBytes) {
        d.tooLarge = true;
        return false;
    }
    if (!partWriter().write(d.part, piece)) {
        d.failedWrite = true;
        return false;
    }
    d.written += piece.size();
    d.arrived += piece.size();
    if (d.sized || !d.fetch.header)
        return true;
    d.start.append(piece.substr(0, kHeaderBytes - std::min(kHeaderBytes, d.start.size())));
    // Whoever waits may stop it from here: the transport ends it on the way back.
    d.inCallback = true;
    const PictureHeader told = d.fetch.header(d.start);
    it = downloads().find(id);
    if (it == downloads().end())
        return false;
    Download& still = it->second;
    still.inCallback = false;
    if (still.cancelled)
        return false;
    still.sized = told != PictureHeader::Unknown || still.start.size() >= kHeaderBytes;
    if (still.sized)
        std::string().swap(still.start);
    if (told == PictureHeader::Refused) {
        still.refused = true;
        return false;
    }
    return true;
}

// A 416 naming the part's own size as the whole file's: the part is the
// whole (its reply's chunks lacked only their end).
bool partIsWhole(const Download& d, const net::HeaderList& headers)
{
    const auto range = contentRange(headers);
    return range && !range->first && range->total == d.resumedFrom && (d.total == 0 || d.total == d.resumedFrom) &&
           (!headers.has("ETag") || PictureDownloads::versionOf(headers) == d.version);
}

void keptWhole(PictureDownloads::Id id, const std::shared_ptr<PartFile>& part, const std::string& failure);

// The part is the whole picture: it becomes the file, on the parts' thread
// once its bytes are written, and the download is done after. Its length
// stays beside it, to tell it cut; one whose reply told no length is marked
// instead, until a decode finds the picture's end. Each is there before the
// file: never a file without what should be told of it. Meanwhile it stops
// as from a callback.
void keepWhole(PictureDownloads::Id id, Download& d, bool lengthUntold)
{
    d.inCallback = true;
    partWriter().submit([id, part = d.part, lengthUntold, written = d.written, version = d.version, total = d.total] {
        const auto& file = part->file;
        const auto path = PictureDownloads::partPath(file);
        const auto versionFile = PictureDownloads::versionPath(file);
        auto& ledger = DiskLedger::shared();
        if (lengthUntold) {
            ledger.mark(file);
            ledger.remove(versionFile);
        } else if (!(part->versionKept && total == written) &&
                   !PictureDownloads::keepVersion(file, KeptVersion{version, written})) {
            ledger.remove(versionFile); // the file is then as an older build's: told by its decode
        }
        std::error_code ec;
        if (const int failed = part->failed)
            ec = std::error_code(failed, std::generic_category());
        else
            std::filesystem::rename(path, file, ec); // while the lock is held
        told(PartStep::Keep);
        if (!lengthUntold)
            ledger.unmark(file);
        closePart(*part);
        if (ec) {
            ledger.remove(path);
            ledger.remove(versionFile);
        } else {
            ledger.keep(file, written);
        }
        fnd::RunLoop::main().post([id, part, failure = ec ? ec.message() : std::string()] {
            keptWhole(id, part, failure);
        });
    });
}

void keptWhole(PictureDownloads::Id id, const std::shared_ptr<PartFile>& part, const std::string& failure)
{
    Download* attempt = attemptOf(part);
    if (!attempt)
        return;
    Download& d = *attempt;
    d.inCallback = false;
    if (d.cancelled) {
        stop(d);
        downloads().erase(id);
        pump();
        return;
    }
    if (!failure.empty()) {
        d.why = "the picture could not be kept: " + failure;
        failSoon(id, d, urlFailure(net::kErrorUnknown, d.why));
        return;
    }
    finish(id, std::nullopt);
}

// Why a transport failure came, for the log.
std::string reasonOf(const fnd::Error& error)
{
    if (error.domain == net::kURLErrorDomain) {
        switch (error.code) {
        case net::kErrorConnectionLost: return "the link dropped";
        case net::kErrorTimedOut: return "no byte for " + std::to_string(int(PictureDownloads::kStallSeconds)) + " s";
        case net::kErrorCannotConnect: return "no connection to the host";
        case net::kErrorCannotFindHost: return "an unknown host";
        case net::kErrorNotConnected: return "no network";
        case net::kErrorSecureConnection: return "no secure connection";
        default: break;
        }
    }
    return error.message;
}

void ended(PictureDownloads::Id id, const net::DownloadHead& head, std::optional<fnd::Error> error);

// The reply ended: it is judged once its bytes are on the disk, so that a
// write that failed fails it. Meanwhile it stops as from a callback.
void afterWrites(PictureDownloads::Id id, const net::DownloadHead& head, std::optional<fnd::Error> error)
{
    auto it = downloads().find(id);
    if (it == downloads().end())
        return;
    Download& d = it->second;
    d.transfer = 0;
    d.inCallback = true;
    partWriter().submit([id, part = d.part, status = head.status, headers = head.headers,
                         lengthUntold = head.lengthUntold, failure = std::string(head.failure),
                         error = std::move(error)]() mutable {
        fnd::RunLoop::main().post([id, part = std::move(part), status, headers = std::move(headers), lengthUntold,
                                   failure = std::move(failure), error = std::move(error)]() mutable {
            if (Download* d = attemptOf(part)) {
                d->failedWrite = d->failedWrite || part->failed;
                ended(id, net::DownloadHead{status, headers, lengthUntold, failure}, std::move(error));
            }
        });
    });
}

void ended(PictureDownloads::Id id, const net::DownloadHead& head, std::optional<fnd::Error> error)
{
    auto it = downloads().find(id);
    if (it == downloads().end())
        return;
    Download& d = it->second;
    d.transfer = 0;
    d.inCallback = false;
    // A reply without a body is answered here.
    if (head.status != 0 && !d.cancelled && !std::exchange(d.answered, true))
        answer(d, head);
    if (d.cancelled) {
        stop(d);
        downloads().erase(it);
        pump();
        return;
    }
    if (d.resumedFrom > 0 && d.status == 416) {
        if (partIsWhole(d, head.headers)) {
            d.written = d.resumedFrom;
            keepWhole(id, d, false);
            return;
        }
        d.again = true;
        d.why = "no range of it";
    }
    if (d.again) {
        // Nothing of the part will do: the picture again, whole.
        fnd::logInfo("a picture's part was of no use (" + d.why + "): asked for whole, " + fnd::redactURL(d.fetch.url));
        d.keepable = false;
        d.written = 0;
        setPartAside(d);
        restart(d);
        activate(id, d);
        return;
    }
    if (d.refused) {
        // Of no use to anybody, whoever refused it told why: nothing of it is kept.
        d.keepable = false;
        stop(d);
        finish(id, fnd::Error{std::string(net::kResponseErrorDomain), net::kErrorCannotDecodeContent,
                              "refused at its first bytes"});
        return;
    }
    bool whole = !error && d.answered && bringsPicture(d.status) && !d.tooLarge && !d.failedWrite;
    // A picture has bytes; a range reply holds to the length it named.
    if (whole && (d.written == 0 || (d.total > 0 && d.written != d.total))) {
        whole = false;
        error = urlFailure(net::kErrorConnectionLost, d.written == 0 ? "an empty reply" : "a reply short of its length");
    }
    if (whole) {
        keepWhole(id, d, head.lengthUntold && d.resumedFrom == 0);
        return;
    }
    const bool linkFailed = error && !d.tooLarge && !d.failedWrite && error->domain == net::kURLErrorDomain &&
                            error->code == net::kErrorConnectionLost;
    if (linkFailed && d.arrived == 0 && !d.askedAgain) {
        // Broken before its body (cut in its header, or empty): that says
        // nothing of the picture, and a browser asks again at once.
        stop(d);
        restart(d);
        d.askedAgain = true;
        activate(id, d);
        return;
    }
    stop(d);
    if (d.tooLarge) {
        d.why = "larger than " + std::to_string(kMaxPictureBytes >> 20) + " MiB";
        error = pictureTooLargeError();
    } else if (d.failedWrite) {
        d.why = "it could not be written to the disk";
        error = urlFailure(net::kErrorUnknown, "the picture could not be written to the disk");
    } else if (!head.failure.empty()) {
        d.why = head.failure; // a redirect refused or one too many is no status of the picture's
    } else if (d.answered && !bringsPicture(d.status)) {
        error = fnd::Error{std::string(net::kResponseErrorDomain), net::kErrorBadServerResponse,
                           "status " + std::to_string(d.status)};
    } else if (!d.why.empty()) {
        error = urlFailure(net::kErrorBadServerResponse, d.why);
    } else if (!error) {
        error = urlFailure(net::kErrorBadServerResponse, "no reply");
    }
    if (d.why.empty())
        d.why = linkFailed && d.lengthMalformed ? "a malformed Content-Length" : reasonOf(*error);
    fnd::logWarning("a picture's download failed (" + d.why + "): " + fnd::redactURL(d.fetch.url));
    finish(id, std::move(error));
}

enum class PartLock { Held, Busy, Failed };

// The part open for writing, locked for this program alone: another on the
// same app home may be writing it. Locked, it must still be the part the
// name gives: its last writer may have made it the file meanwhile.
PartLock lockPart(PartFile& d, const std::filesystem::path& part)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        d.fd = ::open(part.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (d.fd < 0)
            return PartLock::Failed;
        // Where locks are not kept (some network file systems) it goes on
        // unlocked: a picture refused for that would be worse.
        if (::flock(d.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            closePart(d);
            return PartLock::Busy;
        }
        struct stat opened {}, named {};
        if (::fstat(d.fd, &opened) == 0 && ::stat(part.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
            opened.st_dev == named.st_dev)
            return PartLock::Held;
        closePart(d);
    }
    return PartLock::Busy;
}

// What opening a part found: the lock, and what of the part a request may
// go on from (its bytes, the version they are of, the first of them).
struct OpenedPart {
    PartLock lock = PartLock::Failed;
    std::uint64_t kept = 0;
    std::optional<KeptVersion> version;
    std::string start;
};

// On the parts' thread.
OpenedPart openPart(PartFile& part)
{
    OpenedPart opened;
    const auto path = PictureDownloads::partPath(part.file);
    std::error_code ec;
    std::filesystem::create_directories(part.file.parent_path(), ec);
    opened.lock = lockPart(part, path);
    told(PartStep::Open);
    if (opened.lock != PartLock::Held)
        return opened;
    // Being written again: out of the disk's count until it stops.
    DiskLedger::shared().release(path);
    struct stat info {};
    opened.kept = part.bytes = ::fstat(part.fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    const std::uint64_t kept = opened.kept;
    const auto version = kept > 0 && kept < kMaxPictureBytes ? PictureDownloads::readVersion(part.file) : std::nullopt;
    if (version && !version->version.empty() && (version->length == 0 || kept <= version->length)) {
        opened.version = version;
        part.versionKept = true;
        // Its header is read again from what was kept.
        std::string start(std::min<std::uint64_t>(kept, kHeaderBytes), '\0');
        const ssize_t n = ::pread(part.fd, start.data(), start.size(), 0);
        start.resize(static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        opened.start = std::move(start);
    }
    return opened;
}

// Another program writes the part: it is looked at again soon, and the
// picture it keeps serves this one too. Held past a stall's bound, the
// download fails as a link does, to be asked again.
void waitForPart(PictureDownloads::Id id, Download& d)
{
    if (d.waitedForPart >= PictureDownloads::kStallSeconds) {
        d.why = "its part is written by another program";
        failSoon(id, d, urlFailure(net::kErrorTimedOut, d.why));
        return;
    }
    d.partWait = fnd::RunLoop::main().after(PictureDownloads::kLockPollSeconds, [id] {
        auto it = downloads().find(id);
        if (it == downloads().end())
            return;
        Download& d = it->second;
        d.partWait = 0;
        d.waitedForPart += PictureDownloads::kLockPollSeconds;
        struct stat file {};
        if (::stat(d.fetch.file.c_str(), &file) == 0 && S_ISREG(file.st_mode)) {
            d.active = false;
            DiskLedger::shared().keep(d.fetch.file, static_cast<std::uint64_t>(file.st_size));
            finish(id, std::nullopt);
            return;
        }
        activate(id, d);
    });
}

void sendRequest(const std::shared_ptr<PartFile>& part, OpenedPart opened);

// Its part opened first, on the parts' thread.
void activate(PictureDownloads::Id id, Download& d)
{
    d.active = true;
    d.part = std::make_shared<PartFile>(id, d.fetch.file);
    partWriter().submit([part = d.part] {
        fnd::RunLoop::main().post([part, opened = openPart(*part)]() mutable { sendRequest(part, std::move(opened)); });
    });
}

// Onto the network: from where its part ends, when one was kept with the
// version the server named it by. A download stopped while its part opened
// is left: its part is closed after.
void sendRequest(const std::shared_ptr<PartFile>& part, OpenedPart opened)
{
    Download* attempt = attemptOf(part);
    if (!attempt)
        return;
    const PictureDownloads::Id id = part->id;
    Download& d = *attempt;
    switch (opened.lock) {
    case PartLock::Held: break;
    case PartLock::Busy: waitForPart(id, d); return;
    case PartLock::Failed:
        d.why = "its part cannot be written";
        failSoon(id, d, urlFailure(net::kErrorUnknown, "the picture's part cannot be written"));
        return;
    }
    d.partOpened = true;
    net::Request request;
    request.url = d.address;
    request.headers.set("Accept", "image/*,*/*;q=0.8");
    // Parts count bytes of the file itself: an encoded reply is inflated as
    // it comes, and none is kept as a part.
    request.headers.set("Accept-Encoding", "identity");
    // The application's User-Agent and Accept-Language, as every request of its carries.
    const net::RequestSerializer serializer;
    for (const auto& [name, value] : serializer.defaultHeaders())
        request.headers.set(name, value);
    if (const auto& version = opened.version) {
        const std::uint64_t kept = opened.kept;
        d.resumedFrom = d.written = kept;
        d.version = version->version;
        d.total = version->length;
        d.keepable = true;
        request.headers.set("Range", "bytes=" + std::to_string(kept) + "-");
        request.headers.set("If-Range", d.version);
        d.start = std::move(opened.start);
    }
    request.stallInterval = PictureDownloads::kStallSeconds;
    d.transfer = net::startDownload(
        request, {[id](const net::DownloadHead& head, std::string_view piece) { return received(id, head, piece); },
                  [id](const net::DownloadHead& head, std::optional<fnd::Error> error) {
                      afterWrites(id, head, std::move(error));
                  },
                  [part] { return partWriter().ready(part); }});
}

// Each host's free places go to the front screen's pictures first, in the
// order they were asked; a front one finding none takes one behind a
// covering screen, which goes on later from where it was cut.
void pump()
{
    auto& all = downloads();
    std::map<std::string, std::size_t> running;
    for (const auto& [id, d] : all)
        running[d.host] += d.active ? 1 : 0;
    std::vector<std::tuple<PictureRank, std::uint64_t, PictureDownloads::Id>> waiting;
    for (const auto& [id, d] : all)
        if (!d.active && !d.cancelled)
            waiting.emplace_back(d.fetch.rank ? d.fetch.rank() : PictureRank::Unknown, d.order, id);
    std::sort(waiting.begin(), waiting.end());
    for (const auto& [rank, order, id] : waiting) {
        auto it = all.find(id);
        if (it == all.end())
            continue;
        Download& d = it->second;
        std::size_t& busy = running[d.host];
        if (busy >= PictureDownloads::kRunningPerHost && rank == PictureRank::Front) {
            // The latest asked behind gives way: it has the least to lose.
            Download* yielding = nullptr;
            for (auto& [otherId, other] : all)
                if (other.active && other.host == d.host && !other.inCallback && other.fetch.rank &&
                    other.fetch.rank() == PictureRank::Behind && (!yielding || other.order > yielding->order))
                    yielding = &other;
            if (yielding) {
                stop(*yielding);
                restart(*yielding);
                --busy;
            }
        }
        if (busy >= PictureDownloads::kRunningPerHost)
            continue;
        ++busy;
        activate(id, d);
    }
}

} // namespace

fnd::Error pictureTooLargeError()
{
    return fnd::Error{std::string(net::kURLErrorDomain), -1103,
                      "the image is larger than " + std::to_string(kMaxPictureBytes >> 20) + " MiB"};
}

PictureDownloads& PictureDownloads::shared()
{
    static PictureDownloads downloads;
    return downloads;
}

std::string PictureDownloads::versionOf(const net::HeaderList& headers)
{
    const std::string etag = headers.get("ETag").value_or("");
    if (!etag.empty())
        return etag.starts_with("W/") ? std::string() : etag;
    const auto modified = headers.get("Last-Modified");
    const auto date = headers.get("Date");
    if (!modified || !date)
        return {};
    const auto changed = httpDate(*modified);
    const auto sent = httpDate(*date);
    return changed && sent && *sent - *changed >= 60 ? *modified : std::string();
}

std::filesystem::path PictureDownloads::partPath(const std::filesystem::path& file)
{
    auto part = file;
    part += ".part";
    return part;
}

std::filesystem::path PictureDownloads::versionPath(const std::filesystem::path& file)
{
    auto version = file;
    version += ".version";
    return version;
}

std::optional<PictureDownloads::KeptVersion> PictureDownloads::readVersion(const std::filesystem::path& file)
{
    const auto text = fnd::readFileWithin(versionPath(file), 1024);
    if (!text)
        return std::nullopt;
    std::string_view rest = *text;
    const auto newline = rest.find('\n');
    KeptVersion kept{std::string(rest.substr(0, newline))};
    if (!std::all_of(kept.version.begin(), kept.version.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
        return std::nullopt;
    if (newline != std::string_view::npos) {
        rest.remove_prefix(newline + 1);
        const auto length = takeNumber(rest);
        if (!length || !rest.empty())
            return std::nullopt;
        kept.length = *length;
    }
    if (kept.version.empty() && kept.length == 0)
        return std::nullopt;
    return kept;
}

bool PictureDownloads::keepVersion(const std::filesystem::path& file, const KeptVersion& kept,
                                   std::optional<std::uint64_t> askedAt)
{
    const std::string text = kept.length > 0 ? kept.version + "\n" + std::to_string(kept.length) : kept.version;
    return !text.empty() && DiskLedger::shared().write(versionPath(file), text, askedAt);
}

void PictureDownloads::onPartsThread(std::function<void()> job) { partWriter().submit(std::move(job)); }

PictureDownloads::Id PictureDownloads::start(PictureFetch fetch)
{
    static Id lastId = 0;
    const Id id = ++lastId;
    std::string address = addressToSend(fetch.url);
    if (address.empty()) {
        fnd::RunLoop::main().post([done = std::move(fetch.done)] {
            if (done)
                done(urlFailure(net::kErrorUnsupportedURL, "not an http or https address"));
        });
        return id;
    }
    Download d;
    d.host = hostOf(address);
    d.address = std::move(address);
    d.fetch = std::move(fetch);
    d.order = id;
    downloads().emplace(id, std::move(d));
    pumpSoon();
    return id;
}

void PictureDownloads::cancel(Id id)
{
    auto it = downloads().find(id);
    if (it == downloads().end())
        return;
    Download& d = it->second;
    if (d.inCallback) {
        // Ended on the transport's way back.
        d.cancelled = true;
        return;
    }
    stop(d);
    downloads().erase(it);
    pump();
}

void PictureDownloads::cancelAll()
{
    auto& all = downloads();
    for (auto it = all.begin(); it != all.end();) {
        // One waiting for its part's disk steps has no way back to come: stopped here.
        if (it->second.inCallback && it->second.transfer) {
            it->second.cancelled = true;
            ++it;
        } else {
            stop(it->second);
            it = all.erase(it);
        }
    }
    partWriter().stop();
}

void PictureDownloads::settle() { partWriter().settle(); }

void PictureDownloads::observePartSteps(std::function<void(PartStep step, std::size_t bytes)> observer)
{
    partObserver() = std::move(observer);
}

} // namespace kit::detail
