// Full-screen paint at scale 2 of the screens the tour shows, against the
// sign-in screen painted in the same run and against half a 60 Hz frame.
// The application runs headless as in the tests: a sandbox on loopback, a
// manual clock, and the tour's road walked by the automation driver.
#include "bench/Ratios.h"

#include "app/AppEntry.h"
#include "app/service/ZTConfig.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/net/Reachability.h"
#include "platform/render/Automation.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Application.h"

#include "sandbox/Sandbox.h"

#include <QtGui/QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <malloc.h>
#include <unistd.h>

namespace {

// Stops along the road, in the order the road reaches them; each script
// leads from the previous stop.
struct Stop {
    const char* name;
    const char* script;
};
constexpr Stop kStops[] = {
    {"sign-in", "wait 1\nwaitfor #loginButton\n"},
    {"home-tab", "tap #accountTxtField\ntype zhuying_qf\ntap #passwordTxtField\ntype Bamboo2016\nkey return\n"
                 "waitfor \"首页\"\nwait 1\n"},
    {"side-menu", "tap #userButton\nwait 0.5\n"},
    {"messages-tab", "tap \"最新资讯\"\nwaitfor \"ZTNewsFeedViewController\"\nwait 1\ntap #backButton\nwait 1\n"
                     "tap \"消息\"\nwait 1\n"},
    {"community-tab", "tap \"社区\"\nwait 1\n"},
    {"store-tab", "tap \"商城\"\nwait 1\n"},
};
constexpr int kStopCount = static_cast<int>(std::size(kStops));

class Road {
public:
    Road()
    {
        home_ = std::filesystem::temp_directory_path() / ("plumgrove-bench-paint-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home_);
        fnd::Paths::setHome(home_);
        fnd::RunLoop::main().setClock(std::make_shared<fnd::ManualClock>());
        sandbox::Sandbox::Options options;
        server_ = std::make_unique<sandbox::Sandbox>(options);
        if (!server_->start()) {
            error_ = "the sandbox did not start";
            return;
        }
        fnd::Settings::set(ZTConfig::kAccountURLKey, server_->baseURL(sandbox::Service::Account));
        fnd::Settings::set(ZTConfig::kContentURLKey, server_->baseURL(sandbox::Service::Content));
        fnd::Settings::set(ZTConfig::kCommunityURLKey, server_->baseURL(sandbox::Service::Community));
        fnd::Settings::set(ZTConfig::kRSAPublicKeyKey, server_->publicKeyBase64());
        net::Reachability::setForcedStatus(net::Reachability::Status::Reachable);
        auto& app = ui::Application::shared();
        plumgroveLaunch(app);
        app.launch();
        fnd::RunLoop::main().runUntilIdle();
    }
    ~Road()
    {
        ui::Application::shared().terminate();
        fnd::RunLoop::main().runUntilIdle();
        if (server_)
            server_->stop();
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
    }

    // Walks on until `stop` is reached; false (with error()) when a step fails.
    bool reach(int stop)
    {
        while (error_.empty() && reached_ < stop) {
            const Stop& next = kStops[reached_ + 1];
            render::ScriptResult result = render::ScriptRunner().runText(next.script);
            if (!result.ok)
                error_ = std::string("on the way to ") + next.name + ": " + result.message;
            else
                ++reached_;
        }
        return error_.empty() && reached_ == stop;
    }
    const std::string& error() const { return error_; }

private:
    std::filesystem::path home_;
    std::unique_ptr<sandbox::Sandbox> server_;
    int reached_ = -1;
    std::string error_;
};

Road* road = nullptr;

void paintScreen(benchmark::State& state, int stop)
{
    if (!road->reach(stop)) {
        state.SkipWithError(road->error().empty() ? "the road went past this stop" : road->error().c_str());
        return;
    }
    for (auto _ : state) {
        ui::Image shot = render::renderScreen(2);
        benchmark::DoNotOptimize(shot);
    }
}

const bool registered = [] {
    for (int i = 0; i < kStopCount; ++i)
        benchmark::RegisterBenchmark((std::string("BM_PaintScreen/") + kStops[i].name).c_str(), paintScreen, i)
            ->MeasureProcessCPUTime() // the painter's helper threads count too
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Each frame's full-screen bitmaps come back from the heap, as a window's
    // backing store would, instead of as fresh pages whose faults depend on
    // what ran before.
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
    QGuiApplication qt(argc, argv);
    Road theRoad;
    road = &theRoad;
    return bench::runWithChecks(argc, argv, {}, {.rounds = 1, .interleave = false});
}
