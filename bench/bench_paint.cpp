// Full-screen paint at scale 2 (status bar included, as renderScreen paints
// for the window and the snapshots) of every tab, the side menu and the
// heavy screens, each with the sandbox's replies and pictures arrived. The
// application runs as the tour runs it: a sandbox on loopback (in a process
// of its own, so that the process time measured is the application's), the
// members' road walked by the automation driver on a manual clock. Before a
// screen is timed its replies and downloads have ended, the texts it must
// show are checked, and its frame is saved as a PNG under out/bench/ for
// people to look at.
//
// Frames: while the road is walked, frames are painted as the window paints
// them (every 16 ms of the clock while something moves, every third tick
// otherwise, and when work waiting for a frame asks for one), through the
// transitions and the pictures' arrival. Each frame's CPU time on the
// threads it waits for (the main thread and Qt's pool; decoding and the
// network run beside it) counts for the stop being walked to: its first, its second and its worst
// frame, and its worst frame with the work it lets run after it (kept
// copies, layouts waiting for a frame), each against a 60 Hz frame: that
// work delays the next frame as much as painting does. Beside each, the
// same frame's wall-clock time, against a 60 Hz frame too: a frame that
// waits for another thread costs no CPU time while the member waits for it
// all the same (on a busy machine the wall clock also counts the time the
// frame's threads were not given a core). A stop reached with
// fewer than two frames painted on its way is not measured and fails. The
// caches are as the application has
// them when it gets there, so each round is a walk of the road of its own:
// the first in this process, the others in fresh ones (the program runs
// itself with kWalkFlag).
//
// Repaints of a screen at rest are timed against the sign-in screen painted
// in the same round, one beside the other, and against half a 60 Hz frame.
#include "bench/PoolThreads.h"
#include "bench/Ratios.h"
#include "bench/SandboxProcess.h"
#include "bench/Walk.h"

#include "app/AppEntry.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kit/WebImage.h"
#include "platform/kit/WebView.h"
#include "platform/net/Reachability.h"
#include "platform/render/Automation.h"
#include "platform/render/Program.h"
#include "platform/render/Renderer.h"
#include "platform/render/internal/Painter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/QtBridge.h"


#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

// A frame's CPU time is the main thread's and Qt's pool's, to which the
// painter hands large fills and scalings. Pictures decode and replies arrive
// on threads of their own that run beside the frames, as on the phone; they
// are not the frame's.
using bench::FrameThreads;

enum class Kind { Reference, Tab, Heavy };

// Stops along the road, in the order the road reaches them; each script
// leads from the previous stop. `shows` are targets (texts or #identifiers)
// the screen must show when it is painted; `page`, the title of the page a
// web view on it must have loaded whole.
struct Stop {
    const char* name;
    Kind kind;
    const char* script;
    std::vector<const char*> shows;
    const char* page = nullptr;
};

const std::vector<Stop>& stops()
{
    static const std::vector<Stop> list = {
        {"sign-in", Kind::Reference, "wait 1\nwaitfor #loginButton\n", {"#loginButton", "#accountTxtField"}},
        {"home-tab", Kind::Tab,
         "tap #accountTxtField\ntype zhuying_qf\ntap #passwordTxtField\ntype Bamboo2016\nkey return\n"
         "waitfor \"热门话题\" 20\n",
         {"热门话题", "今年的明前龙井到了，分享几张开汤图"}},
        {"topic-detail", Kind::Heavy,
         "tap \"今年的明前龙井到了，分享几张开汤图\"\nwaitfor \"话题\"\nwait 2\nscroll down\nwait 2\n",
         {"#floorImage1"}},
        {"side-menu", Kind::Tab, "tap #backButton\nwait 1\ntap #userButton\nwait 0.5\n", {"最新资讯"}},
        {"news-article", Kind::Heavy,
         "tap \"最新资讯\"\nwaitfor \"竹溪会周年庆：签到七天送定制茶具\"\ntap \"竹溪会周年庆：签到七天送定制茶具\"\nwait 2\n",
         {"最新资讯"},
         "竹溪会周年庆：签到七天送定制茶具"},
        {"messages-tab", Kind::Tab, "tap #backButton\nwait 2\ntap #backButton\nwait 1\ntap \"消息\"\nwait 1\n",
         {"松间明月", "梅子黄时雨"}},
        {"community-tab", Kind::Tab, "tap \"社区\"\nwait 1\n", {"茶友会", "美食厨房"}},
        {"store-tab", Kind::Tab, "tap \"商城\"\nwaitfor \"vivu\"\n", {"vivu"}},
        {"cart", Kind::Heavy, "tap #storeCart\nwaitfor #cartTable\n", {"#cartTable"}},
        {"goods", Kind::Heavy,
         "tap #backButton\nwaitfor \"vivu\"\nscroll down\ntap \"真无线耳机\"\nwaitfor \"商品详情\"\nwait 2\n",
         {"商品详情", "立即购买"}},
        {"order-confirmation", Kind::Heavy,
         "tap \"立即购买\"\nwait 1\ntap \"雅黑\"\ntap \"确定\"\nwaitfor \"提交订单\"\nwait 1\n", {"确认订单", "提交订单"}},
        {"cloudbuy-detail", Kind::Heavy, "open ZTCloudbuyDetailVC good_id=cg01\nwaitfor \"云购详情\"\nwait 2\n",
         {"云购详情"}},
        {"partner-home", Kind::Heavy, "open HomeViewController Home\nwaitfor \"墨维港湾\"\nwait 2\n", {"墨维港湾"}},
    };
    return list;
}

