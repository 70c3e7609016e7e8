#include "platform/kit/WebImage.h"
#include "platform/kit/internal/DecodeThreads.h"
#include "platform/kit/internal/DiskLedger.h"
#include "platform/kit/internal/PictureDownloads.h"
#include "platform/kit/internal/ShownCopies.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/FrontScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/internal/PictureHeader.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <list>
#include <map>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace kit {

namespace {

using detail::DiskLedger;
using detail::PictureDownloads;
using detail::PictureHeader;
using detail::PictureRank;
using detail::ShownCopy;
using detail::kShownHeaderBytes;
using detail::shownPath;

fnd::Error imageError(long code, std::string message)
{
    return fnd::Error{std::string(kWebImageErrorDomain), code, std::move(message)};
}

std::filesystem::path diskFolder() { return fnd::Paths::caches() / "WebImageCache"; }

// Names cached files by address (FNV-1a: the same on every run).
std::string hashKey(const std::string& key)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : key) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// "@2x" / "@3x" in the file name give the image's scale.
double scaleForURL(const std::string& url)
{
    auto path = url.substr(0, url.find_first_of("?#"));
    if (path.find("@3x.") != std::string::npos)
        return 3;
    if (path.find("@2x.") != std::string::npos)
        return 2;
    return 1;
}

fnd::Error refusedError() { return imageError(kWebImageErrorRefused, "the image was refused before decoding"); }

// What a decoded picture holds in memory.
std::size_t decodedBytes(const ui::Image& image)
{
    auto bytes = [](const ui::Image& i) {
        const ui::Size px = i.pixelSize();
        return static_cast<std::size_t>(std::max(0.0, px.width)) * static_cast<std::size_t>(std::max(0.0, px.height)) * 4;
    };
    std::size_t total = bytes(image);
    for (const ui::Image& frame : image.frames())
        total += bytes(frame);
    return total;
}

void endPictureWork();

// The downloads and the decode threads end when the Qt application object
// goes, inside main(): left running past it, a thread meets the libraries'
// globals as the process exits.
void endWithTheApplication()
{
    static bool registered = false;
    if (!std::exchange(registered, true))
        qAddPostRoutine([] {
            registered = false;
            endPictureWork();
        });
}

// ---- the default fetcher: into the cache file -------------------------------------

PictureHeader headerArrived(const std::string& url, std::string_view bytesSoFar);
PictureRank rankOf(const std::string& url);

class FileFetchToken : public ImageFetchToken {
public:
    explicit FileFetchToken(PictureDownloads::Id id) : id_(id) {}
    // What arrived is kept to go on from.
    void cancel() override { PictureDownloads::shared().cancel(id_); }

private:
    PictureDownloads::Id id_;
};

std::shared_ptr<ImageFetchToken> fetchIntoCacheFile(const std::string& url, ImageFetchDone done)
{
    detail::PictureFetch fetch;
    fetch.url = url;
    fetch.file = ImageCache::shared().diskPath(url);
    fetch.rank = [url] { return rankOf(url); };
    fetch.header = [url](std::string_view start) { return headerArrived(url, start); };
    fetch.done = [done = std::move(done)](std::optional<fnd::Error> error) {
        if (done)
            done(std::nullopt, std::move(error)); // no error: whole in its cache file
    };
    return std::make_shared<FileFetchToken>(PictureDownloads::shared().start(std::move(fetch)));
}

ImageFetcher& fetcherSlot()
{
    static ImageFetcher fetcher;
    return fetcher;
}

// ---- the threads pictures are read and decoded on ---------------------------------

using detail::DecodeThreads;

DecodeThreads& decodeThreads()
{
    static auto* threads = new DecodeThreads(); // ended with the application, never torn down mid-exit
    return *threads;
}

// A picture's file from the disk or a download, with the size its header
// tells, read on the lookup thread.
struct Arrived {
    bool readable = false;
    ui::Size source;
    std::string problem; // why a cached file was removed, if it was
    std::optional<ShownCopy> copy; // read from the shown copy, not the file
    std::uint64_t written = 0; // the length it was written with, 0 when none was kept
};

// A cached JPEG is read from its file, never mapped, as its header is
// walked and as it is decoded: what its reader is not handed (megabytes of
// comments, say) is skipped unread, where a map would bring in the pages
// around each segment's length. One way for all, so that a file cut under
// its decode is told alike at any size: its rows end early.
bool readAsFile(std::string_view mapped) { return mapped.starts_with("\xFF\xD8"); }

// The length a cached file was written with, 0 when none was kept (an
// older build's file, or a reply that told none).
std::uint64_t writtenLength(const std::filesystem::path& file)
{
    const auto kept = PictureDownloads::readVersion(file);
    return kept ? kept->length : 0;
}

// A file that cannot serve is removed: the picture is fetched again. One
// shorter than it was written was cut (on the disk, or as it was written).
// `written`: its length, when it was just written here (not read again).
Arrived readCachedFile(const std::filesystem::path& path, bool used, std::optional<std::uint64_t> written = {})
{
    std::string problem;
    auto file = fnd::MappedFile::open(path, detail::kMaxPictureBytes, &problem);
    if (file && !written)
        written = writtenLength(path);
    if (file && file->bytes().size() < *written) {
        file.reset();
        problem = "shorter than it was written";
    }
    if (!file) {
        if (!problem.empty())
            ImageCache::shared().removeDiskFile(path.string());
        return {false, {}, problem};
    }
    if (used)
        DiskLedger::shared().use(path);
    if (readAsFile(file->bytes())) {
        file.reset();
        return {true, ui::Image::pixelSizeOfJpegFile(path), {}, std::nullopt, *written};
    }
    return {true, ui::Image::pixelSizeOfBytes(file->bytes(), nullptr, true), {}, std::nullopt, *written};
}

