#include "platform/kit/WebImage.h"

#include "bench/CameraJpeg.h"
#include "bench/CraftedPictures.h"
#include "bench/PngPicture.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kit/internal/DiskLedger.h"
#include "platform/kit/internal/PictureDownloads.h"
#include "platform/kit/internal/ShownCopies.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/net/Request.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/SvgText.h"
#include "sandbox/Sandbox.h"
#include "tests/support/CountedAllocations.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PlumgroveTest.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/ScriptedServer.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include <sys/file.h>
#include <fcntl.h>

#include <array>
#include <cstdio>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace {

std::string pngBytes(const ui::Color& color, ui::Size size = {4, 4})
{
    auto data = ui::Image::withColor(color, size).pngData();
    return std::string(data.begin(), data.end());
}

// The server answers `path` (a route's path: "photos/*" answers a folder)
// with `bytes` of `type`.
void servePicture(sandbox::Sandbox& server, const std::string& path, const std::string& bytes,
                  const std::string& type = "image/jpeg")
{
    server.route(sandbox::Service::Community, "GET", path, [bytes, type](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        return sandbox::Reply::text(bytes, type);
    });
}

// A field of what the request sent, empty when it sent none.
std::string headerOf(const sandbox::RecordedRequest& request, std::string_view name)
{
    for (const auto& [field, value] : request.headers)
        if (field == name)
            return value;
    return {};
}

// A photo of noise, `width` x `height`: its JPEG is large for its size.
std::string noisyJpeg(int width, int height)
{
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    std::uint32_t noise = 1;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        noise = noise * 1664525u + 1013904223u;
        pixels[i] = i % 4 == 3 ? 255 : static_cast<std::uint8_t>(noise >> 24);
    }
    const auto encoded = ui::Image::fromPixels(pixels.data(), width, height, width * 4).jpegData(0.9);
    return {encoded.begin(), encoded.end()};
}

// A PNG of noise, `width` x `height`: its file is about as large as its pixels.
std::string noisyPng(int width, int height)
{
    std::uint32_t noise = 1;
    return bench::pngPicture(width, height, {2, 8}, [&](int, int) {
        noise = noise * 1664525u + 1013904223u;
        return std::array<unsigned, 3>{noise >> 24, noise >> 16 & 255, noise >> 8 & 255};
    });
}

// A lossy WebP of a noisy photo, `width` x `height`.
std::string webpOfNoise(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    std::uint32_t noise = 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, int(noise >> 24)));
        }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "WEBP", 90);
    return out.toStdString();
}

// Downloads that end when the test says so.
struct FakeNetwork {
    struct Pending {
        std::string url;
        kit::ImageFetchDone done;
    };
    std::vector<Pending> pending;
    int fetches = 0;

    kit::ImageFetcher fetcher()
    {
        return [this](const std::string& url, kit::ImageFetchDone done) -> std::shared_ptr<kit::ImageFetchToken> {
            ++fetches;
            pending.push_back({url, std::move(done)});
            return nullptr;
        };
    }
    void finish(const std::string& url, std::optional<std::string> bytes, std::optional<fnd::Error> error = {})
    {
        auto it = std::find_if(pending.begin(), pending.end(), [&](const auto& p) { return p.url == url; });
        ASSERT_NE(it, pending.end()) << url;
        auto done = std::move(it->done);
        pending.erase(it);
        done(std::move(bytes), std::move(error));
    }
};

class WebImageTest : public pgtest::Test {
protected:
    void SetUp() override
    {
        pgtest::Test::SetUp();
        kit::resetWebImageForTesting();
        kit::setImageFetcher(network.fetcher());
        window = ui::Window::make();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        kit::resetWebImageForTesting();
        window.reset();
        pgtest::Test::TearDown();
    }
    FakeNetwork network;
    std::shared_ptr<ui::Window> window;
    const ui::Image placeholder = ui::Image::withColor(ui::Color::gray(), {2, 2});
};

// One row per address, cells with an image view, reused.
class Rows : public ui::TableViewDataSource {
public:
    std::vector<std::string> urls;
    ui::Image placeholder;
    std::vector<std::string> completed;
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(urls.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tv, const ui::IndexPath& ip) override
    {
        auto cell = tv.dequeueReusableCell("row");
        if (!cell)
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
        auto url = urls[static_cast<std::size_t>(ip.row)];
        kit::setImageWithURL(*cell->imageView(), url, placeholder, kit::ImageOptions::None,
                             [this, url](const ui::Image&, const auto&, kit::ImageCacheType, const std::string&) {
                                 completed.push_back(url);
                             });
        return cell;
    }
};

TEST_F(WebImageTest, LateLoadForAReusedCellIsDropped)
{
    auto rows = std::make_shared<Rows>();
    rows->placeholder = placeholder;
    for (int i = 0; i < 40; ++i)
        rows->urls.push_back("http://img.test/" + std::to_string(i) + ".png");
    auto table = ui::TableView::make({0, 0, 320, 440});
    table->setDataSource(rows);
    window->addSubview(table);
    table->layoutIfNeeded();
    auto cell = table->cellForRow({0, 0});
    EXPECT_EQ(cell->imageView()->image(), placeholder);

    // Row 0's cell is reused for row 10 before row 0's picture arrives.
    table->setContentOffset({0, 44});
    ASSERT_EQ(table->cellForRow({0, 10}), cell);
    network.finish("http://img.test/0.png", pngBytes(ui::Color::red()));
    pump();
    EXPECT_EQ(cell->imageView()->image(), placeholder) << "row 0's picture must not show in row 10";
    EXPECT_TRUE(std::find(rows->completed.begin(), rows->completed.end(), "http://img.test/0.png") ==
                rows->completed.end());
    EXPECT_EQ(kit::imageURL(*cell->imageView()), "http://img.test/10.png");

    network.finish("http://img.test/10.png", pngBytes(ui::Color::blue()));
    pump();
    EXPECT_EQ(cell->imageView()->image().pixel(0, 0), ui::Color::blue());
    EXPECT_EQ(rows->completed.back(), "http://img.test/10.png");
    // Row 0's picture was kept: back in view, it shows at once.
    table->setContentOffset({0, 0});
    EXPECT_EQ(table->cellForRow({0, 0})->imageView()->image().pixel(0, 0), ui::Color::red());
}

TEST_F(WebImageTest, MemoryThenDiskCacheAndOneDownloadPerAddress)
{
    const std::string url = "http://img.test/a@2x.png";
    auto a = ui::ImageView::make();
    auto b = ui::ImageView::make();
    std::vector<kit::ImageCacheType> types;
    auto record = [&](const ui::Image& image, const auto& error, kit::ImageCacheType type, const std::string&) {
        EXPECT_TRUE(image);
        EXPECT_FALSE(error);
        types.push_back(type);
    };
    kit::setImageWithURL(*a, url, placeholder, kit::ImageOptions::None, record);
    kit::setImageWithURL(*b, url, placeholder, kit::ImageOptions::None, record);
    EXPECT_EQ(network.fetches, 1);
    network.finish(url, pngBytes(ui::Color::green(), {4, 4}));
    pump();
    EXPECT_EQ(a->image().pixel(0, 0), ui::Color::green());
    EXPECT_EQ(b->image().scale(), 2) << "the @2x name gives the scale";
    EXPECT_TRUE(std::filesystem::exists(kit::ImageCache::shared().diskPath(url)));

    auto c = ui::ImageView::make();
    kit::setImageWithURL(*c, url, placeholder, kit::ImageOptions::None, record);
    kit::ImageCache::shared().clearMemory();
    kit::setImageWithURL(*c, url, placeholder, kit::ImageOptions::None, record);
    pump(); // read and decoded on a decode thread
    EXPECT_EQ(types, (std::vector<kit::ImageCacheType>{kit::ImageCacheType::None, kit::ImageCacheType::None,
                                                       kit::ImageCacheType::Memory, kit::ImageCacheType::Disk}));
    EXPECT_EQ(network.fetches, 1);
}

// The disk keeps its pictures within a bound, the least recently used
// going first, whether kept on the main thread or by a decode, counting the
// files an earlier session left (by when each was last used) and removing
// what a crash left half-written; clearing it empties it.
TEST_F(WebImageTest, TheDiskCacheKeepsWithinItsBoundTheLeastRecentlyUsedFirstOut)
{
    auto& cache = kit::ImageCache::shared();
    const std::string picture = pngBytes(ui::Color::red(), {40, 40});
    const std::uint64_t size = picture.size();
    auto url = [](int i) { return "http://img.test/" + std::to_string(i) + ".png"; };
    auto onDisk = [&] {
        std::vector<int> kept;
        for (int i = 0; i < 8; ++i)
            if (std::filesystem::exists(cache.diskPath(url(i))))
                kept.push_back(i);
        return kept;
    };

    // An earlier session left three, the first used first, and a write a crash cut.
    for (int i = 0; i < 3; ++i) {
        const std::filesystem::path path = cache.diskPath(url(i));
        ASSERT_TRUE(fnd::writeFileAtomically(path, picture));
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(3 - i));
    }
    const std::filesystem::path leftover = cache.diskPath(url(7)) + ".tmp-12345";
    ASSERT_TRUE(fnd::writeFileAtomically(leftover, std::string(10 * size, 'x')));
    cache.setDiskLimit(4 * size);
    EXPECT_EQ(cache.diskBytes(), 3 * size);
    EXPECT_FALSE(std::filesystem::exists(leftover)) << "a crash's leftover is removed as it is found";
    cache.store({}, picture, url(3), true);
    EXPECT_EQ(onDisk(), (std::vector<int>{0, 1, 2, 3}));
    // The oldest shown again from the disk is the last to go now.
    auto view = ui::ImageView::make();
    kit::setImageWithURL(*view, url(0), placeholder);
    pump();
    ASSERT_NE(view->image(), placeholder);
    // A download is kept as it arrives.
    kit::setImageWithURL(*view, url(4), placeholder);
    network.finish(url(4), picture);
    pump();
    ASSERT_TRUE(view->image());
    EXPECT_EQ(onDisk(), (std::vector<int>{0, 2, 3, 4}));
    cache.store({}, picture, url(5), true);
    EXPECT_EQ(onDisk(), (std::vector<int>{0, 3, 4, 5}));
    EXPECT_EQ(cache.diskBytes(), 4 * size);

    cache.clearDisk();
    EXPECT_EQ(onDisk(), std::vector<int>{});
    EXPECT_EQ(cache.diskBytes(), 0u);
    cache.store({}, picture, url(6), true);
    EXPECT_EQ(cache.diskBytes(), size) << "counted afresh";
}

// A file's mark (what the disk cache tells of a file beside it) stays as
// long as the file does, however long ago it was made, and goes with it.
TEST_F(WebImageTest, AFilesMarkGoesOutOfTheDiskCacheWithItsFileAlone)
{
    auto& cache = kit::ImageCache::shared();
    auto& ledger = kit::detail::DiskLedger::shared();
    const std::string picture = pngBytes(ui::Color::red(), {40, 40});
    auto path = [&](int i) { return std::filesystem::path(cache.diskPath("http://img.test/" + std::to_string(i) + ".png")); };
    cache.setDiskLimit(2 * picture.size());
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(cache.writeDiskFile(path(i), picture));
        ASSERT_TRUE(ledger.mark(path(i)));
    }
    ledger.use(path(1)); // its mark is older than its last use now
    ASSERT_TRUE(cache.writeDiskFile(path(2), picture));
    EXPECT_FALSE(std::filesystem::exists(path(0)));
    EXPECT_FALSE(ledger.marked(path(0))) << "out with its file";
    EXPECT_TRUE(std::filesystem::exists(path(1)));
    EXPECT_TRUE(ledger.marked(path(1))) << "never out alone";
    EXPECT_EQ(cache.diskBytes(), 2 * picture.size());
}

// A 1200 x 900 JPEG with fine detail all over, as a camera's photo has: a
// file of a megabyte or so.
std::string detailedPhoto()
{
    std::vector<std::uint8_t> pixels(std::size_t{1200} * 900 * 4);
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (i % 4 == 3) ? 0xFF : static_cast<std::uint8_t>((noise = noise * 1664525u + 1013904223u) >> 24);
    const auto encoded = ui::Image::fromPixels(pixels.data(), 1200, 900, 1200 * 4).jpegData(0.85);
    return std::string(encoded.begin(), encoded.end());
}

// A page of large photos read down past what the disk keeps, then back up:
// each photo comes again at the size it was shown from a copy kept at that
// size, with no download; a small picture shown before them (an avatar)
// stays, for the photos' own files go first.
TEST_F(WebImageTest, PhotosReadBackUpComeFromTheDiskAtTheSizeTheyWereShown)
{
    auto& cache = kit::ImageCache::shared();
    const std::string photo = detailedPhoto();
    ASSERT_GE(photo.size(), 512u * 1024);
    const std::string avatar = pngBytes(ui::Color::blue(), {40, 40});
    constexpr int kPhotos = 8;
    cache.setDiskLimit(3 * photo.size());
    auto url = [](int i) { return "http://img.test/photo" + std::to_string(i) + ".jpg"; };
    auto view = ui::ImageView::make(ui::Rect{0, 0, 160, 120});
    view->setContentMode(ui::ContentMode::ScaleAspectFill);
    window->addSubview(view);
    kit::setImageWithURL(*view, std::string("http://img.test/avatar.png"), placeholder);
    network.finish("http://img.test/avatar.png", avatar);
    pump();

    std::vector<ui::Image> shown;
    for (int i = 0; i < kPhotos; ++i) {
        kit::setImageWithURL(*view, url(i), placeholder);
        network.finish(url(i), photo);
        pump();
        ASSERT_NE(view->image(), placeholder);
        shown.push_back(view->image());
        ASSERT_LT(view->image().pixelSize().width, 1200) << "shown smaller than the photo";
    }
    EXPECT_LE(cache.diskBytes(), 3 * photo.size());
    EXPECT_TRUE(std::filesystem::exists(cache.diskPath("http://img.test/avatar.png")));
    EXPECT_FALSE(std::filesystem::exists(cache.diskPath(url(0)))) << "the bound took the first photo's file";

    cache.clearMemory();
    const int fetches = network.fetches;
    for (int i = kPhotos - 1; i >= 0; --i) {
        SCOPED_TRACE(i);
        kit::setImageWithURL(*view, url(i), placeholder);
        pump();
        ASSERT_NE(view->image(), placeholder);
        EXPECT_EQ(view->image().pixelSize(), shown[static_cast<std::size_t>(i)].pixelSize());
        EXPECT_EQ(view->image().size(), shown[static_cast<std::size_t>(i)].size());
    }
    EXPECT_EQ(network.fetches, fetches) << "no photo fetched twice";
}

