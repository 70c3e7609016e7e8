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
//
// And the same list dragged through the phone's window as a member drags it:
// mouse moves posted to the window 60 times a second, as the display sends
// them, the application's event loop running everything; each move timed on
// the wall clock from when it was due until the window has painted the
// frame that shows it, its worst and median against one and two 60 Hz
// frames.
#include "bench/CameraPhoto.h"
#include "bench/Ratios.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kit/WebImage.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/render/Program.h"
#include "platform/render/Renderer.h"
#include "platform/render/Simulator.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/PhotoGridView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "sandbox/Sandbox.h"

#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWindow>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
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

// Where the list's photos come from: held downloads, or a server's folder.
std::string& photoAddresses()
{
    static std::string base = "http://photos.bench/";
    return base;
}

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
        kit::setImageWithURL(*photo, photoAddresses() + "IMG_" + std::to_string(index.row % kListPhotos) + ".jpg");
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
        photo(); // made before the clock runs, not in the first frame that hands it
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
    loop.runUntilSettled();
    return worst;
}

// The list in a window of its own, from empty caches.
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
    }
    ~PhotoList() { ui::Application::shared().reset(); }
    PhotoList(const PhotoList&) = delete;
    PhotoList& operator=(const PhotoList&) = delete;

    // Scrolled once as the photos arrive: the worst frame; false when fewer arrived than the list shows.
    bool scrollAsPhotosArrive(double& worst)
    {
        HeldPhotos photos;
        worst = worstScrollFrame(*table_, &photos);
        return photos.handed() >= kListPhotos;
    }
    double worstFromMemory() { return worstScrollFrame(*table_, nullptr); }
    ui::TableView& table() { return *table_; }

private:
    std::shared_ptr<PhotoRows> rows_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::Window> window_;
};

void BM_ListWhilePhotosArrive(benchmark::State& state)
{
    for (auto _ : state) {
        PhotoList list;
        double worst = 0;
        if (!list.scrollAsPhotosArrive(worst))
            state.SkipWithError("fewer photos arrived than the list shows");
        state.SetIterationTime(worst);
    }
}
BENCHMARK(BM_ListWhilePhotosArrive)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The reference: the same scroll once the photos are in memory.
void BM_ListPhotosInMemory(benchmark::State& state)
{
    for (auto _ : state) {
        PhotoList list;
        double worst = 0;
        list.scrollAsPhotosArrive(worst);
        state.SetIterationTime(list.worstFromMemory());
    }
}
BENCHMARK(BM_ListPhotosInMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- the list dragged through the window

using WallClock = std::chrono::steady_clock;

// Each move's wall time to its frame, over every round of a benchmark.
std::map<std::string, std::vector<double>>& moveLatencies()
{
    static std::map<std::string, std::vector<double>> latencies;
    return latencies;
}

// Counts the mouse moves that reach the window: a frame painted after one shows it.
class MovesSeen : public QObject {
public:
    std::size_t count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove)
            ++count;
        return false;
    }
};

QWindow* phoneWindow()
{
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->title() == QStringLiteral("plumgrove"))
            return w;
    return nullptr;
}