// A shown copy whose header cannot serve is removed: the picture is fetched again.
Arrived readShownCopy(const std::filesystem::path& path)
{
    std::string problem;
    auto file = fnd::MappedFile::open(path, detail::kMaxPictureBytes, &problem);
    const auto copy = file ? detail::readShownHeader(file->bytes()) : std::nullopt;
    if (!copy) {
        ImageCache::shared().removeDiskFile(path.string());
        return {false, {}, problem.empty() ? "a shown copy none of ours" : problem, std::nullopt};
    }
    DiskLedger::shared().use(path);
    return {true, copy->source, {}, copy};
}

// ---- loads ---------------------------------------------------------------------

// A request's sizing, asked once for a source size: the memory, the disk
// and a download each ask it, and a page charges its picture budget per answer.
ImageSizing askedOnce(ImageSizing sizing)
{
    struct Answer {
        std::optional<ui::Size> source;
        std::optional<ui::Size> drawn;
    };
    auto answer = std::make_shared<Answer>();
    return [sizing = std::move(sizing), answer](ui::Size source) {
        if (answer->source != source) {
            answer->drawn = sizing(source);
            answer->source = source;
        }
        return answer->drawn;
    };
}

struct Waiter {
    std::shared_ptr<ImageOperation> operation;
    ImageCompletion completion;
    ImageSizing sizing;
    unsigned options = 0;
    std::weak_ptr<const ui::View> shownIn; // where it is drawn, if a view says
    std::optional<ui::Size> decoded; // the size its own decode has, once its sizing was asked
};

// One address's picture on its way: read from the disk, else downloaded,
// then decoded once for every request waiting for it.
struct Load {
    enum class Stage { Disk, Download, Decode };
    std::uint64_t id = 0; // a result for an older load of the address is dropped
    Stage stage = Stage::Disk;
    std::vector<Waiter> waiters;
    // Requests that came while it decodes, which may draw it larger: asked
    // again once it is kept.
    std::vector<Waiter> late;
    std::shared_ptr<ImageFetchToken> token;
    bool toDisk = false;
    bool sized = false; // its download's header was read and the requests asked
    bool fetched = false; // downloaded once already: a file gone meanwhile fails it
    // Set when nobody waits any more: its decode stops between rows.
    std::shared_ptr<std::atomic<bool>> halt = std::make_shared<std::atomic<bool>>(false);
};

std::map<std::string, Load>& loads()
{
    static std::map<std::string, Load> map;
    return map;
}

std::set<std::string>& failedURLs()
{
    static std::set<std::string> set;
    return set;
}

// Addresses whose cached file ended early and was fetched again this
// session: a picture ending early again (the server's own) is shown as it
// is, never fetched over and over.
std::set<std::string>& refetchedCutURLs()
{
    static std::set<std::string> set;
    return set;
}

// Addresses refused for what their picture is, with the failure they give:
// larger than a download may be, or of a kind not read. Asked again this
// session, even as failed addresses are retried, each would only come to
// the same end.
std::map<std::string, fnd::Error>& refusedURLs()
{
    static std::map<std::string, fnd::Error> map;
    return map;
}

Load* currentLoad(const std::string& url, std::uint64_t id)
{
    auto it = loads().find(url);
    return it != loads().end() && it->second.id == id ? &it->second : nullptr;
}

void complete(const std::vector<Waiter>& waiters, const ui::Image& image, const std::optional<fnd::Error>& error,
              ImageCacheType type, const std::string& url)
{
    for (const Waiter& w : waiters)
        if (!w.operation->isCancelled() && w.completion)
            w.completion(image, error, type, url);
}

// Each waiting request tells how it draws the picture: those that refuse it
// are taken out (and returned); the others decode it once, as large as the
// largest of them draws it (the share of its sides in `factor`).
std::vector<Waiter> takeRefused(Load& load, ui::Size source, double& factor)
{
    std::vector<Waiter> refused, wanted;
    factor = 0;
    for (Waiter& w : load.waiters) {
        if (w.operation->isCancelled())
            continue;
        if (const auto drawn = w.sizing(source)) {
            factor = std::max(factor, decodeFactor(source, *drawn));
            w.decoded = ui::Image::decodedPixelSize(source, decodeFactor(source, *drawn));
            // Asked once: a second decode for it asks no more.
            w.sizing = [drawn](ui::Size) { return drawn; };
            wanted.push_back(std::move(w));
        } else {
            refused.push_back(std::move(w));
        }
    }
    load.waiters = std::move(wanted);
    return refused;
}

void serve(const std::string& url, Waiter waiter);
void download(const std::string& url, Load& load);

