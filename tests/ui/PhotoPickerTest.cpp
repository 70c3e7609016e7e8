// The photo album folder and the image picker over it.
#include "bench/CameraJpeg.h"
#include "bench/PngPicture.h"
#include "tests/support/Pictures.h"
#include "tests/ui/ScreenTestSupport.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileIO.h"
#include "platform/ui/AlertView.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/PhotoGridView.h"
#include "platform/ui/testing/EventDriver.h"

#include <fstream>

using ui::testing::EventDriver;

namespace {

// Records each pick and does nothing more. It does not dismiss the picker, which is why the tests
// still find it presented after a pick.
class Picks : public ui::ImagePickerControllerDelegate {
public:
    std::vector<ui::MediaInfo> picked;
    void didFinishPickingMediaWithInfo(ui::ImagePickerController&, const ui::MediaInfo& info) override
    {
        picked.push_back(info);
    }
};

class PhotoPickerTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The window belongs to the base fixture, so the base's SetUp() runs before the host
        // becomes its root.
        host = std::make_shared<ui::ViewController>();
        window->setRootViewController(host);
    }
    void TearDown() override
    {
        // The setting lives outside the fixture's objects, so a folder left here would make the
        // camera available to the next test too.
        fnd::Settings::set(ui::ImagePickerController::kCameraFolderSetting, std::nullopt);
        ScreenTest::TearDown();
    }
    // Shows a picker of the source over the host.
    std::shared_ptr<ui::ImagePickerController> present(ui::ImagePickerSourceType source)
    {
        auto picker = ui::ImagePickerController::make();
        // Source and delegate are in place before the picker is shown. It appears without
        // animation, so after the pump it is ready to be used.
        picker->setSourceType(source);
        picker->setDelegate(picks);
        host->presentViewController(picker, false);
        pump();
        return picker;
    }
    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<Picks> picks = std::make_shared<Picks>();
};

TEST_F(PhotoPickerTest, TheAlbumIsMadeAndFilledFromTheBundleOnFirstUseAndLaterLeftAlone)
{
    const auto album = home() / "Album";
    ASSERT_FALSE(std::filesystem::exists(album));
    auto samples = ui::PhotoAlbum::picturesIn(fnd::Bundle::main().resourcePath() / "album");
    // Keeps the comparison below from passing on an empty or nearly empty sample folder.
    ASSERT_GE(samples.size(), 8u);

    ASSERT_TRUE(ui::PhotoAlbum::isAvailable());
    auto photos = ui::PhotoAlbum::photos();
    ASSERT_EQ(photos.size(), samples.size());
    for (std::size_t i = 0; i < photos.size(); ++i)
        EXPECT_EQ(photos[i], album / samples[i].filename()) << "file-name order";
    EXPECT_EQ(photos.front().filename(), "banner_01.jpg");

    // What the member did to the album stays: nothing is filled in again.
    std::filesystem::remove(photos.front());
    // One photo removed, one added and a text file that does not count: with 8 samples that is 8 -
    // 1 + 1 = 8 again. As the total cannot tell this from a refill, the first and last names are
    // checked as well.
    ASSERT_TRUE(pgtest::writePicture(album / "zz_mine.png", pgtest::twoColourPicture(4, 4, {1, 0, 0}, {0, 0, 1})));
    std::ofstream(album / "notes.txt") << "not a picture";
    photos = ui::PhotoAlbum::photos();
    ASSERT_EQ(photos.size(), samples.size());
    EXPECT_EQ(photos.front().filename(), "banner_02.jpg");
    EXPECT_EQ(photos.back().filename(), "zz_mine.png");
}

TEST_F(PhotoPickerTest, AnEmptyAlbumFolderStaysEmptyAndARefusedAlbumIsUnavailable)
{
    // What counts is whether the folder exists, not whether it holds anything: made beforehand, it
    // is never filled from the bundle.
    std::filesystem::create_directories(home() / "Album");
    EXPECT_TRUE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::PhotoLibrary));
    EXPECT_TRUE(ui::PhotoAlbum::photos().empty());

    // A refusal closes both sources that read the album, the library and the saved photos.
    ui::PhotoAlbum::setAvailableForTesting(false);
    EXPECT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::PhotoLibrary));
    EXPECT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::SavedPhotosAlbum));
}

