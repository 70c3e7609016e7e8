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
// through in the photo browser, to the last, back to the first and on, 100
// pages: resident memory after 5 and after 20 pages, at most 20 MB apart,
// and after 100, at most 5 MB past the 20th: the memory cache is full of
// photos by then, and nothing of a page stays once it is left.
//
// And for each kind of large picture a phone, a desktop or an editor
// writes (PNG screenshots and 50-MP PNGs of 8 and 16 bits, 48-MP 4:2:0 and
// 24-MP 4:4:4 progressive JPEGs, a 50-MP WebP), in a process of its own with
// the picture in the first topic's second floor: whether it showed, and
// only if it did, the peak it added, against the 64 MB any one picture may
// add (a progressive JPEG: its coefficients and 32 MB). The pictures are
// made first in a process of their own, whose memory no figure counts.
//
// And the first topic with 36 copies of a crafted 640 x 480 PNG in its
// floors (32 text chunks each inflating to 7.9 MB, 249 KB), each topic in
// a process of its own: the peak it adds against that of the same topic
// with a plain PNG of the same pixels and 16 MB, and the CPU time of
// reading it down against twice the plain one's.
#include "bench/CameraPhoto.h"
#include "bench/CraftedPictures.h"
#include "bench/PngPicture.h"
#include "bench/Report.h"
#include "bench/SandboxProcess.h"
#include "bench/Walk.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/Automation.h"
#include "platform/render/Program.h"
#include "platform/render/Renderer.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"

#include <QtGui/QGuiApplication>

#include <webp/encode.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kFewCycles = 20;
constexpr int kManyCycles = 200;
constexpr double kBudgetMB = 5;
constexpr int kFewPhotos = 5;
constexpr int kManyPhotos = 20;
constexpr double kPhotoBudgetMB = 20;
constexpr int kPhotosRead = 100;
constexpr double kPhotosReadBudgetMB = 5;
// The first topic's photos: its own three and six on each of floors 2 to 7.
constexpr int kTopicPhotos = 39;
constexpr double kPeakBudgetMB = 250;
// Any one picture, of any kind or size, adds at most this to the peak; a
// progressive JPEG, its coefficients and this beside them.
constexpr double kHugePictureBudgetMB = 64;
constexpr double kBesideCoefficientsMB = 32;

// A large picture of one kind, in the first topic's second floor.
struct HugePicture {
    const char* kind; // its flag's value and its file's name
    const char* extension;
    const char* label;
    int width, height;
    double coefficientsMB; // what a progressive JPEG's decoder keeps at any size
};

const HugePicture kHugePictures[] = {
    {"png-screenshot", "png", "a 4K display's RGBA PNG screenshot", 3840, 2160, 0},
    {"png-rgba", "png", "a 50-MP RGBA PNG", 8660, 5773, 0},
    {"png-16-bit", "png", "a 50-MP 16-bit interlaced PNG", 8660, 5773, 0},
    {"jpeg-420", "jpg", "a 48-MP progressive 4:2:0 JPEG", 8000, 6000, 8000.0 * 6000 * 3 / 1048576},
    {"jpeg-444", "jpg", "a 24-MP progressive 4:4:4 JPEG", 6000, 4000, 6000.0 * 4000 * 6 / 1048576},
    {"webp", "webp", "a 50-MP lossy WebP", 8660, 5773, 0},
};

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