std::filesystem::path snapshotFolder() { return std::filesystem::current_path() / "out" / "bench"; }

// The process's CPU time in seconds.
double processSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Which frame of a stop's walk a figure is.
enum class Which { First, Second, Worst, WorstWithWork };
constexpr Which kWhich[] = {Which::First, Which::Second, Which::Worst, Which::WorstWithWork};
const char* whichName(Which w)
{
    switch (w) {
    case Which::First:
        return "first";
    case Which::Second:
        return "second";
    case Which::Worst:
        return "worst";
    case Which::WorstWithWork:
        return "worst+work";
    }
    return "";
}

// How a frame's time is read: CPU time on the threads it waits for, or the wall clock.
enum class Reading { Cpu, Wall };
constexpr Reading kReadings[] = {Reading::Cpu, Reading::Wall};

// A frame: its paint, and the paint with the work it let run after it, by Reading.
struct Frame {
    double paint[2] = {};
    double withWork[2] = {};
    std::uint64_t serial = 0;
};

// What one walk of the road timed on the way to a stop.
struct StopFrames {
    std::size_t count = 0; // frames painted
    double figures[2][4] = {}; // by Reading, then by Which
};

constexpr std::size_t kFewestFrames = 2;

// The frames of each stop, one entry per walk of the road.
std::map<std::string, std::vector<StopFrames>>& frameTimes()
{
    static std::map<std::string, std::vector<StopFrames>> times;
    return times;
}

void recordFrames(const std::string& stop, const std::vector<Frame>& frames)
{
    StopFrames f;
    f.count = frames.size();
    for (int c = 0; c < 2; ++c) {
        double* figures = f.figures[c];
        if (!frames.empty())
            figures[static_cast<int>(Which::First)] = frames[0].paint[c];
        if (frames.size() > 1)
            figures[static_cast<int>(Which::Second)] = frames[1].paint[c];
        for (const Frame& frame : frames) {
            double& worst = figures[static_cast<int>(Which::Worst)];
            double& worstWithWork = figures[static_cast<int>(Which::WorstWithWork)];
            worst = std::max(worst, frame.paint[c]);
            worstWithWork = std::max(worstWithWork, frame.withWork[c]);
        }
    }
    frameTimes()[stop].push_back(f);
}