// A finger drags the list up from near the screen's foot, a move posted to
// the window every 60th of a second on the wall clock; with `photos`, a held
// download gets its photo every few moves. The application's event loop runs
// all the while. Each move's wall time from when it was due to the end of
// the first frame painted after the window took it: main-thread work that
// holds a move back (the photo handed over before it, a frame running late)
// counts in it. Empty when no window shows.
std::vector<double> dragThroughWindow(render::Simulator& simulator, ui::TableView& table, HeldPhotos* photos)
{
    auto& loop = fnd::RunLoop::main();
    table.setContentOffset({0, 0});
    QWindow* window = phoneWindow();
    if (!window)
        return {};
    const double zoom = window->width() / ui::Screen::main().bounds().width();
    const double x = ui::Screen::main().bounds().width() / 2, startY = ui::Screen::main().bounds().height() - 40;
    auto post = [&](QEvent::Type type, double y) {
        const QPointF at(x * zoom, y * zoom);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QCoreApplication::postEvent(window, new QMouseEvent(type, at, window->mapToGlobal(at), button, held, Qt::NoModifier));
    };
    MovesSeen seen;
    window->installEventFilter(&seen);
    std::vector<WallClock::time_point> due; // of each move posted
    std::vector<double> latencies;
    bool released = false;
    simulator.setFrameObserver([&] {
        const auto now = WallClock::now();
        while (latencies.size() < seen.count)
            latencies.push_back(std::chrono::duration<double>(now - due[latencies.size()]).count());
        if (released && latencies.size() == due.size())
            loop.quit();
    });
    post(QEvent::MouseButtonPress, startY);
    const auto start = WallClock::now();
    int move = 0;
    QTimer ticker;
    ticker.setSingleShot(true);
    ticker.setTimerType(Qt::PreciseTimer);
    // Each move at its own instant from the start, however late the last one came.
    auto dueOf = [&](int nth) {
        return start +
               std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(bench::kFrame60Hz * nth));
    };
    auto next = [&] {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(dueOf(move + 1) - WallClock::now()).count();
        ticker.start(static_cast<int>(std::max<long long>(0, wait)));
    };
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (photos && move % kFramesBetweenPhotos == 0)
            photos->handOne();
        ++move;
        due.push_back(dueOf(move));
        post(QEvent::MouseMove, startY - kScrollStep * move);
        if (move < kScrollFrames) {
            next();
            return;
        }
        post(QEvent::MouseButtonRelease, startY - kScrollStep * move);
        released = true;
    });
    next();
    QTimer giveUp; // a frame that never comes ends the round
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] { loop.quit(); });
    giveUp.start(static_cast<int>(kScrollFrames * bench::kFrame60Hz * 1000) + 10000);
    loop.exec();
    simulator.setFrameObserver({});
    window->removeEventFilter(&seen);
    loop.runUntilSettled();
    if (latencies.size() < due.size())
        return {};
    return latencies;
}

// The figure the run's table shows for a round: its worst move.
void dragRound(benchmark::State& state, const std::string& name, bool photosArrive)
{
    for (auto _ : state) {
        PhotoList list;
        double worst = 0;
        if (!photosArrive)
            list.scrollAsPhotosArrive(worst); // in memory before the drag
        render::Simulator simulator(std::filesystem::temp_directory_path());
        simulator.show();
        HeldPhotos photos;
        const auto latencies = dragThroughWindow(simulator, list.table(), photosArrive ? &photos : nullptr);
        if (latencies.empty()) {
            state.SkipWithError("the window did not show every move");
            continue;
        }
        if (photosArrive && photos.handed() < kListPhotos)
            state.SkipWithError("fewer photos arrived than the list shows");
        auto& all = moveLatencies()[name];
        all.insert(all.end(), latencies.begin(), latencies.end());
        state.SetIterationTime(*std::max_element(latencies.begin(), latencies.end()));
    }
}

