#include "platform/render/internal/PngFile.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <vector>

namespace render::detail {

namespace png_file {

struct Output {
    std::string bytes;
    bool failed = false;
};

void append(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Output*>(png_get_io_ptr(png));
    try {
        out->bytes.append(reinterpret_cast<const char*>(data), length);
    } catch (...) {
        out->failed = true;
    }
    if (out->failed)
        png_error(png, "out of memory");
}

void flush(png_structp) {}

// libpng reports errors by longjmp: nothing here may need a destructor.
bool writeRows(png_structp png, png_infop info, const QImage& image, bool alpha, const png_bytep* rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    // One row filter instead of trying all five on every row: "up" keeps
    // frames and photos within a few percent of the smallest, at a third of
    // the time, and zlib's fastest level.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
    png_set_compression_buffer_size(png, 1 << 17);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(image.dotsPerMeterX()),
                     static_cast<png_uint_32>(image.dotsPerMeterY()), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // A pixel is one 32-bit word, 0xAARRGGBB: in memory B, G, R, A.
    png_set_bgr(png);
    if (!alpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, const_cast<png_bytepp>(rows));
    png_write_end(png, info);
    return true;
}

} // namespace png_file

std::string encodePNG(const QImage& image)
{
    using namespace png_file;
    if (image.isNull())
        return {};
    const bool alpha = image.hasAlphaChannel();
    // Unpremultiplied as PNG keeps them, as Qt's own writer does.
    const QImage pixels = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (pixels.isNull())
        return {};
    std::vector<png_bytep> rows(static_cast<std::size_t>(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(pixels.constScanLine(y));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return {};
    png_infop info = png_create_info_struct(png);
    Output out;
    if (info) {
        out.bytes.reserve(static_cast<std::size_t>(pixels.sizeInBytes() / 4));
        png_set_write_fn(png, &out, &append, &flush);
    }
    const bool written = info && writeRows(png, info, pixels, alpha, rows.data());
    png_destroy_write_struct(&png, &info);
    return written && !out.failed ? std::move(out.bytes) : std::string();
}

} // namespace render::detail