TEST_F(PhotoPickerTest, ALibraryPickHandsOverTheFullSizeOriginalAndLeavesThePickerUp)
{
    // Writing into the album before its first use also keeps the samples out, so there are exactly
    // two pictures. b.png is written first but shown second, as the order goes by file name.
    ASSERT_TRUE(pgtest::writePicture(home() / "Album" / "b.png", pgtest::twoColourPicture(3000, 2000, {1, 0, 0}, {0, 0, 1})));
    ASSERT_TRUE(pgtest::writePicture(home() / "Album" / "a.png", pgtest::twoColourPicture(40, 30, {0, 1, 0}, {0, 1, 0})));
    auto picker = present(ui::ImagePickerSourceType::PhotoLibrary);
    ASSERT_EQ(ui::ImagePickerController::front(), picker);
    ASSERT_EQ(picker->shownPictures().size(), 2u);
    EXPECT_EQ(picker->shownPictures()[0].filename(), "a.png");
    EXPECT_EQ(picker->allowsEditing(), false);

    // A tap on the second tile of the grid.
    auto gridView = std::dynamic_pointer_cast<ui::PhotoGridView>(picker->topViewController()->view());
    ASSERT_TRUE(gridView);
    pump();
    EXPECT_FALSE(gridView->thumbnailAt(1).isNull());
    // Item 1 is b.png. Its 3000 x 2000 in the result shows that the pick hands over the stored
    // picture and not the small one made for the tile.
    ASSERT_TRUE(gridView->collectionView()->tapItem(ui::IndexPath::forItem(1, 0)));
    ASSERT_EQ(picks->picked.size(), 1u);
    const auto& info = picks->picked[0];
    EXPECT_EQ(info.text(ui::kImagePickerMediaType), std::string(ui::kMediaTypeImage));
    EXPECT_EQ(info.image(ui::kImagePickerOriginalImage).pixelSize(), (ui::Size{3000, 2000}));
    EXPECT_EQ(host->presentedViewController(), picker) << "the owner dismisses the picker";

    // Two pictures have the indexes 0 and 1, so 2 is turned down and the delegate hears nothing. A
    // null image, by contrast, is reported, but without an original, so a delegate has to check
    // has() before using it.
    EXPECT_FALSE(picker->pickImageAtIndex(2));
    picker->pickImage(ui::Image());
    ASSERT_EQ(picks->picked.size(), 2u);
    EXPECT_FALSE(picks->picked[1].has(ui::kImagePickerOriginalImage));
}

// A grid tile is the middle square of its photo at the tile's pixels,
// whichever side of the photo is longer (decoded smaller than stored).
TEST_F(PhotoPickerTest, ATileIsThePhotosMiddleSquareAtTheTilesPixels)
{
    // Each photo is three equal squares in a row, outer, middle, outer. A crop that is off to one
    // side brings red into a corner of the tile.
    const ui::Color outer{1, 0, 0}, middle{0, 0.5, 0};
    auto grid = ui::PhotoGridView::make(ui::Screen::main().bounds());
    const double tilePixels = grid->tileSide() * ui::Screen::main().scale();
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "wide" : "tall");
        const double w = wide ? 3000 : 1000, h = wide ? 1000 : 3000;
        ui::ImageContext photo({w, h}, true, 1);
        photo.fill({0, 0, w, h}, outer);
        photo.fill(wide ? ui::Rect{1000, 0, 1000, 1000} : ui::Rect{0, 1000, 1000, 1000}, middle);
        const auto path = home() / (wide ? "wide.png" : "tall.png");
        ASSERT_TRUE(pgtest::writePicture(path, photo.image()));
        // Covering means that the shorter side meets the tile and the longer one keeps its
        // proportion: for a tile of 200 pixels, 3000 x 1000 becomes 600 x 200.
        const ui::Size decoded = ui::Image::contentsOfFileCovering(path, tilePixels, 1).pixelSize();
        EXPECT_EQ(std::min(decoded.width, decoded.height), tilePixels);
        EXPECT_EQ(std::max(decoded.width, decoded.height), 3 * tilePixels);
        grid->setPhotos({path});
        const ui::Image tile = grid->thumbnailAt(0);
        ASSERT_FALSE(tile.isNull());
        EXPECT_EQ(tile.pixelSize(), (ui::Size{tilePixels, tilePixels}));
        const int last = static_cast<int>(tilePixels) - 1;
        // Two opposite corners and the centre are enough: a shift along either axis would show at
        // one of the corners.
        for (const auto& [x, y] : {std::pair{0, 0}, {last, last}, {last / 2, last / 2}})
            EXPECT_TRUE(pgtest::near(tile.pixel(x, y), middle)) << x << "," << y;
    }
    // Never enlarged.
    const auto small = home() / "small.png";
    // To cover the tile this picture would have to grow, so it comes back at its stored size and
    // the caller gets less than tilePixels.
    ASSERT_TRUE(pgtest::writePicture(small, pgtest::twoColourPicture(100, 50, outer, middle)));
    EXPECT_EQ(ui::Image::contentsOfFileCovering(small, tilePixels, 1).pixelSize(), (ui::Size{100, 50}));
}