// A picture shown smaller than it is gives the decode threads a second job
// only for a copy kept at its shown size: a job that makes nothing takes a
// thread's turn, the other then decodes every picture, and this one keeps
// for good the memory of those it decoded before (bench_memory's photo
// pages grew by a photo's memory every few pages).
TEST_F(WebImageTest, APictureShownSmallerTakesASecondDecodeJobOnlyForACopyKept)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool copied;
    };
    const auto plain = ui::Image::withColor(ui::Color::green(), {1200, 900}).jpegData(0.85);
    const Case cases[] = {
        {"a camera's photo", detailedPhoto(), true},
        {"a file too small to be worth a copy", std::string(plain.begin(), plain.end()), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string url = std::string("http://img.test/") + c.name + ".jpg";
        auto view = ui::ImageView::make(ui::Rect{0, 0, 160, 120});
        view->setContentMode(ui::ContentMode::ScaleAspectFill);
        window->addSubview(view);
        const std::size_t jobs = kit::ImageManager::shared().decodeThreadJobs();
        kit::setImageWithURL(*view, url, placeholder);
        network.finish(url, c.bytes);
        pump();
        ASSERT_LT(view->image().pixelSize().width, 1200) << "shown smaller than the picture";
        const auto copy = kit::detail::shownPath(kit::ImageCache::shared().diskPath(url));
        EXPECT_EQ(std::filesystem::exists(copy), c.copied);
        EXPECT_EQ(kit::ImageManager::shared().decodeThreadJobs() - jobs, c.copied ? 2u : 1u);
    }
}

// A cached file is read within the reply limit: a larger one (though it
// starts as a picture) or an undecodable one is removed and fetched again.
TEST_F(WebImageTest, ACachedFileTooLargeOrUndecodableIsRemovedAndFetchedAgain)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t size;
    };
    const Case cases[] = {
        {"larger than a download may be", pngBytes(ui::Color::red()), kit::detail::kMaxPictureBytes + 1},
        {"undecodable", "not a picture", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string url = std::string("http://img.test/") + c.name + ".png";
        const std::filesystem::path path = kit::ImageCache::shared().diskPath(url);
        ASSERT_TRUE(fnd::writeFileAtomically(path, c.bytes));
        if (c.size > 0)
            std::filesystem::resize_file(path, c.size); // sparse: no disk taken
        const int fetches = network.fetches;
        auto view = ui::ImageView::make();
        std::vector<kit::ImageCacheType> types;
        kit::setImageWithURL(*view, url, placeholder, kit::ImageOptions::None,
                             [&](const ui::Image&, const auto&, kit::ImageCacheType type, const std::string&) {
                                 types.push_back(type);
                             });
        pump();
        EXPECT_TRUE(types.empty()) << "not taken from the disk";
        EXPECT_EQ(network.fetches, fetches + 1);
        EXPECT_FALSE(std::filesystem::exists(path));
        network.finish(url, pngBytes(ui::Color::blue()));
        pump();
        EXPECT_EQ(view->image().pixel(0, 0), ui::Color::blue());
        EXPECT_LT(std::filesystem::file_size(path), 1024u);
    }
}

// A cached file someone else cuts short while its decode reads it (another
// process on the same app home, a cleaner) fails as a damaged file does: no
// picture, the file removed and fetched again, one line in the log; the
// program goes on (it stopped on SIGBUS), for each kind of picture.
TEST_F(WebImageTest, ACachedFileCutShortUnderItsDecodeIsRemovedAndFetchedAgain)
{
    const std::string png = noisyPng(256, 256); // its bytes span many pages
    struct Case {
        const char* name;
        std::string bytes;
    };
    // A JPEG over 1 MB too: every cached JPEG is read from its file.
    const Case cases[] = {{"webp", webpOfNoise(1024, 768)}, {"png", png}, {"jpeg", bench::cameraJpeg(3000, 2000)}, {"large.jpeg", noisyJpeg(1600, 1200)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.bytes.size(), std::size_t{32} << 10);
        const std::string url = std::string("http://img.test/cut.") + c.name;
        const std::filesystem::path path = kit::ImageCache::shared().diskPath(url);
        const ui::Size pixels = ui::Image::pixelSizeOfBytes(c.bytes);

        // Cut once the decode has read the header.
        ASSERT_TRUE(fnd::writeFileAtomically(path, c.bytes));
        if (auto mapped = fnd::MappedFile::open(path, c.bytes.size())) {
            ui::Image::fromBytes(mapped->bytes(), 1, 1, nullptr, [&](std::size_t) {
                std::filesystem::resize_file(path, c.bytes.size() / 2);
                return true;
            });
            EXPECT_TRUE(mapped->wasCut());
        }

        // Cut as the decode maps it, its size read from the whole file.
        ASSERT_TRUE(fnd::writeFileAtomically(path, c.bytes));
        pgtest::LogCapture log(fnd::LogLevel::Warning);
        std::atomic<int> cuts{0};
        std::vector<ui::Size> shown;
        const int fetches = network.fetches;
        kit::ImageManager::shared().loadImage(
            url, kit::ImageOptions::None,
            [&](const ui::Image& image, const auto&, kit::ImageCacheType, const std::string&) {
                shown.push_back(image.pixelSize());
            },
            [&](ui::Size) {
                fnd::setMapWatchForTesting([&](const std::filesystem::path& opened) {
                    if (opened == path && cuts++ == 0)
                        std::filesystem::resize_file(opened, c.bytes.size() / 2);
                });
                return std::optional<ui::Size>(ui::Size{});
            });
        pump();
        fnd::setMapWatchForTesting(nullptr);
        EXPECT_EQ(cuts, 1);
        EXPECT_TRUE(shown.empty());
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(network.fetches, fetches + 1);
        // Said once (beside what a reader makes of the zeros past the cut).
        const auto lines = log.lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "a cached image was cut short while it was decoded: removed"), 1);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.ends_with(": removed"); }), 1);
        network.finish(url, c.bytes);
        pump();
        EXPECT_EQ(shown, std::vector<ui::Size>{pixels});
    }
}

// A cached file cut short where its map does not see it (after its read,
// or read as a file) is told by its length: shorter than it was written or
// than when its read began, it is never drawn nor copied at the size shown,
// but removed and fetched again once, and drawn whole; so is one found
// shorter than it was written before its read.
TEST_F(WebImageTest, ACachedFileFoundShorterThanItWasIsNeverDrawnNorCopied)
{
    const std::string png = noisyPng(640, 480);
    struct Case {
        const char* name;
        std::string bytes;
        bool lengthKept; // written by this build, its length beside it
        bool cutBeforeItsRead;
    };
    const Case cases[] = {
        {"webp", webpOfNoise(1600, 1200), true, false},
        {"png of an older build", png, false, false},
        {"jpeg", noisyJpeg(1600, 1200), true, false},
        {"webp cut before its read", webpOfNoise(1600, 1200), true, true},
    };
    const auto drawnSmall = [](ui::Size) { return std::optional<ui::Size>(ui::Size{400, 300}); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GE(c.bytes.size(), std::size_t{512} << 10) << "large enough for a copy at the size shown";
        const std::string url = std::string("http://img.test/shorter.") + c.name;
        const std::filesystem::path path = kit::ImageCache::shared().diskPath(url);
        if (c.lengthKept)
            ASSERT_TRUE(kit::ImageCache::shared().writeDiskFile(path, c.bytes));
        else
            ASSERT_TRUE(fnd::writeFileAtomically(path, c.bytes));
        const auto cut = [&] { std::filesystem::resize_file(path, c.bytes.size() * 3 / 5); };
        if (c.cutBeforeItsRead)
            cut();
        else
            kit::watchCachedReadsForTesting([&](const std::string& read) {
                if (read == path.string())
                    cut();
            });
        pgtest::LogCapture log(fnd::LogLevel::Warning);
        std::vector<ui::Image> shown;
        const int fetches = network.fetches;
        kit::ImageManager::shared().loadImage(
            url, kit::ImageOptions::None,
            [&](const ui::Image& image, const auto&, kit::ImageCacheType, const std::string&) { shown.push_back(image); },
            drawnSmall);
        ASSERT_TRUE(waitFor([&] { return network.fetches > fetches; }));
        pump();
        kit::watchCachedReadsForTesting({});
        EXPECT_TRUE(shown.empty()) << "nothing drawn of the cut file";
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_FALSE(std::filesystem::exists(kit::detail::shownPath(path))) << "no copy of the cut file";
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.cutBeforeItsRead
                                                            ? "a cached image was shorter than it was written: removed"
                                                            : "a cached image was cut short while it was decoded: removed"});
        network.finish(url, c.bytes);
        pump();
        ASSERT_EQ(shown.size(), 1u);
        const ui::Size source = ui::Image::pixelSizeOfBytes(c.bytes);
        EXPECT_EQ(shown[0].pixelSize(), ui::Image::decodedPixelSize(source, kit::decodeFactor(source, {400, 300})));
        EXPECT_EQ(network.fetches, fetches + 1);
    }
}

// A cached photo whose decode ends before its last row (cut on the disk
// between launches, as an earlier build kept a reply cut short) is removed
// with its shown copy and fetched again: whole at that asking, never its
// top over grey. Fetched again ending early (the server's own), it is shown
// as it is, no copy kept, and not fetched again that session.
TEST_F(WebImageTest, ACachedPhotoEndingEarlyIsFetchedAgainOnceASession)
{
    auto& manager = kit::ImageManager::shared();
    const std::string jpeg = noisyJpeg(1600, 1200);
    ASSERT_GT(jpeg.size(), std::size_t{1} << 20);
    const std::string cut = jpeg.substr(0, jpeg.size() * 3 / 5);
    const ui::Image whole = ui::Image::fromBytes(jpeg, 1, 0.25);
    const auto drawnSmall = [](ui::Size) { return std::optional<ui::Size>(ui::Size{400, 300}); };
    {
        // As an earlier build kept a reply cut short, with its copy.
        const std::string url = "http://img.test/between.jpg";
        const std::filesystem::path path = kit::ImageCache::shared().diskPath(url);
        const std::filesystem::path copy = kit::detail::shownPath(path);
        ASSERT_TRUE(fnd::writeFileAtomically(path, cut));
        ASSERT_TRUE(fnd::writeFileAtomically(copy, "an earlier build's copy of the cut photo"));
        std::vector<ui::Image> shown;
        const auto record = [&](const ui::Image& image, const auto&, auto, const std::string&) { shown.push_back(image); };
        const int fetches = network.fetches;
        pgtest::LogCapture log(fnd::LogLevel::Warning);
        manager.loadImage(url, kit::ImageOptions::None, record, drawnSmall);
        ASSERT_TRUE(waitFor([&] { return network.fetches > fetches; }));
        pump();
        EXPECT_TRUE(shown.empty()) << "nothing shown of the cut file";
        EXPECT_EQ(network.fetches, fetches + 1);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_FALSE(std::filesystem::exists(copy));
        EXPECT_EQ(log.lines(), std::vector<std::string>{"a cached image ended early: removed"});
        network.finish(url, jpeg);
        pump();
        ASSERT_EQ(shown.size(), 1u);
        ASSERT_EQ(shown[0].pixelSize(), whole.pixelSize());
        EXPECT_EQ(shown[0].pixel(100, 295), whole.pixel(100, 295)) << "its bottom as drawn whole";
    }

    // The server's own picture ends early: fetched once, then shown as it is.
    const std::string url = "http://img.test/short.jpg";
    const std::filesystem::path path = kit::ImageCache::shared().diskPath(url);
    ASSERT_TRUE(fnd::writeFileAtomically(path, cut));
    std::vector<ui::Image> shown;
    const auto record = [&](const ui::Image& image, const auto&, auto, const std::string&) { shown.push_back(image); };
    const int fetches = network.fetches;
    manager.loadImage(url, kit::ImageOptions::None, record, drawnSmall);
    ASSERT_TRUE(waitFor([&] { return network.fetches > fetches; }));
    pump();
    network.finish(url, cut);
    ASSERT_TRUE(waitFor([&] { return shown.size() == 1; }));
    pump();
    EXPECT_TRUE(shown[0]);
    kit::ImageCache::shared().clearMemory();
    manager.loadImage(url, kit::ImageOptions::None, record, drawnSmall);
    ASSERT_TRUE(waitFor([&] { return shown.size() == 2; }));
    pump();
    EXPECT_TRUE(shown[1]);
    EXPECT_EQ(network.fetches, fetches + 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(kit::detail::shownPath(path))) << "no copy of a picture ending early";
}

