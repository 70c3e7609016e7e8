#include "platform/kit/WebImage.h"
#include "platform/kit/internal/DecodeThreads.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kit {

namespace {

constexpr int kTimeoutMilliseconds = 15000;
// How far into a download its header is looked for: a camera's JPEG gives
// its size after its thumbnail, within 64 KB.
constexpr qint64 kHeaderBytes = 128 * 1024;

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

ui::Size pixelSizeOf(const std::string& bytes) { return ui::Image::pixelSizeOfBytes(bytes); }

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

// ---- the default fetcher over HTTP(S) ---------------------------------------------

void endPictureWork();

enum class Header { Unknown, Wanted, Refused };
Header headerArrived(const std::string& url, std::string_view bytesSoFar);

// The network manager's thread and the decode threads end when the Qt
// application object goes, inside main(): left running past it, a thread
// meets the libraries' globals as the process exits.
void endWithTheApplication()
{
    static bool registered = false;
    if (!std::exchange(registered, true))
        qAddPostRoutine([] {
            registered = false;
            endPictureWork();
        });
}

QNetworkAccessManager*& managerSlot()
{
    static QNetworkAccessManager* manager = nullptr;
    return manager;
}

QNetworkAccessManager& network()
{
    auto*& manager = managerSlot();
    if (!manager) {
        manager = new QNetworkAccessManager();
        endWithTheApplication();
    }
    return *manager;
}

// ---- downloads cut part-way, kept to go on from -----------------------------------

// What a cut download had, with what the server named that version by (a
// strong ETag, else Last-Modified): fetched again, it goes on from there if
// the server still has that version. A few photos' worth, the oldest out;
// on a slow link what arrives before a member leaves is far less.
constexpr std::size_t kMostPartBytes = 16 * 1048576;

struct Part {
    std::string bytes;
    QByteArray version;
};

std::list<std::pair<std::string, Part>>& parts()
{
    static std::list<std::pair<std::string, Part>> kept;
    return kept;
}

std::optional<Part> takePart(const std::string& url)
{
    auto& kept = parts();
    const auto it = std::find_if(kept.begin(), kept.end(), [&](const auto& p) { return p.first == url; });
    if (it == kept.end())
        return std::nullopt;
    Part part = std::move(it->second);
    kept.erase(it);
    return part;
}

void keepPart(const std::string& url, Part part)
{
    if (part.bytes.empty() || part.version.isEmpty() || part.bytes.size() > kMostPartBytes)
        return;
    auto& kept = parts();
    takePart(url);
    std::size_t total = part.bytes.size();
    for (const auto& p : kept)
        total += p.second.bytes.size();
    for (; total > kMostPartBytes; kept.pop_front())
        total -= kept.front().second.bytes.size();
    kept.emplace_back(url, std::move(part));
}

void dropParts() { parts().clear(); }

class QtFetchToken : public ImageFetchToken {
public:
    QPointer<QNetworkReply> reply;
    std::string url;
    // What has arrived, taken from the reply as it comes: the reply keeps no
    // buffer of its own, and the whole picture is handed on without a copy.
    // A download going on from a cut one starts with what that had.
    std::string body;
    std::size_t resumedFrom = 0; // bytes asked not to be sent again
    QByteArray version;          // the server's name for what `body` is of
    bool keepable = false;       // `body` is a start of the picture `version` names
    bool tooLarge = false;
    bool sized = false; // its header was read, or as much as is looked at
    // The download started again whole when the server could not go on.
    std::shared_ptr<ImageFetchToken> again;

