#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

namespace detail {
struct ImageData;
}

enum class ImageResizingMode { Tile, Stretch };
// Left: turned 90 degrees counter-clockwise; Right: clockwise.
enum class ImageOrientation { Up, Down, Left, Right };
// Why a decode gave no image: the bytes are no picture (or a damaged one),
// the picture is larger than a decode may hold at the share asked, its
// bytes end before the picture does (asked for whole pictures only), or it
// holds more than is read here at any share (an SVG past its bounds).
enum class DecodeFailure { None, NotAPicture, TooLarge, EndsEarly, Refused };
// What a picture's first bytes tell of its size: known, not yet (more bytes
// may tell it), or never (a broken header: no decode makes a picture of it).
enum class HeaderState { Known, Partial, Malformed };

// The most memory one decode may hold at its peak, with what its reader
// keeps beside the pixels: any one picture adds at most about this much to
// what the application holds, whatever its kind or size.
inline constexpr std::size_t kDecodeLimitBytes = std::size_t{48} << 20;
// A JPEG of several scans (progressive) keeps its coefficients, about 3
// bytes a pixel at 4:2:0 and 6 at 4:4:4, whatever size it is read at: its
// decode may hold them and 32 MiB beside, up to this, but runs alone (never
// two at once, on any thread).
inline constexpr std::size_t kAloneDecodeLimitBytes = std::size_t{160} << 20;

// An immutable bitmap with a scale (pixels per point). Copies share the
// pixels. A default-constructed Image is "no image".
class Image {
public:
    Image() = default;
    explicit operator bool() const { return d_ != nullptr; }
    bool isNull() const { return d_ == nullptr; }

    // The bundle's images folder: "<name>", "<name>@2x", "<name>@3x" as PNG,
    // JPEG, GIF or SVG. Cached by name. A missing image gives the placeholder
    // and a logged warning.
    static Image named(std::string_view name);
    // The same lookup inside a theme folder ("V2Day", "V2Night"), not cached.
    static Image themed(std::string_view themeFolder, std::string_view name);
    // Any file; null (and a warning) when it cannot be read. A raster larger
    // than a decode may hold comes at the largest share of its pixels that
    // fits, as large in points.
    static Image contentsOfFile(const std::filesystem::path& path);
    // The same picture with its longer side at most `longestPixels` pixels
    // (never enlarged), each side rounded to whole pixels, at `scale`:
    // decoded at that size, so a camera photo never takes its full size in
    // memory. An SVG's own pixels are its size at the screen's scale.
    static Image contentsOfFile(const std::filesystem::path& path, double longestPixels, double scale);
    // The same with its shorter side at least `shortestPixels` pixels (never
    // enlarged), for a square cut from its middle.
    static Image contentsOfFileCovering(const std::filesystem::path& path, double shortestPixels, double scale);
    // PNG, JPEG, GIF (first frame; see animatedGIF), WebP (first frame), BMP or SVG bytes:
    // any other kind is refused unread, a logged line saying so. A JPEG's
    // comments, colour profiles and application segments (but JFIF's,
    // Adobe's and the first Exif) are never read, however many. Null when
    // undecodable (`failure` tells why). A raster with `factor` below 1 is
    // decoded at that share of its pixels, each side rounded to whole pixels,
    // so a picture drawn small never takes its full size in memory; its size
    // in points stays the same (its scale takes the factor), and it comes as
    // the painter draws the whole picture at that size. An SVG is rasterised
    // at that share of its own size at the screen's scale, the same in
    // points; one whose raster would pass Qt's allocation limit for a
    // raster's decode is null, too large. An SVG's text is bounded before
    // it is parsed (its bytes, an svgz's inflated, and its elements): past
    // them it is refused unparsed, one line in the log.
    // A decode whose peak would pass kDecodeLimitBytes is refused, too large
    // (one keeping a JPEG's coefficients: kAloneDecodeLimitBytes).
    static Image fromData(const std::vector<std::uint8_t>& bytes, double scale = 1, double factor = 1,
                          DecodeFailure* failure = nullptr);
    // The same from bytes held elsewhere, none of them copied.
    static Image fromBytes(std::string_view bytes, double scale = 1, double factor = 1, DecodeFailure* failure = nullptr);
    // The same, telling `starting` the most memory the decode holds at once
    // (decodingBytes's, from the same reading of the header) before it
    // starts; `starting` may wait for that memory, or give false to leave
    // the picture undecoded (null, failure None). Not told when nothing is
    // decoded. A raster's decode asks `goOn` (when given) between its rows
    // every few tens of thousands of pixels, a JPEG's and other kinds' every
    // few KB of their bytes (between scans too), a WebP's every 16 KB once
    // its rows come: false ends it there, null, failure None. With
    // `wholeOnly`, bytes that end before the picture's last row (a reply of
    // unknown length cut short, a file cut) give no image, failure
    // EndsEarly, where a reader would have filled in what is missing (a
    // JPEG's or a PNG's or a WebP's rows, a progressive JPEG's last scans, a
    // GIF's frame); a picture all of whose rows decode is whole, its end
    // marker (a JPEG's EOI, a GIF's trailer) there or not. Given `why`, a
    // raster's failure is told there in words for the log (its reader's
    // problem, its size refused...), for the caller's own line, not logged.
    static Image fromBytes(std::string_view bytes, double scale, double factor, DecodeFailure* failure,
                           const std::function<bool(std::size_t peakBytes)>& starting,
                           const std::function<bool()>& goOn = {}, bool wholeOnly = false,
                           std::string* why = nullptr);
    // The same from a JPEG file read as the decode goes, never mapped: the
    // segments its reader is not handed are skipped unread, so a file of
    // megabytes of them brings none of their pages into memory.
    static Image fromJpegFile(const std::filesystem::path& path, double scale, double factor, DecodeFailure* failure,
                              const std::function<bool(std::size_t peakBytes)>& starting,
                              const std::function<bool()>& goOn = {}, bool wholeOnly = false,
                              std::string* why = nullptr);
    // The size in pixels fromData decodes a raster of `source` pixels at with `factor`.
    static Size decodedPixelSize(Size source, double factor);
    // The size in pixels fromData gives `bytes` (upright), read from their
    // header alone (nothing is decoded; `bytes` may be a picture's first
    // bytes only; an SVG's is its root element's attributes); 0 x 0 when
    // the header tells none, `state` saying why: a kind not read here is
    // Malformed once its first bytes show it. `whole` bytes (off the main
    // thread) are the whole picture: an SVG whose root declares no size is
    // parsed for it, within its bounds.
    static Size pixelSizeOfData(const std::vector<std::uint8_t>& bytes);
    static Size pixelSizeOfBytes(std::string_view bytes, HeaderState* state = nullptr, bool whole = false);
    // The same of a JPEG file, its header walked to in the file as
    // fromJpegFile reads it; 0 x 0 when it tells none or is no JPEG.
    static Size pixelSizeOfJpegFile(const std::filesystem::path& path);
    // The most memory fromData holds at once decoding `bytes` with `factor`
    // (what the reader keeps beside the pixels it reads and makes), read
    // from their header alone; 0 when it would refuse them or they tell none.
    static std::size_t decodingBytes(std::string_view bytes, double factor = 1);
    // A GIF's frames (one alone: a still); any other bytes as fromData.
    static Image animatedGIF(const std::vector<std::uint8_t>& bytes, double scale = 1);
    // A copy of 32-bit pixels in the machine's byte order as 0xAARRGGBB words,
    // premultiplied, `bytesPerLine` apart (decoded video frames). Null when
    // the sizes make no picture.
    static Image fromPixels(const std::uint8_t* pixels, int width, int height, int bytesPerLine, double scale = 1);
    static Image animated(std::vector<Image> frames, double duration);
    // A solid image (1 x 1 points by default) at the screen's scale.
    static Image withColor(const Color& color, Size size = {1, 1});
    // The visible stand-in for a missing image.
    static Image placeholder(Size size = {24, 24});

