// Photos on a member's slow link, as the member uses the application: the
// application's own program, driven by its automation script headless, in
// a process of its own against the sandbox in another, each photo answer
// paced per connection as a phone's link is (500 kB/s to 2 MB/s). Six
// scenarios, each on a fresh app home and a fresh sandbox:
//   1. a news article of 40 camera photos read down to its end and back up;
//   2. a goods description of 200 photo strips read down and back;
//   3. the share screen opened over that article while it loads, on three
//      launches: from the tap to the share screen's picture asked of the
//      server, the longest of the three;
//   4. the article left at the back button while it loads, then read;
//   5. a floor photo of a topic cut half-way, then asked again: the topic
//      shown again, and after a relaunch;
//   6. the application quit while the article loads, then started again on
//      the same app home and the article read.
// Each with the photos it showed whole (seen on the screen's snapshots:
// every photo has a colour of its own), the photos' bytes over the wire
// (the sandbox counts what went of each answer) against the photos' own,
// the photos fetched twice (more than a tenth of a photo sent again: a
// resume sends only its rest), and the peak resident memory of the
// application's process against 250 MB; scenario 3 its wait against half a
// second, and scenario 5 what went after the cut against the photo's rest.
//
// The application measured is this build's, or the program that
// PG_BENCH_APP or --app=PATH names (another revision's build, as
// scripts/bench --against runs it): only its program and its script
// commands are used. --only=NAME (article, goods, share, leave, cut, quit;
// again for more) runs those scenarios alone. Snapshots, scripts and the
// application's logs stay under out/bench/links/ (links-other-app/ for a
// program named).
#include "bench/CameraJpeg.h"
#include "bench/Report.h"
#include "bench/SandboxProcess.h"

#include <QtGui/QImage>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr double kReadingRate = 2000; // kB/s per connection: a good phone link
constexpr double kLoadingRate = 500;  // an ordinary one, over which a page is still loading
constexpr double kPeakBudgetMB = 250;
constexpr double kFirstPictureBudget = 0.5; // seconds from the tap
// A photo counts as fetched twice when more than this share of it went again.
constexpr double kTwiceShare = 0.1;
// The photos' bytes may exceed their own by the pieces a link had on their
// way when a download stopped: a few tens of kB a connection.
constexpr double kBytesSlack = 1.02;

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool writeFile(const fs::path& path, const std::string& bytes)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// ---- Photos ----

// The colour of photo `n`: six levels a channel, greys left out, so that
// each photo of a page is told apart on the screen.
constexpr int kLevels = 6;
int level(int i) { return 20 + 46 * i; }
std::vector<bench::Rgb> palette()
{
    std::vector<bench::Rgb> colours;
    for (int r = 0; r < kLevels; ++r)
        for (int g = 0; g < kLevels; ++g)
            for (int b = 0; b < kLevels; ++b)
                if (!(r == g && g == b))
                    colours.push_back({level(r), level(g), level(b)});
    return colours;
}
const std::vector<bench::Rgb>& colours()
{
    static const auto all = palette();
    return all;
}

// A camera photo of `width` x `height` pixels and about `bytes` bytes, in
// photo `n`'s colour. Its weight lies evenly along the file, as a real
// photo's does: the scan is cut at each row of blocks by a restart marker
// after fill bytes (0xFF, which a decoder skips as a marker's padding), so
// that a photo cut half-way holds its upper half only.
std::string weightedPhoto(int n, int width, int height, std::size_t bytes)
{
    // One row of blocks, each restart's scan: its first block carries the
    // colour, as after every restart.
    const std::string row = bench::cameraJpeg(width, 16, colours()[static_cast<std::size_t>(n) % colours().size()]);
    const auto sos = row.find("\xFF\xDA");
    const auto sof = row.find("\xFF\xC0");
    if (sos == std::string::npos || sof == std::string::npos)
        return {};
    const std::size_t scanStart = sos + 2 + ((std::size_t(std::uint8_t(row[sos + 2])) << 8) | std::uint8_t(row[sos + 3]));
    const std::string scan = row.substr(scanStart, row.size() - 2 - scanStart); // less the end marker
    std::string head = row.substr(0, sos);
    head[sof + 5] = static_cast<char>(height >> 8);
    head[sof + 6] = static_cast<char>(height & 0xFF);
    const int perRow = (width + 15) / 16, rows = (height + 15) / 16;
    head += {'\xFF', '\xDD', 0, 4, static_cast<char>(perRow >> 8), static_cast<char>(perRow & 0xFF)};
    head += row.substr(sos, scanStart - sos);
    const std::size_t plain = head.size() + scan.size() * std::size_t(rows) + 2 * std::size_t(rows) + 2;
    const std::size_t fill = bytes > plain ? (bytes - plain) / std::size_t(std::max(1, rows - 1)) : 0;
    std::string out = head;
    out.reserve(std::max(bytes, plain) + 64);
    for (int r = 0; r < rows; ++r) {
        out += scan;
        if (r + 1 < rows) {
            out.append(fill, '\xFF');
            out += {'\xFF', static_cast<char>(0xD0 + r % 8)};
        }
    }
    return out + "\xFF\xD9";
}

