#include "platform/ui/internal/PngRows.h"

#include <QtCore/QIODevice>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdint>
#include <vector>

namespace ui::detail {

namespace png_rows {

// libpng's zlib stream, its read buffer and the chunks it keeps beside the rows.
constexpr double kLibpngBytes = 64 * 1024;

// What libpng's callbacks reach: plain data only, as a longjmp leaves it.
struct Source {
    QIODevice* device = nullptr;
    char problem[128] = {};
};

void readBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->device->read(reinterpret_cast<char*>(data), static_cast<qint64>(length)) != static_cast<qint64>(length))
        png_error(png, "the picture ends early");
}

void fail(png_structp png, png_const_charp message)
{
    auto* source = static_cast<Source*>(png_get_error_ptr(png));
    std::snprintf(source->problem, sizeof source->problem, "%s", message);
    png_longjmp(png, 1);
}

void ignore(png_structp, png_const_charp) {}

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

// libpng reports errors by longjmp: nothing here may need a destructor.
bool readRows(png_structp png, const Layout& layout, png_bytep row, Reduction& reduction)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    if (!layout.interlaced) {
        for (png_uint_32 y = 0; y < layout.height; ++y) {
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
                png_read_row(png, row, nullptr);
                reduction.add(row, columns, PNG_ROW_FROM_PASS_ROW(y, pass),
                              [pass](png_uint_32 x) { return PNG_COL_FROM_PASS_COL(x, pass); });
            }
        }
    }
    png_read_end(png, nullptr);
    return true;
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

QImage readPngRows(QIODevice& device, QSize out, std::string& problem)
{
    using namespace png_rows;
    Source source;
    source.device = &device;
    ReadStruct read;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, fail, ignore);
    if (read.png)
        read.info = png_create_info_struct(read.png);
    if (!read.info) {
        problem = "out of memory";
        return {};
    }
    png_set_read_fn(read.png, &source, readBytes);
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
    if (!readRows(read.png, layout, row.data(), reduction)) {
        problem = source.problem[0] ? source.problem : "unreadable rows";
        return {};
    }
    reduction.finish();
    return image;
}

} // namespace ui::detail