// The first topic's floors 2 to 7 of the data at `data` given six copies
// each of `picture` (of `pixels`), named `prefix` and their place; false
// when it could not be made.
constexpr int kTopicPictureFloors = 6, kTopicPicturesAFloor = 6;
bool fillTopicFloors(const std::filesystem::path& data, const std::filesystem::path& picture, const std::string& prefix,
                     std::pair<int, int> pixels)
{
    namespace fs = std::filesystem;
    std::ifstream in(data / "community.json");
    sandbox::Json community = sandbox::Json::parse(in, nullptr, false);
    in.close();
    if (!community.is_object())
        return false;
    const std::string extension = picture.extension().string();
    std::error_code ec;
    for (auto& post : community["posts"]) {
        const int floor = post.value("floor", 0);
        if (post.value("topic_id", std::string()) != "5001" || floor < 2 || floor >= 2 + kTopicPictureFloors)
            continue;
        post["image_ids"] = sandbox::Json::array();
        for (int k = 0; k < kTopicPicturesAFloor; ++k) {
            const std::string name = prefix + std::to_string(floor) + "_" + std::to_string(k);
            const fs::path copy = data / "images" / (name + extension);
            // One file on the disk however many floors show it, where the folders allow.
            if (fs::create_hard_link(picture, copy, ec); ec && !fs::copy_file(picture, copy, ec))
                return false;
            community["images"].push_back({{"id", name},
                                           {"file", name + extension},
                                           {"pixel_size", {pixels.first, pixels.second}},
                                           {"uploader_id", "20002"},
                                           {"create_time", "2016-04-02 08:00:00.000"},
                                           {"thumbs", sandbox::Json::array()}});
            post["image_ids"].push_back(name);
        }
    }
    std::ofstream out(data / "community.json");
    out << community.dump();
    out.close();
    return !out.fail();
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
    return fillTopicFloors(data, photo, "camera_", {4000, 3000});
}

// Where the large pictures are made, by the process that runs the others.
std::filesystem::path hugePictureFolder(pid_t runner)
{
    return std::filesystem::temp_directory_path() / ("plumgrove-bench-huge-" + std::to_string(runner));
}

std::filesystem::path hugePictureFile(pid_t runner, const HugePicture& picture)
{
    return hugePictureFolder(runner) / (std::string(picture.kind) + "." + picture.extension);
}

// A lossy WebP of bands of colour, encoded at libwebp's quickest from its
// own planes (never a whole RGB picture); empty when it fails.
std::string webpPicture(int width, int height)
{
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture))
        return {};
    config.method = 0;
    config.quality = 75;
    picture.width = width;
    picture.height = height;
    if (!WebPPictureAlloc(&picture))
        return {};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.y[y * picture.y_stride + x] = static_cast<std::uint8_t>(40 + (x / 300 + y / 200) % 8 * 25);
    for (int y = 0; y < (height + 1) / 2; ++y)
        for (int x = 0; x < (width + 1) / 2; ++x) {
            picture.u[y * picture.uv_stride + x] = static_cast<std::uint8_t>(100 + (x / 400) % 4 * 20);
            picture.v[y * picture.uv_stride + x] = static_cast<std::uint8_t>(150 - (y / 300) % 4 * 20);
        }
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    const bool made = WebPEncode(&config, &picture) != 0;
    std::string out = made ? std::string(reinterpret_cast<const char*>(writer.mem), writer.size) : std::string();
    WebPMemoryWriterClear(&writer);
    WebPPictureFree(&picture);
    return out;
}

std::string hugePictureBytes(const HugePicture& picture)
{
    const int w = picture.width, h = picture.height;
    const std::string kind = picture.kind;
    using Channels = std::array<unsigned, 4>;
    if (kind == "png-screenshot")
        return bench::pngPicture(w, h, {6, 8}, [](int x, int y) {
            if (y < 60)
                return Channels{30, 30, 30, 255};
            const bool window = x > 400 && x < 2400 && y > 300 && y < 1500;
            return window ? Channels{250, 250, 250, 255} : Channels{20, 90, 160, 255};
        });
    if (kind == "png-rgba")
        return bench::pngPicture(w, h, {6, 8}, [](int x, int y) {
            return Channels{unsigned(x / 40 % 256), unsigned(y / 30 % 256), 128, (x / 500 + y / 500) % 2 ? 255u : 160u};
        });
    if (kind == "png-16-bit")
        return bench::pngPicture(w, h, {2, 16, true}, [](int x, int y) {
            return Channels{unsigned(x * 7 % 65536), unsigned(y * 11 % 65536), 30000, 0};
        });
    if (kind == "webp")
        return webpPicture(w, h);
    return bench::cameraJpeg(w, h, {}, true, kind == "jpeg-444");
}

