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
// First of all, each in a process of its own on the real clock, with the
// sandbox serving in another: articles of 40, 60, 100 and 200 camera photos
// (4000 x 3000 JPEGs of 4 to 5 MB, laid out at the page's width) over a
// slow link, 500 kB/s per connection as a phone's, each opened in the whole
// application and read as a member does: its first screen, a jump to the
// end and back, then down a screen at a time and back to the top, each place
// waited on until every photo lying there shows. Each with the photos it
// showed (against all), its peak memory (against 250 MB) and the photos
// fetched after the member went back (against none). Then the news article
// loaded cold over HTTP five times, with its layouts and painted frames per
// load against their budgets (three layouts: the first screen, the whole
// page, its pictures arrived together; four frames). Last, a 15 MB page of
// paragraphs, far past what a page may cost, from its load to its start laid
// out and painted, against a second.
#include "bench/CameraPhoto.h"
#include "bench/Ratios.h"
#include "bench/Report.h"
#include "bench/SampleTexts.h"
#include "bench/SandboxProcess.h"
#include "bench/Walk.h"

#include "app/partner/ZTWebViewVC.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kit/WebImage.h"
#include "platform/kit/WebView.h"
#include "platform/render/Program.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Application.h"
#include "platform/ui/FrontScreen.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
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
    // Each picture decoded lets the page ask for its next one: all of them
    // come, the page's next ones asked once the loop has taken the decodes.
    void deliverAll()
    {
        for (int n = 0; !waiting.empty();) {
            auto all = std::move(waiting);
            waiting.clear();
            for (auto& [url, done] : all)
                done(bytes[static_cast<std::size_t>(n++ % kPictures)], std::nullopt);
            fnd::RunLoop::main().runUntilSettled();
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
        fnd::RunLoop::main().runUntilSettled();
    }
    // The frame of the first screen shown: the whole page follows.
    static void showWhole()
    {
        fnd::RunLoop::main().frameShown();
        fnd::RunLoop::main().runUntilSettled();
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

// 15 MB of paragraphs, far past what one page may cost: the checks walk it
// up to its bounds and the engine lays out the start they let through.
const std::string& longPageText()
{
    static const std::string text = [] {
        std::string html = "<html><head><title>段落</title></head><body>";
        while (html.size() < (std::size_t{15} << 20))
            html += "<p>竹溪会自营仓发货，七天无理由退换。Free returns within seven days.</p>";
        return html + "</body></html>";
    }();
    return text;
}

void BM_LongPage_LoadToWholePage(benchmark::State& state)
{
    for (auto _ : state) {
        stage->view->loadHTMLString(longPageText(), "http://long.example/");
        fnd::RunLoop::main().runUntilIdle();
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
        fnd::RunLoop::main().runUntilSettled();
        ui::Image shot = render::renderScreen(2);
        benchmark::DoNotOptimize(shot);
    }
}

void BM_Article_Repaint(benchmark::State& state)
{
    stage->load();
    Stage::showWhole();
    stage->pictures.deliverAll();
    fnd::RunLoop::main().runUntilSettled();
    if (stage->view->isLoading()) {
        state.SkipWithError("the page did not finish");
        return;
    }
    auto scroll = stage->view->scrollView();
    scroll->setContentOffset({0, stage->view->documentHeight() / 2});
    fnd::RunLoop::main().runUntilSettled();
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

// ---- Over the sandbox, on the real clock ----

constexpr const char* kDataEnv = "PLUMGROVE_BENCH_WEBPAGE_DATA";
constexpr int kDistinctPhotos = 4;
// The photo articles, each read in a process of its own.
constexpr std::array<int, 4> kArticlePhotos{40, 60, 100, 200};
constexpr double kSlowLinkRate = 500; // kB/s per connection
constexpr double kPeakBudgetMB = 250;

// A 4000 x 3000 camera photo with a photo's grain, so it weighs what one does.
std::string grainyPhoto(int n)
{
    QImage picture(4000, 3000, QImage::Format_RGB32);
    {
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, 4000, 3000);
        gradient.setColorAt(0, QColor::fromHsv((100 + n * 70) % 360, 140, 220));
        gradient.setColorAt(1, QColor::fromHsv((220 + n * 70) % 360, 160, 120));
        painter.fillRect(picture.rect(), gradient);
        painter.setBrush(Qt::white);
        for (int i = 0; i < 40; ++i)
            painter.drawEllipse(QPointF(100 * i, 75 * i + 300 * n), 200 + 10 * i, 150);
    }
    std::uint32_t seed = 2463534242u + static_cast<std::uint32_t>(n);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            const int grain = static_cast<int>(seed % 73) - 36;
            const QRgb c = line[x];
            auto channel = [grain](int v) { return std::clamp(v + grain, 0, 255); };
            line[x] = qRgb(channel(qRed(c)), channel(qGreen(c)), channel(qBlue(c)));
        }
    }
    return bench::jpegBytes(picture);
}