// A request's sizing is asked the picture's size from its header first:
// refused, it gets no image, and the picture is not decoded for it; another
// request for the same download still gets it.
TEST_F(WebImageTest, ARequestsSizingIsAskedBeforeThePictureIsDecoded)
{
    const std::string url = "http://img.test/bounded.png";
    const std::string bytes = pngBytes(ui::Color::red(), {6, 3});
    const ui::Size pixels = ui::Image::fromData({bytes.begin(), bytes.end()}).pixelSize();
    std::vector<ui::Size> asked;
    auto refuse = [&](ui::Size size) -> std::optional<ui::Size> {
        asked.push_back(size);
        return std::nullopt;
    };
    struct Result {
        bool image = false;
        long error = 0;
    };
    auto recordIn = [](Result& result) {
        return [&result](const ui::Image& image, const std::optional<fnd::Error>& error, kit::ImageCacheType,
                         const std::string&) { result = {bool(image), error ? error->code : 0}; };
    };
    auto& manager = kit::ImageManager::shared();
    auto& cache = kit::ImageCache::shared();

    // Refused by all who wait: not decoded, not kept, and not a failed address.
    Result refused;
    manager.loadImage(url, kit::ImageOptions::None, recordIn(refused), refuse);
    network.finish(url, bytes);
    pump();
    EXPECT_EQ(asked, std::vector<ui::Size>{pixels});
    EXPECT_FALSE(refused.image);
    EXPECT_EQ(refused.error, kit::kWebImageErrorRefused);
    EXPECT_EQ(cache.memoryCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(cache.diskPath(url)));

    // One download for two: the one without a sizing gets the picture.
    Result bounded, plain;
    manager.loadImage(url, kit::ImageOptions::None, recordIn(bounded), refuse);
    manager.loadImage(url, kit::ImageOptions::None, recordIn(plain));
    EXPECT_EQ(network.fetches, 2);
    network.finish(url, bytes);
    pump();
    EXPECT_EQ(bounded.error, kit::kWebImageErrorRefused);
    EXPECT_TRUE(plain.image);

    // From the memory and the disk cache alike, and the cached picture stays.
    for (auto from : {kit::ImageCacheType::Memory, kit::ImageCacheType::Disk}) {
        if (from == kit::ImageCacheType::Disk)
            cache.clearMemory();
        asked.clear();
        Result cached;
        manager.loadImage(url, kit::ImageOptions::None, recordIn(cached), refuse);
        pump();
        EXPECT_EQ(asked, std::vector<ui::Size>{pixels});
        EXPECT_EQ(cached.error, kit::kWebImageErrorRefused);
        EXPECT_EQ(cache.memoryCount(), from == kit::ImageCacheType::Memory ? 1u : 0u);
        EXPECT_TRUE(std::filesystem::exists(cache.diskPath(url)));
    }
    EXPECT_EQ(network.fetches, 2);
}