// The photos a snapshot shows whole: each colour of a photo that fills
// more than a strip of the screen, less a photo torn short, whose colour
// runs into the grey a decoder gives the rows its file lacked (a photo
// spans the screen's width: its middle column crosses each).
std::set<int> photosIn(const fs::path& png, int photos)
{
    std::set<int> shown;
    QImage shot(QString::fromStdString(png.string()));
    if (shot.isNull())
        return shown;
    shot = shot.convertToFormat(QImage::Format_RGB32);
    // Each photo's number by its colour's levels.
    std::map<int, int> byLevels;
    for (int n = 0; n < photos; ++n) {
        const auto& c = colours()[static_cast<std::size_t>(n) % colours().size()];
        byLevels[(c.r * 256 + c.g) * 256 + c.b] = n;
    }
    auto nearLevel = [](int v) {
        const int i = std::clamp(static_cast<int>(std::lround((v - 20) / 46.0)), 0, kLevels - 1);
        return std::abs(v - level(i)) <= 10 ? level(i) : -1;
    };
    std::map<int, int> count;
    constexpr int kStep = 4;
    for (int y = 0; y < shot.height(); y += kStep) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); x += kStep) {
            const int r = nearLevel(qRed(line[x])), g = nearLevel(qGreen(line[x])), b = nearLevel(qBlue(line[x]));
            if (r < 0 || g < 0 || b < 0)
                continue;
            if (auto it = byLevels.find((r * 256 + g) * 256 + b); it != byLevels.end())
                ++count[it->second];
        }
    }
    // A strip as wide as the screen and a twentieth of its height.
    const int strip = (shot.width() / kStep) * (shot.height() / kStep) / 20;
    for (const auto& [n, samples] : count)
        if (samples >= strip / 2)
            shown.insert(n);
    int above = -1; // the photo just above, down the middle column (none: -1)
    for (int y = 0, grey = 0, between = 0; y < shot.height(); ++y) {
        const QRgb pixel = shot.pixel(shot.width() / 2, y);
        const int r = nearLevel(qRed(pixel)), g = nearLevel(qGreen(pixel)), b = nearLevel(qBlue(pixel));
        const auto it = r < 0 || g < 0 || b < 0 ? byLevels.end() : byLevels.find((r * 256 + g) * 256 + b);
        const bool missing = std::abs(qRed(pixel) - 128) <= 3 && std::abs(qGreen(pixel) - 128) <= 3 &&
                             std::abs(qBlue(pixel) - 128) <= 3;
        grey = missing ? grey + 1 : 0;
        // The rows where the two meet are a blend of both.
        between = it == byLevels.end() && !missing ? between + 1 : 0;
        if (it != byLevels.end())
            above = it->second;
        else if (between > 3)
            above = -1;
        else if (above >= 0 && grey >= 20)
            shown.erase(above);
    }
    return shown;
}

// ---- The data the scenarios read ----

constexpr int kArticlePhotos = 40;
constexpr int kGoodsPhotos = 200;
constexpr std::size_t kCameraBytes = 1'500'000; // 4000 x 3000
constexpr std::size_t kGoodsBytes = 250'000;    // 1600 x 640, a strip of a goods description
const std::string kArticleTitle = "春茶实拍：龙井村四十张开汤图";
const std::string kArticlePath = "uploads/links/article.html";
const std::string kArticlePhotoFolder = "uploads/links/photos/"; // on the content host
const std::string kGoodsPhotoFolder = "images/links/goods/";     // on the community host
const std::string kGoods = "g1005";                              // "真无线耳机" on the store home
const std::string kTopicTitle = "今年的明前龙井到了，分享几张开汤图";
const std::string kFloorPhoto = "images/links/floor_1.jpg"; // the topic's first floor's first photo