// The picture decoded for the load's requests, then kept. `why` its
// decode failed, for the one line that says so.
void finishDecode(const std::string& url, std::uint64_t id, ui::Image image, ui::Size source, ImageCacheType from,
                  bool tooLarge, bool missing, bool endsEarly, bool refused, const std::string& why)
{
    auto& all = loads();
    auto it = all.find(url);
    if (it == all.end() || it->second.id != id)
        return; // reset meanwhile
    if (refused) {
        // Of no use at any size (its decode logged why): not fetched nor
        // decoded again this session.
        Load done = std::move(it->second);
        all.erase(it);
        const fnd::Error error = imageError(kWebImageErrorRefused, "the picture holds more than is read here");
        refusedURLs().emplace(url, error);
        complete(done.waiters, {}, error, from, url);
        complete(done.late, {}, error, from, url);
        return;
    }
    if (tooLarge) {
        // A good picture, only not at this size: the address stays good and its
        // bytes stay on disk for a request that draws it smaller.
        if (!why.empty())
            fnd::logWarning(why + ": " + fnd::redactURL(url));
        Load done = std::move(it->second);
        all.erase(it);
        failedURLs().erase(url);
        complete(done.waiters, {}, imageError(kWebImageErrorRefused, "the image is too large to decode at the size asked"),
                 from, url);
        for (Waiter& w : done.late)
            if (!w.operation->isCancelled())
                serve(url, std::move(w));
        return;
    }
    if (!image && (from == ImageCacheType::Disk || (missing && !it->second.fetched))) {
        // Removed for good (the decode thread removed it, or the disk's bound
        // took it meanwhile): the picture is fetched again.
        if (!missing)
            fnd::logWarning(endsEarly ? "a cached image ended early: removed"
                                      : "a cached image was undecodable" + fnd::because(why) + ": removed");
        if (endsEarly)
            refetchedCutURLs().insert(url);
        Load& load = it->second;
        for (Waiter& w : load.late)
            load.waiters.push_back(std::move(w));
        load.late.clear();
        download(url, load);
        return;
    }
    Load done = std::move(it->second);
    all.erase(it);
    if (!image) {
        fnd::logWarning(std::string("a downloaded picture ") +
                        (endsEarly ? "ends early" : missing ? "went before its decode" : "cannot be decoded") +
                        fnd::because(why) + ": " + fnd::redactURL(url));
        // Ending early, a picture whose reply told no length was cut on its
        // way: the next asking fetches it again.
        const auto error = endsEarly ? fnd::Error{std::string(net::kURLErrorDomain), net::kErrorConnectionLost,
                                                  "the picture ends early: its reply was cut"}
                                     : imageError(kWebImageErrorUndecodable, "the downloaded data is not an image");
        // A whole picture that does not decode would only fail again: not
        // fetched again this session, as a kind not read is not.
        if (!endsEarly)
            failedURLs().insert(url);
        if (!endsEarly && !missing)
            refusedURLs().emplace(url, error);
        complete(done.waiters, {}, error, from, url);
        complete(done.late, {}, error, from, url);
        return;
    }
    failedURLs().erase(url);
    ImageCache::shared().store(image, {}, url, false, source);
    // A request that draws it smaller than this share is decoded again at its
    // own from the disk, so the painter resamples the source once.
    std::vector<Waiter> smaller;
    std::error_code ec;
    const bool onDisk = image.pixelSize() != source && std::filesystem::exists(ImageCache::shared().diskPath(url), ec);
    for (Waiter& w : done.waiters) {
        if (onDisk && w.decoded && *w.decoded != image.pixelSize())
            smaller.push_back(std::move(w));
        else if (!w.operation->isCancelled() && w.completion)
            w.completion(image, std::nullopt, from, url);
    }
    for (Waiter& w : smaller)
        if (!w.operation->isCancelled())
            serve(url, std::move(w));
    for (Waiter& w : done.late)
        if (!w.operation->isCancelled())
            serve(url, std::move(w));
}

std::atomic<std::size_t> stoppedDecodeCount{0};

std::function<void(const std::string&)>& cachedReadWatch()
{
    static auto* watch = new std::function<void(const std::string&)>();
    return *watch;
}

// Decoded on a decode thread from its file (or its shown copy), read as
// the decode goes: a file that is no picture is removed, and so is a
// download kept out of the disk cache once decoded. `written`: the file's
// length as its lookup read it beside the file (0 for a shown copy).
void decodeFor(const std::string& url, Load& load, ui::Size source, double factor, ImageCacheType from,
               std::uint64_t written, std::optional<ShownCopy> copy = std::nullopt)
{
    load.stage = Load::Stage::Decode;
    const std::filesystem::path file = ImageCache::shared().diskPath(url);
    const std::string path = copy ? shownPath(file).string() : file.string();
    const bool drop = from == ImageCacheType::None && !load.toDisk;
    const double scale = copy ? copy->scale : scaleForURL(url);
    if (copy)
        factor = 1;
    const bool refetched = refetchedCutURLs().contains(url);
    decodeThreads().submit(DecodeThreads::Decode, [url, id = load.id, source, factor, from, path, file, drop, scale,
                                                   copied = copy.has_value(), halt = load.halt, refetched, written] {
        // Before the file is read: a copy of what it shows is never kept
        // once the file is removed after this.
        const auto askedAt = DiskLedger::shared().ticket();
        // A file whose reply told no length is whole only if every row of
        // the picture is there (looked up here: the main thread asks the
        // disk nothing), and so is a cached one that kept no length (cut on
        // the disk, or by an earlier build that kept what came), but once
        // fetched again. One as long as it was written is the server's
        // picture, drawn as it decodes.
        const bool marked = !copied && DiskLedger::shared().marked(file);
        std::string problem;
        auto mapped = fnd::MappedFile::open(path, detail::kMaxPictureBytes, &problem);
        const bool opened = mapped.has_value();
        std::string_view bytes = mapped ? mapped->bytes() : std::string_view();
        const std::size_t openedBytes = bytes.size();
        if (copied)
            bytes.remove_prefix(std::min(bytes.size(), kShownHeaderBytes));
        const std::size_t fileBytes = bytes.size();
        const bool wholeOnly = marked || (!copied && from == ImageCacheType::Disk && !refetched && written != fileBytes);
        const bool jpeg = bytes.starts_with("\xFF\xD8");
        const bool asFile = !copied && readAsFile(bytes);
        // Shorter than it was written, it is not decoded at all.
        const bool cutBefore = opened && openedBytes < written;
        // The decode waits for its memory once its header told how much.
        std::shared_ptr<DecodeThreads::Hold> held;
        bool dropped = false;
        ui::DecodeFailure failure = ui::DecodeFailure::None;
        std::string why;
        ui::Image image;
        const auto starting = [&](std::size_t peak) {
            held = decodeThreads().hold(peak);
            dropped = !held;
            return !dropped;
        };
        if (asFile && !cutBefore) {
            mapped.reset();
            image = ui::Image::fromJpegFile(
                path, scale, factor > 0 ? factor : 1, &failure, starting,
                [&halt] { return !halt->load(std::memory_order_relaxed); }, wholeOnly, &why);
        } else if (opened && !cutBefore) {
            image = ui::Image::fromBytes(
                bytes, scale, factor > 0 ? factor : 1, &failure, starting,
                [&halt, &mapped] { return !halt->load(std::memory_order_relaxed) && !mapped->wasCut(); }, wholeOnly,
                &why);
        }
        if (const auto& watch = cachedReadWatch(); watch && opened)
            watch(path);
        // Cut while read: its map saw it, or it is shorter now than it was
        // written or than when it was opened (a cut a map does not see, a
        // file read rather than mapped).
        std::error_code ec;
        const auto nowBytes = opened ? std::filesystem::file_size(path, ec) : 0;
        const bool cut = cutBefore || (mapped && mapped->wasCut()) ||
                         (opened && !ec && nowBytes < std::max<std::uint64_t>(openedBytes, written));
        mapped.reset();
        if (cut) {
            // Cut short by someone else: not the picture, and gone.
            fnd::logWarning(cutBefore ? "a cached image was shorter than it was written: removed"
                                      : "a cached image was cut short while it was decoded: removed");
            ImageCache::shared().removeDiskFile(path);
            image = {};
        }
        if (image && marked)
            DiskLedger::shared().unmark(file);
        if (dropped)
            return; // dropped meanwhile
        if (!image && halt->load()) {
            ++stoppedDecodeCount; // nobody waits any more
            return;
        }
        if (held)
            held->keep(decodedBytes(image));
        const bool tooLarge = failure == ui::DecodeFailure::TooLarge;
        const bool endsEarly = failure == ui::DecodeFailure::EndsEarly;
        const bool refused = failure == ui::DecodeFailure::Refused;
        const bool missing = (!opened && problem.empty()) || cut; // fetched again, if it was not just fetched
        if ((!image && !tooLarge && !missing) || drop)
            ImageCache::shared().removeDiskFile(path);
        // Only a copy that will be kept goes to a decode thread: a job that
        // makes none takes that thread's turn, the other then decodes every
        // picture after it, and this one, allocating nothing and never idle
        // long enough to give memory back, keeps for good what the main
        // thread freed of the pictures it decoded before.
        // Nor is a copy kept of a picture that ended early.
        const bool toCopy = image && !copied && !drop && image.pixelSize() != source && !refetched &&
                            detail::mayKeepShownCopy(fileBytes, image);
        fnd::RunLoop::main().post([url, id, image, source, from, tooLarge, missing, endsEarly, refused, held, toCopy,
                                   file, fileBytes, jpeg, askedAt, why = std::move(why)]() mutable {
            // Its copy is made after the decodes waiting: a picture shows
            // before another's copy.
            if (toCopy)
                decodeThreads().submit(DecodeThreads::Decode, [file, fileBytes, jpeg, image, source, askedAt] {
                    detail::keepShownCopy(file, fileBytes, jpeg, image, source, askedAt);
                });
            finishDecode(url, id, std::move(image), source, from, tooLarge, missing, endsEarly, refused, why);
        });
    });
}

