// Photos on a member's slow link, as the member uses the application: the
// application's own program, driven by its automation script headless, in
// a process of its own against the sandbox in another, each photo answer
// paced per connection as a phone's link is (100 kB/s to 2 MB/s), through a
// relay in this process that counts the bytes on the wire. Each scenario on
// a fresh app home and a fresh sandbox:
//   1. a news article of 40 camera photos read down to its end and back up;
//   2. a goods description of 200 photo strips of 1.6 MB read down and
//      back: 320 MB, past the disk cache's 256 MB, so that the photos read
//      first have left it when the page is read back up;
//   3. the share screen opened over that article once its load has ended
//      and while its photos still come over a poor link (every picture
//      connection busy), on two launches whose tap found them so (a launch
//      whose tap fell as one photo ended and the next was not yet asked is
//      not counted, and another made): from the tap to the share screen's
//      picture asked of the server, and to its answer whole at the
//      application (drawn, as the screen's snapshot shows), the longer of the
//      two;
//   4. the article left at the back button while it loads, then read;
//   5. a floor photo of a topic cut half-way, then asked again: the topic
//      shown again, and after a relaunch;
//   6. the application quit while the article loads, then started again on
//      the same app home and the article read;
//   7. a floor photo whose answer is cut inside its header (its status line
//      and half a field), and one sent whole and gzip-encoded although no
//      encoding was asked for: each shown on the same visit;
//   8. a topic whose two floor photos carry 500 comment segments of 60 KB
//      each: the peak memory from the topic's opening against the same
//      topic with the plain photos, and the CPU from it against the plain
//      photos padded to the same length with zeros after their end (the
//      same pixels and the same bytes to fetch, no metadata);
//   9. an article whose photos lie on a host that never answers a
//      connection: from the page's arrival until the application lets go of
//      them;
//  10. a floor photo sent whole, its bytes as they are, under
//      `Content-Encoding: binary`, a coding nobody knows (as a server whose
//      upload set the header wrongly answers every time): shown on the same
//      visit;
//  11. a topic whose two floor photos are animated WebPs of two 1024 x 1024
//      frames, each naming 65,536 groups of prefix codes: the peak memory
//      from the topic's opening against the same topic with plain photos;
//  12. a topic whose two floor pictures are gzipped SVGs (svgz) of
//      2,000,000 rectangles, and one whose are svgz of a 100 MiB comment:
//      the peak memory and the CPU from the topic's opening against the
//      same topic with plain photos, and the main thread's longest busy
//      stretch while they arrive (not waiting in its event loop, looked at
//      every millisecond); a run still going 30 s after the opening is
//      killed and fails;
//  13. a floor photo sent whole and coded for real, by `gzip, gzip` (gzipped
//      twice) and by `br`, every time it is asked, the topic shown, left and
//      shown again: shown on the first visit, and not fetched again.
// Each reading with the photos it showed whole (seen on the screen's
// snapshots: every photo has a colour of its own), the photos' bytes over
// the wire (what the application's side of the relay took of their
// answers, headers too) against the photos' own, the photos fetched twice
// (more than a tenth of a photo sent again: a resume sends only its rest),
// and the peak resident memory of the application's process against 250 MB;
// scenario 3 its waits against half a second, scenario 5 what went after
// the cut against the photo's rest, scenario 8 against the plain topic's
// peak and 16 MB and twice the padded one's CPU, scenario 9 against 15 s,
// scenario 11 against the plain topic's peak and 16 MB, scenario 12 against
// the plain topic's peak and 48 MB and its CPU and 2 s, and 16 ms.
//
// The application measured is this build's, or the program that
// PG_BENCH_APP or --app=PATH names (another revision's build, as
// scripts/bench --against runs it): only its program and its script
// commands are used. --only=NAME (article, goods, share, leave, cut, quit,
// reshaped, metadata, dead-host, coding, webp-topic, svgz-topic, coded;
// again for more) runs those scenarios alone.
// Snapshots, scripts and the application's logs stay under
// out/bench/links/ (links-other-app/ for a program named).
#include "bench/CameraJpeg.h"
#include "bench/CraftedPictures.h"
#include "bench/Report.h"
#include "bench/SandboxProcess.h"
#include "bench/WireProxy.h"

#include <QtGui/QImage>

#include <algorithm>
#include <atomic>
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr double kReadingRate = 2000; // kB/s per connection: a good phone link
constexpr double kLoadingRate = 500;  // an ordinary one, over which a page is still loading
constexpr double kPoorRate = 100;     // a poor one, a photo taking seconds
// The connections the application keeps a host for its pictures, as Qt's
// and the phones' loaders do.
constexpr int kPictureConnections = 6;
constexpr double kPeakBudgetMB = 250;
constexpr double kFirstPictureBudget = 0.5; // seconds from the tap
// A picture host that never answers is let go within this (seconds); its
// page's layout and the script's step take the margin of a tenth.
constexpr double kDeadHostBound = 15;
// The svgz topic's application is killed this long after the topic's
// opening (seconds): an ordinary topic has settled long before.
constexpr double kSvgzBound = 30;
// The longest the main thread may keep busy in one go: a 60 Hz frame's time.
constexpr double kBusyBudget = 0.016;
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

// Whether a snapshot of the share screen's picture shows its QR code: a
// good part of it dark modules, where the placeholder is light.
bool qrCodeIn(const fs::path& png)
{
    QImage shot(QString::fromStdString(png.string()));
    if (shot.isNull())
        return false;
    shot = shot.convertToFormat(QImage::Format_RGB32);
    long dark = 0;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(line[x]) < 64;
    }
    return dark * 5 > long(shot.width()) * shot.height();
}