std::string articlePage()
{
    std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + kArticleTitle +
                       "</title><style>body { margin: 0; padding: 12px; color: #333333; font-size: 15px; "
                       "line-height: 1.6; } h1 { font-size: 18px; } img { display: block; margin: 8px 0; }"
                       "</style></head><body><h1>" + kArticleTitle + "</h1>";
    for (int i = 0; i < kArticlePhotos; ++i)
        html += "<p>第" + std::to_string(i + 1) + "泡，汤色嫩绿。</p><img src=\"photos/" + std::to_string(i) +
                ".jpg\" width=\"351\" height=\"263\">";
    return html + "</body></html>";
}

std::string goodsDescription()
{
    std::string html = "<html><body><h3>竹韵 真无线蓝牙耳机</h3><p>实拍细节，共" + std::to_string(kGoodsPhotos) + "张。</p>";
    for (int i = 0; i < kGoodsPhotos; ++i)
        html += "<img src=\"/community/" + kGoodsPhotoFolder + std::to_string(i) + ".jpg\" width=\"351\" height=\"140\">";
    return html + "</body></html>";
}

struct PhotoSet {
    std::map<std::string, std::size_t> bytes; // by path in its service
};

// The sample data with the article first among the news, the goods'
// description of photos and the topic's floor photos; what each photo
// weighs, by its path.
std::optional<PhotoSet> makeData(const fs::path& data)
{
    std::error_code ec;
    fs::copy(sandbox::Sandbox::defaultDataDir(), data, fs::copy_options::recursive, ec);
    if (ec)
        return std::nullopt;
    auto readJson = [](const fs::path& path) {
        std::ifstream in(path);
        return sandbox::Json::parse(in, nullptr, false);
    };
    PhotoSet photos;
    bool made = writeFile(data / "content" / kArticlePath, articlePage());
    for (int i = 0; i < kArticlePhotos && made; ++i) {
        const std::string bytes = weightedPhoto(i, 4000, 3000, kCameraBytes);
        const std::string path = kArticlePhotoFolder + std::to_string(i) + ".jpg";
        photos.bytes[path] = bytes.size();
        made = writeFile(data / "content" / path, bytes);
    }
    for (int i = 0; i < kGoodsPhotos && made; ++i) {
        const std::string bytes = weightedPhoto(i, 1600, 640, kGoodsBytes);
        const std::string path = kGoodsPhotoFolder + std::to_string(i) + ".jpg";
        photos.bytes[path] = bytes.size();
        made = writeFile(data / path, bytes);
    }
    // The floor's two photos as a camera took them; their thumbnails stay.
    for (int i = 0; i < 2 && made; ++i) {
        const std::string bytes = weightedPhoto(i, 4000, 3000, kCameraBytes);
        const std::string path = "images/links/floor_" + std::to_string(i + 1) + ".jpg";
        photos.bytes[path] = bytes.size();
        made = writeFile(data / path, bytes);
    }
    sandbox::Json content = readJson(data / "content.json");
    sandbox::Json store = readJson(data / "store.json");
    sandbox::Json community = readJson(data / "community.json");
    if (!made || !content.is_object() || !store.is_object() || !community.is_object())
        return std::nullopt;
    auto& news = content["news"];
    news.insert(news.begin(), sandbox::Json{{"id", "1300"},
                                            {"title", kArticleTitle},
                                            {"time", "2026-12-15"},
                                            {"read_count", 1024},
                                            {"support", 64},
                                            {"url", "/" + kArticlePath}});
    bool goods = false, floor = false;
    for (auto& g : store["goods"])
        if (g.value("id", "") == kGoods) {
            g["details_html"] = goodsDescription();
            goods = true;
        }
    for (auto& image : community["images"])
        for (int i = 1; i <= 2; ++i)
            if (image.value("id", "") == "img_t0" + std::to_string(i)) {
                image["file"] = "links/floor_" + std::to_string(i) + ".jpg";
                image["pixel_size"] = sandbox::Json::array({4000, 3000});
                floor = true;
            }
    if (!goods || !floor)
        return std::nullopt;
    made = writeFile(data / "content.json", content.dump(1)) && writeFile(data / "store.json", store.dump(1)) &&
           writeFile(data / "community.json", community.dump(1));
    return made ? std::optional(photos) : std::nullopt;
}

// ---- The two processes ----

// What the sandbox logged of one request.
struct Logged {
    std::string service, path, range;
    double received = 0;
    std::size_t from = 0, bytes = 0;
};

