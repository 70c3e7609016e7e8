// Memory of a member going back and forth: the process's resident memory
// after 20 and after 200 push/pops of the topic detail, read against a fixed
// budget for what the 180 cycles between may add. The application runs as
// the window runs it (its allocator and settings, Qt's one worker thread), on
// a manual clock, against a sandbox on loopback in a process of its own so
// that what the server keeps is not counted: signed in on the home tab, each
// cycle opens the first hot topic, paints it as it loads and scrolled down,
// goes back and paints the home tab. What the detail shows is checked each
// cycle, and its frame saved as a PNG under out/bench/ in the first cycle and
// in one more after the last reading: what saving a frame leaves in the
// heap is no push/pop's.
//
// Before it, in a process of its own, the same against a sandbox whose every
// picture is a 4000 x 3000 camera photo (made at start): the peak resident
// memory of the hot feed, the first topic and the store, against 250 MB;
// then the photos of that topic (39: its first floors given six each) paged
// through in the photo browser: resident memory after 5 and after 20 pages,
// at most 20 MB apart.
//
// And in a process of its own, the peak a few huge progressive photos add
// (a 12000 x 9000 and an 8000 x 6000 in the first topic's floors), against
// the 64 MB any one picture may add.
#include "bench/CameraPhoto.h"
#include "bench/Report.h"
#include "bench/SandboxProcess.h"
#include "bench/Walk.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/Automation.h"
#include "platform/render/Program.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Application.h"

#include <QtGui/QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include <unistd.h>

namespace {

constexpr int kFewCycles = 20;
constexpr int kManyCycles = 200;
constexpr double kBudgetMB = 5;
constexpr int kFewPhotos = 5;
constexpr int kManyPhotos = 20;
constexpr double kPhotoBudgetMB = 20;
constexpr double kPeakBudgetMB = 250;
// Any one picture, of any kind or size, adds at most this to the peak.
constexpr double kHugePictureBudgetMB = 64;

const char* const kTopic = "今年的明前龙井到了，分享几张开汤图";
const char* const kTopicText = "托朋友从龙井村带回来的明前茶，芽头很整齐。85度水温，玻璃杯下投，汤色嫩绿，豆花香很明显。"
                               "大家今年都喝上新茶了吗？";

std::filesystem::path snapshotFolder() { return std::filesystem::current_path() / "out" / "bench"; }

// Resident memory of this process in MB.
double residentMB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Runs `script`, lets what it started end and paints the screen as the
// window would; false with `error` set when a step fails.
bool step(const std::string& script, std::string& error)
{
    const render::ScriptResult result = render::ScriptRunner().runText(script);
    if (!result.ok) {
        error = result.message;
        return false;
    }
    bench::settle();
    const ui::Image frame = render::renderScreen(2);
    if (!frame) {
        error = "nothing was painted";
        return false;
    }
    return true;
}

// One push/pop of the topic detail; the detail's frame is saved when `saveAs` names a file.
bool cycle(const std::string& saveAs, std::string& error)
{
    const std::string topic = std::string("\"") + kTopic + "\"";
    std::string scrolled = "scroll down\nwait 2\nwaitfor #floorImage1 5\n";
    if (!saveAs.empty())
        scrolled += "snapshot \"" + (snapshotFolder() / saveAs).string() + "\"\n";
    return step("tap " + topic + "\nwaitfor \"话题\"\nwait 2\nwaitfor \"" + kTopicText + "\" 5\n", error) &&
           step(scrolled, error) &&
           step("tap #backButton\nwait 1\nwaitfor \"热门话题\" 5\nwaitfor " + topic + " 5\n", error);
}

// The sample data with every picture a camera photo, and the first topic's
// floors 2 to 7 given six photos each; false when it could not be made.
bool makeCameraData(const std::filesystem::path& data)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::copy(sandbox::Sandbox::defaultDataDir(), data, fs::copy_options::recursive, ec);
    if (ec)
        return false;
    const fs::path photo = data / "camera.jpg";
    {
        std::ofstream out(photo, std::ios::binary);
        const std::string bytes = bench::cameraPhoto();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && entry.path() != photo && (ext == ".jpg" || ext == ".jpeg" || ext == ".png")) {
            fs::remove(entry.path(), ec);
            fs::create_hard_link(photo, entry.path(), ec);
            if (ec)
                return false;
        }
    }
    std::ifstream in(data / "community.json");
    sandbox::Json community = sandbox::Json::parse(in, nullptr, false);
    in.close();
    if (!community.is_object())
        return false;
    for (auto& post : community["posts"]) {
        const int floor = post.value("floor", 0);
        if (post.value("topic_id", std::string()) != "5001" || floor < 2 || floor > 7)
            continue;
        post["image_ids"] = sandbox::Json::array();
        for (int k = 0; k < 6; ++k) {
            const std::string name = "camera_" + std::to_string(floor) + "_" + std::to_string(k);
            fs::create_hard_link(photo, data / "images" / (name + ".jpg"), ec);
            community["images"].push_back({{"id", name},
                                           {"file", name + ".jpg"},
                                           {"pixel_size", {4000, 3000}},
                                           {"uploader_id", "20002"},
                                           {"create_time", "2016-04-02 08:00:00.000"},
                                           {"thumbs", sandbox::Json::array()}});
            post["image_ids"].push_back(name);
        }
    }
    std::ofstream(data / "community.json") << community.dump();
    return !ec;
}

