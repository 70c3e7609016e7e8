#include "platform/ui/internal/WebpReader.h"

#include "platform/foundation/Log.h"

#include <QtCore/QBuffer>

#include <webp/decode.h>
#include <webp/demux.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace {

// What libwebp holds on this thread under a bound, counted by the sizes
// the allocator gave (mimalloc's, or a sanitizer's, answer for theirs).
struct Held {
    bool bounded = false;
    bool passed = false;
    std::size_t most = 0, now = 0, peak = 0;
};
constinit thread_local Held held;
// As a libwebp that binds its own calls would be: neither counted nor bounded (tests).
std::atomic<bool> uncounted{false};

bool counting() { return held.bounded && !uncounted.load(std::memory_order_relaxed); }

// libwebp's own test: nothing past 16 GB, nor a product that wraps.
bool allocable(std::uint64_t count, std::size_t size)
{
    constexpr std::uint64_t kMostAllocable = std::uint64_t{1} << 34;
    return count == 0 || size <= kMostAllocable / count;
}

// Whether `count` x `size` bytes more fit the bound (always, without one).
bool fits(std::uint64_t count, std::size_t size)
{
    if (!counting())
        return true;
    if (held.now <= held.most && count * size <= held.most - held.now)
        return true;
    held.passed = true;
    return false;
}

void* counted(void* block)
{
    if (counting() && block) {
        held.now += malloc_usable_size(block);
        held.peak = std::max(held.peak, held.now);
    }
    return block;
}

} // namespace

// libwebp allocates only through these (its own call them through the
// PLT), so the program's definitions take their place for every caller,
// Qt's WebP reader included.
extern "C" {

__attribute__((visibility("default"))) void* WebPSafeMalloc(std::uint64_t count, std::size_t size)
{
    if (!allocable(count, size) || !fits(count, size))
        return nullptr;
    return counted(std::malloc(static_cast<std::size_t>(count * size)));
}

__attribute__((visibility("default"))) void* WebPSafeCalloc(std::uint64_t count, std::size_t size)
{
    if (!allocable(count, size) || !fits(count, size))
        return nullptr;
    return counted(std::calloc(static_cast<std::size_t>(count), size));
}

__attribute__((visibility("default"))) void WebPSafeFree(void* block)
{
    // A block from before the bound counts off no further than to nothing.
    if (counting() && block)
        held.now -= std::min(held.now, malloc_usable_size(block));
    std::free(block);
}

} // extern "C"