// ---- The data the scenarios read ----

constexpr int kArticlePhotos = 40;
constexpr int kGoodsPhotos = 200;
constexpr std::size_t kCameraBytes = 1'500'000; // 4000 x 3000
// 1600 x 640, a strip of a goods description: 320 MB in all, past the disk
// cache's bound (kit::ImageCache::kDefaultDiskLimit, 256 MiB), which no
// setting lowers.
constexpr std::size_t kGoodsBytes = 1'600'000;
const std::string kArticleTitle = "春茶实拍：龙井村四十张开汤图";
const std::string kArticlePath = "uploads/links/article.html";
const std::string kArticlePhotoFolder = "uploads/links/photos/"; // on the content host
const std::string kGoodsPhotoFolder = "images/links/goods/";     // on the community host
const std::string kGoods = "g1005";                              // "真无线耳机" on the store home
const std::string kTopicTitle = "今年的明前龙井到了，分享几张开汤图";
const std::string kFloorPhoto = "images/links/floor_1.jpg"; // the topic's first floor's first photo
// An article whose photos lie on a host that never answers.
const std::string kDeadTitle = "茶山小记：断网那天拍的三张照片";
const std::string kDeadPath = "uploads/links/dead.html";
constexpr int kDeadPhotos = 3;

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

std::string deadHostPage(int port)
{
    std::string html = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + kDeadTitle +
                       "</title></head><body><h1>" + kDeadTitle + "</h1><p>山里信号时有时无。</p>";
    for (int i = 0; i < kDeadPhotos; ++i)
        html += "<img src=\"http://127.0.0.1:" + std::to_string(port) + "/photos/" + std::to_string(i) +
                ".jpg\" width=\"351\" height=\"263\">";
    return html + "</body></html>";
}

struct PhotoSet {
    std::map<std::string, std::size_t> bytes; // by path in its service
};

sandbox::Json readJson(const fs::path& path)
{
    std::ifstream in(path);
    return sandbox::Json::parse(in, nullptr, false);
}

// The sample data with the article and the one of photos on the dead host
// (`deadPort`) first among the news, the goods' description of photos and
// the topic's floor photos; what each photo weighs, by its path.
std::optional<PhotoSet> makeData(const fs::path& data, int deadPort)
{
    std::error_code ec;
    fs::copy(sandbox::Sandbox::defaultDataDir(), data, fs::copy_options::recursive, ec);
    if (ec)
        return std::nullopt;
    PhotoSet photos;
    bool made = writeFile(data / "content" / kArticlePath, articlePage()) &&
                writeFile(data / "content" / kDeadPath, deadHostPage(deadPort));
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
    news.insert(news.begin() + 1, sandbox::Json{{"id", "1301"},
                                                {"title", kDeadTitle},
                                                {"time", "2026-12-14"},
                                                {"read_count", 512},
                                                {"support", 8},
                                                {"url", "/" + kDeadPath}});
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

// The sample data with the topic's two floor photos each a copy of
// `photo` (of `width` x `height` pixels); false when it could not be made.
bool makeTopicData(const fs::path& data, const std::string& photo, int width, int height)
{
    std::error_code ec;
    fs::copy(sandbox::Sandbox::defaultDataDir(), data, fs::copy_options::recursive, ec);
    sandbox::Json community = readJson(data / "community.json");
    if (ec || !community.is_object())
        return false;
    int floors = 0;
    for (auto& image : community["images"])
        for (int i = 1; i <= 2; ++i)
            if (image.value("id", "") == "img_t0" + std::to_string(i)) {
                image["file"] = "links/topic_" + std::to_string(i) + ".jpg";
                image["pixel_size"] = sandbox::Json::array({width, height});
                floors += writeFile(data / "images" / "links" / ("topic_" + std::to_string(i) + ".jpg"), photo);
            }
    return floors == 2 && writeFile(data / "community.json", community.dump(1));
}

// ---- The two processes ----

// One request as the relay saw it go, and its answer come back.
struct Logged {
    std::string service, path;
    double received = 0; // the request whole
    double ended = 0;    // its answer whole, or its connection gone; 0 while it goes on
    std::size_t from = 0;  // where its body lies in the whole
    std::size_t bytes = 0; // of the body, that the application's side took
    std::size_t wire = 0;  // of the answer: header, body, framing
    bool whole = false;    // the answer ended as its header said it would
};

// A loopback port free a moment ago.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = bench::WireProxy::loopback(0);
    socklen_t length = sizeof address;
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound ? ntohs(address.sin_port) : 0;
}