void BM_WindowDragWhilePhotosArrive(benchmark::State& state) { dragRound(state, "arriving", true); }
BENCHMARK(BM_WindowDragWhilePhotosArrive)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_WindowDragPhotosInMemory(benchmark::State& state) { dragRound(state, "in memory", false); }
BENCHMARK(BM_WindowDragPhotosInMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Writes and syncs a large file over and over beside the application's
// home while it lives: a disk another program keeps busy.
class BusyDisk {
public:
    explicit BusyDisk(std::filesystem::path file) : file_(std::move(file)), thread_([this] { run(); }) {}
    ~BusyDisk()
    {
        stop_ = true;
        thread_.join();
        std::error_code ec;
        std::filesystem::remove(file_, ec);
    }
    BusyDisk(const BusyDisk&) = delete;
    BusyDisk& operator=(const BusyDisk&) = delete;

private:
    void run()
    {
        const std::string block(std::size_t{4} << 20, 'x');
        while (!stop_) {
            FILE* out = std::fopen(file_.c_str(), "wb");
            if (!out)
                return;
            for (int i = 0; i < 16 && !stop_; ++i) {
                std::fwrite(block.data(), 1, block.size(), out);
                std::fflush(out);
                ::fsync(fileno(out));
            }
            std::fclose(out);
        }
    }
    std::filesystem::path file_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// One exchange with the server, however it is answered; false when it never ends.
bool exchangeOnce(const std::string& url)
{
    auto& loop = fnd::RunLoop::main();
    auto manager = net::HTTPSessionManager::create();
    bool done = false;
    manager->GET(url, nullptr, [&](net::JsonValue) { done = true; }, [&](const fnd::Error&) { done = true; });
    loop.runUntil([&] { return done; });
    return done;
}

// The list dragged while its camera photos (the 12-megapixel photo's file,
// several MB each) come over the application's own downloads from a
// loopback server at 1 MB/s each, the disk kept busy meanwhile: every part,
// version and copy the photos need is made where input never waits.
void BM_WindowDragWhilePhotosDownload(benchmark::State& state)
{
    // The photo with a camera's 6 MB, its metadata padded out in comments.
    auto photo = std::make_shared<std::string>(*fnd::readFile(photoPath()));
    for (std::string comment(65533, ' '); photo->size() < (std::size_t{6} << 20);)
        photo->insert(2, "\xFF\xFE\xFF\xFF" + comment);
    for (auto _ : state) {
        sandbox::Sandbox server;
        if (!server.start()) {
            state.SkipWithError("no server");
            break;
        }
        server.route(sandbox::Service::Community, "GET", "photos/*", [photo](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
            auto reply = sandbox::Reply::text(*photo, "image/jpeg");
            reply.headers = {{"ETag", "\"photo\""}};
            return reply;
        });
        server.injectFault("community:GET:photos/*=slow:1000");
        photoAddresses() = server.baseURL(sandbox::Service::Community) + "photos/";
        kit::setImageFetcher({});
        // A member's topic comes over the transport before its photos do, so the
        // transport is loaded by the drag, as the application loads it at launch.
        if (!exchangeOnce(server.baseURL(sandbox::Service::Community) + "topic")) {
            state.SkipWithError("the launch's exchange did not end");
            break;
        }
        {
            PhotoList list;
            BusyDisk busy(fnd::Paths::caches() / "busy-disk");
            render::Simulator simulator(std::filesystem::temp_directory_path());
            simulator.show();
            const auto latencies = dragThroughWindow(simulator, list.table(), nullptr);
            if (latencies.empty()) {
                state.SkipWithError("the window did not show every move");
            } else {
                auto& all = moveLatencies()["downloading over a busy disk"];
                all.insert(all.end(), latencies.begin(), latencies.end());
                state.SetIterationTime(*std::max_element(latencies.begin(), latencies.end()));
            }
            kit::ImageManager::shared().reset();
        }
        photoAddresses() = "http://photos.bench/";
        server.stop();
    }
}
BENCHMARK(BM_WindowDragWhilePhotosDownload)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

double percentile(std::vector<double> v, double at)
{
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(std::lround(at * static_cast<double>(v.size() - 1)))];
}

// Every move of every round: the worst and the median, against the frames.
void reportDrags()
{
    for (const auto& [name, all] : moveLatencies()) {
        if (all.empty())
            continue;
        const std::string label = "move to its frame, list dragged in the window, photos " + name;
        std::printf("%s: %zu moves\n", label.c_str(), all.size());
        bench::report(label + ", worst", {{}, percentile(all, 1)}, {"two 60 Hz frames", 2 * bench::kFrame60Hz}, 1.0);
        bench::report(label + ", median", {{}, percentile(all, 0.5)}, {"a 60 Hz frame", bench::kFrame60Hz}, 1.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication qt(argc, argv);
    render::configureQt();
    const auto folder = std::filesystem::temp_directory_path() / ("plumgrove-bench-photo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // A home of its own: another run beside it (the previous build's, or the
    // same bench) would otherwise find this run's photos in the shared disk
    // cache, or lose them to its clearing, and ask fewer downloads.
    fnd::Paths::setHome(folder / "home");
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
    reportDrags();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return code;
}