// The picture's size is known: each waiting request is asked how it draws it.
void finishArrival(const std::string& url, std::uint64_t id, ImageCacheType from, Arrived arrived)
{
    Load* load = currentLoad(url, id);
    if (!load)
        return; // reset meanwhile
    if (!arrived.problem.empty())
        fnd::logWarning("a cached image was " + arrived.problem + ": removed");
    if (arrived.copy) {
        // The copy serves only a request drawing the picture at its size;
        // another needs the picture itself.
        double factor = 0;
        const auto refused = takeRefused(*load, arrived.source, factor);
        if (load->waiters.empty())
            loads().erase(url);
        else if (ui::Image::decodedPixelSize(arrived.source, factor) == arrived.copy->decoded)
            decodeFor(url, *load, arrived.source, factor, from, 0, arrived.copy);
        else
            download(url, *load);
        complete(refused, {}, refusedError(), from, url);
        return;
    }
    if (!arrived.readable) {
        if (load->fetched) {
            // The download's file went before it was read (the disk's bound).
            Load done = std::move(*load);
            loads().erase(url);
            complete(done.waiters, {}, imageError(kWebImageErrorUndecodable, "the downloaded data is gone"), from, url);
            return;
        }
        download(url, *load);
        return;
    }
    double factor = 0;
    const auto refused = takeRefused(*load, arrived.source, factor);
    if (!load->waiters.empty()) {
        decodeFor(url, *load, arrived.source, factor, from, arrived.written);
    } else {
        // Every request left meanwhile: a download is kept on disk only, for
        // the next one (unless kept out of it). Refused by those still
        // there, the address is fine and a cached file stays: a later
        // request may take it.
        if (from == ImageCacheType::None && refused.empty())
            failedURLs().erase(url);
        if (from == ImageCacheType::None && (!refused.empty() || !load->toDisk))
            PictureDownloads::onPartsThread(
                [path = ImageCache::shared().diskPath(url)] { ImageCache::shared().removeDiskFile(path); });
        loads().erase(url);
    }
    complete(refused, {}, refusedError(), from, url);
}

// Bytes from the disk or a download are measured on the lookup thread.
void measure(const std::string& url, std::uint64_t id, ImageCacheType from, std::function<Arrived()> read)
{
    decodeThreads().submit(DecodeThreads::Lookup, [url, id, from, read = std::move(read)] {
        fnd::RunLoop::main().post([url, id, from, arrived = read()]() mutable {
            finishArrival(url, id, from, std::move(arrived));
        });
    });
}