// A view's picture is decoded at the size the view draws it (its content
// mode in its bounds at the screen's scale), never larger than its source,
// and keeps its size in points (within the rounding of its pixels); a view
// without a size yet takes the screen's.
TEST_F(WebImageTest, APictureIsDecodedAtTheSizeItsViewDrawsIt)
{
    ASSERT_EQ(ui::Screen::main().scale(), 2);
    const ui::Size source{1600, 1200};
    const std::string bytes = bench::cameraJpeg(static_cast<int>(source.width), static_cast<int>(source.height));
    const ui::Size screen = ui::Screen::main().bounds().size;
    struct Case {
        const char* name;
        ui::Size view;
        ui::ContentMode mode;
        ui::Size decoded;
    };
    const Case cases[] = {
        {"filled", {100, 75}, ui::ContentMode::ScaleToFill, {200, 150}},
        {"filled, stretched: covers both sides", {100, 100}, ui::ContentMode::ScaleToFill, {267, 200}},
        {"fitted", {100, 100}, ui::ContentMode::ScaleAspectFit, {200, 150}},
        {"cut to fill", {100, 100}, ui::ContentMode::ScaleAspectFill, {267, 200}},
        {"drawn at its own size", {10, 10}, ui::ContentMode::Center, source},
        {"a view larger than the picture", {1000, 1000}, ui::ContentMode::ScaleToFill, source},
        {"no size yet: the screen's", {0, 0}, ui::ContentMode::ScaleAspectFit,
         {screen.width * 2, std::round(screen.width * 2 * 0.75)}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string url = "http://img.test/camera" + std::to_string(n++) + ".jpg";
        auto view = ui::ImageView::make({0, 0, c.view.width, c.view.height});
        view->setContentMode(c.mode);
        window->addSubview(view);
        kit::setImageWithURL(*view, url, placeholder);
        network.finish(url, bytes);
        pump();
        const ui::Image shown = view->image();
        ASSERT_TRUE(shown);
        EXPECT_NEAR(shown.pixelSize().width, c.decoded.width, 1);
        EXPECT_NEAR(shown.pixelSize().height, c.decoded.height, 1);
        EXPECT_NEAR(shown.size().width, source.width, source.width / 100);
        EXPECT_NEAR(shown.size().height, source.height, source.height / 100);
    }
}

// The memory cache holds decoded bytes within its bound, the least recently
// used going first; a picture larger than a third of it is not kept.
TEST_F(WebImageTest, TheMemoryCacheKeepsDecodedBytesWithinItsBound)
{
    auto& cache = kit::ImageCache::shared();
    const std::size_t each = 40 * 40 * 4;
    cache.setMemoryLimit(10 * each);
    auto& manager = kit::ImageManager::shared();
    auto address = [](int i) { return "http://img.test/kept" + std::to_string(i) + ".png"; };
    for (int i = 0; i < 30; ++i) {
        manager.loadImage(address(i), kit::ImageOptions::None, {});
        network.finish(address(i), pngBytes(ui::Color::red(), {20, 20}));
        pump();
        // The first, used again and again, stays.
        EXPECT_TRUE(cache.memoryImage(address(0)));
        EXPECT_LE(cache.memoryBytes(), 10 * each);
    }
    EXPECT_EQ(cache.memoryCount(), 10u);
    EXPECT_FALSE(cache.memoryImage(address(1)));
    EXPECT_TRUE(cache.memoryImage(address(29)));

    const std::string large = "http://img.test/large.png";
    manager.loadImage(large, kit::ImageOptions::None, {});
    network.finish(large, pngBytes(ui::Color::red(), {40, 40}));
    pump();
    EXPECT_FALSE(cache.memoryImage(large));
    EXPECT_TRUE(cache.memoryImage(address(29))) << "it pushed nothing out";
}

// A picture drawn larger than the memory holds it is decoded again at that
// size from the disk's bytes, not fetched again. Each size stays: a view
// takes its own decode from memory, never another share of the picture,
// which the painter would resample a second time; another size is decoded
// again from the disk.
TEST_F(WebImageTest, APictureDrawnLargerIsDecodedAgainFromTheDisk)
{
    const std::string url = "http://img.test/camera.jpg";
    auto small = ui::ImageView::make({0, 0, 50, 50});
    auto large = ui::ImageView::make({0, 0, 300, 300});
    auto middle = ui::ImageView::make({0, 0, 150, 150});
    for (auto& view : {small, large, middle}) {
        view->setContentMode(ui::ContentMode::ScaleAspectFit);
        window->addSubview(view);
    }
    std::vector<kit::ImageCacheType> from;
    auto record = [&](const ui::Image&, const std::optional<fnd::Error>&, kit::ImageCacheType type,
                      const std::string&) { from.push_back(type); };
    kit::setImageWithURL(*small, url, placeholder, kit::ImageOptions::None, record);
    network.finish(url, bench::cameraJpeg(1600, 1200));
    pump();
    EXPECT_NEAR(small->image().pixelSize().width, 100, 1);

    kit::setImageWithURL(*large, url, placeholder, kit::ImageOptions::None, record);
    pump();
    EXPECT_NEAR(large->image().pixelSize().width, 600, 1);
    kit::setImageWithURL(*small, url, placeholder, kit::ImageOptions::None, record);
    EXPECT_EQ(small->image().pixelSize().width, 100);
    kit::setImageWithURL(*middle, url, placeholder, kit::ImageOptions::None, record);
    pump();
    EXPECT_EQ(middle->image().pixelSize().width, 300);
    kit::setImageWithURL(*large, url, placeholder, kit::ImageOptions::None, record);
    EXPECT_EQ(large->image().pixelSize().width, 600);
    EXPECT_EQ(network.fetches, 1);
    EXPECT_EQ(from, (std::vector{kit::ImageCacheType::None, kit::ImageCacheType::Disk, kit::ImageCacheType::Memory,
                                 kit::ImageCacheType::Disk, kit::ImageCacheType::Memory}));
}

// Views of different sizes waiting for one download each get the picture
// at their own size: the larger decode is not handed to the smaller view,
// whose painter would resample it again; it is decoded again from the disk.
TEST_F(WebImageTest, ViewsWaitingForOneDownloadEachGetTheirOwnSize)
{
    const std::string url = "http://img.test/shared.jpg";
    auto small = ui::ImageView::make({0, 0, 50, 50});
    auto large = ui::ImageView::make({0, 0, 300, 300});
    for (auto& view : {small, large}) {
        view->setContentMode(ui::ContentMode::ScaleAspectFit);
        window->addSubview(view);
        kit::setImageWithURL(*view, url, placeholder);
    }
    network.finish(url, bench::cameraJpeg(1600, 1200));
    pump();
    EXPECT_EQ(small->image().pixelSize(), ui::Size(100, 75));
    EXPECT_EQ(large->image().pixelSize(), ui::Size(600, 450));
    EXPECT_EQ(network.fetches, 1);
}

// A request's sizing is asked once for a picture, however many of memory,
// disk and download it passes: a page's picture budget is charged per answer.
TEST_F(WebImageTest, ARequestsSizingIsAskedOncePerPicture)
{
    const ui::Size source{1600, 1200};
    for (const bool onDisk : {true, false}) {
        SCOPED_TRACE(onDisk ? "the memory holds it smaller, the disk has it" : "the memory holds it smaller, no file");
        const std::string url = std::string("http://img.test/asked-") + (onDisk ? "disk" : "fetched") + ".jpg";
        auto small = ui::ImageView::make({0, 0, 50, 50});
        small->setContentMode(ui::ContentMode::ScaleAspectFit);
        window->addSubview(small);
        kit::setImageWithURL(*small, url, placeholder);
        network.finish(url, bench::cameraJpeg(static_cast<int>(source.width), static_cast<int>(source.height)));
        pump();
        ASSERT_NEAR(small->image().pixelSize().width, 100, 1);
        if (!onDisk)
            std::filesystem::remove(kit::ImageCache::shared().diskPath(url));

        std::vector<ui::Size> asked;
        ui::Image shown;
        kit::ImageManager::shared().loadImage(
            url, kit::ImageOptions::None,
            [&](const ui::Image& image, const auto&, kit::ImageCacheType, const std::string&) { shown = image; },
            [&](ui::Size pixels) -> std::optional<ui::Size> {
                asked.push_back(pixels);
                return ui::Size{600, 450};
            });
        pump();
        if (!onDisk)
            network.finish(url, bench::cameraJpeg(static_cast<int>(source.width), static_cast<int>(source.height)));
        pump();
        EXPECT_EQ(asked, std::vector<ui::Size>{source});
        EXPECT_NEAR(shown.pixelSize().width, 600, 1);
    }
}

// A phone's 48-MP photo is more than a decode may hold whole: a request for
// it whole is refused, but the photo is good: its bytes stay on disk, its
// address is not failed, and a request that draws it smaller gets it without
// another download, from the download and from the disk alike.
TEST_F(WebImageTest, APhotoTooLargeToDecodeWholeIsKeptAndServedSmaller)
{
    const std::string url = "http://img.test/48mp.jpg";
    auto& manager = kit::ImageManager::shared();
    auto& cache = kit::ImageCache::shared();
    std::vector<long> errors;
    auto whole = [&](const ui::Image& image, const std::optional<fnd::Error>& error, kit::ImageCacheType,
                     const std::string&) {
        EXPECT_FALSE(image);
        errors.push_back(error ? error->code : 0);
    };
    auto view = ui::ImageView::make({0, 0, 100, 75});
    window->addSubview(view);
    for (bool fromDisk : {false, true}) {
        SCOPED_TRACE(fromDisk ? "from the disk" : "from the download");
        cache.clearMemory();
        view->setImage({});
        manager.loadImage(url, kit::ImageOptions::None, whole);
        pump();
        if (!fromDisk)
            network.finish(url, bench::cameraJpeg(8000, 6000));
        pump();
        EXPECT_EQ(errors.back(), kit::kWebImageErrorRefused);
        EXPECT_TRUE(std::filesystem::exists(cache.diskPath(url)));

        kit::setImageWithURL(*view, url, placeholder);
        pump();
        EXPECT_EQ(view->image().pixelSize(), ui::Size(200, 150));
        EXPECT_EQ(network.fetches, 1);
    }
}

// Decodes hold their memory from before they start until their pictures
// reach the main thread: two 12-MP photos asked whole, each more than
// decodes may hold together, are decoded one after the other; so are two
// 24-MP progressive photos, whose decodes keep their coefficients (72 MB)
// at any size. A progressive photo whose decode would hold more than any
// one may, at any size it is drawn, is refused as a picture that fails:
// its view keeps the placeholder.
TEST_F(WebImageTest, LargeDecodesRunOneAtATimeAndAProgressivePhotoPastTheBoundIsRefused)
{
    auto& manager = kit::ImageManager::shared();
    std::vector<ui::Size> whole;
    const std::string first = "http://img.test/whole-1.jpg", second = "http://img.test/whole-2.jpg";
    for (const std::string& url : {first, second})
        manager.loadImage(url, kit::ImageOptions::None,
                          [&](const ui::Image& image, const auto&, kit::ImageCacheType, const std::string&) {
                              whole.push_back(image.pixelSize());
                          });
    network.finish(first, bench::cameraJpeg(4000, 3000));
    network.finish(second, bench::cameraJpeg(4000, 3000, {10, 20, 30}));
    pump();
    EXPECT_EQ(whole, (std::vector<ui::Size>{{4000, 3000}, {4000, 3000}}));
    const std::size_t onePhoto = std::size_t{4000} * 3000 * 4;
    EXPECT_GE(manager.mostDecodingBytes(), onePhoto);
    EXPECT_LT(manager.mostDecodingBytes(), 2 * onePhoto);

    manager.reset(); // counts the most held afresh
    std::vector<ui::Size> small;
    const std::string third = "http://img.test/progressive-1.jpg", fourth = "http://img.test/progressive-2.jpg";
    for (const std::string& url : {third, fourth})
        manager.loadImage(
            url, kit::ImageOptions::None,
            [&](const ui::Image& image, const auto&, kit::ImageCacheType, const std::string&) {
                small.push_back(image.pixelSize());
            },
            [](ui::Size source) { return std::optional<ui::Size>(ui::Size{source.width / 10, source.height / 10}); });
    network.finish(third, bench::cameraJpeg(6000, 4000, {}, true));
    network.finish(fourth, bench::cameraJpeg(6000, 4000, {10, 20, 30}, true));
    pump();
    EXPECT_EQ(small, (std::vector<ui::Size>{{600, 400}, {600, 400}}));
    const std::size_t coefficients = std::size_t{6000} * 4000 * 3;
    EXPECT_GE(manager.mostDecodingBytes(), coefficients);
    EXPECT_LT(manager.mostDecodingBytes(), 2 * coefficients);

    const std::string url = "http://img.test/progressive-108mp.jpg";
    auto view = ui::ImageView::make({0, 0, 100, 75});
    window->addSubview(view);
    std::optional<long> error;
    kit::setImageWithURL(*view, url, placeholder, kit::ImageOptions::None,
                         [&](const ui::Image& image, const std::optional<fnd::Error>& e, kit::ImageCacheType,
                             const std::string&) {
                             EXPECT_FALSE(image);
                             error = e ? e->code : 0;
                         });
    network.finish(url, bench::cameraJpeg(12000, 9000, {}, true));
    pump();
    EXPECT_EQ(error, kit::kWebImageErrorRefused);
    EXPECT_EQ(view->image(), placeholder);
}

// Scrolled back to, a row's photo is read from the disk: that never waits
// behind decodes, even ones waiting for memory on every decode thread.
TEST_F(WebImageTest, AReadFromTheDiskGoesOnWhileEveryDecodeThreadIsHeld)
{
    auto& manager = kit::ImageManager::shared();
    std::vector<std::string> events;
    auto record = [&](const ui::Image& image, const auto&, auto, const std::string& url) {
        events.push_back(image ? url : "failed " + url);
    };
    const std::string cached = "http://img.test/cached.png";
    manager.loadImage(cached, kit::ImageOptions::None, record);
    network.finish(cached, pngBytes(ui::Color::red(), {40, 30}));
    pump();
    ASSERT_EQ(events, std::vector<std::string>{cached});
    kit::ImageCache::shared().clearMemory();
    events.clear();

    // Held decodes on both threads and one queued; then the cached picture
    // is asked. Decodes wait no longer than a bound: behind them, its read
    // would come after all three.
    kit::pauseDecodesForTesting(10);
    auto askCached = [&] {
        manager.loadImage(cached, kit::ImageOptions::None, record, [&](ui::Size source) {
            events.push_back("read " + std::to_string(int(source.width)) + "x" + std::to_string(int(source.height)));
            kit::pauseDecodesForTesting(0);
            return std::optional<ui::Size>(ui::Size{});
        });
    };
    const std::vector<std::string> arriving = {"http://img.test/a.png", "http://img.test/b.png",
                                               "http://img.test/c.png"};
    for (const auto& url : arriving) {
        manager.loadImage(url, kit::ImageOptions::None, record, [&, url](ui::Size) {
            if (url == arriving.back())
                fnd::RunLoop::main().post(askCached); // once every decode is asked
            return std::optional<ui::Size>(ui::Size{});
        });
        network.finish(url, pngBytes(ui::Color::blue(), {40, 30}));
    }
    pump();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_TRUE(events.front().starts_with("read ")) << events.front();
    auto decoded = arriving;
    decoded.push_back(cached);
    std::sort(decoded.begin(), decoded.end());
    std::sort(events.begin() + 1, events.end());
    EXPECT_EQ(std::vector<std::string>(events.begin() + 1, events.end()), decoded);
}

// A download's first bytes are looked at as they come: its requests are
// asked once the header tells the size, and one they all refuse stops
// there; a broken header is looked at no more, and the whole fails as any
// reply that is no picture.
TEST_F(WebImageTest, ADownloadsHeaderIsReadAsItArrives)
{
    const std::string png = pngBytes(ui::Color::green(), {20, 10});
    std::string broken = png;
    broken.replace(12, 4, "tEXt");
    struct Case {
        const char* name;
        std::string bytes;
        bool refuse;
        std::vector<bool> wanted; // after 8, 23, 24 and 30 bytes, until one is refused
        ui::Size asked;       // the size the request is asked of, once
        std::optional<long> error;
    };
    const Case cases[] = {
        {"drawn", png, false, {true, true, true, true}, {40, 20}, std::nullopt},
        {"refused", png, true, {true, true, false}, {40, 20}, kit::kWebImageErrorRefused},
        // Asked when it is whole, of a size the header never told.
        {"broken", broken, false, {true, true, true, true}, {0, 0}, kit::kWebImageErrorUndecodable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string url = std::string("http://img.test/arriving-") + c.name + ".png";
        std::vector<ui::Size> asked;
        std::optional<fnd::Error> error;
        bool done = false;
        kit::ImageManager::shared().loadImage(
            url, kit::ImageOptions::None,
            [&](const ui::Image&, const std::optional<fnd::Error>& e, auto, const auto&) {
                error = e;
                done = true;
            },
            [&](ui::Size source) {
                asked.push_back(source);
                return c.refuse ? std::nullopt : std::optional<ui::Size>(ui::Size{});
            });
        std::vector<bool> wanted;
        for (std::size_t n : {8, 23, 24, 30})
            if (wanted.empty() || wanted.back())
                wanted.push_back(kit::imageBytesArriving(url, std::string_view(c.bytes).substr(0, n)));
        EXPECT_EQ(wanted, c.wanted);
        if (!done) {
            network.finish(url, c.bytes);
            pump();
        }
        EXPECT_TRUE(done);
        EXPECT_EQ(asked, std::vector<ui::Size>{c.asked});
        EXPECT_EQ(error ? std::optional<long>(error->code) : std::nullopt, c.error);
    }
}

TEST_F(WebImageTest, FailuresNoAddressAndRetry)
{
    const std::string url = "http://img.test/broken.png";
    auto view = ui::ImageView::make();
    std::vector<long> errors;
    auto record = [&](const ui::Image& image, const std::optional<fnd::Error>& error, kit::ImageCacheType,
                      const std::string&) {
        EXPECT_FALSE(image);
        errors.push_back(error ? error->code : 0);
    };
    kit::setImageWithURL(*view, url, placeholder, kit::ImageOptions::None, record);
    network.finish(url, std::nullopt,
                   fnd::Error{std::string(net::kResponseErrorDomain), net::kErrorBadServerResponse, "status 404"});
    pump();
    EXPECT_EQ(view->image(), placeholder);
    kit::setImageWithURL(*view, url, placeholder, kit::ImageOptions::None, record);
    EXPECT_EQ(network.fetches, 1) << "a failed address is not tried again";
    kit::setImageWithURL(*view, url, placeholder, kit::ImageOptions::RetryFailed, record);
    EXPECT_EQ(network.fetches, 2);
    network.finish(url, std::nullopt, fnd::Error{"NSURLErrorDomain", -1001, "timed out"});
    kit::setImageWithURL(*view, std::nullopt, placeholder, kit::ImageOptions::None, record);
    EXPECT_EQ(errors, (std::vector<long>{net::kErrorBadServerResponse, kit::kWebImageErrorFailedBefore, -1001,
                                         kit::kWebImageErrorNoURL}));
    EXPECT_EQ(view->image(), placeholder);

    // Buttons keep one request per state.
    auto button = ui::Button::make(ui::Rect{0, 0, 40, 40});
    kit::setImageWithURL(*button, "http://img.test/n.png", ui::ControlState::Normal, placeholder);
    kit::setBackgroundImageWithURL(*button, "http://img.test/bg.png", ui::ControlState::Normal, placeholder);
    network.finish("http://img.test/bg.png", pngBytes(ui::Color::red()));
    network.finish("http://img.test/n.png", pngBytes(ui::Color::blue()));
    pump();
    EXPECT_EQ(button->image(ui::ControlState::Normal).pixel(0, 0), ui::Color::blue());
    EXPECT_EQ(button->backgroundImage(ui::ControlState::Normal).pixel(0, 0), ui::Color::red());
}

TEST_F(WebImageTest, DownloadsOverHTTPFromALoopbackServer)
{
    sandbox::Sandbox server;
    ASSERT_TRUE(server.start());
    auto png = pngBytes(ui::Color::red(), {3, 3});
    server.route(sandbox::Service::Community, "GET", "pic.png",
                 [png](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                     return sandbox::Reply::text(png, "image/png");
                 });
    // Made before it is asked for, and handed over once: its 64 MB, filled
    // and copied while the picture is waited for, took seconds of that
    // wait under the thread sanitizer.
    auto huge = std::make_shared<std::string>(kit::detail::kMaxPictureBytes + 1, '\0');
    server.route(sandbox::Service::Community, "GET", "huge.png", [huge](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        return sandbox::Reply::text(std::move(*huge), "image/png");
    });
    kit::setImageFetcher({});
    auto view = ui::ImageView::make();
    auto load = [&](const std::string& name) {
        std::optional<fnd::Error> error;
        bool done = false;
        kit::setImageWithURL(*view, server.baseURL(sandbox::Service::Community) + name, placeholder,
                             kit::ImageOptions::None,
                             [&](const ui::Image&, const std::optional<fnd::Error>& e, kit::ImageCacheType, const std::string&) {
                                 error = e;
                                 done = true;
                             });
        EXPECT_TRUE(waitFor([&] { return done; })) << name;
        return error;
    };

    EXPECT_FALSE(load("pic.png"));
    // 3 x 3 points at the screen scale of 2, shown at scale 1.
    EXPECT_EQ(view->image().size(), (ui::Size{6, 6}));

    EXPECT_TRUE(load("missing.png"));
    EXPECT_EQ(view->image(), placeholder);

    // One past what editors write is dropped as it arrives.
    auto tooLarge = load("huge.png");
    ASSERT_TRUE(tooLarge);
    EXPECT_EQ(tooLarge->code, -1103);
    EXPECT_EQ(view->image(), placeholder);
    server.stop();
}

// A photo taken from the reply as it arrives, in many pieces over a slow
// link, is kept on disk byte for byte; one refused at its header is not
// downloaded on.
TEST_F(WebImageTest, ASlowDownloadArrivesWholeAndOneRefusedAtItsHeaderStops)
{
    sandbox::Sandbox server;
    ASSERT_TRUE(server.start());
    const std::string jpeg = bench::cameraJpeg(1600, 1200);
    servePicture(server, "photo.jpg", jpeg);
    ASSERT_TRUE(server.injectFault("community:GET:photo.jpg=slow:2000"));
    kit::setImageFetcher({});
    const std::string base = server.baseURL(sandbox::Service::Community) + "photo.jpg";
    struct Case {
        const char* name;
        bool refuse;
    };
    for (const Case c : {Case{"wanted", false}, Case{"refused", true}}) {
        SCOPED_TRACE(c.name);
        const std::string url = base + "?" + c.name;
        std::optional<fnd::Error> error;
        ui::Image image;
        bool done = false;
        kit::ImageManager::shared().loadImage(
            url, kit::ImageOptions::None,
            [&](const ui::Image& i, const std::optional<fnd::Error>& e, kit::ImageCacheType, const std::string&) {
                image = i;
                error = e;
                done = true;
            },
            [&](ui::Size) { return c.refuse ? std::nullopt : std::optional<ui::Size>(ui::Size{400, 300}); });
        ASSERT_TRUE(waitFor([&] { return done; }));
        ASSERT_TRUE(waitFor([] { return kit::ImageManager::shared().runningDownloads() == 0; }));
        const auto kept = fnd::readFile(kit::ImageCache::shared().diskPath(url));
        if (c.refuse) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, kit::kWebImageErrorRefused);
            EXPECT_FALSE(kept);
        } else {
            EXPECT_FALSE(error);
            EXPECT_EQ(image.pixelSize(), (ui::Size{400, 300}));
            ASSERT_TRUE(kept);
            EXPECT_TRUE(*kept == jpeg) << kept->size() << " bytes kept of " << jpeg.size();
        }
    }
    server.stop();
}