size_t appendTo(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// A sandbox of its own for one scenario, its photos over the slow link.
class Server {
public:
    Server(const fs::path& folder, const fs::path& data, const std::vector<std::string>& faults)
        : settingsFile_(folder / "sandbox-settings.json"),
          process_(std::make_unique<bench::SandboxProcess>(settingsFile_, data, faults))
    {
        std::ifstream in(settingsFile_);
        settings_ = sandbox::Json::parse(in, nullptr, false);
        if (!process_->ready() || !settings_.is_object())
            settings_ = nullptr;
    }
    bool ready() const { return settings_.is_object(); }

    // PLUMGROVE_<KEY>=value for each of its settings.
    std::vector<std::string> environment() const
    {
        std::vector<std::string> out;
        for (auto it = settings_.begin(); it != settings_.end(); ++it)
            if (it->is_string()) {
                std::string key = it.key();
                std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
                out.push_back("PLUMGROVE_" + key + "=" + it->get<std::string>());
            }
        return out;
    }

    std::vector<Logged> log() const
    {
        std::vector<Logged> out;
        std::string body;
        const std::string url = settings_.value("community_url", "") + "test/log";
        CURL* curl = curl_easy_init();
        if (!curl)
            return out;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendTo);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
        const bool got = curl_easy_perform(curl) == CURLE_OK;
        curl_easy_cleanup(curl);
        const auto json = got ? sandbox::Json::parse(body, nullptr, false) : sandbox::Json();
        if (!json.is_object() || !json.contains("data") || !json["data"].is_array())
            return out;
        for (const auto& entry : json["data"])
            out.push_back({entry.value("service", ""), entry.value("path", ""), entry.value("range", ""),
                           entry.value("received", 0.0), entry.value("sent_from", std::size_t{0}),
                           entry.value("sent_bytes", std::size_t{0})});
        return out;
    }

private:
    fs::path settingsFile_;
    std::unique_ptr<bench::SandboxProcess> process_;
    sandbox::Json settings_;
};

std::string appProgram()
{
    if (const char* given = std::getenv("PG_BENCH_APP"); given && *given)
        return given;
    return PG_PLUMGROVE;
}

// One run of the application's program under a script, on `home`: its
// lines as they came (on the steady clock), its exit and its peak memory.
struct Run {
    std::vector<std::pair<double, std::string>> lines;
    bool passed = false;
    bool quit = false; // ended by the quit this benchmark asked for
    double peakMB = 0;
    std::string error;

    // The moment the script's step starting with `command` was logged.
    std::optional<double> stepAt(const std::string& command) const
    {
        for (const auto& [at, line] : lines)
            if (auto colon = line.find(": "); line.rfind("line ", 0) == 0 && colon != std::string::npos &&
                                               line.compare(colon + 2, command.size(), command) == 0)
                return at;
        return std::nullopt;
    }
};

// Runs the script; `quitWhen`, asked every tenth of a second, quits the
// application (SIGTERM, as closing its window) once it says so.
Run runApp(const Server& server, const fs::path& home, const fs::path& out, const std::string& name,
           const std::string& script, const std::function<bool(const Run&)>& quitWhen = {})
{
    Run run;
    const fs::path scriptFile = out / (name + ".txt");
    if (!writeFile(scriptFile, script)) {
        run.error = "the script could not be written";
        return run;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("PLUMGROVE_", 0) != 0)
            env.emplace_back(*e);
    for (auto& setting : server.environment())
        env.push_back(setting);
    env.push_back("PLUMGROVE_HOME=" + home.string());
    env.push_back("PLUMGROVE_REACHABILITY_HOST=127.0.0.1");
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string program = appProgram(), outDir = out.string(), scriptPath = scriptFile.string(),
                      errors = (out / (name + ".stderr")).string();
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("--headless"),
                            const_cast<char*>("--script"), const_cast<char*>(scriptPath.c_str()),
                            const_cast<char*>("--out"), const_cast<char*>(outDir.c_str()), nullptr};
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        run.error = "no pipe";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (failed) {
        ::close(pipeEnds[0]);
        run.error = "the application " + program + " did not start";
        return run;
    }
    std::string pending;
    std::ofstream log(out / (name + ".log"));
    const double started = now();
    for (bool open = true; open;) {
        pollfd wait{pipeEnds[0], POLLIN, 0};
        if (::poll(&wait, 1, 100) > 0) {
            char buffer[4096];
            const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
            open = got > 0;
            const double at = now();
            pending.append(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
            for (auto nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n')) {
                run.lines.emplace_back(at, pending.substr(0, nl));
                char seconds[32];
                std::snprintf(seconds, sizeof seconds, "%8.3f ", at - started);
                log << seconds << pending.substr(0, nl) << '\n';
                pending.erase(0, nl + 1);
            }
        }
        if (quitWhen && !run.quit && quitWhen(run)) {
            run.quit = true;
            ::kill(pid, SIGTERM);
        }
    }
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) {
        run.error = "the application's end was lost";
        return run;
    }
    run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const bool quitAsAsked = run.quit && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
    if (!run.passed && !quitAsAsked) {
        std::ifstream in(errors);
        std::string line, last;
        while (std::getline(in, line))
            if (line.find("plumgrove: ") != std::string::npos)
                last = line;
        run.error = last.empty() ? "the application failed (" + std::to_string(status) + ")" : last;
    }
    return run;
}

