#include "bench/CameraJpeg.h"
#include "tests/support/CountedAllocations.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MissingImages.h"
#include "tests/support/PrintedCapture.h"
#include "tests/ui/UiTestSupport.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/MissingImages.h"
#include "platform/ui/internal/QtBridge.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

using namespace ui;

namespace {

class Images : public uitest::Test {
protected:
    void SetUp() override
    {
        uitest::Test::SetUp();
        dir = home() / "images";
        std::filesystem::create_directories(dir / "V2Day");
        std::filesystem::create_directories(dir / "V2Night");
        setImagesDirectory(dir);
        log.emplace(fnd::LogLevel::Warning);
    }
    void TearDown() override
    {
        log.reset();
        uitest::Test::TearDown();
    }
    std::vector<std::string> warnings() const { return log->lines(); }
    void writePng(const std::filesystem::path& path, int w, int h, QColor color)
    {
        QImage img(w, h, QImage::Format_ARGB32);
        img.fill(color);
        ASSERT_TRUE(img.save(QString::fromStdString(path.string()), "PNG"));
    }
    void writeText(const std::filesystem::path& path, const std::string& text)
    {
        std::ofstream(path) << text;
    }
    std::filesystem::path dir;
    std::optional<pgtest::LogCapture> log;
};

TEST_F(Images, NamedLookupPrefersTheScreenScaleAndReportsPoints)
{
    writePng(dir / "zt_user_arrow@2x.png", 16, 30, Qt::red);
    writePng(dir / "zt_user_arrow.png", 8, 15, Qt::blue);
    Image img = Image::named("zt_user_arrow");
    ASSERT_TRUE(img);
    EXPECT_FALSE(img.isPlaceholder());
    EXPECT_EQ(img.scale(), 2);
    EXPECT_EQ(img.size(), Size(8, 15));
    EXPECT_EQ(img.pixel(0, 0), Color::red());
    // With or without the extension, and cached.
    EXPECT_EQ(Image::named("zt_user_arrow.png").size(), Size(8, 15));
    EXPECT_EQ(Image::named("zt_user_arrow"), img);

    writeText(dir / "acorn.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='12'><rect width='24' height='12' fill='#00ff00'/></svg>");
    Image svg = Image::named("acorn");
    EXPECT_EQ(svg.size(), Size(24, 12));
    EXPECT_EQ(svg.scale(), 2);
    EXPECT_EQ(svg.pixelSize(), Size(48, 24));
    EXPECT_TRUE(warnings().empty());
}

TEST_F(Images, ThemeFoldersAreSearchedAndMissingImagesArePlaceholdersWithAWarning)
{
    writePng(dir / "V2Day" / "tab_home@2x.png", 44, 44, Qt::white);
    writePng(dir / "V2Night" / "tab_home@2x.png", 44, 44, Qt::black);
    Image day = Image::themed("V2Day", "tab_home");
    Image night = Image::themed("V2Night", "tab_home");
    EXPECT_EQ(day.size(), Size(22, 22));
    EXPECT_EQ(day.pixel(1, 1), Color::white());
    EXPECT_EQ(night.pixel(1, 1), Color::black());
    EXPECT_FALSE(Image::themed("V2Day", "tab_home") == day); // themed lookups are not cached

    Image missing = Image::themed("V2Night", "no_such_icon");
    ASSERT_TRUE(missing); // never "no image"
    EXPECT_TRUE(missing.isPlaceholder());
    EXPECT_GT(missing.size().width, 0);
    Image missingNamed = Image::named("zt_goods_gotobuy");
    EXPECT_TRUE(missingNamed.isPlaceholder());
    const auto warned = warnings();
    ASSERT_EQ(warned.size(), 2u);
    EXPECT_NE(warned[0].find("no_such_icon"), std::string::npos);
    EXPECT_NE(warned[1].find("zt_goods_gotobuy"), std::string::npos);

    // A file that is not an image is a placeholder too, with a warning, not a crash.
    writeText(dir / "broken.png", "not a png");
    EXPECT_TRUE(Image::named("broken").isPlaceholder());
    EXPECT_FALSE(Image::contentsOfFile(dir / "nothing.png"));
    for (const char* name : {"V2Night/no_such_icon", "zt_goods_gotobuy", "broken"})
        pgtest::expectMissingImage(name);
}

TEST_F(Images, MissingNamesAreRecordedUnlessTheManifestExpectsThem)
{
    writeText(dir / "manifest.json", R"({"expectedMissing": ["banner_010.png"], "images": []})");
    writePng(dir / "here@2x.png", 4, 4, Qt::red);
    Image::named("gone");
    Image::named("here");
    Image::named("banner_010.png");
    Image::named("gone"); // cached, still one entry
    Image::themed("V2Day", "gone_too");
    EXPECT_EQ(missingImageNames(), (std::vector<std::string>{"gone", "V2Day/gone_too"}));
    EXPECT_EQ(warnings().size(), 2u); // the expected one is no warning either

    clearMissingImageNames();
    EXPECT_TRUE(missingImageNames().empty());
    Image::named("gone"); // the cached placeholder is asked for again
    EXPECT_EQ(missingImageNames(), std::vector<std::string>{"gone"});
    pgtest::expectMissingImage("gone");
}

TEST_F(Images, ColourImagesContextsCropScaleAndCodecs)
{
    Image dot = Image::withColor(Color::rgb(255, 0, 0));
    EXPECT_EQ(dot.size(), Size(1, 1));
    EXPECT_EQ(dot.pixelSize(), Size(2, 2));

    ImageContext ctx({10, 10}, false, 2);
    ctx.fill({0, 0, 5, 10}, Color::blue());
    ctx.drawImage(Image::withColor(Color::green(), {1, 1}), {5, 0, 5, 10});
    Image drawn = ctx.image();
    EXPECT_EQ(drawn.size(), Size(10, 10));
    EXPECT_EQ(drawn.pixel(2, 2), Color::blue());
    EXPECT_EQ(drawn.pixel(15, 15), Color::green());

    Image right = drawn.cropped({10, 0, 10, 20});
    EXPECT_EQ(right.pixelSize(), Size(10, 20));
    EXPECT_EQ(right.pixel(0, 0), Color::green());
    EXPECT_FALSE(drawn.cropped({100, 100, 5, 5})); // outside

    Image small = drawn.scaledTo({5, 5}, 2);
    EXPECT_EQ(small.pixelSize(), Size(10, 10));

    auto png = drawn.pngData();
    ASSERT_FALSE(png.empty());
    Image back = Image::fromData(png, 2);
    EXPECT_EQ(back.size(), Size(10, 10));
    EXPECT_EQ(back.pixel(2, 2), Color::blue());
    auto jpeg = drawn.jpegData(0.7);
    ASSERT_GT(jpeg.size(), 2u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    EXPECT_EQ(Image::fromData(jpeg).pixelSize(), Size(20, 20));
    EXPECT_FALSE(Image::fromData({1, 2, 3}));

    Image turned = Image::withColor(Color::red(), {2, 1}).withOrientation(ImageOrientation::Left, 2);
    EXPECT_EQ(turned.pixelSize(), Size(2, 4));
}

// A camera picture: stored sideways (red left half, blue right half, 40 x 20
// pixels) with an EXIF orientation of 6, "turn a quarter clockwise to view".
std::vector<std::uint8_t> sidewaysCameraJpeg()
{
    ImageContext ctx({40, 20}, true, 1);
    ctx.fill({0, 0, 20, 20}, Color::red());
    ctx.fill({20, 0, 20, 20}, Color::blue());
    auto jpeg = ctx.image().jpegData(0.95);
    const std::uint8_t exif[] = {
        0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0,             // APP1, 34 bytes
        'M', 'M', 0x00, 0x2A, 0x00, 0x00, 0x00, 0x08,                 // big-endian TIFF, IFD at 8
        0x00, 0x01,                                                   // one entry:
        0x01, 0x12, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00, 0x06, 0x00, 0x00, // orientation 6
        0x00, 0x00, 0x00, 0x00};                                      // no next IFD
    jpeg.insert(jpeg.begin() + 2, std::begin(exif), std::end(exif));
    return jpeg;
}

TEST_F(Images, CameraPicturesAreDecodedUpright)
{
    Image upright = Image::fromData(sidewaysCameraJpeg());
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright.pixelSize(), Size(20, 40));
    auto near = [](Color got, Color want) {
        return std::fabs(got.r - want.r) < 0.1 && std::fabs(got.g - want.g) < 0.1 && std::fabs(got.b - want.b) < 0.1;
    };
    EXPECT_TRUE(near(upright.pixel(10, 5), Color::red())) << "the left half comes on top";
    EXPECT_TRUE(near(upright.pixel(10, 35), Color::blue()));
}

std::string encoded(const QImage& picture, const char* format)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return out.toStdString();
}