// A download cut part-way (its view left) goes on from where it was cut
// when the picture is asked for again, if the server still has that
// version; if not, the new one comes whole, and so does the picture when the
// server cannot go on. The picture kept is the server's byte for byte.
TEST_F(WebImageTest, ACutDownloadGoesOnFromWhereItWasCut)
{
    sandbox::Sandbox server;
    ASSERT_TRUE(server.start());
    const std::array<std::string, 2> versions = {bench::cameraJpeg(1600, 1200), bench::cameraJpeg(1600, 1200, {10, 20, 30})};
    auto serving = std::make_shared<std::atomic<int>>(0);
    server.route(sandbox::Service::Community, "GET", "photo.jpg",
                 [&versions, serving](const sandbox::RecordedRequest& request, sandbox::Sandbox&) {
                     const auto range = std::find_if(request.headers.begin(), request.headers.end(),
                                                     [](const auto& header) { return header.first == "Range"; });
                     const bool ranged = range != request.headers.end();
                     if (serving->load() == 2 && ranged)
                         return sandbox::Reply::text("", "text/plain", 416);
                     const std::string& picture = versions[static_cast<std::size_t>(serving->load() % 2)];
                     if (serving->load() == 3 && ranged) {
                         // A server that sends the part asked of whatever it has now.
                         const std::size_t from = std::stoul(range->second.substr(6));
                         auto part = sandbox::Reply::text(picture.substr(from), "image/jpeg", 206);
                         part.headers = {{"ETag", "\"another\""},
                                         {"Content-Range", "bytes " + std::to_string(from) + "-" +
                                                               std::to_string(picture.size() - 1) + "/" +
                                                               std::to_string(picture.size())}};
                         return part;
                     }
                     return sandbox::Reply::text(picture, "image/jpeg");
                 });
    const std::string url = server.baseURL(sandbox::Service::Community) + "photo.jpg";
    struct Case {
        const char* name;
        int servedAfterTheCut;
        std::size_t requests;
    };
    for (const Case c : {Case{"the same picture", 0, 1}, Case{"the picture changed meanwhile", 1, 1},
                         Case{"no part of it given (416)", 2, 2},
                         Case{"a part of another version given (206 of another ETag)", 3, 2}}) {
        SCOPED_TRACE(c.name);
        kit::resetWebImageForTesting();
        serving->store(0);
        ASSERT_TRUE(server.injectFault("community:GET:photo.jpg=slow:20*1"));
        bool headerRead = false;
        auto cut = kit::ImageManager::shared().loadImage(
            url, kit::ImageOptions::None, {}, [&](ui::Size) {
                headerRead = true;
                return std::optional<ui::Size>(ui::Size{400, 300});
            });
        ASSERT_TRUE(waitFor([&] { return headerRead; }));
        kit::ImageManager::shared().cancel(cut);
        serving->store(c.servedAfterTheCut);
        server.clearLog();

        std::optional<fnd::Error> error;
        bool done = false;
        kit::ImageManager::shared().loadImage(
            url, kit::ImageOptions::None,
            [&](const ui::Image&, const std::optional<fnd::Error>& e, kit::ImageCacheType, const std::string&) {
                error = e;
                done = true;
            },
            [](ui::Size) { return std::optional<ui::Size>(ui::Size{400, 300}); });
        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_FALSE(error) << (error ? error->message : "");
        const auto kept = fnd::readFile(kit::ImageCache::shared().diskPath(url));
        ASSERT_TRUE(kept);
        const std::string& expected = versions[static_cast<std::size_t>(c.servedAfterTheCut % 2)];
        EXPECT_TRUE(*kept == expected) << kept->size() << " bytes kept of " << expected.size();
        const auto asked = server.requests(sandbox::Service::Community, "photo.jpg");
        ASSERT_EQ(asked.size(), c.requests);
        const std::string range = headerOf(asked.front(), "Range");
        ASSERT_TRUE(range.starts_with("bytes=")) << "what arrived before the cut is not asked again";
        const long from = std::stol(range.substr(6));
        EXPECT_GT(from, 0);
        EXPECT_LT(from, static_cast<long>(versions[0].size()));
    }
    server.stop();
}

// A part is asked for by its rest only under a name that changes with every
// change of the file: a weak ETag, or a Last-Modified as recent as the
// reply (the file may change again within that second), names none.
TEST(PictureVersionTest, OnlyAStrongVersionIsKeptForAskingTheRest)
{
    using kit::detail::PictureDownloads;
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> fields;
        const char* version;
    };
    const char* date = "Wed, 16 Dec 2026 10:00:00 GMT";
    const Case cases[] = {
        {"a strong ETag", {{"ETag", "\"a1\""}, {"Last-Modified", "Wed, 16 Dec 2026 08:00:00 GMT"}}, "\"a1\""},
        {"a weak ETag", {{"ETag", "W/\"a1\""}, {"Last-Modified", "Wed, 16 Dec 2026 08:00:00 GMT"}, {"Date", date}},
         ""},
        {"changed an hour before the reply", {{"Last-Modified", "Wed, 16 Dec 2026 09:00:00 GMT"}, {"Date", date}},
         "Wed, 16 Dec 2026 09:00:00 GMT"},
        {"changed a minute before", {{"Last-Modified", "Wed, 16 Dec 2026 09:59:00 GMT"}, {"Date", date}},
         "Wed, 16 Dec 2026 09:59:00 GMT"},
        {"changed within the minute", {{"Last-Modified", "Wed, 16 Dec 2026 09:59:30 GMT"}, {"Date", date}}, ""},
        {"changed after the reply's date", {{"Last-Modified", "Wed, 16 Dec 2026 11:00:00 GMT"}, {"Date", date}}, ""},
        {"no date to tell", {{"Last-Modified", "Wed, 16 Dec 2026 08:00:00 GMT"}}, ""},
        {"a date that is none", {{"Last-Modified", "yesterday"}, {"Date", date}}, ""},
        {"no name at all", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        net::HeaderList headers;
        for (const auto& [name, value] : c.fields)
            headers.set(name, value);
        EXPECT_EQ(PictureDownloads::versionOf(headers), c.version);
    }
}

// A download whose connection drops half-way (its length told whole), or
// that the program's end cuts, is never taken for the picture: nothing is
// kept as the picture, its view keeps the placeholder, and the address is
// not failed; what arrived stays as a part, and the next asking (the next
// session too) fetches only the rest and gets the picture whole.
TEST_F(WebImageTest, APhotoCutOnItsWayIsNeverTakenForTheWholePicture)
{
    sandbox::Sandbox server;
    ASSERT_TRUE(server.start());
    const std::string jpeg = bench::cameraJpeg(1600, 1200);
    servePicture(server, "photo.jpg", jpeg);
    kit::setImageFetcher({});
    const std::string url = server.baseURL(sandbox::Service::Community) + "photo.jpg";
    const std::filesystem::path file = kit::ImageCache::shared().diskPath(url);
    struct Case {
        const char* name;
        const char* fault;
        bool quit;
    };
    for (const Case c : {Case{"the link drops half-way", "community:GET:photo.jpg=cut*1", false},
                         Case{"the program ends on its way", "community:GET:photo.jpg=slow:40*1", true}}) {
        SCOPED_TRACE(c.name);
        kit::resetWebImageForTesting();
        server.clearLog();
        ASSERT_TRUE(server.injectFault(c.fault));
        auto view = ui::ImageView::make(ui::Rect{0, 0, 200, 150});
        window->addSubview(view);
        std::optional<fnd::Error> error;
        bool done = false, headerRead = false;
        auto record = [&](const ui::Image&, const std::optional<fnd::Error>& e, kit::ImageCacheType, const std::string&) {
            error = e;
            done = true;
        };
        kit::setImageWithURL(*view, url, placeholder, kit::ImageOptions::None, record, [&](ui::Size) {
            headerRead = true;
            return std::optional<ui::Size>(ui::Size{400, 300});
        });
        if (c.quit) {
            ASSERT_TRUE(waitFor([&] { return headerRead; }));
            kit::ImageManager::shared().reset(); // what a new session starts from
        } else {
            ASSERT_TRUE(waitFor([&] { return done; }));
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, net::kErrorConnectionLost);
            EXPECT_EQ(view->image(), placeholder);
        }
        EXPECT_FALSE(std::filesystem::exists(file)) << "no part is kept as the picture";
        const auto part = kit::detail::PictureDownloads::partPath(file);
        ASSERT_TRUE(std::filesystem::exists(part));
        const auto kept = std::filesystem::file_size(part);
        EXPECT_GT(kept, 0u);
        EXPECT_LT(kept, jpeg.size());
        const auto first = server.requests(sandbox::Service::Community, "photo.jpg");
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(headerOf(first[0], "Accept-Encoding"), "identity") << "a part counts the file's own bytes";

        kit::ImageManager::shared().reset();
        server.clearLog();
        done = false;
        error.reset();
        kit::setImageWithURL(*view, url, placeholder, kit::ImageOptions::None, record);
        ASSERT_TRUE(waitFor([&] { return done; }));
        EXPECT_FALSE(error);
        EXPECT_NE(view->image(), placeholder);
        const auto again = server.requests(sandbox::Service::Community, "photo.jpg");
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(headerOf(again[0], "Range"), "bytes=" + std::to_string(kept) + "-") << "only the rest is asked";
        const auto whole = fnd::readFile(file);
        ASSERT_TRUE(whole);
        EXPECT_TRUE(*whole == jpeg) << whole->size() << " bytes kept of " << jpeg.size();
        EXPECT_FALSE(std::filesystem::exists(part));
        view->removeFromSuperview();
    }
    server.stop();
}

// What a part's version file holds goes out as a header's value only when
// it is a line of visible text: one that is not (a damaged or crafted app
// home) is no version, and the picture comes whole.
TEST_F(WebImageTest, APartsVersionThatIsNoHeaderValueIsNotSent)
{
    sandbox::Sandbox server;
    ASSERT_TRUE(server.start());
    const std::string jpeg = bench::cameraJpeg(320, 240);
    servePicture(server, "photo.jpg", jpeg);
    kit::setImageFetcher({});
    const std::string url = server.baseURL(sandbox::Service::Community) + "photo.jpg";
    const std::filesystem::path file = kit::ImageCache::shared().diskPath(url);
    ASSERT_TRUE(fnd::writeFileAtomically(kit::detail::PictureDownloads::partPath(file), jpeg.substr(0, 100)));
    ASSERT_TRUE(fnd::writeFileAtomically(kit::detail::PictureDownloads::versionPath(file), "\"v\"\r\nX-Smuggled: 1"));
    bool done = false;
    kit::ImageManager::shared().loadImage(url, kit::ImageOptions::None,
                                          [&](const ui::Image&, const auto&, kit::ImageCacheType, const std::string&) {
                                              done = true;
                                          });
    ASSERT_TRUE(waitFor([&] { return done; }));
    const auto asked = server.requests(sandbox::Service::Community, "photo.jpg");
    ASSERT_EQ(asked.size(), 1u);
    for (const auto& [name, value] : asked[0].headers)
        EXPECT_TRUE(name != "Range" && name != "If-Range" && name != "X-Smuggled") << name;
    const auto whole = fnd::readFile(file);
    ASSERT_TRUE(whole);
    EXPECT_TRUE(*whole == jpeg);
    server.stop();
}

// A decode nobody waits for any more stops between its rows: its file
// stays, its address is not failed, and the picture comes whole when asked
// again.
TEST_F(WebImageTest, ADecodeNobodyWaitsForStopsBetweenItsRows)
{
    const std::string url = "http://img.test/large.png";
    const std::string large = pngBytes(ui::Color::green(), {2000, 1500});
    bool completed = false;
    std::shared_ptr<kit::ImageOperation> operation;
    operation = kit::ImageManager::shared().loadImage(
        url, kit::ImageOptions::None,
        [&](const ui::Image&, const std::optional<fnd::Error>&, kit::ImageCacheType, const std::string&) {
            completed = true;
        },
        [&](ui::Size) {
            // Its decode starts as the sizing answers; the request goes right after.
            fnd::RunLoop::main().post([&] { kit::ImageManager::shared().cancel(operation); });
            return std::optional<ui::Size>(ui::Size{400, 300});
        });
    network.finish(url, large);
    pump();
    EXPECT_FALSE(completed);
    EXPECT_EQ(kit::ImageManager::shared().stoppedDecodes(), 1u);
    EXPECT_TRUE(std::filesystem::exists(kit::ImageCache::shared().diskPath(url)));

    ui::Image image;
    kit::ImageManager::shared().loadImage(
        url, kit::ImageOptions::None,
        [&](const ui::Image& i, const auto&, kit::ImageCacheType, const std::string&) { image = i; },
        [](ui::Size) { return std::optional<ui::Size>(ui::Size{400, 300}); });
    pump();
    EXPECT_TRUE(image);
    EXPECT_EQ(network.fetches, 1);
}