// ---- Scripts ----

const char* kSignIn = "wait 1\nwaitfor #loginButton\ntap #accountTxtField\ntype zhuying_qf\n"
                      "tap #passwordTxtField\ntype Bamboo2016\nkey return\nwaitfor \"热门话题\" 20\n";
// Started again on the same app home: the session resumes.
const char* kResumed = "wait 1\nwaitfor \"热门话题\" 20\n";
const std::string kToNews = "tap #userButton\nwait 0.5\ntap \"最新资讯\"\nwaitfor \"" + kArticleTitle + "\"\n";
const std::string kOpenArticle = "tap \"" + kArticleTitle + "\"\n";

// The page read down a stroke at a time to its end, a snapshot at each
// place, and back up; `name` heads the snapshots' names.
std::string readDownAndBack(const std::string& name, double pageHeight, const std::string& target = "")
{
    constexpr int kStroke = 450;
    const int strokes = static_cast<int>(std::ceil(pageHeight / kStroke)) + 2;
    std::string script = "wait 1\nsnapshot " + name + "-000.png\n";
    for (int i = 1; i <= strokes; ++i) {
        char shot[32];
        std::snprintf(shot, sizeof shot, "-%03d.png", i);
        script += "scroll down " + target + (target.empty() ? "" : " ") + std::to_string(kStroke) + "\nsnapshot " +
                  name + shot + "\n";
    }
    script += "scroll up " + target + (target.empty() ? "" : " ") + std::to_string(kStroke * (strokes + 2)) +
              "\nwait 1\nsnapshot " + name + "-top.png\n";
    return script;
}

// How far the pages reach, in points, a little past their ends: the
// article's photos with their captions, the description's photos in their
// lines under the goods page's header and sections.
constexpr double kArticleHeight = kArticlePhotos * (263 + 16 + 24) + 300;
constexpr double kGoodsHeight = kGoodsPhotos * (140 + 5) + 1500;

// ---- Figures ----

struct Scenario {
    std::string label;
    fs::path folder; // its snapshots, scripts and logs
    std::string photoFolder; // the photos' folder in their service
    int photos = 0;
    std::vector<Run> runs;
    std::vector<Logged> log;
};

// The photos the scenario's snapshots named `prefix`* showed.
std::set<int> shownIn(const Scenario& s, const std::string& prefix)
{
    std::set<int> shown;
    for (const auto& entry : fs::directory_iterator(s.folder))
        if (const auto file = entry.path().filename().string(); file.rfind(prefix, 0) == 0 && file.ends_with(".png"))
            for (int n : photosIn(entry.path(), s.photos))
                shown.insert(n);
    return shown;
}

struct Traffic {
    double sent = 0;      // the photos' bytes that went
    double own = 0;       // the bytes of the photos asked for
    int twice = 0;        // photos more than a tenth of which went again
    int resumed = 0;      // answers that went from past a photo's start
    std::size_t asked = 0;
};

// What went of each photo in `folder`: spans of it, their overlaps.
Traffic traffic(const std::vector<Logged>& log, const PhotoSet& set, const std::string& folder)
{
    std::map<std::string, std::vector<std::pair<std::size_t, std::size_t>>> spans;
    Traffic t;
    for (const auto& l : log)
        if (l.path.rfind(folder, 0) == 0 && set.bytes.count(l.path)) {
            spans[l.path].emplace_back(l.from, l.from + l.bytes);
            t.resumed += l.from > 0;
        }
    t.asked = spans.size();
    for (auto& [path, parts] : spans) {
        std::sort(parts.begin(), parts.end());
        std::size_t sum = 0, covered = 0, reach = 0;
        for (const auto& [from, to] : parts) {
            sum += to - from;
            if (to > reach) {
                covered += to - std::max(from, reach);
                reach = to;
            }
        }
        const std::size_t own = set.bytes.at(path);
        t.sent += double(sum);
        t.own += double(own);
        if (double(sum - covered) > kTwiceShare * double(own))
            ++t.twice;
    }
    return t;
}

double peakOf(const Scenario& s)
{
    double peak = 0;
    for (const auto& r : s.runs)
        peak = std::max(peak, r.peakMB);
    return peak;
}

