#include "platform/ui/internal/PngRows.h"

#include <QtCore/QIODevice>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ui::detail {

namespace png_rows {

// libpng's zlib stream (its state and window), its structs, its read
// buffer and the few chunks it keeps beside the rows: the palette and its
// transparency. Every other chunk is skipped unread, so no text, profile or
// unknown chunk of a file costs memory, however many it holds.
constexpr double kLibpngBytes = 64 * 1024;
// What the last row may read beside its own bytes (at most 8 a pixel): the
// image data's chunks around them and its end.
constexpr std::size_t kLastRowBytes = 16 * 1024;
// The longest side read (the pixels are bounded by the header's reading).
constexpr png_uint_32 kMostSide = 65535;
// The largest chunk libpng allocates for: its image data's read buffer (8 KB).
constexpr png_alloc_size_t kMostChunkBytes = 16 * 1024;

// What libpng's callbacks reach: plain data only, as a longjmp leaves it.
struct Source {
    QIODevice* device = nullptr;
    char problem[128] = {};
    // libpng found more image data than its rows hold, which it only warns of.
    bool overflowing = false;
    // The bytes still to be read: once the last row is asked for, what it
    // may take and the end of the image data. After its last row libpng
    // inflates the rest of the data, which may come to gigabytes.
    std::size_t budget = SIZE_MAX;
};

void readBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->budget)
        png_error(png, "image data past its rows");
    if (source->budget != SIZE_MAX)
        source->budget -= length;
    if (source->device->read(reinterpret_cast<char*>(data), static_cast<qint64>(length)) != static_cast<qint64>(length))
        png_error(png, kEndsEarly);
}

void fail(png_structp png, png_const_charp message)
{
    auto* source = static_cast<Source*>(png_get_error_ptr(png));
    std::snprintf(source->problem, sizeof source->problem, "%s", message);
    png_longjmp(png, 1);
}

// Of libpng's warnings only the image data's own matter: data past the
// rows is a picture that would cost more than it shows.
void warn(png_structp png, png_const_charp message)
{
    // Given as "IDAT: ..." when a chunk's name is known.
    const std::string_view text(message);
    if (text.ends_with("Too much image data") || text.ends_with("Extra compressed data"))
        static_cast<Source*>(png_get_error_ptr(png))->overflowing = true;
}

struct Layout {
    png_uint_32 width = 0, height = 0;
    bool interlaced = false, opaque = true;
};

// libpng reports errors by longjmp: nothing here may need a destructor.
bool readLayout(png_structp png, png_infop info, Layout& layout)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    layout.width = png_get_image_width(png, info);
    layout.height = png_get_image_height(png, info);
    const int colour = png_get_color_type(png, info);
    layout.opaque = (colour & PNG_COLOR_MASK_ALPHA) == 0 && png_get_valid(png, info, PNG_INFO_tRNS) == 0;
    layout.interlaced = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
    // Every kind comes as 8-bit R, G, B, A: palettes and grey expanded, a
    // transparent colour made alpha, 16-bit channels rounded.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == std::size_t{layout.width} * 4;
}

// Where a source pixel falls along one side: the share of its length in
// the output pixel `at` and in the next, each output pixel's shares adding
// up to 1.
struct Span {
    int at = 0;
    float first = 1, second = 0;
};

std::vector<Span> spans(png_uint_32 source, int out)
{
    std::vector<Span> all(source);
    const double step = static_cast<double>(source) / out;
    for (png_uint_32 x = 0; x < source; ++x) {
        const auto at = static_cast<int>(std::uint64_t{x} * static_cast<std::uint64_t>(out) / source);
        const double inside = std::min(x + 1.0, (at + 1) * step) - x;
        all[x] = {at, static_cast<float>(inside / step),
                  at + 1 < out ? static_cast<float>((1 - inside) / step) : 0.0f};
    }
    return all;
}

// The output rows an interlaced picture's sums are kept for: all of them,
// as its passes come back to every row; otherwise the two a row may reach.
int summedRows(bool interlaced, QSize out) { return interlaced ? out.height() : 2; }

