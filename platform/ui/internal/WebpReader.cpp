#include "platform/ui/internal/WebpReader.h"

#include <QtCore/QBuffer>

#include <webp/decode.h>

#include <algorithm>

namespace ui::detail {

namespace {
// About a tenth of a megapixel of a photo's rows.
constexpr std::size_t kBytesBetweenAsking = 16 * 1024;
} // namespace

double webpWorkingBytes(int width) { return 256.0 * width + 64 * 1024; }

QImage readWebp(QIODevice& device, QSize out, std::string& problem, const GoOn& goOn)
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
    if (config.input.has_animation) {
        problem = "an animation";
        return {};
    }
    if (out.isEmpty() || out.width() > config.input.width || out.height() > config.input.height) {
        problem = "a size it does not have";
        return {};
    }
    const bool alpha = config.input.has_alpha != 0;
    QImage image(out, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull()) {
        problem = "no memory for its pixels";
        return {};
    }
    // 0xAARRGGBB words in the machine's order: B, G, R, A in memory, premultiplied.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    config.output.colorspace = alpha ? MODE_bgrA : MODE_BGRA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.bits();
    config.output.u.RGBA.stride = static_cast<int>(image.bytesPerLine());
    config.output.u.RGBA.size = static_cast<std::size_t>(image.sizeInBytes());
    if (out != QSize(config.input.width, config.input.height)) {
        config.options.use_scaling = 1;
        config.options.scaled_width = out.width();
        config.options.scaled_height = out.height();
    }
    // Given its bytes a share at a time, libwebp decodes the rows they
    // reach: between two shares the caller is asked whether to go on.
    WebPIDecoder* decoder = WebPIDecode(nullptr, 0, &config);
    if (!decoder) {
        problem = "no memory for its decoder";
        return {};
    }
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    bool stopped = false;
    for (std::size_t given = 0; status == VP8_STATUS_SUSPENDED && given < size && !stopped;) {
        // Its headers are read again from their start each time they are
        // given more: until rows come of them, what is given doubles. (The
        // output is handed back from the first update, headers or not.)
        int rows = 0;
        const bool headed = WebPIDecGetRGB(decoder, &rows, nullptr, nullptr, nullptr) != nullptr && rows > 0;
        given = std::min(size, given + (headed ? kBytesBetweenAsking : std::max(kBytesBetweenAsking, given)));
        status = WebPIUpdate(decoder, data, given);
        stopped = status == VP8_STATUS_SUSPENDED && goOn && !goOn();
    }
    WebPIDelete(decoder);
    WebPFreeDecBuffer(&config.output);
    if (stopped) {
        problem.clear();
        return {};
    }
    if (status != VP8_STATUS_OK) {
        problem = status == VP8_STATUS_SUSPENDED ? kEndsEarly : "unreadable pixels";
        return {};
    }
    return image;
}

} // namespace ui::detail
