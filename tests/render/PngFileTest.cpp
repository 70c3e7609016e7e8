/*
 * Writes pictures with the renderer's PNG writer and checks that Qt reads them back with the size,
 * format and pixels it gets from a PNG of its own. Each picture is built from a colour function,
 * then goes two ways: through a file in the test's home, and through Qt's encoder in memory. Both
 * ends are decoded images, so a format that changes on reading, as premultiplied does, changes on
 * both sides.
 */
#include "tests/support/PlumgroveTest.h"

#include "platform/render/Renderer.h"
#include "platform/ui/internal/QtBridge.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include <filesystem>
#include <functional>

namespace {

class PngFileTest : public pgtest::Test {};

// Pixels that exercise every byte: each channel runs through its values, and
// a see-through picture has every alpha with colours under it.
QImage pattern(int width, int height, QImage::Format format, const std::function<QRgb(int, int)>& at)
{
    QImage image(width, height, format);
    // setPixel stores a premultiplied value as given, so `at` must premultiply it first.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, at(x, y));
    return image;
}

// What Qt's own writer and reader make of the same pixels.
QImage throughQt(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "PNG"));
    return QImage::fromData(bytes, "PNG");
}

TEST_F(PngFileTest, SnapshotsReadBackAsQtReadsItsOwn)
{
    struct Case {
        const char* name;
        QImage pixels;
    };
    // Width 256 makes x each alpha from 0 to 255; green wraps past 255, so row 7 gives 280 & 255 =
    // 24.
    const Case cases[] = {
        {"opaque frame", pattern(97, 61, QImage::Format_RGB32,
                                 [](int x, int y) { return qRgb((x * 7) & 255, (y * 13) & 255, (x * y) & 255); })},
        {"premultiplied, every alpha", pattern(256, 9, QImage::Format_ARGB32_Premultiplied,
                                               [](int x, int y) { return qPremultiply(qRgba(200, 40 * y, 255 - x, x)); })},
        {"all see-through", pattern(5, 3, QImage::Format_ARGB32_Premultiplied, [](int, int) { return 0u; })},
        {"one pixel", pattern(1, 1, QImage::Format_RGB32, [](int, int) { return qRgb(1, 2, 3); })},
    };
    for (const auto& c : cases) {
        const auto path = home() / (std::string(c.name) + ".png");
        ASSERT_TRUE(render::writePNG(ui::detail::imageFromQImage(c.pixels, 2), path)) << c.name;
        const QImage back(QString::fromStdString(path.string()), "PNG");
        const QImage want = throughQt(c.pixels);
        // A file Qt can't read gives a null 0x0 image, which stops the test here.
        ASSERT_EQ(back.size(), want.size()) << c.name;
        EXPECT_EQ(back.format(), want.format()) << c.name;
        EXPECT_TRUE(back == want) << c.name;
    }
}

} // namespace