// The front screen's pictures go first: a screen pushed over one whose
// photos take every connection gets its picture at once, a covered photo
// giving way and going on later from where it was cut. Back, every covered
// photo shows, none fetched twice whole.
TEST_F(WebImageTest, TheFrontScreensPicturesGoFirst)
{
    sandbox::Sandbox server;
    ASSERT_TRUE(server.start());
    const std::string photo = bench::cameraJpeg(400, 300);
    const std::string front = pngBytes(ui::Color::red(), {8, 8});
    servePicture(server, "covered/*", photo);
    servePicture(server, "front.png", front, "image/png");
    // About a second a photo.
    const auto rate = std::max<std::size_t>(1, photo.size() / 1000);
    ASSERT_TRUE(server.injectFault("community:GET:covered/*=slow:" + std::to_string(rate)));
    kit::setImageFetcher({});
    const std::string base = server.baseURL(sandbox::Service::Community);
    auto root = std::make_shared<ui::ViewController>();
    auto nav = ui::NavigationController::withRoot(root);
    window->setRootViewController(nav);
    pump();

    constexpr std::size_t kCovered = kit::detail::PictureDownloads::kRunningPerHost + 2;
    std::vector<std::shared_ptr<ui::ImageView>> covered;
    for (std::size_t i = 0; i < kCovered; ++i) {
        covered.push_back(ui::ImageView::make(ui::Rect{0, 40.0 * static_cast<double>(i), 40, 30}));
        root->view()->addSubview(covered.back());
        kit::setImageWithURL(*covered.back(), base + "covered/" + std::to_string(i) + ".jpg", placeholder);
    }
    auto coveredRequests = [&] {
        std::vector<sandbox::RecordedRequest> found;
        for (const auto& request : server.requests(sandbox::Service::Community))
            if (request.path.starts_with("covered/"))
                found.push_back(request);
        return found;
    };
    ASSERT_TRUE(waitFor([&] { return coveredRequests().size() == kit::detail::PictureDownloads::kRunningPerHost; }));
    // Each running photo has bytes to go on from, whichever gives way: one
    // cut before its first byte would rightly be asked whole again.
    ASSERT_TRUE(waitFor([&] {
        return std::ranges::all_of(coveredRequests(), [&](const sandbox::RecordedRequest& request) {
            const auto file = kit::ImageCache::shared().diskPath(base + request.path);
            std::error_code ec;
            const auto kept = std::filesystem::file_size(kit::detail::PictureDownloads::partPath(file), ec);
            return !ec && kept > 0;
        });
    }));

    auto screen = std::make_shared<ui::ViewController>();
    nav->pushViewController(screen, false);
    pump();
    auto code = ui::ImageView::make(ui::Rect{0, 0, 80, 80});
    screen->view()->addSubview(code);
    kit::setImageWithURL(*code, base + "front.png", placeholder);
    ASSERT_TRUE(waitFor([&] { return code->image() != placeholder; }));
    for (const auto& view : covered)
        EXPECT_EQ(view->image(), placeholder) << "the front picture waited for none of them";

    nav->popViewController(false);
    pump();
    ASSERT_TRUE(waitFor([&] {
        return std::all_of(covered.begin(), covered.end(), [&](const auto& view) { return view->image() != placeholder; });
    }));
    std::map<std::string, int> whole;
    int resumed = 0;
    for (const auto& request : coveredRequests()) {
        const bool ranged = std::any_of(request.headers.begin(), request.headers.end(),
                                        [](const auto& header) { return header.first == "Range"; });
        resumed += ranged;
        whole[request.path] += !ranged;
    }
    EXPECT_EQ(whole.size(), kCovered);
    for (const auto& [path, times] : whole)
        EXPECT_EQ(times, 1) << path << " fetched whole once";
    EXPECT_GE(resumed, 1) << "the photo that gave way went on from where it was cut";
    server.stop();
}

// ---- shapes of reply other servers send

using pgtest::ScriptedServer;

// What one asking for a picture brought.
struct Asked {
    bool done = false;
    ui::Image image;
    std::optional<fnd::Error> error;
};

std::shared_ptr<Asked> askFor(const std::string& url, unsigned options = kit::ImageOptions::None,
                              kit::ImageSizing sizing = {})
{
    auto asked = std::make_shared<Asked>();
    kit::ImageManager::shared().loadImage(
        url, options,
        [asked](const ui::Image& image, const std::optional<fnd::Error>& error, kit::ImageCacheType, const std::string&) {
            asked->image = image;
            asked->error = error;
            asked->done = true;
        },
        std::move(sizing));
    return asked;
}

std::string replyOf(const std::string& body, const std::string& fields = "")
{
    return "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
           fields + "\r\n" + body;
}

// The log's lines that tell a picture's download failed.
std::vector<std::string> failedDownloads(const pgtest::LogCapture& log)
{
    std::vector<std::string> found;
    for (const auto& line : log.lines())
        if (line.find("a picture's download failed") != std::string::npos ||
            line.find("a downloaded picture") != std::string::npos)
            found.push_back(line);
    return found;
}

class PictureReplyTest : public WebImageTest {
protected:
    void SetUp() override
    {
        WebImageTest::SetUp();
        kit::setImageFetcher({});
    }
    // Asks until the picture shows, at most `times`: how many askings it took.
    int askUntilShown(const std::string& url, int times = 2)
    {
        for (int asking = 1; asking <= times; ++asking) {
            const auto asked = askFor(url);
            if (!waitFor([&] { return asked->done; }))
                return 0;
            if (asked->image)
                return asking;
        }
        return times + 1;
    }
    std::filesystem::path fileOf(const std::string& url) const { return kit::ImageCache::shared().diskPath(url); }
    const std::string jpeg = bench::cameraJpeg(320, 240);
};

// A reply cut inside its header, or empty, is asked again at once, as a
// browser does, and the photo shows on the same asking; one broken again is
// a link's failure, logged once, and the next asking brings it. A reply
// encoded although identity was asked is undone as it comes, whatever
// codings it names; one naming a coding not known, or a coding on a body not
// so coded, is the photo itself. Each photo kept is the server's byte for byte, with no part left.
TEST_F(PictureReplyTest, EveryShapeOfReplyShowsThePhotoAtItsAsking)
{
    const std::string cut = "HTTP/1.1 200 OK\r\nContent-Ty";
    const std::string gzipped = pgtest::contentEncoded(jpeg, "gzip");
    char size[16];
    std::snprintf(size, sizeof size, "%zx", gzipped.size());
    const std::string gzipChunked = "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                    std::string(size) + "\r\n" + gzipped + "\r\n0\r\n\r\n";
    const struct {
        const char* name;
        std::vector<std::string> replies;
        int askings;
    } cases[] = {
        {"cut inside its header", {cut, replyOf(jpeg)}, 1},
        {"cut after its status", {"HTTP/1.1 200 OK\r\n", replyOf(jpeg)}, 1},
        {"empty where a body was due", {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", replyOf(jpeg)}, 1},
        {"encoded by gzip", {replyOf(pgtest::contentEncoded(jpeg, "gzip"), "Content-Encoding: gzip\r\nETag: \"g\"\r\n")},
         1},
        {"encoded by deflate", {replyOf(pgtest::contentEncoded(jpeg, "deflate"), "Content-Encoding: deflate\r\n")}, 1},
        {"encoded by x-gzip", {replyOf(pgtest::contentEncoded(jpeg, "gzip"), "Content-Encoding: x-gzip\r\n")}, 1},
        {"encoded by gzip and chunked", {gzipChunked}, 1},
        {"encoded by a list of codings",
         {replyOf(pgtest::contentEncoded(jpeg, "gzip"), "Content-Encoding: gzip, identity\r\n")}, 1},
        {"encoded by gzip twice",
         {replyOf(pgtest::contentEncoded(pgtest::contentEncoded(jpeg, "gzip"), "gzip"), "Content-Encoding: gzip, gzip\r\n")},
         1},
        {"encoded by gzip in two members",
         {replyOf(pgtest::contentEncoded(jpeg.substr(0, jpeg.size() / 2), "gzip") +
                      pgtest::contentEncoded(jpeg.substr(jpeg.size() / 2), "gzip"),
                  "Content-Encoding: gzip\r\n")},
         1},
        {"encoded by br", {replyOf(pgtest::contentEncoded(jpeg, "br"), "Content-Encoding: br\r\n")}, 1},
        {"encoded by zstd", {replyOf(pgtest::contentEncoded(jpeg, "zstd"), "Content-Encoding: zstd\r\n")}, 1},
        {"labelled with a coding not known", {replyOf(jpeg, "Content-Encoding: binary\r\n")}, 1},
        {"labelled deflate but not deflated", {replyOf(jpeg, "Content-Encoding: deflate\r\n")}, 1},
        {"labelled br but not coded", {replyOf(jpeg, "Content-Encoding: br\r\n")}, 1},
        {"labelled UTF-8", {replyOf(jpeg, "Content-Encoding: UTF-8\r\nETag: \"u\"\r\n")}, 1},
        {"labelled gzip but not gzipped", {replyOf(jpeg, "Content-Encoding: gzip\r\n")}, 1},
        {"cut inside its header twice", {cut, cut, replyOf(jpeg)}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::resetWebImageForTesting();
        kit::setImageFetcher({});
        ScriptedServer server(ScriptedServer::whole(c.replies));
        pgtest::LogCapture log;
        EXPECT_EQ(askUntilShown(server.url()), c.askings);
        EXPECT_EQ(server.requests().size(), c.replies.size());
        for (const auto& request : server.requests())
            EXPECT_EQ(ScriptedServer::field(request, "Accept-Encoding"), "identity");
        const auto kept = fnd::readFile(fileOf(server.url()));
        ASSERT_TRUE(kept);
        EXPECT_TRUE(*kept == jpeg) << kept->size() << " bytes kept of " << jpeg.size();
        EXPECT_FALSE(std::filesystem::exists(kit::detail::PictureDownloads::partPath(fileOf(server.url()))));
        const auto failed = failedDownloads(log);
        ASSERT_EQ(failed.size(), static_cast<std::size_t>(c.askings - 1));
        for (const auto& line : failed)
            EXPECT_NE(line.find("the link dropped"), std::string::npos) << line;
    }
}

// A reply that told no length ends with its connection, so a cut there
// reads as its end: the photo is whole only if its decode finds its end. A
// cut one is no picture kept but a link's failure, asked again, the next
// session too; one found whole is trusted from then on. (The decode tells a
// picture ending early through ui::Image::fromBytes's wholeOnly.)
TEST_F(PictureReplyTest, APhotoWhoseReplyToldNoLengthIsKeptOnlyWhole)
{
    const std::string closing = "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nConnection: close\r\n\r\n";
    const std::string half = jpeg.substr(0, jpeg.size() / 2);
    ScriptedServer server({{closing + half}, {closing + jpeg}});
    const std::string url = server.url();
    const auto mark = kit::detail::DiskLedger::markPath(fileOf(url));
    {
        pgtest::LogCapture log;
        const auto cutAsking = askFor(url);
        ASSERT_TRUE(waitFor([&] { return cutAsking->done; }));
        EXPECT_FALSE(cutAsking->image);
        ASSERT_TRUE(cutAsking->error);
        EXPECT_EQ(cutAsking->error->code, net::kErrorConnectionLost);
        EXPECT_FALSE(std::filesystem::exists(fileOf(url))) << "no cut photo is kept";
        EXPECT_FALSE(std::filesystem::exists(mark));
        const auto failed = failedDownloads(log);
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_NE(failed[0].find("ends early"), std::string::npos) << failed[0];
    }
    const auto whole = askFor(url);
    ASSERT_TRUE(waitFor([&] { return whole->done; }));
    EXPECT_TRUE(whole->image);
    EXPECT_TRUE(fnd::readFile(fileOf(url)) == jpeg);
    EXPECT_FALSE(std::filesystem::exists(mark)) << "found whole, it is trusted";

    // A cut photo an earlier session kept with its mark is fetched again at
    // its asking, and shows.
    kit::resetWebImageForTesting();
    ScriptedServer again({{closing + jpeg}});
    const std::string copyURL = again.url();
    ASSERT_TRUE(fnd::writeFileAtomically(fileOf(copyURL), half));
    ASSERT_TRUE(kit::detail::DiskLedger::shared().mark(fileOf(copyURL)));
    const auto relaunched = askFor(copyURL);
    ASSERT_TRUE(waitFor([&] { return relaunched->done; }));
    EXPECT_TRUE(relaunched->image);
    EXPECT_EQ(again.requests().size(), 1u);
    EXPECT_TRUE(fnd::readFile(fileOf(copyURL)) == jpeg);
}

// A part goes on only from a range that starts where it ends and reaches
// the end of a whole as long as the one it began: a shorter range, or one of
// another whole (a server ignoring If-Range after the file changed), brings
// the photo whole, never torn or spliced. A 416 naming the part's own size
// tells the part is the whole photo (chunks that lacked only their end).
TEST_F(PictureReplyTest, APartGoesOnOnlyFromARangeThatCompletesIt)
{
    const std::string other = bench::cameraJpeg(320, 240, {10, 20, 30});
    const std::size_t n = jpeg.size(), k = n / 3;
    const std::string etag = "ETag: \"v1\"\r\n";
    const std::string cutAtK = "HTTP/1.1 200 OK\r\n" + etag + "Content-Length: " + std::to_string(n) + "\r\n\r\n" +
                               jpeg.substr(0, k);
    auto chunked = [](const std::string& body) {
        std::string out = "HTTP/1.1 200 OK\r\nETag: \"v1\"\r\nTransfer-Encoding: chunked\r\n\r\n";
        for (std::size_t at = 0; at < body.size(); at += 4096) {
            const std::string piece = body.substr(at, 4096);
            char size[16];
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            out += size + piece + "\r\n";
        }
        return out; // without the chunk that ends it
    };
    auto range = [](const std::string& body, std::size_t first, std::size_t last, std::size_t total,
                    const std::string& fields) {
        return "HTTP/1.1 206 Partial Content\r\n" + fields + "Content-Range: bytes " + std::to_string(first) + "-" +
               std::to_string(last) + "/" + std::to_string(total) + "\r\nContent-Length: " +
               std::to_string(last - first + 1) + "\r\n\r\n" + body.substr(first, last - first + 1);
    };
    auto unsatisfiable = [](std::size_t total) {
        return "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + std::to_string(total) +
               "\r\nContent-Length: 0\r\n\r\n";
    };
    const struct {
        const char* name;
        std::string first;
        std::size_t part;
        std::vector<std::string> then;
        const std::string& shown;
    } cases[] = {
        {"the rest", cutAtK, k, {range(jpeg, k, n - 1, n, etag)}, jpeg},
        {"a shorter range", cutAtK, k, {range(jpeg, k, k + 99, n, etag), replyOf(jpeg, etag)}, jpeg},
        {"a range of another whole", cutAtK, k, {range(other + "..", k, other.size() + 1, other.size() + 2, ""),
                                                 replyOf(other)}, other},
        {"no range of a part that is whole", chunked(jpeg), n, {unsatisfiable(n)}, jpeg},
        {"no range of another size", chunked(jpeg), n, {unsatisfiable(n + 5), replyOf(jpeg, etag)}, jpeg},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::resetWebImageForTesting();
        kit::setImageFetcher({});
        std::vector<ScriptedServer::Reply> replies{{c.first}};
        for (const auto& reply : c.then)
            replies.push_back({reply});
        ScriptedServer server(replies);
        const auto cutAsking = askFor(server.url());
        ASSERT_TRUE(waitFor([&] { return cutAsking->done; }));
        ASSERT_TRUE(cutAsking->error);
        EXPECT_EQ(cutAsking->error->code, net::kErrorConnectionLost);
        ASSERT_EQ(std::filesystem::file_size(kit::detail::PictureDownloads::partPath(fileOf(server.url()))), c.part);

        pgtest::LogCapture log;
        const auto asked = askFor(server.url());
        ASSERT_TRUE(waitFor([&] { return asked->done; }));
        EXPECT_TRUE(asked->image);
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1 + c.then.size());
        EXPECT_EQ(ScriptedServer::field(requests[1], "Range"), "bytes=" + std::to_string(c.part) + "-");
        const auto kept = fnd::readFile(fileOf(server.url()));
        ASSERT_TRUE(kept);
        EXPECT_TRUE(*kept == c.shown) << kept->size() << " bytes kept of " << c.shown.size();
        const auto lines = log.lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.find("part was of no use") != std::string::npos; }),
                  c.then.size() - 1);
    }
}