    // Cut by whoever waited for it: what arrived is kept to go on from.
    void cancel() override
    {
        if (again)
            again->cancel();
        if (!reply)
            return;
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
            take(*reply);
        if (keepable && !tooLarge)
            keepPart(url, Part{std::move(body), version});
        reply->abort();
    }
    // Appends what the reply has; room for all of it is taken at once when
    // its length is told.
    void take(QNetworkReply& from)
    {
        if (!std::exchange(answered_, true))
            answer(from);
        const qint64 available = from.bytesAvailable();
        if (available <= 0)
            return;
        const std::size_t had = body.size();
        body.resize(had + static_cast<std::size_t>(available));
        const qint64 got = from.read(body.data() + had, available);
        body.resize(had + static_cast<std::size_t>(std::max<qint64>(got, 0)));
    }

private:
    // The reply's first word: anything but the rest of the version asked
    // for (the server sent it whole, or another) replaces what was kept.
    void answer(QNetworkReply& from)
    {
        const int status = from.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (resumedFrom > 0) {
            const QByteArray from206 = "bytes " + QByteArray::number(static_cast<qulonglong>(resumedFrom)) + "-";
            if (status != 206 || !from.rawHeader("Content-Range").startsWith(from206)) {
                body.clear();
                resumedFrom = 0;
            }
        }
        const QByteArray etag = from.rawHeader("ETag");
        version = !etag.isEmpty() && !etag.startsWith("W/") ? etag : from.rawHeader("Last-Modified");
        keepable = (status == 200 || (status == 206 && resumedFrom > 0)) && !version.isEmpty();
        const qint64 length = from.header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (length > 0 && static_cast<std::size_t>(length) + body.size() <= net::kMaxReplyBytes)
            body.reserve(body.size() + static_cast<std::size_t>(length));
    }

    bool answered_ = false;
};

std::shared_ptr<ImageFetchToken> fetchOverHTTP(const std::string& url, ImageFetchDone done)
{
    QUrl qurl(QString::fromStdString(url), QUrl::StrictMode);
    QString scheme = qurl.scheme().toLower();
    if (!qurl.isValid() || (scheme != "http" && scheme != "https") || qurl.host().isEmpty()) {
        fnd::RunLoop::main().post([done = std::move(done)] {
            done(std::nullopt, fnd::Error{"NSURLErrorDomain", -1002, "not an http or https address"});
        });
        return nullptr;
    }
    QNetworkRequest request(qurl);
    request.setTransferTimeout(kTimeoutMilliseconds);
    request.setRawHeader("Accept", "image/*,*/*;q=0.8");
    auto token = std::make_shared<QtFetchToken>();
    token->url = url;
    if (auto part = takePart(url)) {
        token->resumedFrom = part->bytes.size();
        token->body = std::move(part->bytes);
        token->version = part->version;
        token->keepable = true;
        request.setRawHeader("Range", "bytes=" + QByteArray::number(static_cast<qulonglong>(token->resumedFrom)) + "-");
        request.setRawHeader("If-Range", token->version);
    }
    const bool resuming = token->resumedFrom > 0;
    QNetworkReply* reply = network().get(request);
    token->reply = reply;
    // An image is held whole in memory: one past the reply limit is dropped as it arrives.
    std::weak_ptr<QtFetchToken> weakToken = token;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, weakToken](qint64 received, qint64 total) {
        constexpr auto limit = static_cast<qint64>(net::kMaxReplyBytes);
        auto token = weakToken.lock();
        const auto before = static_cast<qint64>(token ? token->resumedFrom : 0);
        if (received + before <= limit && total + before <= limit)
            return;
        if (token)
            token->tooLarge = true;
        reply->abort();
    });
    // Its header is read as it comes: a picture no request draws is not downloaded whole.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, weakToken, url] {
        auto token = weakToken.lock();
        if (!token)
            return;
        token->take(*reply);
        if (token->sized)
            return;
        const std::string_view start =
            std::string_view(token->body).substr(0, static_cast<std::size_t>(kHeaderBytes));
        const Header header = headerArrived(url, start);
        token->sized = header != Header::Unknown || start.size() >= static_cast<std::size_t>(kHeaderBytes);
        if (header == Header::Refused)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, weakToken, resuming, url, done = std::move(done)]() mutable {
        int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        auto error = reply->error();
        reply->deleteLater();
        auto token = weakToken.lock();
        // Nothing left to go on from where the kept part ends: whole again.
        if (resuming && status == 416 && token) {
            token->again = fetchOverHTTP(url, std::move(done));
            return;
        }
        if (token && token->tooLarge) {
            done(std::nullopt, fnd::Error{"NSURLErrorDomain", -1103,
                                          "the image is larger than " + std::to_string(net::kMaxReplyBytes >> 20) + " MiB"});
            return;
        }
        if (error == QNetworkReply::OperationCanceledError) {
            done(std::nullopt, fnd::Error{"NSURLErrorDomain", -999, "cancelled"});
            return;
        }
        if (error != QNetworkReply::NoError && status == 0) {
            done(std::nullopt, fnd::Error{"NSURLErrorDomain", -1, reply->errorString().toStdString()});
            return;
        }
        if (status < 200 || status > 299) {
            done(std::nullopt, fnd::Error{"HTTPResponseSerialization", -1011,
                                          "status " + std::to_string(status)});
            return;
        }
        if (!token) {
            const QByteArray body = reply->readAll();
            done(std::string(body.constData(), static_cast<std::size_t>(body.size())), std::nullopt);
            return;
        }
        token->take(*reply);
        done(std::move(token->body), std::nullopt);
    });
    return token;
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