std::string photoPage(int photos)
{
    // A photo that does not come takes no room: the height counts those shown.
    std::string html = "<html><head><meta charset=\"utf-8\"><style>body{margin:0 16px;font-size:0;line-height:0}"
                       "img{width:100%}</style></head><body>";
    for (int i = 0; i < photos; ++i)
        html += "<div><img src=\"../images/photos/" + std::to_string(i) + ".jpg\"></div>";
    return html + "</body></html>";
}

// The sample data with the photo articles and the news article beside it;
// false when it could not be made.
bool makeData(const std::filesystem::path& data)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::copy(sandbox::Sandbox::defaultDataDir(), data, fs::copy_options::recursive, ec);
    fs::create_directories(data / "images" / "photos", ec);
    fs::create_directories(data / "pages" / "pics", ec);
    if (ec)
        return false;
    auto write = [](const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    };
    bool made = write(data / "pages" / "article.html", articleText());
    for (int photos : kArticlePhotos)
        made = made && write(data / "pages" / ("photos" + std::to_string(photos) + ".html"), photoPage(photos));
    for (int i = 0; i < kPictures && made; ++i)
        made = write(data / "pages" / "pics" / (std::to_string(i) + ".jpg"), stage->pictures.bytes[std::size_t(i)]);
    std::size_t weight = 0;
    for (int n = 0; n < kDistinctPhotos && made; ++n) {
        const fs::path first = data / "images" / "photos" / (std::to_string(n) + ".jpg");
        const std::string bytes = grainyPhoto(n);
        weight += bytes.size();
        made = write(first, bytes);
        for (int i = n + kDistinctPhotos; i < kArticlePhotos.back() && made; i += kDistinctPhotos) {
            fs::create_hard_link(first, data / "images" / "photos" / (std::to_string(i) + ".jpg"), ec);
            made = !ec;
        }
    }
    std::printf("camera photos: 4000 x 3000 JPEGs of %.1f MB on average\n", double(weight) / kDistinctPhotos / 1e6);
    return made;
}

// The window as the application runs it on the real clock: a frame each
// 60th of a second when the page changed or something asked for one.
class RealFrames {
public:
    explicit RealFrames(kit::WebView& view) : view_(view)
    {
        for (const auto& v : view.scrollView()->subviews())
            if (std::string_view(v->className()) == "WebDocumentView")
                document_ = v;
        fnd::RunLoop::main().setFrameRequester([this] { asked_ = true; });
    }
    ~RealFrames() { fnd::RunLoop::main().setFrameRequester(nullptr); }
    RealFrames(const RealFrames&) = delete;
    RealFrames& operator=(const RealFrames&) = delete;

    // Runs frames until `done` or `seconds` pass; false when time ran out.
    bool runUntil(const std::function<bool()>& done, double seconds)
    {
        auto& loop = fnd::RunLoop::main();
        const double end = loop.now() + seconds;
        double next = loop.now();
        while (!done()) {
            if (loop.now() > end)
                return false;
            next += 1.0 / 60;
            loop.runUntil([&] { return loop.now() >= next; }, std::max(0.0, next - loop.now()) + 0.001);
            if (asked_ || changed()) {
                (void)render::renderScreen(2);
                ++painted;
                asked_ = false;
                loop.frameShown();
            }
        }
        return true;
    }
    // The page's layouts so far (each marks its view for drawing once).
    unsigned layouts() const { return document_ ? document_->displayGeneration() : 0; }
    int painted = 0;

private:
    bool changed()
    {
        const auto state = std::pair{layouts(), view_.scrollView()->contentOffset().y};
        return std::exchange(seen_, state) != state;
    }
    kit::WebView& view_;
    std::shared_ptr<ui::View> document_;
    std::pair<unsigned, double> seen_{};
    bool asked_ = false;
};

