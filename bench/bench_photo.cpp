// A 12-megapixel camera photo picked from the album, to the screen-sized
// picture the album picker hands over and to the album grid's tile, each
// against QImageReader decoding the same file at the same size
// (setScaledSize) in the same run.
#include "bench/Ratios.h"

#include "platform/render/Program.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/PhotoGridView.h"
#include "platform/ui/Screen.h"

#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

constexpr int kWidth = 4000, kHeight = 3000; // 12 megapixels, as phone cameras take them

std::filesystem::path& photoPath()
{
    static std::filesystem::path path;
    return path;
}

// A photo-like picture (soft gradients, shapes and fine grain, so the JPEG
// has a camera photo's detail) saved at a camera's quality.
bool writePhoto(const std::filesystem::path& path)
{
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        unsigned grain = 2166136261u * static_cast<unsigned>(y + 1);
        for (int x = 0; x < kWidth; ++x) {
            grain = grain * 1664525u + 1013904223u;
            const int noise = static_cast<int>(grain >> 28) - 8;
            const int r = (x * 255 / kWidth + noise) & 0xff;
            const int g = (y * 255 / kHeight + noise) & 0xff;
            const int b = ((x + y) * 128 / (kWidth + kHeight) + 64 + noise) & 0xff;
            row[x] = qRgb(r, g, b);
        }
    }
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsv(i * 37 % 360, 120 + i % 100, 200));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(i * 97 % kWidth, i * 61 % kHeight), 80 + i * 9, 60 + i * 7);
    }
    painter.end();
    return picture.save(QString::fromStdString(path.string()), "JPG", 92);
}

// The size the album picker asks for.
QSize screenSizeOf(const QSize& stored)
{
    const ui::Screen& screen = ui::Screen::main();
    const double limit = std::max(screen.bounds().width(), screen.bounds().height()) * screen.scale();
    const double factor = std::min(1.0, limit / std::max(stored.width(), stored.height()));
    return {static_cast<int>(std::lround(stored.width() * factor)),
            static_cast<int>(std::lround(stored.height() * factor))};
}

void BM_AlbumPhoto_QImageReader(benchmark::State& state)
{
    const QString path = QString::fromStdString(photoPath().string());
    for (auto _ : state) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        reader.setScaledSize(screenSizeOf(reader.size()));
        QImage picture = reader.read();
        if (picture.isNull())
            state.SkipWithError("the photo did not decode");
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_AlbumPhoto_QImageReader)->Unit(benchmark::kMillisecond);

// What picking the photo costs the application.
void BM_AlbumPhoto_plumgrove(benchmark::State& state)
{
    for (auto _ : state) {
        ui::Image picture = ui::PhotoAlbum::loadScreenSized(photoPath());
        if (!picture)
            state.SkipWithError("the photo did not decode");
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_AlbumPhoto_plumgrove)->Unit(benchmark::kMillisecond);

// The album grid's tile: QImageReader decoding just large enough to cover
// the tile, its middle square cut out.
void BM_GridTile_QImageReader(benchmark::State& state)
{
    const QString path = QString::fromStdString(photoPath().string());
    const auto grid = ui::PhotoGridView::make(ui::Screen::main().bounds());
    const double tile = grid->tileSide() * ui::Screen::main().scale();
    for (auto _ : state) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QSize stored = reader.size();
        const double factor = tile / std::min(stored.width(), stored.height());
        reader.setScaledSize(QSize(static_cast<int>(std::lround(stored.width() * factor)),
                                   static_cast<int>(std::lround(stored.height() * factor))));
        const QImage whole = reader.read();
        const int side = std::min(whole.width(), whole.height());
        QImage middle = whole.copy((whole.width() - side) / 2, (whole.height() - side) / 2, side, side);
        if (middle.isNull())
            state.SkipWithError("the photo did not decode");
        benchmark::DoNotOptimize(middle);
    }
}
BENCHMARK(BM_GridTile_QImageReader)->Unit(benchmark::kMillisecond);

// What a tile of the album grid costs the application when it first shows.
void BM_GridTile_plumgrove(benchmark::State& state)
{
    const auto grid = ui::PhotoGridView::make(ui::Screen::main().bounds());
    for (auto _ : state) {
        grid->setPhotos({photoPath()}); // forgets the tile made before
        ui::Image tile = grid->thumbnailAt(0);
        if (!tile)
            state.SkipWithError("the photo did not decode");
        benchmark::DoNotOptimize(tile);
    }
}
BENCHMARK(BM_GridTile_plumgrove)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication qt(argc, argv);
    render::configureQt();
    const auto folder = std::filesystem::temp_directory_path() / ("plumgrove-bench-photo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    photoPath() = folder / "IMG_0001.jpg";
    if (!writePhoto(photoPath())) {
        std::fprintf(stderr, "bench_photo: the photo could not be written\n");
        return 1;
    }
    const ui::Size shown = ui::PhotoAlbum::loadScreenSized(photoPath()).pixelSize();
    std::printf("photo: %d x %d, %ju bytes, picked as %.0f x %.0f\n", kWidth, kHeight,
                static_cast<std::uintmax_t>(std::filesystem::file_size(photoPath())), shown.width, shown.height);
    const int code = bench::runWithChecks(
        argc, argv,
        {{"12-megapixel album photo to the screen's size", "BM_AlbumPhoto_plumgrove",
          bench::benchmarkNamed("BM_AlbumPhoto_QImageReader", "QImageReader at that size"), 1.5},
         {"12-megapixel album photo to its grid tile", "BM_GridTile_plumgrove",
          bench::benchmarkNamed("BM_GridTile_QImageReader", "QImageReader at the tile's size"), 1.5}});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return code;
}