// A desktop's screenshot is picked whole; a photo too large to read at any
// size (a 108-MP progressive JPEG) or a file that is no picture shows the
// failed-picture look on its tile, and picking it hands nothing over: an
// alert says it cannot be used, and the picker stays up.
TEST_F(PhotoPickerTest, APictureThatCannotBeUsedShowsTheFailedLookAndIsRefusedWithAnAlert)
{
    // Differs clearly from both halves of the screenshot (red 250 or 20, green 90, blue 160), so a
    // tile with the failed look can be told by its colour.
    const ui::Color look = ui::Color::rgb(40, 200, 60);
    ASSERT_TRUE(pgtest::nameFailedPictureLook(home(), look));
    const auto album = home() / "Album";
    std::filesystem::create_directories(album);
    const std::string screenshot = bench::pngPicture(3840, 2160, {6, 8}, [](int x, int) {
        return std::array<unsigned, 4>{x < 1920 ? 250u : 20u, 90, 160, 255};
    });
    ASSERT_TRUE(fnd::writeFileAtomically(album / "a_shot.png", screenshot));
    // 12000 x 9000 makes 108,000,000 pixels.
    ASSERT_TRUE(fnd::writeFileAtomically(album / "b_huge.jpg", bench::cameraJpeg(12000, 9000, {}, true)));
    ASSERT_TRUE(fnd::writeFileAtomically(album / "c_broken.webp", "not a picture"));
    auto picker = present(ui::ImagePickerSourceType::PhotoLibrary);
    ASSERT_EQ(picker->shownPictures().size(), 3u);
    auto grid = std::dynamic_pointer_cast<ui::PhotoGridView>(picker->topViewController()->view());
    ASSERT_TRUE(grid);
    pump();
    struct Case {
        int index;
        bool usable;
    };
    // The indexes follow the file names: 0 is the screenshot, 1 the huge photo, 2 the broken file.
    // The usable one comes last, which shows that the picker still works after two refusals.
    for (const Case c : {Case{1, false}, Case{2, false}, Case{0, true}}) {
        SCOPED_TRACE(picker->shownPictures()[std::size_t(c.index)].filename().string());
        const ui::Image tile = grid->thumbnailAt(c.index);
        // A failed picture gets a real image of full tile size, not a null one.
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile.size(), (ui::Size{grid->tileSide(), grid->tileSide()}));
        const ui::Size px = tile.pixelSize();
        // Both outcomes in one check: a failed tile must have the look at all three points, the
        // screenshot's tile at none of them.
        for (const auto& [x, y] : {std::pair{1.0, 1.0}, {px.width / 2, px.height / 2}, {px.width - 2, px.height - 2}})
            EXPECT_EQ(pgtest::near(tile.pixel(int(x), int(y)), look), !c.usable) << x << "," << y;
        // Clears the round before; an alert left over from it would be found by topAlert() and
        // fail the usable case.
        ui::AlertView::dismissAllForTesting();
        picks->picked.clear();
        // True for the unusable files as well: the result says that the index names a picture, not
        // that one was handed over. The delegate and the alert tell the rest.
        EXPECT_TRUE(picker->pickImageAtIndex(c.index));
        const auto alert = ui::AlertView::topAlert();
        if (c.usable) {
            EXPECT_FALSE(alert);
            ASSERT_EQ(picks->picked.size(), 1u);
            EXPECT_EQ(picks->picked[0].image(ui::kImagePickerOriginalImage).pixelSize(), (ui::Size{3840, 2160}));
        } else {
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->message(), std::string(ui::ImagePickerController::kUnusableText));
            EXPECT_TRUE(picks->picked.empty());
            EXPECT_EQ(ui::ImagePickerController::front(), picker);
        }
    }
    ui::AlertView::dismissAllForTesting();
}

