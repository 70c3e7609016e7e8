#include "platform/ui/Image.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/MissingImages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/internal/JpegRows.h"
#include "platform/ui/internal/KeptRasters.h"
#include "platform/ui/internal/PictureHeader.h"
#include "platform/ui/internal/PngRows.h"
#include "platform/ui/internal/SvgText.h"
#include "platform/ui/internal/WebpReader.h"
#include "platform/ui/internal/QtBridge.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/Log.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>

namespace ui {

namespace detail {

const ImageData* imageData(const Image& image) { return image.data(); }

const QImage& qimage(const Image& image)
{
    static const QImage empty;
    return image.data() ? image.data()->pixels : empty;
}

Image imageFromQImage(QImage pixels, double scale, std::string name)
{
    if (pixels.isNull())
        return {};
    auto d = std::make_shared<ImageData>();
    // Opaque pixels stay as they are (a screen frame, a photo): painting and
    // saving read them as fast, and a conversion would copy every pixel.
    if (pixels.format() == QImage::Format_RGB32)
        d->pixels = std::move(pixels);
    else
        d->pixels = pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    d->scale = scale > 0 ? scale : 1;
    d->name = std::move(name);
    return Image(std::move(d));
}

namespace image_bands {

// A tall picture is drawn in bands of whole device rows, each cut by a clip,
// so every pixel comes out as from one draw (and the first tall one starts
// no thread).
void drawPart(QPainter& painter, const QRectF& dst, const QImage& px, const QRectF& src)
{
    const QTransform m = painter.worldTransform();
    const QRect device = m.mapRect(dst).toAlignedRect();
    if (m.type() > QTransform::TxScale || !tooTallForOneBand(device.height())) {
        painter.drawImage(dst, px, src);
        return;
    }
    forEachBand(device.top(), device.bottom() + 1, [&](int top, int rows) {
        painter.save();
        painter.resetTransform();
        painter.setClipRect(QRect(device.left(), top, device.width(), rows), Qt::IntersectClip);
        painter.setWorldTransform(m);
        painter.drawImage(dst, px, src);
        painter.restore();
    });
}

} // namespace image_bands

namespace {

// `v` moved onto the nearest edge of a device pixel, where a point is `scale`
// pixels and the device's origin lies at `offset`.
double onDevicePixel(double v, double scale, double offset) { return (std::round(v * scale + offset) - offset) / scale; }

} // namespace

NineSlices nineSlices(const ImageData& image, const QRectF& rect, const QTransform& device)
{
    const EdgeInsets c = image.capInsets;
    const double s = image.scale;
    const double kx = std::min(1.0, rect.width() / std::max(1e-9, c.left + c.right));
    const double ky = std::min(1.0, rect.height() / std::max(1e-9, c.top + c.bottom));
    const double sw = image.pixels.width(), sh = image.pixels.height();
    std::array<double, 4> x{rect.left(), rect.left() + c.left * kx, rect.right() - c.right * kx, rect.right()};
    std::array<double, 4> y{rect.top(), rect.top() + c.top * ky, rect.bottom() - c.bottom * ky, rect.bottom()};
    const std::array<double, 4> sx{0, c.left * s, sw - c.right * s, sw};
    const std::array<double, 4> sy{0, c.top * s, sh - c.bottom * s, sh};
    if (device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0)
        for (std::size_t i = 0; i < 4; ++i) {
            x[i] = onDevicePixel(x[i], device.m11(), device.dx());
            y[i] = onDevicePixel(y[i], device.m22(), device.dy());
        }
    NineSlices cut;
    for (std::size_t iy = 0; iy < 3; ++iy)
        for (std::size_t ix = 0; ix < 3; ++ix) {
            const QRectF target(x[ix], y[iy], x[ix + 1] - x[ix], y[iy + 1] - y[iy]);
            const QRectF source(sx[ix], sy[iy], sx[ix + 1] - sx[ix], sy[iy + 1] - sy[iy]);
            if (target.width() > 0 && target.height() > 0 && source.width() > 0 && source.height() > 0)
                cut.slices[cut.count++] = {target, source, ix != 1 && iy != 1};
        }
    return cut;
}

void drawImage(QPainter& painter, const Image& image, const Rect& rect, double opacity)
{
    const ImageData* d = image.data();
    if (!d || d->pixels.isNull() || rect.isEmpty())
        return;
    const QImage& px = d->pixels;
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QRectF dst = qrect(rect.standardized());
    if (!d->resizable || d->capInsets.isZero()) {
        image_bands::drawPart(painter, dst, px, QRectF(0, 0, px.width(), px.height()));
        painter.restore();
        return;
    }
    // Nine slices: corners keep their size, edges stretch along one axis.
    for (const ImageSlice& slice : nineSlices(*d, dst, painter.worldTransform()))
        image_bands::drawPart(painter, slice.target, px, slice.source);
    painter.restore();
}

} // namespace detail

namespace {

std::filesystem::path& overrideDir()
{
    static std::filesystem::path dir;
    return dir;
}

std::unordered_map<std::string, Image>& namedCache()
{
    static auto* cache = new std::unordered_map<std::string, Image>();
    return *cache;
}

using detail::SvgStart;

// An SVG's own size, in points.
QSizeF svgPoints(const QSvgRenderer& svg)
{
    const QSizeF pt = svg.defaultSize();
    return pt.isEmpty() ? svg.viewBoxF().size() : pt;
}

// An SVG is rasterised at its own size in points times the screen's scale.
QSize svgPixels(QSizeF pt, double scale)
{
    return {std::max(1, static_cast<int>(std::ceil(pt.width() * scale))),
            std::max(1, static_cast<int>(std::ceil(pt.height() * scale)))};
}


// The most bytes one decode may take at its peak, with what its reader holds
// beside the pixels: any one picture then adds a bounded share to what the
// application holds, whatever its kind or size; a phone camera's 12-MP photo
// is still read whole. Qt's own bound refuses a larger picture anyway.
double decodeLimitBytes()
{
    const int megabytes = QImageReader::allocationLimit();
    const double limit = static_cast<double>(kDecodeLimitBytes);
    return megabytes > 0 ? std::min(limit, megabytes * 1048576.0) : limit;
}

// What a JPEG of several scans may hold beside its coefficients.
constexpr double kBesideCoefficientsBytes = 32.0 * 1048576;

std::mutex& aloneDecodes()
{
    static std::mutex mutex;
    return mutex;
}

// Reading twice the wanted size costs four times its pixels and more: only
// where that stays this small (a photo across the screen's width).
constexpr double kHeadroomBytes = 16.0 * 1048576;

// `stored` at `share` of its sides, each rounded to whole pixels (at least one).
QSize atShare(QSize stored, double share)
{
    if (share >= 1)
        return stored;
    return {std::max(1, static_cast<int>(std::lround(stored.width() * share))),
            std::max(1, static_cast<int>(std::lround(stored.height() * share)))};
}

double bytesOf(QSize pixels) { return 4.0 * pixels.width() * pixels.height(); }

// The most a reader holds reading `stored` at `share` of its sides, then
// brought to `wanted` (when valid): libjpeg decodes at the eighth Qt's
// reader asks, beside the coefficients a JPEG of several scans keeps and
// its rows, and Qt scales that to the share; a PNG is read a few rows at a time
// into the share, a WebP (an animation's first frame) straight into it
// beside the planes libwebp keeps whole; any other reader reads the whole
// first.
double peakBytes(const detail::PictureHeader& header, QSize stored, double share, QSize wanted)
{
    const QSize read = atShare(stored, share);
    double first = 0;
    if (header.jpeg()) {
        const int eighths = share >= 1 ? 8 : header.jpegEighths(read);
        const QSize decoded(static_cast<int>(std::ceil(stored.width() * eighths / 8.0)),
                            static_cast<int>(std::ceil(stored.height() * eighths / 8.0)));
        // Qt's scaling to the share keeps a few words a row and a column.
        const double scaled = decoded != read ? bytesOf(read) + 16.0 * (read.width() + read.height()) : 0;
        first = header.coefficientBytes + header.jpegRowBytes(eighths) + bytesOf(decoded) + scaled;
    } else if (header.png()) {
        first = detail::pngWorkingBytes(stored, read, header.interlaced) + bytesOf(read);
    } else if (header.webp()) {
        first = detail::webpHeldBytes(header) + bytesOf(read);
    } else {
        first = header.wholeBytesPerPixel * stored.width() * stored.height() + (share < 1 ? bytesOf(read) : 0);
    }
    const double brought = wanted.isValid() && wanted != read ? bytesOf(read) + bytesOf(wanted) : 0;
    return std::max(first, brought);
}

// `picture` brought to `pixels` as the painter draws it into a rect of that
// size (the same filter, so a picture decoded at its drawn size is what the
// painter made of the whole before).
QImage resampled(QImage picture, QSize pixels)
{
    if (picture.size() == pixels)
        return picture;
    const bool opaque = picture.format() == QImage::Format_RGB32;
    if (!opaque)
        picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    QImage out(pixels, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return out;
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QRectF(0, 0, pixels.width(), pixels.height()), picture, QRectF(picture.rect()));
    return out;
}

// How a picture is read: at `share` of its stored sides, then brought to
// `wanted` (when valid), holding at most `peak` bytes meanwhile.
struct RasterPlan {
    QSize stored; // as stored (before turning upright), invalid when the header tells none
    QSize wanted;
    double share = 1;
    double peak = 0;
    double limit = 0; // the bound its peak was held to
    DecodeFailure failure = DecodeFailure::None;
    // Qt's reader, or one of ours that reads into any share.
    enum class Reader { Qt, PngRows, Webp } reader = Reader::Qt;
    detail::PictureHeader::Kind kind = detail::PictureHeader::Kind::Other;
    bool headerCut = false; // the bytes end within its header
    int mostScans = 0; // a JPEG's, 0 for any other
};

// The format of Qt's reader of a kind read here: it is given it, so that
// no reader of another kind is tried on the bytes.
QByteArray qtFormat(detail::PictureHeader::Kind kind)
{
    using Kind = detail::PictureHeader::Kind;
    switch (kind) {
    case Kind::Jpeg:
        return "jpeg";
    case Kind::Gif:
        return "gif";
    case Kind::Bmp:
        return "bmp";
    case Kind::Webp:
        return "webp";
    case Kind::Png:
    case Kind::Other:
        break;
    }
    return {};
}

// The bound a decode's peak is held to: one run alone may hold more.
enum class Bound { Alone, Ordinary };

// The plan for the picture on `device` upright at `factor(longer, shorter)`
// of its stored sides (below 1 only: never enlarged), each rounded to whole
// pixels; with `headroom`, read at twice that where it costs little, so the
// reader drops only detail finer than the wanted pixels and the one resample
// to them is the painter's; otherwise as the reader scales it. With
// `shrink`, a picture too large at that share comes at the largest eighth
// below it that fits; otherwise one whose peak would pass the bound is
// refused as too large before anything is decoded.
// A picture whose header is broken or cut short, or of a kind not read
// here, is none: no reader is run on it.
template <class Factor>
RasterPlan planRaster(QIODevice* device, Factor factor, bool headroom, bool shrink, Bound bound = Bound::Alone)
{
    RasterPlan plan;
    // The header is read before any reader reads, and once.
    if (device && !device->isOpen())
        device->open(QIODevice::ReadOnly);
    const detail::PictureHeader header =
        device && device->isOpen() ? detail::readPictureHeader(*device) : detail::readPictureHeader(QByteArray());
    plan.kind = header.kind;
    if (header.state != detail::PictureHeader::State::Known) {
        plan.failure = DecodeFailure::NotAPicture;
        plan.headerCut = header.state == detail::PictureHeader::State::Partial;
        return plan;
    }
    plan.stored = {header.width, header.height};
    plan.reader = header.png()    ? RasterPlan::Reader::PngRows
                  : header.webp() ? RasterPlan::Reader::Webp
                                  : RasterPlan::Reader::Qt;
    // Ours read any size a few rows at a time, within a bound on the time
    // it takes.
    if (double(plan.stored.width()) * plan.stored.height() > header.mostSourcePixels()) {
        plan.failure = DecodeFailure::TooLarge;
        return plan;
    }
    plan.mostScans = header.jpeg() ? header.mostScans() : 0;
    const double longer = std::max(plan.stored.width(), plan.stored.height());
    const double shorter = std::min(plan.stored.width(), plan.stored.height());
    const double f = factor(longer, shorter);
    // A JPEG's coefficients and a WebP's planes cannot be read
    // smaller: beside them it may hold what any other decode may, within
    // the bound of a decode run alone.
    const double whole = header.coefficientBytes + (header.webp() ? header.planeBytes : 0);
    const double alone = std::min(static_cast<double>(kAloneDecodeLimitBytes), whole + kBesideCoefficientsBytes);
    const double limit = std::max(decodeLimitBytes(), bound == Bound::Alone ? alone : 0.0);
    plan.limit = limit;
    const auto cost = [&](double share, QSize wanted) { return peakBytes(header, plan.stored, share, wanted); };
    if (f > 0 && f < 1)
        plan.wanted = atShare(plan.stored, f);
    plan.share = plan.wanted.isValid() ? f : 1;
    const double twice = std::min(1.0, 2 * plan.share);
    if (headroom && plan.wanted.isValid() && cost(twice, plan.wanted) <= std::min(limit, kHeadroomBytes))
        plan.share = twice;
    // A JPEG is read at an eighth, a PNG or a WebP averaged into any
    // share, any other picture whole. Drawn at a quarter or more of its size, any but a JPEG
    // is read whole where that fits and resampled once, as the painter draws
    // it; far smaller, or too large whole, the reader's averaging goes first.
    if (!header.jpeg() && plan.share >= 0.5 && plan.share < 1 && plan.wanted.isValid() &&
        cost(1, plan.wanted) <= limit)
        plan.share = 1;
    for (int eighths = static_cast<int>(std::ceil(plan.share * 8)) - 1;
         shrink && eighths > 0 && cost(plan.share, plan.wanted) > limit; --eighths) {
        plan.share = eighths / 8.0;
        plan.wanted = {};
    }
    plan.peak = cost(plan.share, plan.wanted);
    // A lossless plane's prefix codes take as many tables as its picture
    // names, told only as libwebp reads it: held to its bound, libwebp may
    // take the room the plan leaves; unheld, the plan holds their most.
    if (plan.reader == RasterPlan::Reader::Webp) {
        const double tables = detail::webpMostTablesBytes(header);
        plan.peak += tables > 0 && detail::webpBoundCounts() ? std::clamp(limit - plan.peak, 0.0, tables) : tables;
    }
    if (plan.peak > limit)
        plan.failure = DecodeFailure::TooLarge;
    return plan;
}

struct RasterRead {
    QImage pixels; // upright; null when it failed
    QSize stored;  // as stored (before turning upright), invalid when the header tells none
    DecodeFailure failure = DecodeFailure::None;
    bool stopped = false; // told to stop between its rows
};

// Told the most memory a decode will hold before it starts (0 when it is
// refused or its header tells none); false leaves it undecoded.
using DecodeStarting = std::function<bool(std::size_t peakBytes)>;

// Whether a decode may wait for another run alone to end: one on the main
// thread (the album's, the pickers') never does.
enum class Waiting { Wait, Never };

// The picture on `device` as planRaster plans it. One that fails to read
// when its peak came near the bound is taken as refused for its size too,
// never as damaged. Told by `goOn` to stop, it ends with no picture and no
// failure (`stopped`). With `wholeOnly`, one whose bytes end before it
// does fails as ending early. Why it failed goes to `why` when given, else
// to the log.
template <class Factor>
RasterRead readRaster(QIODevice& device, Factor factor, bool headroom, bool shrink = false,
                      const DecodeStarting& starting = {}, const detail::GoOn& goOn = {},
                      Waiting waiting = Waiting::Wait, bool wholeOnly = false, std::string* why = nullptr)
{
    const auto tell = [why](std::string words) {
        if (why)
            *why = std::move(words);
        else
            fnd::logWarning(words);
    };
    RasterPlan plan = planRaster(&device, factor, headroom, shrink);
    RasterRead out;
    out.stored = plan.stored;
    if (starting && !starting(plan.failure == DecodeFailure::None ? static_cast<std::size_t>(plan.peak) : 0))
        return out;
    // Past the ordinary bound, one decode at a time, whichever thread runs
    // it. One that may not wait for it reads within the ordinary bound
    // meanwhile, as any other decode may.
    std::unique_lock<std::mutex> alone(aloneDecodes(), std::defer_lock);
    if (plan.failure == DecodeFailure::None && plan.peak > decodeLimitBytes()) {
        if (waiting == Waiting::Wait)
            alone.lock();
        else if (!alone.try_lock())
            plan = planRaster(&device, factor, headroom, shrink, Bound::Ordinary);
    }
    out.failure = wholeOnly && plan.headerCut ? DecodeFailure::EndsEarly : plan.failure;
    if (plan.failure == DecodeFailure::TooLarge) {
        const auto mb = [](double bytes) { return std::to_string(static_cast<long long>(std::ceil(bytes / 1048576))); };
        const std::string sides = std::to_string(plan.stored.width()) + " x " + std::to_string(plan.stored.height());
        tell("a picture of " + sides + " pixels refused: " +
             (plan.peak > 0 ? "its decode would hold " + mb(plan.peak) + " MB, past its bound of " + mb(plan.limit) + " MB"
                            : std::string("more pixels than are read here")));
    }
    if (plan.kind == detail::PictureHeader::Kind::Other && !plan.headerCut)
        tell("a picture of a kind not read here refused (JPEG, PNG, GIF, WebP, BMP and SVG are)");
    if (out.failure != DecodeFailure::None)
        return out;
    if (plan.reader != RasterPlan::Reader::Qt) {
        const bool png = plan.reader == RasterPlan::Reader::PngRows;
        const QSize size = atShare(plan.stored, plan.share);
        std::string problem;
        out.pixels = png ? detail::readPngRows(device, size, problem, goOn)
                         : detail::readWebp(device, size, plan.peak - bytesOf(size), problem, goOn);
        if (out.pixels.isNull()) {
            out.stopped = problem.empty();
            if (out.stopped)
                return out;
            // One whose decode would pass its plan is a good picture, too
            // large to read here: its bytes are kept, and its address.
            out.failure = problem == detail::kPastMemoryBound                ? DecodeFailure::TooLarge
                          : wholeOnly && problem == detail::kEndsEarly ? DecodeFailure::EndsEarly
                                                                       : DecodeFailure::NotAPicture;
            if (out.failure != DecodeFailure::EndsEarly)
                tell(std::string(png ? "a PNG" : "a WebP") + " could not be read: " + problem);
            return out;
        }
    } else {
        // A GIF's reader shows what it read of one cut short.
        auto* buffer = qobject_cast<QBuffer*>(&device);
        if (wholeOnly && plan.kind == detail::PictureHeader::Kind::Gif && buffer && detail::gifEndsEarly(buffer->data())) {
            out.failure = DecodeFailure::EndsEarly;
            return out;
        }
        // A JPEG without its end marker is whole when every row decodes
        // (libjpeg would fill in any that does not).
        qint64 wholeAt = -1;
        if (wholeOnly && plan.kind == detail::PictureHeader::Kind::Jpeg) {
            if (const detail::JpegEnd end = detail::walkToJpegEnd(device); !end.ended) {
                const std::optional<bool> whole = detail::jpegRowsAllDecode(device, plan.mostScans, goOn);
                out.stopped = !whole;
                if (!whole || !*whole) {
                    out.failure = whole ? DecodeFailure::EndsEarly : DecodeFailure::None;
                    return out;
                }
                wholeAt = end.at;
            }
        }
        // Qt's readers are handed the bytes as they ask for them, so that
        // they stop between a few KB of them, and a JPEG past its scans or
        // without its metadata.
        detail::PictureStream stream(device, plan.mostScans, goOn, wholeOnly);
        stream.wholeAt(wholeAt);
        QImageReader streamed(&stream, qtFormat(plan.kind));
        streamed.setAutoDetectImageFormat(false);
        streamed.setAutoTransform(true);
        if (plan.share < 1)
            streamed.setScaledSize(atShare(plan.stored, plan.share));
        out.pixels = streamed.read();
        using Cut = detail::PictureStream::Cut;
        if (stream.cut() != Cut::None) {
            out.pixels = {};
            out.stopped = stream.cut() == Cut::Stopped;
            if (stream.cut() == Cut::TooManyScans)
                tell("a JPEG of more than " + std::to_string(plan.mostScans) + " scans refused");
            out.failure = out.stopped                   ? DecodeFailure::None
                          : stream.cut() == Cut::EndsEarly ? DecodeFailure::EndsEarly
                                                           : DecodeFailure::NotAPicture;
            return out;
        }
        if (!out.pixels.isNull() && plan.wanted.isValid() &&
            (streamed.transformation() & QImageIOHandler::TransformationRotate90))
            plan.wanted.transpose();
    }
    if (out.pixels.isNull()) {
        out.failure = 2 * plan.peak > plan.limit ? DecodeFailure::TooLarge : DecodeFailure::NotAPicture;
        return out;
    }
    if (plan.wanted.isValid())
        out.pixels = resampled(std::move(out.pixels), plan.wanted);
    return out;
}

// A raster read from `device` at `factor` of its pixels, as large in points.
Image decodeRaster(QIODevice& device, double scale, const std::string& name, double factor, DecodeFailure* failure,
                   const DecodeStarting& starting, const detail::GoOn& goOn, bool wholeOnly, std::string* why)
{
    RasterRead read = readRaster(device, [factor](double, double) { return factor; }, true, false, starting, goOn,
                                 Waiting::Wait, wholeOnly, why);
    if (failure)
        *failure = read.failure;
    if (read.pixels.isNull())
        return {};
    // Turned upright or not, the longer side keeps its length in points.
    if (read.stored.isValid() && !read.stored.isEmpty())
        scale *= static_cast<double>(std::max(read.pixels.width(), read.pixels.height())) /
                 std::max(read.stored.width(), read.stored.height());
    return detail::imageFromQImage(std::move(read.pixels), scale, name);
}

// The share of its own pixels an SVG is drawn at, told them (below 1 only).
using SvgFactor = std::function<double(QSize ownPixels)>;

SvgFactor constantFactor(double factor)
{
    return [factor](QSize) { return factor; };
}

// How an SVG is drawn: its raster, in pixels, at its factor of its own size
// at the screen's scale (none when its first bytes tell no size), and the
// most its parse and raster hold.
struct SvgPlan {
    Size raster;
    double peak = 0;
    DecodeFailure failure = DecodeFailure::None;
    std::string refusal; // the line logged when it is refused
};

Size svgRaster(QSizeF points, const SvgFactor& factorOf)
{
    const QSize own = svgPixels(points, Screen::main().scale());
    return Image::decodedPixelSize({double(own.width()), double(own.height())}, factorOf(own));
}

// A few bytes may declare any size: rasterised at the share it is drawn at,
// and never past what a raster's decode may take. What its text holds is
// bounded before it is parsed, and so is what the parse would hold.
SvgPlan planSvg(const detail::SvgText& svg, const SvgFactor& factorOf)
{
    SvgPlan plan;
    if (svg.head.state == HeaderState::Known)
        plan.raster = svgRaster(svg.head.points, factorOf);
    const double raster = plan.raster.width * plan.raster.height * 4;
    plan.peak = detail::svgParseBytes(svg) + raster;
    const auto mb = [](double bytes) { return std::to_string(static_cast<long long>(std::ceil(bytes / 1048576))); };
    if (!svg.pastBounds.empty()) {
        plan.failure = DecodeFailure::Refused;
        plan.refusal = "an SVG refused unparsed: " + svg.pastBounds;
    } else if (raster > decodeLimitBytes()) {
        plan.failure = DecodeFailure::TooLarge;
        plan.refusal = "an SVG picture declares a size too large to draw";
    } else if (plan.peak > detail::kMostSvgDecodeBytes) {
        plan.failure = DecodeFailure::Refused;
        plan.refusal = "an SVG refused unparsed: its parse would hold " + mb(plan.peak) + " MB, past its bound of " +
                       mb(detail::kMostSvgDecodeBytes) + " MB";
    }
    return plan;
}

// The SVG parsed and drawn at `factorOf(its own pixels)` of its own size at
// the screen's scale, as large in points, as planSvg plans it: `starting`
// is told its peak before the parse, and past the ordinary bound it runs
// alone, as a raster's decode. `keep`: a bundle picture, whose large
// rasters are kept between launches.
Image decodeSvg(const detail::SvgText& svg, const std::string& name, bool keep, const SvgFactor& factorOf,
                DecodeFailure* failure = nullptr, const DecodeStarting& starting = {}, Waiting waiting = Waiting::Wait)
{
    if (failure)
        *failure = DecodeFailure::None;
    const double s = Screen::main().scale();
    if (keep) {
        double pictureScale = 1;
        if (QImage kept = detail::keptRaster(svg.text, s, pictureScale); !kept.isNull())
            return detail::imageFromQImage(std::move(kept), pictureScale, name);
    }
    const SvgPlan plan = planSvg(svg, factorOf);
    if (starting && !starting(plan.failure == DecodeFailure::None ? static_cast<std::size_t>(plan.peak) : 0))
        return {};
    const auto refuse = [&](DecodeFailure why, const std::string& line) {
        fnd::logWarning(line);
        if (failure)
            *failure = why;
        return Image();
    };
    if (plan.failure != DecodeFailure::None)
        return refuse(plan.failure, plan.refusal);
    std::unique_lock<std::mutex> alone(aloneDecodes(), std::defer_lock);
    if (plan.peak > decodeLimitBytes()) {
        if (waiting == Waiting::Wait)
            alone.lock();
        else
            static_cast<void>(alone.try_lock());
    }
    QSvgRenderer renderer(svg.text);
    if (!renderer.isValid())
        return {};
    const Size px = svgRaster(svgPoints(renderer), factorOf);
    if (px.width * px.height * 4 > decodeLimitBytes())
        return refuse(DecodeFailure::TooLarge, "an SVG picture declares a size too large to draw");
    QImage img(static_cast<int>(px.width), static_cast<int>(px.height), QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return {};
    img.fill(Qt::transparent);
    QPainter p(&img);
    renderer.render(&p, QRectF(0, 0, img.width(), img.height()));
    p.end();
    // The SVG's own size is its size in points, whatever it was rasterised at.
    const double points = svgPoints(renderer).width();
    double actualScale = points > 0 ? img.width() / points : s;
    if (keep && detail::worthKeeping(img))
        detail::keepRaster(svg.text, s, img, actualScale);
    return detail::imageFromQImage(std::move(img), actualScale, name);
}

// `isSvg`: bytes an SVG's by their file's name; `keep`: a bundle picture,
// whose large rasters are kept between launches (drawn on the main thread,
// never waiting for another decode). `factor` below 1: a raster decoded at
// that share of its pixels, as large in points.
Image decode(const QByteArray& bytes, double scale, const std::string& name, bool isSvg, bool keep = false,
             double factor = 1, DecodeFailure* failure = nullptr, const DecodeStarting& starting = {},
             const detail::GoOn& goOn = {}, bool wholeOnly = false, std::string* why = nullptr)
{
    if (isSvg)
        return decodeSvg(detail::readSvgText(bytes, true), name, keep, constantFactor(factor), failure, starting,
                         Waiting::Never);
    if (failure)
        *failure = DecodeFailure::None;
    QByteArray shared = bytes; // implicitly shared, not copied
    QBuffer buffer(&shared);
    buffer.open(QIODevice::ReadOnly);
    return decodeRaster(buffer, scale, name, factor, failure, starting, goOn, wholeOnly, why);
}

bool readAll(const std::filesystem::path& path, QByteArray& out)
{
    QFile f(QString::fromStdString(path.string()));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    out = f.readAll();
    return true;
}

std::string stripExtension(std::string_view name, std::string& ext)
{
    static const char* exts[] = {".png", ".jpg", ".jpeg", ".gif", ".svg"};
    for (const char* e : exts) {
        std::string_view ev(e);
        if (name.size() > ev.size() && name.substr(name.size() - ev.size()) == ev) {
            ext = std::string(ev.substr(1));
            return std::string(name.substr(0, name.size() - ev.size()));
        }
    }
    return std::string(name);
}

double scaleFromName(const std::string& base)
{
    if (base.size() > 3 && base[base.size() - 1] == 'x' && base[base.size() - 3] == '@') {
        char digit = base[base.size() - 2];
        if (digit >= '1' && digit <= '9')
            return digit - '0';
    }
    return 1;
}

Image lookup(const std::filesystem::path& dir, std::string_view requested)
{
    std::string ext;
    std::string base = stripExtension(requested, ext);
    if (base.empty())
        return {};
    std::vector<std::string> exts = ext.empty() ? std::vector<std::string>{"png", "svg", "jpg", "jpeg", "gif"}
                                                : std::vector<std::string>{ext};
    int screen = static_cast<int>(std::lround(Screen::main().scale()));
    std::vector<std::string> suffixes;
    if (scaleFromName(base) > 1)
        suffixes = {""};
    else
        suffixes = {"@" + std::to_string(screen) + "x", "@2x", "@3x", ""};
    for (const auto& suffix : suffixes)
        for (const auto& e : exts) {
            std::filesystem::path p = dir / (base + suffix + "." + e);
            std::error_code ec;
            if (!std::filesystem::is_regular_file(p, ec))
                continue;
            QByteArray bytes;
            if (!readAll(p, bytes))
                continue;
            double scale = suffix.empty() ? scaleFromName(base) : suffix[1] - '0';
            std::string why;
            Image img = decode(bytes, scale, std::string(requested), e == "svg", true, 1, nullptr, {}, {}, false, &why);
            if (img)
                return img;
            fnd::logWarning("image could not be decoded" + fnd::because(why) + ": " + p.string());
        }
    return {};
}

struct MissingNames {
    std::mutex mutex;
    std::vector<std::string> names;
    std::filesystem::path expectedFor; // the images folder `expected` was read from
    std::set<std::string, std::less<>> expected;
};

MissingNames& missingNames()
{
    static auto* names = new MissingNames();
    return *names;
}

// The manifest's "expectedMissing" names of the images folder in use, read once per folder.
void loadExpected(MissingNames& m, const std::filesystem::path& dir)
{
    if (m.expectedFor == dir && !dir.empty())
        return;
    m.expectedFor = dir;
    m.expected.clear();
    auto text = fnd::readFile(dir / "manifest.json");
    std::optional<fnd::Json> json;
    if (!text || !fnd::parseJson(*text, json) || !json || !json->is_object())
        return;
    auto it = json->find("expectedMissing");
    if (it == json->end() || !it->is_array())
        return;
    for (const auto& name : *it)
        if (name.is_string())
            m.expected.insert(name.get<std::string>());
}

bool noteMissing(const std::string& name)
{
    auto& m = missingNames();
    std::lock_guard lock(m.mutex);
    loadExpected(m, imagesDirectory());
    if (m.expected.contains(name))
        return false;
    if (std::find(m.names.begin(), m.names.end(), name) == m.names.end())
        m.names.push_back(name);
    return true;
}

Image missing(std::string_view name)
{
    if (noteMissing(std::string(name)))
        fnd::logWarning("image not found: " + std::string(name));
    Image img = Image::placeholder();
    auto* d = const_cast<detail::ImageData*>(img.data());
    d->name = std::string(name);
    return img;
}

} // namespace

std::filesystem::path imagesDirectory()
{
    if (!overrideDir().empty())
        return overrideDir();
    return fnd::Bundle::main().resourcePath() / "images";
}

void setImagesDirectory(std::filesystem::path dir)
{
    overrideDir() = std::move(dir);
    clearImageCache();
}

void clearImageCache() { namedCache().clear(); }

std::vector<std::string> missingImageNames()
{
    auto& m = missingNames();
    std::lock_guard lock(m.mutex);
    return m.names;
}

void clearMissingImageNames()
{
    auto& m = missingNames();
    std::lock_guard lock(m.mutex);
    m.names.clear();
    m.expectedFor.clear();
}

Image Image::named(std::string_view name)
{
    std::string key(name);
    auto& cache = namedCache();
    if (auto it = cache.find(key); it != cache.end()) {
        if (it->second.isPlaceholder())
            noteMissing(key);
        return it->second;
    }
    Image img = lookup(imagesDirectory(), name);
    if (!img)
        img = missing(name);
    cache.emplace(std::move(key), img);
    return img;
}

Image Image::themed(std::string_view themeFolder, std::string_view name)
{
    Image img = lookup(imagesDirectory() / std::string(themeFolder), name);
    return img ? img : missing(std::string(themeFolder) + "/" + std::string(name));
}

namespace {
// The file decoded upright at `factor(longer, shorter)` of its stored size
// (below 1 only: never enlarged), each side rounded to whole pixels, so a
// camera photo never takes its full size in memory; at `scale`. With
// `fitted`, one too large for a decode at that share comes at the largest
// eighth that fits, as large in points.
template <class Factor>
Image decodedSmaller(const std::filesystem::path& path, double scale, Factor factor, bool fitted = false)
{
    QFile file(QString::fromStdString(path.string()));
    // Album photos go to the pickers as the reader scales them: as quick as it.
    std::string why;
    RasterRead read = readRaster(file, factor, false, fitted, {}, {}, Waiting::Never, false, &why);
    if (read.pixels.isNull()) {
        fnd::logWarning(std::string(read.failure == DecodeFailure::TooLarge ? "image too large to decode"
                                                                             : "image could not be decoded") +
                        fnd::because(why) + ": " + path.string());
        return {};
    }
    if (fitted && read.stored.isValid() && !read.stored.isEmpty())
        scale *= static_cast<double>(std::max(read.pixels.width(), read.pixels.height())) /
                 std::max(read.stored.width(), read.stored.height());
    return detail::imageFromQImage(std::move(read.pixels), scale, path.filename().string());
}

// An SVG file at `factor(longer, shorter)` of its own size at the screen's scale.
template <class Factor>
Image svgFileSmaller(const std::filesystem::path& path, Factor factor)
{
    QByteArray bytes;
    if (!readAll(path, bytes)) {
        fnd::logWarning("image file not readable: " + path.string());
        return {};
    }
    const auto factorOf = [&](QSize own) {
        const double f = factor(std::max(own.width(), own.height()), std::min(own.width(), own.height()));
        return f > 0 && f < 1 ? f : 1;
    };
    Image img = decodeSvg(detail::readSvgText(bytes, true), path.filename().string(), false, factorOf, nullptr, {},
                          Waiting::Never);
    if (!img)
        fnd::logWarning("image could not be decoded: " + path.string());
    return img;
}
} // namespace

Image Image::contentsOfFile(const std::filesystem::path& path)
{
    if (path.extension() != ".svg") {
        // Whole, unless that is more than a decode may hold: the largest eighth that is not.
        return decodedSmaller(path, scaleFromName(path.stem().string()), [](double, double) { return 1.0; }, true);
    }
    return svgFileSmaller(path, [](double, double) { return 1.0; });
}

Image Image::contentsOfFile(const std::filesystem::path& path, double longestPixels, double scale)
{
    const auto factor = [&](double longer, double) { return longestPixels / longer; };
    if (path.extension() == ".svg")
        return svgFileSmaller(path, factor);
    return decodedSmaller(path, scale, factor);
}

Image Image::contentsOfFileCovering(const std::filesystem::path& path, double shortestPixels, double scale)
{
    const auto factor = [&](double, double shorter) { return shortestPixels / shorter; };
    if (path.extension() == ".svg")
        return svgFileSmaller(path, factor);
    return decodedSmaller(path, scale, factor);
}

namespace {
QByteArray wrapped(std::string_view bytes) { return QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())); }
std::string_view viewOf(const std::vector<std::uint8_t>& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
// `file` opened to be read, if it is a JPEG's.
bool openJpeg(QFile& file) { return file.open(QIODevice::ReadOnly) && file.peek(2) == QByteArrayLiteral("\xFF\xD8"); }
// A header's size as the picture is drawn, its orientation applied.
Size uprightSize(const detail::PictureHeader& header)
{
    const double w = header.width, h = header.height;
    return header.turned ? Size{h, w} : Size{w, h};
}
} // namespace

namespace {
// A caller's hooks, noting whether it let the decode go: no failure then.
struct CallerHooks {
    CallerHooks(const std::function<bool(std::size_t peakBytes)>& told, const std::function<bool()>& asked)
    {
        if (told)
            starting = [this, &told](std::size_t peak) {
                left = !told(peak);
                return !left;
            };
        if (asked)
            goOn = [this, &asked] {
                left = left || !asked();
                return !left;
            };
    }
    CallerHooks(const CallerHooks&) = delete;
    CallerHooks& operator=(const CallerHooks&) = delete;
    mutable bool left = false;
    DecodeStarting starting;
    detail::GoOn goOn;
};
} // namespace

Image Image::fromData(const std::vector<std::uint8_t>& bytes, double scale, double factor, DecodeFailure* failure)
{
    return fromBytes(viewOf(bytes), scale, factor, failure);
}

// The bytes are read before this returns: none is copied.
Image Image::fromBytes(std::string_view bytes, double scale, double factor, DecodeFailure* failure)
{
    return fromBytes(bytes, scale, factor, failure, {});
}

Image Image::fromBytes(std::string_view bytes, double scale, double factor, DecodeFailure* failure,
                       const std::function<bool(std::size_t peakBytes)>& starting, const std::function<bool()>& goOn,
                       bool wholeOnly, std::string* why)
{
    const QByteArray data = wrapped(bytes);
    const CallerHooks hooks(starting, goOn);
    const detail::SvgText svg = detail::readSvgText(data);
    Image image = svg.head.start == SvgStart::Yes
                      ? decodeSvg(svg, {}, false, constantFactor(factor), failure, hooks.starting)
                      : decode(data, scale, {}, false, false, factor > 0 ? factor : 1, failure, hooks.starting,
                               hooks.goOn, wholeOnly, why);
    if (!image && failure && *failure == DecodeFailure::None && !hooks.left)
        *failure = DecodeFailure::NotAPicture;
    return image;
}

Image Image::fromJpegFile(const std::filesystem::path& path, double scale, double factor, DecodeFailure* failure,
                          const std::function<bool(std::size_t peakBytes)>& starting,
                          const std::function<bool()>& goOn, bool wholeOnly, std::string* why)
{
    if (failure)
        *failure = DecodeFailure::None;
    QFile file(QString::fromStdString(path.string()));
    if (!openJpeg(file)) {
        if (failure)
            *failure = DecodeFailure::NotAPicture;
        return {};
    }
    const CallerHooks hooks(starting, goOn);
    Image image =
        decodeRaster(file, scale, {}, factor > 0 ? factor : 1, failure, hooks.starting, hooks.goOn, wholeOnly, why);
    if (!image && failure && *failure == DecodeFailure::None && !hooks.left)
        *failure = DecodeFailure::NotAPicture;
    return image;
}

std::size_t Image::decodingBytes(std::string_view bytes, double factor)
{
    QByteArray data = wrapped(bytes);
    factor = factor > 0 && factor < 1 ? factor : 1;
    if (const detail::SvgText svg = detail::readSvgText(data); svg.head.start == SvgStart::Yes) {
        const SvgPlan plan = planSvg(svg, constantFactor(factor));
        return plan.failure == DecodeFailure::None ? static_cast<std::size_t>(plan.peak) : 0;
    }
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const RasterPlan plan = planRaster(&buffer, [factor](double, double) { return factor; }, true, false);
    return plan.failure == DecodeFailure::None ? static_cast<std::size_t>(plan.peak) : 0;
}

Size Image::decodedPixelSize(Size source, double factor)
{
    if (!(factor > 0 && factor < 1))
        return source;
    return {std::max(1.0, std::round(source.width * factor)), std::max(1.0, std::round(source.height * factor))};
}

Size Image::pixelSizeOfData(const std::vector<std::uint8_t>& bytes) { return pixelSizeOfBytes(viewOf(bytes)); }

Size Image::pixelSizeOfBytes(std::string_view bytes, HeaderState* state, bool whole)
{
    HeaderState ignored;
    HeaderState& told = state ? *state : ignored;
    told = HeaderState::Known;
    QByteArray data = wrapped(bytes);
    // An SVG's from its root element's attributes: a download's first bytes
    // are never parsed, nor an svgz inflated past its start.
    const detail::SvgHead head = detail::readSvgHead(data);
    if (head.start == SvgStart::Yes) {
        told = head.state;
        QSizeF points = head.points;
        if (told == HeaderState::Partial && whole) {
            const detail::SvgText svg = detail::readSvgText(data);
            std::optional<QSvgRenderer> renderer;
            if (svg.head.start == SvgStart::Yes && svg.pastBounds.empty())
                renderer.emplace(svg.text);
            told = renderer && renderer->isValid() ? HeaderState::Known : HeaderState::Malformed;
            if (told == HeaderState::Known)
                points = svgPoints(*renderer);
        }
        if (told != HeaderState::Known)
            return {};
        const QSize px = svgPixels(points, Screen::main().scale());
        return {static_cast<double>(px.width()), static_cast<double>(px.height())};
    }
    // Read from the header alone: no reader runs on a picture's first bytes.
    using State = detail::PictureHeader::State;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    const detail::PictureHeader header = detail::readPictureHeader(buffer);
    // Of the other kinds only an SVG is read, once its start shows.
    told = header.kind == detail::PictureHeader::Kind::Other && head.start == SvgStart::Partial ? State::Partial
                                                                                                : header.state;
    return told == State::Known ? uprightSize(header) : Size{};
}

Size Image::pixelSizeOfJpegFile(const std::filesystem::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    if (!openJpeg(file))
        return {};
    const detail::PictureHeader header = detail::readPictureHeader(file);
    return header.state == detail::PictureHeader::State::Known ? uprightSize(header) : Size{};
}

Image Image::fromPixels(const std::uint8_t* pixels, int width, int height, int bytesPerLine, double scale)
{
    if (!pixels || width <= 0 || height <= 0 || bytesPerLine / 4 < width)
        return {};
    QImage view(pixels, width, height, bytesPerLine, QImage::Format_ARGB32_Premultiplied);
    return detail::imageFromQImage(view.copy(), scale > 0 ? scale : 1);
}

Image Image::animatedGIF(const std::vector<std::uint8_t>& bytes, double scale)
{
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // Any other picture is read as any other, once: no reader of another
    // kind is tried on it.
    if (detail::readPictureHeader(buffer).kind != detail::PictureHeader::Kind::Gif)
        return fromData(bytes, scale);
    QImageReader reader(&buffer, "gif");
    reader.setAutoDetectImageFormat(false);
    std::vector<Image> frames;
    double duration = 0;
    for (;;) {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        int delay = reader.nextImageDelay();
        duration += (delay > 0 ? delay : 100) / 1000.0;
        frames.push_back(detail::imageFromQImage(std::move(frame), scale));
        if (!reader.canRead())
            break;
    }
    if (frames.empty())
        return {};
    if (frames.size() == 1)
        return frames.front();
    return animated(std::move(frames), duration);
}

Image Image::animated(std::vector<Image> frames, double duration)
{
    std::erase_if(frames, [](const Image& i) { return !i; });
    if (frames.empty())
        return {};
    auto d = std::make_shared<detail::ImageData>(*frames.front().data());
    d->frames = std::move(frames);
    d->duration = duration;
    return Image(std::move(d));
}

Image Image::withColor(const Color& color, Size size)
{
    double s = Screen::main().scale();
    QImage img(std::max(1, static_cast<int>(std::ceil(size.width * s))),
               std::max(1, static_cast<int>(std::ceil(size.height * s))), QImage::Format_ARGB32_Premultiplied);
    img.fill(detail::qcolor(color));
    return detail::imageFromQImage(std::move(img), s);
}

namespace {

// The missing-picture look over `rect`, in the painter's points.
void paintMissingPicture(QPainter& p, const QRectF& rect)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect, QColor(230, 230, 230));
    p.setPen(QPen(QColor(255, 0, 200), 1));
    p.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    p.drawLine(rect.topLeft(), rect.bottomRight());
    p.drawLine(rect.topRight(), rect.bottomLeft());
    p.restore();
}

} // namespace