void finishDownload(const std::string& url, std::uint64_t id, std::optional<std::string> bytes,
                    std::optional<fnd::Error> error)
{
    auto& all = loads();
    auto it = all.find(url);
    if (it == all.end() || it->second.id != id)
        return; // reset meanwhile
    it->second.token.reset();
    it->second.fetched = true;
    const std::filesystem::path path = ImageCache::shared().diskPath(url);
    if (bytes) {
        // A fetcher that hands over bytes: they go to the file first.
        measure(url, id, ImageCacheType::None, [path, bytes = std::make_shared<std::string>(std::move(*bytes))] {
            if (bytes->empty() || !ImageCache::shared().writeDiskFile(path.string(), *bytes))
                return Arrived{};
            const std::uint64_t written = bytes->size();
            std::string().swap(*bytes);
            return readCachedFile(path, false, written);
        });
        return;
    }
    if (!error) {
        measure(url, id, ImageCacheType::None, [path] { return readCachedFile(path, false); });
        return;
    }
    Load done = std::move(it->second);
    all.erase(it);
    // The application's downloads log their own failures; a fetcher of
    // one's own tells them here.
    if (fetcherSlot())
        fnd::logWarning("a picture's download failed (" + error->message + "): " + fnd::redactURL(url));
    // A link that dropped or stalled says nothing of the picture: the next
    // request for it asks again (for the rest of what arrived).
    const bool linkFailed = error->domain == net::kURLErrorDomain &&
                            (error->code == net::kErrorCancelled || error->code == net::kErrorTimedOut ||
                             error->code == net::kErrorCannotConnect || error->code == net::kErrorConnectionLost ||
                             error->code == net::kErrorNotConnected);
    if (!linkFailed)
        failedURLs().insert(url);
    if (const auto tooLarge = detail::pictureTooLargeError(); error->domain == tooLarge.domain && error->code == tooLarge.code)
        refusedURLs().emplace(url, tooLarge);
    complete(done.waiters, {}, error, ImageCacheType::None, url);
}

// A download's header gives the picture's size: each request waiting is
// asked how it draws it (once: the arrival asks the same answer again).
PictureHeader headerArrived(const std::string& url, std::string_view bytesSoFar)
{
    auto it = loads().find(url);
    if (it == loads().end() || it->second.stage != Load::Stage::Download || it->second.sized)
        return PictureHeader::Wanted;
    bool mayYet = false;
    if (const auto kind = ui::detail::kindNotRead(bytesSoFar, &mayYet); !kind.empty()) {
        // Nobody draws it: the download stops here and drops what came (the
        // fetch ends on this answer), and the address is not asked again
        // this session.
        const fnd::Error error = imageError(kWebImageErrorRefused, "a picture of a kind not read here (" + std::string(kind) + ")");
        fnd::logWarning("a picture's download failed (" + std::string(kind) + ", a kind not read here): " +
                        fnd::redactURL(url));
        refusedURLs().emplace(url, error);
        std::vector<Waiter> waiters = std::move(it->second.waiters);
        loads().erase(it);
        fnd::RunLoop::main().post([waiters = std::move(waiters), url, error] {
            complete(waiters, {}, error, ImageCacheType::None, url);
        });
        return PictureHeader::Refused;
    }
    ui::HeaderState state = ui::HeaderState::Known;
    const ui::Size source = ui::Image::pixelSizeOfBytes(bytesSoFar, &state);
    Load& load = it->second;
    if (state == ui::HeaderState::Partial || (state == ui::HeaderState::Malformed && mayYet))
        return PictureHeader::Unknown;
    load.sized = true;
    // A broken header is looked at no more: its decode fails as any
    // undecodable reply does.
    if (state == ui::HeaderState::Malformed)
        return PictureHeader::Wanted;
    bool wanted = false;
    for (Waiter& w : load.waiters)
        wanted = (!w.operation->isCancelled() && w.sizing(source)) || wanted;
    if (wanted || load.waiters.empty())
        return PictureHeader::Wanted;
    Load done = std::move(load);
    loads().erase(it);
    if (done.token)
        done.token->cancel();
    // The bytes come inside the transport's callback: what the requests do
    // next (start or cancel a download) waits until it is back.
    fnd::RunLoop::main().post([waiters = std::move(done.waiters), url] {
        complete(waiters, {}, refusedError(), ImageCacheType::None, url);
    });
    return PictureHeader::Refused;
}

// A download goes first when a request waiting for it is drawn on the
// front screen, and last when every one is drawn where nobody sees it (a
// screen covered, or out of the window).
PictureRank rankOf(const std::string& url)
{
    auto it = loads().find(url);
    if (it == loads().end())
        return PictureRank::Unknown;
    const auto front = ui::frontViewController();
    const auto frontView = front ? front->viewIfLoaded() : nullptr;
    PictureRank rank = PictureRank::Behind;
    bool any = false;
    for (const Waiter& w : it->second.waiters) {
        if (w.operation->isCancelled())
            continue;
        any = true;
        const auto view = w.shownIn.lock();
        if (!view || !frontView)
            rank = PictureRank::Unknown;
        else if (view->window() && view->isDescendantOf(frontView.get()))
            return PictureRank::Front;
    }
    return any ? rank : PictureRank::Unknown;
}

void download(const std::string& url, Load& load)
{
    load.stage = Load::Stage::Download;
    load.sized = false;
    auto fetch = fetcherSlot() ? fetcherSlot() : defaultImageFetcher();
    const std::uint64_t id = load.id;
    auto token = fetch(url, [url, id](std::optional<std::string> bytes, std::optional<fnd::Error> error) {
        finishDownload(url, id, std::move(bytes), std::move(error));
    });
    // The fetch may have ended at once.
    if (Load* still = currentLoad(url, id))
        still->token = std::move(token);
}

// The request waits for the address's load, the one running or a new one:
// from the disk when the cache has a file for it (looked up here: a name
// costs nothing beside reading a file), else downloaded at once.
void enqueue(const std::string& url, Waiter waiter)
{
    static std::uint64_t lastId = 0;
    auto& all = loads();
    const bool toDisk = !(waiter.options & ImageOptions::CacheMemoryOnly);
    if (auto it = all.find(url); it != all.end()) {
        Load& load = it->second;
        load.toDisk = load.toDisk || toDisk;
        (load.stage == Load::Stage::Decode ? load.late : load.waiters).push_back(std::move(waiter));
        return;
    }
    endWithTheApplication();
    // What earlier sessions left is counted off this thread, once.
    static std::filesystem::path listed;
    if (const auto folder = diskFolder(); folder != listed) {
        listed = folder;
        decodeThreads().submit(DecodeThreads::Lookup, [folder] { DiskLedger::shared().list(folder); });
    }
    Load& load = all[url];
    load.id = ++lastId;
    load.toDisk = toDisk;
    load.waiters.push_back(std::move(waiter));
    std::filesystem::path path = ImageCache::shared().diskPath(url);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (auto shown = shownPath(path); std::filesystem::exists(shown, ec))
            measure(url, load.id, ImageCacheType::Disk, [shown = std::move(shown)] { return readShownCopy(shown); });
        else
            download(url, load);
        return;
    }
    measure(url, load.id, ImageCacheType::Disk, [path = std::move(path)] { return readCachedFile(path, true); });
}