// A topic's pictures: crafted, of texts inflating to far more than its
// rows, or plain, the same pixels alone.
const char* const kTopicPictureKinds[] = {"crafted", "plain"};

std::filesystem::path topicPictureFile(pid_t runner, const std::string& kind)
{
    return hugePictureFolder(runner) / ("topic-" + kind + ".png");
}

// Every large picture, made in the folder of the process that runs the
// measurements (this one's parent); false when one could not be.
int makeHugePictures()
{
    std::filesystem::create_directories(hugePictureFolder(::getppid()));
    for (const std::string kind : kTopicPictureKinds) {
        const std::string bytes = bench::pngWithTexts(640, 480, kind == "crafted" ? 32 : 0, 7900000);
        std::ofstream out(topicPictureFile(::getppid(), kind), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return 1;
    }
    for (const HugePicture& picture : kHugePictures) {
        const std::string bytes = hugePictureBytes(picture);
        std::ofstream out(hugePictureFile(::getppid(), picture), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (bytes.empty() || !out)
            return 1;
    }
    return 0;
}

// The sample data with the first topic's second floor holding `file`, a
// picture of `width` x `height`; false when it could not be made.
bool makeHugePictureData(const std::filesystem::path& data, const std::filesystem::path& file, int width, int height)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::copy(sandbox::Sandbox::defaultDataDir(), data, fs::copy_options::recursive, ec);
    std::ifstream in(data / "community.json");
    sandbox::Json community = sandbox::Json::parse(in, nullptr, false);
    in.close();
    if (ec || !community.is_object())
        return false;
    const std::string name = "huge_" + file.stem().string();
    fs::create_hard_link(file, data / "images" / (name + file.extension().string()), ec);
    if (ec)
        fs::copy_file(file, data / "images" / (name + file.extension().string()), ec);
    for (auto& post : community["posts"]) {
        if (post.value("topic_id", std::string()) != "5001" || post.value("floor", 0) != 2)
            continue;
        community["images"].push_back({{"id", name},
                                       {"file", name + file.extension().string()},
                                       {"pixel_size", {width, height}},
                                       {"uploader_id", "20002"},
                                       {"create_time", "2016-04-02 08:00:00.000"},
                                       {"thumbs", sandbox::Json::array()}});
        post["image_ids"] = sandbox::Json::array({name});
    }
    std::ofstream out(data / "community.json");
    out << community.dump();
    out.close();
    return !out.fail();
}

// Whether a decode was refused or failed since the run began: each logs why.
bool& pictureFailed()
{
    static bool failed = false;
    return failed;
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
    double walkPeak = 0, few = 0, many = 0, read = 0, pagesPeak = 0;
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
            // Each swipe a page on, turning back at either end.
            for (int page = 1, shown = 1, way = 1; page <= kPhotosRead && error.empty(); ++page) {
                if (shown + way < 1 || shown + way > kTopicPhotos)
                    way = -way;
                shown += way;
                const std::string swipe = way > 0 ? "swipe left" : "swipe right";
                if (!step(swipe + "\nwait 1\nwaitfor \"" + std::to_string(shown) + " / " + std::to_string(kTopicPhotos) +
                              "\" 5\n",
                          error))
                    error = "swipe " + std::to_string(page) + ", to photo " + std::to_string(shown) + ": " + error;
                if (page == kFewPhotos)
                    few = residentMB();
                if (page == kManyPhotos)
                    many = residentMB();
            }
            read = residentMB();
            pagesPeak = bench::peakResidentMB();
        }
    });
    const std::string walkLabel = "peak memory, hot feed, first topic and store with 4000x3000 pictures";
    const std::string pagesLabel = "photo pages of 4000x3000 pictures, memory from page " + std::to_string(kFewPhotos) +
                                   " to " + std::to_string(kManyPhotos);
    const std::string readLabel = "photo pages of 4000x3000 pictures, memory from page " + std::to_string(kManyPhotos) +
                                  " to " + std::to_string(kPhotosRead);
    if (!error.empty()) {
        for (const std::string& label : walkPeak > 0 ? std::vector{pagesLabel, readLabel} : std::vector{walkLabel})
            bench::reportMissing(label, error, 1.0);
        return 1;
    }
    std::printf("resident after %d photo pages: %.1f MB, after %d: %.1f MB, after %d: %.1f MB; peak %.1f MB\n",
                kFewPhotos, few, kManyPhotos, many, kPhotosRead, read, pagesPeak);
    bench::report(walkLabel, {"", walkPeak, "MB"}, {"budget", kPeakBudgetMB, "MB"}, 1.0);
    bench::report(pagesLabel, {"", many - few, "MB"}, {"budget", kPhotoBudgetMB, "MB"}, 1.0);
    bench::report(readLabel, {"", read - many, "MB"}, {"budget", kPhotosReadBudgetMB, "MB"}, 1.0);
    return 0;
}