// The wall clock, in seconds.
double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Paints frames as the window does: every 16 ms of the run loop's clock
// while something moves (every third tick otherwise), and soon after work
// waiting for a frame asks for one; each is timed in CPU time on the
// threads it waits for and on the wall clock.
class FrameClock {
public:
    FrameClock() : state_(std::make_shared<State>())
    {
        std::weak_ptr<State> weak = state_;
        timer_ = fnd::Timer::scheduled(0.016, true, [weak](fnd::Timer&) {
            if (auto s = weak.lock())
                if (ui::View::runningAnimationsEnd() || ui::Application::shared().isVibrating() || ++s->idle % 3 == 0)
                    paint(s);
        });
        fnd::RunLoop::main().setFrameRequester([weak] {
            auto s = weak.lock();
            if (!s || std::exchange(s->asked, true))
                return;
            fnd::RunLoop::main().post([weak] {
                if (auto s = weak.lock(); s && s->asked)
                    paint(s);
            });
        });
    }
    ~FrameClock()
    {
        timer_->invalidate();
        fnd::RunLoop::main().setFrameRequester(nullptr);
    }
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // The frames painted since the last call, in order; the work after the
    // last one may still be running.
    std::vector<Frame> take() { return std::exchange(state_->frames, {}); }

private:
    struct State {
        std::vector<Frame> frames;
        std::uint64_t painted = 0;
        unsigned idle = 0;
        bool asked = false;
    };
    static void paint(const std::shared_ptr<State>& state)
    {
        State& s = *state;
        s.asked = false;
        auto& loop = fnd::RunLoop::main();
        // The wall clock runs inside the thread clocks: their reading is not the frame's.
        const FrameThreads start;
        const double wallStart = wallSeconds();
        {
            ui::Image frame = render::renderScreen(2);
            benchmark::DoNotOptimize(frame);
        }
        const double wall = wallSeconds() - wallStart;
        const double painted = start.elapsed();
        const std::uint64_t serial = ++s.painted;
        s.frames.push_back({{painted, wall}, {painted, wall}, serial});
        // The work the frame lets run goes between two marks on the main
        // queue, which runs what is posted in order: what was posted before
        // the frame runs before the first.
        struct WorkStart {
            std::optional<FrameThreads> threads;
            double wall = 0;
        };
        auto workStart = std::make_shared<WorkStart>();
        loop.post([workStart] {
            workStart->threads.emplace();
            workStart->wall = wallSeconds();
        });
        loop.frameShown();
        loop.post([weak = std::weak_ptr<State>(state), serial, workStart] {
            if (auto s = weak.lock(); s && !s->frames.empty() && s->frames.back().serial >= serial)
                for (auto it = s->frames.rbegin(); it != s->frames.rend(); ++it)
                    if (it->serial == serial) {
                        it->withWork[static_cast<int>(Reading::Wall)] += wallSeconds() - workStart->wall;
                        it->withWork[static_cast<int>(Reading::Cpu)] += workStart->threads->elapsed();
                        break;
                    }
        });
    }

    std::shared_ptr<State> state_;
    std::shared_ptr<fnd::Timer> timer_;
};