// The sample data with the first topic's second floor holding one
// progressive 12000 x 9000 photo and its third one progressive 8000 x 6000
// (a few hundred kB each, whose decoders would keep every block's
// coefficients); false when it could not be made.
bool makeHugePictureData(const std::filesystem::path& data)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::copy(sandbox::Sandbox::defaultDataDir(), data, fs::copy_options::recursive, ec);
    std::ifstream in(data / "community.json");
    sandbox::Json community = sandbox::Json::parse(in, nullptr, false);
    in.close();
    if (ec || !community.is_object())
        return false;
    const struct {
        int floor, width, height;
    } huge[] = {{2, 12000, 9000}, {3, 8000, 6000}};
    for (auto& post : community["posts"]) {
        const int floor = post.value("floor", 0);
        for (const auto& h : huge) {
            if (post.value("topic_id", std::string()) != "5001" || floor != h.floor)
                continue;
            const std::string name = "huge_" + std::to_string(h.width) + "x" + std::to_string(h.height);
            std::ofstream(data / "images" / (name + ".jpg"), std::ios::binary)
                << bench::cameraJpeg(h.width, h.height, {}, true);
            community["images"].push_back({{"id", name},
                                           {"file", name + ".jpg"},
                                           {"pixel_size", {h.width, h.height}},
                                           {"uploader_id", "20002"},
                                           {"create_time", "2016-04-02 08:00:00.000"},
                                           {"thumbs", sandbox::Json::array()}});
            post["image_ids"] = sandbox::Json::array({name});
        }
    }
    std::ofstream(data / "community.json") << community.dump();
    return true;
}

const std::string kSignIn = "wait 1\nwaitfor #loginButton\ntap #accountTxtField\ntype zhuying_qf\n"
                            "tap #passwordTxtField\ntype Bamboo2016\nkey return\nwaitfor \"热门话题\" 20\n"
                            "waitfor \"" +
                            std::string(kTopic) + "\" 5\n";