// A picture's size read from its first bytes, of every kind the app shows:
// known as soon as the header is in, not yet while it is cut short, never
// when it is broken; what it reads is what the decode makes, and nothing
// reaches Qt's complaints on the way.
TEST_F(Images, APicturesSizeIsReadFromItsHeaderAsItArrives)
{
    QImage wide(40, 20, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    const std::string jpeg = encoded(wide, "JPEG"), png = encoded(wide, "PNG"), bmp = encoded(wide, "BMP");
    const auto sideways = sidewaysCameraJpeg();
    const std::string turned(sideways.begin(), sideways.end());
    // A 5 x 4 screen holding one 1 x 1 frame: Qt's reader gives the screen.
    const std::string gif = {'G', 'I', 'F', '8', '9', 'a', 5, 0, 4, 0, char(0x80), 0, 0, char(0xFF), 0, 0, 0, 0,
                             char(0xFF), 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
    auto patched = [](std::string bytes, std::size_t at, std::string with) { return bytes.replace(at, with.size(), with); };
    std::string topDown = bmp;
    const std::int32_t minus20 = -20;
    topDown.replace(22, 4, reinterpret_cast<const char*>(&minus20), 4);
    const std::size_t sof = jpeg.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // Its turn among the TIFF header's own bytes, where Qt's reader never looks.
    const std::string turnInItsHeader =
        jpeg.substr(0, 2) +
        std::string("\xFF\xE1\x00\x26" "Exif\0\0" "MM\0\x2A\0\0\0\0" "\0\0\0\0\0\0" "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0" "\0\0\0\0", 40) +
        jpeg.substr(2);

    using S = HeaderState;
    struct Case {
        const char* name;
        std::string bytes;
        S state;
        Size size;
        bool whole = false; // decoded too
    };
    const Case cases[] = {
        {"jpeg", jpeg, S::Known, {40, 20}, true},
        {"jpeg turned by its camera", turned, S::Known, {20, 40}, true},
        {"jpeg of a turn within its Exif header", turnInItsHeader, S::Known, {40, 20}, true},
        {"jpeg up to its frame", jpeg.substr(0, sof + 10), S::Known, {40, 20}},
        {"jpeg cut in its frame", jpeg.substr(0, sof + 6), S::Partial, {}},
        {"jpeg's first byte", jpeg.substr(0, 1), S::Partial, {}},
        {"jpeg of no width", patched(jpeg, sof + 7, std::string(2, '\0')), S::Malformed, {}},
        {"jpeg ending before a frame", std::string("\xFF\xD8\xFF\xD9", 4), S::Malformed, {}},
        {"jpeg with a scan before a frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), S::Malformed, {}},
        {"png", png, S::Known, {40, 20}, true},
        {"png's signature", png.substr(0, 8), S::Partial, {}},
        {"png cut in its header", png.substr(0, 23), S::Partial, {}},
        {"png up to its sides", png.substr(0, 24), S::Known, {40, 20}},
        {"png of another first chunk", patched(png, 12, "tEXt"), S::Malformed, {}},
        {"png of no height", patched(png, 20, std::string(4, '\0')), S::Malformed, {}},
        {"gif", gif, S::Known, {5, 4}, true},
        {"gif cut in its screen", gif.substr(0, 9), S::Partial, {}},
        {"gif of no screen", patched(gif, 6, std::string(4, '\0')), S::Malformed, {}},
        {"bmp", bmp, S::Known, {40, 20}, true},
        {"bmp top-down", topDown, S::Known, {40, 20}, true},
        {"bmp cut in its header", bmp.substr(0, 20), S::Partial, {}},
        {"bmp of no width", patched(bmp, 18, std::string(4, '\0')), S::Malformed, {}},
        {"nothing yet", "", S::Partial, {}},
        {"an SVG's first bytes", "\xEF\xBB\xBF <sv", S::Partial, {}},
        {"no picture", "no picture at all, only words", S::Malformed, {}},
    };
    // Qt's messages and what its readers' libraries print themselves.
    std::vector<std::string> complaints;
    static std::vector<std::string>* heard = nullptr;
    heard = &complaints;
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { heard->push_back(message.toStdString()); });
    pgtest::PrintedCapture printed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderState state = HeaderState::Known;
        EXPECT_EQ(Image::pixelSizeOfBytes(c.bytes, &state), c.size);
        EXPECT_EQ(state, c.state);
        if (c.whole) {
            EXPECT_EQ(Image::fromBytes(c.bytes).pixelSize(), c.size);
        }
        if (c.state == S::Malformed) {
            DecodeFailure failure = DecodeFailure::None;
            EXPECT_FALSE(Image::fromBytes(c.bytes, 1, 1, &failure));
            EXPECT_EQ(failure, DecodeFailure::NotAPicture);
            EXPECT_EQ(Image::decodingBytes(c.bytes), 0u);
        }
    }
    qInstallMessageHandler(before);
    if (const std::string text = printed.release(); !text.empty())
        complaints.push_back(text);
    EXPECT_TRUE(complaints.empty()) << complaints.front();
}

// A photo-like picture: a gradient, rings and strokes of a few pixels.
std::vector<std::uint8_t> photoBytes(const char* format)
{
    QImage picture(400, 300, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 400, 300);
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(1, QColor(240, 200, 120));
    painter.fillRect(picture.rect(), sky);
    for (int i = 0; i < 12; ++i) {
        painter.setPen(QPen(QColor::fromHsv(i * 30, 200, 120 + i * 10), 2 + i % 4));
        painter.setBrush(i % 3 ? Qt::NoBrush : QBrush(QColor::fromHsv(i * 30, 90, 250)));
        painter.drawEllipse(QPointF(30 + i * 31, 60 + (i * 53) % 190), 12 + i * 2, 9 + i * 3);
        painter.drawLine(QPointF(i * 33, 300), QPointF(400 - i * 20, i * 7));
    }
    painter.end();
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format, 90);
    return {out.begin(), out.end()};
}