// Source rows averaged into the output as they come: the sums of the output
// rows a source row may still reach, each written out once no later row
// reaches it. Read whole, each pixel goes straight to its place.
class Reduction {
public:
    Reduction(const Layout& layout, QImage& out)
        : out_(out), direct_(out.size() == QSize(int(layout.width), int(layout.height))),
          columns_(direct_ ? std::vector<Span>() : spans(layout.width, out.width())),
          rows_(direct_ ? std::vector<Span>() : spans(layout.height, out.height())),
          width_(static_cast<std::size_t>(out.width()) * 4), line_(direct_ ? 0 : width_),
          sums_(direct_ ? 0 : width_ * static_cast<std::size_t>(summedRows(layout.interlaced, out.size()))),
          window_(summedRows(layout.interlaced, out.size())), opaque_(layout.opaque)
    {
    }

    // Row `y` of the picture, its pixels at `columns`' places (every column,
    // or an interlaced pass's).
    template <class Column>
    void add(const png_byte* row, png_uint_32 count, png_uint_32 y, Column column)
    {
        if (direct_) {
            auto* line = reinterpret_cast<QRgb*>(out_.scanLine(static_cast<int>(y)));
            for (png_uint_32 i = 0; i < count; ++i) {
                const png_byte* p = row + 4 * std::size_t{i};
                line[column(i)] = qPremultiply(qRgba(p[0], p[1], p[2], opaque_ ? 255 : p[3]));
            }
            return;
        }
        std::fill(line_.begin(), line_.end(), 0.0f);
        for (png_uint_32 i = 0; i < count; ++i) {
            const png_byte* p = row + 4 * std::size_t{i};
            const float alpha = opaque_ ? 255.0f : p[3];
            const float k = alpha / 255.0f;
            const float px[4] = {p[0] * k, p[1] * k, p[2] * k, alpha};
            const Span& s = columns_[column(i)];
            float* at = &line_[static_cast<std::size_t>(s.at) * 4];
            for (int c = 0; c < 4; ++c)
                at[c] += s.first * px[c];
            if (s.second > 0)
                for (int c = 0; c < 4; ++c)
                    at[4 + c] += s.second * px[c];
        }
        const Span& r = rows_[y];
        if (window_ == 2)
            while (next_ < r.at)
                writeRow(next_++);
        accumulate(r.at, r.first);
        if (r.second > 0)
            accumulate(r.at + 1, r.second);
    }

    void finish()
    {
        while (!direct_ && next_ < out_.height())
            writeRow(next_++);
    }

private:
    float* sumsOf(int row) { return &sums_[static_cast<std::size_t>(row % window_) * width_]; }

    void accumulate(int row, float share)
    {
        float* sums = sumsOf(row);
        for (std::size_t i = 0; i < width_; ++i)
            sums[i] += share * line_[i];
    }

    void writeRow(int row)
    {
        float* sums = sumsOf(row);
        auto* line = reinterpret_cast<QRgb*>(out_.scanLine(row));
        const auto channel = [](float v, int most) { return std::clamp(static_cast<int>(std::lround(v)), 0, most); };
        for (int x = 0; x < out_.width(); ++x) {
            const float* s = sums + 4 * static_cast<std::size_t>(x);
            const int a = opaque_ ? 255 : channel(s[3], 255);
            line[x] = qRgba(channel(s[0], a), channel(s[1], a), channel(s[2], a), a);
        }
        std::fill(sums, sums + width_, 0.0f);
    }

    QImage& out_;
    bool direct_;
    std::vector<Span> columns_, rows_;
    std::size_t width_;
    std::vector<float> line_, sums_;
    int window_;
    bool opaque_;
    int next_ = 0;
};

enum class Rows { Read, Failed, Stopped };

// Source pixels between two questions whether to go on: a few rows of a
// photo, a decode's slice of well under a millisecond.
constexpr png_uint_32 kPixelsBetweenAsking = 1 << 16;

