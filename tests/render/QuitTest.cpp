#include "tests/support/PlumgroveTest.h"
#include "tests/support/SandboxTest.h"

#include "bench/CameraJpeg.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Paths.h"
#include "platform/kit/WebImage.h"
#include "platform/render/Program.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "sandbox/Sandbox.h"

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kPictures = 12;

// Screen-sized views of pictures from one address, told apart by their queries.
class LoadingDelegate : public ui::ApplicationDelegate {
public:
    explicit LoadingDelegate(std::string address, int pictures = kPictures)
        : address_(std::move(address)), pictures_(pictures)
    {
    }

    bool didFinishLaunching(ui::Application&, const ui::LaunchOptions&) override
    {
        window_ = ui::Window::make(ui::Screen::main().bounds());
        for (int i = 0; i < pictures_; ++i) {
            auto view = ui::ImageView::make(ui::Screen::main().bounds());
            kit::setImageWithURL(*view, address_ + "?n=" + std::to_string(i));
            window_->addSubview(view);
        }
        window_->makeKeyAndVisible();
        return true;
    }

    void willTerminate(ui::Application&) override
    {
        std::ofstream(fnd::Paths::home() / "terminated") << "terminated\n";
    }

private:
    std::string address_;
    int pictures_;
    std::shared_ptr<ui::Window> window_;
};

// A child: the program, on the app home `home`, shows pictures from
// `address` while its script waits for what never shows.
int quitWhileLoading(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return 2;
    fnd::Paths::setHome(args[0]);
    const auto script = std::filesystem::path(args[0]) / "wait.txt";
    std::ofstream(script) << "waitfor \"不会出现\" 600\n";
    std::string words[] = {"plumgrove", "--headless", "--script", script.string()};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(), nullptr};
    return render::runProgram(4, argv, [address = args[1]](ui::Application& app) {
        app.setDelegate(std::make_shared<LoadingDelegate>(address));
    }, &kit::abandonPictureWork);
}
const bool childRegistered = pgtest::registerChild("quit-while-loading", &quitWhileLoading);

// A child: the program's script waits for what never shows while its one
// picture is decoded; the decode, as it keeps the picture on disk, says so
// in `home`/decoding and never ends.
int quitWhileDecoding(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return 2;
    fnd::Paths::setHome(args[0]);
    const auto script = std::filesystem::path(args[0]) / "wait.txt";
    std::ofstream(script) << "waitfor \"不会出现\" 600\n";
    const auto png = ui::Image::withColor(ui::Color::red(), {4, 4}).pngData();
    kit::setImageFetcher([bytes = std::string(png.begin(), png.end())](const std::string&, kit::ImageFetchDone done) {
        fnd::RunLoop::main().post([bytes, done = std::move(done)] { done(bytes, std::nullopt); });
        return std::shared_ptr<kit::ImageFetchToken>();
    });
    const auto mainThread = std::this_thread::get_id();
    fnd::setWriteFaultForTesting([mainThread, home = std::filesystem::path(args[0])](const std::filesystem::path&) {
        if (std::this_thread::get_id() == mainThread)
            return false;
        std::ofstream(home / "decoding") << "decoding\n";
        std::mutex mutex;
        std::condition_variable never;
        std::unique_lock lock(mutex);
        never.wait(lock, [] { return false; });
        return false;
    });
    std::string words[] = {"plumgrove", "--headless", "--script", script.string()};
    char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(), nullptr};
    return render::runProgram(4, argv, [](ui::Application& app) {
        app.setDelegate(std::make_shared<LoadingDelegate>("http://img.test/one.png", 1));
    }, &kit::abandonPictureWork);
}
const bool decodingChildRegistered = pgtest::registerChild("quit-while-decoding", &quitWhileDecoding);

class QuitTest : public pgtest::SandboxTest {};

// SIGTERM and SIGINT end the program through its quit, then by that signal
// (its script has not passed), while downloads wait on a server that holds
// them and camera photos from the disk are decoded.
TEST_F(QuitTest, ASignalQuitsTheProgramWhilePicturesLoadAndItEndsByThatSignal)
{
    server->route(sandbox::Service::Community, "GET", "held.jpg", [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        auto reply = sandbox::Reply::text("", "image/jpeg");
        reply.hold = true;
        return reply;
    });
    const std::string address = server->baseURL(sandbox::Service::Community) + "held.jpg";
    const std::string photo = bench::cameraJpeg(4000, 3000);
    for (int i = 0; i < kPictures; i += 2)
        ASSERT_TRUE(fnd::writeFileAtomically(kit::ImageCache::shared().diskPath(address + "?n=" + std::to_string(i)),
                                             photo));
    auto downloads = [&] {
        const auto requests = server->requests();
        return std::count_if(requests.begin(), requests.end(),
                             [](const sandbox::RecordedRequest& r) { return r.path == "held.jpg"; });
    };
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const auto waiting = downloads();
        const int child = pgtest::startChild("quit-while-loading", {home().string(), address});
        ASSERT_GT(child, 0);
        const bool loading = waitFor([&] { return downloads() >= waiting + kPictures / 2; }, 30);
        ::kill(child, loading ? signal : SIGKILL);
        // A bound against a hang, not a measure of speed (bench_startup has that).
        EXPECT_EQ(pgtest::waitForChild(child, 30), 128 + signal);
        EXPECT_TRUE(std::filesystem::remove(home() / "terminated")) << "the application terminated";
        server->releaseHeldReplies();
    }
}

// A script's step waits for a decode that never ends: a signal is taken
// there at once, not once the decode is done.
TEST_F(QuitTest, ASignalWhileAStepWaitsForADecodeIsTakenAtOnce)
{
    const int child = pgtest::startChild("quit-while-decoding", {home().string()});
    ASSERT_GT(child, 0);
    const bool decoding = waitFor([&] { return std::filesystem::exists(home() / "decoding"); }, 30);
    ::kill(child, decoding ? SIGTERM : SIGKILL);
    EXPECT_EQ(pgtest::waitForChild(child, 30), 128 + SIGTERM);
    EXPECT_TRUE(std::filesystem::exists(home() / "terminated")) << "the application terminated";
}

} // namespace