namespace ui::detail {

namespace {
// About a tenth of a megapixel of a photo's rows.
constexpr std::size_t kBytesBetweenAsking = 16 * 1024;
// A group's five prefix codes: their tables at the largest colour cache
// (5,004 entries of 4 bytes; 2,954 without a cache) and the group itself.
constexpr double kMostGroupBytes = 5004 * 4 + 600;
constexpr double kMostGroups = 65536;
// Beside them, the map from the groups named to those used, and the code
// lengths read.
constexpr double kGroupMapBytes = kMostGroups * 4 + 64 * 1024;

// A lossless WebP of one pixel.
constexpr unsigned char kOnePixel[] = {0x52, 0x49, 0x46, 0x46, 0x1E, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56,
                                       0x50, 0x38, 0x4C, 0x11, 0x00, 0x00, 0x00, 0x2F, 0x00, 0x00, 0x00, 0x00, 0x07,
                                       0x50, 0x8A, 0x7A, 0x54, 0xA1, 0xFF, 0x81, 0x88, 0xE8, 0x7F, 0x00, 0x00};

std::mutex boundCheck;
std::optional<bool> boundCounts; // under boundCheck
} // namespace

double webpHeldBytes(const PictureHeader& header)
{
    return header.planeBytes + 256.0 * header.width + 64 * 1024;
}

double webpMostTablesBytes(const PictureHeader& header)
{
    if (header.planeBytes <= 0)
        return 0;
    const double blocks = std::ceil(header.width / 4.0) * std::ceil(header.height / 4.0);
    return std::min(blocks, kMostGroups) * kMostGroupBytes + kGroupMapBytes;
}

bool webpBoundCounts()
{
    std::lock_guard lock(boundCheck);
    if (!boundCounts) {
        // libwebp allocates its decoder for any picture: under a bound, the
        // count moves.
        std::uint8_t pixel[4];
        {
            const WebpMemoryBound bound(1 << 20);
            WebPDecodeBGRAInto(kOnePixel, sizeof kOnePixel, pixel, sizeof pixel, 4);
        }
        boundCounts = webpPeakHeldBytes() > 0;
        if (!*boundCounts)
            fnd::logWarning("libwebp's allocations are not counted here: a WebP of lossless pixels is read only where "
                            "its plan holds the most tables its prefix codes may take");
    }
    return *boundCounts;
}

void passWebpAllocationsUncountedForTesting(bool pass)
{
    std::lock_guard lock(boundCheck);
    uncounted = pass;
    boundCounts.reset();
}

WebpMemoryBound::WebpMemoryBound(double most)
{
    held = {};
    held.bounded = true;
    held.most = static_cast<std::size_t>(std::clamp(most, 0.0, 1e15));
}

WebpMemoryBound::~WebpMemoryBound() { held.bounded = false; }

bool WebpMemoryBound::passed() const { return held.passed; }

std::size_t webpPeakHeldBytes() { return held.peak; }

namespace {

// The first frame of an animation, read by libwebp's demuxer (whose
// allocations are libwebp's, held to the same bound); none for a still.
struct FirstFrame {
    WebPDemuxer* demuxer = nullptr;
    WebPIterator frame{};
    ~FirstFrame()
    {
        if (demuxer) {
            WebPDemuxReleaseIterator(&frame);
            WebPDemuxDelete(demuxer);
        }
    }
};

// `frame` of a canvas of `canvas` pixels within a canvas of `out`: its
// edges each rounded to whole pixels, one at least each way.
QRect frameAt(QRect frame, QSize canvas, QSize out)
{
    const auto edge = [](int at, int whole, int to) {
        return static_cast<int>(std::lround(double(at) * to / whole));
    };
    const int left = std::min(edge(frame.left(), canvas.width(), out.width()), out.width() - 1);
    const int top = std::min(edge(frame.top(), canvas.height(), out.height()), out.height() - 1);
    const int right = std::max(left + 1, edge(frame.left() + frame.width(), canvas.width(), out.width()));
    const int bottom = std::max(top + 1, edge(frame.top() + frame.height(), canvas.height(), out.height()));
    return QRect(QPoint(left, top), QPoint(std::min(right, out.width()) - 1, std::min(bottom, out.height()) - 1));
}

} // namespace

QImage readWebp(QIODevice& device, QSize out, double most, std::string& problem, const GoOn& goOn)
{
    // A picture in memory is read where it is, without a copy.
    auto* buffer = qobject_cast<QBuffer*>(&device);
    const QByteArray bytes = buffer ? buffer->data() : device.readAll();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const auto size = static_cast<std::size_t>(bytes.size());
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(data, size, &config.input) != VP8_STATUS_OK) {
        problem = "an unreadable header";
        return {};
    }
    const QSize canvas(config.input.width, config.input.height);
    if (out.isEmpty() || out.width() > canvas.width() || out.height() > canvas.height()) {
        problem = "a size it does not have";
        return {};
    }
    // libwebp holds what the picture's plan let it beside these pixels.
    const WebpMemoryBound bound(most);
    // An animation shows its first frame where it lies on its canvas, as
    // Qt's reader showed it: its bytes are read as a still's.
    FirstFrame first;
    const std::uint8_t* frameData = data;
    std::size_t frameSize = size;
    QRect frame(QPoint(0, 0), canvas);
    if (config.input.has_animation) {
        const WebPData whole{data, size};
        first.demuxer = WebPDemux(&whole);
        if (!first.demuxer || !WebPDemuxGetFrame(first.demuxer, 1, &first.frame)) {
            // The demuxer takes an animation whole only.
            const bool cut = size < 8 || size - 8 < (std::uint32_t(data[4]) | std::uint32_t(data[5]) << 8 |
                                                     std::uint32_t(data[6]) << 16 | std::uint32_t(data[7]) << 24);
            problem = bound.passed() ? kPastMemoryBound : cut ? kEndsEarly : "unreadable frames";
            return {};
        }
        frameData = first.frame.fragment.bytes;
        frameSize = first.frame.fragment.size;
        frame = QRect(first.frame.x_offset, first.frame.y_offset, first.frame.width, first.frame.height);
    }
    const QRect target = frameAt(frame, canvas, out);
    // Around a frame that covers less than its canvas, the canvas is clear.
    const bool covers = target == QRect(QPoint(0, 0), out);
    const bool alpha = config.input.has_alpha != 0 || !covers;
    QImage image(out, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull()) {
        problem = "no memory for its pixels";
        return {};
    }
    if (!covers)
        image.fill(Qt::transparent);
    // 0xAARRGGBB words in the machine's order: B, G, R, A in memory, premultiplied.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    const auto stride = static_cast<std::size_t>(image.bytesPerLine());
    config.output.colorspace = alpha ? MODE_bgrA : MODE_BGRA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.bits() + stride * std::size_t(target.top()) + 4 * std::size_t(target.left());
    config.output.u.RGBA.stride = static_cast<int>(stride);
    config.output.u.RGBA.size = stride * std::size_t(target.height() - 1) + 4 * std::size_t(target.width());
    if (target.size() != frame.size()) {
        config.options.use_scaling = 1;
        config.options.scaled_width = target.width();
        config.options.scaled_height = target.height();
    }
    // Given its bytes a share at a time, libwebp decodes the rows they
    // reach: between two shares the caller is asked whether to go on.
    WebPIDecoder* decoder = WebPIDecode(nullptr, 0, &config);
    if (!decoder) {
        problem = bound.passed() ? kPastMemoryBound : "no memory for its decoder";
        return {};
    }
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    bool stopped = false;
    for (std::size_t given = 0; status == VP8_STATUS_SUSPENDED && given < frameSize && !stopped;) {
        // Its headers are read again from their start each time they are
        // given more: until rows come of them, what is given doubles. (The
        // output is handed back from the first update, headers or not.)
        int rows = 0;
        const bool headed = WebPIDecGetRGB(decoder, &rows, nullptr, nullptr, nullptr) != nullptr && rows > 0;
        given = std::min(frameSize, given + (headed ? kBytesBetweenAsking : std::max(kBytesBetweenAsking, given)));
        status = WebPIUpdate(decoder, frameData, given);
        stopped = status == VP8_STATUS_SUSPENDED && goOn && !goOn();
    }
    WebPIDelete(decoder);
    WebPFreeDecBuffer(&config.output);
    if (stopped) {
        problem.clear();
        return {};
    }
    if (status != VP8_STATUS_OK) {
        problem = bound.passed()                  ? kPastMemoryBound
                  : status == VP8_STATUS_SUSPENDED ? kEndsEarly
                                                   : "unreadable pixels";
        return {};
    }
    return image;
}

} // namespace ui::detail
