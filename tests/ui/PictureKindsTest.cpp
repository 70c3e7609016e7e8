#include "bench/CameraJpeg.h"
#include "bench/CraftedPictures.h"
#include "bench/PngPicture.h"
#include "tests/support/CountedAllocations.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Pictures.h"
#include "tests/support/PrintedCapture.h"
#include "tests/support/ScriptedServer.h"
#include "tests/ui/UiTestSupport.h"

#include "platform/ui/Image.h"
#include "platform/ui/internal/PictureHeader.h"
#include "platform/ui/internal/PngRows.h"
#include "platform/ui/internal/QtBridge.h"
#include "platform/ui/internal/SvgText.h"
#include "platform/ui/internal/WebpReader.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"

#include <QtCore/QBuffer>
#include <QtGui/QColorSpace>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <array>
#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using namespace ui;

namespace {

using Channels = std::array<unsigned, 4>;

// A picture with a bit of everything at each pixel: gradients across it,
// a few hard edges, and (where it has alpha) every transparency from none
// to whole. `most` is a channel's largest value.
Channels sampleAt(int x, int y, int colour, unsigned most)
{
    const auto ramp = [&](int v, int span) { return static_cast<unsigned>(std::min<long>(most, long(v) * most / span)); };
    const unsigned edge = ((x / 5 + y / 3) % 2) ? most : most / 4;
    const unsigned r = ramp(x, 40), g = ramp(y, 30), b = edge, a = ramp((x * 7 + y * 3) % 50, 49);
    switch (colour) {
    case 0:
        return {(r + g + b) / 3, 0, 0, 0};
    case 3:
        return {static_cast<unsigned>((x / 4 + y / 3) % (int(most) + 1)), 0, 0, 0};
    case 4:
        return {(r + g) / 2, a, 0, 0};
    case 2:
        return {r, g, b, 0};
    default:
        return {r, g, b, a};
    }
}

// A palette of `count` entries, every other one partly transparent.
std::pair<std::string, std::string> paletteOf(int count)
{
    std::string plte, trns;
    for (int i = 0; i < count; ++i) {
        plte += {char(i * 37), char(255 - i * 11), char(i * 91)};
        trns += char(i % 2 ? 255 : i * 16);
    }
    return {plte, trns};
}

std::string picture(int width, int height, bench::PngLayout layout)
{
    const unsigned most = (1u << layout.depth) - 1;
    if (layout.colour == 3 && layout.palette.empty())
        std::tie(layout.palette, layout.transparency) = paletteOf(int(most) + 1);
    return bench::pngPicture(width, height, layout,
                             [&](int x, int y) { return sampleAt(x, y, layout.colour, most); });
}

QImage qtRead(const std::string& bytes)
{
    return QImage::fromData(QByteArray::fromStdString(bytes)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage rowRead(const std::string& bytes, QSize out, std::string& problem)
{
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return detail::readPngRows(buffer, out, problem);
}

// The differences of every channel of every pixel, premultiplied, handed to `take`.
template <class Take>
void forEachChannelApart(const QImage& a, const QImage& b, Take take)
{
    const QImage pa = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage pb = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pa.height(); ++y)
        for (int x = 0; x < pa.width(); ++x) {
            const QRgb p = pa.pixel(x, y), q = pb.pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)})
                take(std::abs(d));
        }
}

// The largest difference of any channel, premultiplied.
int mostApart(const QImage& a, const QImage& b)
{
    int most = 0;
    forEachChannelApart(a, b, [&](int d) { most = std::max(most, d); });
    return most;
}

// The mean difference of the channels, premultiplied.
double meanApart(const QImage& a, const QImage& b)
{
    double sum = 0;
    forEachChannelApart(a, b, [&](int d) { sum += d; });
    return sum / (4.0 * a.width() * a.height());
}

// `whole` averaged over blocks of `k` x `k` pixels.
QImage blockMeans(const QImage& whole, int k)
{
    QImage out(whole.width() / k, whole.height() / k, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            double sum[4] = {};
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i) {
                    const QRgb p = whole.pixel(x * k + i, y * k + j);
                    sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p), sum[3] += qAlpha(p);
                }
            const auto mean = [&](double v) { return int(std::lround(v / (k * k))); };
            out.setPixel(x, y, qRgba(mean(sum[0]), mean(sum[1]), mean(sum[2]), mean(sum[3])));
        }
    return out;
}

class PictureKinds : public uitest::Test {
protected:
    void SetUp() override
    {
        uitest::Test::SetUp();
        log.emplace(fnd::LogLevel::Warning);
    }
    void TearDown() override
    {
        log.reset();
        uitest::Test::TearDown();
    }
    std::optional<pgtest::LogCapture> log;
};

// Every layout is read as Qt's reader reads it whole, and averaged into a
// smaller size as that whole would be: premultiplied before averaging, an
// interlaced picture's passes each in their places, and only a picture
// without any transparency made opaque.
TEST_F(PictureKinds, EveryLayoutReadsAsTheWholeAndAveragesAsIt)
{
    struct Case {
        const char* name;
        bench::PngLayout layout;
        bool opaque;
    };
    const Case cases[] = {
        {"RGB", {2, 8}, true},
        {"RGBA", {6, 8}, false},
        {"grey", {0, 8}, true},
        {"bilevel scan", {0, 1}, true},
        {"grey and alpha", {4, 8}, false},
        {"palette with transparency", {3, 8}, false},
        {"4-bit palette", {3, 4}, false},
        {"16-bit RGB", {2, 16}, true},
        {"16-bit RGBA", {6, 16}, false},
        {"16-bit grey", {0, 16}, true},
        {"RGB with a transparent colour", {2, 8, false, "", std::string("\0\0\0\0\0\x3F", 6)}, false},
        {"interlaced RGBA", {6, 8, true}, false},
        {"interlaced 16-bit RGB", {2, 16, true}, true},
        {"interlaced 2-bit palette", {3, 2, true}, false},
    };
    for (const Case& c : cases) {
        for (const QSize size : {QSize(63, 45), QSize(3, 2)}) {
            SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(size.width()) + " x " +
                         std::to_string(size.height()));
            const std::string bytes = picture(size.width(), size.height(), c.layout);
            const QImage whole = qtRead(bytes);
            ASSERT_FALSE(whole.isNull());
            const Image decoded = Image::fromBytes(bytes);
            ASSERT_TRUE(decoded);
            const QImage& pixels = detail::qimage(decoded);
            EXPECT_EQ(pixels.format(), c.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
            EXPECT_LE(mostApart(pixels, whole), 1);
            if (size.width() % 3 == 0 && size.height() % 3 == 0) {
                std::string problem;
                const QImage third = rowRead(bytes, size / 3, problem);
                ASSERT_FALSE(third.isNull()) << problem;
                EXPECT_LE(mostApart(third, blockMeans(whole, 3)), 1);
            }
        }
    }
    // Between whole pixels, each source pixel is shared by the output pixels
    // it covers, as Qt's smooth scaling shares it.
    const std::string photo = picture(400, 300, {6, 8, true});
    std::string problem;
    const QImage reduced = rowRead(photo, QSize(117, 88), problem);
    ASSERT_EQ(reduced.size(), QSize(117, 88));
    EXPECT_LE(mostApart(reduced, qtRead(photo).scaled(117, 88, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)), 3);
    EXPECT_TRUE(log->lines().empty());
}