class Road {
public:
    Road()
    {
        home_ = std::filesystem::temp_directory_path() / ("plumgrove-bench-paint-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home_);
        fnd::Paths::setHome(home_);
        fnd::RunLoop::main().setClock(std::make_shared<fnd::ManualClock>());
        // In a process of its own, as scripts/run starts it: the process
        // time of a paint is the application's alone.
        const auto settings = home_ / "sandbox-settings.json";
        server_ = std::make_unique<bench::SandboxProcess>(settings);
        if (!server_->ready() || !bench::applySandboxSettings(settings)) {
            error_ = "the sandbox did not start";
            return;
        }
        bench::launchApp();
        frames_ = std::make_unique<FrameClock>();
    }
    ~Road()
    {
        frames_.reset();
        signIn_.reset();
        ui::Application::shared().terminate();
        fnd::RunLoop::main().runUntilSettled();
        server_.reset();
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }

    // Walks on until `stop` is reached and settled, timing the frames on the
    // way to each screen it reaches; false (with error()) when a step fails.
    // `keepFrames`: each screen's frame at rest is saved as a PNG.
    bool reach(int stop, bool keepFrames = true)
    {
        const auto& all = stops();
        while (error_.empty() && reached_ < stop) {
            const Stop& next = all[static_cast<std::size_t>(reached_ + 1)];
            frames_->take();
            if (!run(next.script, next.name))
                break;
            bench::settle();
            // Checked after the replies and pictures came, in the view tree:
            // what the frames showed at last.
            std::string check;
            for (const char* target : next.shows)
                check += std::string("waitfor ") + (target[0] == '#' ? target : '"' + std::string(target) + '"') + " 5\n";
            if (!run(check, next.name))
                break;
            if (next.page && !showsPage(next.page)) {
                error_ = std::string(next.name) + ": no web view shows the page \"" + next.page + "\" loaded whole";
                break;
            }
            fnd::RunLoop::main().runUntilSettled(); // the work after the last frame
            recordFrames(next.name, frames_->take());
            if (reached_ < 0 && !keepSignIn())
                break;
            if (keepFrames) {
                const auto png = snapshotFolder() / ("paint-" + std::string(next.name) + ".png");
                std::string why;
                if (!render::writePNG(render::renderScreen(2), png, &why)) {
                    error_ = std::string(next.name) + ": " + why;
                    break;
                }
                std::printf("%s: %s\n", next.name, png.c_str());
            }
            ++reached_;
        }
        return error_.empty() && reached_ == stop;
    }
    const std::string& error() const { return error_; }

    // The sign-in screen painted as renderScreen paints the screen showing
    // it (a kept frame bitmap, the status bar over it): the reference of
    // the repaints.
    ui::Image paintSignIn()
    {
        const ui::Rect screen = ui::Screen::main().bounds();
        QImage canvas = render::detail::makeScreenCanvas(screen.size, 2);
        {
            QPainter p(&canvas);
            p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
            p.scale(2, 2);
            render::detail::paintSubtree(p, *signIn_); // it covers the screen
            render::detail::paintStatusBar(p, screen);
        }
        return ::ui::detail::imageFromQImage(std::move(canvas), 2);
    }

private:
    // The sign-in screen's root view, kept to be painted beside every
    // screen after it.
    bool keepSignIn()
    {
        auto button = render::findTarget(render::parseTarget("#loginButton", false));
        for (ui::View* v = button.get(); v; v = v->superviewPointer())
            if (v->viewControllerResponder()) {
                signIn_ = v->sharedAs<ui::View>();
                return true;
            }
        error_ = "sign-in: no screen holds #loginButton";
        return false;
    }

    // A web view on the screen has loaded the page titled `title`, its pictures included.
    static bool showsPage(const std::string& title)
    {
        std::vector<std::shared_ptr<ui::View>> views;
        if (auto window = ui::Application::shared().keyWindow())
            views.push_back(window);
        while (!views.empty()) {
            auto view = std::move(views.back());
            views.pop_back();
            if (auto web = std::dynamic_pointer_cast<kit::WebView>(view))
                if (!web->isHidden() && !web->isLoading() && web->documentHeight() > 0 &&
                    web->stringByEvaluatingJavaScript("document.title") == title)
                    return true;
            for (const auto& sub : view->subviews())
                views.push_back(sub);
        }
        return false;
    }

    bool run(const std::string& script, const char* stop)
    {
        render::ScriptResult result = render::ScriptRunner().runText(script);
        if (!result.ok)
            error_ = std::string("on the way to ") + stop + ": " + result.message;
        return result.ok;
    }

    std::filesystem::path home_;
    std::unique_ptr<bench::SandboxProcess> server_;
    std::unique_ptr<FrameClock> frames_;
    std::shared_ptr<ui::View> signIn_;
    int reached_ = -1;
    std::string error_;
};

Road* road = nullptr;

std::string benchmarkName(const Stop& stop) { return std::string("BM_PaintScreen/") + stop.name; }
std::string besideName(const Stop& stop) { return std::string("BM_SignInBeside/") + stop.name; }
std::string frameName(const Stop& stop, Which which, Reading reading)
{
    return std::string(reading == Reading::Cpu ? "BM_Frame/" : "BM_FrameWall/") + stop.name + "/" + whichName(which);
}

// Runs the program as a walk of the road that only times frames.
constexpr const char* kWalkFlag = "--frames-walk";
constexpr int kExtraWalks = 4; // besides this process's own walk

// Walks the road once and prints each stop's frames as "name count"
// followed by first, second, worst and worst+work in CPU time, then the same
// on the wall clock.
int walkOnly(int argc, char** argv)
{
    QGuiApplication qt(argc, argv);
    render::configureQt();
    Road theRoad;
    const bool reached = theRoad.reach(static_cast<int>(stops().size()) - 1, false);
    for (const auto& [name, walks] : frameTimes())
        for (const StopFrames& f : walks) {
            std::printf("%s %zu", name.c_str(), f.count);
            for (const auto& figures : f.figures)
                for (double figure : figures)
                    std::printf(" %.9f", figure);
            std::printf("\n");
        }
    if (!reached)
        std::fprintf(stderr, "%s\n", theRoad.error().c_str());
    return reached ? 0 : 1;
}

// The frames of walks in other processes, run one after another.
void walkElsewhere(const char* self, int walks)
{
    for (int i = 0; i < walks; ++i) {
        const std::string command = "'" + std::string(self) + "' " + kWalkFlag;
        std::FILE* out = ::popen(command.c_str(), "r");
        if (!out)
            return;
        char name[128];
        StopFrames f;
        auto& c = f.figures[static_cast<int>(Reading::Cpu)];
        auto& w = f.figures[static_cast<int>(Reading::Wall)];
        while (std::fscanf(out, "%127s %zu %lf %lf %lf %lf %lf %lf %lf %lf", name, &f.count, &c[0], &c[1], &c[2], &c[3],
                           &w[0], &w[1], &w[2], &w[3]) == 10)
            frameTimes()[name].push_back(f);
        ::pclose(out);
    }
}

bool reachOrSkip(benchmark::State& state, int stop)
{
    if (road->reach(stop))
        return true;
    state.SkipWithError(road->error().empty() ? "the road went past this stop" : road->error().c_str());
    return false;
}

// Each round states one walk's frame of the stop, as manual time; a walk
// that painted too few frames on the way fails it.
void frame(benchmark::State& state, int stop, Which which, Reading reading)
{
    if (!reachOrSkip(state, stop))
        return;
    static std::map<std::tuple<int, Which, Reading>, std::size_t> roundOf;
    const auto& walks = frameTimes()[stops()[static_cast<std::size_t>(stop)].name];
    const std::size_t round = roundOf[{stop, which, reading}]++;
    if (walks.empty()) {
        state.SkipWithError("no walk reached it");
        return;
    }
    const StopFrames& walk = walks[round % walks.size()];
    if (walk.count < kFewestFrames) {
        const std::string why = "painted " + std::to_string(walk.count) + " frame(s) on its way, fewer than " +
                                std::to_string(kFewestFrames);
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(walk.figures[static_cast<int>(reading)][static_cast<int>(which)]);
}

// The sign-in screen's paints beside each round of a stop's repaints, one
// mean per round.
std::map<int, std::vector<double>>& signInBeside()
{
    static std::map<int, std::vector<double>> times;
    return times;
}

// Repaints of the screen at rest, in process CPU time, each followed by a
// paint of the sign-in screen.
void paintScreen(benchmark::State& state, int stop)
{
    if (!reachOrSkip(state, stop))
        return;
    double beside = 0;
    for (auto _ : state) {
        const double start = processSeconds();
        {
            ui::Image shot = render::renderScreen(2);
            benchmark::DoNotOptimize(shot);
        }
        const double painted = processSeconds();
        {
            ui::Image reference = road->paintSignIn();
            benchmark::DoNotOptimize(reference);
        }
        beside += processSeconds() - painted;
        state.SetIterationTime(painted - start);
    }
    signInBeside()[stop].push_back(beside / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations())));
}

