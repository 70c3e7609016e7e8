// The photo browser: index, paging, neighbour loading, bars and done.
#include "bench/CameraJpeg.h"
#include "bench/PngPicture.h"
#include "tests/support/KeyWindow.h"
#include "tests/support/Pictures.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/Snapshots.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileIO.h"
#include "platform/kit/AlbumPicker.h"
#include "platform/kit/PhotoBrowser.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/SystemSound.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/Application.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/render/Renderer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/testing/ScrollDriver.h"

#include <algorithm>
#include <map>

namespace {

// An album made of a list of addresses that also notes every index it is asked for, so tests can
// check which photos the browser wanted as well as which it showed.
class Photos : public kit::PhotoBrowserDelegate {
public:
    std::vector<std::string> urls;
    std::vector<std::size_t> asked;
    std::size_t numberOfPhotos(kit::PhotoBrowser&) override { return urls.size(); }
    std::shared_ptr<kit::BrowserPhoto> photoAtIndex(kit::PhotoBrowser&, std::size_t index) override
    {
        // Noted before the range check, so a request past the end still shows up in asked even
        // though it gets no photo.
        asked.push_back(index);
        if (index >= urls.size())
            return nullptr;
        return kit::BrowserPhoto::withURL(urls[index]);
    }
};

// Runs the browser against twelve made-up addresses with no network. The replaced fetcher logs
// each address and parks its completion callback, so a photo arrives exactly when a test takes
// that callback from pending and calls it.
class PhotoBrowserTest : public pgtest::WindowTest {
protected:
    void SetUp() override
    {
        pgtest::WindowTest::SetUp();
        kit::setImageFetcher([this](const std::string& url, kit::ImageFetchDone done) {
            fetched.push_back(url);
            // One callback is kept per address; a second fetch of the same address would replace
            // the one still waiting.
            pending[url] = std::move(done);
            return std::shared_ptr<kit::ImageFetchToken>();
        });
        for (int i = 0; i < 12; ++i)
            photos->urls.push_back("http://pics/" + std::to_string(i) + ".png");
        host = std::make_shared<ui::ViewController>();
        window->setRootViewController(host);
        pump();
    }
    // Sets the start index and the options before the browser goes on screen, since presenting it
    // is what makes it load pages. Presentation is not animated, so one pump is enough to settle
    // it.
    std::shared_ptr<kit::PhotoBrowser> present(std::size_t start)
    {
        auto browser = kit::PhotoBrowser::make(photos);
        browser->displayActionButton = false;
        browser->alwaysShowControls = always;
        browser->setCurrentPhotoIndex(start);
        auto nav = ui::NavigationController::withRoot(browser);
        host->presentViewController(nav, false);
        pump();
        return browser;
    }
    // The one photo the album has beyond `before`; none unless there is exactly one.
    static std::filesystem::path onePhotoAddedTo(const std::vector<std::filesystem::path>& before)
    {
        std::vector<std::filesystem::path> added;
        for (const auto& p : ui::PhotoAlbum::photos())
            if (std::find(before.begin(), before.end(), p) == before.end())
                added.push_back(p);
        // No new photo and several new photos both give an empty path, so callers have to check
        // for empty before using it.
        return added.size() == 1 ? added.front() : std::filesystem::path();
    }
    std::vector<std::string> fetchedIndexes() const
    {
        std::vector<std::string> out;
        for (const auto& url : fetched)
            out.push_back(url.substr(std::string("http://pics/").size()));
        // Sorted as text, not as numbers: "10.png" comes before "4.png", and the expected lists
        // follow that order. Repeated fetches stay in the list as duplicates and would break a
        // comparison.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::shared_ptr<Photos> photos = std::make_shared<Photos>();
    std::shared_ptr<ui::ViewController> host;
    std::vector<std::string> fetched;
    std::map<std::string, kit::ImageFetchDone> pending;
    bool always = false;
};

TEST_F(PhotoBrowserTest, TheStartIndexIsClampedAndOnlyNeighboursLoad)
{
    // Twelve photos make 11 the highest index, so 40 is brought down to 11. The last page has a
    // neighbour on one side only, hence pages 10 and 11.
    auto browser = present(40);
    EXPECT_EQ(browser->currentIndex(), 11u);
    EXPECT_EQ(browser->title(), "12 / 12");
    EXPECT_EQ(browser->visiblePageIndexes(), (std::vector<std::size_t>{10, 11}));
    EXPECT_EQ(fetchedIndexes(), (std::vector<std::string>{"10.png", "11.png"}));
    // Never asked past the end.
    EXPECT_LT(*std::max_element(photos->asked.begin(), photos->asked.end()), 12u);

    browser->showPage(5);
    EXPECT_EQ(browser->title(), "6 / 12");
    EXPECT_EQ(browser->visiblePageIndexes(), (std::vector<std::size_t>{4, 5, 6}));
    // fetched keeps growing through the test, so 10 and 11 from the first position are still
    // listed next to the new 4, 5 and 6.
    EXPECT_EQ(fetchedIndexes(), (std::vector<std::string>{"10.png", "11.png", "4.png", "5.png", "6.png"}));
    EXPECT_FALSE(browser->photoOfPage(11)->isLoading()); // left behind, its wait dropped

    // An empty album: no title, nothing asked.
    photos->urls.clear();
    // Forgets the earlier requests, so the empty check below speaks for the reload alone.
    photos->asked.clear();
    browser->reloadData();
    EXPECT_EQ(browser->photoCount(), 0u);
    EXPECT_EQ(browser->title(), "");
    EXPECT_TRUE(browser->visiblePageIndexes().empty());
    EXPECT_TRUE(photos->asked.empty());
}

TEST_F(PhotoBrowserTest, DraggingPagesAndArrivingPicturesShow)
{
    auto browser = present(1);
    EXPECT_EQ(browser->title(), "2 / 12");
    auto pages = std::dynamic_pointer_cast<ui::ScrollView>(browser->view()->viewWithIdentifier("photoBrowserPages"));
    ASSERT_TRUE(pages);
    // All twelve pages count towards the width, though no more than three are loaded at a time.
    EXPECT_DOUBLE_EQ(pages->contentSize().width, 12 * pages->bounds().width());

    // Positive values go forward and negative ones back, one page per fling: from index 1 to 2,
    // then through 1 to 0.
    ui::testing::ScrollDriver::fling(*pages, {200, 0}, {800, 0});
    EXPECT_EQ(browser->currentIndex(), 2u);
    EXPECT_EQ(browser->title(), "3 / 12");
    ui::testing::ScrollDriver::fling(*pages, {-200, 0}, {-800, 0});
    ui::testing::ScrollDriver::fling(*pages, {-200, 0}, {-800, 0});
    EXPECT_EQ(browser->title(), "1 / 12");

    // Real PNG bytes are needed here, because the browser decodes what it receives.
    auto data = ui::Image::withColor(ui::Color::rgb(200, 40, 40), {30, 20}).pngData();
    auto done = std::move(pending.at("http://pics/0.png"));
    done(std::string(data.begin(), data.end()), std::nullopt);
    pump(); // decoded on a decode thread
    EXPECT_TRUE(browser->photoOfPage(0)->isLoaded());
    EXPECT_TRUE(browser->photoOfPage(0)->image());
}

// A page decodes its photo at the size the page draws it, and a page that
// leaves the neighbourhood gives its photo back; shown again, the photo
// comes from the caches, not the network.
TEST_F(PhotoBrowserTest, PagesDecodeAtTheirSizeAndGiveBackThePhotosTheyLeave)
{
    const std::string camera = bench::cameraJpeg(3200, 2400);
    auto deliver = [&](const std::string& url) {
        auto done = std::move(pending.at(url));
        // Taken out before the callback runs, so a new fetch of the same address started from
        // inside it would keep its own entry. Delivering an address nobody asked for throws at the
        // lookup above.
        pending.erase(url);
        done(camera, std::nullopt);
    };
    auto browser = kit::PhotoBrowser::make(photos);
    // The whole photo has to fit in the page. At 3200 by 2400 it is wider than it is tall, so the
    // page's width sets the decoded size checked below.
    browser->zoomPhotosToFill = false;
    host->presentViewController(ui::NavigationController::withRoot(browser), false);
    pump();
    deliver("http://pics/0.png");
    deliver("http://pics/1.png");
    pump();
    const ui::Size page = browser->view()->bounds().size;
    const ui::Image first = browser->photoOfPage(0)->image();
    EXPECT_NEAR(first.pixelSize().width, page.width * 2, 1) << "fitted in the page at the screen's scale";
    // The image still reports the camera's full width as its size although it holds far fewer
    // pixels. The tolerance of 32 is one percent of 3200.
    EXPECT_NEAR(first.size().width, 3200, 32);

    // Page 5 keeps pages 4 to 6, so page 0 falls outside and must let go of its picture.
    browser->showPage(5);
    EXPECT_FALSE(browser->photoOfPage(0)->image());
    EXPECT_FALSE(browser->photoOfPage(0)->isLoaded());
    browser->showPage(0);
    pump();
    EXPECT_TRUE(browser->photoOfPage(0)->image());
    // Still a single fetch after page 0 was shown twice, which means the second showing did not
    // use the network.
    EXPECT_EQ(std::count(fetched.begin(), fetched.end(), "http://pics/0.png"), 1);
}

TEST_F(PhotoBrowserTest, ATapTogglesTheBarsUnlessAlwaysShownAndDoneDismisses)
{
    for (bool alwaysShown : {false, true}) {
        SCOPED_TRACE(alwaysShown);
        // present() copies this member into the browser, so it has to be set first.
        always = alwaysShown;
        auto browser = present(0);
        auto nav = browser->navigationController();
        ASSERT_TRUE(nav);
        browser->tapPhoto();
        // The first tap hides the bar unless it is always shown. The second tap ends with a
        // visible bar in both modes, by toggling back in one and by doing nothing in the other.
        EXPECT_EQ(nav->isNavigationBarHidden(), !alwaysShown);
        browser->tapPhoto();
        EXPECT_FALSE(nav->isNavigationBarHidden());

        auto items = browser->navigationItem()->rightBarButtonItems();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->title(), "完成");
        items[0]->press();
        // Gives the dismissal time to finish, so the host is free when the next round presents
        // again.
        advance(1);
        EXPECT_EQ(host->presentedViewController(), nullptr);
    }
}

TEST_F(PhotoBrowserTest, SaveIsOfferedOnceThePhotoArrivedAndPutsItInTheAlbum)
{
    ASSERT_TRUE(ui::PhotoAlbum::prepare());
    // Listed before anything is saved; onePhotoAddedTo later finds the new file by comparing the
    // album with this list.
    const auto before = ui::PhotoAlbum::photos();
    auto browser = present(3);
    auto titles = [&] {
        std::vector<std::string> out;
        for (const auto& item : browser->navigationItem()->rightBarButtonItems())
            out.push_back(item->title());
        return out;
    };
    // Until the photo has arrived there is no save button, and calling tapSave directly is refused
    // as well.
    EXPECT_EQ(titles(), std::vector<std::string>{"完成"});
    EXPECT_FALSE(browser->tapSave());

    auto data = ui::Image::withColor(ui::Color::rgb(40, 160, 90), {24, 16}).pngData();
    auto done = std::move(pending.at("http://pics/3.png"));
    done(std::string(data.begin(), data.end()), std::nullopt);
    pump();
    EXPECT_EQ(titles(), (std::vector<std::string>{"完成", "保存"}));

    struct Case {
        bool fails;
        const char* notice;
    };
    // The failing save goes first. It must leave no photo behind, because after both rounds the
    // album may have gained exactly one, and it must not prevent the second save from working.
    for (Case c : {Case{true, "保存失败"}, Case{false, "保存成功"}}) {
        SCOPED_TRACE(c.notice);
        if (c.fails)
            fnd::setWriteFaultForTesting([](const std::filesystem::path&) { return true; });
        // Index 1 is "保存", as the list of titles above shows. The write fault is lifted right
        // after the press, so the failing round relies on the write being tried during the press
        // itself.
        browser->navigationItem()->rightBarButtonItems()[1]->press();
        fnd::setWriteFaultForTesting(nullptr);
        pump();
        auto hud = kit::ProgressHUD::HUDForView(browser->view());
        ASSERT_TRUE(hud);
        EXPECT_EQ(hud->visibleText(), c.notice);
        // Waits until the notice has run out, so the next round reads its own notice and not this
        // one.
        advance(kit::PhotoBrowser::kNoticeSeconds + 1);
    }

    // One new picture, a PNG that decodes, and no temporary file left.
    const std::filesystem::path saved = onePhotoAddedTo(before);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.extension(), ".png");
    EXPECT_TRUE(ui::PhotoAlbum::loadPicture(saved));
    for (const auto& entry : std::filesystem::directory_iterator(ui::PhotoAlbum::directory()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    // The bundle's sample photos stay as they were.
    EXPECT_FALSE(std::filesystem::exists(fnd::Bundle::main().resourcePath() / "album" / saved.filename()));

    // The album picker lists it.
    auto picker = kit::AlbumPicker::make(1);
    // Called for its effect and not its result: the picker's view is loaded before its photos are
    // read.
    picker->view();
    const auto& listed = picker->photos();
    EXPECT_NE(std::find(listed.begin(), listed.end(), saved), listed.end());
}

// "保存" keeps the photo as it was downloaded, never a decoded copy: a
// phone's 48-MP JPEG, more than a decode may hold whole, is saved byte for
// byte, the album's picker lists and reads it, and its page still shows it
// when the member comes back to it.
TEST_F(PhotoBrowserTest, SaveKeepsTheDownloadedPhotoThoughItIsTooLargeToDecodeWhole)
{
    ASSERT_TRUE(ui::PhotoAlbum::prepare());
    const auto before = ui::PhotoAlbum::photos();
    const std::string camera = bench::cameraJpeg(8000, 6000);
    auto browser = present(0);
    auto done = std::move(pending.at("http://pics/0.png"));
    done(camera, std::nullopt);
    pump(); // decoded on a decode thread
    // The save is accepted although the page itself shows a reduced decode of the photo.
    ASSERT_TRUE(browser->tapSave());
    pump();
    auto hud = kit::ProgressHUD::HUDForView(browser->view());
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->visibleText(), "保存成功");

    const std::filesystem::path saved = onePhotoAddedTo(before);
    ASSERT_FALSE(saved.empty());
    // The address ends in .png but the data is JPEG, so the extension of the saved file has to
    // come from the bytes and not from the address.
    EXPECT_EQ(saved.extension(), ".jpg");
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, each a whole photo,
    // when they differ.
    EXPECT_TRUE(fnd::readFile(saved) == camera) << "the downloaded bytes, as they were";
    auto picker = kit::AlbumPicker::make(1);
    picker->view();
    const auto& listed = picker->photos();
    EXPECT_NE(std::find(listed.begin(), listed.end(), saved), listed.end());
    EXPECT_TRUE(ui::PhotoAlbum::loadScreenSized(saved));

    // Leaving for page 5 makes page 0 drop its picture, so coming back needs a new decode. The
    // single fetch checked below shows that the data was still at hand.
    browser->showPage(5);
    browser->showPage(0);
    pump();
    EXPECT_TRUE(browser->photoOfPage(0)->image());
    EXPECT_EQ(std::count(fetched.begin(), fetched.end(), "http://pics/0.png"), 1);
}

// A desktop's screenshot shows on its page; a photo refused for its size
// (a 108-MP progressive JPEG) or bytes that are no picture show the
// failed-picture look in the middle of theirs, with no "保存".
TEST_F(PhotoBrowserTest, AScreenshotShowsAndAPhotoThatFailsShowsTheFailedPictureLook)
{
    // A colour far from both halves of the screenshot, which are (250, 90, 160) and (20, 90, 160),
    // so a single pixel is enough to tell the failed look from a photo.
    const ui::Color look = ui::Color::rgb(40, 200, 60);
    ASSERT_TRUE(pgtest::nameFailedPictureLook(home(), look));
    const std::string screenshot = bench::pngPicture(3840, 2160, {2, 8}, [](int x, int) {
        return std::array<unsigned, 4>{x < 1920 ? 250u : 20u, 90, 160, 0};
    });
    struct Case {
        const char* name;
        std::string bytes;
        bool shows;
    };
    // Case i is delivered to page i, so the order here is also the paging order. 12000 by 9000
    // pixels make the 108 megapixels.
    const Case cases[] = {
        {"a 4K screenshot", screenshot, true},
        {"a 108-MP progressive photo", bench::cameraJpeg(12000, 9000, {}, true), false},
        {"no picture", "<html>not found</html>", false},
    };
    auto browser = present(0);
    const auto pages = browser->view()->viewWithIdentifier("photoBrowserPages");
    ASSERT_TRUE(pages);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        browser->showPage(i);
        pump();
        const std::string url = "http://pics/" + std::to_string(i) + ".png";
        // The fetch may have started while the page was still a neighbour: page 1 is requested as
        // soon as page 0 is shown. The callback waits in pending either way.
        auto done = std::move(pending.at(url));
        pending.erase(url);
        done(c.bytes, std::nullopt);
        pump();
        // Finds the page by its position, since the order of the subviews need not follow the page
        // numbers. Page i starts at i times the page width, and its first subview must be the
        // image view; otherwise shown stays null and the assertion stops the test.
        std::shared_ptr<ui::ImageView> shown;
        for (const auto& page : pages->subviews())
            if (page->frame().x() == pages->bounds().width() * double(i) && !page->subviews().empty())
                shown = std::dynamic_pointer_cast<ui::ImageView>(page->subviews().front());
        ASSERT_TRUE(shown);
        // A null target converts to window coordinates. The screen is rendered at scale 1 below,
        // so the point can be used directly as a pixel position.
        const ui::Point middle = shown->convertPoint(shown->bounds().center(), nullptr);
        // Checked in both directions: the look must be there when the photo fails and absent when
        // it shows.
        EXPECT_EQ(pgtest::near(render::renderScreen(1).pixel(int(middle.x), int(middle.y)), look), !c.shows);
        EXPECT_EQ(bool(browser->photoOfPage(i)->image()), c.shows);
        EXPECT_EQ(browser->navigationItem()->rightBarButtonItems().size(), c.shows ? 2u : 1u);
        if (!c.shows) {
            EXPECT_FALSE(browser->tapSave());
            EXPECT_EQ(shown->contentMode(), ui::ContentMode::Center);
        }
    }
}