// A sandbox of its own for one scenario, its photos over the slow link,
// reached through the relay: its addresses name the relay's port.
class Server {
public:
    Server(const fs::path& folder, const fs::path& data, const std::vector<std::string>& faults)
        : settingsFile_(folder / "sandbox-settings.json")
    {
        const int port = freePort();
        relay_ = std::make_unique<bench::WireProxy>(port);
        if (port <= 0 || !relay_->ready())
            return;
        process_ = std::make_unique<bench::SandboxProcess>(
            settingsFile_, data, faults,
            std::vector<std::string>{"--port", std::to_string(port), "--public-port", std::to_string(relay_->port())});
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

    // Every request so far, with what went of its answer.
    std::vector<Logged> log() const
    {
        std::vector<Logged> out;
        for (const auto& e : relay_->exchanges()) {
            // "/community/images/a.jpg?x" is the community's "images/a.jpg".
            std::string target = e.target.substr(0, e.target.find('?'));
            if (target.starts_with("/"))
                target.erase(0, 1);
            const auto slash = target.find('/');
            out.push_back({target.substr(0, slash), slash == std::string::npos ? "" : target.substr(slash + 1), e.asked,
                           e.ended, e.from, e.body, e.wire, e.whole});
        }
        return out;
    }

private:
    fs::path settingsFile_;
    std::unique_ptr<bench::WireProxy> relay_;
    std::unique_ptr<bench::SandboxProcess> process_;
    sandbox::Json settings_;
};

std::string appProgram()
{
    if (const char* given = std::getenv("PG_BENCH_APP"); given && *given)
        return given;
    return PG_PLUMGROVE;
}

// A stretch in which a main thread was held: from when to when, on the
// steady clock, and how long it held the thread (its time only waiting for
// a CPU left out: that was the machine's, not the application's).
struct BusyStretch {
    double start = 0, end = 0, held = 0;
};

// Whether system call `number` is one an event loop waits for its events in.
bool waitsForEvents(long number)
{
    for (const long wait : {long(SYS_ppoll), long(SYS_epoll_pwait), long(SYS_pselect6),
#ifdef SYS_poll
                            long(SYS_poll), long(SYS_epoll_wait), long(SYS_select),
#endif
         })
        if (number == wait)
            return true;
    return false;
}

// Another process's main thread, looked at every millisecond: busy
// whenever it is not waiting in its event loop for what comes next
// (running, or blocked on a lock, a file or a wait of its own: the frames
// that wait behind it wait all the same), read from the system call it is
// in, with its time waiting for a CPU from its scheduler's counters.
class MainThreadWatch {
public:
    explicit MainThreadWatch(pid_t pid)
    {
        const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
        call_ = ::open((task + "/syscall").c_str(), O_RDONLY | O_CLOEXEC);
        counters_ = ::open((task + "/schedstat").c_str(), O_RDONLY | O_CLOEXEC);
        if (call_ >= 0 && counters_ >= 0)
            thread_ = std::thread([this] { watch(); });
    }
    ~MainThreadWatch()
    {
        stop();
        for (const int fd : {call_, counters_})
            if (fd >= 0)
                ::close(fd);
    }
    MainThreadWatch(const MainThreadWatch&) = delete;
    MainThreadWatch& operator=(const MainThreadWatch&) = delete;