// From the memory at once when it holds the picture as large as the request
// draws it; otherwise later.
void serve(const std::string& url, Waiter waiter)
{
    bool refused = false;
    if (auto image = ImageCache::shared().memoryImage(url, waiter.sizing, &refused)) {
        if (waiter.completion)
            waiter.completion(*image, std::nullopt, ImageCacheType::Memory, url);
    } else if (refused) {
        if (waiter.completion)
            waiter.completion({}, refusedError(), ImageCacheType::Memory, url);
    } else {
        enqueue(url, std::move(waiter));
    }
}

// Every download cancelled and forgotten.
void dropLoads()
{
    auto all = std::move(loads());
    loads().clear();
    for (auto& [url, load] : all) {
        load.halt->store(true);
        if (load.token)
            load.token->cancel();
    }
}

// Every load stopped: downloads cancelled, results on their way dropped.
void cancelLoads()
{
    dropLoads();
    PictureDownloads::shared().settle(); // what the downloads dropped keep is on the disk
    decodeThreads().settle();
}

void endPictureWork()
{
    cancelLoads();
    PictureDownloads::shared().cancelAll();
    decodeThreads().stop();
}

// ---- per-view requests -----------------------------------------------------------

struct ViewRequest {
    std::weak_ptr<ui::View> view;
    std::shared_ptr<ImageOperation> operation;
};

// Slot 0: an image view's image; 1 + state: a button's image; 1001 + state: its background.
std::map<std::pair<const ui::View*, unsigned>, ViewRequest>& viewRequests()
{
    static std::map<std::pair<const ui::View*, unsigned>, ViewRequest> map;
    return map;
}

void dropStaleRequests()
{
    auto& map = viewRequests();
    for (auto it = map.begin(); it != map.end();)
        it = it->second.view.expired() ? map.erase(it) : std::next(it);
}

using Apply = std::function<void(ui::View&, const ui::Image&)>;

// The size in pixels `view` draws a picture of `source` pixels at in `mode`:
// none bounds it in the modes that draw it at its own size.
ui::Size drawnPixels(const ui::View& view, ui::ContentMode mode, ui::Size source)
{
    if (mode != ui::ContentMode::ScaleToFill && mode != ui::ContentMode::Redraw &&
        mode != ui::ContentMode::ScaleAspectFit && mode != ui::ContentMode::ScaleAspectFill)
        return {};
    ui::Size size = view.bounds().size;
    if (!(size.width > 0 && size.height > 0))
        size = ui::Screen::main().bounds().size;
    const ui::Rect drawn = ui::contentRect(mode, source, {0, 0, size.width, size.height});
    // As frames paint it: a frame then copies the picture, resampling nothing.
    const double scale = ui::Screen::main().paintedScale();
    return {drawn.width() * scale, drawn.height() * scale};
}

ImageSizing sizingFor(const ui::View& view, std::optional<ui::ContentMode> mode)
{
    std::weak_ptr<const ui::View> weak = view.sharedAs<ui::View>();
    return [weak, mode](ui::Size source) -> std::optional<ui::Size> {
        auto v = weak.lock();
        if (!v)
            return ui::Size{1, 1}; // its result is dropped: the smallest decode will do
        return drawnPixels(*v, mode.value_or(v->contentMode()), source);
    };
}

void load(ui::View& view, unsigned slot, const std::optional<std::string>& url, const ui::Image& placeholder,
          unsigned options, ImageCompletion completion, Apply apply, ImageSizing sizing)
{
    dropStaleRequests();
    std::pair<const ui::View*, unsigned> key{&view, slot};
    auto& map = viewRequests();
    if (auto it = map.find(key); it != map.end()) {
        it->second.operation->cancel();
        map.erase(it);
    }
    if (!(options & ImageOptions::DelayPlaceholder))
        apply(view, placeholder);
    std::weak_ptr<ui::View> weakView = view.sharedAs<ui::View>();
    if (!url || url->empty()) {
        if (options & ImageOptions::DelayPlaceholder)
            apply(view, placeholder);
        if (completion)
            completion({}, imageError(kWebImageErrorNoURL, "no image address"), ImageCacheType::None, {});
        return;
    }
    // The request is recorded before loading, so an at-once answer finds it.
    auto operation = std::make_shared<ImageOperation>(*url);
    map[key] = {weakView, operation};
    std::weak_ptr<ImageOperation> weakOperation = operation;
    auto done = [key, weakView, weakOperation, placeholder, options, completion, apply](
                    const ui::Image& image, const std::optional<fnd::Error>& error, ImageCacheType type,
                    const std::string& address) {
        auto v = weakView.lock();
        auto& requests = viewRequests();
        auto it = requests.find(key);
        auto op = weakOperation.lock();
        // A newer request for the view (or none any more): this result is dropped.
        if (!v || !op || it == requests.end() || it->second.operation != op)
            return;
        requests.erase(it);
        if (image)
            apply(*v, image);
        else if (options & ImageOptions::DelayPlaceholder)
            apply(*v, placeholder);
        if (completion)
            completion(image, error, type, address);
    };
    ImageManager::shared().loadImage(*url, options, done, std::move(sizing), &view);
}

} // namespace

// ---- ImageOperation --------------------------------------------------------------

void ImageOperation::cancel() { cancelled_ = true; }

// ---- sizes -----------------------------------------------------------------------

