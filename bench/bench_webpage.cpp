// A 200 KB news article with 24 pictures in the web view, on a phone-sized
// key window painted at scale 2 as the screen shows it: from the load to the
// first painted screen (the pictures still on their way), the 24 pictures
// arriving as fast as the page asks for them to the screen painted again,
// and one repaint of the finished page scrolled half-way. Each against its budget: 50 ms to the
// first screen, a 120 Hz frame (8.3 ms) for a repaint. The benchmark shows
// frames as the application's window does, so the whole page waits for the
// frame of its first screen; the load to the whole page laid out and painted
// is printed beside them. Before timing, the first screen is checked against
// the whole page's and both are saved under out/bench/.
//
// First of all, in a process of its own: an article of 40 camera photos
// (4000 x 3000 JPEGs, laid out at the page's width), each delivered as the
// page asks: the photos it shows (against all 40), the photos it fetched
// (against those it shows) and the process's peak memory (against 250 MB).
#include "bench/CameraPhoto.h"
#include "bench/Ratios.h"
#include "bench/Report.h"
#include "bench/SampleTexts.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kit/WebImage.h"
#include "platform/kit/WebView.h"
#include "platform/render/Program.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kPictures = 24;
constexpr std::size_t kArticleBytes = 200 * 1024;

using bench::kSentences;

// A news article as the content service's pages are written: a title,
// headings, paragraphs with the odd link and bold word, and pictures (half
// with their size written, half without, so the page moves when they come).
std::string article()
{
    std::string html = "<html><head><meta charset=\"utf-8\"><title>春茶季特别报道</title><style>"
                       "body{margin:12px;font-size:16px;color:#333}p{line-height:1.6;margin:0 0 12px}"
                       "h2{font-size:19px;color:#111}img{display:block;margin:8px 0}.note{color:#888;font-size:13px}"
                       "</style></head><body><h1>春茶季特别报道：从龙井村到九溪</h1>"
                       "<p class=\"note\">本站记者 2016-05-01 10:00</p>";
    int paragraph = 0;
    int picture = 0;
    const std::size_t pictureEvery = kArticleBytes / (kPictures + 1);
    while (html.size() < kArticleBytes) {
        if (paragraph % 12 == 0)
            html += "<h2>第" + std::to_string(paragraph / 12 + 1) + "部分</h2>";
        html += "<p>";
        for (int s = 0; s < 3; ++s) {
            html += kSentences[(paragraph * 3 + s) % std::size(kSentences)];
            if (s == 1 && paragraph % 5 == 0)
                html += "<a href=\"http://news.example/more/" + std::to_string(paragraph) + "\">阅读原文</a>";
            if (s == 0 && paragraph % 7 == 0)
                html += "<b>编者按</b>";
        }
        html += "</p>";
        ++paragraph;
        if (picture < kPictures && html.size() >= pictureEvery * static_cast<std::size_t>(picture + 1)) {
            html += picture % 2 == 0 ? "<img src=\"pics/" + std::to_string(picture) + ".jpg\" width=\"351\" height=\"234\">"
                                     : "<img src=\"pics/" + std::to_string(picture) + ".jpg\">";
            ++picture;
        }
    }
    return html + "</body></html>";
}

const std::string& articleText()
{
    static const std::string text = article();
    return text;
}

// A 640 x 427 photo as a news picture comes.
std::string pictureBytes(int n)
{
    QImage picture(640, 427, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 640, 427);
    gradient.setColorAt(0, QColor::fromHsv(n * 15 % 360, 140, 220));
    gradient.setColorAt(1, QColor::fromHsv((n * 15 + 120) % 360, 160, 120));
    painter.fillRect(picture.rect(), gradient);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(320, 213), 90 + n, 60 + n);
    painter.end();
    return bench::jpegBytes(picture);
}

// Pictures answer when the benchmark says so, as replies coming in together.
struct HeldPictures {
    std::vector<std::string> bytes;
    std::map<std::string, kit::ImageFetchDone> waiting;

    void install()
    {
        kit::setImageFetcher([this](const std::string& url, kit::ImageFetchDone done) {
            waiting[url] = std::move(done);
            return std::shared_ptr<kit::ImageFetchToken>();
        });
    }
    // Each answer lets the page ask for its next picture: all of them come.
    void deliverAll()
    {
        for (int n = 0; !waiting.empty();) {
            auto all = std::move(waiting);
            waiting.clear();
            for (auto& [url, done] : all)
                done(bytes[static_cast<std::size_t>(n++ % kPictures)], std::nullopt);
        }
    }
    // The page asks for a few of its pictures at once.
    bool asked() const { return waiting.size() == std::min<std::size_t>(kPictures, kit::WebView::kMaxPictureFetches); }
};