TEST_F(PhotoPickerTest, CancelDismissesThePickerUnlessTheDelegateSaysOtherwise)
{
    auto picker = present(ui::ImagePickerSourceType::PhotoLibrary);
    ASSERT_TRUE(EventDriver::tapText("取消"));
    // The dismissal is given time to finish before the host is asked. Picks has no cancel handler
    // of its own, so the picker has closed itself.
    advance(1);
    EXPECT_EQ(host->presentedViewController(), nullptr);
    EXPECT_TRUE(picks->picked.empty());
}

TEST_F(PhotoPickerTest, TheCameraNeedsAFolderAndShowsItsPicturesInTurn)
{
    EXPECT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera));
    // A folder that is named but does not exist counts like none at all.
    fnd::Settings::set(ui::ImagePickerController::kCameraFolderSetting, (home() / "missing").string());
    EXPECT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera));

    const auto camera = home() / "camera";
    ASSERT_TRUE(pgtest::writePicture(camera / "1.png", pgtest::twoColourPicture(60, 40, {1, 0, 0}, {1, 0, 0})));
    ASSERT_TRUE(pgtest::writePicture(camera / "2.png", pgtest::twoColourPicture(30, 20, {0, 0, 1}, {0, 0, 1})));
    fnd::Settings::set(ui::ImagePickerController::kCameraFolderSetting, camera.string());
    ASSERT_TRUE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera));

    auto picker = present(ui::ImagePickerSourceType::Camera);
    // The two camera pictures differ in size, so the pixel size tells which file was taken: 60 x
    // 40 is 1.png.
    ASSERT_TRUE(EventDriver::tapText("拍照"));
    ASSERT_EQ(picks->picked.size(), 1u);
    EXPECT_EQ(picks->picked[0].image(ui::kImagePickerOriginalImage).pixelSize(), (ui::Size{60, 40}));
    picker->dismissViewController(false);
    pump();

    // A new picker asked for index 0 gives 2.png, not 1.png again, so the turn outlasts the picker
    // that took the first picture.
    present(ui::ImagePickerSourceType::Camera)->pickImageAtIndex(0);
    ASSERT_EQ(picks->picked.size(), 2u);
    EXPECT_EQ(picks->picked[1].image(ui::kImagePickerOriginalImage).pixelSize(), (ui::Size{30, 20}));
}

TEST_F(PhotoPickerTest, PicturesAreScreenSizedByTheLongerSideAndNeverEnlarged)
{
    struct Case {
        int width, height;
        ui::Size pixels;
    } cases[] = {{3000, 2000, {1334, 889}}, {2000, 3000, {889, 1334}}, {640, 280, {640, 280}}, {1334, 10, {1334, 10}}};
    // The longer side is held to 1334 and the other follows: 2000 * 1334 / 3000 = 889.3, so 889. A
    // picture of 640 x 280 is below the limit and 1334 x 10 exactly on it, and both keep their
    // pixels.
    for (const auto& c : cases) {
        auto sized = ui::PhotoAlbum::screenSized(pgtest::twoColourPicture(c.width, c.height, {1, 0, 0}, {0, 0, 1}));
        EXPECT_EQ(sized.pixelSize(), c.pixels) << c.width << "x" << c.height;
        // The scale is 2 even where no pixel changed, so 640 x 280 pixels measure 320 x 140
        // points.
        EXPECT_EQ(sized.scale(), 2);
    }
}

} // namespace