// The figures every scenario has; false when one missed its target.
bool reportCommon(const Scenario& s, const PhotoSet& set, const std::set<int>& shown, bool countShown = true)
{
    const Traffic t = traffic(s.log, set, s.photoFolder);
    std::printf("%s: %zu of %d photos shown, %zu asked, %.1f MB of them sent for their %.1f MB, %d answers resumed, "
                "%d photos fetched twice, peak %.0f MB\n",
                s.label.c_str(), shown.size(), s.photos, t.asked, t.sent / 1e6, t.own / 1e6, t.resumed, t.twice,
                peakOf(s));
    bool holds = true;
    if (countShown)
        holds = bench::report(s.label + ", photos not shown", {"", double(s.photos) - double(shown.size()), ""},
                              {"one photo", 1, ""}, 0.0);
    holds = bench::report(s.label + ", photo bytes over the wire", {"", t.sent / 1e6, "MB"},
                          {"the photos' own", t.own / 1e6, "MB"}, kBytesSlack) &&
            holds;
    holds = bench::report(s.label + ", photos fetched twice", {"", double(t.twice), ""}, {"one photo", 1, ""}, 0.0) &&
            holds;
    return bench::report(s.label + ", peak memory", {"", peakOf(s), "MB"}, {"budget", kPeakBudgetMB, "MB"}, 1.0) &&
           holds;
}

struct Bench {
    fs::path root; // app homes and data
    fs::path out;  // snapshots and logs
    fs::path data;
    PhotoSet photos;

    // A scenario's folder, sandbox and fresh app home; false (said) when the sandbox did not start.
    std::unique_ptr<Server> start(Scenario& s, const std::string& name, const std::vector<std::string>& faults,
                                  fs::path& home)
    {
        s.folder = out / name;
        std::error_code ec;
        fs::remove_all(s.folder, ec);
        fs::create_directories(s.folder, ec);
        home = root / ("home-" + name);
        fs::remove_all(home, ec);
        auto server = std::make_unique<Server>(s.folder, data, faults);
        if (!server->ready()) {
            bench::reportMissing(s.label, "the sandbox did not start", 0.0);
            return nullptr;
        }
        return server;
    }
    // Runs a script of the scenario; false (said) when it failed.
    bool run(Scenario& s, const Server& server, const fs::path& home, const std::string& name,
             const std::string& script, const std::function<bool(const Run&)>& quitWhen = {})
    {
        s.runs.push_back(runApp(server, home, s.folder, name, script, quitWhen));
        if (s.runs.back().error.empty())
            return true;
        bench::reportMissing(s.label, s.runs.back().error, 0.0);
        return false;
    }

    std::string articleFaults(double rate) const
    {
        return "content:GET:" + kArticlePhotoFolder + "*=slow:" + std::to_string(int(rate));
    }

    // 1: the article read down and back.
    bool article()
    {
        Scenario s{"40-photo article over 2 MB/s, read down and back", {}, kArticlePhotoFolder, kArticlePhotos, {}, {}};
        fs::path home;
        auto server = start(s, "article", {articleFaults(kReadingRate)}, home);
        if (!server ||
            !run(s, *server, home, "read", kSignIn + kToNews + kOpenArticle + readDownAndBack("page", kArticleHeight)))
            return false;
        s.log = server->log();
        return reportCommon(s, photos, shownIn(s, "page-"));
    }

    // 2: the goods description read down and back.
    bool goods()
    {
        Scenario s{"200-photo goods description over 2 MB/s, read down and back", {}, kGoodsPhotoFolder, kGoodsPhotos,
                   {}, {}};
        fs::path home;
        auto server = start(s, "goods", {"community:GET:" + kGoodsPhotoFolder + "*=slow:" + std::to_string(int(kReadingRate))},
                            home);
        const std::string script = std::string(kSignIn) + "tap \"商城\"\nwaitfor \"vivu\"\nscroll down\ntap \"真无线耳机\"\n"
                                   "waitfor \"商品详情\"\n" + readDownAndBack("page", kGoodsHeight, "#goodsTable");
        if (!server || !run(s, *server, home, "read", script))
            return false;
        s.log = server->log();
        return reportCommon(s, photos, shownIn(s, "page-"));
    }

