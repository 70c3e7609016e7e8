#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ui {
class Button;
class ImageView;
class View;
} // namespace ui

namespace kit {

// Remote images: set an image view's or a button's image from an address,
// with a placeholder meanwhile; a memory cache and a disk cache (under the
// app's caches folder) by address; one download per address however many
// views wait for it. A download goes into its cache file as it arrives and
// is decoded from there, so no picture's bytes wait whole in memory; one cut
// on its way is kept as a part and asked again for its rest. The front
// screen's downloads go first. Cached files are read and pictures decoded
// on threads of their own, so frames go on meanwhile; the results come back
// on the main run loop (runUntilSettled() waits for them). Downloads and
// those threads end with the Qt application object, before main() returns.
//
// A view shows the result of its latest request only: a newer request for
// the same view (a reused cell given its new row's address, or none)
// replaces the older one, whose late result is dropped and whose completion
// is not called.

namespace ImageOptions {
inline constexpr unsigned None = 0;
// Try again an address whose download failed before (otherwise it fails at once).
inline constexpr unsigned RetryFailed = 1 << 0;
// Accepted; a download's order comes from the screen that shows it.
inline constexpr unsigned LowPriority = 1 << 1;
// Keep the image out of the disk cache.
inline constexpr unsigned CacheMemoryOnly = 1 << 2;
// Show the placeholder only when the download ends without an image.
inline constexpr unsigned DelayPlaceholder = 1 << 3;
} // namespace ImageOptions

enum class ImageCacheType { None, Disk, Memory };

inline constexpr std::string_view kWebImageErrorDomain = "WebImageErrorDomain";
inline constexpr long kWebImageErrorNoURL = -1;
inline constexpr long kWebImageErrorUndecodable = -2;
inline constexpr long kWebImageErrorFailedBefore = -3;
// Refused by the request's admission before it was decoded, or too large to
// decode at the size it asks (the address stays good).
inline constexpr long kWebImageErrorRefused = -4;

// image is null on failure (error says why).
using ImageCompletion = std::function<void(const ui::Image& image, const std::optional<fnd::Error>& error,
                                           ImageCacheType cacheType, const std::string& url)>;

// How a request draws a picture, asked with the picture's size in pixels
// (upright) read from its header, 0 x 0 when it tells none, before it is
// decoded for the request: the size in pixels it is drawn at, or none: the
// request gets no image (kWebImageErrorRefused) and the picture is not
// decoded for it. The picture is decoded to cover that size, proportions
// kept and never larger than its source; a side of 0 bounds nothing, and
// 0 x 0 asks for the whole picture. A request without one takes it whole.
using ImageSizing = std::function<std::optional<ui::Size>(ui::Size pixels)>;

// The share of a `source`-pixel picture's sides that covers `drawn` (see
// ImageSizing): 1 at most, and 1 when nothing bounds it.
double decodeFactor(ui::Size source, ui::Size drawn);

// How `view` draws a picture, read when asked: in its bounds by its content
// mode at the scale frames are painted at (ui::Screen::paintedScale; at its
// own size in the modes that do not scale it). Before the view has a size, the screen's bounds stand for
// them: no view of the phone draws a picture larger.
ImageSizing drawnSizing(const ui::ImageView& view);

// The memory and disk caches, keyed by address. The memory keeps decoded
// pictures within a bound of their bytes, the least recently used going
// first, each with the size of its source. An address may keep a few
// decodes of different sizes: a request gets the one decoded at its own
// size or the whole picture, so the painter resamples the source once; any
// other size is decoded again from the disk.
class ImageCache {
public:
    // Six phone screens of pixels (750 x 1334 at 4 bytes is 4 MB): going
    // back a screen or two finds its pictures at once, while what the cache
    // holds stays a small part of what the application may use, and it is
    // full after a few screens of pictures, so memory stops growing early.
    // A picture that went is decoded again from the disk at its drawn size.
    static constexpr std::size_t kDefaultMemoryLimit = std::size_t{24} << 20;
    // Decodes of different sizes kept for one address.
    static constexpr std::size_t kSizesKept = 3;