TEST_F(PhotoBrowserTest, EverySystemSoundIsRecordedAndTheVibrationShakesBriefly)
{
    kit::SystemSound::play(kit::SystemSound::kVibrate);
    kit::SystemSound::play(1007);
    kit::SystemSound::play(kit::SystemSound::kVibrate);
    // Every call is listed in order, repeats included. The literal 4095 also pins the value of
    // kVibrate.
    EXPECT_EQ(kit::SystemSound::playedSounds(), (std::vector<int>{4095, 1007, 4095}));
    auto& app = ui::Application::shared();
    EXPECT_TRUE(app.isVibrating());
    advance(ui::Application::kVibrationDuration / 4);
    EXPECT_NE(app.vibrationOffset(), 0);
    // With the quarter above this makes 1.25 durations. Both vibrations began with no time between
    // them, so by now neither may still be running, and the offset must be back at exactly 0.
    advance(ui::Application::kVibrationDuration);
    EXPECT_FALSE(app.isVibrating());
    EXPECT_EQ(app.vibrationOffset(), 0);
}

// The viewer on its second picture, pictures from the sandbox.
class PhotoBrowserSandboxTest : public pgtest::WithKeyWindow<pgtest::SandboxTest> {};

// The same browser with pictures fetched from the local sandbox server instead of parked
// callbacks, so loading takes real time and has to be waited for.
TEST_F(PhotoBrowserSandboxTest, TheViewerShowsSandboxPictures)
{
    auto photos = std::make_shared<Photos>();
    const std::string base = server->baseURL(sandbox::Service::Community);
    for (const char* name : {"topic_01.jpg", "topic_02.jpg", "banner_01.jpg", "topic_03.jpg"})
        photos->urls.push_back(base + "images/" + name);
    auto host = std::make_shared<ui::ViewController>();
    window->setRootViewController(host);
    auto browser = kit::PhotoBrowser::make(photos);
    browser->zoomPhotosToFill = false;
    browser->alwaysShowControls = true;
    browser->setCurrentPhotoIndex(1);
    auto nav = ui::NavigationController::withRoot(browser);
    nav->view()->setBackgroundColor(ui::Color::white());
    host->presentViewController(nav, false);
    // Waits for the current page and both neighbours, so the snapshot below cannot catch a page
    // that is still loading.
    ASSERT_TRUE(waitFor([&] {
        return browser->photoOfPage(0)->isLoaded() && browser->photoOfPage(1)->isLoaded() &&
               browser->photoOfPage(2)->isLoaded();
    }));
    // Starting at index 1, the neighbours are 0 and 2. Index 3 has no photo object at all, unlike
    // a page that was visited and then left.
    EXPECT_FALSE(browser->photoOfPage(3)); // not a neighbour: never asked
    EXPECT_EQ(browser->title(), "2 / 4");

    ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "photo-browser-second.png"));
}

} // namespace