struct Stage {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<kit::WebView> view;
    HeldPictures pictures;
    long loads = 0;

    Stage()
    {
        window = ui::Window::make();
        window->makeKeyAndVisible();
        const ui::Rect screen = ui::Screen::main().bounds();
        view = kit::WebView::make({0, ui::Screen::kStatusBarHeight, screen.width(),
                                   screen.height() - ui::Screen::kStatusBarHeight});
        window->addSubview(view);
        for (int i = 0; i < kPictures; ++i)
            pictures.bytes.push_back(pictureBytes(i));
    }

    // A fresh load, up to its first screen: its pictures come from no cache.
    void load()
    {
        kit::resetWebImageForTesting();
        pictures.waiting.clear();
        pictures.install();
        view->loadHTMLString(articleText(), "http://news.example/" + std::to_string(++loads) + "/");
        fnd::RunLoop::main().runUntilIdle();
    }
    // The frame of the first screen shown: the whole page follows.
    static void showWhole()
    {
        fnd::RunLoop::main().frameShown();
        fnd::RunLoop::main().runUntilIdle();
    }
};

// Frames are shown where the benchmark paints them, as in the window.
struct ShownFrames {
    ShownFrames() { fnd::RunLoop::main().setFrameRequester([] {}); }
    ~ShownFrames() { fnd::RunLoop::main().setFrameRequester(nullptr); }
};

Stage* stage = nullptr;

void BM_Article_LoadToFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        stage->load();
        ui::Image shot = render::renderScreen(2);
        benchmark::DoNotOptimize(shot);
        state.PauseTiming();
        Stage::showWhole();
        if (!stage->pictures.asked())
            state.SkipWithError("the page did not ask for its pictures");
        state.ResumeTiming();
    }
}

void BM_Article_LoadToWholePage(benchmark::State& state)
{
    for (auto _ : state) {
        stage->load();
        (void)render::renderScreen(2);
        Stage::showWhole();
        ui::Image shot = render::renderScreen(2);
        benchmark::DoNotOptimize(shot);
    }
}

void BM_Article_PicturesArriveToPaint(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        stage->load();
        (void)render::renderScreen(2);
        Stage::showWhole();
        (void)render::renderScreen(2);
        state.ResumeTiming();
        stage->pictures.deliverAll();
        fnd::RunLoop::main().runUntilIdle();
        ui::Image shot = render::renderScreen(2);
        benchmark::DoNotOptimize(shot);
    }
}

void BM_Article_Repaint(benchmark::State& state)
{
    stage->load();
    Stage::showWhole();
    stage->pictures.deliverAll();
    fnd::RunLoop::main().runUntilIdle();
    if (stage->view->isLoading()) {
        state.SkipWithError("the page did not finish");
        return;
    }
    auto scroll = stage->view->scrollView();
    scroll->setContentOffset({0, stage->view->documentHeight() / 2});
    fnd::RunLoop::main().runUntilIdle();
    for (auto _ : state) {
        ui::Image shot = render::renderScreen(2);
        benchmark::DoNotOptimize(shot);
    }
}

// The first screen as shown before the whole page and after it, saved for
// people to look at: they must be the same pixels, the page no shorter.
std::string checkFirstScreen()
{
    const auto folder = std::filesystem::current_path() / "out" / "bench";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    stage->load();
    const double firstHeight = stage->view->documentHeight();
    const ui::Image first = render::renderScreen(2);
    Stage::showWhole();
    const ui::Image whole = render::renderScreen(2);
    const auto firstPng = first.pngData();
    const auto wholePng = whole.pngData();
    for (auto [name, png] : {std::pair{"article-first-screen.png", &firstPng}, {"article-whole-page.png", &wholePng}})
        if (fnd::writeFileAtomically(folder / name, {reinterpret_cast<const char*>(png->data()), png->size()}))
            std::printf("%s: %s\n", name, (folder / name).c_str());
    if (!stage->pictures.asked())
        return "the whole page did not ask for its pictures";
    if (!(firstHeight > stage->view->bounds().height() && firstHeight < stage->view->documentHeight()))
        return "the first screen was not laid out from a part of the page that fills it";
    if (firstPng != wholePng)
        return "the first screen differs from the whole page's";
    return {};
}