    // 3: the share screen over the article while it loads, three times on
    // fresh app homes: the photos go six at a time in step, and the wait
    // for a free connection depends on where in its photos the tap falls.
    bool shareOverLoading()
    {
        constexpr int kTaps = 3;
        Scenario s{"share screen over a loading 40-photo article at 500 kB/s", {}, kArticlePhotoFolder, kArticlePhotos,
                   {}, {}};
        fs::path home;
        auto server = start(s, "share", {articleFaults(kLoadingRate)}, home);
        const std::string script = kSignIn + kToNews + kOpenArticle +
                                   "open ZTQRCodeVC\nwaitfor #qrImageView\nwait 1\nsnapshot share.png\n";
        std::vector<double> starts;
        for (int i = 0; i < kTaps; ++i) {
            starts.push_back(now());
            std::error_code ec;
            fs::remove_all(home, ec);
            if (!server || !run(s, *server, home, "share-" + std::to_string(i + 1), script))
                return false;
        }
        starts.push_back(now());
        s.log = server->log();
        double longest = 0;
        Traffic all;
        for (int i = 0; i < kTaps; ++i) {
            const auto tap = s.runs[std::size_t(i)].stepAt("open ZTQRCodeVC");
            std::optional<double> asked;
            int loading = 0; // photo answers on their way at the tap
            std::vector<Logged> window;
            for (const auto& l : s.log) {
                if (l.received < starts[std::size_t(i)] || l.received >= starts[std::size_t(i) + 1])
                    continue;
                window.push_back(l);
                if (tap && l.path == "util/qrcode" && !asked)
                    asked = l.received;
                if (tap && l.path.rfind(s.photoFolder, 0) == 0 && l.received <= *tap &&
                    l.received + double(l.bytes) / (kLoadingRate * 1000) > *tap)
                    ++loading;
            }
            if (!tap || !asked || !loading) {
                bench::reportMissing(s.label + ", its picture asked after the tap",
                                     !tap     ? "the tap was not logged"
                                     : !asked ? "the picture was never asked"
                                              : "the article had loaded before the tap",
                                     1.0);
                return false;
            }
            const Traffic t = traffic(window, photos, s.photoFolder);
            std::printf("%s: tap %d, with %d photos on their way, its picture asked after %.3f s; %.1f of %.1f MB "
                        "of the article's photos went before the application ended\n",
                        s.label.c_str(), i + 1, loading, *asked - *tap, t.sent / 1e6,
                        double(kArticlePhotos) * double(kCameraBytes) / 1e6);
            longest = std::max(longest, *asked - *tap);
            all.sent += t.sent;
            all.own += t.own;
            all.twice += t.twice;
        }
        const bool holds = bench::report(s.label + ", its picture asked after the tap, longest of " +
                                             std::to_string(kTaps),
                                         {"", std::max(0.0, longest)}, {"budget", kFirstPictureBudget}, 1.0);
        std::printf("%s: %d photos fetched twice within a run, peak %.0f MB\n", s.label.c_str(), all.twice, peakOf(s));
        return bench::report(s.label + ", peak memory", {"", peakOf(s), "MB"}, {"budget", kPeakBudgetMB, "MB"}, 1.0) &&
               holds;
    }

    // 4: the article left while it loads, then read.
    bool leaveAndComeBack()
    {
        Scenario s{"40-photo article left loading at 500 kB/s and read again", {}, kArticlePhotoFolder, kArticlePhotos,
                   {}, {}};
        fs::path home;
        auto server = start(s, "leave", {articleFaults(kLoadingRate)}, home);
        const std::string script = kSignIn + kToNews + kOpenArticle + "tap #backButton\nwait 2\n" + kOpenArticle +
                                   readDownAndBack("page", kArticleHeight);
        if (!server || !run(s, *server, home, "leave", script))
            return false;
        s.log = server->log();
        return reportCommon(s, photos, shownIn(s, "page-"));
    }