// A photo its server holds cut (a broken upload, sent whole with its
// length) is the server's own picture: fetched once, then drawn as it
// decodes (its top, as browsers draw it) from its file at every launch,
// its host down or not.
TEST_F(PictureReplyTest, APhotoItsServerHoldsCutIsFetchedOnceAndDrawnFromTheDisk)
{
    const std::string photo = noisyJpeg(800, 600);
    const std::string cut = photo.substr(0, photo.size() * 3 / 5);
    const ui::Image drawn = ui::Image::fromBytes(cut);
    ASSERT_TRUE(drawn);
    std::optional<ScriptedServer> server(std::in_place, ScriptedServer::whole({replyOf(cut), replyOf(cut)}));
    const std::string url = server->url();
    for (int launch = 1; launch <= 3; ++launch) {
        SCOPED_TRACE(launch);
        kit::ImageManager::shared().reset(); // what a new launch starts from
        if (launch == 3)
            server.reset(); // its host down
        const auto asked = askFor(url);
        ASSERT_TRUE(waitFor([&] { return asked->done; }));
        ASSERT_TRUE(asked->image) << (asked->error ? asked->error->message : "");
        EXPECT_EQ(asked->image.pixel(10, 10), drawn.pixel(10, 10));
        if (server) {
            EXPECT_EQ(server->requests().size(), 1u) << "fetched once";
        }
        EXPECT_TRUE(fnd::readFile(fileOf(url)) == cut);
    }
}

// A picture that comes whole but does not decode is fetched once a
// session, even by requests that retry failed addresses, as a kind not read
// is; the next session asks for it again.
TEST_F(WebImageTest, APictureThatDoesNotDecodeIsFetchedOnceASession)
{
    const std::string url = "http://img.test/broken.jpg";
    std::vector<long> errors;
    const auto ask = [&] {
        kit::ImageManager::shared().loadImage(url, kit::ImageOptions::RetryFailed,
                                              [&](const ui::Image& image, const std::optional<fnd::Error>& error,
                                                  kit::ImageCacheType, const std::string&) {
                                                  EXPECT_FALSE(image);
                                                  errors.push_back(error ? error->code : 0);
                                              });
    };
    ask();
    network.finish(url, std::string("not a picture"));
    pump();
    ask();
    pump();
    EXPECT_EQ(network.fetches, 1);
    EXPECT_EQ(errors, (std::vector<long>{kit::kWebImageErrorUndecodable, kit::kWebImageErrorUndecodable}));
    kit::ImageManager::shared().reset(); // the next session
    ask();
    EXPECT_EQ(network.fetches, 2);
}

// Every failed download, or downloaded picture that cannot be decoded,
// says so in the log, once, with its reason.
TEST_F(PictureReplyTest, EveryFailedDownloadIsLoggedOnceWithItsReason)
{
    const std::string framePastCanvas =
        bench::animatedWebp(64, 64, {{bench::webpOfManyPrefixCodes(64, 64), 16, 16, 64, 64}}, false);
    const std::string page = "<html><body>moved</body></html>";
    const std::string loop =
        "HTTP/1.1 302 Found\r\nLocation: /photo.jpg\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    const struct {
        const char* name;
        std::vector<std::string> replies;
        const char* reason;
    } cases[] = {
        {"a status", {"HTTP/1.1 404 Not Found\r\nContent-Length: " + std::to_string(page.size()) + "\r\n\r\n" + page},
         "(status 404)"},
        {"no content", {"HTTP/1.1 204 No Content\r\n\r\n"}, "(status 204)"},
        {"a page for a picture", {"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                                      std::to_string(page.size()) + "\r\n\r\n" + page},
         "(an HTML page, a kind not read here)"},
        {"a cut", {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(jpeg.size()) + "\r\n\r\n" + jpeg.substr(0, 500)},
         "(the link dropped)"},
        {"a redirect refused", {"HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/photo.jpg\r\nContent-Length: 0\r\n\r\n"},
         "(a redirect refused)"},
        {"a redirect loop", std::vector<std::string>(51, loop), "(too many redirects)"},
        {"a failure libcurl tells", {"HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nabc"}, "(Invalid Content-Length"},
        {"a reply without a status line", {"<html>not found</html>\r\n"}, "(a reply without a status line)"},
        {"lengths that differ, the last shorter", {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\nContent-Length: 2\r\n\r\nabc"},
         "(a malformed Content-Length)"},
        {"lengths that differ, the last longer", {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nabc"},
         "(a malformed Content-Length)"},
        {"a WebP whose frame lies past its canvas", {replyOf(framePastCanvas)},
         "cannot be decoded (a WebP could not be read: unreadable frames)"},
        {"bytes of no kind read here", {replyOf("abc")}, "cannot be decoded (a picture of a kind not read here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server(ScriptedServer::whole(c.replies));
        pgtest::LogCapture log;
        const auto asked = askFor(server.url());
        ASSERT_TRUE(waitFor([&] { return asked->done; }));
        EXPECT_FALSE(asked->image);
        const auto failed = failedDownloads(log);
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_NE(failed[0].find(c.reason), std::string::npos) << failed[0];
        EXPECT_NE(failed[0].find(server.url()), std::string::npos) << failed[0];
        EXPECT_EQ(log.lines().size(), 1u) << "one line a picture" << ::testing::PrintToString(log.lines());
    }
}

// A picture larger than a download may be is refused once a session: asked
// again, even as failed addresses are retried, it is not downloaded again.
TEST_F(PictureReplyTest, APictureTooLargeIsRefusedOnceASession)
{
    ScriptedServer server({{"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kit::detail::kMaxPictureBytes + 1) +
                            "\r\n\r\n" + jpeg}});
    for (int asking = 0; asking < 2; ++asking) {
        const auto asked = askFor(server.url(), kit::ImageOptions::RetryFailed);
        ASSERT_TRUE(waitFor([&] { return asked->done; }));
        ASSERT_TRUE(asked->error);
        EXPECT_EQ(asked->error->code, -1103);
    }
    EXPECT_EQ(server.requests().size(), 1u);
}

// The bound holds for the file's own bytes: a small gzip reply inflating
// past it (a bomb) is refused as it inflates, kept neither whole nor as a part.
TEST_F(PictureReplyTest, AGzipBombStopsAtThePictureBound)
{
    const std::string bomb = pgtest::contentEncoded(jpeg + std::string(kit::detail::kMaxPictureBytes, '\0'), "gzip");
    ASSERT_LT(bomb.size(), std::size_t{1} << 20);
    ScriptedServer server({{replyOf(bomb, "Content-Encoding: gzip\r\nETag: \"b\"\r\n")}});
    const auto asked = askFor(server.url());
    ASSERT_TRUE(waitFor([&] { return asked->done; }));
    ASSERT_TRUE(asked->error);
    EXPECT_EQ(asked->error->code, -1103);
    kit::detail::PictureDownloads::shared().settle();
    EXPECT_FALSE(std::filesystem::exists(fileOf(server.url())));
    EXPECT_FALSE(std::filesystem::exists(kit::detail::PictureDownloads::partPath(fileOf(server.url()))));
}

// An SVG past its bounds (more elements than are read, an svgz inflating
// past the bound of its text) is refused at its decode, one line in the log
// saying why, and neither fetched nor decoded again this session, even as
// failed addresses are retried. Its size was told by its first bytes.
TEST_F(PictureReplyTest, AnSvgPastItsBoundsIsRefusedOnceASession)
{
    const std::string root = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>";
    std::string elements;
    for (qsizetype i = 0; i <= ui::detail::kMostSvgElements; ++i)
        elements += "<g/>";
    const std::string comment = "<!--" + std::string(std::size_t(ui::detail::kMostSvgTextBytes), ' ') + "-->";
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"more elements", root + elements + "</svg>"},
        {"an svgz bomb", pgtest::contentEncoded(root + comment + "</svg>", "gzip")},
    };
    const double scale = ui::Screen::main().scale();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server({{replyOf(c.body, "ETag: \"s\"\r\n")}});
        pgtest::LogCapture log(fnd::LogLevel::Warning);
        std::vector<ui::Size> asked;
        for (int asking = 0; asking < 2; ++asking) {
            const auto answer = askFor(server.url(), kit::ImageOptions::RetryFailed, [&](ui::Size source) {
                asked.push_back(source);
                return std::optional<ui::Size>(ui::Size{});
            });
            ASSERT_TRUE(waitFor([&] { return answer->done; }));
            EXPECT_FALSE(answer->image);
            ASSERT_TRUE(answer->error);
            EXPECT_EQ(answer->error->code, kit::kWebImageErrorRefused);
        }
        EXPECT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(asked, std::vector<ui::Size>{ui::Size(40 * scale, 20 * scale)});
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].find("an SVG refused unparsed: "), 0u) << lines[0];
    }
}