// Each round states the sign-in paints of the same round of the stop's repaints.
void paintSignInBeside(benchmark::State& state, int stop)
{
    if (!reachOrSkip(state, stop))
        return;
    static std::map<int, std::size_t> roundOf;
    const auto& times = signInBeside()[stop];
    const std::size_t round = roundOf[stop]++;
    for (auto _ : state)
        state.SetIterationTime(times.empty() ? 0 : times[round % times.size()]);
}

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc == 2 && std::strcmp(argv[1], kWalkFlag) == 0)
        return walkOnly(argc, argv);
    std::error_code self;
    walkElsewhere(std::filesystem::read_symlink("/proc/self/exe", self).c_str(), kExtraWalks);
    QGuiApplication qt(argc, argv);
    render::configureQt();
    std::error_code ec;
    std::filesystem::create_directories(snapshotFolder(), ec);

    std::vector<bench::Check> checks;
    const auto& all = stops();
    const auto halfFrame = bench::budget(bench::kFrame60Hz / 2, "half a 60 Hz frame");
    const auto frameBudget = bench::budget(bench::kFrame60Hz, "a 60 Hz frame");
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        const Stop& stop = all[static_cast<std::size_t>(i)];
        const std::string name = benchmarkName(stop);
        const std::string beside = besideName(stop);
        benchmark::RegisterBenchmark(name.c_str(), paintScreen, i)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(beside.c_str(), paintSignInBeside, i)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        for (Which which : kWhich)
            for (Reading reading : kReadings) {
                const std::string figure = frameName(stop, which, reading);
                benchmark::RegisterBenchmark(figure.c_str(), frame, i, which, reading)
                    ->UseManualTime()
                    ->Iterations(1)
                    ->Repetitions(kExtraWalks + 1)
                    ->Unit(benchmark::kMillisecond);
                const std::string label = std::string(stop.name) + " " + whichName(which) + " frame" +
                                          (reading == Reading::Wall ? ", wall clock" : "");
                checks.push_back({label, figure, frameBudget, 1.0, true});
            }
        const std::string label = std::string(stop.name) + " paint";
        const auto signIn = bench::benchmarkNamed(beside, "sign-in beside");
        switch (stop.kind) {
        case Kind::Reference:
            checks.push_back({label, name, halfFrame, 1.0, true});
            break;
        case Kind::Tab:
            checks.push_back({label, name, signIn, 1.5, true});
            checks.push_back({label, name, halfFrame, 1.0, true});
            break;
        case Kind::Heavy:
            checks.push_back({label, name, signIn, 1.2, true});
            break;
        }
    }
    Road theRoad;
    road = &theRoad;
    // The road only goes forward: each screen's rounds run together, in road order.
    return bench::runWithChecks(argc, argv, std::move(checks), {.rounds = 5, .interleave = false});
}