double decodeFactor(ui::Size source, ui::Size drawn)
{
    double factor = 0;
    if (source.width > 0 && drawn.width > 0)
        factor = drawn.width / source.width;
    if (source.height > 0 && drawn.height > 0)
        factor = std::max(factor, drawn.height / source.height);
    return factor > 0 && factor < 1 ? factor : 1;
}

ImageSizing drawnSizing(const ui::ImageView& view) { return sizingFor(view, std::nullopt); }

// ---- ImageCache ------------------------------------------------------------------

ImageCache& ImageCache::shared()
{
    static ImageCache cache;
    return cache;
}

std::optional<ui::Image> ImageCache::memoryImage(const std::string& key, const ImageSizing& sizing, bool* refused)
{
    const auto [first, last] = byKey_.equal_range(key);
    if (first == last)
        return std::nullopt;
    auto area = [](const Entry& e) { return e.image.pixelSize().width * e.image.pixelSize().height; };
    std::optional<std::list<Entry>::iterator> chosen;
    if (!sizing) {
        for (auto i = first; i != last; ++i)
            if (!chosen || area(*i->second) > area(**chosen))
                chosen = i->second;
    } else {
        const ui::Size source = first->second->source;
        const auto drawn = sizing(source);
        if (!drawn) {
            if (refused)
                *refused = true;
            return std::nullopt;
        }
        // Decoded at another share, the painter would resample it a second
        // time: decoded again from the disk at this one.
        const ui::Size wanted = ui::Image::decodedPixelSize(source, decodeFactor(source, *drawn));
        for (auto i = first; i != last && !(chosen && (*chosen)->image.pixelSize() == wanted); ++i) {
            const ui::Size kept = i->second->image.pixelSize();
            if (kept == wanted || kept == source)
                chosen = i->second;
        }
    }
    if (!chosen)
        return std::nullopt;
    memory_.splice(memory_.end(), memory_, *chosen);
    return (*chosen)->image;
}

std::string ImageCache::diskPath(const std::string& key) const { return (diskFolder() / hashKey(key)).string(); }

void ImageCache::forget(std::list<Entry>::iterator entry)
{
    bytes_ -= entry->bytes;
    const auto [first, last] = byKey_.equal_range(entry->key);
    for (auto i = first; i != last; ++i)
        if (i->second == entry) {
            byKey_.erase(i);
            break;
        }
    memory_.erase(entry);
}

void ImageCache::forgetAll(const std::string& key)
{
    while (true) {
        auto it = byKey_.find(key);
        if (it == byKey_.end())
            return;
        forget(it->second);
    }
}

void ImageCache::store(const ui::Image& image, const std::string& bytes, const std::string& key, bool toDisk,
                       ui::Size source)
{
    if (image && !(source.width > 0 && source.height > 0))
        source = image.pixelSize();
    // The same size again, or another picture at the address, replaces what is kept.
    if (image) {
        const auto [first, last] = byKey_.equal_range(key);
        std::vector<std::list<Entry>::iterator> stale;
        for (auto i = first; i != last; ++i)
            if (i->second->source != source || i->second->image.pixelSize() == image.pixelSize())
                stale.push_back(i->second);
        for (auto entry : stale)
            forget(entry);
    }
    // One picture past a third of the bound would push out many others; a
    // photo covering the whole screen still fits.
    const std::size_t cost = image ? decodedBytes(image) : 0;
    if (image && cost <= limit_ / 3) {
        memory_.push_back({key, image, source, cost});
        byKey_.emplace(key, std::prev(memory_.end()));
        // A view passing through sizes leaves only its latest few.
        for (auto entry = memory_.begin(); byKey_.count(key) > kSizesKept;)
            entry = entry->key == key ? (forget(entry), memory_.begin()) : std::next(entry);
        bytes_ += cost;
        while (bytes_ > limit_)
            forget(memory_.begin());
    }
    if (toDisk && !bytes.empty() && !writeDiskFile(diskPath(key), bytes))
        fnd::logWarning("could not keep a downloaded image on disk");
}

bool ImageCache::writeDiskFile(const std::string& path, std::string_view bytes)
{
    // Its length first, so the file is never there with another's.
    if (!PictureDownloads::keepVersion(path, {{}, bytes.size()}))
        DiskLedger::shared().remove(PictureDownloads::versionPath(path));
    return DiskLedger::shared().write(path, bytes);
}

void ImageCache::removeDiskFile(const std::string& path)
{
    DiskLedger::shared().remove(path);
    // What was kept to go on from is of that picture too.
    DiskLedger::shared().remove(PictureDownloads::partPath(path));
    DiskLedger::shared().remove(PictureDownloads::versionPath(path));
    DiskLedger::shared().remove(shownPath(path));
    DiskLedger::shared().unmark(path);
}

void ImageCache::setDiskLimit(std::uint64_t bytes) { DiskLedger::shared().setLimit(diskFolder(), bytes); }

std::uint64_t ImageCache::diskBytes() const { return DiskLedger::shared().bytes(diskFolder()); }

void ImageCache::removeImage(const std::string& key)
{
    forgetAll(key);
    removeDiskFile(diskPath(key));
}

void ImageCache::clearMemory()
{
    memory_.clear();
    byKey_.clear();
    bytes_ = 0;
}

void ImageCache::clearDisk() { DiskLedger::shared().clear(diskFolder()); }

std::size_t ImageCache::memoryCount() const { return memory_.size(); }

std::size_t ImageCache::memoryBytes() const { return bytes_; }

void ImageCache::setMemoryLimit(std::size_t bytes)
{
    limit_ = bytes;
    while (bytes_ > limit_)
        forget(memory_.begin());
}

// ---- fetcher ---------------------------------------------------------------------

void setImageFetcher(ImageFetcher fetcher) { fetcherSlot() = std::move(fetcher); }

ImageFetcher defaultImageFetcher() { return &fetchIntoCacheFile; }

// ---- ImageManager ----------------------------------------------------------------

bool imageBytesArriving(const std::string& url, std::string_view bytesSoFar)
{
    return headerArrived(url, bytesSoFar) != PictureHeader::Refused;
}