// The peak a large picture adds: the first topic opened and read down past
// its second floor, against the resident memory just before; a figure only
// when the picture showed.
int measureHugePicture(const HugePicture& picture)
{
    double before = 0, peak = 0;
    bool shown = false;
    const std::filesystem::path file = hugePictureFile(::getppid(), picture);
    fnd::setLogSink([](fnd::LogLevel level, std::string_view message) {
        if (level == fnd::LogLevel::Warning && (message.find(" refused: ") != std::string_view::npos ||
                                                message.find("could not be read") != std::string_view::npos))
            pictureFailed() = true;
    });
    const auto makeData = [&](const std::filesystem::path& data) {
        return makeHugePictureData(data, file, picture.width, picture.height);
    };
    std::string error = inSignedInApp("huge", makeData, [&](std::string& error) {
        const std::string topic = std::string("\"") + kTopic + "\"";
        before = residentMB();
        // The peak from here on: Linux starts it again from what is resident.
        std::ofstream("/proc/self/clear_refs") << "5";
        if (step("tap " + topic + "\nwaitfor \"话题\"\nwait 2\n", error) &&
            step("scroll down\nwait 2\nscroll down\nwait 2\n", error)) {
            peak = bench::peakResidentMB();
            shown = !pictureFailed();
        }
    });
    const std::string label = std::string("peak added by a floor of ") + picture.label;
    if (error.empty() && !shown)
        error = "the picture did not show";
    if (!error.empty()) {
        bench::reportMissing(label, error, 1.0);
        return 1;
    }
    std::printf("%s: shown; resident before the topic: %.1f MB, peak while it shows: %.1f MB\n", picture.kind, before,
                peak);
    const double budget = picture.coefficientsMB > 0 ? picture.coefficientsMB + kBesideCoefficientsMB : kHugePictureBudgetMB;
    bench::report(label, {"", peak - before, "MB"}, {"budget", budget, "MB"}, 1.0);
    return 0;
}

// The sample data with the first topic's floors 2 to 7 given six copies
// each of `file`, a 640 x 480 picture; false when it could not be made.
bool makeTopicPictureData(const std::filesystem::path& data, const std::filesystem::path& file)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::copy(sandbox::Sandbox::defaultDataDir(), data, fs::copy_options::recursive, ec);
    return !ec && fillTopicFloors(data, file, "topic_", {640, 480});
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::filesystem::path topicFiguresFile(pid_t runner, const std::string& kind)
{
    return hugePictureFolder(runner) / ("topic-" + kind + ".txt");
}

