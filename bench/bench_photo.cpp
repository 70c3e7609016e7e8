// A 12-megapixel camera photo picked from the album, to the screen-sized
// picture the album picker hands over and to the album grid's tile, each
// against QImageReader decoding the same file at the same size
// (setScaledSize) in the same run.
//
// And a list of camera photos scrolled as the window scrolls it (moved and
// painted every 60th of a second on the system clock) while ten of them
// arrive from the network: its worst frame, the main thread's work from one
// frame's end to the next's (the photos' arrival with it), against a 60 Hz
// frame and against the same scroll once they are in memory.
#include "bench/CameraPhoto.h"
#include "bench/Ratios.h"

#include "platform/foundation/RunLoop.h"
#include "platform/kit/WebImage.h"
#include "platform/render/Program.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/PhotoGridView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// ---- a list scrolling as camera photos arrive

constexpr int kListPhotos = 10;
constexpr int kListRows = 30;           // rows past the tenth show the first ten's photos again
constexpr double kRowHeight = 120;      // a photo across the screen
constexpr int kScrollFrames = 100;      // 1.7 s
constexpr double kScrollStep = 8;       // points a frame: a slow fling
constexpr int kFramesBetweenPhotos = 4; // as on a quick link

// The floor list's photos, each drawn across the screen.
class PhotoRows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    int numberOfRows(ui::TableView&, int) override { return kListRows; }
    double heightForRow(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& index) override
    {
        constexpr int kPhotoTag = 1;
        auto cell = table.dequeueReusableCell("photo");
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "photo");
            auto photo = ui::ImageView::make({10, 5, ui::Screen::main().bounds().width() - 20, kRowHeight - 10});
            photo->setContentMode(ui::ContentMode::ScaleAspectFill);
            photo->setClipsToBounds(true);
            photo->setTag(kPhotoTag);
            cell->contentView()->addSubview(photo);
        }
        auto photo = cell->contentView()->viewWithTagAs<ui::ImageView>(kPhotoTag);
        kit::setImageWithURL(*photo, "http://photos.bench/IMG_" + std::to_string(index.row % kListPhotos) + ".jpg");
        return cell;
    }
};

// Downloads held until the scroll hands each its photo, in the order asked.
class HeldPhotos {
public:
    struct Token : kit::ImageFetchToken {
        void cancel() override {}
    };
    HeldPhotos()
    {
        kit::setImageFetcher([this](const std::string& url, kit::ImageFetchDone done) {
            pending_.emplace_back(url, std::move(done));
            return std::make_shared<Token>();
        });
    }
    ~HeldPhotos() { kit::setImageFetcher({}); }
    HeldPhotos(const HeldPhotos&) = delete;
    HeldPhotos& operator=(const HeldPhotos&) = delete;

    void handOne()
    {
        if (pending_.empty())
            return;
        auto done = std::move(pending_.front().second);
        pending_.pop_front();
        ++handed_;
        done(photo(), std::nullopt);
    }
    int handed() const { return handed_; }

private:
    static const std::string& photo()
    {
        static const std::string bytes = bench::cameraPhoto();
        return bytes;
    }
    std::deque<std::pair<std::string, kit::ImageFetchDone>> pending_;
    int handed_ = 0;
};

// The main thread's time: what frames wait for. The decode threads run beside it.
double mainThreadSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Scrolls the list from the top as the window does, the run loop's own
// event loop running what comes back between frames; the worst frame.
// With `photos`, a held download gets its photo every few frames.
double worstScrollFrame(ui::TableView& table, HeldPhotos* photos)
{
    auto& loop = fnd::RunLoop::main();
    table.setContentOffset({0, 0});
    table.layoutIfNeeded();
    double worst = 0, last = mainThreadSeconds();
    int frame = 0;
    auto timer = fnd::Timer::scheduled(bench::kFrame60Hz, true, [&](fnd::Timer& self) {
        if (photos && frame % kFramesBetweenPhotos == 0)
            photos->handOne();
        table.setContentOffset({0, kScrollStep * (frame + 1)});
        {
            ui::Image shown = render::renderScreen(2);
            benchmark::DoNotOptimize(shown);
        }
        const double now = mainThreadSeconds();
        worst = std::max(worst, now - std::exchange(last, now));
        if (++frame == kScrollFrames) {
            self.invalidate();
            loop.quit();
        }
    });
    loop.exec();
    loop.runUntilIdle();
    return worst;
}

// The list in a window of its own, from empty caches, scrolled once as
// the photos arrive.
class PhotoList {
public:
    PhotoList() : rows_(std::make_shared<PhotoRows>()), table_(ui::TableView::make(ui::Screen::main().bounds()))
    {
        kit::ImageManager::shared().reset();
        kit::ImageCache::shared().clearDisk();
        window_ = ui::Window::make();
        window_->makeKeyAndVisible();
        table_->setDataSource(rows_);
        table_->setDelegate(rows_);
        window_->addSubview(table_);
        HeldPhotos photos;
        worstAsPhotosArrive_ = worstScrollFrame(*table_, &photos);
        arrived_ = photos.handed() >= kListPhotos;
    }
    ~PhotoList() { ui::Application::shared().reset(); }
    PhotoList(const PhotoList&) = delete;
    PhotoList& operator=(const PhotoList&) = delete;

    bool arrived() const { return arrived_; }
    double worstAsPhotosArrive() const { return worstAsPhotosArrive_; }
    double worstFromMemory() { return worstScrollFrame(*table_, nullptr); }

private:
    std::shared_ptr<PhotoRows> rows_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::Window> window_;
    double worstAsPhotosArrive_ = 0;
    bool arrived_ = false;
};

void BM_ListWhilePhotosArrive(benchmark::State& state)
{
    for (auto _ : state) {
        PhotoList list;
        if (!list.arrived())
            state.SkipWithError("fewer photos arrived than the list shows");
        state.SetIterationTime(list.worstAsPhotosArrive());
    }
}
BENCHMARK(BM_ListWhilePhotosArrive)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The reference: the same scroll once the photos are in memory.
void BM_ListPhotosInMemory(benchmark::State& state)
{
    for (auto _ : state) {
        PhotoList list;
        state.SetIterationTime(list.worstFromMemory());
    }
}
BENCHMARK(BM_ListPhotosInMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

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
          bench::benchmarkNamed("BM_GridTile_QImageReader", "QImageReader at the tile's size"), 1.5},
         {"list's worst frame as ten camera photos arrive", "BM_ListWhilePhotosArrive",
          bench::budget(bench::kFrame60Hz, "a 60 Hz frame"), 1.0, true},
         {"list's worst frame as ten camera photos arrive", "BM_ListWhilePhotosArrive",
          bench::benchmarkNamed("BM_ListPhotosInMemory", "the same scroll, the photos in memory"), 1.5, true}});
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return code;
}
