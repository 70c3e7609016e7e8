#include "platform/kit/WebImage.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

namespace kit {

namespace {

constexpr int kTimeoutMilliseconds = 15000;

fnd::Error imageError(long code, std::string message)
{
    return fnd::Error{std::string(kWebImageErrorDomain), code, std::move(message)};
}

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

ui::Image decode(const std::string& bytes, const std::string& url, double factor, ui::DecodeFailure* failure = nullptr)
{
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    return ui::Image::fromData(data, scaleForURL(url), factor, failure);
}

fnd::Error refusedError() { return imageError(kWebImageErrorRefused, "the image was refused before decoding"); }

ui::Size pixelSizeOf(const std::string& bytes)
{
    return ui::Image::pixelSizeOfData(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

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

QNetworkAccessManager& network()
{
    static auto* manager = new QNetworkAccessManager(); // lives for the process
    return *manager;
}

class QtFetchToken : public ImageFetchToken {
public:
    QPointer<QNetworkReply> reply;
    bool tooLarge = false;
    void cancel() override
    {
        if (reply)
            reply->abort();
    }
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
    QNetworkReply* reply = network().get(request);
    token->reply = reply;
    // An image is held whole in memory: one past the reply limit is dropped as it arrives.
    std::weak_ptr<QtFetchToken> weakToken = token;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, weakToken](qint64 received, qint64 total) {
        constexpr auto limit = static_cast<qint64>(net::kMaxReplyBytes);
        if (received <= limit && total <= limit)
            return;
        if (auto token = weakToken.lock())
            token->tooLarge = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, weakToken, done = std::move(done)] {
        int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        auto error = reply->error();
        reply->deleteLater();
        auto token = weakToken.lock();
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
        QByteArray body = reply->readAll();
        done(std::string(body.constData(), static_cast<std::size_t>(body.size())), std::nullopt);
    });
    return token;
}

ImageFetcher& fetcherSlot()
{
    static ImageFetcher fetcher;
    return fetcher;
}

// ---- downloads -------------------------------------------------------------------

struct Waiter {
    std::shared_ptr<ImageOperation> operation;
    ImageCompletion completion;
    ImageSizing sizing;
};

struct Download {
    std::shared_ptr<ImageFetchToken> token;
    std::vector<Waiter> waiters;
    bool toDisk = true;
};

std::map<std::string, Download>& downloads()
{
    static std::map<std::string, Download> map;
    return map;
}

std::set<std::string>& failedURLs()
{
    static std::set<std::string> set;
    return set;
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
    const double scale = ui::Screen::main().scale();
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
    auto found = byKey_.find(key);
    if (found == byKey_.end())
        return std::nullopt;
    auto it = found->second;
    if (sizing) {
        const ui::Size source = it->source;
        const auto drawn = sizing(source);
        if (!drawn) {
            if (refused)
                *refused = true;
            return std::nullopt;
        }
        // Decoded smaller than this request draws it (beyond rounding): decoded again from the disk.
        const ui::Size kept = it->image.pixelSize();
        if (kept.width + kept.height + 1 < decodeFactor(source, *drawn) * (source.width + source.height))
            return std::nullopt;
    }
    memory_.splice(memory_.end(), memory_, it);
    return it->image;
}

std::string ImageCache::diskPath(const std::string& key) const
{
    return (fnd::Paths::caches() / "WebImageCache" / hashKey(key)).string();
}

std::optional<ui::Image> ImageCache::diskImage(const std::string& key, const ImageSizing& sizing, bool* refused)
{
    // No download past the reply limit is kept: a larger file is none of ours.
    const std::string path = diskPath(key);
    std::string problem;
    auto bytes = fnd::readFileWithin(path, net::kMaxReplyBytes, &problem);
    const ui::Size source = bytes ? pixelSizeOf(*bytes) : ui::Size{};
    double factor = 1;
    if (bytes && sizing) {
        const auto drawn = sizing(source);
        if (!drawn) {
            if (refused)
                *refused = true;
            return std::nullopt;
        }
        factor = decodeFactor(source, *drawn);
    }
    ui::DecodeFailure failure = ui::DecodeFailure::None;
    auto image = bytes ? decode(*bytes, key, factor, &failure) : ui::Image();
    if (failure == ui::DecodeFailure::TooLarge) {
        // A good picture, only not at this size: it stays.
        if (refused)
            *refused = true;
        return std::nullopt;
    }
    if (!image) {
        // Set aside for good: the picture is fetched again.
        if (bytes || !problem.empty()) {
            fnd::logWarning("a cached image was " + (problem.empty() ? std::string("undecodable") : problem) +
                            ": removed");
            std::error_code ec;
            std::filesystem::remove(path, ec);
        }
        return std::nullopt;
    }
    store(image, {}, key, false, source);
    return image;
}

void ImageCache::forget(std::list<Entry>::iterator entry)
{
    bytes_ -= entry->bytes;
    byKey_.erase(entry->key);
    memory_.erase(entry);
}

void ImageCache::store(const ui::Image& image, const std::string& bytes, const std::string& key, bool toDisk,
                       ui::Size source)
{
    if (auto it = byKey_.find(key); image && it != byKey_.end())
        forget(it->second);
    // One picture past a third of the bound would push out many others; a
    // photo covering the whole screen still fits.
    const std::size_t cost = image ? decodedBytes(image) : 0;
    if (image && cost <= limit_ / 3) {
        if (!(source.width > 0 && source.height > 0))
            source = image.pixelSize();
        memory_.push_back({key, image, source, cost});
        byKey_[key] = std::prev(memory_.end());
        bytes_ += cost;
        while (bytes_ > limit_)
            forget(memory_.begin());
    }
    // The write makes the cache's folders as needed. Whole but not synced: the
    // disk waits would stall the main thread for each picture, and a picture
    // lost to a power cut is fetched again.
    if (toDisk && !bytes.empty()) {
        if (!fnd::writeFileAtomically(diskPath(key), bytes, 0644, fnd::WriteDurability::Whole))
            fnd::logWarning("could not keep a downloaded image on disk");
    }
}

void ImageCache::removeImage(const std::string& key)
{
    if (auto it = byKey_.find(key); it != byKey_.end())
        forget(it->second);
    std::error_code ec;
    std::filesystem::remove(diskPath(key), ec);
}

void ImageCache::clearMemory()
{
    memory_.clear();
    byKey_.clear();
    bytes_ = 0;
}

void ImageCache::clearDisk()
{
    std::error_code ec;
    std::filesystem::remove_all(fnd::Paths::caches() / "WebImageCache", ec);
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
    auto& cache = ImageCache::shared();
    bool refused = false;
    if (auto image = cache.memoryImage(url, sizing, &refused)) {
        finish(*image, std::nullopt, ImageCacheType::Memory);
        return operation;
    }
    if (refused) {
        finish({}, refusedError(), ImageCacheType::Memory);
        return operation;
    }
    if (auto image = cache.diskImage(url, sizing, &refused)) {
        finish(*image, std::nullopt, ImageCacheType::Disk);
        return operation;
    }
    if (refused) {
        finish({}, refusedError(), ImageCacheType::Disk);
        return operation;
    }
    auto& all = downloads();
    bool running = all.count(url) > 0;
    auto& download = all[url];
    download.waiters.push_back({operation, std::move(completion), std::move(sizing)});
    if (!(options & ImageOptions::CacheMemoryOnly))
        download.toDisk = true;
    else if (!running)
        download.toDisk = false;
    if (running)
        return operation;
    auto fetch = fetcherSlot() ? fetcherSlot() : defaultImageFetcher();
    auto token = fetch(url, [url](std::optional<std::string> bytes, std::optional<fnd::Error> error) {
        auto& all = downloads();
        auto it = all.find(url);
        if (it == all.end())
            return; // reset meanwhile
        Download done = std::move(it->second);
        all.erase(it);
        // Each waiting request tells how it draws the picture: refused by all
        // of them, and wanted by no one else, it is never decoded; otherwise
        // it is decoded once, as large as the largest of them draws it.
        std::vector<bool> refused(done.waiters.size(), false);
        bool wanted = false, anyRefused = false;
        double factor = 0;
        const ui::Size source = bytes ? pixelSizeOf(*bytes) : ui::Size{};
        if (bytes) {
            for (std::size_t i = 0; i < done.waiters.size(); ++i) {
                const Waiter& w = done.waiters[i];
                if (w.operation->isCancelled())
                    continue;
                const auto drawn = w.sizing(source);
                refused[i] = !drawn;
                anyRefused = anyRefused || refused[i];
                wanted = wanted || drawn;
                if (drawn)
                    factor = std::max(factor, decodeFactor(source, *drawn));
            }
        }
        ui::Image image;
        ui::DecodeFailure failure = ui::DecodeFailure::None;
        if (bytes && !wanted && !anyRefused) {
            // Every request left meanwhile: kept on disk only, for the next one.
            failedURLs().erase(url);
            ImageCache::shared().store({}, *bytes, url, done.toDisk);
            return;
        }
        if (bytes && wanted) {
            image = decode(*bytes, url, factor > 0 ? factor : 1, &failure);
            if (!image)
                error = imageError(kWebImageErrorUndecodable, "the downloaded data is not an image");
        }
        if (image) {
            failedURLs().erase(url);
            ImageCache::shared().store(image, *bytes, url, done.toDisk, source);
        } else if (failure == ui::DecodeFailure::TooLarge) {
            // The address is fine and its bytes are kept: a smaller request may take them.
            failedURLs().erase(url);
            ImageCache::shared().store({}, *bytes, url, done.toDisk);
            error = imageError(kWebImageErrorRefused, "the image is too large to decode at the size asked");
        } else if (bytes && !wanted && anyRefused) {
            error = refusedError(); // the address is fine: a later request may take it
        } else {
            if (!error)
                error = imageError(kWebImageErrorUndecodable, "no data");
            if (error->code != -999)
                failedURLs().insert(url);
        }
        for (std::size_t i = 0; i < done.waiters.size(); ++i) {
            const Waiter& w = done.waiters[i];
            if (w.operation->isCancelled() || !w.completion)
                continue;
            if (refused[i])
                w.completion({}, refusedError(), ImageCacheType::None, url);
            else
                w.completion(image, error, ImageCacheType::None, url);
        }
    });
    if (auto it = all.find(url); it != all.end())
        it->second.token = token;
    return operation;
}

std::size_t ImageManager::runningDownloads() const { return downloads().size(); }

void ImageManager::reset()
{
    auto all = std::move(downloads());
    downloads().clear();
    for (auto& [url, d] : all)
        if (d.token)
            d.token->cancel();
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

void resetWebImageForTesting()
{
    ImageManager::shared().reset();
    ImageCache::shared().clearDisk();
    ImageCache::shared().setMemoryLimit(ImageCache::kDefaultMemoryLimit);
    viewRequests().clear();
    setImageFetcher({});
}

} // namespace kit
