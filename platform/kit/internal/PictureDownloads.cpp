#include "platform/kit/internal/PictureDownloads.h"
#include "platform/kit/internal/DiskLedger.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/net/Download.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/net/Request.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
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

bool fetchable(const std::string& url)
{
    const std::string lower = fnd::asciiLowercase(url.substr(0, 8));
    return (lower.starts_with("http://") || lower.starts_with("https://")) && !hostOf(url).empty() &&
           url.find_first_of(" \r\n\t") == std::string::npos;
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

std::uint64_t sizeOf(const std::filesystem::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
}

struct Download {
    PictureFetch fetch;
    std::string host;
    std::uint64_t order = 0; // first asked, first served among equals
    bool active = false;
    net::DownloadId transfer = 0;
    int fd = -1;                // the part, open for writing
    std::uint64_t resumedFrom = 0; // bytes of the part not asked again
    std::uint64_t written = 0;  // bytes in the part
    std::string version;        // what the server names this version by
    std::string start;          // its first bytes, until they told its size
    int status = 0;
    bool answered = false, keepable = false, sized = false, refused = false, tooLarge = false, failedWrite = false;
    bool inCallback = false, cancelled = false, again = false;
};

std::map<PictureDownloads::Id, Download>& downloads()
{
    static auto* all = new std::map<PictureDownloads::Id, Download>();
    return *all;
}

void pump();
void activate(PictureDownloads::Id id, Download& d);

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

void closePart(Download& d)
{
    if (d.fd >= 0)
        ::close(std::exchange(d.fd, -1));
}

// What arrived stays beside the file for the next time, when the server
// named its version; otherwise it is of no use.
void setPartAside(Download& d)
{
    closePart(d);
    const auto part = PictureDownloads::partPath(d.fetch.file);
    if (d.keepable && d.written > 0 && !d.tooLarge) {
        DiskLedger::shared().keep(part, d.written);
    } else {
        DiskLedger::shared().remove(part);
        DiskLedger::shared().remove(PictureDownloads::versionPath(d.fetch.file));
    }
}

// Off the network: its part kept, the transfer ended (never from inside
// one of its own calls: the transport ends it itself then).
void stop(Download& d)
{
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

// The reply's status and fields, before its first byte is kept.
bool answer(Download& d, int status, const net::HeaderList& headers)
{
    d.status = status;
    if (status < 200 || status > 299)
        return false; // its body is no picture
    const std::string version = PictureDownloads::versionOf(headers);
    const std::string encoding = fnd::asciiLowercase(headers.get("Content-Encoding").value_or("identity"));
    if (d.resumedFrom > 0) {
        // Only the rest of the version kept goes on from the part; the
        // whole (sent again, or another version) replaces it.
        const std::string from = "bytes " + std::to_string(d.resumedFrom) + "-";
        const bool rest = status == 206 && headers.get("Content-Range").value_or("").starts_with(from) &&
                          (!headers.has("ETag") || version == d.version) && encoding == "identity";
        if (!rest) {
            if (status != 200) {
                d.again = true; // a part of something else: asked again whole
                return false;
            }
            d.resumedFrom = 0;
            d.written = 0;
            d.start.clear();
            d.sized = false;
        }
    } else if (status == 206) {
        return false; // a part never asked for: no picture
    }
    if (d.resumedFrom == 0) {
        d.version = version;
        d.keepable = !version.empty() && encoding == "identity";
        const auto versionFile = PictureDownloads::versionPath(d.fetch.file);
        if (d.keepable)
            d.keepable = DiskLedger::shared().write(versionFile, d.version);
        else
            DiskLedger::shared().remove(versionFile);
    }
    const std::uint64_t length = std::strtoull(headers.get("Content-Length").value_or("0").c_str(), nullptr, 10);
    if (d.resumedFrom + length > kMaxPictureBytes) {
        d.tooLarge = true;
        return false;
    }
    if (::ftruncate(d.fd, static_cast<off_t>(d.written)) != 0 || ::lseek(d.fd, static_cast<off_t>(d.written), SEEK_SET) < 0) {
        d.failedWrite = true;
        return false;
    }
    return true;
}

bool received(PictureDownloads::Id id, int status, const net::HeaderList& headers, std::string_view piece)
{
    auto it = downloads().find(id);
    if (it == downloads().end())
        return false;
    Download& d = it->second;
    if (d.cancelled)
        return false;
    if (!std::exchange(d.answered, true) && !answer(d, status, headers))
        return false;
    if (d.status < 200 || d.status > 299)
        return false;
    if (d.written + piece.size() > kMaxPictureBytes) {
        d.tooLarge = true;
        return false;
    }
    if (!writeAll(d.fd, piece)) {
        d.failedWrite = true;
        return false;
    }
    d.written += piece.size();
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

void ended(PictureDownloads::Id id, int status, const net::HeaderList& headers, std::optional<fnd::Error> error)
{
    auto it = downloads().find(id);
    if (it == downloads().end())
        return;
    Download& d = it->second;
    d.transfer = 0;
    d.inCallback = false;
    // A reply without a body is answered here.
    if (status != 0 && !d.cancelled && !std::exchange(d.answered, true))
        answer(d, status, headers);
    if (d.cancelled) {
        stop(d);
        downloads().erase(it);
        pump();
        return;
    }
    if (d.again || (d.resumedFrom > 0 && d.status == 416)) {
        // Nothing of the part will do: the picture again, whole.
        d.keepable = false;
        d.written = 0;
        setPartAside(d);
        d = Download{std::move(d.fetch), std::move(d.host), d.order};
        activate(id, d);
        return;
    }
    const bool whole = !error && d.answered && d.status >= 200 && d.status <= 299 && !d.refused && !d.tooLarge &&
                       !d.failedWrite;
    if (!whole) {
        stop(d);
        if (d.tooLarge) {
            fnd::logWarning("a picture larger than " + std::to_string(kMaxPictureBytes >> 20) +
                            " MiB is not downloaded");
            error = fnd::Error{"NSURLErrorDomain", -1103,
                               "the image is larger than " + std::to_string(kMaxPictureBytes >> 20) + " MiB"};
        } else if (d.failedWrite) {
            error = urlFailure(net::kErrorUnknown, "the picture could not be written to the disk");
        } else if (d.answered && (d.status < 200 || d.status > 299)) {
            error = fnd::Error{std::string(net::kResponseErrorDomain), net::kErrorBadServerResponse,
                               "status " + std::to_string(d.status)};
        } else if (!error) {
            error = urlFailure(net::kErrorBadServerResponse, "no reply");
        }
        finish(id, std::move(error));
        return;
    }
    closePart(d);
    d.active = false;
    const auto part = PictureDownloads::partPath(d.fetch.file);
    std::error_code ec;
    std::filesystem::rename(part, d.fetch.file, ec);
    DiskLedger::shared().remove(PictureDownloads::versionPath(d.fetch.file));
    if (ec) {
        DiskLedger::shared().remove(part);
        finish(id, urlFailure(net::kErrorUnknown, "the picture could not be kept: " + ec.message()));
        return;
    }
    DiskLedger::shared().keep(d.fetch.file, d.written);
    finish(id, std::nullopt);
}

// Onto the network: from where its part ends, when one was kept with the
// version the server named it by.
void activate(PictureDownloads::Id id, Download& d)
{
    d.active = true;
    const auto part = PictureDownloads::partPath(d.fetch.file);
    const auto versionFile = PictureDownloads::versionPath(d.fetch.file);
    std::error_code ec;
    std::filesystem::create_directories(d.fetch.file.parent_path(), ec);
    // Being written again: out of the disk's count until it stops.
    DiskLedger::shared().release(part);
    d.fd = ::open(part.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (d.fd < 0) {
        d.active = false;
        fnd::RunLoop::main().post([id] { finish(id, urlFailure(net::kErrorUnknown, "the picture's part cannot be written")); });
        return;
    }
    net::Request request;
    request.url = d.fetch.url;
    request.headers.set("Accept", "image/*,*/*;q=0.8");
    // Parts count bytes of the file itself, never of a compressed form.
    request.headers.set("Accept-Encoding", "identity");
    const std::uint64_t kept = sizeOf(part);
    auto version = kept > 0 && kept < kMaxPictureBytes ? fnd::readFileWithin(versionFile, 1024) : std::nullopt;
    // It goes out as a header's value: only a line of visible text will do.
    const auto visible = [](const std::string& text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    };
    if (version && !version->empty() && visible(*version)) {
        d.resumedFrom = d.written = kept;
        d.version = *version;
        d.keepable = true;
        request.headers.set("Range", "bytes=" + std::to_string(kept) + "-");
        request.headers.set("If-Range", *version);
        // Its header is read again from what was kept.
        std::string start(std::min<std::uint64_t>(kept, kHeaderBytes), '\0');
        const ssize_t n = ::pread(d.fd, start.data(), start.size(), 0);
        start.resize(static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        d.start = std::move(start);
    }
    request.stallInterval = PictureDownloads::kStallSeconds;
    d.transfer = net::startDownload(
        request, {[id](int status, const net::HeaderList& headers,
                       std::string_view piece) { return received(id, status, headers, piece); },
                  [id](int status, const net::HeaderList& headers, std::optional<fnd::Error> error) {
                      ended(id, status, headers, std::move(error));
                  }});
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
                *yielding = Download{std::move(yielding->fetch), std::move(yielding->host), yielding->order};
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

PictureDownloads::Id PictureDownloads::start(PictureFetch fetch)
{
    static Id lastId = 0;
    const Id id = ++lastId;
    if (!fetchable(fetch.url)) {
        fnd::RunLoop::main().post([done = std::move(fetch.done)] {
            if (done)
                done(urlFailure(net::kErrorUnsupportedURL, "not an http or https address"));
        });
        return id;
    }
    Download d;
    d.host = hostOf(fetch.url);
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
        if (it->second.inCallback) {
            it->second.cancelled = true;
            ++it;
        } else {
            stop(it->second);
            it = all.erase(it);
        }
    }
}

} // namespace kit::detail