// A picture's bytes from the disk or a download, with the size its header
// tells, read on a decode thread.
struct Arrived {
    std::optional<std::string> bytes;
    ui::Size source;
    std::string problem; // why a cached file was removed, if it was
};

Arrived measured(std::string bytes)
{
    Arrived arrived;
    arrived.source = pixelSizeOf(bytes);
    arrived.bytes = std::move(bytes);
    return arrived;
}

// A file that cannot serve is removed: the picture is fetched again.
Arrived readCachedFile(const std::filesystem::path& path)
{
    // No download past the reply limit is kept: a larger file is none of ours.
    std::string problem;
    auto bytes = fnd::readFileWithin(path, net::kMaxReplyBytes, &problem);
    if (bytes)
        return measured(std::move(*bytes));
    if (!problem.empty())
        ImageCache::shared().removeDiskFile(path.string());
    return {std::nullopt, {}, problem};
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

// The picture decoded for the load's requests, then kept.
void finishDecode(const std::string& url, std::uint64_t id, ui::Image image, ui::Size source, ImageCacheType from,
                  bool kept, bool tooLarge)
{
    auto& all = loads();
    auto it = all.find(url);
    if (it == all.end() || it->second.id != id)
        return; // reset meanwhile
    if (tooLarge) {
        // A good picture, only not at this size: the address stays good and its
        // bytes stay on disk for a request that draws it smaller.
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
    if (!image && from == ImageCacheType::Disk) {
        // Set aside for good (the decode thread removed it): the picture is fetched again.
        fnd::logWarning("a cached image was undecodable: removed");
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
        failedURLs().insert(url);
        const auto error = imageError(kWebImageErrorUndecodable, "the downloaded data is not an image");
        complete(done.waiters, {}, error, from, url);
        complete(done.late, {}, error, from, url);
        return;
    }
    if (!kept)
        fnd::logWarning("could not keep a downloaded image on disk");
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

// Decoded on a decode thread, where downloaded bytes are kept on disk once
// they decode, and a cached file that does not is removed.
void decodeFor(const std::string& url, Load& load, std::string bytes, ui::Size source, double factor,
               ImageCacheType from)
{
    load.stage = Load::Stage::Decode;
    const std::string path = ImageCache::shared().diskPath(url);
    const bool keep = from == ImageCacheType::None && load.toDisk;
    decodeThreads().submit(DecodeThreads::Decode, [url, id = load.id, bytes = std::move(bytes), source, factor, from, path, keep] {
        // The decode waits for its memory once its header told how much.
        std::shared_ptr<DecodeThreads::Hold> held;
        bool dropped = false;
        ui::DecodeFailure failure = ui::DecodeFailure::None;
        ui::Image image = ui::Image::fromBytes(bytes, scaleForURL(url), factor > 0 ? factor : 1, &failure,
                                               [&](std::size_t peak) {
                                                   held = decodeThreads().hold(peak);
                                                   dropped = !held;
                                                   return !dropped;
                                               });
        if (dropped)
            return; // dropped meanwhile
        if (held)
            held->keep(decodedBytes(image));
        const bool tooLarge = failure == ui::DecodeFailure::TooLarge;
        bool kept = true;
        if (!image && !tooLarge && from == ImageCacheType::Disk)
            ImageCache::shared().removeDiskFile(path);
        else if ((image || tooLarge) && keep)
            kept = ImageCache::shared().writeDiskFile(path, bytes);
        fnd::RunLoop::main().post([url, id, image = std::move(image), source, from, kept, tooLarge, held]() mutable {
            finishDecode(url, id, std::move(image), source, from, kept, tooLarge);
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
    if (!arrived.bytes) {
        download(url, *load);
        return;
    }
    double factor = 0;
    const auto refused = takeRefused(*load, arrived.source, factor);
    if (!load->waiters.empty()) {
        decodeFor(url, *load, std::move(*arrived.bytes), arrived.source, factor, from);
    } else {
        // Every request left meanwhile: a download is kept on disk only, for
        // the next one. Refused by those still there, the address is fine
        // and a cached file stays: a later request may take it.
        if (from == ImageCacheType::None && refused.empty()) {
            failedURLs().erase(url);
            ImageCache::shared().store({}, *arrived.bytes, url, load->toDisk);
        }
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
    if (bytes) {
        measure(url, id, ImageCacheType::None,
                [bytes = std::make_shared<std::string>(std::move(*bytes))] { return measured(std::move(*bytes)); });
        return;
    }
    Load done = std::move(it->second);
    all.erase(it);
    if (!error)
        error = imageError(kWebImageErrorUndecodable, "no data");
    if (error->code != -999)
        failedURLs().insert(url);
    complete(done.waiters, {}, error, ImageCacheType::None, url);
}

// A download's header gives the picture's size: each request waiting is
// asked how it draws it (once: the arrival asks the same answer again).
Header headerArrived(const std::string& url, std::string_view bytesSoFar)
{
    auto it = loads().find(url);
    if (it == loads().end() || it->second.stage != Load::Stage::Download || it->second.sized)
        return Header::Wanted;
    ui::HeaderState state = ui::HeaderState::Known;
    const ui::Size source = ui::Image::pixelSizeOfBytes(bytesSoFar, &state);
    Load& load = it->second;
    if (state == ui::HeaderState::Partial)
        return Header::Unknown;
    load.sized = true;
    // A broken header is looked at no more: its decode fails as any
    // undecodable reply does.
    if (state == ui::HeaderState::Malformed)
        return Header::Wanted;
    bool wanted = false;
    for (Waiter& w : load.waiters)
        wanted = (!w.operation->isCancelled() && w.sizing(source)) || wanted;
    if (wanted || load.waiters.empty())
        return Header::Wanted;
    Load done = std::move(load);
    loads().erase(it);
    if (done.token)
        done.token->cancel();
    complete(done.waiters, {}, refusedError(), ImageCacheType::None, url);
    return Header::Refused;
}

void download(const std::string& url, Load& load)
{
    load.stage = Load::Stage::Download;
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
    Load& load = all[url];
    load.id = ++lastId;
    load.toDisk = toDisk;
    load.waiters.push_back(std::move(waiter));
    std::filesystem::path path = ImageCache::shared().diskPath(url);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        download(url, load);
        return;
    }
    measure(url, load.id, ImageCacheType::Disk, [path = std::move(path)] { return readCachedFile(path); });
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
    for (auto& [url, load] : all)
        if (load.token)
            load.token->cancel();
}

// Every load stopped: downloads cancelled, results on their way dropped.
void cancelLoads()
{
    dropLoads();
    decodeThreads().settle();
}

// Descriptors the kernel makes readable as each thread of this process
// named `name` ends; none for a thread whose end it cannot tell.
std::vector<int> threadEnds(std::string_view name)
{
    constexpr unsigned kThreadDescriptor = O_EXCL; // pidfd_open's PIDFD_THREAD (Linux 6.9)
    std::vector<int> ends;
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) {
        std::ifstream comm(it->path() / "comm");
        std::string named;
        if (!std::getline(comm, named) || named != name)
            continue;
        const auto thread = static_cast<pid_t>(std::atoi(it->path().filename().c_str()));
        if (const int descriptor = static_cast<int>(::syscall(SYS_pidfd_open, thread, kThreadDescriptor)); descriptor >= 0)
            ends.push_back(descriptor);
    }
    return ends;
}

// Waits until each end is told, or the deadline.
void awaitEnds(const std::vector<int>& ends, std::chrono::steady_clock::time_point deadline)
{
    for (const int end : ends) {
        pollfd ended{end, POLLIN, 0};
        int left = 0;
        do
            left = static_cast<int>(std::max<std::int64_t>(
                0, std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count()));
        while (::poll(&ended, 1, left) < 0 && errno == EINTR);
        ::close(end);
    }
}

void endPictureWork()
{
    cancelLoads();
    decodeThreads().stop();
    // The manager stops its thread's loop as it goes, and Qt then lets the
    // thread end by itself, unjoined: for a moment it still runs its
    // thread-local clean-up, where a program returning from main() meets it.
    // It is looked for once the manager has gone (at times it was there only
    // then), by Qt's name for it as Linux keeps it, cut to 15 letters.
    delete std::exchange(managerSlot(), nullptr);
    awaitEnds(threadEnds("QNetworkAccessM"), std::chrono::steady_clock::now() + std::chrono::seconds(5));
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
    ImageManager::shared().loadImage(*url, options, done, std::move(sizing));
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

namespace {

// What the disk cache holds, so it keeps within its bound: each file's
// bytes, oldest kept first, read from the folder when first needed (what
// earlier sessions left, by the time they were written). Files are kept and
// removed on the decode threads and the main one.
class DiskLedger {
public:
    static DiskLedger& shared()
    {
        static DiskLedger ledger;
        return ledger;
    }

    bool write(const std::filesystem::path& file, std::string_view bytes)
    {
        // The write makes the cache's folders as needed. Whole but not synced:
        // the disk waits would stall the main thread for each picture, and a
        // picture lost to a power cut is fetched again.
        if (!fnd::writeFileAtomically(file, bytes, 0644, fnd::WriteDurability::Whole))
            return false;
        std::lock_guard lock(mutex_);
        readFolder(file.parent_path());
        forget(file.filename().string());
        order_.push_back(file.filename().string());
        files_[order_.back()] = {bytes.size(), std::prev(order_.end())};
        total_ += bytes.size();
        trim(file.parent_path());
        return true;
    }

    void remove(const std::filesystem::path& file)
    {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        std::lock_guard lock(mutex_);
        forget(file.filename().string());
    }

    // The folder went: what is kept from now on is counted afresh.
    void clear(const std::filesystem::path& folder)
    {
        std::lock_guard lock(mutex_);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        files_.clear();
        order_.clear();
        total_ = 0;
        read_ = false;
    }

    void setLimit(const std::filesystem::path& folder, std::uint64_t bytes)
    {
        std::lock_guard lock(mutex_);
        limit_ = bytes;
        if (read_)
            trim(folder);
    }

    std::uint64_t bytes(const std::filesystem::path& folder)
    {
        std::lock_guard lock(mutex_);
        readFolder(folder);
        return total_;
    }

private:
    struct File {
        std::uint64_t bytes = 0;
        std::list<std::string>::iterator place;
    };

    // The cache's own files: named by their address's hash (a write not
    // finished has a longer name).
    static bool cacheName(const std::string& name)
    {
        return name.size() == 16 && std::all_of(name.begin(), name.end(), [](char c) {
                   return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
               });
    }

    void readFolder(const std::filesystem::path& folder)
    {
        if (std::exchange(read_, true))
            return;
        std::vector<std::pair<std::filesystem::file_time_type, std::string>> found;
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            std::error_code sizeError, timeError;
            const auto size = it->file_size(sizeError);
            const auto written = it->last_write_time(timeError);
            if (sizeError || timeError || !cacheName(name))
                continue;
            files_[name].bytes = size;
            total_ += size;
            found.emplace_back(written, name);
        }
        std::sort(found.begin(), found.end());
        // Before any kept this session: older.
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            order_.push_front(it->second);
            files_[it->second].place = order_.begin();
        }
    }

    void forget(const std::string& name)
    {
        const auto it = files_.find(name);
        if (it == files_.end())
            return;
        total_ -= it->second.bytes;
        order_.erase(it->second.place);
        files_.erase(it);
    }

    // The oldest go until the rest fit; the one just kept stays.
    void trim(const std::filesystem::path& folder)
    {
        while (total_ > limit_ && order_.size() > 1) {
            const std::string oldest = order_.front();
            std::error_code ec;
            std::filesystem::remove(folder / oldest, ec);
            forget(oldest);
        }
    }

    std::mutex mutex_;
    bool read_ = false;
    std::map<std::string, File> files_;
    std::list<std::string> order_; // oldest first
    std::uint64_t total_ = 0;
    std::uint64_t limit_ = ImageCache::kDefaultDiskLimit;
};

} // namespace

bool ImageCache::writeDiskFile(const std::string& path, std::string_view bytes)
{
    return DiskLedger::shared().write(path, bytes);
}

void ImageCache::removeDiskFile(const std::string& path) { DiskLedger::shared().remove(path); }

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

void ImageCache::clearDisk()
{
    DiskLedger::shared().clear(diskFolder());
    dropParts();
}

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

ImageFetcher defaultImageFetcher() { return &fetchOverHTTP; }

// ---- ImageManager ----------------------------------------------------------------

bool imageBytesArriving(const std::string& url, std::string_view bytesSoFar)
{
    return headerArrived(url, bytesSoFar) != Header::Refused;
}

ImageManager& ImageManager::shared()
{
    static ImageManager manager;
    return manager;
}

std::shared_ptr<ImageOperation> ImageManager::loadImage(const std::string& url, unsigned options,
                                                        ImageCompletion completion, ImageSizing sizing)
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
    if (failedURLs().count(url) && !(options & ImageOptions::RetryFailed)) {
        finish({}, imageError(kWebImageErrorFailedBefore, "the address failed before"), ImageCacheType::None);
        return operation;
    }
    if (!sizing)
        sizing = [](ui::Size) { return std::optional<ui::Size>(ui::Size{}); }; // whole
    serve(url, {operation, std::move(completion), askedOnce(std::move(sizing)), options});
    return operation;
}

void ImageManager::cancel(const std::shared_ptr<ImageOperation>& operation)
{
    if (!operation)
        return;
    operation->cancel();
    auto it = loads().find(operation->url());
    if (it == loads().end() || !it->second.token)
        return;
    const auto waits = [](const Waiter& w) { return !w.operation->isCancelled(); };
    if (std::any_of(it->second.waiters.begin(), it->second.waiters.end(), waits))
        return;
    // Nobody waits for it: the download stops.
    Load gone = std::move(it->second);
    loads().erase(it);
    gone.token->cancel();
}

std::size_t ImageManager::runningDownloads() const { return loads().size(); }

std::size_t ImageManager::mostDecodingBytes() const { return decodeThreads().mostHeld(false); }

void ImageManager::reset()
{
    cancelLoads();
    decodeThreads().mostHeld(true);
    failedURLs().clear();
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