// The topic of `kind`'s pictures opened and read down to its last floor of
// them: the peak it adds and the CPU time it takes, written for the runner.
int measureTopicPictures(const std::string& kind)
{
    double before = 0, peak = 0, cpu = 0;
    const std::filesystem::path file = topicPictureFile(::getppid(), kind);
    const std::string error = inSignedInApp(
        "topic-pictures", [&](const std::filesystem::path& data) { return makeTopicPictureData(data, file); },
        [&](std::string& error) {
            const std::string topic = std::string("\"") + kTopic + "\"";
            before = residentMB();
            std::ofstream("/proc/self/clear_refs") << "5";
            const double start = cpuSeconds();
            if (step("tap " + topic + "\nwaitfor \"话题\"\nwait 2\n", error) &&
                step("scroll down\nwait 2\nscroll down\nwait 2\nscroll down\nwait 2\nscroll down\nwait 2\n", error)) {
                peak = bench::peakResidentMB();
                cpu = cpuSeconds() - start;
            }
        });
    if (!error.empty()) {
        std::fprintf(stderr, "bench_memory: the %s topic: %s\n", kind.c_str(), error.c_str());
        return 1;
    }
    std::ofstream(topicFiguresFile(::getppid(), kind)) << peak - before << " " << cpu << "\n";
    return 0;
}

// The crafted topic and the plain one, each in a process of its own.
int measureTopicPictureKinds()
{
    const std::string peakLabel = "peak added by a topic of 36 PNGs of 32 texts of 7.9 MB";
    const std::string cpuLabel = "CPU reading a topic of 36 PNGs of 32 texts of 7.9 MB";
    double peak[2] = {}, cpu[2] = {};
    for (int i = 0; i < 2; ++i) {
        const std::string kind = kTopicPictureKinds[i];
        const std::string flag = "--topic-pictures=" + kind;
        std::ifstream figures;
        if (bench::runInOwnProcess(flag.c_str()) == 0)
            figures.open(topicFiguresFile(::getpid(), kind));
        if (!(figures >> peak[i] >> cpu[i])) {
            bench::reportMissing(peakLabel, "the " + kind + " topic was not read", 1.0);
            bench::reportMissing(cpuLabel, "the " + kind + " topic was not read", 1.0);
            return 1;
        }
    }
    std::printf("topic of crafted PNGs: peak added %.1f MB, CPU %.2f s; of plain ones: %.1f MB, %.2f s\n", peak[0],
                cpu[0], peak[1], cpu[1]);
    bench::report(peakLabel, {"", peak[0], "MB"}, {"the plain one's and 16 MB", peak[1] + 16, "MB"}, 1.0);
    bench::report(cpuLabel, {"", cpu[0]}, {"twice the plain one's", 2 * cpu[1]}, 1.0);
    return 0;
}

// Each large picture in a process of its own, made first in another.
int measureHugePictures()
{
    const int made = bench::runInOwnProcess("--make-huge-pictures");
    int status = made;
    for (const HugePicture& picture : kHugePictures) {
        const std::string flag = std::string("--huge-picture=") + picture.kind;
        if (status != 0) {
            bench::reportMissing(std::string("peak added by a floor of ") + picture.label, "the pictures could not be made", 1.0);
            continue;
        }
        status = std::max(status, bench::runInOwnProcess(flag.c_str()));
    }
    if (made == 0)
        status = std::max(status, measureTopicPictureKinds());
    std::error_code ec;
    std::filesystem::remove_all(hugePictureFolder(::getpid()), ec);
    return status;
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
    bool cameraPictures = false;
    const HugePicture* hugePicture = nullptr;
    std::string topicPictures;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        for (const std::string kind : kTopicPictureKinds)
            if (arg == "--topic-pictures=" + kind)
                topicPictures = kind;
        cameraPictures = cameraPictures || arg == "--camera-pictures";
        if (arg == "--make-huge-pictures")
            return makeHugePictures();
        for (const HugePicture& picture : kHugePictures)
            if (arg == std::string("--huge-picture=") + picture.kind)
                hugePicture = &picture;
        if (arg.rfind("--benchmark_filter=", 0) == 0 &&
            !std::regex_search("BM_TopicDetailMemory", std::regex(arg.substr(19))))
            return 0;
    }
    if (!cameraPictures && !hugePicture && topicPictures.empty()) {
        const int camera = bench::runInOwnProcess("--camera-pictures");
        const int huge = measureHugePictures();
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
    if (!topicPictures.empty())
        return measureTopicPictures(topicPictures);
    return hugePicture ? measureHugePicture(*hugePicture) : measureCameraPictures();
}