    // 5: the floor photo cut half-way, then asked again.
    bool cutFloor(bool relaunch)
    {
        Scenario s{std::string("floor photo cut half-way at 2 MB/s, then ") +
                       (relaunch ? "the application started again" : "the topic shown again"),
                   {}, kFloorPhoto, 1, {}, {}};
        fs::path home;
        const std::string rate = std::to_string(int(kReadingRate));
        auto server = start(s, relaunch ? "cut-relaunch" : "cut-again",
                            {"community:GET:images/links/*=slow:" + rate, "community:GET:" + kFloorPhoto + "=cut:" + rate + "*1"},
                            home);
        const std::string openTopic = "tap \"" + kTopicTitle + "\"\nwaitfor \"话题\"\nwait 2\n";
        const std::string again = "snapshot again.png\n";
        bool ran = server && run(s, *server, home, "cut",
                                 kSignIn + openTopic + "snapshot cut.png\n" +
                                     (relaunch ? "" : "tap #backButton\nwait 1\n" + openTopic + again));
        if (ran && relaunch)
            ran = run(s, *server, home, "again", kResumed + openTopic + again);
        if (!ran)
            return false;
        s.log = server->log();
        // What went of the photo: its cut answer first, then the rest.
        std::size_t cut = 0, after = 0;
        int answers = 0;
        for (const auto& l : s.log)
            if (l.path == kFloorPhoto)
                (answers++ == 0 ? cut : after) += l.bytes;
        const std::size_t own = photos.bytes.at(kFloorPhoto);
        const auto shown = photosIn(s.folder / "again.png", 1);
        std::printf("%s: %zu of %zu bytes before the cut, %zu in %d answers after it\n", s.label.c_str(), cut, own, after,
                    answers - 1);
        // Until its rest came the photo was not whole.
        const std::size_t rest = own - std::min(own, cut);
        bool holds = false;
        if (after < rest)
            bench::reportMissing(s.label + ", bytes after the cut",
                                 "the photo's rest never came (" + std::to_string(after) + " of its " +
                                     std::to_string(rest) + " bytes)",
                                 1.0);
        else
            holds = bench::report(s.label + ", bytes after the cut", {"", double(after) / 1e6, "MB"},
                                  {"the photo's rest", double(rest) / 1e6, "MB"}, 1.0);
        return reportCommon(s, photos, shown) && holds;
    }

    // 6: quit while the article loads, then started again and read.
    bool quitAndRestart()
    {
        Scenario s{"40-photo article quit loading at 500 kB/s, started again and read", {}, kArticlePhotoFolder,
                   kArticlePhotos, {}, {}};
        fs::path home;
        auto server = start(s, "quit", {articleFaults(kLoadingRate)}, home);
        // Quit once a third of the photos' bytes have gone, some photos whole.
        double lastLook = 0;
        const double third = double(kArticlePhotos) * double(kCameraBytes) / 3;
        auto quitWhen = [&](const Run& r) {
            if (!r.stepAt("wait 600") || now() - lastLook < 0.5)
                return false;
            lastLook = now();
            return traffic(server->log(), photos, s.photoFolder).sent >= third;
        };
        if (!server || !run(s, *server, home, "quit", kSignIn + kToNews + kOpenArticle + "wait 600\n", quitWhen))
            return false;
        if (!s.runs.back().quit) {
            bench::reportMissing(s.label, "the article had loaded before the quit", 0.0);
            return false;
        }
        if (!run(s, *server, home, "again", kResumed + kToNews + kOpenArticle + readDownAndBack("page", kArticleHeight)))
            return false;
        s.log = server->log();
        return reportCommon(s, photos, shownIn(s, "page-"));
    }
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--app=", 0) == 0)
            ::setenv("PG_BENCH_APP", arg.substr(6).c_str(), 1);
        else if (arg.rfind("--only=", 0) == 0)
            only.push_back(arg.substr(7));
        // Other arguments (scripts/bench hands every program the same) are not this program's.
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    Bench b;
    b.root = fs::temp_directory_path() / ("plumgrove-bench-links-" + std::to_string(::getpid()));
    // Another application's snapshots beside this build's.
    const bool other = std::getenv("PG_BENCH_APP") && *std::getenv("PG_BENCH_APP");
    b.out = fs::current_path() / "out" / "bench" / (other ? "links-other-app" : "links");
    b.data = b.root / "data";
    std::error_code ec;
    fs::create_directories(b.root, ec);
    std::printf("application: %s\n", appProgram().c_str());
    int code = 0;
    if (::access(appProgram().c_str(), X_OK) != 0) {
        bench::reportMissing("photos over a slow link", "no application program " + appProgram(), 0.0);
        code = 1;
    } else if (auto made = makeData(b.data)) {
        b.photos = *made;
        const std::pair<const char*, std::function<bool()>> scenarios[] = {
            {"article", [&] { return b.article(); }},
            {"goods", [&] { return b.goods(); }},
            {"share", [&] { return b.shareOverLoading(); }},
            {"leave", [&] { return b.leaveAndComeBack(); }},
            {"cut", [&] { return b.cutFloor(false) & b.cutFloor(true); }},
            {"quit", [&] { return b.quitAndRestart(); }},
        };
        for (const auto& [name, measure] : scenarios)
            if (only.empty() || std::find(only.begin(), only.end(), name) != only.end())
                if (!measure())
                    code = 1;
    } else {
        bench::reportMissing("photos over a slow link", "their data could not be made", 0.0);
        code = 1;
    }
    fs::remove_all(b.root, ec);
    curl_global_cleanup();
    return code;
}