// Runs `body` in the application signed in against a sandbox in a process
// of its own (serving `data` when given), on a manual clock and a fresh app
// home; what went wrong, empty when nothing did.
std::string inSignedInApp(const char* name, const std::function<bool(const std::filesystem::path& data)>& makeData,
                          const std::function<void(std::string& error)>& body)
{
    const auto home = std::filesystem::temp_directory_path() / (std::string("plumgrove-bench-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    fnd::Paths::setHome(home);
    fnd::RunLoop::main().setClock(std::make_shared<fnd::ManualClock>());
    std::string error;
    if (makeData && !makeData(home / "data")) {
        error = "the pictures could not be made";
    } else {
        bench::SandboxProcess server(home / "sandbox-settings.json", makeData ? home / "data" : std::filesystem::path());
        if (!server.ready() || !bench::applySandboxSettings(home / "sandbox-settings.json")) {
            error = "the sandbox did not start";
        } else {
            bench::launchApp();
            if (step(kSignIn, error))
                body(error);
            ui::Application::shared().terminate();
            fnd::RunLoop::main().runUntilSettled();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    return error;
}

int measureCameraPictures()
{
    double walkPeak = 0, few = 0, many = 0, pagesPeak = 0;
    const std::string error = inSignedInApp("camera", makeCameraData, [&](std::string& error) {
        const std::string topic = std::string("\"") + kTopic + "\"";
        if (step("scroll down 1500\nwait 1\nscroll up 3000\nwait 1\n", error) &&
            step("tap " + topic + "\nwaitfor \"话题\"\nwait 2\n", error) &&
            step("scroll down\nwait 2\nscroll down\nwait 2\nscroll up 3000\nwait 1\n", error) &&
            step("tap #backButton\nwait 1\nwaitfor \"热门话题\" 5\ntap \"商城\"\nwaitfor \"vivu\"\nwait 3\n", error) &&
            step("scroll down 1500\nwait 2\n", error))
            walkPeak = bench::peakResidentMB();
        // The photo pages: the first topic's pictures in the photo browser.
        if (error.empty() && step("tap \"首页\"\nwaitfor " + topic + " 5\ntap " + topic + "\nwaitfor \"话题\"\nwait 2\n", error) &&
            step("tap #floorImage0\nwaitfor \"完成\"\nwait 2\n", error)) {
            for (int page = 1; page <= kManyPhotos && error.empty(); ++page) {
                if (!step("swipe left\nwait 1\nwaitfor \"" + std::to_string(page + 1) + " / 39\" 5\n", error))
                    error = "photo page " + std::to_string(page + 1) + ": " + error;
                if (page == kFewPhotos)
                    few = residentMB();
            }
            many = residentMB();
            pagesPeak = bench::peakResidentMB();
        }
    });
    const std::string walkLabel = "peak memory, hot feed, first topic and store with 4000x3000 pictures";
    const std::string pagesLabel = "photo pages of 4000x3000 pictures, memory from page " + std::to_string(kFewPhotos) +
                                   " to " + std::to_string(kManyPhotos);
    if (!error.empty()) {
        bench::reportMissing(walkPeak > 0 ? pagesLabel : walkLabel, error, 1.0);
        return 1;
    }
    std::printf("resident after %d photo pages: %.1f MB, after %d: %.1f MB; peak %.1f MB\n", kFewPhotos, few,
                kManyPhotos, many, pagesPeak);
    bench::report(walkLabel, {"", walkPeak, "MB"}, {"budget", kPeakBudgetMB, "MB"}, 1.0);
    bench::report(pagesLabel, {"", many - few, "MB"}, {"budget", kPhotoBudgetMB, "MB"}, 1.0);
    return 0;
}

// The peak the huge pictures add: the first topic opened and read down to
// its third floor, against the resident memory just before.
int measureHugePictures()
{
    double before = 0, peak = 0;
    const std::string error = inSignedInApp("huge", makeHugePictureData, [&](std::string& error) {
        const std::string topic = std::string("\"") + kTopic + "\"";
        before = residentMB();
        // The peak from here on: Linux starts it again from what is resident.
        std::ofstream("/proc/self/clear_refs") << "5";
        if (step("tap " + topic + "\nwaitfor \"话题\"\nwait 2\n", error) &&
            step("scroll down\nwait 2\nscroll down\nwait 2\n", error))
            peak = bench::peakResidentMB();
    });
    const std::string label = "peak added by a floor of a 12000x9000 and one of an 8000x6000 progressive photo";
    if (!error.empty()) {
        bench::reportMissing(label, error, 1.0);
        return 1;
    }
    std::printf("resident before the topic: %.1f MB; peak while it shows its huge photos: %.1f MB\n", before, peak);
    bench::report(label, {"", peak - before, "MB"}, {"budget", kHugePictureBudgetMB, "MB"}, 1.0);
    return 0;
}

int measure()
{
    double few = 0, many = 0;
    const std::string error = inSignedInApp("memory", nullptr, [&](std::string& error) {
        for (int i = 1; i <= kManyCycles; ++i) {
            if (!cycle(i == 1 ? "memory-topic-detail-first.png" : "", error)) {
                error = "push/pop " + std::to_string(i) + ": " + error;
                return;
            }
            if (i == kFewCycles)
                few = residentMB();
        }
        many = residentMB();
        if (!cycle("memory-topic-detail-last.png", error))
            error = "the push/pop saving the last frame: " + error;
    });
    const std::string label = "topic detail memory, push/pop " + std::to_string(kFewCycles) + " to " +
                              std::to_string(kManyCycles);
    if (!error.empty()) {
        bench::reportMissing(label, error, 1.0);
        return 1;
    }
    std::printf("resident after %d push/pops: %.1f MB, after %d: %.1f MB\n", kFewCycles, few, kManyCycles, many);
    std::printf("topic detail frames: %s, %s\n", (snapshotFolder() / "memory-topic-detail-first.png").c_str(),
                (snapshotFolder() / "memory-topic-detail-last.png").c_str());
    bench::report(label, {"", many - few, "MB"}, {"budget", kBudgetMB, "MB"}, 1.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // scripts/bench hands every program its arguments: a filter that does not
    // take this one leaves it out.
    bool cameraPictures = false, hugePictures = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        cameraPictures = cameraPictures || arg == "--camera-pictures";
        hugePictures = hugePictures || arg == "--huge-pictures";
        if (arg.rfind("--benchmark_filter=", 0) == 0 &&
            !std::regex_search("BM_TopicDetailMemory", std::regex(arg.substr(19))))
            return 0;
    }
    if (!cameraPictures && !hugePictures) {
        const int camera = bench::runInOwnProcess("--camera-pictures");
        const int huge = bench::runInOwnProcess("--huge-pictures");
        const int topic = [&] {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            QGuiApplication qt(argc, argv);
            render::configureQt();
            std::error_code ec;
            std::filesystem::create_directories(snapshotFolder(), ec);
            return measure();
        }();
        return camera != 0 ? camera : huge != 0 ? huge : topic;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication qt(argc, argv);
    render::configureQt();
    return hugePictures ? measureHugePictures() : measureCameraPictures();
}