// The sandbox of the data the parent made, its photos over a slow link.
struct Server {
    std::filesystem::path settings;
    std::unique_ptr<bench::SandboxProcess> process;
    std::string base; // ".../community/"

    explicit Server(const std::filesystem::path& home)
        : settings(home / "sandbox-settings.json"),
          process(std::make_unique<bench::SandboxProcess>(
              settings, std::getenv(kDataEnv),
              std::vector<std::string>{"community:GET:images/photos/*=slow:" + std::to_string(int(kSlowLinkRate))}))
    {
        std::ifstream in(settings);
        const sandbox::Json json = sandbox::Json::parse(in, nullptr, false);
        if (process->ready() && json.is_object())
            base = json.value("community_url", "");
    }
};

// The pictures lying in the page's view: each arrived one has its box, each
// other its line's few points.
std::vector<kit::WebView::PictureState> inView(const kit::WebView& view)
{
    const double top = view.scrollView()->contentOffset().y, bottom = top + view.bounds().height();
    std::vector<kit::WebView::PictureState> shown;
    for (auto& picture : view.pictureStates())
        if (picture.bottom >= top && picture.top <= bottom)
            shown.push_back(std::move(picture));
    return shown;
}

// A photo article over the slow link in the whole application, as a member
// reads it: its first screen, a jump to the end and back, then down a
// screen at a time to the end and back to the top, each place waited on
// until every photo lying there shows; then the member goes back. False
// when a figure misses its target.
bool measureSlowArticle(const std::filesystem::path& home, int photos)
{
    const std::string label = std::to_string(photos) + " camera photos over a slow link, read down and back";
    Server server(home);
    if (server.base.empty() || !bench::applySandboxSettings(server.settings)) {
        bench::reportMissing(label, "the sandbox did not start", 0.0);
        return false;
    }
    bench::launchApp();
    int fetched = 0;
    kit::setImageFetcher([&fetched](const std::string& url, kit::ImageFetchDone done) {
        fetched += url.find("/photos/") != std::string::npos;
        return kit::defaultImageFetcher()(url, std::move(done));
    });
    auto front = ui::frontViewController();
    auto navigation = front ? front->navigationController() : nullptr;
    if (!navigation) {
        bench::reportMissing(label, "the application shows no screen stack", 0.0);
        return false;
    }
    // The application at rest before the article, for the peak beside it.
    {
        const auto none = kit::WebView::make(); // no page: the frames are the application's
        RealFrames settle(*none);
        settle.runUntil([] { return false; }, 2);
    }
    const double before = bench::peakResidentMB();
    auto screen = std::make_shared<ZTWebViewVC>();
    screen->setShowTitle("图集");
    screen->setShowURL(server.base + "pages/photos" + std::to_string(photos) + ".html");
    navigation->pushViewController(screen, false);
    fnd::RunLoop::main().runUntilSettled();
    if (!screen->webView()) {
        bench::reportMissing(label, "the article did not open", 0.0);
        return false;
    }
    kit::WebView& view = *screen->webView();
    RealFrames frames(view);
    const auto start = std::chrono::steady_clock::now();
    std::set<std::string> seen; // photos shown while they lay in view
    std::size_t mostBytes = 0;  // decoded for the page at once
    // The most resident memory seen at a frame, and the pictures then on their way.
    double mostResident = 0;
    std::size_t loadsThen = 0, cachedThen = 0;
    // Until every photo lying in view shows; false when none came for a long while.
    auto showsAll = [&] {
        constexpr double kPatience = 120; // seconds
        return frames.runUntil(
            [&] {
                mostBytes = std::max(mostBytes, view.decodedPictureBytes());
                if (const double resident = bench::residentMB(); resident > mostResident) {
                    mostResident = resident;
                    loadsThen = kit::ImageManager::shared().runningDownloads();
                    cachedThen = kit::ImageCache::shared().memoryBytes();
                }
                const auto shown = inView(view);
                const bool all = !shown.empty() && std::all_of(shown.begin(), shown.end(), [](const auto& p) {
                    return p.decoded;
                });
                if (all)
                    for (const auto& p : shown)
                        seen.insert(p.url);
                return all;
            },
            kPatience);
    };
    auto scroll = view.scrollView();
    auto scrollTo = [&](double y) {
        const double bottom = std::max(0.0, scroll->contentSize().height - scroll->bounds().height());
        scroll->setContentOffset({0, std::clamp(y, 0.0, bottom)});
    };
    // Scrolls to `y` and waits there; false, with where it stalled, when a photo did not come.
    const char* stalled = "";
    auto readAt = [&](double y, const char* place) {
        scrollTo(y);
        if (!showsAll())
            stalled = place;
        return !*stalled;
    };
    bool read = frames.runUntil([&] { return view.documentHeight() > 0; }, 60) && readAt(0, "the first screen") &&
                readAt(1e9, "the end") && readAt(0, "the top, back from the end");
    while (read && scroll->contentOffset().y + scroll->bounds().height() < scroll->contentSize().height - 1)
        read = readAt(scroll->contentOffset().y + scroll->bounds().height(), "a screen reading down");
    read = read && readAt(0, "the top, back from reading");
    if (!read && !*stalled)
        stalled = "the page's load";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double peak = bench::peakResidentMB();
    const int fetchedReading = fetched;

    // The member goes back: nothing more of the article is fetched.
    navigation->popViewController(false);
    frames.runUntil([] { return false; }, 3);
    const int fetchedAfter = fetched - fetchedReading;

    std::printf("%s: %zu of %d shown in %.0f s%s%s, %d fetched, at most %.1f MB decoded for the page at once, "
                "%d fetched after the member left, peak %.0f MB (%.0f MB before the article; at most %.0f MB at a frame, "
                "with %zu pictures on their way and %.0f MB in the memory cache)\n",
                label.c_str(), seen.size(), photos, seconds, read ? "" : ", stalled at ", stalled, fetchedReading,
                double(mostBytes) / (1 << 20), fetchedAfter, peak, before, mostResident, loadsThen,
                double(cachedThen) / (1 << 20));
    bool holds = bench::report(label + ", photos not shown", {"", double(photos) - double(seen.size()), ""},
                               {"one photo", 1, ""}, 0.0);
    holds = bench::report(label + ", photos fetched after the member left", {"", double(fetchedAfter), ""},
                          {"one photo", 1, ""}, 0.0) &&
            holds;
    return bench::report(label + ", peak memory", {"", peak, "MB"}, {"budget", kPeakBudgetMB, "MB"}, 1.0) && holds;
}