// A 4K display's screenshot (a few tens of kB) and a 16-bit interlaced export
// read whole held eight and twelve bytes a pixel, past a decode's bound: read
// a few rows at a time, they show at any size, holding little more than the
// pixels they are read into.
TEST_F(PictureKinds, ScreenshotsAndExportsShowAtAnySize)
{
    // Windows of flat colour on a desktop, with a bar along the top.
    const std::string screenshot = bench::pngPicture(3840, 2160, {6, 8}, [](int x, int y) {
        if (y < 60)
            return Channels{30, 30, 30, 255};
        const bool window = x > 400 && x < 2400 && y > 300 && y < 1500;
        return window ? Channels{250, 250, 250, 255} : Channels{20, 90, 160, 255};
    });
    EXPECT_LT(screenshot.size(), 200u << 10);
    const std::string exported = picture(2600, 1800, {6, 16, true});
    struct Case {
        const char* name;
        const std::string& bytes;
        double factor;
        QSize shown;
    };
    const Case cases[] = {
        {"the screenshot whole", screenshot, 1, {3840, 2160}},
        {"the screenshot in a floor", screenshot, 0.2, {768, 432}},
        {"the export whole", exported, 1, {2600, 1800}},
        {"the export small", exported, 0.1, {260, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t told = 0;
        DecodeFailure failure = DecodeFailure::TooLarge;
        const Image image = Image::fromBytes(c.bytes, 1, c.factor, &failure, [&](std::size_t peak) {
            told = peak;
            return true;
        });
        ASSERT_TRUE(image);
        EXPECT_EQ(failure, DecodeFailure::None);
        EXPECT_EQ(image.pixelSize(), Size(c.shown.width(), c.shown.height()));
        const double pixels = 4.0 * c.shown.width() * c.shown.height();
        EXPECT_EQ(told, Image::decodingBytes(c.bytes, c.factor));
        EXPECT_LE(told, kDecodeLimitBytes);
        if (c.factor == 1) {
            EXPECT_LT(told, pixels + (1 << 20));
        }
    }
    const Image small = Image::fromBytes(screenshot, 1, 0.2);
    EXPECT_TRUE(pgtest::near(small.pixel(200, 150), Color::rgb(250, 250, 250)));
    EXPECT_TRUE(pgtest::near(small.pixel(100, 5), Color::rgb(30, 30, 30)));
    EXPECT_TRUE(pgtest::near(small.pixel(700, 400), Color::rgb(20, 90, 160)));

    // Its header tells what a camera-sized one holds read small: a few rows
    // and what they are read into.
    const std::string huge = bench::pngHead(8660, 5773, {6, 16});
    EXPECT_GT(Image::decodingBytes(huge, 0.1), 4u * 866 * 577);
    EXPECT_LT(Image::decodingBytes(huge, 0.1), 16u << 20);
}

// Damaged or impossible PNGs fail as broken pictures (a size past what is
// read here as too large, before anything is read), with the reason logged.
TEST_F(PictureKinds, DamagedOnesFailAsBrokenPictures)
{
    const std::string good = picture(64, 48, {6, 8});
    const std::size_t idat = good.find("IDAT") - 4, iend = good.find("IEND") - 4;
    const auto with = [&](std::size_t at, char byte) {
        std::string bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    std::string unpacked = good.substr(0, idat);
    bench::png::chunk(unpacked, "IDAT", "not deflated at all");
    unpacked += good.substr(iend);
    // The header of 48 rows before the pixels of 20.
    const std::string fewer = picture(64, 20, {6, 8});
    const std::string fewRows = good.substr(0, idat) + fewer.substr(idat, fewer.find("IEND") - 4 - idat) + good.substr(iend);
    std::string unpaletted = picture(64, 48, {3, 8});
    unpaletted.erase(unpaletted.find("PLTE") - 4, 12 + 3 * 256);
    const std::string vast = bench::pngHead(20000, 20000, {6, 8}) + good.substr(33);
    const std::string past = bench::pngHead(9000, 9000, {6, 8}) + good.substr(33);
    struct Case {
        const char* name;
        std::string bytes;
        DecodeFailure failure;
    };
    const Case cases[] = {
        {"cut in its pixels", good.substr(0, idat + 40), DecodeFailure::NotAPicture},
        {"of a damaged checksum", with(iend - 1, char(good[iend - 1] ^ 1)), DecodeFailure::NotAPicture},
        {"of pixels not deflated", unpacked, DecodeFailure::NotAPicture},
        {"of too few rows", fewRows, DecodeFailure::NotAPicture},
        {"of a palette it lacks", unpaletted, DecodeFailure::NotAPicture},
        {"of 400 MP", vast, DecodeFailure::TooLarge},
        {"of 81 MP, past a camera's", past, DecodeFailure::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(qtRead(c.bytes).isNull());
        for (double factor : {1.0, 0.25}) {
            log->clear();
            DecodeFailure failure = DecodeFailure::None;
            EXPECT_FALSE(Image::fromBytes(c.bytes, 1, factor, &failure));
            EXPECT_EQ(failure, c.failure);
            if (c.failure == DecodeFailure::NotAPicture) {
                const auto warned = log->lines();
                ASSERT_EQ(warned.size(), 1u);
                EXPECT_NE(warned[0].find("PNG"), std::string::npos) << warned[0];
            } else {
                EXPECT_EQ(Image::decodingBytes(c.bytes, factor), 0u);
            }
        }
    }
    // Cut after its image data it shows whole: nothing past its last row is read.
    const Image cut = Image::fromBytes(good.substr(0, iend));
    ASSERT_TRUE(cut);
    EXPECT_LE(mostApart(detail::qimage(cut), qtRead(good)), 1);
}

} // namespace

namespace {

std::string webpOf(const QImage& picture, int quality)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "WEBP", quality);
    return out.toStdString();
}

// The first bytes of a lossy or lossless WebP of `width` x `height`.
std::string webpHead(bool lossless, int width, int height)
{
    std::string frame;
    if (lossless) {
        const std::uint32_t bits = std::uint32_t(width - 1) | std::uint32_t(height - 1) << 14;
        frame = "VP8L" + std::string("\x05\0\0\0\x2F", 5) + std::string(reinterpret_cast<const char*>(&bits), 4);
    } else {
        frame = "VP8 " + std::string("\x0A\0\0\0\x10\x02\0\x9D\x01\x2A", 10) +
                std::string{char(width), char(width >> 8), char(height), char(height >> 8)};
    }
    return "RIFF" + std::string("\0\0\0\0", 4) + "WEBP" + frame + std::string(8, '\0');
}

// Gradients under tiles of two transparencies, whose edges fall between
// the pixels of a quarter.
QImage tiledPhoto()
{
    QImage photo(400, 300, QImage::Format_ARGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            photo.setPixel(x, y, qRgba(x * 255 / 400, y * 255 / 300, 100, (x / 40 + y / 20) % 2 ? 255 : 60));
    return photo;
}

// WebP pictures, as phones and the web send them, show: lossy or lossless,
// with alpha or without, at their size or read straight into a smaller one
// by libwebp's own averaging; a large lossy one holds little more than what
// it is read into, while a lossless one keeps its whole pixels and is
// bounded as any decode.
TEST_F(PictureKinds, WebpPicturesShowAtAnySize)
{
    const QImage photo = tiledPhoto();
    const QImage opaque = photo.convertToFormat(QImage::Format_RGB32);
    struct Case {
        const char* name;
        std::string bytes;
        bool alpha;
        int closeTo; // largest channel difference from Qt's reader, whole
    };
    const Case cases[] = {
        {"lossy", webpOf(opaque, 80), false, 1},
        {"lossy with alpha", webpOf(photo, 80), true, 1},
        {"lossless", webpOf(photo, 100), true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderState state = HeaderState::Partial;
        EXPECT_EQ(Image::pixelSizeOfBytes(c.bytes, &state), Size(400, 300));
        EXPECT_EQ(state, HeaderState::Known);
        const QImage qt = qtRead(c.bytes);
        ASSERT_FALSE(qt.isNull());
        const Image whole = Image::fromBytes(c.bytes);
        ASSERT_TRUE(whole);
        EXPECT_EQ(detail::qimage(whole).format(), c.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        EXPECT_LE(mostApart(detail::qimage(whole), qt), c.closeTo);
        const Image small = Image::fromBytes(c.bytes, 1, 0.25);
        ASSERT_EQ(small.pixelSize(), Size(100, 75));
        EXPECT_LT(meanApart(detail::qimage(small), qt.scaled(100, 75, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
                  1);
        EXPECT_GT(Image::decodingBytes(c.bytes, 0.25), 4u * 100 * 75);
        EXPECT_TRUE(Image::fromBytes(c.bytes.substr(0, c.bytes.size() / 2)).isNull());
    }
    EXPECT_EQ(log->lines().size(), 3u); // the pictures cut in half

    // A 50-MP photo read small holds a few rows; a lossless one its pixels.
    const std::string lossy = webpHead(false, 8660, 5773), lossless = webpHead(true, 8660, 5773);
    EXPECT_EQ(Image::pixelSizeOfBytes(lossy), Size(8660, 5773));
    EXPECT_EQ(Image::pixelSizeOfBytes(lossless), Size(8660, 5773));
    EXPECT_GT(Image::decodingBytes(lossy, 0.1), 4u * 866 * 577);
    EXPECT_LT(Image::decodingBytes(lossy, 0.1), 16u << 20);
    EXPECT_EQ(Image::decodingBytes(lossless, 0.1), 0u);
    EXPECT_EQ(Image::decodingBytes(webpHead(false, 9000, 9000), 0.1), 0u); // past a camera's, refused
    EXPECT_GT(Image::decodingBytes(webpHead(true, 2000, 1500), 0.1), 4u * 2000 * 1500);
    HeaderState state = HeaderState::Known;
    EXPECT_EQ(Image::pixelSizeOfBytes(lossy.substr(0, 20), &state), Size());
    EXPECT_EQ(state, HeaderState::Partial);
}

// An animated WebP shows its first frame where it lies on its canvas, clear
// around it, as Qt's reader drew it, whole or read straight into a share.
TEST_F(PictureKinds, AnAnimatedWebpShowsItsFirstFrameOnItsCanvas)
{
    const QImage photo = tiledPhoto();
    const QImage opaque = photo.convertToFormat(QImage::Format_RGB32);
    QImage other(400, 300, QImage::Format_RGB32);
    other.fill(qRgb(10, 200, 30));
    const std::string second = webpOf(other, 80);
    struct Case {
        const char* name;
        std::string bytes;
        QImage::Format format;
    };
    const Case cases[] = {
        {"lossy, covering its canvas",
         bench::animatedWebp(400, 300, {{webpOf(opaque, 80), 0, 0, 400, 300}, {second, 0, 0, 400, 300}}, false),
         QImage::Format_RGB32},
        {"lossy with alpha, within its canvas",
         bench::animatedWebp(480, 360, {{webpOf(photo, 80), 40, 32, 400, 300}, {second, 0, 0, 400, 300}}, true),
         QImage::Format_ARGB32_Premultiplied},
        {"lossless, within its canvas",
         bench::animatedWebp(480, 360, {{webpOf(photo, 100), 40, 32, 400, 300}, {second, 0, 0, 400, 300}}, true),
         QImage::Format_ARGB32_Premultiplied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage qt = qtRead(c.bytes);
        ASSERT_FALSE(qt.isNull());
        DecodeFailure failure = DecodeFailure::TooLarge;
        const Image whole = Image::fromBytes(c.bytes, 1, 1, &failure);
        ASSERT_TRUE(whole);
        EXPECT_EQ(failure, DecodeFailure::None);
        EXPECT_EQ(detail::qimage(whole).format(), c.format);
        EXPECT_LE(mostApart(detail::qimage(whole), qt), 1);
        const Image small = Image::fromBytes(c.bytes, 1, 0.25);
        ASSERT_EQ(small.pixelSize(), Size(qt.width() / 4, qt.height() / 4));
        EXPECT_LT(meanApart(detail::qimage(small), blockMeans(qt, 4)), 1);
        EXPECT_LE(detail::webpPeakHeldBytes() + 4 * small.pixelSize().width * small.pixelSize().height,
                  Image::decodingBytes(c.bytes, 0.25));
    }
    EXPECT_TRUE(log->lines().empty());
}

// Pixels that differ everywhere, so that no encoder makes them small.
std::array<unsigned, 4> noise(int x, int y)
{
    const unsigned h = unsigned(x) * 2654435761u ^ unsigned(y) * 40503u;
    return {h & 255, (h >> 8) & 255, (h >> 16) & 255, 255};
}

// Pictures whose rows cost more than their size tells: image data inflating
// past its rows is no picture, as are thousands of scans; what they are
// made of otherwise (texts however large, a few scans more) shows.
TEST_F(PictureKinds, CraftedPicturesFailAsBrokenOnesOrShow)
{
    const std::size_t rows = 48 * (1 + 4 * 64);
    struct Case {
        const char* name;
        std::string bytes;
        DecodeFailure failure; // None: it shows
        const char* warned;
    };
    const Case cases[] = {
        {"a PNG of image data just its rows", bench::pngOfZeros(64, 48, rows), DecodeFailure::None, ""},
        {"a PNG of image data inflating past its rows", bench::pngOfZeros(64, 48, rows + (1 << 20)),
         DecodeFailure::NotAPicture, "PNG"},
        {"a PNG of texts inflating to 7.9 MB each", bench::pngWithTexts(64, 48, 8, 7900000), DecodeFailure::None, ""},
        {"a 12-MP JPEG of 30 scans more", bench::jpegOfScans(4000, 3000, 30), DecodeFailure::None, ""},
        {"a 12-MP JPEG of 300 scans more", bench::jpegOfScans(4000, 3000, 300), DecodeFailure::NotAPicture, "scans"},
        {"a small JPEG of 1,000 scans more", bench::jpegOfScans(64, 48, 1000), DecodeFailure::NotAPicture, "scans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const double factor : {0.5, 0.05}) {
            log->clear();
            DecodeFailure failure = DecodeFailure::TooLarge;
            const Image image = Image::fromBytes(c.bytes, 1, factor, &failure);
            EXPECT_EQ(failure, c.failure);
            EXPECT_EQ(bool(image), c.failure == DecodeFailure::None);
            const auto warnings = log->lines();
            if (c.failure == DecodeFailure::None) {
                EXPECT_TRUE(warnings.empty());
            } else {
                ASSERT_EQ(warnings.size(), 1u);
                EXPECT_NE(warnings[0].find(c.warned), std::string::npos) << warnings[0];
            }
        }
    }
    EXPECT_TRUE(pgtest::near(Image::fromBytes(cases[2].bytes).pixel(10, 10), Color::rgb(0x40, 0x90, 0xC0)));
}

// A decode asks its caller between its rows (a JPEG's and other kinds'
// between a few KB of their bytes, and so between scans) whether to go on,
// never once alone; told no, it ends there with no picture and no failure,
// asked no more.
TEST_F(PictureKinds, ADecodeStopsBetweenRowsWhenItsCallerSaysSo)
{
    QImage photo(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const auto p = noise(x, y);
            photo.setPixel(x, y, qRgb(int(p[0]), int(p[1]), int(p[2])));
        }
    struct Case {
        const char* name;
        std::string bytes;
        double factor;
    };
    const Case cases[] = {
        {"a PNG", bench::pngPicture(600, 600, {6, 8}, noise), 1},
        {"a PNG read smaller", bench::pngPicture(600, 600, {6, 8}, noise), 0.3},
        {"an interlaced PNG", bench::pngPicture(600, 600, {6, 8, true}, noise), 0.3},
        {"a WebP", webpOf(photo, 90), 0.5},
        {"a baseline JPEG", bench::cameraJpeg(2000, 1500), 0.25},
        {"a progressive JPEG", bench::cameraJpeg(2000, 1500, {}, true), 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        DecodeFailure failure = DecodeFailure::TooLarge;
        EXPECT_TRUE(Image::fromBytes(c.bytes, 1, c.factor, &failure, {}, [&] { return ++asked > 0; }));
        EXPECT_EQ(failure, DecodeFailure::None);
        EXPECT_GE(asked, 3);
        const int goesOn = asked / 2;
        asked = 0;
        failure = DecodeFailure::TooLarge;
        EXPECT_FALSE(Image::fromBytes(c.bytes, 1, c.factor, &failure, {}, [&] { return ++asked <= goesOn; }));
        EXPECT_EQ(failure, DecodeFailure::None);
        EXPECT_EQ(asked, goesOn + 1);
    }
    EXPECT_TRUE(log->lines().empty());
}

// The album and the pickers decode on the main thread: while a decode that
// runs alone (a large progressive JPEG's) holds its turn on another thread,
// theirs never waits for it but reads within the bound any decode may,
// so a picture that needs that turn is not shown then, and is once it ends.
TEST_F(PictureKinds, TheMainThreadsDecodesNeverWaitForOneRunAlone)
{
    const std::string large = bench::cameraJpeg(8000, 6000, {}, true);
    const auto largeFile = home() / "large.jpg", smallFile = home() / "small.jpg";
    ASSERT_TRUE(fnd::writeFileAtomically(largeFile, large));
    ASSERT_TRUE(fnd::writeFileAtomically(smallFile, bench::cameraJpeg(1200, 900, {}, true)));
    std::promise<void> inside, released;
    std::shared_future<void> release = released.get_future().share();
    std::thread elsewhere([&] {
        int asked = 0;
        Image::fromBytes(large, 1, 0.1, nullptr, {}, [&] {
            if (++asked == 3) {
                inside.set_value();
                release.wait();
            }
            return true;
        });
    });
    inside.get_future().wait();
    // Guarded against waiting for ever: a decode that waited would never end.
    auto during = std::async(std::launch::async, [&] {
        return std::pair(Image::contentsOfFileCovering(largeFile, 200, 1), Image::contentsOfFileCovering(smallFile, 200, 1));
    });
    const bool ended = during.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    released.set_value();
    elsewhere.join();
    ASSERT_TRUE(ended);
    const auto [largeThen, smallThen] = during.get();
    EXPECT_FALSE(largeThen);
    EXPECT_EQ(smallThen.pixelSize(), Size(267, 200));
    EXPECT_EQ(Image::contentsOfFileCovering(largeFile, 200, 1).pixelSize(), Size(267, 200));
}

} // namespace

namespace {

// A photo's worth of detail: noise over gradients, every block different.
QImage photoOf(int width, int height)
{
    QImage photo(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto p = noise(x, y);
            photo.setPixel(x, y, qRgb(int(p[0] / 4 + x % 192), int(p[1] / 4 + y % 192), int(p[2] / 2)));
        }
    return photo;
}

std::string written(const QImage& picture, const char* format, bool progressive = false)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(picture);
    return out.toStdString();
}

// A colour profile as cameras split one over APP2 segments, each its part
// of the whole.
std::string profileSegments(const QByteArray& profile, int parts)
{
    std::string out;
    const qsizetype share = (profile.size() + parts - 1) / parts;
    for (int i = 0; i < parts; ++i)
        bench::jpeg::marker(out, 0xE2,
                            std::string("ICC_PROFILE\0", 12) + char(i + 1) + char(parts) +
                                profile.mid(i * share, share).toStdString());
    return out;
}

std::string repeated(const std::string& segment, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += segment;
    return out;
}

// A JPEG's comments, colour profiles and application segments, however many
// and wherever they lie, never reach Qt's reader, which would keep them
// all and turn them into text: the picture is the same as without them,
// upright by its first Exif segment, planned from its frame however far
// the metadata pushes it, and read into no text and no colour space.
TEST_F(PictureKinds, AJpegsMetadataIsNeverReadAndChangesNothingDrawn)
{
    const QImage photo = photoOf(320, 240);
    const std::string baseline = written(photo, "jpeg"), progressive = written(photo, "jpeg", true);
    const std::string turned = baseline.substr(0, 2) + bench::exifOrientation(6) + baseline.substr(2);
    // The first Exif segment stands it on its side; later ones would not.
    const std::string laterExif = repeated(bench::exifOrientation(1), 30) + repeated(bench::exifOrientation(8), 30);
    std::string everyApp;
    for (unsigned char code = 0xE2; code <= 0xEF; ++code)
        everyApp += code == 0xEE ? "" : bench::jpegSegment(code, 3000);
    const QByteArray profile = QColorSpace(QColorSpace::SRgb).iccProfile();
    ASSERT_FALSE(profile.isEmpty());
    struct Case {
        const char* name;
        const std::string& plain;
        std::string crafted;
    };
    const Case cases[] = {
        {"300 comments of 2 KB before its frame", baseline,
         bench::jpegWith(baseline, repeated(bench::jpegSegment(0xFE, 2000), 300))},
        {"a colour profile and 300 APP2 segments of 2 KB", baseline,
         bench::jpegWith(baseline, profileSegments(profile, 3) + repeated(bench::jpegSegment(0xE2, 2000), 300))},
        {"every application segment but JFIF's and Adobe's", baseline, bench::jpegWith(baseline, everyApp)},
        {"Exif segments after the first", turned, bench::jpegWith(turned, laterExif)},
        {"comments and profiles before each scan and its end", progressive,
         bench::jpegWith(progressive, repeated(bench::jpegSegment(0xFE, 1000) + bench::jpegSegment(0xE2, 1000), 20),
                         true)},
        {"comments and a profile pushing a progressive frame past 256 KB", progressive,
         bench::jpegWith(progressive, repeated(bench::jpegSegment(0xFE, 2000), 150) + profileSegments(profile, 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.crafted.size(), c.plain.size());
        HeaderState state = HeaderState::Partial;
        const Size size = Image::pixelSizeOfBytes(c.plain);
        EXPECT_EQ(Image::pixelSizeOfBytes(c.crafted, &state), size);
        EXPECT_EQ(state, HeaderState::Known);
        for (const double factor : {1.0, 0.5}) {
            EXPECT_GT(Image::decodingBytes(c.crafted, factor), 0u);
            EXPECT_EQ(Image::decodingBytes(c.crafted, factor), Image::decodingBytes(c.plain, factor));
            DecodeFailure failure = DecodeFailure::TooLarge;
            const Image image = Image::fromBytes(c.crafted, 1, factor, &failure);
            ASSERT_TRUE(image);
            EXPECT_EQ(failure, DecodeFailure::None);
            EXPECT_TRUE(detail::qimage(image) == detail::qimage(Image::fromBytes(c.plain, 1, factor)));
            EXPECT_TRUE(detail::qimage(image).text().isEmpty());
            EXPECT_FALSE(detail::qimage(image).colorSpace().isValid());
            // Read from its file as the decode goes, the same picture.
            const std::filesystem::path file = home() / "crafted.jpg"; // the test's own: /tmp is every program's
            std::ofstream(file, std::ios::binary) << c.crafted;
            EXPECT_EQ(Image::pixelSizeOfJpegFile(file), size);
            failure = DecodeFailure::TooLarge;
            EXPECT_TRUE(detail::qimage(Image::fromJpegFile(file, 1, factor, &failure, {})) == detail::qimage(image));
            EXPECT_EQ(failure, DecodeFailure::None);
        }
    }
    EXPECT_EQ(Image::pixelSizeOfBytes(turned), Size(240, 320));
    // A download's first bytes within the metadata tell no size yet.
    HeaderState state = HeaderState::Known;
    EXPECT_EQ(Image::pixelSizeOfBytes(std::string_view(cases[0].crafted).substr(0, 300 << 10), &state), Size());
    EXPECT_EQ(state, HeaderState::Partial);
    EXPECT_TRUE(log->lines().empty());
}

// However its bytes come (one at a time, a few, a reader's 4 KB), a JPEG's
// walk hands on exactly the picture without its metadata, the rest of a
// segment left out skipped unread.
TEST_F(PictureKinds, AJpegsMetadataIsLeftOutWhateverReadsItsBytesComeIn)
{
    const std::string progressive = written(photoOf(64, 48), "jpeg", true);
    const std::string turned = progressive.substr(0, 2) + bench::exifOrientation(6) + progressive.substr(2);
    const std::string metadata = bench::jpegSegment(0xFE, 300) + bench::exifOrientation(1) + bench::jpegSegment(0xE2, 5);
    const std::string crafted = bench::jpegWith(bench::jpegWith(turned, metadata), metadata, true);
    for (const std::size_t piece : {1, 2, 3, 7, 4096}) {
        SCOPED_TRACE(piece);
        detail::JpegSegments segments;
        QByteArray out;
        for (std::size_t at = 0; at < crafted.size();) {
            if (const auto skip = std::size_t(segments.skipping()); skip > 0) {
                segments.skip(qint64(std::min(skip, crafted.size() - at)));
                at += std::min(skip, crafted.size() - at);
                continue;
            }
            const std::size_t given = std::min(piece, crafted.size() - at);
            segments.feed(crafted.data() + at, qint64(given), 1000, out);
            at += given;
        }
        EXPECT_TRUE(out.toStdString() == turned);
        EXPECT_TRUE(segments.ended());
        EXPECT_GT(segments.scans(), 1);
    }
}

std::string be32(std::uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }

// Kinds members do not post, which Qt's plugins would read, each its own
// cost without a plan (a 5000 x 5000 MNG in a hundred bytes), are refused
// at their first bytes: no size, no plan, no picture, one line saying so,
// and no reader of theirs asked, by bytes or by file.
TEST_F(PictureKinds, KindsMembersDoNotPostAreRefusedAtTheirFirstBytes)
{
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    std::string mng = "\x8AMNG\r\n\x1A\n";
    bench::png::chunk(mng, "MHDR", be32(5000) + be32(5000) + std::string(20, '\0'));
    bench::png::chunk(mng, "MEND", "");
    const std::string tga = std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x28\0\x1E\0\x18\x20", 18) + std::string(40 * 30 * 3, '\x80');
    const std::string tiff = written(small, "tiff");
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"an MNG of 5000 x 5000", mng},
        {"a TIFF", tiff},
        {"a TGA", tga},
        {"a TGA cut in its header", tga.substr(0, 5)},
        {"a PBM", written(small, "pbm")},
        {"an icon", written(small, "ico")},
        {"an XPM", written(small, "xpm")},
        {"a RIFF of no WebP", std::string("RIFF\x24\0\0\0AVI LIST", 16) + std::string(32, '\0')},
    };
    std::vector<std::string> complaints;
    static std::vector<std::string>* heard = nullptr;
    heard = &complaints;
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { heard->push_back(message.toStdString()); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GT(c.bytes.size(), 4u);
        HeaderState state = HeaderState::Known;
        EXPECT_EQ(Image::pixelSizeOfBytes(c.bytes, &state), Size());
        EXPECT_EQ(state, HeaderState::Malformed);
        EXPECT_EQ(Image::decodingBytes(c.bytes), 0u);
        log->clear();
        DecodeFailure failure = DecodeFailure::None;
        EXPECT_FALSE(Image::fromBytes(c.bytes, 1, 0.5, &failure));
        EXPECT_EQ(failure, DecodeFailure::NotAPicture);
        const auto lines = log->lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("a picture of a kind not read here refused"), std::string::npos) << lines[0];
        EXPECT_FALSE(Image::animatedGIF({c.bytes.begin(), c.bytes.end()}));
    }
    const auto album = home() / "album.tif";
    ASSERT_TRUE(fnd::writeFileAtomically(album, tiff));
    EXPECT_FALSE(Image::contentsOfFile(album));
    EXPECT_FALSE(Image::contentsOfFileCovering(album, 20, 1));
    qInstallMessageHandler(before);
    EXPECT_TRUE(complaints.empty()) << complaints.front();
    log->clear();
}

// Only bytes that name a kind not read are told as one, with its name for
// the log: nothing that may start a kind read here (an SVG opening with a
// comment, a byte-order mark or a doctype, a gzipped SVG), and a start too
// short to tell waits for more.
TEST_F(PictureKinds, AKindNotReadIsToldOnlyByBytesThatNameIt)
{
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    const struct {
        const char* name;
        std::string bytes;
        std::string_view kind;
        bool mayYet;
    } cases[] = {
        {"a TIFF", written(small, "tiff"), "TIFF", false},
        {"an icon", written(small, "ico"), "ICO", false},
        {"an MNG", "\x8AMNG\r\n\x1A\n" + std::string(20, '\0'), "MNG", false},
        {"a PBM", written(small, "pbm"), "PNM", false},
        {"an XPM", written(small, "xpm"), "XPM", false},
        {"an HTML page", "<!DOCTYPE html>\n<html><body>not found</body></html>", "an HTML page", false},
        {"an HTML page past blanks", "\xEF\xBB\xBF \r\n<HTML><head>", "an HTML page", false},
        {"a JPEG", bench::cameraJpeg(40, 30), "", false},
        {"a PNG", written(small, "png"), "", false},
        {"an SVG opening with a comment", "<!-- " + std::string(420, '-') + " --><svg width=\"4\"/>", "", false},
        {"an SVG past a mark and a doctype", "\xEF\xBB\xBF<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\">", "", false},
        {"an SVG's declaration", "<?xml version=\"1.0\"?><svg/>", "", false},
        {"a gzipped SVG", std::string("\x1F\x8B\x08\0\0\0\0\0\0\x03", 10) + std::string(30, 'z'), "", false},
        {"a TGA", std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x28\0\x1E\0\x18\x20", 18), "", false},
        {"nothing yet", "", "", true},
        {"a TIFF's first byte", "I", "", true},
        {"an icon's first bytes", std::string("\0\0\1\0", 4), "", true},
        {"a tag's start", " <", "", true},
        {"an HTML page's doctype cut", "<!DOCTYPE ht", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool mayYet = !c.mayYet;
        EXPECT_EQ(detail::kindNotRead(c.bytes, &mayYet), c.kind);
        EXPECT_EQ(mayYet, c.mayYet);
    }
}

// A lossless WebP's headers are read again from their start each time
// libwebp is given more of them: until its rows come, what it is given
// doubles, so one whose headers are most of its bytes is given them in a
// few shares, not in one of 16 KB each.
TEST_F(PictureKinds, ALosslessWebpsHeadersAreGivenInDoublingShares)
{
    const std::string webp = bench::webpOfLargeHeaders(2048, 2048);
    ASSERT_GT(webp.size(), 1000000u);
    int asked = 0;
    DecodeFailure failure = DecodeFailure::TooLarge;
    const Image image = Image::fromBytes(webp, 1, 0.25, &failure, {}, [&] { return ++asked > 0; });
    ASSERT_TRUE(image);
    EXPECT_EQ(failure, DecodeFailure::None);
    EXPECT_EQ(image.pixelSize(), Size(512, 512));
    EXPECT_EQ(image.pixel(100, 100), Color::black());
    EXPECT_LE(asked, 8); // 16 KB, 32 KB... 1 MB
}

// A lossless WebP of a few hundred KB may name a prefix code group for each
// 4 x 4 block, 65,536 of them, for which libwebp makes 12 KB of tables
// each (+360 MB at 1024 x 1024): held to what its plan lets it hold beside
// the pixels, it is refused as too large, with its log line, having held
// no more than that. Pictures of an encoder (lossy, lossless, lossy with
// alpha of every level) show as they did, within the same plan.
TEST_F(PictureKinds, AWebpsDecoderHoldsNoMoreThanItsPlan)
{
    const std::string still = bench::webpOfManyPrefixCodes(1024, 1024);
    ASSERT_LT(still.size(), 400000u);
    // An animation of such frames: its first is read under the same bound.
    const std::string animated = bench::animatedWebpOfManyPrefixCodes(1024, 1024, 2);
    for (const auto& [crafted, factor] : {std::pair{still, 1.0}, {still, 0.25}, {animated, 1.0}, {animated, 0.25}}) {
        SCOPED_TRACE(factor);
        SCOPED_TRACE(crafted.size());
        log->clear();
        DecodeFailure failure = DecodeFailure::None;
        EXPECT_FALSE(Image::fromBytes(crafted, 1, factor, &failure));
        EXPECT_EQ(failure, DecodeFailure::TooLarge);
        const auto warned = log->lines();
        ASSERT_EQ(warned.size(), 1u);
        EXPECT_NE(warned[0].find("a WebP could not be read: its decoder would pass its memory bound"), std::string::npos)
            << warned[0];
        EXPECT_LE(detail::webpPeakHeldBytes(), Image::decodingBytes(crafted, factor));
    }
    log->clear();

    const auto photoOf = [](int width, int height) {
        QImage photo(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                photo.setPixel(x, y, qRgba(x * 255 / width, y * 255 / height, (x * y) % 256, (x + 2 * y) % 256));
        return photo;
    };
    const QImage photo = photoOf(400, 300);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // A lossy picture's alpha of every level is read as lossless pixels of
    // four bytes, besides its plane and a copy: large enough, past a plan
    // of its plane alone.
    const Case cases[] = {
        {"lossy", webpOf(photo.convertToFormat(QImage::Format_RGB32), 80)},
        {"lossy with alpha", webpOf(photo, 80)},
        {"lossless", webpOf(photo, 100)},
        {"lossy with alpha, 1200 x 900", webpOf(photoOf(1200, 900), 80)},
    };
    // A 4K screenshot of that kind, drawn on the screen: its planes pass the
    // ordinary bound, and it is read alone.
    const std::string screenshot = webpOf(photoOf(3840, 2160), 80);
    DecodeFailure failure = DecodeFailure::TooLarge;
    EXPECT_TRUE(Image::fromBytes(screenshot, 1, 0.25, &failure));
    EXPECT_EQ(failure, DecodeFailure::None);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const double factor : {1.0, 0.25}) {
            failure = DecodeFailure::TooLarge;
            const Image image = Image::fromBytes(c.bytes, 1, factor, &failure);
            ASSERT_TRUE(image);
            EXPECT_EQ(failure, DecodeFailure::None);
            const Size pixels = image.pixelSize();
            EXPECT_LE(detail::webpPeakHeldBytes() + 4 * pixels.width * pixels.height,
                      Image::decodingBytes(c.bytes, factor));
            if (factor == 1) {
                EXPECT_LE(mostApart(detail::qimage(image), qtRead(c.bytes)), 1);
            }
        }
    }
    EXPECT_TRUE(log->lines().empty());
}

// The tables of a lossless WebP's prefix codes are held within the
// decode's bound, not beside a fixed share: a mosaic of unlike tiles, a
// group of codes each (tens of MB of tables), shows (one naming 65,536
// groups is still refused, above).
TEST_F(PictureKinds, ALosslessWebpsTablesAreHeldWithinItsDecodesBound)
{
    const std::string mosaic = bench::webpOfManyPrefixCodes(1536, 1536, 5); // 2,304 groups
    for (const double factor : {0.5, 0.25}) {
        SCOPED_TRACE(factor);
        DecodeFailure failure = DecodeFailure::TooLarge;
        const Image image = Image::fromBytes(mosaic, 1, factor, &failure);
        ASSERT_TRUE(image);
        EXPECT_EQ(failure, DecodeFailure::None);
        EXPECT_EQ(image.pixel(10, 10), Color::black());
        EXPECT_GT(detail::webpPeakHeldBytes(), 24u << 20);
        const Size pixels = image.pixelSize();
        EXPECT_LE(detail::webpPeakHeldBytes() + 4 * pixels.width * pixels.height, Image::decodingBytes(mosaic, factor));
    }
    EXPECT_TRUE(log->lines().empty());
}

// Where libwebp's allocations pass uncounted (a libwebp binding its own
// calls), that is told once, and a WebP of lossless pixels is read only
// where its plan holds the most tables its size may name: a small one
// shows, a mosaic is refused unread, and a lossy one is as it was.
TEST_F(PictureKinds, AnUncountedWebpBoundIsToldAndPlansTheMostTables)
{
    QImage photo(64, 48, QImage::Format_ARGB32);
    photo.fill(qRgba(200, 120, 40, 128));
    const std::string small = webpOf(photo, 100), lossy = webpOf(photoOf(640, 480).convertToFormat(QImage::Format_RGB32), 80);
    const std::string mosaic = bench::webpOfManyPrefixCodes(1536, 1536, 5);
    const std::size_t counted = Image::decodingBytes(mosaic, 0.5);
    detail::passWebpAllocationsUncountedForTesting(true);
    struct Case {
        const char* name;
        const std::string& bytes;
        bool shows;
    };
    const Case cases[] = {{"a small lossless one", small, true}, {"a mosaic", mosaic, false}, {"a lossy one", lossy, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int twice = 0; twice < 2; ++twice) {
            DecodeFailure failure = DecodeFailure::None;
            EXPECT_EQ(bool(Image::fromBytes(c.bytes, 1, 0.5, &failure)), c.shows);
            EXPECT_EQ(failure, c.shows ? DecodeFailure::None : DecodeFailure::TooLarge);
        }
    }
    EXPECT_EQ(Image::decodingBytes(mosaic, 0.5), 0u);
    detail::passWebpAllocationsUncountedForTesting(false);
    EXPECT_EQ(Image::decodingBytes(mosaic, 0.5), counted);
    const auto warned = log->lines();
    ASSERT_EQ(warned.size(), 3u); // told once, and the mosaic refused twice
    EXPECT_NE(warned[0].find("libwebp's allocations are not counted here"), std::string::npos) << warned[0];
    EXPECT_NE(warned[1].find("refused: its decode would hold"), std::string::npos) << warned[1];
    log->clear();
}

// A JPEG far wider or taller than a photo holds no more than its plan told:
// libjpeg's rows of samples grow with the width it makes, at the eighth
// Qt's reader asks for, which its reckoning from the rounded sides of the
// share may set above the share, and then it scales that to the share.
TEST_F(PictureKinds, AVeryWideOrTallJpegHoldsNoMoreThanItsPlan)
{
    ASSERT_TRUE(pgtest::allocationsCounted()) << "this program counts its allocations in every build";
    struct Case {
        const char* name;
        std::string bytes;
        double factor;
    };
    const Case cases[] = {
        {"a wide one", bench::cameraJpeg(65344, 207), 0.25},
        {"a wide progressive one", bench::cameraJpeg(65344, 207, {}, true), 0.25},
        {"a wide one at its size", bench::cameraJpeg(65000, 16), 1},
        {"a tall one", bench::cameraJpeg(96, 18761), 0.25},
        {"a tall one of whole colour", bench::cameraJpeg(96, 18761, {}, false, true), 0.1},
        {"a photo", bench::cameraJpeg(4000, 3000), 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t told = 0;
        Image image;
        const long long held = pgtest::allocationPeakOf([&] {
            image = Image::fromBytes(c.bytes, 1, c.factor, nullptr, [&](std::size_t peak) {
                told = peak;
                return true;
            });
        });
        ASSERT_TRUE(image);
        // Beside its plan, the reader's and the stream's own few KB.
        EXPECT_LE(held, static_cast<long long>(told) + (256 << 10));
    }
}

// A JPEG's reader told to stop, or past its scans, or (whole pictures only)
// at bytes that end before the picture does, ends at once: libjpeg is
// handed a marker it refuses, where the bytes' end would have it fill in
// what is missing and make pixels of every scan it read, a camera photo's
// size in time.
TEST_F(PictureKinds, AJpegsReaderCutShortMakesNoPixelsOfWhatItRead)
{
    const std::string progressive = written(photoOf(800, 600), "jpeg", true);
    using Cut = detail::PictureStream::Cut;
    struct Case {
        const char* name;
        std::string bytes;
        int goesOn; // asks answered yes
        bool wholeOnly;
        Cut cut;
    };
    const Case cases[] = {
        {"a progressive JPEG told to stop", progressive, 5, false, Cut::Stopped},
        {"one past its scans", bench::jpegOfScans(64, 48, 1000), 1000, false, Cut::TooManyScans},
        {"one cut short, whole pictures only", progressive.substr(0, progressive.size() / 2), 1000, true,
         Cut::EndsEarly},
        {"one cut short", progressive.substr(0, progressive.size() / 2), 1000, false, Cut::None},
        {"one whole, whole pictures only", progressive, 1000, true, Cut::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray data = QByteArray::fromStdString(c.bytes);
        QBuffer source(&data);
        source.open(QIODevice::ReadOnly);
        int asked = 0;
        const detail::GoOn goOn = [&] { return ++asked <= c.goesOn; };
        pgtest::PrintedCapture printed;
        QImage read;
        Cut cut = Cut::None;
        {
            detail::PictureStream stream(source, 1000, goOn, c.wholeOnly);
            QImageReader reader(&stream, "jpeg");
            reader.setAutoDetectImageFormat(false);
            read = reader.read();
            cut = stream.cut();
        }
        EXPECT_EQ(cut, c.cut);
        EXPECT_EQ(read.isNull(), c.cut != Cut::None);
        EXPECT_LE(asked, c.goesOn + 1);
        // A stop of our own making is no fault of the picture: Qt's reader
        // prints nothing of it (of empty scans it warns as ever, once).
        const std::string told = printed.release();
        EXPECT_EQ(told.find("SOI"), std::string::npos) << told;
        if (c.cut == Cut::Stopped || c.cut == Cut::EndsEarly) {
            EXPECT_TRUE(told.empty()) << told;
        }
    }
    log->clear();
    pgtest::PrintedCapture printed;
    EXPECT_FALSE(Image::fromBytes(bench::jpegOfScans(64, 48, 5000)));
    const std::string told = printed.release();
    EXPECT_EQ(told.find("SOI"), std::string::npos) << told;
    EXPECT_EQ(log->lines().size(), 1u);
    log->clear();
}

// Asked for whole pictures only, bytes that end before the picture does
// (a reply without a length cut short) give no picture and fail as ending
// early, where a JPEG's or a GIF's reader would show what came; whole
// ones show, and the same bytes asked otherwise are as they were.
TEST_F(PictureKinds, BytesEndingBeforeThePictureFailWhenOnlyWholeOnesAreAsked)
{
    const QImage photo = photoOf(160, 120);
    const std::string baseline = written(photo, "jpeg"), progressive = written(photo, "jpeg", true);
    const std::string png = bench::pngPicture(160, 120, {6, 8}, noise), webp = webpOf(photo, 80);
    const std::string animated = bench::animatedWebp(160, 120, {{webp, 0, 0, 160, 120}, {webp, 0, 0, 160, 120}}, false);
    // Two 1 x 1 frames on a 1 x 1 screen.
    const std::string gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, char(0x80), 0, 0, char(0xFF), 0, 0, 0, 0,
                             char(0xFF), 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
                             0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0, 0x3B};
    const std::size_t frame = baseline.find("\xFF\xC0");
    struct Case {
        const char* name;
        std::string whole, cut;
        DecodeFailure otherwise; // the cut bytes asked as any
    };
    const Case cases[] = {
        {"a JPEG cut in its scan", baseline, baseline.substr(0, baseline.size() * 2 / 3), DecodeFailure::None},
        {"a JPEG cut in its last rows", baseline, baseline.substr(0, baseline.size() - 40), DecodeFailure::None},
        {"a JPEG cut in its frame", baseline, baseline.substr(0, frame + 6), DecodeFailure::NotAPicture},
        {"a progressive JPEG cut in its scans", progressive, progressive.substr(0, progressive.size() / 2),
         DecodeFailure::None},
        {"a progressive JPEG cut before its last scan", progressive,
         progressive.substr(0, progressive.rfind("\xFF\xDA")), DecodeFailure::None},
        {"a JPEG with bytes after its end", baseline + std::string(100, '\0'), baseline.substr(0, baseline.size() / 2),
         DecodeFailure::None},
        {"a PNG cut in its rows", png, png.substr(0, png.size() / 2), DecodeFailure::NotAPicture},
        {"a WebP cut in its rows", webp, webp.substr(0, webp.size() / 2), DecodeFailure::NotAPicture},
        {"an animated WebP cut in its second frame", animated, animated.substr(0, animated.size() - 100),
         DecodeFailure::NotAPicture},
        {"a GIF cut in its second frame", gif, gif.substr(0, gif.size() - 6), DecodeFailure::None},
        {"a GIF cut in its first frame", gif, gif.substr(0, 31), DecodeFailure::NotAPicture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeFailure failure = DecodeFailure::TooLarge;
        EXPECT_TRUE(Image::fromBytes(c.whole, 1, 1, &failure, {}, {}, true));
        EXPECT_EQ(failure, DecodeFailure::None);
        log->clear();
        failure = DecodeFailure::None;
        EXPECT_FALSE(Image::fromBytes(c.cut, 1, 1, &failure, {}, {}, true));
        EXPECT_EQ(failure, DecodeFailure::EndsEarly);
        EXPECT_TRUE(log->lines().empty());
        failure = DecodeFailure::TooLarge;
        EXPECT_EQ(bool(Image::fromBytes(c.cut, 1, 1, &failure, {}, {})), c.otherwise == DecodeFailure::None);
        EXPECT_EQ(failure, c.otherwise);
    }
    log->clear();
}

// A picture all of whose rows decode is whole, asked for whole pictures
// only, whatever its end marker: a JPEG lacking its EOI (or its last byte),
// a progressive one with all its scans and no EOI, a GIF without its
// trailer, each drawn as the same bytes with their end.
TEST_F(PictureKinds, APictureLackingOnlyItsEndMarkerIsWhole)
{
    const QImage photo = photoOf(160, 120);
    const std::string baseline = written(photo, "jpeg"), progressive = written(photo, "jpeg", true);
    const std::string camera = bench::cameraJpeg(320, 240, {10, 20, 30});
    const std::string gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, char(0x80), 0, 0, char(0xFF), 0, 0, 0, 0,
                             char(0xFF), 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
                             0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0, 0x3B};
    struct Case {
        const char* name;
        std::string whole, lacking;
    };
    const Case cases[] = {
        {"a JPEG without its EOI", baseline, baseline.substr(0, baseline.size() - 2)},
        {"a JPEG one byte short", baseline, baseline.substr(0, baseline.size() - 1)},
        {"a camera's JPEG without its EOI", camera, camera.substr(0, camera.size() - 2)},
        {"a progressive JPEG without its EOI", progressive, progressive.substr(0, progressive.size() - 2)},
        {"a GIF without its trailer", gif, gif.substr(0, gif.size() - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeFailure failure = DecodeFailure::TooLarge;
        const Image whole = Image::fromBytes(c.whole, 1, 1, &failure, {}, {}, true);
        ASSERT_TRUE(whole);
        const Image lacking = Image::fromBytes(c.lacking, 1, 1, &failure, {}, {}, true);
        ASSERT_TRUE(lacking);
        EXPECT_EQ(failure, DecodeFailure::None);
        EXPECT_EQ(detail::qimage(lacking), detail::qimage(whole));
        // Told to stop while its rows are told, it ends with no failure.
        int asked = 0;
        const auto stop = [&] { return ++asked < 2; };
        if (c.whole != gif) {
            EXPECT_FALSE(Image::fromBytes(c.lacking, 1, 1, &failure, {}, stop, true));
            EXPECT_EQ(failure, DecodeFailure::None);
        }
    }
    EXPECT_TRUE(log->lines().empty());
    // Past its scans, one is refused as with its end.
    const std::string scans = bench::jpegOfScans(64, 48, 5000);
    for (const std::size_t cut : {0, 2}) {
        DecodeFailure failure = DecodeFailure::None;
        EXPECT_FALSE(Image::fromBytes(scans.substr(0, scans.size() - cut), 1, 1, &failure, {}, {}, true));
        EXPECT_EQ(failure, DecodeFailure::NotAPicture);
    }
    EXPECT_EQ(log->lines(), std::vector<std::string>(2, "a JPEG of more than 1000 scans refused"));
    log->clear();
}

// An SVG is told by what it starts with past a byte-order mark, blanks,
// comments, the XML declaration and a doctype, however an editor wrote
// them, and a gzipped one (svgz) by what it inflates to: each is drawn, and
// a download's first bytes of it wait for more rather than being refused.
// Another XML document is none, and an svgz inflating past the picture
// bound is refused having inflated no more.
TEST_F(PictureKinds, AnSvgIsToldByItsContentPastWhatComesBeforeItsElement)
{
    const std::string body = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                             "<rect width='40' height='20' fill='#00ff00'/></svg>";
    const std::string comment = "<!--" + std::string(418, '=') + "-->\n";
    ASSERT_EQ(comment.size(), 426u);
    const std::string declaration = "<?xml version='1.0' encoding='UTF-8' standalone='no'?>\r\n";
    const std::string doctype = "<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' "
                                "'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd' [\n"
                                "  <!ENTITY ns_svg 'http://www.w3.org/2000/svg'>\n]>\n";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case drawn[] = {
        {"plain", body},
        {"opening with a comment", comment + body},
        {"a byte-order mark and blanks", "\xEF\xBB\xBF \n\t" + body},
        {"a declaration, comments and a doctype", declaration + comment + "<!-- -> - -->" + doctype + comment + body},
        {"a prefixed element", "<svg:svg xmlns:svg='http://www.w3.org/2000/svg' width='40' height='20'>"
                               "<svg:rect width='40' height='20' fill='#00ff00'/></svg:svg>"},
        {"gzipped", pgtest::contentEncoded(comment + body, "gzip")},
        {"gzipped with its declaration", pgtest::contentEncoded(declaration + doctype + body, "gzip")},
    };
    for (const Case& c : drawn) {
        SCOPED_TRACE(c.name);
        DecodeFailure failure = DecodeFailure::TooLarge;
        const Image image = Image::fromBytes(c.bytes, 1, 1, &failure);
        ASSERT_TRUE(image);
        EXPECT_EQ(failure, DecodeFailure::None);
        EXPECT_EQ(image.size(), Size(40, 20));
        EXPECT_EQ(image.pixel(10, 10), Color(0, 1, 0, 1));
        EXPECT_GT(Image::decodingBytes(c.bytes), 0u);
        HeaderState state = HeaderState::Malformed;
        EXPECT_EQ(Image::pixelSizeOfBytes(c.bytes, &state), image.pixelSize());
        EXPECT_EQ(state, HeaderState::Known);
        // Its first bytes, down to one, may still be a picture: its size is
        // told once its root element's start tag is whole.
        const bool gzipped = c.bytes.starts_with("\x1F\x8B");
        const std::size_t rootEnds = gzipped ? c.bytes.size() : c.bytes.find('>', c.bytes.find("<svg")) + 1;
        for (const std::size_t first : {gzipped ? 1 : rootEnds - 1, c.bytes.size() / 8, std::size_t{1}}) {
            state = HeaderState::Known;
            EXPECT_EQ(Image::pixelSizeOfBytes(c.bytes.substr(0, first), &state), Size());
            EXPECT_EQ(state, HeaderState::Partial) << first << " bytes";
        }
        state = HeaderState::Partial;
        EXPECT_EQ(Image::pixelSizeOfBytes(c.bytes.substr(0, rootEnds), &state), image.pixelSize());
        EXPECT_EQ(state, HeaderState::Known);
    }
    const std::string bomb = pgtest::contentEncoded(comment + std::string(std::size_t{65} << 20, ' ') + body, "gzip");
    const Case refused[] = {
        {"another XML document", declaration + comment + "<html><svg width='40' height='20'/></html>"},
        {"text before its element", "drawn: " + body},
        {"a comment never closed", "<!--" + std::string(std::size_t{70} << 10, '=') + body},
        {"gzipped text", pgtest::contentEncoded("a note, no picture " + body, "gzip")},
        {"an svgz inflating past the bound", bomb},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        DecodeFailure failure = DecodeFailure::None;
        EXPECT_FALSE(Image::fromBytes(c.bytes, 1, 1, &failure));
        EXPECT_EQ(failure, DecodeFailure::NotAPicture);
        HeaderState state = HeaderState::Known;
        EXPECT_EQ(Image::pixelSizeOfBytes(c.bytes, &state), Size());
        EXPECT_EQ(state, HeaderState::Malformed);
    }
    log->clear();
}

// An SVG of `root`'s attributes holding `content`.
std::string svgOf(const std::string& root, const std::string& content)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' " + root + ">" + content + "</svg>";
}

// `text` gzipped, then a block of a type no inflater takes: inflated past
// `text`, it fails as damaged. Its last bytes tell it inflates to a few.
std::string gzippedThenBroken(const std::string& text)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    std::string out(deflateBound(&stream, static_cast<uLong>(text.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FULL_FLUSH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out + std::string("\x07\xFF\xFF\xFF\x10\0\0\0", 8);
}

// A comment of `bytes` that compresses poorly, so that a gzip's first bytes
// inflate to little of it.
std::string noisyComment(std::size_t bytes)
{
    std::string text = "<!--";
    std::uint32_t noise = 7;
    while (text.size() + 3 < bytes) {
        noise = noise * 1664525u + 1013904223u;
        text += static_cast<char>('a' + (noise >> 24) % 26);
    }
    return text + "-->";
}

// An SVG as QSvgRenderer drew it before its text was read here: its own
// size (its default size, else its view box) at the screen's scale, drawn
// at `factor` of it.
struct QtDrawn {
    Size own;
    QImage pixels;
};
QtDrawn drawnByQt(const std::string& text, double factor = 1)
{
    QSvgRenderer svg(QByteArray::fromStdString(text));
    if (!svg.isValid())
        return {};
    const QSizeF pt = svg.defaultSize().isEmpty() ? svg.viewBoxF().size() : QSizeF(svg.defaultSize());
    const double s = Screen::main().scale();
    const Size own{std::max(1.0, std::ceil(pt.width() * s)), std::max(1.0, std::ceil(pt.height() * s))};
    const Size px = Image::decodedPixelSize(own, factor);
    QImage pixels(int(px.width), int(px.height), QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    svg.render(&painter, QRectF(0, 0, pixels.width(), pixels.height()));
    painter.end();
    return {own, pixels};
}

// An SVG's size is read from its root element's attributes, as QSvgRenderer
// reads them, in every unit and form it takes; a root whose size only its
// content's bounds give tells none from its first bytes, and its whole
// bytes are measured as QSvgRenderer measures them. Neither a plain SVG's
// first bytes nor an svgz's are parsed or inflated whole: a tail that
// would fail a parse or an inflate changes nothing of the size told.
TEST_F(PictureKinds, AnSvgsSizeIsReadFromItsRootsAttributesAsQtReadsThem)
{
    const std::string roots[] = {
        "width='40' height='20'", "width='40px' height='20px'", "width='30pt' height='15pt'",
        "width='3pc' height='2pc'", "width='10mm' height='5mm'", "width='1cm' height='2cm'",
        "width='1in' height='0.5in'", "width='40.9' height='20.2'", "width=' 40 ' height='\t20\n'",
        "width='2.5e1' height='1E2'", "width='+7' height='.5'", "width='1234567.891' height='2'",
        "width='&#52;0' height='2&#x30;'", "height='20' width='40' viewBox='0 0 400 200'",
        "width='4e' height='20' viewBox='0 0 30 10'", "width='1e400' height='20' viewBox='0 0 30 10'",
        "width='-5' height='20' viewBox='0 0 30 10'", "width='0' height='0' viewBox='0 0 30 10'",
        "width='10em' height='20' viewBox='0 0 30 10'", "width='abc' height='20' viewBox='0 0 30 10'",
        "width='' height='' viewBox='0 0 30 10'", "viewBox='0 0 40 20'", "viewBox='0,0,40,20'",
        "viewBox=' 0  0\n40.6\t20.4 '", "viewBox='-10 -10 40 20'", "viewBox='0 0 10mm 5mm'",
        "viewBox='0 0 0 5'", "viewBox='0 0 0.4 0.2'", "width='30' viewBox='0 0 40 20'",
        "height='30' viewBox='0 0 40 20'", "width='50%' height='100%' viewBox='0 0 40 20'",
        "width='50%' height='20' viewBox='0 0 40 20'", "width='100%' height='100%'", "width='30pt' height='100%'",
        "width='40'\n     height=\"20\"", "id='a' style='fill:red' width='40' height='20' data-x='>'",
        // Only the content's bounds give these.
        "", "width='40'", "viewBox='0 0 40'", "viewBox='0 0 0 0'", "width='50%' height='30'",
        "width='20' height='0'",
    };
    const std::string small = "<rect x='1' y='2' width='7' height='9' fill='#0f0'/>";
    const std::string large = "<rect x='0' y='0' width='70' height='50' fill='#0f0'/>";
    for (const std::string& root : roots) {
        SCOPED_TRACE(root);
        const std::string text = svgOf(root, small);
        const QtDrawn qt = drawnByQt(text);
        ASSERT_FALSE(qt.pixels.isNull());
        const bool byContent = drawnByQt(svgOf(root, large)).own != qt.own;
        // Its first bytes, then a tail no parser takes; an svgz of them, then
        // more than its first bytes inflate and a tail no inflater takes.
        const std::string head = text.substr(0, text.find(small)) + small;
        const std::string first[] = {head + "<<broken", gzippedThenBroken(head + noisyComment(200'000))};
        for (const std::string& bytes : first) {
            HeaderState state = HeaderState::Malformed;
            EXPECT_EQ(Image::pixelSizeOfBytes(bytes, &state), byContent ? Size() : qt.own);
            EXPECT_EQ(state, byContent ? HeaderState::Partial : HeaderState::Known);
        }
        for (const std::string& bytes : {text, pgtest::contentEncoded(text, "gzip")}) {
            HeaderState state = HeaderState::Malformed;
            EXPECT_EQ(Image::pixelSizeOfBytes(bytes, &state, true), qt.own);
            EXPECT_EQ(state, HeaderState::Known);
            const Image image = Image::fromBytes(bytes);
            ASSERT_TRUE(image);
            EXPECT_TRUE(detail::qimage(image) == qt.pixels);
        }
    }
    EXPECT_TRUE(log->lines().empty());
}

// Ordinary SVGs (the bundle's icons and logos, a gradient drawing, a chart
// of paths), plain or gzipped, are drawn as QSvgRenderer drew them before
// their text was read here, pixel for pixel, whole and at a share.
TEST_F(PictureKinds, OrdinarySvgsAreDrawnAsBefore)
{
    std::vector<std::pair<std::string, std::string>> svgs;
    for (const auto& entry : std::filesystem::directory_iterator(fnd::Bundle::main().resourcePath() / "images"))
        if (entry.path().extension() == ".svg")
            svgs.emplace_back(entry.path().filename().string(), *fnd::readFile(entry.path()));
    ASSERT_GE(svgs.size(), 10u);
    std::string chart;
    for (int i = 0; i < 2000; ++i)
        chart += "<path d='M" + std::to_string(i % 300) + " 0 L" + std::to_string((i * 7) % 300) + " " +
                 std::to_string(i % 200) + " l3 4 z' stroke='#" + std::to_string(100 + i % 900) + "' fill='none'/>";
    svgs.emplace_back("a chart", "<?xml version='1.0'?>\n" + svgOf("viewBox='0 0 300 200'", chart));
    svgs.emplace_back("a drawing", svgOf("width='80mm' height='60mm' viewBox='0 0 80 60'",
                                         "<defs><linearGradient id='g' x1='0' y1='0' x2='1' y2='1'><stop offset='0' stop-color='#fa0'/>"
                                         "<stop offset='1' stop-color='#06c' stop-opacity='0.4'/></linearGradient></defs>"
                                         "<ellipse cx='40' cy='30' rx='38' ry='25' fill='url(#g)'/>"
                                         "<text x='10' y='35' font-size='9'>plumgrove</text>"));
    for (const auto& [name, text] : svgs) {
        SCOPED_TRACE(name);
        for (const double factor : {1.0, 0.5}) {
            const QtDrawn qt = drawnByQt(text, factor);
            ASSERT_FALSE(qt.pixels.isNull());
            for (const std::string& bytes : {text, pgtest::contentEncoded(text, "gzip")}) {
                EXPECT_EQ(Image::pixelSizeOfBytes(bytes), qt.own);
                const Image image = Image::fromBytes(bytes, 1, factor);
                ASSERT_TRUE(image);
                EXPECT_TRUE(detail::qimage(image) == qt.pixels);
            }
        }
    }
    EXPECT_TRUE(log->lines().empty());
}

// An SVG's text is bounded before any parser sees it: past its bytes, its
// elements, or with a parse planned past its bound (90,000 paths), it is
// refused unparsed, one line in the log saying why, and no share draws it.
// An svgz inflates no further than past a bound (what follows would fail
// as damaged); its first bytes still tell its size.
TEST_F(PictureKinds, AnSvgPastItsBoundsIsRefusedUnparsed)
{
    using detail::kMostSvgElements;
    using detail::kMostSvgTextBytes;
    const std::string root = "width='40' height='20'";
    std::string elements;
    for (qsizetype i = 0; i <= kMostSvgElements; ++i)
        elements += "<g/>";
    std::string paths;
    for (int i = 0; i < 90'000; ++i)
        paths += "<path d='M0 0 L" + std::to_string(i % 97) + " 1 L2 2 L3 3 L4 4 L5 5 L6 6 L7 7 L8 8 L9 9 L10 10 "
                 "L11 11 L12 12 L13 13 L14 14 L15 15 L16 16 L17 17 L18 18 L19 19 L20 20 z'/>";
    const std::string lots(std::size_t(kMostSvgTextBytes), ' ');
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"more elements", svgOf(root, elements), "it holds more than 100000 elements"},
        {"an svgz of more elements", gzippedThenBroken(svgOf(root, elements + elements + elements)),
         "it holds more than 100000 elements"},
        {"more text", svgOf(root, "<!--" + lots + "-->"), "its text passes 16 MiB"},
        {"an svgz bomb", gzippedThenBroken(svgOf(root, "<!--" + lots + std::string(std::size_t{1} << 20, ' '))),
         "its text passes 16 MiB"},
        {"a parse planned past its bound", svgOf(root, paths), "its parse would hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderState state = HeaderState::Malformed;
        EXPECT_EQ(Image::pixelSizeOfBytes(c.bytes, &state), Size(40 * Screen::main().scale(), 20 * Screen::main().scale()));
        EXPECT_EQ(state, HeaderState::Known);
        for (const double factor : {1.0, 0.1}) {
            log->clear();
            DecodeFailure failure = DecodeFailure::None;
            EXPECT_FALSE(Image::fromBytes(c.bytes, 1, factor, &failure));
            EXPECT_EQ(failure, DecodeFailure::Refused);
            const auto lines = log->lines();
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].find(std::string("an SVG refused unparsed: ") + c.why), 0u) << lines[0];
        }
        EXPECT_EQ(Image::decodingBytes(c.bytes), 0u);
    }
    log->clear();
}

} // namespace
