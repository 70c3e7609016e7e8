// The thread sanitizer's suppressions leave our own races reported, those
// whose one side runs from Qt's event loop (as every task of the app does)
// or in a functor Qt calls included, and the run loop's hand-off from other
// threads is no race. Only a build with the sanitizer can tell.
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/Image.h"
#include "tests/support/PlumgroveTest.h"

#include <QtCore/QObject>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#define PG_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define PG_THREAD_SANITIZER 1
#endif
#endif

namespace {

int handedOver = 0; // deliberately plain
int seenOnMain = -1;
std::atomic<bool> looked{false};
bool lookOrdered = false;
std::thread::id raceMainThread;

// Runs on a decode thread while it keeps a downloaded picture: hands the
// main thread a look at `handedOver`, waits until it has looked, then writes
// it. Through an atomic that orders nothing, nothing orders the write after
// the look: a race; through one that orders, none.
bool writeAfterTheHandOff(const std::filesystem::path&)
{
    if (std::this_thread::get_id() == raceMainThread)
        return false; // not a decode thread's write
    fnd::RunLoop::main().post([] {
        seenOnMain = handedOver;
        looked.store(true, lookOrdered ? std::memory_order_release : std::memory_order_relaxed);
    });
    while (!looked.load(lookOrdered ? std::memory_order_acquire : std::memory_order_relaxed))
        std::this_thread::yield();
    handedOver = 1;
    return false; // the picture is kept
}

// A child: one picture downloaded, decoded and kept on the decode threads,
// its result taken on the main thread from Qt's event loop, as the app runs;
// the look at `handedOver` "racing" with the decode thread's write or
// "ordered" before it.
int raceAcrossTheDecodeHandOff(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return 2;
    fnd::Paths::setHome(args[0]);
    lookOrdered = args[1] == "ordered";
    raceMainThread = std::this_thread::get_id();
    const auto png = ui::Image::withColor(ui::Color::red(), {4, 4}).pngData();
    kit::setImageFetcher([bytes = std::string(png.begin(), png.end())](const std::string&, kit::ImageFetchDone done) {
        fnd::RunLoop::main().post([bytes, done = std::move(done)] { done(bytes, std::nullopt); });
        return std::shared_ptr<kit::ImageFetchToken>();
    });
    fnd::setWriteFaultForTesting(&writeAfterTheHandOff);
    bool decoded = false;
    kit::ImageManager::shared().loadImage("http://img.test/race.png", kit::ImageOptions::None,
                                          [&](const ui::Image& image, const auto&, kit::ImageCacheType, const std::string&) {
                                              decoded = static_cast<bool>(image);
                                              fnd::RunLoop::main().quit(0);
                                          });
    fnd::RunLoop::main().exec();
    fnd::setWriteFaultForTesting(nullptr);
    kit::setImageFetcher(nullptr);
    return decoded ? 0 : 1;
}
const bool raceChildRegistered = pgtest::registerChild("race-across-the-decode-hand-off", &raceAcrossTheDecodeHandOff);

int invokedLook = 0; // deliberately plain

// A child: a thread writes `invokedLook` while the main thread looks at it
// in a functor Qt's invokeMethod runs on the main thread; nothing orders the
// two.
int raceInAnInvokedFunctor(const std::vector<std::string>&)
{
    std::atomic<bool> written{false};
    std::thread writer([&] {
        invokedLook = 1;
        written.store(true, std::memory_order_relaxed);
    });
    while (!written.load(std::memory_order_relaxed))
        std::this_thread::yield();
    QObject receiver;
    int seen = 0;
    QMetaObject::invokeMethod(&receiver, [&] { seen = invokedLook; });
    writer.join();
    return seen == 1 ? 0 : 1;
}
const bool invokedChildRegistered = pgtest::registerChild("race-in-an-invoked-functor", &raceInAnInvokedFunctor);

#ifdef PG_THREAD_SANITIZER
// The text of every file in `folder`.
std::string readAll(const std::filesystem::path& folder)
{
    std::string all;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        all += text.str();
    }
    return all;
}
#endif

using ThreadSanitizerTest = pgtest::Test;

// Under the suppressions the tests run with (ctest's tsan preset names
// them), a race of ours is reported once, naming its variable, whether its
// one side runs from Qt's event loop or in a functor Qt's invokeMethod runs,
// and the decode threads' hand-off to the main thread, as the app makes it,
// is no race.
TEST_F(ThreadSanitizerTest, OurRacesAreReportedAndTheDecodeHandOffIsNone)
{
#ifndef PG_THREAD_SANITIZER
    GTEST_SKIP() << "only a build with the thread sanitizer reports races";
#else
    const char* given = std::getenv("TSAN_OPTIONS");
    const std::string before = given ? given : "";
    if (before.find("suppressions=") == std::string::npos)
        GTEST_SKIP() << "no suppressions named in TSAN_OPTIONS (ctest --preset tsan names them)";
    struct Case {
        const char* child;
        const char* mode;
        const char* variable; // the one race reported, or none
    };
    const Case cases[] = {
        {"race-across-the-decode-hand-off", "racing", "handedOver"},
        {"race-across-the-decode-hand-off", "ordered", nullptr},
        {"race-in-an-invoked-functor", "", "invokedLook"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.child) + " " + c.mode);
        const auto logs = home() / "tsan" / (std::string(c.child) + c.mode);
        std::filesystem::create_directories(logs);
        // Later options win over the same ones given before.
        const std::string options = before + ":log_path=" + (logs / "report").string() + ":halt_on_error=0:exitcode=66";
        ::setenv("TSAN_OPTIONS", options.c_str(), 1);
        const int code = pgtest::runChild(c.child, {home().string(), c.mode});
        ::setenv("TSAN_OPTIONS", before.c_str(), 1);

        const std::string report = readAll(logs);
        std::size_t reports = 0;
        for (auto at = report.find("WARNING: ThreadSanitizer:"); at != std::string::npos;
             at = report.find("WARNING: ThreadSanitizer:", at + 1))
            ++reports;
        if (!c.variable) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(reports, 0u) << report;
            continue;
        }
        EXPECT_EQ(code, 66) << "the sanitizer ends a program that reported a race with its exit code";
        EXPECT_EQ(reports, 1u) << report;
        EXPECT_NE(report.find("WARNING: ThreadSanitizer: data race"), std::string::npos) << report;
        EXPECT_NE(report.find("Location is global '(anonymous namespace)::" + std::string(c.variable) + "'"),
                  std::string::npos)
            << report;
        EXPECT_NE(report.find("libQt6Core"), std::string::npos) << "one side ran from Qt:\n" << report;
    }
#endif
}

} // namespace