// The news article loaded cold over HTTP: its layouts and painted frames
// per load; false when a figure misses its budget.
bool measureColdArticle(const std::filesystem::path& home)
{
    constexpr int kLoads = 5;
    const std::string label = "200 KB article with 24 pictures loaded cold over HTTP";
    Server server(home);
    if (server.base.empty()) {
        bench::reportMissing(label, "the sandbox did not start", 0.0);
        return false;
    }
    kit::WebView& view = *stage->view;
    RealFrames frames(view);
    unsigned layouts = 0;
    int painted = 0;
    for (int load = 0; load < kLoads; ++load) {
        kit::resetWebImageForTesting();
        frames.runUntil([] { return false; }, 0.1);
        const unsigned before = frames.layouts();
        frames.painted = 0;
        view.loadRequest(server.base + "pages/article.html?load=" + std::to_string(load));
        if (!frames.runUntil([&] { return !view.isLoading(); }, 60)) {
            bench::reportMissing(label, "a load did not finish", 0.0);
            return false;
        }
        // Anything the page does after it finished counts too.
        frames.runUntil([] { return false; }, 0.5);
        layouts += frames.layouts() - before;
        painted += frames.painted;
    }
    std::printf("%s: %.1f layouts and %.1f painted frames per load\n", label.c_str(), double(layouts) / kLoads,
                double(painted) / kLoads);
    bool holds = bench::report(label + ", layouts per load", {"", double(layouts) / kLoads, ""},
                               {"first screen, whole page, its pictures", 3, ""}, 1.0);
    return bench::report(label + ", painted frames per load", {"", double(painted) / kLoads, ""},
                         {"budget", 4, ""}, 1.0) &&
           holds;
}