Image Image::placeholder(Size size)
{
    double s = 2;
    QImage img(static_cast<int>(std::ceil(size.width * s)), static_cast<int>(std::ceil(size.height * s)),
               QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.scale(s, s);
    paintMissingPicture(p, QRectF(0, 0, img.width() / s, img.height() / s));
    p.end();
    auto d = std::make_shared<detail::ImageData>();
    d->pixels = std::move(img);
    d->scale = s;
    d->placeholder = true;
    return Image(std::move(d));
}

Size Image::size() const
{
    if (!d_)
        return {};
    return {d_->pixels.width() / d_->scale, d_->pixels.height() / d_->scale};
}

double Image::scale() const { return d_ ? d_->scale : 1; }
Size Image::pixelSize() const { return d_ ? Size(d_->pixels.width(), d_->pixels.height()) : Size(); }
bool Image::isPlaceholder() const { return d_ && d_->placeholder; }

const std::string& Image::name() const
{
    static const std::string empty;
    return d_ ? d_->name : empty;
}

Image Image::resizable(const EdgeInsets& capInsets, ImageResizingMode mode) const
{
    if (!d_)
        return {};
    auto d = std::make_shared<detail::ImageData>(*d_);
    d->capInsets = capInsets;
    d->resizable = true;
    d->resizingMode = mode;
    return Image(std::move(d));
}

Image Image::stretchable(double leftCapWidth, double topCapHeight) const
{
    if (!d_)
        return {};
    Size sz = size();
    EdgeInsets caps;
    caps.left = leftCapWidth;
    caps.top = topCapHeight;
    caps.right = leftCapWidth > 0 ? std::max(0.0, sz.width - leftCapWidth - 1) : 0;
    caps.bottom = topCapHeight > 0 ? std::max(0.0, sz.height - topCapHeight - 1) : 0;
    return resizable(caps, ImageResizingMode::Stretch);
}

bool Image::isResizable() const { return d_ && d_->resizable; }
EdgeInsets Image::capInsets() const { return d_ ? d_->capInsets : EdgeInsets{}; }
ImageResizingMode Image::resizingMode() const { return d_ ? d_->resizingMode : ImageResizingMode::Tile; }

Image Image::cropped(const Rect& pixelRect, double scale) const
{
    if (!d_)
        return {};
    Rect r = pixelRect.integral().intersection(Rect(0, 0, d_->pixels.width(), d_->pixels.height()));
    if (r.isEmpty())
        return {};
    QImage part = d_->pixels.copy(static_cast<int>(r.x()), static_cast<int>(r.y()), static_cast<int>(r.width()),
                                  static_cast<int>(r.height()));
    return detail::imageFromQImage(std::move(part), scale, d_->name);
}

Image Image::scaledTo(Size size, double scale) const
{
    if (!d_ || size.width <= 0 || size.height <= 0)
        return {};
    ImageContext ctx(size, false, scale);
    ctx.drawImage(*this, {0, 0, size.width, size.height});
    return ctx.image();
}

Image Image::withOrientation(ImageOrientation orientation, double scale) const
{
    if (!d_)
        return {};
    QTransform t;
    switch (orientation) {
    case ImageOrientation::Up:
        break;
    case ImageOrientation::Down:
        t.rotate(180);
        break;
    case ImageOrientation::Left:
        t.rotate(-90);
        break;
    case ImageOrientation::Right:
        t.rotate(90);
        break;
    }
    return detail::imageFromQImage(d_->pixels.transformed(t), scale, d_->name);
}

const std::vector<Image>& Image::frames() const
{
    static const std::vector<Image> none;
    return d_ ? d_->frames : none;
}

double Image::duration() const { return d_ ? d_->duration : 0; }

namespace {
std::vector<std::uint8_t> encode(const QImage& img, const char* format, int quality)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImage src = img;
    if (std::string_view(format) == "JPG")
        src = img.convertToFormat(QImage::Format_RGB32);
    if (!src.save(&buffer, format, quality))
        return {};
    return {out.begin(), out.end()};
}
} // namespace

std::vector<std::uint8_t> Image::pngData() const
{
    return d_ ? encode(d_->pixels, "PNG", -1) : std::vector<std::uint8_t>{};
}

std::vector<std::uint8_t> Image::jpegData(double quality) const
{
    if (!d_)
        return {};
    int q = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    return encode(d_->pixels, "JPG", q);
}

Color Image::pixel(int x, int y) const
{
    if (!d_ || x < 0 || y < 0 || x >= d_->pixels.width() || y >= d_->pixels.height())
        return Color::clear();
    QColor c = d_->pixels.pixelColor(x, y);
    return {c.redF(), c.greenF(), c.blueF(), c.alphaF()};
}

} // namespace ui