    // The busy stretches so far (one still going on ends at the last look);
    // none when the thread could not be looked at. The watch stops.
    std::optional<std::vector<BusyStretch>> stop()
    {
        watching_ = false;
        if (thread_.joinable())
            thread_.join();
        if (samples_.empty())
            return std::nullopt;
        // From each look to the next, the state the first saw: a look
        // that came late (this process not given a CPU) counts only the
        // time the thread ran, which it surely held.
        std::vector<BusyStretch> out;
        bool open = false;
        for (std::size_t i = 1; i < samples_.size(); ++i) {
            const Sample &a = samples_[i - 1], &b = samples_[i];
            if (a.idle) {
                open = false;
                continue;
            }
            if (!open)
                out.push_back({a.at, a.at, 0});
            open = true;
            out.back().end = b.at;
            out.back().held += b.at - a.at <= kLateLook ? (b.at - a.at) - (b.waited - a.waited) : b.ran - a.ran;
        }
        return out;
    }

private:
    struct Sample {
        double at = 0, ran = 0, waited = 0;
        bool idle = false;
    };
    static constexpr double kLateLook = 0.005; // seconds
    void watch()
    {
        char call[256], counters[128];
        while (watching_) {
            const ssize_t gotCall = ::pread(call_, call, sizeof call - 1, 0);
            const ssize_t gotCounters = ::pread(counters_, counters, sizeof counters - 1, 0);
            if (gotCall <= 0 || gotCounters <= 0)
                return; // the process has ended
            call[gotCall] = counters[gotCounters] = '\0';
            unsigned long long ran = 0, waited = 0;
            if (std::sscanf(counters, "%llu %llu", &ran, &waited) == 2) {
                // "running", or the call's number and its arguments ("-1" outside one).
                char* end = nullptr;
                const long number = std::strtol(call, &end, 10);
                samples_.push_back(
                    {now(), double(ran) * 1e-9, double(waited) * 1e-9, end != call && waitsForEvents(number)});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    int call_ = -1, counters_ = -1;
    std::atomic<bool> watching_{true};
    std::vector<Sample> samples_; // the watching thread's until it is joined
    std::thread thread_;
};

// One run of the application's program under a script, on `home`: its
// lines as they came (on the steady clock), its exit and its peak memory.
struct Run {
    std::vector<std::pair<double, std::string>> lines;
    bool passed = false;
    bool quit = false; // ended by the quit this benchmark asked for
    double peakMB = 0;
    double cpuSeconds = 0; // the process's, user and system
    // From the step the run was asked to mark on: the CPU the process had
    // used then, and its peak resident memory from then on.
    std::optional<double> cpuAtMark;
    double peakSinceMarkMB = 0;
    // Killed once its bound after the mark passed (then), its script unfinished.
    bool pastBound = false;
    double killedAt = 0;
    // From the mark, when watched: the stretches its main thread was busy
    // (none when it could not be watched).
    std::optional<std::vector<BusyStretch>> busy;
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

    // Each step the script logged: when it started, and when the next did
    // (its last line's time for the last). A step that acts ends once what
    // it started has come (requests, pictures downloaded and decoded) or
    // after its bound of 10 s, which the script then logs.
    struct Step {
        std::string command;
        double start = 0, end = 0;
        bool boundHit = false;
    };
    std::vector<Step> steps() const
    {
        std::vector<Step> out;
        for (const auto& [at, line] : lines) {
            const auto colon = line.find(": ");
            if (line.rfind("line ", 0) != 0 || colon == std::string::npos)
                continue;
            const std::string text = line.substr(colon + 2);
            if (!out.empty() && text.starts_with("still ") && text.ends_with("going on")) {
                out.back().boundHit = true;
                continue;
            }
            if (!out.empty())
                out.back().end = at;
            out.push_back({text, at, at, false});
        }
        if (!out.empty() && !lines.empty())
            out.back().end = lines.back().first;
        return out;
    }
};

// The user and system CPU a running process has used, in seconds.
std::optional<double> cpuOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos)
        return std::nullopt;
    // After the name: its state, fields 4 to 13, then utime and stime.
    std::istringstream fields(text.substr(nameEnd + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14)
            ticks += std::strtod(field.c_str(), nullptr);
    return ticks / double(::sysconf(_SC_CLK_TCK));
}

// The peak resident memory of a running process, in MB.
double residentPeakOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("VmHWM:"))
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

// Runs the script; `quitWhen`, asked every tenth of a second, quits the
// application (SIGTERM, as closing its window) once it says so. From the
// step starting with `markAt`, when given, the process's peak is counted
// afresh and its CPU noted, its main thread watched when `watchMainThread`,
// and once `bound` seconds (when given) have passed from it, the process is
// killed: a main thread held past it would not even take the quit.
Run runApp(const Server& server, const fs::path& home, const fs::path& out, const std::string& name,
           const std::string& script, const std::function<bool(const Run&)>& quitWhen = {},
           const std::string& markAt = {}, bool watchMainThread = false, double bound = 0)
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
    double markedAt = 0;
    std::unique_ptr<MainThreadWatch> mainThread;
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
        // Read from the process while it runs (what it grows by in its last
        // tenth of a second goes unseen): the peak that wait4 reports starts
        // from this benchmark's own, since the child began as a copy of it.
        // Read before a mark clears it.
        run.peakMB = std::max(run.peakMB, residentPeakOf(pid));
        if (!markAt.empty() && !run.cpuAtMark && run.stepAt(markAt)) {
            // The peak from here (the kernel's mark of it set to what is resident now).
            std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5";
            run.cpuAtMark = cpuOf(pid);
            markedAt = now();
            if (watchMainThread)
                mainThread = std::make_unique<MainThreadWatch>(pid);
        }
        if (run.cpuAtMark)
            run.peakSinceMarkMB = std::max(run.peakSinceMarkMB, residentPeakOf(pid));
        if (bound > 0 && run.cpuAtMark && !run.pastBound && now() - markedAt > bound) {
            run.pastBound = true;
            run.killedAt = now();
            ::kill(pid, SIGKILL);
        }
    }
    if (mainThread)
        run.busy = mainThread->stop();
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) {
        run.error = "the application's end was lost";
        return run;
    }
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const bool quitAsAsked = run.quit && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
    if (!run.passed && !quitAsAsked && !run.pastBound) {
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
const std::string kOpenTopic = "tap \"" + kTopicTitle + "\"\nwaitfor \"话题\"\nwait 2\n";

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
    double sent = 0;      // the bytes of the photos' answers that went over the wire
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
            t.sent += double(l.wire);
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

    // A scenario's folder, sandbox (serving `from`, else the data of
    // every scenario) and fresh app home; none (said) when the sandbox did
    // not start.
    std::unique_ptr<Server> start(Scenario& s, const std::string& name, const std::vector<std::string>& faults,
                                  fs::path& home, const fs::path& from = {})
    {
        s.folder = out / name;
        std::error_code ec;
        fs::remove_all(s.folder, ec);
        fs::create_directories(s.folder, ec);
        home = root / ("home-" + name);
        fs::remove_all(home, ec);
        auto server = std::make_unique<Server>(s.folder, from.empty() ? data : from, faults);
        if (!server->ready()) {
            bench::reportMissing(s.label, "the sandbox did not start", 0.0);
            return nullptr;
        }
        return server;
    }
    // Runs a script of the scenario; false (said) when it failed.
    bool run(Scenario& s, const Server& server, const fs::path& home, const std::string& name,
             const std::string& script, const std::function<bool(const Run&)>& quitWhen = {},
             const std::string& markAt = {}, bool watchMainThread = false, double bound = 0)
    {
        s.runs.push_back(runApp(server, home, s.folder, name, script, quitWhen, markAt, watchMainThread, bound));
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
        Scenario s{"200-photo goods description of 320 MB over 2 MB/s, past the disk cache, read down and back", {},
                   kGoodsPhotoFolder, kGoodsPhotos, {}, {}};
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

    // 3: the share screen over the article while its photos come over a
    // poor link, twice on fresh app homes. The tap falls once the
    // page's load has ended (its first photos in, or its wait of 10 s out:
    // a screen covering a page still loading stops its pictures) and while
    // the six photos on their way have seconds still to go: every picture
    // connection of the host is busy, and the screen's picture needs one. A
    // script sees the screen only once nothing more is on its way (each step
    // waits for it), so its picture's moments are the relay's: asked, and
    // whole at the application; the snapshot taken as the screen settles
    // shows it drawn.
    bool shareOverLoading()
    {
        // A tap that fell in the moment between one photo's end and the
        // next one's asking finds a connection free and measures nothing of
        // what is asked: the application is launched again, a few times at most.
        constexpr int kTaps = 2, kMostLaunches = 2 * kTaps;
        Scenario s{"share screen over a 40-photo article loading at 100 kB/s", {}, kArticlePhotoFolder, kArticlePhotos,
                   {}, {}};
        fs::path home;
        auto server = start(s, "share", {articleFaults(kPoorRate)}, home);
        if (!server)
            return false;
        double longestAsked = 0, longestCame = 0;
        Traffic all;
        int measured = 0;
        std::string unmeasured;
        for (int i = 0; i < kMostLaunches && measured < kTaps; ++i) {
            const double from = now();
            std::error_code ec;
            fs::remove_all(home, ec);
            const std::string name = "share-" + std::to_string(i + 1);
            if (!run(s, *server, home, name,
                     kSignIn + kToNews + kOpenArticle + "wait 1\nopen ZTQRCodeVC\nsnapshot " + name +
                         ".png #qrImageView\n"))
                return false;
            const double to = now();
            const auto tap = s.runs.back().stepAt("open ZTQRCodeVC");
            std::optional<Logged> picture;
            int busy = 0; // photo answers on their way at the tap
            std::vector<Logged> window;
            for (const auto& l : server->log()) {
                if (l.received < from || l.received >= to)
                    continue;
                window.push_back(l);
                if (!tap)
                    continue;
                if (l.path == "util/qrcode" && !picture)
                    picture = l;
                if (l.path.rfind(s.photoFolder, 0) == 0 && l.received <= *tap && (l.ended == 0 || l.ended > *tap))
                    ++busy;
            }
            const bool drawn = qrCodeIn(s.folder / (name + ".png"));
            if (!tap || !picture || !picture->whole || !drawn) {
                bench::reportMissing(s.label + ", its picture after the tap",
                                     !tap                 ? "the tap was not logged"
                                     : !picture           ? "the picture was never asked"
                                     : !picture->whole    ? "the picture never came whole"
                                                          : "the picture was not drawn once the screen settled",
                                     1.0);
                return false;
            }
            if (busy < kPictureConnections) {
                unmeasured = "the tap fell with " + std::to_string(busy) + " photos on their way";
                std::printf("%s: launch %d not counted: %s\n", s.label.c_str(), i + 1, unmeasured.c_str());
                continue;
            }
            ++measured;
            const Traffic t = traffic(window, photos, s.photoFolder);
            std::printf("%s: tap %d, with %d photos on their way, its picture asked after %.3f s and whole at the "
                        "application after %.3f s; %.1f of %.1f MB of the article's photos went before the "
                        "application ended\n",
                        s.label.c_str(), measured, busy, picture->received - *tap, picture->ended - *tap,
                        t.sent / 1e6, double(kArticlePhotos) * double(kCameraBytes) / 1e6);
            longestAsked = std::max(longestAsked, picture->received - *tap);
            longestCame = std::max(longestCame, picture->ended - *tap);
            all.twice += t.twice;
        }
        s.log = server->log();
        if (measured < kTaps) {
            bench::reportMissing(s.label + ", its picture after the tap", unmeasured, 1.0);
            return false;
        }
        const std::string taps = ", longest of " + std::to_string(kTaps);
        bool holds = bench::report(s.label + ", its picture asked after the tap" + taps,
                                   {"", std::max(0.0, longestAsked)}, {"budget", kFirstPictureBudget}, 1.0);
        holds = bench::report(s.label + ", its picture whole at the application after the tap" + taps,
                              {"", std::max(0.0, longestCame)}, {"budget", kFirstPictureBudget}, 1.0) &&
                holds;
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
        const std::string again = "snapshot again.png\n";
        bool ran = server && run(s, *server, home, "cut",
                                 kSignIn + kOpenTopic + "snapshot cut.png\n" +
                                     (relaunch ? "" : "tap #backButton\nwait 1\n" + kOpenTopic + again));
        if (ran && relaunch)
            ran = run(s, *server, home, "again", kResumed + kOpenTopic + again);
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

    // 7, 10 and 13: a floor photo whose answers the server sends reshaped
    // (`fault`, with its count), the topic shown: the photo shows on that
    // visit. `again`: the topic is left and shown again, and the photo
    // must not be fetched again.
    bool reshapedFloor(const std::string& how, const std::string& name, const std::string& fault, bool again = false)
    {
        Scenario s{"floor photo " + how + (again ? ", the topic shown twice" : ", the topic shown"), {}, kFloorPhoto, 1,
                   {}, {}};
        fs::path home;
        const std::string rate = std::to_string(int(kReadingRate));
        auto server = start(
            s, name, {"community:GET:images/links/*=slow:" + rate, "community:GET:" + kFloorPhoto + "=" + fault},
            home);
        const std::string script = kSignIn + kOpenTopic + "snapshot shown.png\n" +
                                   (again ? "tap #backButton\nwait 1\n" + kOpenTopic + "snapshot again.png\n" : "");
        if (!server || !run(s, *server, home, "shown", script))
            return false;
        s.log = server->log();
        const auto shown = photosIn(s.folder / "shown.png", 1);
        int answers = 0;
        for (const auto& l : s.log)
            answers += l.path == kFloorPhoto;
        std::printf("%s: %zu of 1 photo shown%s, %d answers, peak %.0f MB\n", s.label.c_str(), shown.size(),
                    again ? (photosIn(s.folder / "again.png", 1).empty() ? " (not at the second visit)"
                                                                         : " (and at the second visit)")
                          : "",
                    answers, peakOf(s));
        bool holds = bench::report(s.label + ", photos not shown", {"", 1.0 - double(shown.size()), ""},
                                   {"one photo", 1, ""}, 0.0);
        // Each answer of a coded photo is the whole of it.
        if (again)
            holds = bench::report(s.label + ", photos fetched twice", {"", answers > 1 ? 1.0 : 0.0, ""},
                                  {"one photo", 1, ""}, 0.0) &&
                    holds;
        return bench::report(s.label + ", peak memory", {"", peakOf(s), "MB"}, {"budget", kPeakBudgetMB, "MB"}, 1.0) &&
               holds;
    }

    // The topic with its two floor photos each a copy of `photo`, on a
    // fresh app home and sandbox
    // (`name` heads their folders), opened in an application of its own:
    // the peak memory and the CPU from the topic's opening, whether the
    // first photo showed, and, when `watch`, the stretches its main thread
    // kept busy and when the first photo was asked; none (said under
    // `label`) when it could not be measured. Past `bound` seconds from the
    // opening (when given) the application is killed and its figures are
    // what it reached.
    struct TopicFigures {
        double peakMB = 0, cpuSeconds = 0;
        bool shown = false;
        bool pastBound = false;
        std::optional<std::vector<BusyStretch>> busy;
        std::optional<double> photoAsked;
        double settledAt = 0; // the start of the script's last wait, or the kill of a run past its bound
    };
    // The start of a run's last step before its snapshot: the screen had
    // settled (the snapshot's own work, a PNG made on the main thread, is
    // the script's, not a member's).
    static double settledAt(const Run& r)
    {
        const auto steps = r.steps();
        const auto shot = std::find_if(steps.begin(), steps.end(),
                                       [](const Run::Step& step) { return step.command.starts_with("snapshot"); });
        return shot == steps.begin() || shot == steps.end() ? 0 : std::prev(shot)->start;
    }
    std::optional<TopicFigures> topicOpened(const std::string& label, const std::string& kind, const std::string& name,
                                            const std::string& photo, int width, int height, bool watch = false,
                                            double bound = 0)
    {
        const std::string tapTopic = "tap \"" + kTopicTitle + "\"";
        // Each step waits for the pictures' decodes, at most 10 s each.
        const std::string script = kSignIn + tapTopic + "\nwaitfor \"话题\"\nwait 2\nwait 1\nwait 1\nwait 1\nwait 1\n"
                                   "snapshot topic.png\n";
        Scenario s{kind.empty() ? label : label + " (" + kind + ")", {}, "images/links/", 2, {}, {}};
        const fs::path topicData = root / ("data-" + name);
        if (!makeTopicData(topicData, photo, width, height)) {
            bench::reportMissing(label + ", peak memory from its opening", "its data could not be made", 1.0);
            return std::nullopt;
        }
        fs::path home;
        auto server = start(s, name, {}, home, topicData);
        if (!server || !run(s, *server, home, "topic", script, {}, tapTopic, watch, bound))
            return std::nullopt;
        const Run& r = s.runs.back();
        if (!r.cpuAtMark) {
            bench::reportMissing(label + ", peak memory from its opening", "the topic's opening was not seen", 1.0);
            return std::nullopt;
        }
        TopicFigures f{r.peakSinceMarkMB, r.cpuSeconds - *r.cpuAtMark,
                       !r.pastBound && !photosIn(s.folder / "topic.png", 1).empty(),
                       r.pastBound, r.busy, {}, r.pastBound ? r.killedAt : settledAt(r)};
        for (const auto& l : server->log())
            if (!f.photoAsked && l.path == "images/links/topic_1.jpg")
                f.photoAsked = l.received;
        return f;
    }

    // The topic with its two floor photos each a copy of each of `photos`
    // (`width` x `height`, each named by its kind), each in an application
    // of its own (topicOpened, watched and bound when asked); none when one
    // could not be measured.
    std::optional<std::vector<TopicFigures>>
    topicFromItsOpening(const std::string& label, const std::string& name,
                        const std::vector<std::pair<std::string, const std::string*>>& photos, int width, int height,
                        bool watch = false, double bound = 0)
    {
        std::vector<TopicFigures> figures;
        for (const auto& [kind, photo] : photos) {
            auto f = topicOpened(label, kind, name + "-" + kind, *photo, width, height, watch, bound);
            if (!f)
                return std::nullopt;
            figures.push_back(std::move(*f));
        }
        return figures;
    }

    // 8: the topic with its two floor photos each carrying 500 comments of
    // 60 KB (30 MB a file), with the same photos plain, and with them padded
    // to the crafted ones' length by zeros after their end, each in an
    // application of its own: the peak and the CPU from the topic's opening.
    // The CPU's reference fetches as many bytes: most of 60 MB's CPU is
    // their way from the socket to the disk, not their metadata's.
    bool metadataTopic()
    {
        const std::string label = "topic of two 1600x1200 JPEGs of 500 comments of 60 KB";
        const std::string plain = bench::cameraJpeg(1600, 1200, colours()[0]);
        std::string comments;
        for (int i = 0; i < 500; ++i)
            comments += bench::jpegSegment(0xFE, 60'000);
        const std::string crafted = bench::jpegWith(plain, comments);
        const std::string padded = plain + std::string(crafted.size() - plain.size(), '\0');
        const auto figures =
            topicFromItsOpening(label, "metadata", {{"crafted", &crafted}, {"plain", &plain}, {"padded", &padded}},
                                1600, 1200);
        if (!figures)
            return false;
        const auto& f = *figures;
        for (const auto& [kind, at] : {std::pair{"crafted", 0}, {"plain", 1}, {"padded", 2}})
            std::printf("%s: the %s topic peaks at %.1f MB and takes %.2f CPU-s from its opening (its photo %s)\n",
                        label.c_str(), kind, f[at].peakMB, f[at].cpuSeconds, f[at].shown ? "shown" : "not shown");
        const bool holds = bench::report(label + ", peak memory from its opening", {"", f[0].peakMB, "MB"},
                                         {"the plain one's and 16 MB", f[1].peakMB + 16, "MB"}, 1.0);
        return bench::report(label + ", CPU from its opening", {"", f[0].cpuSeconds},
                             {"twice the padded one's", 2 * f[2].cpuSeconds}, 1.0) &&
               holds;
    }

    // 12: the topic with its two floor pictures each an svgz of 2,000,000
    // rectangles, or of a 100 MiB comment (a photo host serves them under
    // their .jpg names), and the same topic with plain 1200 x 800 photos,
    // each in an application of its own: the peak and the CPU from the
    // topic's opening, and the main thread's longest busy stretch while the
    // svgz arrive (from the first one's asking to the script's last wait).
    // The plain topic is the one a member opens anyway, ordinary pictures in
    // the svgz' place: what they cost beyond it is what the member pays for
    // them. A run not settled kSvgzBound after the opening is killed, and
    // each of its figures fails.
    bool svgzTopic()
    {
        const std::string label = "topic of two svgz";
        const std::string rectangles = bench::svgzOfRectangles(1200, 800, 2'000'000);
        const std::string comment = bench::svgzOfComment(1200, 800, std::size_t{100} << 20);
        const std::string plain = bench::cameraJpeg(1200, 800, colours()[0]);
        const auto figures =
            topicFromItsOpening(label, "svgz-topic", {{"rectangles", &rectangles}, {"comment", &comment}, {"plain", &plain}},
                                1200, 800, true, kSvgzBound);
        if (!figures)
            return false;
        const auto& f = *figures;
        // Its longest busy stretch begun from the first picture's asking (the
        // topic's own layout, which asks it, is before) to the script's last
        // wait; none when its main thread was not watched.
        const auto longestWhileAsked = [](const TopicFigures& t) -> std::optional<BusyStretch> {
            if (!t.busy || !t.photoAsked)
                return std::nullopt;
            BusyStretch longest{*t.photoAsked, *t.photoAsked, 0};
            for (const auto& b : *t.busy)
                if (b.start >= *t.photoAsked && b.start < t.settledAt && b.held > longest.held)
                    longest = b;
            return longest;
        };
        std::optional<BusyStretch> busy[3];
        for (const auto& [kind, at] : {std::pair{"rectangles", 0}, {"comment", 1}, {"plain", 2}}) {
            busy[at] = longestWhileAsked(f[std::size_t(at)]);
            char stretch[96] = "its main thread not watched";
            if (busy[at])
                std::snprintf(stretch, sizeof stretch, "its main thread busy %.1f ms at most (%.2f s after the asking)",
                              1e3 * busy[at]->held, busy[at]->start - *f[std::size_t(at)].photoAsked);
            std::printf("%s: the %s topic peaks at %.1f MB and takes %.2f CPU-s from its opening, %s%s\n",
                        label.c_str(), kind, f[at].peakMB, f[at].cpuSeconds, stretch,
                        f[at].pastBound ? "; not settled when it was killed" : "");
        }
        // The screen as the member sees it: the plain topic's photo drawn.
        if (f[2].pastBound || !f[2].shown || !busy[2]) {
            bench::reportMissing(label + ", from its opening",
                                 f[2].pastBound ? "the plain topic ran past its bound"
                                 : !f[2].shown  ? "the plain topic's photo was not drawn"
                                                : "the plain topic's main thread could not be watched",
                                 1.0);
            return false;
        }
        bool holds = true;
        for (const auto& [kind, at] : {std::pair{"of 2,000,000 rectangles", 0}, {"of a 100 MiB comment", 1}}) {
            const std::string figures[] = {label + " " + kind + ", main thread's longest busy stretch while it arrives",
                                           label + " " + kind + ", peak memory from its opening",
                                           label + " " + kind + ", CPU from its opening"};
            if (f[at].pastBound || !busy[at]) {
                // What it had reached when it was killed, with each figure.
                char reached[3][64] = {};
                std::snprintf(reached[0], sizeof reached[0], " (%.0f ms by then)", busy[at] ? 1e3 * busy[at]->held : 0);
                std::snprintf(reached[1], sizeof reached[1], " (%.0f MB by then)", f[at].peakMB);
                std::snprintf(reached[2], sizeof reached[2], " (%.1f CPU-s by then)", f[at].cpuSeconds);
                for (int i = 0; i < 3; ++i)
                    bench::reportMissing(figures[i],
                                         f[at].pastBound ? "not settled " + std::to_string(int(kSvgzBound)) +
                                                               " s after the topic's opening" + reached[i]
                                                         : "its main thread could not be watched",
                                         1.0);
                holds = false;
                continue;
            }
            holds = bench::report(figures[0], {"", busy[at]->held}, {"budget", kBusyBudget}, 1.0) && holds;
            holds = bench::report(figures[1], {"", f[at].peakMB, "MB"}, {"the plain one's and 48 MB", f[2].peakMB + 48, "MB"},
                                  1.0) &&
                    holds;
            holds = bench::report(figures[2], {"", f[at].cpuSeconds}, {"the plain one's and 2 s", f[2].cpuSeconds + 2},
                                  1.0) &&
                    holds;
        }
        return holds;
    }

    // 9: an article whose photos lie on a host that never answers a
    // connection (`deadPort`): from the page's arrival until the
    // application lets go of them, seen as the first step after the tap that
    // ends before its bound (nothing more on its way). The script waits
    // three bounds at most: the tap's and two more.
    bool deadHost(int deadPort)
    {
        Scenario s{"article of 3 photos on a host that never answers", {}, kDeadPath, kDeadPhotos, {}, {}};
        const std::string label = s.label + ", its pictures let go after the page came";
        if (deadPort <= 0) {
            bench::reportMissing(label, "no host could be made to drop connections", 1.0);
            return false;
        }
        fs::path home;
        auto server = start(s, "dead-host", {}, home);
        const std::string tap = "tap \"" + kDeadTitle + "\"";
        if (!server ||
            !run(s, *server, home, "dead", kSignIn + kToNews + tap + "\nwait 0.1\nwait 0.1\nsnapshot dead.png\n"))
            return false;
        s.log = server->log();
        std::optional<double> page;
        for (const auto& l : s.log)
            if (l.service == "content" && l.path == kDeadPath && l.ended > 0)
                page = l.ended;
        const auto steps = s.runs.back().steps();
        const auto from =
            std::find_if(steps.begin(), steps.end(), [&](const Run::Step& step) { return step.command == tap; });
        if (!page || from == steps.end()) {
            bench::reportMissing(label, !page ? "the page never came" : "the tap was not logged", 1.0);
            return false;
        }
        // The first step that ended with nothing on its way, else the last that waited.
        auto let = std::find_if(from, steps.end(), [](const Run::Step& step) { return !step.boundHit; });
        const bool held = let == steps.end() || let->command.starts_with("snapshot");
        const double after = (held ? std::prev(let)->end : let->end) - *page;
        // Still held when the script ended: the figure is the least it takes.
        std::printf("%s: the page came %.2f s after the tap; its pictures %s %.1f s after it\n", s.label.c_str(),
                    *page - from->start, held ? "still held when the script ended," : "let go", after);
        return bench::report(label, {"", after}, {"the bound", kDeadHostBound}, 1.1);
    }

    // 11: the topic with its two floor photos each an animated WebP of two
    // 1024 x 1024 frames, each frame a lossless bitstream naming a group of
    // prefix codes for each of its 65,536 blocks (a photo host serves it
    // under its .jpg name), and the same topic with plain 1024 x 1024
    // photos, each in an application of its own: the peak from the topic's
    // opening.
    bool animatedWebpTopic()
    {
        const std::string label = "topic of two 1024x1024 animated WebPs naming 65,536 prefix codes a frame";
        const std::string crafted = bench::animatedWebpOfManyPrefixCodes(1024, 1024, 2);
        const std::string plain = bench::cameraJpeg(1024, 1024, colours()[0]);
        const auto figures =
            topicFromItsOpening(label, "webp-topic", {{"crafted", &crafted}, {"plain", &plain}}, 1024, 1024);
        if (!figures)
            return false;
        const auto& f = *figures;
        for (const auto& [kind, at] : {std::pair{"crafted", 0}, {"plain", 1}})
            std::printf("%s: the %s topic peaks at %.1f MB and takes %.2f CPU-s from its opening\n", label.c_str(),
                        kind, f[at].peakMB, f[at].cpuSeconds);
        return bench::report(label + ", peak memory from its opening", {"", f[0].peakMB, "MB"},
                             {"the plain one's and 16 MB", f[1].peakMB + 16, "MB"}, 1.0);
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
    Bench b;
    b.root = fs::temp_directory_path() / ("plumgrove-bench-links-" + std::to_string(::getpid()));
    // Another application's snapshots beside this build's.
    const bool other = std::getenv("PG_BENCH_APP") && *std::getenv("PG_BENCH_APP");
    b.out = fs::current_path() / "out" / "bench" / (other ? "links-other-app" : "links");
    b.data = b.root / "data";
    std::error_code ec;
    fs::create_directories(b.root, ec);
    std::printf("application: %s\n", appProgram().c_str());
    const bench::DeadHost dead;
    int code = 0;
    if (::access(appProgram().c_str(), X_OK) != 0) {
        bench::reportMissing("photos over a slow link", "no application program " + appProgram(), 0.0);
        code = 1;
    } else if (auto made = makeData(b.data, dead.port())) {
        b.photos = *made;
        const std::pair<const char*, std::function<bool()>> scenarios[] = {
            {"article", [&] { return b.article(); }},
            {"goods", [&] { return b.goods(); }},
            {"share", [&] { return b.shareOverLoading(); }},
            {"leave", [&] { return b.leaveAndComeBack(); }},
            {"cut", [&] { return b.cutFloor(false) & b.cutFloor(true); }},
            {"quit", [&] { return b.quitAndRestart(); }},
            {"reshaped",
             [&] {
                 return b.reshapedFloor("answered with its header cut", "header-cut", "header-cut*1") &
                        b.reshapedFloor("sent whole gzip-encoded", "gzip", "gzip*1");
             }},
            {"metadata", [&] { return b.metadataTopic(); }},
            {"coding",
             [&] { return b.reshapedFloor("sent as it is under a coding nobody knows", "coding", "coding:binary"); }},
            {"webp-topic", [&] { return b.animatedWebpTopic(); }},
            {"svgz-topic", [&] { return b.svgzTopic(); }},
            {"coded",
             [&] {
                 return b.reshapedFloor("sent coded gzip, gzip", "gzip-gzip", "coded:gzip,gzip", true) &
                        b.reshapedFloor("sent coded br", "br", "coded:br", true);
             }},
            {"dead-host", [&] { return b.deadHost(dead.port()); }},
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
    return code;
}