int runBenchmarks(int argc, char** argv)
{
    // The painter's helper threads count too.
    for (auto [name, run] : {std::pair{"BM_Article_LoadToFirstPaint", &BM_Article_LoadToFirstPaint},
                             {"BM_Article_LoadToWholePage", &BM_Article_LoadToWholePage},
                             {"BM_Article_PicturesArriveToPaint", &BM_Article_PicturesArriveToPaint},
                             {"BM_Article_Repaint", &BM_Article_Repaint},
                             {"BM_LongPage_LoadToWholePage", &BM_LongPage_LoadToWholePage}})
        benchmark::RegisterBenchmark(name, run)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
    // One page's state leads to the next benchmark's: no interleaving.
    return bench::runWithChecks(
        argc, argv,
        {{"200 KB article, load to the first painted screen", "BM_Article_LoadToFirstPaint",
          bench::budget(0.050, "budget"), 1.0},
         {"200 KB article, its 24 pictures arriving to the painted screen", "BM_Article_PicturesArriveToPaint",
          bench::budget(0.050, "budget"), 1.0},
         {"200 KB article, one repaint", "BM_Article_Repaint", bench::budget(1.0 / 120, "120 Hz frame"), 1.0},
         {"15 MB page, load to its start laid out and painted", "BM_LongPage_LoadToWholePage",
          bench::budget(1.0, "a second"), 1.0}},
        {.rounds = 5, .interleave = false});
}

// The figures measured in processes of their own: the flag each runs with.
const std::pair<const char*, const char*> kOwnProcesses[] = {
    {"--slow-article=40", "BM_Article_SlowLinkPhotos"},
    {"--slow-article=60", "BM_Article_SlowLinkPhotos"},
    {"--slow-article=100", "BM_Article_SlowLinkPhotos"},
    {"--slow-article=200", "BM_Article_SlowLinkPhotos"},
    {"--cold-article", "BM_Article_ColdOverHTTP"},
};

// Each figure measured apart; false when one missed its target or its process failed.
bool measureApart(int argc, char** argv, const std::filesystem::path& home)
{
    // A filter that does not take a figure leaves it out.
    std::vector<const char*> flags;
    for (const auto& [flag, name] : kOwnProcesses) {
        bool wanted = true;
        for (int i = 1; i < argc; ++i)
            if (const std::string arg = argv[i]; arg.rfind("--benchmark_filter=", 0) == 0)
                wanted = std::regex_search(name, std::regex(arg.substr(19)));
        if (wanted)
            flags.push_back(flag);
    }
    if (flags.empty())
        return true;
    const auto data = home / "data";
    if (!makeData(data)) {
        bench::reportMissing("articles over the sandbox", "their data could not be made", 0.0);
        return false;
    }
    ::setenv(kDataEnv, data.c_str(), 1);
    bool holds = true;
    for (const char* flag : flags) {
        // 1: a figure missed its target, and said so.
        if (const int status = bench::runInOwnProcess(flag); status != 0) {
            holds = false;
            if (status != 1)
                bench::reportMissing(flag, "its process failed (" + std::to_string(status) + ")", 0.0);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return holds;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc == 2 ? argv[1] : "";
    const bool apart = std::any_of(std::begin(kOwnProcesses), std::end(kOwnProcesses),
                                   [&](const auto& p) { return mode == p.first; });
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication qt(argc, argv);
    render::configureQt();
    const auto home = std::filesystem::temp_directory_path() / ("plumgrove-bench-webpage-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    fnd::Paths::setHome(home);
    // The figures over the sandbox run on the real clock, as the application does.
    if (!apart)
        fnd::RunLoop::main().setClock(std::make_shared<fnd::ManualClock>());
    int code = 0;
    {
        ShownFrames frames;
        const int photos = mode.rfind("--slow-article=", 0) == 0 ? std::atoi(mode.c_str() + 15) : 0;
        if (photos > 0) {
            // The whole application, its window the key window.
            code = measureSlowArticle(home, photos) ? 0 : 1;
            ui::Application::shared().terminate();
            fnd::RunLoop::main().runUntilSettled();
        } else {
            Stage theStage;
            stage = &theStage;
            if (apart) {
                code = measureColdArticle(home) ? 0 : 1;
            } else {
                if (!measureApart(argc, argv, home))
                    code = 1;
                std::printf("article: %zu bytes, %d pictures\n", articleText().size(), kPictures);
                if (std::string error = checkFirstScreen(); !error.empty()) {
                    std::fprintf(stderr, "bench_webpage: %s\n", error.c_str());
                    code = 1;
                } else if (const int benchmarks = runBenchmarks(argc, argv); benchmarks != 0) {
                    code = benchmarks;
                }
            }
            stage = nullptr;
        }
        kit::resetWebImageForTesting();
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return code;
}