    static ImageCache& shared();
    // The kept picture decoded at the size `sizing` asks, or whole (the
    // largest kept without one); none otherwise, or when `sizing` refuses it
    // (then `refused` is set).
    std::optional<ui::Image> memoryImage(const std::string& key, const ImageSizing& sizing = {},
                                         bool* refused = nullptr);
    // `image` decoded from a picture of `source` pixels (0 x 0: the image's
    // own), beside the address's decodes of other sizes, and its bytes on
    // disk when `toDisk`.
    void store(const ui::Image& image, const std::string& bytes, const std::string& key, bool toDisk,
               ui::Size source = {});
    void removeImage(const std::string& key);
    void clearMemory();
    void clearDisk();
    // The files on disk keep within this many bytes, the least recently
    // used going first (a phone's picture loaders keep a few hundred MB). A
    // large picture decoded smaller than its source keeps a copy at that size
    // beside its file, and its file goes before any other: reading a long
    // page back up finds every photo at the size it was shown.
    static constexpr std::uint64_t kDefaultDiskLimit = std::uint64_t{256} << 20;
    void setDiskLimit(std::uint64_t bytes);
    std::uint64_t diskBytes() const;
    // A picture's file of the cache (diskPath) written or removed, on any
    // thread: the decode threads keep what they decode.
    bool writeDiskFile(const std::string& path, std::string_view bytes);
    void removeDiskFile(const std::string& path);
    std::size_t memoryCount() const;
    // The decoded bytes kept in memory.
    std::size_t memoryBytes() const;
    // Decoded bytes kept in memory before the least recently used go; a
    // picture larger than a third of that is not kept.
    void setMemoryLimit(std::size_t bytes);
    std::string diskPath(const std::string& key) const;

private:
    ImageCache() = default;
    struct Entry {
        std::string key;
        ui::Image image;
        ui::Size source;
        std::size_t bytes = 0;
    };
    void forget(std::list<Entry>::iterator entry);
    void forgetAll(const std::string& key);
    std::list<Entry> memory_; // most recent last
    std::unordered_multimap<std::string, std::list<Entry>::iterator> byKey_;
    std::size_t bytes_ = 0;
    std::size_t limit_ = kDefaultMemoryLimit;
};

// Where bytes come from. The default downloads over HTTP(S) into the
// picture's cache file (ImageCache::diskPath) and ends with neither bytes
// nor an error once the whole picture is there; tests install their own,
// which hand over the bytes, and decide when and how each download ends.
class ImageFetchToken {
public:
    virtual ~ImageFetchToken() = default;
    virtual void cancel() = 0;
};
using ImageFetchDone = std::function<void(std::optional<std::string> bytes, std::optional<fnd::Error> error)>;
using ImageFetcher = std::function<std::shared_ptr<ImageFetchToken>(const std::string& url, ImageFetchDone done)>;
// A fetcher may tell what it has of a picture so far, as it arrives: once
// its header gives the picture's size, the requests waiting for it are asked
// how they draw it, and when each refuses it, false comes back (they are
// answered kWebImageErrorRefused): the fetch stops there, its done unneeded.
bool imageBytesArriving(const std::string& url, std::string_view bytesSoFar);
void setImageFetcher(ImageFetcher fetcher); // none: the default
ImageFetcher defaultImageFetcher();

// One wait for an image; cancel() drops it (the download goes on for others).
class ImageOperation {
public:
    explicit ImageOperation(std::string url = {}) : url_(std::move(url)) {}
    void cancel();
    bool isCancelled() const { return cancelled_; }
    const std::string& url() const { return url_; }

private:
    friend class ImageManager;
    std::string url_;
    bool cancelled_ = false;
};

class ImageManager {
public:
    static ImageManager& shared();
    // Memory hits complete at once; disk hits and downloads later on the run
    // loop. One read or download serves every request for its address: it
    // is decoded as large as the largest of the requests waiting for it
    // asks, unless every one of them refuses it, and again from the disk for
    // each that draws it smaller. A request's sizing is asked once for a
    // picture, however many of these it passes.
    // `shownIn`: the view that draws it, whose screen orders its download.
    std::shared_ptr<ImageOperation> loadImage(const std::string& url, unsigned options, ImageCompletion completion,
                                              ImageSizing sizing = {}, const ui::View* shownIn = nullptr);
    // Cancels `operation` and, when no other request waits for its
    // address, the address's download too.
    void cancel(const std::shared_ptr<ImageOperation>& operation);
    // Addresses whose picture is on its way: read, downloaded or decoded (tests).
    std::size_t runningDownloads() const;
    // The most memory decodes held at once since the last reset, each from
    // before it starts until its picture reaches the main thread (tests).
    // Together they hold at most a few screens of pixels; one that needs
    // more runs alone.
    std::size_t mostDecodingBytes() const;
    // Decodes stopped between their rows since the last reset, nobody
    // waiting for them any more (tests).
    std::size_t stoppedDecodes() const;
    // Jobs the decode threads have taken: each decode, and each copy of a
    // picture kept at the size it was shown (tests).
    std::size_t decodeThreadJobs() const;
    // Forgets failed addresses, cancels downloads and decodes, empties the
    // memory cache (tests).
    void reset();
};

// ---- views
// Decoded as `sizing` asks; without one, as the view draws it (drawnSizing).
void setImageWithURL(ui::ImageView& view, const std::optional<std::string>& url, const ui::Image& placeholder = {},
                     unsigned options = ImageOptions::None, ImageCompletion completion = {},
                     ImageSizing sizing = {});
void cancelCurrentImageLoad(const ui::View& view);
// The address of the view's latest request, if any.
std::optional<std::string> imageURL(const ui::View& view);
void setImageWithURL(ui::Button& button, const std::optional<std::string>& url, ui::ControlStates state,
                     const ui::Image& placeholder = {}, unsigned options = ImageOptions::None,
                     ImageCompletion completion = {});
void setBackgroundImageWithURL(ui::Button& button, const std::optional<std::string>& url, ui::ControlStates state,
                               const ui::Image& placeholder = {}, unsigned options = ImageOptions::None,
                               ImageCompletion completion = {});

// The program quits: downloads are cancelled, decodes not started dropped,
// and those under way left to end alone, for nothing (the run loop's idle
// wait included) to wait for.
void abandonPictureWork();

// Decodes wait to start as if memory were short, for at most `seconds` of
// real time (0: they go on now); reading cached files and headers goes on
// (tests).
void pauseDecodesForTesting(double seconds);

// Called on a decode thread with each file a decode has read, before it is
// judged (where a test cuts it as a cut the map does not see); none: no call.
void watchCachedReadsForTesting(std::function<void(const std::string& path)> watch);

// Everything back to empty: caches (memory and disk), failed addresses,
// per-view requests, the fetcher (tests).
void resetWebImageForTesting();

} // namespace kit