// The camera-photo article: every picture shown, none fetched that is not,
// and its peak memory; false when a figure misses its target.
bool measureCameraArticle()
{
    constexpr int kPhotos = 40;
    auto page = [](int photos) {
        // A photo that does not come takes no room: the height counts those shown.
        std::string html = "<html><head><meta charset=\"utf-8\"><style>body{margin:0 16px;font-size:0;line-height:0}"
                           "img{width:100%}</style></head><body>";
        for (int i = 0; i < photos; ++i)
            html += "<div><img src=\"photos/" + std::to_string(i) + ".jpg\"></div>";
        return html + "</body></html>";
    };
    const std::string photo = bench::cameraPhoto();
    int fetched = 0;
    auto show = [&](int photos) {
        kit::resetWebImageForTesting();
        kit::setImageFetcher([&](const std::string&, kit::ImageFetchDone done) {
            ++fetched;
            fnd::RunLoop::main().post([done = std::move(done), &photo] { done(photo, std::nullopt); });
            return std::shared_ptr<kit::ImageFetchToken>();
        });
        stage->view->loadHTMLString(page(photos), "http://photos.example/" + std::to_string(++stage->loads) + "/");
        for (int round = 0; round < 1000 && stage->view->isLoading(); ++round) {
            fnd::RunLoop::main().frameShown();
            fnd::RunLoop::main().runUntilIdle();
        }
        (void)render::renderScreen(2);
        return stage->view->documentHeight();
    };
    const double one = show(1);
    fetched = 0;
    const double all = show(kPhotos);
    const double peak = bench::peakResidentMB();
    kit::resetWebImageForTesting();
    const double shown = one > 0 ? std::floor(all / one + 0.01) : 0;
    std::printf("camera-photo article: %.0f of %d photos shown, %d fetched, peak %.0f MB\n", shown, kPhotos, fetched,
                peak);
    bool holds = bench::report("40 camera photos in an article, photos not shown", {"", kPhotos - shown, ""},
                               {"one photo", 1, ""}, 0.0);
    holds = bench::report("40 camera photos in an article, fetched", {"", double(fetched), ""}, {"shown", shown, ""}, 1.0) && holds;
    return bench::report("40 camera photos in an article, peak memory", {"", peak, "MB"}, {"budget", 250, "MB"}, 1.0) &&
           holds;
}

int runBenchmarks(int argc, char** argv)
{
    // The painter's helper threads count too.
    for (auto [name, run] : {std::pair{"BM_Article_LoadToFirstPaint", &BM_Article_LoadToFirstPaint},
                             {"BM_Article_LoadToWholePage", &BM_Article_LoadToWholePage},
                             {"BM_Article_PicturesArriveToPaint", &BM_Article_PicturesArriveToPaint},
                             {"BM_Article_Repaint", &BM_Article_Repaint}})
        benchmark::RegisterBenchmark(name, run)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
    // One page's state leads to the next benchmark's: no interleaving.
    return bench::runWithChecks(
        argc, argv,
        {{"200 KB article, load to the first painted screen", "BM_Article_LoadToFirstPaint",
          bench::budget(0.050, "budget"), 1.0},
         {"200 KB article, its 24 pictures arriving to the painted screen", "BM_Article_PicturesArriveToPaint",
          bench::budget(0.050, "budget"), 1.0},
         {"200 KB article, one repaint", "BM_Article_Repaint", bench::budget(1.0 / 120, "120 Hz frame"), 1.0}},
        {.rounds = 5, .interleave = false});
}

} // namespace

int main(int argc, char** argv)
{
    const bool cameraPhotos = argc == 2 && std::string(argv[1]) == "--camera-photos";
    // A filter that does not take the camera-photo article leaves it out.
    bool wanted = true;
    for (int i = 1; i < argc; ++i)
        if (const std::string arg = argv[i]; arg.rfind("--benchmark_filter=", 0) == 0)
            wanted = std::regex_search("BM_Article_CameraPhotos", std::regex(arg.substr(19)));
    if (!cameraPhotos && wanted)
        bench::runInOwnProcess("--camera-photos");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication qt(argc, argv);
    render::configureQt();
    const auto home = std::filesystem::temp_directory_path() / ("plumgrove-bench-webpage-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    fnd::Paths::setHome(home);
    fnd::RunLoop::main().setClock(std::make_shared<fnd::ManualClock>());
    int code = 0;
    {
        ShownFrames frames;
        Stage theStage;
        stage = &theStage;
        if (cameraPhotos) {
            code = measureCameraArticle() ? 0 : 1;
            kit::resetWebImageForTesting();
            stage = nullptr;
            std::error_code ec;
            std::filesystem::remove_all(home, ec);
            return code;
        }
        std::printf("article: %zu bytes, %d pictures\n", articleText().size(), kPictures);
        if (std::string error = checkFirstScreen(); !error.empty()) {
            std::fprintf(stderr, "bench_webpage: %s\n", error.c_str());
            code = 1;
        } else {
            code = runBenchmarks(argc, argv);
        }
        kit::resetWebImageForTesting();
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return code;
}
