// Pictures made to cost more than their rows, each decoded as a topic's
// floor shows it (at most 750 pixels wide) in a process of its own: the CPU
// time of its decode against that of a 50-MP camera photo of its kind read
// the same way, and the peak resident memory the decode adds against what
// its plan told (decodingBytes) and 1 MB.
//
// The crafted ones: a 640 x 480 PNG of 32 text chunks each inflating to
// 7.9 MB, a 64 x 64 PNG whose image data inflates to 2 GiB, a PNG of
// 16383 x 16383 in 1 MB, a 48-MP progressive JPEG of 5,000 empty scans and
// a 192-MP baseline JPEG of one colour (read at an eighth, in 2 MB).
#include "bench/CameraJpeg.h"
#include "bench/CameraPhoto.h"
#include "bench/ChildRuns.h"
#include "bench/CraftedPictures.h"
#include "bench/PngPicture.h"
#include "bench/Report.h"

#include "platform/ui/Image.h"

#include <QtCore/QBuffer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

struct Picture {
    const char* name;  // its flag's value
    const char* label;
    const char* reference; // the camera photo of its kind, or null for one
    int width;
};

const Picture kPictures[] = {
    {"png-photo", "a 50-MP RGBA PNG", nullptr, 8660},
    {"jpeg-photo", "a 48-MP progressive JPEG photo", nullptr, 8000},
    {"png-texts", "a 640 x 480 PNG of 32 texts of 7.9 MB", "png-photo", 640},
    {"png-data", "a 64 x 64 PNG whose image data inflates to 2 GiB", "png-photo", 64},
    {"png-vast", "a 16383 x 16383 PNG of 1 MB", "png-photo", 16383},
    {"jpeg-scans", "a 48-MP progressive JPEG of 5,000 empty scans", "jpeg-photo", 8000},
    {"jpeg-vast", "a 192-MP JPEG of one colour", "jpeg-photo", 16000},
};

constexpr double kFloorPixels = 750;

// A 48-MP photo of gradients, shapes and grain, saved progressive as an
// editor saves it.
std::string progressivePhoto()
{
    QImage picture(8000, 6000, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 8000, 6000);
    gradient.setColorAt(0, QColor::fromHsv(100, 140, 220));
    gradient.setColorAt(1, QColor::fromHsv(220, 160, 120));
    painter.fillRect(picture.rect(), gradient);
    painter.setBrush(Qt::white);
    for (int i = 0; i < 80; ++i)
        painter.drawEllipse(QPointF(100 * i, 75 * i), 200 + 10 * i, 150);
    painter.end();
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int grain = int((unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 28) - 8;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                           std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(85);
    writer.setProgressiveScanWrite(true);
    writer.write(picture);
    return out.toStdString();
}

std::string bytesOf(const std::string& name)
{
    using Channels = std::array<unsigned, 4>;
    if (name == "png-photo")
        return bench::pngPicture(8660, 5773, {6, 8}, [](int x, int y) {
            return Channels{unsigned(x / 40 % 256), unsigned(y / 30 % 256), 128, (x / 500 + y / 500) % 2 ? 255u : 160u};
        });
    if (name == "jpeg-photo")
        return progressivePhoto();
    if (name == "jpeg-vast")
        return bench::cameraJpeg(16000, 12000);
    if (name == "png-texts")
        return bench::pngWithTexts(640, 480, 32, 7900000);
    if (name == "png-data")
        return bench::pngOfZeros(64, 64, std::size_t{2} << 30);
    if (name == "png-vast")
        return bench::pngOfZeros(16383, 16383);
    return bench::jpegOfScans(8000, 6000, 5000);
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Decodes the picture and prints "<cpu seconds> <peak MB added> <plan MB> <shown>".
int measureOne(const Picture& picture)
{
    const std::string bytes = bytesOf(picture.name);
    const double factor = std::min(1.0, kFloorPixels / picture.width);
    const double plan = double(ui::Image::decodingBytes(bytes, factor)) / 1048576;
    // Qt's threads that scale pictures are started first, as in the application.
    (void)QImage(2000, 1500, QImage::Format_RGB32).scaled(750, 563, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double before = bench::residentMB();
    std::ofstream("/proc/self/clear_refs") << "5";
    const double start = cpuSeconds();
    const ui::Image image = ui::Image::fromBytes(bytes, 1, factor);
    const double cpu = cpuSeconds() - start;
    const double added = bench::peakResidentMB() - before;
    std::printf("%.6f %.3f %.3f %d\n", cpu, added, plan, image ? 1 : 0);
    return 0;
}

struct Measured {
    double cpu = 0, added = 0, plan = 0;
    bool shown = false, ok = false;
};

Measured measure(const Picture& picture)
{
    Measured out;
    if (const auto printed = bench::childOutput(picture.name)) {
        int shown = 0;
        out.ok = std::sscanf(printed->c_str(), "%lf %lf %lf %d", &out.cpu, &out.added, &out.plan, &shown) == 4;
        out.shown = shown != 0;
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (const auto status = bench::childPart(argc, argv, kPictures, "BM_CraftedPictures", measureOne))
        return *status;
    int status = 0;
    std::map<std::string, Measured> references;
    for (const Picture& picture : kPictures)
        if (!picture.reference)
            references[picture.name] = measure(picture);
    for (const Picture& picture : kPictures) {
        if (!picture.reference)
            continue;
        const Picture* reference = nullptr;
        for (const Picture& p : kPictures)
            if (std::string(p.name) == picture.reference)
                reference = &p;
        const Measured m = measure(picture), r = references[picture.reference];
        const std::string cpuLabel = std::string("decode CPU of ") + picture.label;
        const std::string memoryLabel = std::string("peak added by ") + picture.label;
        if (!m.ok || !r.ok) {
            bench::reportMissing(cpuLabel, "the decode did not run", 1.0);
            status = 1;
            continue;
        }
        std::printf("%s: %s; plan %.1f MB\n", picture.name, m.shown ? "shown" : "refused", m.plan);
        bench::report(cpuLabel, {"", m.cpu}, {std::string(reference->label), r.cpu}, 1.0);
        bench::report(memoryLabel, {"", m.added, "MB"}, {"its plan and 1 MB", m.plan + 1, "MB"}, 1.0);
    }
    return status;
}