// A picture of a kind not read stops downloading at its first bytes (the
// rest of a reply held open never comes), keeps nothing on the disk, says
// so in one line naming its kind, and is not asked again this session, even
// as failed addresses are retried.
TEST_F(PictureReplyTest, AKindNotReadStopsAtItsFirstBytesOnceASession)
{
    const struct {
        const char* name;
        std::string start;
        const char* kind;
    } cases[] = {
        {"a TIFF", std::string("II*\0\x08\0\0\0", 8), "TIFF"},
        {"an icon", std::string("\0\0\1\0\1\0\x20\x20", 8), "ICO"},
        {"an MNG", "\x8AMNG\r\n\x1A\n", "MNG"},
        {"an HTML page", "<!DOCTYPE html>\n<html><head><title>", "an HTML page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string body = c.start + std::string(4000, 'x');
        ScriptedServer server({{"HTTP/1.1 200 OK\r\nETag: \"k\"\r\nContent-Length: 2000000\r\n\r\n" + body, true}});
        pgtest::LogCapture log;
        for (int asking = 0; asking < 2; ++asking) {
            const auto asked = askFor(server.url(), kit::ImageOptions::RetryFailed);
            ASSERT_TRUE(waitFor([&] { return asked->done; }, 5));
            EXPECT_FALSE(asked->image);
            ASSERT_TRUE(asked->error);
            EXPECT_EQ(asked->error->code, kit::kWebImageErrorRefused);
        }
        EXPECT_EQ(server.requests().size(), 1u);
        ASSERT_TRUE(waitFor([] { return kit::ImageManager::shared().runningDownloads() == 0; }));
        pump();
        kit::detail::PictureDownloads::shared().settle();
        EXPECT_FALSE(std::filesystem::exists(fileOf(server.url())));
        EXPECT_FALSE(std::filesystem::exists(kit::detail::PictureDownloads::partPath(fileOf(server.url()))));
        EXPECT_FALSE(std::filesystem::exists(kit::detail::PictureDownloads::versionPath(fileOf(server.url()))));
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << lines[0];
        EXPECT_NE(lines[0].find(std::string("(") + c.kind + ", a kind not read here)"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(server.url()), std::string::npos) << lines[0];
    }
}

// Pictures are asked for as the application's other requests are: with its
// User-Agent and Accept-Language, and at an address encoded as web pages' (a space, a sign,
// Chinese), not refused.
TEST_F(PictureReplyTest, APictureIsAskedForAsPagesAskForTheirs)
{
    const net::ClientIdentity before = net::clientIdentity();
    net::ClientIdentity identity = before;
    identity.preferredLanguages = {"zh-Hans-CN", "en"};
    net::setClientIdentity(identity);
    ScriptedServer server({{replyOf(jpeg)}});
    const std::string url = server.url("/photos/a photo|1.jpg?size=大");
    EXPECT_EQ(askUntilShown(url, 1), 1);
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string request = server.requests()[0];
    EXPECT_TRUE(request.starts_with("GET /photos/a%20photo%7C1.jpg?size=%E5%A4%A7 HTTP/1.1\r\n")) << request;
    EXPECT_EQ(ScriptedServer::field(request, "User-Agent"), net::defaultUserAgent(net::clientIdentity()));
    EXPECT_EQ(ScriptedServer::field(request, "Accept-Language"), "zh-Hans-CN;q=1, en;q=0.9");
    net::setClientIdentity(before);
}

// One program writes a picture's part at a time: another on the same app
// home (a lock held on another open file) makes a download wait, and it
// goes on once the lock goes, or serves the picture the other kept. Held
// past a stall's bound, it fails as a link does, and the next asking brings
// the photo.
TEST_F(PictureReplyTest, APartAnotherProgramWritesIsWaitedFor)
{
    struct Case {
        const char* name;
        bool keptByTheOther;
        bool heldPastTheBound;
    };
    for (const Case c : {Case{"the lock goes", false, false}, Case{"the other keeps the picture", true, false},
                         Case{"the lock stays past the bound", false, true}}) {
        SCOPED_TRACE(c.name);
        kit::resetWebImageForTesting();
        kit::setImageFetcher({});
        ScriptedServer server({{replyOf(jpeg)}});
        const std::string url = server.url();
        const auto part = kit::detail::PictureDownloads::partPath(fileOf(url));
        std::filesystem::create_directories(part.parent_path());
        int other = ::open(part.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

        const auto asked = askFor(url);
        pump();
        advance(kit::detail::PictureDownloads::kLockPollSeconds);
        EXPECT_FALSE(asked->done);
        EXPECT_TRUE(server.requests().empty()) << "nothing is written to a part another program writes";
        if (c.heldPastTheBound) {
            advance(kit::detail::PictureDownloads::kStallSeconds);
            ASSERT_TRUE(waitFor([&] { return asked->done; }));
            ASSERT_TRUE(asked->error);
            EXPECT_EQ(asked->error->code, net::kErrorTimedOut);
            EXPECT_TRUE(std::filesystem::exists(part)) << "the other's part is left alone";
            ::close(other);
            EXPECT_EQ(askUntilShown(url, 1), 1);
        } else {
            if (c.keptByTheOther) {
                ASSERT_TRUE(fnd::writeFileAtomically(fileOf(url), jpeg));
                std::filesystem::remove(part);
            }
            ::close(other);
            advance(kit::detail::PictureDownloads::kLockPollSeconds);
            ASSERT_TRUE(waitFor([&] { return asked->done; }));
            EXPECT_TRUE(asked->image);
        }
        EXPECT_EQ(server.requests().size(), c.keptByTheOther ? 0u : 1u);
        EXPECT_TRUE(fnd::readFile(fileOf(url)) == jpeg);
    }
}

// Parts are written where input never waits: every step of a part's file
// (its opening and lock, a cut, each write, its making into the picture,
// its close) is taken off the main thread, and so are its version file and
// the mapping of the blocks its bytes wait in (the main thread only copies
// into blocks made before, the download held while none are). A
// disk slower than the link holds the download once a few MB wait for it,
// while the main thread goes on; once the disk catches up the download
// goes on, and it is done only with the whole picture in place.
TEST_F(PictureReplyTest, APartIsWrittenAndClosedOffTheMainThread)
{
    using kit::detail::PictureDownloads;
    using Step = PictureDownloads::PartStep;
    // On the system clock the main thread's pumps never wait for the parts' thread, held below.
    fnd::RunLoop::main().setClock(std::make_shared<fnd::SystemClock>());
    std::string body = jpeg;
    for (std::uint32_t i = 0; body.size() < (std::size_t{8} << 20); ++i)
        body.append(reinterpret_cast<const char*>(&i), sizeof i);
    ScriptedServer server({{replyOf(body, "ETag: \"v1\"\r\n")}});
    const std::string url = server.url();
    const std::filesystem::path file = fileOf(url);

    struct Seen {
        std::mutex mutex;
        std::condition_variable opened;
        bool writesWait = true;
        std::vector<std::pair<Step, std::thread::id>> steps;
        std::size_t mostHeld = 0, largestWrite = 0;
    };
    auto seen = std::make_shared<Seen>();
    PictureDownloads::observePartSteps([seen](Step step, std::size_t bytes) {
        std::unique_lock lock(seen->mutex);
        if (step == Step::Held) {
            seen->mostHeld = std::max(seen->mostHeld, bytes);
            return;
        }
        seen->steps.emplace_back(step, std::this_thread::get_id());
        if (step == Step::Write) {
            seen->largestWrite = std::max(seen->largestWrite, bytes);
            seen->opened.wait(lock, [&] { return !seen->writesWait; }); // a disk that stands still
        }
    });
    // The part's version file is made where its bytes are.
    auto versionsMadeOn = std::make_shared<std::vector<std::thread::id>>();
    fnd::setWriteFaultForTesting([versionsMadeOn, version = PictureDownloads::versionPath(file)](const std::filesystem::path& path) {
        if (path == version)
            versionsMadeOn->push_back(std::this_thread::get_id());
        return false;
    });
    bool done = false, wholeWhenDone = false;
    std::optional<fnd::Error> error;
    kit::detail::PictureFetch fetch;
    fetch.url = url;
    fetch.file = file;
    fetch.header = [](std::string_view start) {
        return start.size() < 1024 ? kit::detail::PictureHeader::Unknown : kit::detail::PictureHeader::Wanted;
    };
    fetch.done = [&](std::optional<fnd::Error> e) {
        error = std::move(e);
        wholeWhenDone = fnd::readFile(file) == body;
        done = true;
    };
    PictureDownloads::shared().start(std::move(fetch));
    auto held = [&] {
        std::lock_guard lock(seen->mutex);
        return seen->mostHeld > 0;
    };
    // Counted where allocations are (the sanitizers' builds).
    const long long heldPeak = pgtest::allocationPeakOf(
        [&] { EXPECT_TRUE(waitFor(held)) << "the download waits for the disk, the main thread does not"; });
    {
        std::lock_guard lock(seen->mutex);
        EXPECT_LE(seen->mostHeld, std::size_t{4} << 20) << "a few MB wait for the disk at most";
        if (pgtest::allocationsCounted()) {
            EXPECT_LE(heldPeak, static_cast<long long>(std::size_t{512} << 10))
                << "what waits for the disk is in blocks of its own, which go back to the system once written, "
                   "not in the allocator's memory (nor in the copies a growing buffer leaves)";
        }
        seen->writesWait = false;
    }
    seen->opened.notify_all();
    EXPECT_FALSE(done);
    ASSERT_TRUE(waitFor([&] { return done; }));
    PictureDownloads::shared().settle();
    EXPECT_FALSE(error) << error->message;
    EXPECT_TRUE(wholeWhenDone) << "done once the picture is in place";
    EXPECT_FALSE(std::filesystem::exists(PictureDownloads::partPath(file)));
    std::lock_guard lock(seen->mutex);
    std::map<Step, int> taken;
    for (const auto& [step, thread] : seen->steps) {
        ++taken[step];
        EXPECT_NE(thread, std::this_thread::get_id()) << "step " << static_cast<int>(step) << " on the main thread";
    }
    for (const Step step : {Step::Open, Step::Cut, Step::Write, Step::Keep, Step::Close, Step::Map})
        EXPECT_GE(taken[step], 1) << static_cast<int>(step);
    fnd::setWriteFaultForTesting(nullptr);
    EXPECT_FALSE(versionsMadeOn->empty());
    for (const auto& thread : *versionsMadeOn)
        EXPECT_NE(thread, std::this_thread::get_id()) << "the version file made on the main thread";
    EXPECT_LE(seen->largestWrite, std::size_t{4} << 20);
    PictureDownloads::observePartSteps({});
}

// A part the disk does not take (a write or a cut failing) fails its
// download, said once in the log; the next asking, the disk mended, brings
// the photo.
TEST_F(PictureReplyTest, APartTheDiskRefusesFailsItsDownload)
{
    ScriptedServer server({{replyOf(jpeg, "ETag: \"v1\"\r\n")}, {replyOf(jpeg, "ETag: \"v1\"\r\n")}});
    const std::string url = server.url();
    const auto part = kit::detail::PictureDownloads::partPath(fileOf(url));
    std::filesystem::create_directories(part.parent_path());
    std::filesystem::create_symlink("/dev/full", part);
    pgtest::LogCapture log;
    const auto asked = askFor(url);
    ASSERT_TRUE(waitFor([&] { return asked->done; }));
    EXPECT_FALSE(asked->image);
    ASSERT_TRUE(asked->error);
    EXPECT_EQ(asked->error->message, "the picture could not be written to the disk");
    const auto failed = failedDownloads(log);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_NE(failed[0].find("(it could not be written to the disk)"), std::string::npos) << failed[0];
    EXPECT_FALSE(std::filesystem::exists(fileOf(url)));

    kit::detail::PictureDownloads::shared().settle();
    std::error_code ec;
    std::filesystem::remove(part, ec);
    const auto again = askFor(url, kit::ImageOptions::RetryFailed);
    ASSERT_TRUE(waitFor([&] { return again->done; }));
    EXPECT_TRUE(again->image);
    EXPECT_TRUE(fnd::readFile(fileOf(url)) == jpeg);
}

// A picture every request refuses at its header answers them once the
// transport is back from its callback: a completion that cancels another
// download and starts one leaves the transport's handles sound, and the
// one started shows.
TEST_F(PictureReplyTest, ACompletionOfARefusedPictureMayStartAndCancelDownloads)
{
    ScriptedServer refused({{replyOf(jpeg)}});
    ScriptedServer running({{replyOf(jpeg).substr(0, 200), true}});
    ScriptedServer started({{replyOf(jpeg)}});
    const auto cancelled = std::make_shared<Asked>();
    auto runningOperation = kit::ImageManager::shared().loadImage(
        running.url(), kit::ImageOptions::None,
        [cancelled](const ui::Image&, const std::optional<fnd::Error>&, kit::ImageCacheType, const std::string&) {
            cancelled->done = true;
        });
    ASSERT_TRUE(waitFor([&] { return running.requests().size() == 1; }));

    std::shared_ptr<Asked> startedAsking;
    kit::ImageManager::shared().loadImage(
        refused.url(), kit::ImageOptions::None,
        [&](const ui::Image&, const std::optional<fnd::Error>& error, kit::ImageCacheType, const std::string&) {
            EXPECT_EQ(error ? error->code : 0, kit::kWebImageErrorRefused);
            kit::ImageManager::shared().cancel(runningOperation);
            startedAsking = askFor(started.url());
        },
        [](ui::Size) { return std::nullopt; });
    ASSERT_TRUE(waitFor([&] { return startedAsking && startedAsking->done; }));
    EXPECT_TRUE(startedAsking->image);
    EXPECT_FALSE(cancelled->done);
}

// ---- quitting while pictures load

// A child: views start loading pictures from `address` (a server that never
// answers) with the app home at `home`, and it returns at once, or once the
// downloads are on their way ("sent").
int loadPicturesAndQuit(const std::vector<std::string>& args)
{
    if (args.size() != 3)
        return 2;
    fnd::Paths::setHome(args[0]);
    std::vector<std::shared_ptr<ui::ImageView>> views;
    for (int i = 0; i < 6; ++i) {
        views.push_back(ui::ImageView::make({0, 0, 40, 40}));
        kit::setImageWithURL(*views.back(), args[1] + "?n=" + std::to_string(i));
    }
    if (args[2] == "sent")
        fnd::RunLoop::main().runUntilSettled();
    return 0;
}
const bool childRegistered = pgtest::registerChild("load-pictures-and-quit", &loadPicturesAndQuit);

// A child: a photo starts arriving from `address` with the app home at
// `home`, and it returns once the photo's first bytes came.
int loadPhotoAndQuitOnItsWay(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return 2;
    fnd::Paths::setHome(args[0]);
    auto view = ui::ImageView::make({0, 0, 40, 40});
    bool begun = false;
    kit::setImageWithURL(*view, args[1], {}, kit::ImageOptions::None, {}, [&begun](ui::Size) {
        begun = true;
        return std::optional<ui::Size>(ui::Size{40, 40});
    });
    return fnd::RunLoop::main().runUntil([&] { return begun; }) ? 0 : 3;
}
const bool photoChildRegistered = pgtest::registerChild("load-photo-and-quit-on-its-way", &loadPhotoAndQuitOnItsWay);

class QuitWhileLoadingTest : public pgtest::SandboxTest {};

// The program returns from main() while downloads and decodes run: each
// child ends with 0, no thread of its own left behind.
TEST_F(QuitWhileLoadingTest, AProgramQuittingWhilePicturesLoadEndsCleanly)
{
    server->route(sandbox::Service::Community, "GET", "never.jpg", [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        auto reply = sandbox::Reply::text("", "image/jpeg");
        reply.hold = true;
        return reply;
    });
    const std::string address = server->baseURL(sandbox::Service::Community) + "never.jpg";
    // Cached files for half the pictures, read and decoded on the decode threads.
    for (int i = 0; i < 6; i += 2)
        ASSERT_TRUE(fnd::writeFileAtomically(kit::ImageCache::shared().diskPath(address + "?n=" + std::to_string(i)),
                                             bench::cameraJpeg(1600, 1200)));
    for (int i = 0; i < 16; ++i) {
        const std::string when = i % 2 ? "sent" : "at once";
        EXPECT_EQ(pgtest::runChild("load-pictures-and-quit", {home().string(), address, when}), 0) << i << " " << when;
    }
}

// What arrived of a photo before the program quit stays: the next start
// asks only for the rest.
TEST_F(QuitWhileLoadingTest, APhotoCutByQuittingGoesOnAtTheNextStart)
{
    const std::string jpeg = bench::cameraJpeg(1600, 1200);
    servePicture(*server, "photo.jpg", jpeg);
    ASSERT_TRUE(server->injectFault("community:GET:photo.jpg=slow:40*1"));
    const std::string address = server->baseURL(sandbox::Service::Community) + "photo.jpg";
    ASSERT_EQ(pgtest::runChild("load-photo-and-quit-on-its-way", {home().string(), address}), 0);

    server->clearLog();
    kit::setImageFetcher({});
    bool done = false;
    kit::ImageManager::shared().loadImage(address, kit::ImageOptions::None,
                                          [&](const ui::Image&, const auto&, kit::ImageCacheType, const std::string&) {
                                              done = true;
                                          });
    ASSERT_TRUE(waitFor([&] { return done; }));
    const auto asked = server->requests(sandbox::Service::Community, "photo.jpg");
    ASSERT_EQ(asked.size(), 1u);
    const std::string range = headerOf(asked[0], "Range");
    EXPECT_TRUE(range.starts_with("bytes=") && range != "bytes=0-") << "only the rest: " << range;
    const auto whole = fnd::readFile(kit::ImageCache::shared().diskPath(address));
    ASSERT_TRUE(whole);
    EXPECT_TRUE(*whole == jpeg);
}

} // namespace