    Size size() const;       // points
    double scale() const;
    Size pixelSize() const;
    bool isPlaceholder() const;
    const std::string& name() const;

    // Caps: the parts that keep their size when drawn larger.
    Image resizable(const EdgeInsets& capInsets, ImageResizingMode mode = ImageResizingMode::Tile) const;
    // Right cap = width - left - 1, bottom cap = height - top - 1 (0 caps mean the middle).
    Image stretchable(double leftCapWidth, double topCapHeight) const;
    bool isResizable() const;
    EdgeInsets capInsets() const;
    ImageResizingMode resizingMode() const;
    double leftCapWidth() const { return capInsets().left; }
    double topCapHeight() const { return capInsets().top; }

    // Crop by a rectangle in pixels; the result has `scale`.
    Image cropped(const Rect& pixelRect, double scale = 1) const;
    // Redrawn at `size` points; scale 0 means the screen's.
    Image scaledTo(Size size, double scale = 0) const;
    Image withOrientation(ImageOrientation orientation, double scale) const;

    const std::vector<Image>& frames() const; // empty unless animated
    double duration() const;
    bool isAnimated() const { return !frames().empty(); }

    std::vector<std::uint8_t> pngData() const;
    std::vector<std::uint8_t> jpegData(double quality) const; // quality 0...1
    // Pixel colour (x, y in pixels).
    Color pixel(int x, int y) const;

    friend bool operator==(const Image& a, const Image& b) { return a.d_ == b.d_; }
    const detail::ImageData* data() const { return d_.get(); }
    explicit Image(std::shared_ptr<const detail::ImageData> d) : d_(std::move(d)) {}

private:
    std::shared_ptr<const detail::ImageData> d_;
};

// Where named images are looked up: the bundle's resources/images (the
// setting "resources" moves the bundle). Tests may point it elsewhere.
std::filesystem::path imagesDirectory();
void setImagesDirectory(std::filesystem::path dir); // empty restores the default
void clearImageCache();

} // namespace ui