ImageManager& ImageManager::shared()
{
    static ImageManager manager;
    return manager;
}

std::shared_ptr<ImageOperation> ImageManager::loadImage(const std::string& url, unsigned options,
                                                        ImageCompletion completion, ImageSizing sizing,
                                                        const ui::View* shownIn)
{
    auto operation = std::make_shared<ImageOperation>(url);
    auto finish = [&](const ui::Image& image, const std::optional<fnd::Error>& error, ImageCacheType type) {
        if (completion)
            completion(image, error, type, url);
    };
    if (url.empty()) {
        finish({}, imageError(kWebImageErrorNoURL, "no image address"), ImageCacheType::None);
        return operation;
    }
    if (const auto refused = refusedURLs().find(url); refused != refusedURLs().end()) {
        finish({}, refused->second, ImageCacheType::None);
        return operation;
    }
    if (failedURLs().count(url) && !(options & ImageOptions::RetryFailed)) {
        finish({}, imageError(kWebImageErrorFailedBefore, "the address failed before"), ImageCacheType::None);
        return operation;
    }
    if (!sizing)
        sizing = [](ui::Size) { return std::optional<ui::Size>(ui::Size{}); }; // whole
    std::weak_ptr<const ui::View> view;
    if (shownIn)
        view = shownIn->sharedAs<ui::View>();
    serve(url, {operation, std::move(completion), askedOnce(std::move(sizing)), options, std::move(view)});
    return operation;
}

void ImageManager::cancel(const std::shared_ptr<ImageOperation>& operation)
{
    if (!operation)
        return;
    operation->cancel();
    auto it = loads().find(operation->url());
    const bool decoding = it != loads().end() && it->second.stage == Load::Stage::Decode;
    if (it == loads().end() || (!it->second.token && !decoding))
        return;
    const auto waits = [](const Waiter& w) { return !w.operation->isCancelled(); };
    const Load& load = it->second;
    if (std::any_of(load.waiters.begin(), load.waiters.end(), waits) ||
        std::any_of(load.late.begin(), load.late.end(), waits))
        return;
    // Nobody waits for it: the download stops, or the decode between its rows.
    Load gone = std::move(it->second);
    loads().erase(it);
    gone.halt->store(true);
    if (gone.token)
        gone.token->cancel();
}

std::size_t ImageManager::runningDownloads() const { return loads().size(); }

std::size_t ImageManager::mostDecodingBytes() const { return decodeThreads().mostHeld(false); }

std::size_t ImageManager::stoppedDecodes() const { return stoppedDecodeCount.load(); }

std::size_t ImageManager::decodeThreadJobs() const { return decodeThreads().taken(DecodeThreads::Decode); }

void ImageManager::reset()
{
    cancelLoads();
    decodeThreads().mostHeld(true);
    stoppedDecodeCount = 0;
    failedURLs().clear();
    refusedURLs().clear();
    refetchedCutURLs().clear();
    ImageCache::shared().clearMemory();
}

// ---- views -----------------------------------------------------------------------

void setImageWithURL(ui::ImageView& view, const std::optional<std::string>& url, const ui::Image& placeholder,
                     unsigned options, ImageCompletion completion, ImageSizing sizing)
{
    load(
        view, 0, url, placeholder, options, std::move(completion),
        [](ui::View& v, const ui::Image& image) { static_cast<ui::ImageView&>(v).setImage(image); },
        sizing ? std::move(sizing) : drawnSizing(view));
}

void setImageWithURL(ui::Button& button, const std::optional<std::string>& url, ui::ControlStates state,
                     const ui::Image& placeholder, unsigned options, ImageCompletion completion)
{
    // A button's image is drawn at its own size.
    load(
        button, 1 + state, url, placeholder, options, std::move(completion),
        [state](ui::View& v, const ui::Image& image) { static_cast<ui::Button&>(v).setImage(image, state); },
        sizingFor(button, ui::ContentMode::Center));
}

void setBackgroundImageWithURL(ui::Button& button, const std::optional<std::string>& url, ui::ControlStates state,
                               const ui::Image& placeholder, unsigned options, ImageCompletion completion)
{
    load(
        button, 1001 + state, url, placeholder, options, std::move(completion),
        [state](ui::View& v, const ui::Image& image) { static_cast<ui::Button&>(v).setBackgroundImage(image, state); },
        sizingFor(button, ui::ContentMode::ScaleToFill));
}

void cancelCurrentImageLoad(const ui::View& view)
{
    auto& map = viewRequests();
    for (auto it = map.begin(); it != map.end();) {
        if (it->first.first == &view) {
            it->second.operation->cancel();
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

std::optional<std::string> imageURL(const ui::View& view)
{
    auto& map = viewRequests();
    if (auto it = map.find({&view, 0u}); it != map.end() && !it->second.view.expired())
        return it->second.operation->url().empty() ? std::nullopt : std::optional(it->second.operation->url());
    return std::nullopt;
}

void abandonPictureWork()
{
    dropLoads();
    decodeThreads().abandon();
}

void watchCachedReadsForTesting(std::function<void(const std::string& path)> watch)
{
    cachedReadWatch() = std::move(watch);
}

void pauseDecodesForTesting(double seconds)
{
    if (seconds > 0)
        decodeThreads().pause(DecodeThreads::Clock::now() +
                              std::chrono::duration_cast<DecodeThreads::Clock::duration>(std::chrono::duration<double>(seconds)));
    else
        decodeThreads().pause(std::nullopt);
}

void resetWebImageForTesting()
{
    decodeThreads().pause(std::nullopt);
    ImageManager::shared().reset();
    ImageCache::shared().clearDisk();
    ImageCache::shared().setDiskLimit(ImageCache::kDefaultDiskLimit);
    ImageCache::shared().setMemoryLimit(ImageCache::kDefaultMemoryLimit);
    viewRequests().clear();
    setImageFetcher({});
}

} // namespace kit