// libpng reports errors by longjmp: nothing here may need a destructor. The
// read ends at the last row: data after it is never inflated.
Rows readRows(png_structp png, const Layout& layout, png_bytep row, Reduction& reduction, const GoOn& goOn)
{
    if (setjmp(png_jmpbuf(png)))
        return Rows::Failed;
    png_uint_32 unasked = 0;
    std::uint64_t left = 0;
    for (int pass = 0; pass < (layout.interlaced ? 7 : 1); ++pass)
        if (!layout.interlaced)
            left = layout.height;
        else if (PNG_PASS_COLS(layout.width, pass) != 0)
            left += PNG_PASS_ROWS(layout.height, pass);
    // Before each row: whether to go on, and before the last the bytes it may still take.
    const auto stop = [&](png_uint_32 pixels) {
        if (--left == 0)
            static_cast<Source*>(png_get_io_ptr(png))->budget = kLastRowBytes + std::size_t{layout.width} * 8;
        unasked += pixels;
        if (unasked < kPixelsBetweenAsking || !goOn)
            return false;
        unasked = 0;
        return !goOn();
    };
    if (!layout.interlaced) {
        for (png_uint_32 y = 0; y < layout.height; ++y) {
            if (stop(layout.width))
                return Rows::Stopped;
            png_read_row(png, row, nullptr);
            reduction.add(row, layout.width, y, [](png_uint_32 x) { return x; });
        }
    } else {
        // Each pass's rows come as they are stored, their pixels side by side.
        for (int pass = 0; pass < 7; ++pass) {
            const png_uint_32 columns = PNG_PASS_COLS(layout.width, pass), rows = PNG_PASS_ROWS(layout.height, pass);
            if (columns == 0 || rows == 0)
                continue;
            for (png_uint_32 y = 0; y < rows; ++y) {
                if (stop(columns))
                    return Rows::Stopped;
                png_read_row(png, row, nullptr);
                reduction.add(row, columns, PNG_ROW_FROM_PASS_ROW(y, pass),
                              [pass](png_uint_32 x) { return PNG_COL_FROM_PASS_COL(x, pass); });
            }
        }
    }
    return Rows::Read;
}

struct ReadStruct {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStruct() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

} // namespace png_rows

double pngWorkingBytes(QSize source, QSize out, bool interlaced)
{
    // libpng's two rows at up to 8 bytes a pixel, and ours of 4.
    const double rows = source.width() * (2.0 * 8 + 4) + png_rows::kLibpngBytes;
    if (out == source)
        return rows;
    // Each source row and column's spread, each output row summed in 4 floats.
    return rows + sizeof(png_rows::Span) * (double(source.width()) + source.height()) +
           16.0 * out.width() * (png_rows::summedRows(interlaced, out) + 1);
}

QImage readPngRows(QIODevice& device, QSize out, std::string& problem, const GoOn& goOn)
{
    using namespace png_rows;
    Source source;
    source.device = &device;
    ReadStruct read;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, fail, warn);
    if (read.png)
        read.info = png_create_info_struct(read.png);
    if (!read.info) {
        problem = "out of memory";
        return {};
    }
    png_set_read_fn(read.png, &source, readBytes);
    // Only the chunks its pixels need are read: the header, the palette and
    // its transparency, the image data.
    png_set_keep_unknown_chunks(read.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_cache_max(read.png, 1);
    png_set_chunk_malloc_max(read.png, kMostChunkBytes);
    png_set_user_limits(read.png, kMostSide, kMostSide);
    Layout layout;
    if (!readLayout(read.png, read.info, layout)) {
        problem = source.problem[0] ? source.problem : "an unreadable header";
        return {};
    }
    if (out.isEmpty() || std::uint64_t(out.width()) > layout.width || std::uint64_t(out.height()) > layout.height) {
        problem = "a size it does not have";
        return {};
    }
    QImage image(out, layout.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        problem = "no memory for its pixels";
        return {};
    }
    std::vector<png_byte> row(std::size_t{layout.width} * 4);
    Reduction reduction(layout, image);
    switch (readRows(read.png, layout, row.data(), reduction, goOn)) {
    case Rows::Stopped:
        problem.clear();
        return {};
    case Rows::Failed:
        problem = source.problem[0] ? source.problem : "unreadable rows";
        return {};
    case Rows::Read:
        break;
    }
    if (source.overflowing) {
        problem = "image data past its rows";
        return {};
    }
    reduction.finish();
    return image;
}

} // namespace ui::detail