// Mean gradient magnitude of the picture's luma: how sharp it looks.
double edgeEnergy(const Image& image)
{
    const QImage& px = detail::qimage(image);
    auto luma = [&](int x, int y) {
        const QRgb p = px.pixel(x, y);
        return 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
    };
    double sum = 0;
    for (int y = 0; y + 1 < px.height(); ++y)
        for (int x = 0; x + 1 < px.width(); ++x)
            sum += std::hypot(luma(x + 1, y) - luma(x, y), luma(x, y + 1) - luma(x, y));
    return sum / ((px.width() - 1) * (px.height() - 1));
}

// Mean difference of the colour channels, 0 to 255.
double meanDifference(const Image& a, const Image& b)
{
    const QImage& pa = detail::qimage(a);
    const QImage& pb = detail::qimage(b);
    double sum = 0;
    for (int y = 0; y < pa.height(); ++y)
        for (int x = 0; x < pa.width(); ++x) {
            const QRgb p = pa.pixel(x, y), q = pb.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * pa.width() * pa.height());
}

// A picture decoded at the size it is drawn at is the whole picture scaled
// once to that size: down to half its size, exactly as the painter draws the
// whole (the reader never resamples it first); smaller, as sharp as the
// whole averaged down, where the painter's filter would alias.
TEST_F(Images, APictureDecodedAtItsDrawnSizeIsTheWholeScaledOnce)
{
    enum class Once { Drawn, Averaged };
    struct Case {
        const char* format;
        double factor;
        Once reference;
        double closeTo; // mean channel difference, 0 to 255
        double sharpTo; // least share of the reference's edge energy
    };
    const Case cases[] = {
        {"JPG", 0.75, Once::Drawn, 0.25, 0.98}, {"JPG", 0.56, Once::Drawn, 0.25, 0.98},
        {"PNG", 0.56, Once::Drawn, 0.25, 0.98}, {"PNG", 0.3, Once::Drawn, 0.25, 0.98},
        {"JPG", 0.3, Once::Averaged, 2.5, 0.85},
        {"JPG", 0.12, Once::Averaged, 2.5, 0.85}, {"PNG", 0.2, Once::Averaged, 2.5, 0.85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " at " + std::to_string(c.factor));
        const auto bytes = photoBytes(c.format);
        const Image decoded = Image::fromData(bytes, 1, c.factor);
        ASSERT_TRUE(decoded);
        const Size pixels = Image::decodedPixelSize({400, 300}, c.factor);
        ASSERT_EQ(decoded.pixelSize(), pixels);
        const Image whole = Image::fromData(bytes);
        const Image once = c.reference == Once::Drawn
                               ? whole.scaledTo(pixels, 1)
                               : detail::imageFromQImage(detail::qimage(whole).scaled(
                                                             int(pixels.width), int(pixels.height),
                                                             Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                                         1);
        EXPECT_LT(meanDifference(decoded, once), c.closeTo);
        EXPECT_GT(edgeEnergy(decoded) / edgeEnergy(once), c.sharpTo);
    }
}

// A picture more than a decode may hold is refused for its size, never taken
// for bytes that are no picture; at a share it decodes.
TEST_F(Images, APictureTooLargeToDecodeIsToldFromOneThatIsNoPicture)
{
    const std::string camera = bench::cameraJpeg(8000, 6000);
    const std::vector<std::uint8_t> bytes(camera.begin(), camera.end());
    DecodeFailure failure = DecodeFailure::None;
    EXPECT_FALSE(Image::fromData(bytes, 1, 1, &failure));
    EXPECT_EQ(failure, DecodeFailure::TooLarge);
    EXPECT_FALSE(Image::fromData({'n', 'o', 't'}, 1, 1, &failure));
    EXPECT_EQ(failure, DecodeFailure::NotAPicture);
    const Image shown = Image::fromData(bytes, 1, 0.1, &failure);
    EXPECT_EQ(failure, DecodeFailure::None);
    EXPECT_EQ(shown.pixelSize(), Size(800, 600));

    // A file at the largest eighth that a decode holds, as large in points.
    const auto path = home() / "camera.jpg";
    ASSERT_TRUE(fnd::writeFileAtomically(path, camera));
    const Image file = Image::contentsOfFile(path);
    EXPECT_EQ(file.pixelSize(), Size(4000, 3000));
    EXPECT_EQ(file.size(), Size(8000, 6000));
}

// What a decode holds is bounded with what its reader keeps beside the
// pixels: libjpeg keeps the coefficients of a progressive JPEG at its whole
// size however small it is read; beside them it may hold what any decode
// may up to a bound of its own (a 48-MP photo at 4:2:0, a 24-MP one at
// 4:4:4), so a larger one is refused at any share (from memory and from a
// file alike), while a baseline one of the same size is read at the share
// asked.
TEST_F(Images, ADecodeHoldsNoMoreThanItsBoundWithWhatItsReaderKeeps)
{
    struct Case {
        const char* name;
        int width, height;
        bool progressive;
        double factor;
        Size decoded; // 0 x 0: refused, too large
        bool wholeColour = false;
    };
    const Case cases[] = {
        {"a 48-MP baseline photo at a tenth", 8000, 6000, false, 0.1, {800, 600}},
        {"a 48-MP progressive photo at a tenth", 8000, 6000, true, 0.1, {800, 600}},
        {"a 24-MP progressive 4:4:4 photo at a tenth", 6000, 4000, true, 0.1, {600, 400}, true},
        {"a 32-MP progressive 4:4:4 photo at a tenth", 6928, 4618, true, 0.1, {}, true},
        {"a 108-MP progressive photo at a hundredth", 12000, 9000, true, 0.01, {}},
        {"a 12-MP progressive photo at a quarter", 4000, 3000, true, 0.25, {1000, 750}},
        {"a 12-MP progressive 4:4:4 photo at a quarter", 4000, 3000, true, 0.25, {1000, 750}, true},
        {"a 12-MP progressive photo whole", 4000, 3000, true, 1, {}},
        {"a 12-MP baseline photo whole", 4000, 3000, false, 1, {4000, 3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string jpeg = bench::cameraJpeg(c.width, c.height, {}, c.progressive, c.wholeColour);
        const std::vector<std::uint8_t> bytes(jpeg.begin(), jpeg.end());
        DecodeFailure failure = DecodeFailure::None;
        const Image image = Image::fromData(bytes, 1, c.factor, &failure);
        const std::size_t holds = Image::decodingBytes(jpeg, c.factor);
        if (c.decoded.width == 0) {
            EXPECT_FALSE(image);
            EXPECT_EQ(failure, DecodeFailure::TooLarge);
            EXPECT_EQ(holds, 0u);
        } else {
            ASSERT_TRUE(image);
            EXPECT_EQ(image.pixelSize(), c.decoded);
            EXPECT_GE(holds, 4 * std::size_t(c.decoded.width * c.decoded.height));
            // Every block's 64 coefficients of two bytes: 1.5 blocks for each
            // block of pixels in the cameras' 4:2:0, 3 at 4:4:4.
            const std::size_t coefficients = c.progressive ? std::size_t(c.width) * c.height * (c.wholeColour ? 6 : 3) : 0;
            EXPECT_GE(holds, coefficients);
            EXPECT_LE(holds, std::max(kDecodeLimitBytes, std::min(kAloneDecodeLimitBytes, coefficients + (32 << 20))));
        }
    }
    const auto path = home() / "progressive.jpg";
    ASSERT_TRUE(fnd::writeFileAtomically(path, bench::cameraJpeg(8000, 6000, {}, true)));
    EXPECT_EQ(Image::contentsOfFile(path).pixelSize(), Size(2000, 1500));
    EXPECT_EQ(Image::contentsOfFile(path, 800, 2).pixelSize(), Size(800, 600));
    ASSERT_TRUE(fnd::writeFileAtomically(path, bench::cameraJpeg(12000, 9000, {}, true)));
    EXPECT_FALSE(Image::contentsOfFile(path));
    EXPECT_FALSE(Image::contentsOfFile(path, 800, 2));
}

TEST_F(Images, StretchableCapsKeepTheCornersWhenDrawnLarger)
{
    // 10 x 10 points: a red 2-point frame around a white middle.
    ImageContext src({10, 10}, false, 1);
    src.fill({0, 0, 10, 10}, Color::red());
    src.fill({2, 2, 6, 6}, Color::white());
    Image base = src.image();
    Image stretched = base.stretchable(5, 5);
    EXPECT_EQ(stretched.capInsets(), EdgeInsets(5, 5, 4, 4));
    Image resized = base.resizable(EdgeInsets::all(2), ImageResizingMode::Stretch);
    EXPECT_TRUE(resized.isResizable());

    ImageContext dst({40, 40}, false, 1);
    dst.drawImage(resized, {0, 0, 40, 40});
    Image out = dst.image();
    EXPECT_EQ(out.pixel(1, 20), Color::red());   // left edge stays 2 wide
    EXPECT_EQ(out.pixel(3, 20), Color::white()); // middle stretched
    EXPECT_EQ(out.pixel(38, 38), Color::red());
}

// Tall pictures are drawn in bands of rows; every pixel must come out as
// from Qt's one draw, whatever the scale, the fractions at the edges, a clip
// already set or a see-through picture.
TEST_F(Images, TallPicturesDrawnInBandsMatchOneDraw)
{
    QImage picture(207, 368, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qPremultiply(qRgba((x * 5) & 255, (y * 3) & 255, (x ^ y) & 255, 128 + (x + y) % 128)));
    const Image image = detail::imageFromQImage(picture, 1);

    struct Case {
        const char* name;
        double scale;
        QRectF target; // points
        QRectF clip;   // points; empty for none
        double opacity;
    };
    const Case cases[] = {
        {"aspect fill past the screen's edges", 2, {-0.09, 0, 375.19, 667}, {0, 0, 375, 667}, 1},
        {"shrunk onto fractional rows", 2, {3.3, 10.7, 150.2, 260.45}, {}, 1},
        {"enlarged at scale three", 3, {0, 0.5, 220, 390}, {}, 1},
        {"under a clip cutting the bands", 2, {0, 0, 207, 368}, {20.25, 33.5, 120, 200}, 1},
        {"faded", 1, {1, 1, 180, 300}, {}, 0.6},
        {"short enough for one draw", 2, {0, 0, 60, 40}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto paint = [&](const std::function<void(QPainter&)>& draw) {
            QImage frame(800, 1400, QImage::Format_RGB32);
            frame.fill(Qt::darkCyan);
            QPainter p(&frame);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            p.scale(c.scale, c.scale);
            if (!c.clip.isEmpty())
                p.setClipRect(c.clip);
            p.setOpacity(c.opacity);
            draw(p);
            return frame;
        };
        const QImage banded = paint([&](QPainter& p) {
            detail::drawImage(p, image, {c.target.x(), c.target.y(), c.target.width(), c.target.height()});
        });
        const QImage once = paint([&](QPainter& p) { p.drawImage(c.target, picture, QRectF(picture.rect())); });
        EXPECT_TRUE(banded == once);
    }
}

TEST_F(Images, AnimatedImagesCycleFramesOnTheClock)
{
    auto a = Image::withColor(Color::red()), b = Image::withColor(Color::blue());
    Image anim = Image::animated({a, b}, 1.0);
    EXPECT_TRUE(anim.isAnimated());
    auto view = ImageView::make(anim);
    EXPECT_EQ(view->displayedImage(), a);
    advance(0.6);
    EXPECT_EQ(view->displayedImage(), b);
    EXPECT_FALSE(Image::animatedGIF({}));

    // Two 1 x 1 frames, red for 0.1 s then blue for 0.2 s.
    std::vector<std::uint8_t> gif = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,     // screen, 2-colour table
        0xFF, 0, 0, 0, 0, 0xFF,                                     // red, blue
        0x21, 0xF9, 4, 0, 10, 0, 0, 0,                              // 10/100 s
        0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,       // pixel 0
        0x21, 0xF9, 4, 0, 20, 0, 0, 0,                              // 20/100 s
        0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0,       // pixel 1
        0x3B};
    Image frames = Image::animatedGIF(gif);
    ASSERT_EQ(frames.frames().size(), 2u);
    EXPECT_NEAR(frames.duration(), 0.3, 1e-9);
    EXPECT_EQ(frames.frames()[0].pixel(0, 0), Color::red());
    EXPECT_EQ(frames.frames()[1].pixel(0, 0), Color::blue());
    EXPECT_EQ(Image::fromData(gif).pixel(0, 0), Color::red()); // the first frame as a still
}

// A few bytes of SVG may declare any size: however it is read, it is
// rasterised at the share of its own pixels it is drawn at, as large in
// points; one past what a raster's decode may take is not drawn at all.
TEST_F(Images, AnSvgIsRasterisedAtTheShareItIsDrawnAt)
{
    auto svg = [](int width, int height) {
        const std::string w = std::to_string(width), h = std::to_string(height);
        return "<svg xmlns='http://www.w3.org/2000/svg' width='" + w + "' height='" + h + "'><rect width='" + w +
               "' height='" + h + "' fill='#00ff00'/></svg>";
    };
    const std::string wide = svg(4000, 2000);
    writeText(dir / "wide.svg", wide);
    struct Case {
        const char* name;
        Image image;
        Size pixels;
    };
    const Case cases[] = {
        {"bytes at a share", Image::fromData({wide.begin(), wide.end()}, 1, 0.025), {200, 100}},
        {"a file within a longest side", Image::contentsOfFile(dir / "wide.svg", 300, 2), {300, 150}},
        {"a file covering a shortest side", Image::contentsOfFileCovering(dir / "wide.svg", 100, 2), {200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.image);
        EXPECT_EQ(c.image.pixelSize(), c.pixels);
        EXPECT_EQ(c.image.size(), Size(4000, 2000));
        EXPECT_EQ(c.image.pixel(static_cast<int>(c.pixels.width) / 2, 1), Color::rgb(0, 255, 0));
    }
    // 5000 points square at scale 2 would take 400 MB.
    const std::string vast = svg(5000, 5000);
    EXPECT_FALSE(Image::fromData({vast.begin(), vast.end()}));
}

// Large bundle pictures drawn from SVG are kept between launches, written
// where input never waits (off the main thread); what is read back must be
// what drawing gives, and a kept file that is damaged or made for other
// drawing is never shown.
TEST_F(Images, LargeSvgPicturesAreKeptAndReadBackAsDrawn)
{
    auto meadow = [](const char* sky) {
        return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='300' height='200'>"
                           "<defs><linearGradient id='g' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='") +
               sky + "'/><stop offset='1' stop-color='#d6eff7'/></linearGradient></defs>"
                     "<rect width='300' height='200' fill='url(#g)'/>"
                     "<circle cx='200' cy='60' r='40' fill='#ffffff' fill-opacity='0.5'/></svg>";
    };
    const auto keptFolder = fnd::Paths::caches() / "rasters";
    auto keptFiles = [&] {
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(keptFolder, ec))
            files.push_back(entry.path());
        return files;
    };
    writeText(dir / "meadow.svg", meadow("#f4fbfd"));
    auto keptOn = std::make_shared<std::vector<std::thread::id>>();
    fnd::setWriteFaultForTesting([keptOn](const std::filesystem::path& path) {
        if (path.extension() == ".raster")
            keptOn->push_back(std::this_thread::get_id());
        return false;
    });
    Image drawn;
    const long long drawing = pgtest::allocationPeakOf([&] {
        drawn = Image::named("meadow");
        pump(); // kept meanwhile
    });
    const QImage pixels = detail::qimage(drawn).copy();
    fnd::setWriteFaultForTesting(nullptr);
    ASSERT_EQ(keptOn->size(), 1u);
    EXPECT_NE(keptOn->front(), std::this_thread::get_id()) << "kept on the main thread";
    // Written from the raster itself: no copy of its pixels is made for the
    // file, which the writing thread's allocator would keep resident.
    if (pgtest::allocationsCounted()) {
        EXPECT_LT(drawing, pixels.sizeInBytes() * 3 / 2);
    }
    ASSERT_EQ(keptFiles().size(), 1u);
    const auto kept = keptFiles().front();
    const auto keptSize = std::filesystem::file_size(kept);

    struct Case {
        const char* name;
        std::function<void()> damage;
        bool drawnAgain;
    };
    const Case cases[] = {
        {"kept whole", [] {}, false},
        {"cut short", [&] { std::filesystem::resize_file(kept, keptSize - 1); }, true},
        {"another kind of file", [&] { std::fstream(kept, std::ios::in | std::ios::out | std::ios::binary).write("PNG", 3); }, true},
        {"emptied", [&] { std::filesystem::resize_file(kept, 0); }, true},
    };
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        std::filesystem::last_write_time(kept, longAgo);
        clearImageCache();
        const Image again = Image::named("meadow");
        pump();
        EXPECT_EQ(again.size(), Size(300, 200));
        EXPECT_EQ(again.scale(), drawn.scale());
        EXPECT_TRUE(detail::qimage(again) == pixels);
        // Read back when whole; drawn again where damaged, and kept whole once more.
        EXPECT_EQ(std::filesystem::last_write_time(kept) != longAgo, c.drawnAgain);
        EXPECT_EQ(std::filesystem::file_size(kept), keptSize);
    }

    // A kept file cut short by someone else while its picture is shown: the
    // rows past the cut show nothing, the program goes on.
    clearImageCache();
    const Image shown = Image::named("meadow");
    ASSERT_TRUE(detail::qimage(shown) == pixels);
    std::filesystem::resize_file(kept, keptSize / 2);
    const QImage& after = detail::qimage(shown);
    EXPECT_EQ(after.pixel(10, 10), pixels.pixel(10, 10));
    EXPECT_EQ(after.pixel(10, after.height() - 1), 0u);

    // An edited picture is drawn anew, not taken from what was kept for the old one.
    writeText(dir / "meadow.svg", meadow("#ff0000"));
    clearImageCache();
    EXPECT_EQ(Image::named("meadow").pixel(0, 0), Color::red());
    pump();
    EXPECT_EQ(keptFiles().size(), 2u);

    // Small pictures are quicker to draw than to read back: none is kept.
    writeText(dir / "acorn.svg",
              "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='12'><rect width='24' height='12' fill='#00ff00'/></svg>");
    EXPECT_TRUE(Image::named("acorn"));
    pump();
    EXPECT_EQ(keptFiles().size(), 2u);
    EXPECT_TRUE(warnings().empty());
}

} // namespace
