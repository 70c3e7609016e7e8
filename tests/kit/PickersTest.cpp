// The album picker, the image cropper and the share composer.
#include "bench/CameraJpeg.h"
#include "tests/support/KeyWindow.h"
#include "tests/support/Pictures.h"
#include "tests/support/Snapshots.h"

#include "platform/kit/AlbumPicker.h"
#include "platform/kit/ImageCropViewController.h"
#include "platform/kit/ShareComposer.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Settings.h"
#include "platform/render/Input.h"
#include "platform/render/Renderer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/PhotoGridView.h"
#include "platform/ui/testing/EventDriver.h"


using ui::testing::EventDriver;

namespace {

// Pictures under test are red on the left and blue on the right, so one pixel near each side tells
// which part of the source ended up there.
const ui::Color kRed{1, 0, 0};
const ui::Color kBlue{0, 0, 1};

// Records what both controllers report and does nothing else. In particular it dismisses nothing,
// so a picker or cropper stays on screen after it reports and a test can go on using it.
class Outcomes : public kit::AlbumPickerDelegate, public kit::ImageCropViewControllerDelegate {
public:
    // One entry for each finish, in order. An entry may be empty, so the outer size says whether a
    // finish was reported and the inner size how many pictures came with it.
    std::vector<std::vector<ui::MediaInfo>> finished;
    int cancels = 0;
    std::vector<ui::Image> crops;
    int cropCancels = 0;
    void albumPickerDidFinish(kit::AlbumPicker&, const std::vector<ui::MediaInfo>& infos) override
    {
        finished.push_back(infos);
    }
    void albumPickerDidCancel(kit::AlbumPicker&) override { ++cancels; }
    void didCropImage(kit::ImageCropViewController&, const ui::Image& image) override { crops.push_back(image); }
    void didCancelCrop(kit::ImageCropViewController&) override { ++cropCancels; }
};

class PickersTest : public pgtest::WindowTest {
protected:
    // The base class goes first because it provides the window that gets the host as its root.
    // Without a root in the window the host could not show what the tests present.
    void SetUp() override
    {
        pgtest::WindowTest::SetUp();
        host = std::make_shared<ui::ViewController>();
        window->setRootViewController(host);
    }
    // Numbers the files from zero so that index 0 is p0.png, and the tests pick by that index. A
    // failed write ends only this helper, not the calling test, because the assertion returns from
    // the function it stands in.
    void fillAlbum(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(pgtest::writePicture(home() / "Album" / ("p" + std::to_string(i) + ".png"),
                                             pgtest::twoColourPicture(60, 40, kRed, kBlue)));
    }
    // Tests write their album files before calling this. The delegate is set before the picker is
    // presented, so no outcome can come too early to be recorded, and the pump lets the screen
    // settle before it is touched.
    std::shared_ptr<kit::AlbumPicker> presentAlbumPicker(int maximum)
    {
        auto picker = kit::AlbumPicker::make(maximum);
        picker->setDelegate(outcomes);
        host->presentViewController(picker, false);
        pump();
        return picker;
    }
    // Keeps the picture when PLUMGROVE_SNAPSHOT_DIR is set, for a person to look at.
    void snapshot(const std::string& name) { ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), name)); }
    std::shared_ptr<ui::ViewController> host;
    // Held by the fixture, so the recorder lives through the whole test whatever hold the
    // controllers keep on their delegate.
    std::shared_ptr<Outcomes> outcomes = std::make_shared<Outcomes>();
};

TEST_F(PickersTest, TheAlbumPickerNumbersPicksInOrderAndHandsThemOverInThatOrder)
{
    fillAlbum(5);
    auto picker = presentAlbumPicker(3);
    ASSERT_EQ(kit::AlbumPicker::front(), picker);
    // Picked out of album order on purpose: 3, 0, 4 must get the numbers 1, 2, 3, which numbering
    // by position in the album would get wrong.
    EXPECT_TRUE(picker->toggleAtIndex(3));
    EXPECT_TRUE(picker->toggleAtIndex(0));
    EXPECT_TRUE(picker->toggleAtIndex(4));
    EXPECT_EQ(picker->pickOrderAt(3), 1);
    EXPECT_EQ(picker->pickOrderAt(0), 2);
    EXPECT_EQ(picker->pickOrderAt(4), 3);
    EXPECT_EQ(picker->pickOrderAt(1), std::nullopt);

    // The fourth is refused with a notice; unpicking renumbers the rest.
    EXPECT_FALSE(picker->toggleAtIndex(1));
    EXPECT_TRUE(EventDriver::findByText("最多只能选择3张照片"));
    // Toggling a picked photo drops it and also returns true; only a refusal returns false. With 0
    // gone, photo 4 moves from third to second, and the freed place lets photo 1 in as the new
    // third.
    EXPECT_TRUE(picker->toggleAtIndex(0));
    EXPECT_EQ(picker->pickOrderAt(4), 2);
    EXPECT_TRUE(picker->toggleAtIndex(1));
    EXPECT_EQ(picker->pickedIndexes(), (std::vector<int>{3, 4, 1}));
    // The tiles show their numbers.
    EXPECT_TRUE(EventDriver::findByText("3"));

    ASSERT_TRUE(EventDriver::tapText("完成"));
    ASSERT_EQ(outcomes->finished.size(), 1u);
    ASSERT_EQ(outcomes->finished[0].size(), 3u);
    for (const auto& info : outcomes->finished[0]) {
        EXPECT_EQ(info.text(ui::kImagePickerMediaType), std::string(ui::kMediaTypeImage));
        EXPECT_EQ(info.image(ui::kImagePickerOriginalImage).pixelSize(), (ui::Size{60, 40}));
    }
    EXPECT_EQ(host->presentedViewController(), picker) << "the presenting screen dismisses it";

    // Finishing left the picker up, so it can still be cancelled, and the cancel is reported
    // separately from the finish.
    ASSERT_TRUE(EventDriver::tapText("取消"));
    EXPECT_EQ(outcomes->cancels, 1);
}

TEST_F(PickersTest, AMaximumOfNoneAcceptsNoPickAndFinishesEmpty)
{
    fillAlbum(2);
    auto picker = presentAlbumPicker(0);
    EXPECT_FALSE(picker->toggleAtIndex(0));
    // Index 7 lies beyond the two photos of this album; it too must be refused with false.
    EXPECT_FALSE(picker->toggleAtIndex(7));
    // Finishing with nothing picked still reports, with an empty list, so the owner hears back
    // either way.
    picker->finish();
    ASSERT_EQ(outcomes->finished.size(), 1u);
    EXPECT_TRUE(outcomes->finished[0].empty());
}

TEST_F(PickersTest, TheAlbumPickerHandsOverScreenSizedPictures)
{
    ASSERT_TRUE(pgtest::writePicture(home() / "Album" / "big.png", pgtest::twoColourPicture(3000, 2000, kRed, kBlue)));
    auto picker = presentAlbumPicker(1);
    ASSERT_TRUE(picker->toggleAtIndex(0));
    picker->finish();
    ASSERT_EQ(outcomes->finished.size(), 1u);
    auto picture = outcomes->finished[0].at(0).image(ui::kImagePickerOriginalImage);
    // The long side is brought down to the screen's 667 points at scale 2, which is 1334 pixels.
    // The short side keeps the proportion: 2000 x 1334 / 3000 = 889.3, rounded to 889.
    EXPECT_EQ(picture.pixelSize(), (ui::Size{1334, 889}));
    // The colours meet at 667, half of 1334, so these two points near the side edges show that the
    // whole width was scaled down and not cut off.
    EXPECT_TRUE(pgtest::near(picture.pixel(10, 400), kRed));
    EXPECT_TRUE(pgtest::near(picture.pixel(1320, 400), kBlue));
}

// A picked photo too large to read at any size (a 108-MP progressive JPEG),
// or a file that is no picture, is not handed over: "完成" unpicks it with
// a notice and leaves the picker up with the others still picked.
TEST_F(PickersTest, APickedPictureThatCannotBeUsedIsUnpickedWithANotice)
{
    fillAlbum(1);
    ASSERT_TRUE(fnd::writeFileAtomically(home() / "Album" / "q_huge.jpg", bench::cameraJpeg(12000, 9000, {}, true)));
    ASSERT_TRUE(fnd::writeFileAtomically(home() / "Album" / "r_broken.png", "not a picture"));
    auto picker = presentAlbumPicker(3);
    // All three files are listed, the broken one included, so a bad file shows itself only when
    // the picker finishes.
    ASSERT_EQ(picker->photos().size(), 3u);
    // The usable photo, index 0, is picked between the two bad ones, so unpicking has to remove
    // entries on both sides of it and keep the middle one.
    for (int i : {1, 0, 2})
        ASSERT_TRUE(picker->toggleAtIndex(i));
    picker->finish();
    EXPECT_TRUE(outcomes->finished.empty());
    EXPECT_TRUE(EventDriver::findByText(std::string(kit::AlbumPicker::kUnusableText)));
    EXPECT_EQ(picker->pickedIndexes(), std::vector<int>{0});
    // With the bad ones already unpicked, a second finish goes through and hands over the single
    // picture left.
    picker->finish();
    ASSERT_EQ(outcomes->finished.size(), 1u);
    EXPECT_EQ(outcomes->finished[0].size(), 1u);
}

TEST_F(PickersTest, TheDefaultCropIsTheCentredAspectFillOfTheFrame)
{
    // 400 x 200: red left half, blue right half; a 100-point square frame
    // shows the middle 200 x 200 pixels, half red, half blue.
    auto picture = pgtest::twoColourPicture(400, 200, kRed, kBlue);
    auto cropper = kit::ImageCropViewController::make(picture, kit::ImageCropMode::Custom, {100, 100});
    cropper->setDelegate(outcomes);
    host->presentViewController(cropper, false);
    pump();
    // The screen is 375 x 667 points, so the centred frame starts at (375 - 100) / 2 = 137.5 and
    // (667 - 100) / 2 = 283.5.
    EXPECT_EQ(cropper->cropRect(), (ui::Rect{137.5, 283.5, 100, 100}));
    // Filling takes the larger of 100 / 400 and 100 / 200, so half a point for each pixel: the
    // picture is 200 x 100 points and starts 100 points left of the centre, at 187.5 - 100 = 87.5.
    EXPECT_EQ(cropper->imageRect(), (ui::Rect{87.5, 283.5, 200, 100}));

    ASSERT_TRUE(EventDriver::tapText("选取"));
    ASSERT_EQ(outcomes->crops.size(), 1u);
    const auto& crop = outcomes->crops[0];
    EXPECT_EQ(crop.pixelSize(), (ui::Size{200, 200}));
    EXPECT_EQ(crop.scale(), 2);
    // The crop starts at source column 100, so the seam at source column 200 falls on crop column
    // 100. The checks at 90 and 110 sit close on either side of it and would catch a crop shifted
    // by ten pixels or so.
    EXPECT_TRUE(pgtest::near(crop.pixel(5, 100), kRed));
    EXPECT_TRUE(pgtest::near(crop.pixel(90, 5), kRed));
    EXPECT_TRUE(pgtest::near(crop.pixel(110, 195), kBlue));
    EXPECT_TRUE(pgtest::near(crop.pixel(195, 100), kBlue));
    EXPECT_EQ(host->presentedViewController(), cropper) << "its owner closes it";

    // Moved right by 50 points the frame holds only the red half; further is held back.
    cropper->setOffset({80, 30});
    // The offset is limited to half of what the picture has to spare beyond the frame: (200 - 100)
    // / 2 = 50 across and (100 - 100) / 2 = 0 down. So 80 becomes 50 and 30 becomes 0.
    EXPECT_EQ(cropper->offset(), (ui::Point{50, 0}));
    cropper->crop();
    ASSERT_EQ(outcomes->crops.size(), 2u);
    // At offset 50 the frame covers source columns 0 to 199, all of them red, so even the crop's
    // right edge is red.
    EXPECT_TRUE(pgtest::near(outcomes->crops[1].pixel(195, 100), kRed));

    // Zoomed in twice, centred again: the frame holds the middle 100 x 100 pixels.
    cropper->setOffset({0, 0});
    cropper->setZoom(2);
    cropper->crop();
    EXPECT_TRUE(pgtest::near(outcomes->crops[2].pixel(90, 100), kRed));
    EXPECT_TRUE(pgtest::near(outcomes->crops[2].pixel(110, 100), kBlue));

    ASSERT_TRUE(EventDriver::tapText("取消"));
    EXPECT_EQ(outcomes->cropCancels, 1);
}

TEST_F(PickersTest, AWideCropFrameIsCentredAndFilledAtItsOwnSize)
{
    // A screen-wide 375 x 210 frame over a 300 x 300 picture: the picture fills
    // the width (375 points high), the frame holds its middle rows.
    auto picture = pgtest::twoColourPicture(300, 300, kRed, kBlue);
    auto cropper = kit::ImageCropViewController::make(picture, kit::ImageCropMode::Custom, {375, 210});
    cropper->setDelegate(outcomes);
    host->presentViewController(cropper, false);
    pump();
    // Centred down the 667-point screen: (667 - 210) / 2 = 228.5. Across, the frame takes the full
    // 375 points.
    EXPECT_EQ(cropper->cropRect(), (ui::Rect{0, 228.5, 375, 210}));
    // Width decides the fill here: 375 / 300 = 1.25 is larger than 210 / 300. The picture becomes
    // 375 points square, its top at 333.5 - 187.5 = 146.
    EXPECT_EQ(cropper->imageRect(), (ui::Rect{0, 146, 375, 375}));
    cropper->setOffset({40, 200});
    EXPECT_EQ(cropper->offset(), (ui::Point{0, 82.5})); // only up and down, never off the frame

    cropper->setOffset({0, 0});
    cropper->crop();
    ASSERT_EQ(outcomes->crops.size(), 1u);
    const auto& crop = outcomes->crops[0];
    EXPECT_EQ(crop.size(), (ui::Size{375, 210}));
    EXPECT_EQ(crop.scale(), 2);
    // The crop comes out at the frame's size times two, not at the source's resolution: the frame
    // covers only 300 x 168 source pixels, which are enlarged to 750 x 420.
    EXPECT_EQ(crop.pixelSize(), (ui::Size{750, 420}));
    EXPECT_TRUE(pgtest::near(crop.pixel(10, 210), kRed));
    EXPECT_TRUE(pgtest::near(crop.pixel(740, 210), kBlue));
    snapshot("cropper-wide.png");
}

TEST_F(PickersTest, ADragMovesThePictureUnderTheFrame)
{
    auto cropper = kit::ImageCropViewController::make(pgtest::twoColourPicture(400, 200, kRed, kBlue),
                                                      kit::ImageCropMode::Custom, {100, 100});
    host->presentViewController(cropper, false);
    pump();
    EventDriver::drag({180, 330}, {210, 330}, 10, 0.3);
    pump();
    // The finger went 30 points to the right, within the 50 points the picture can move, so
    // nothing is held back.
    EXPECT_EQ(cropper->offset(), (ui::Point{30, 0}));

    // Two fingers moving apart zoom about the frame's centre.
    using render::Input;
    // Each finger needs an id of its own, and both are down before either moves, so that the moves
    // count as one pinch.
    const int a = Input::newTouchId(), b = Input::newTouchId();
    Input::touch(a, ui::TouchPhase::Began, {147.5, 333.5});
    Input::touch(b, ui::TouchPhase::Began, {227.5, 333.5});
    Input::touch(a, ui::TouchPhase::Moved, {107.5, 333.5});
    Input::touch(b, ui::TouchPhase::Moved, {267.5, 333.5});
    Input::touch(a, ui::TouchPhase::Ended, {107.5, 333.5});
    Input::touch(b, ui::TouchPhase::Ended, {267.5, 333.5});
    // The fingers start 80 points apart and end 160 apart, so the zoom doubles. Both pairs have
    // their middle at 187.5, 333.5, which is the centre of the frame.
    EXPECT_DOUBLE_EQ(cropper->zoom(), 2);
    // Zooming about the frame's centre scales the offset with the picture, from 30 to 60. At zoom
    // 2 the picture may move (400 - 100) / 2 = 150 points, so 60 stands.
    EXPECT_EQ(cropper->offset(), (ui::Point{60, 0}));
}

TEST_F(PickersTest, PushedOnAStackTheCropperHidesItsBarWhileItShows)
{
    auto below = std::make_shared<ui::ViewController>();
    auto nav = ui::NavigationController::withRoot(below);
    window->setRootViewController(nav);
    pump();
    // Checked first, so that the hidden bar seen after the push can only come from the cropper.
    ASSERT_FALSE(nav->isNavigationBarHidden());
    auto cropper = kit::ImageCropViewController::make(pgtest::twoColourPicture(300, 300, kRed, kRed),
                                                      kit::ImageCropMode::Circle, {90, 90});
    nav->pushViewController(cropper, false);
    pump();
    EXPECT_TRUE(nav->isNavigationBarHidden()) << "its white title where the bar would be";
    nav->popViewController(false);
    pump();
    EXPECT_FALSE(nav->isNavigationBarHidden()) << "the bar as it was";
}

TEST_F(PickersTest, ACircleCropLeavesItsCornersTransparent)
{
    auto cropper = kit::ImageCropViewController::make(pgtest::twoColourPicture(300, 300, kRed, kRed),
                                                      kit::ImageCropMode::Circle, {90, 90});
    cropper->setDelegate(outcomes);
    // The cropper is never presented here: cropping works from the picture, mode and frame size
    // alone.
    cropper->crop();
    ASSERT_EQ(outcomes->crops.size(), 1u);
    const auto& crop = outcomes->crops[0];
    EXPECT_EQ(crop.pixelSize(), (ui::Size{180, 180}));
    // The circle has radius 90 about (90, 90). Pixel (2, 2) is about 124 away and so outside,
    // while (90, 3), checked below, is 87 away and still inside at the top edge.
    EXPECT_EQ(crop.pixel(2, 2).a, 0);
    EXPECT_EQ(crop.pixel(177, 177).a, 0);
    EXPECT_TRUE(pgtest::near(crop.pixel(90, 90), kRed));
    EXPECT_TRUE(pgtest::near(crop.pixel(90, 3), kRed));
}

TEST_F(PickersTest, TheComposerRecordsEachShareAndItsOutcome)
{
    auto composer = kit::ShareComposer::present(kit::ShareComposer::Kind::SMS, std::nullopt, "来看看这个话题",
                                                "http://127.0.0.1/web/topic/7", std::nullopt, host);
    advance(1); // the sheet takes touches once it has come up
    ASSERT_TRUE(composer);
    EXPECT_EQ(kit::ShareComposer::front(), composer);
    EXPECT_TRUE(EventDriver::findByText("短信"));
    EXPECT_TRUE(EventDriver::findByText("来看看这个话题"));
    // The record is there as soon as the sheet is up, still pending; the user's choice later
    // changes that same entry and adds no new one.
    ASSERT_EQ(kit::ShareComposer::records().size(), 1u);
    EXPECT_EQ(kit::ShareComposer::records()[0].outcome, kit::ShareComposer::Outcome::Pending);

    ASSERT_TRUE(EventDriver::tapText("发送"));
    advance(1);
    EXPECT_EQ(host->presentedViewController(), nullptr);
    EXPECT_EQ(kit::ShareComposer::records()[0].outcome, kit::ShareComposer::Outcome::Sent);

    // No presenting controller is given this time. The sheet must still come up and take the tap
    // on its cancel button, and the host must be left presenting nothing.
    kit::ShareComposer::present(kit::ShareComposer::Kind::Email, "标题", "内容", "http://x/", "http://x/a.jpg", nullptr);
    advance(1);
    ASSERT_TRUE(EventDriver::tapText("取消"));
    advance(1);
    ASSERT_EQ(kit::ShareComposer::records().size(), 2u);
    const auto& mail = kit::ShareComposer::records()[1];
    EXPECT_EQ(mail.kind, kit::ShareComposer::Kind::Email);
    EXPECT_EQ(mail.imageURL, "http://x/a.jpg");
    EXPECT_EQ(mail.outcome, kit::ShareComposer::Outcome::Cancelled);
    EXPECT_EQ(host->presentedViewController(), nullptr);
}

// Puts up one screen after another and keeps a picture of each. Every controller that is dismissed
// here is followed by a pump, so the host is free before it presents the next one.
TEST_F(PickersTest, TheNewScreensRender)
{
    ui::PhotoAlbum::prepare(); // the bundle's sample photos
    auto library = ui::ImagePickerController::make();
    host->presentViewController(library, false);
    pump();
    snapshot("picker-library.png");
    library->dismissViewController(false);
    pump();

    // Points the camera source at the album's own folder so that it has pictures to show. The
    // setting is cleared after the snapshot so that nothing later picks it up.
    fnd::Settings::set(ui::ImagePickerController::kCameraFolderSetting, ui::PhotoAlbum::directory().string());
    auto camera = ui::ImagePickerController::make();
    camera->setSourceType(ui::ImagePickerSourceType::Camera);
    host->presentViewController(camera, false);
    pump();
    snapshot("picker-camera.png");
    camera->dismissViewController(false);
    pump();
    fnd::Settings::set(ui::ImagePickerController::kCameraFolderSetting, std::nullopt);

    auto album = kit::AlbumPicker::make(3);
    host->presentViewController(album, false);
    pump();
    // Two picks out of album order, so the snapshot shows the number 1 on the third tile and 2 on
    // the first.
    album->toggleAtIndex(2);
    album->toggleAtIndex(0);
    snapshot("album-picker.png");
    album->dismissViewController(false);
    pump();

    auto photo = ui::PhotoAlbum::loadPicture(ui::PhotoAlbum::photos().at(2));
    for (auto mode : {kit::ImageCropMode::Custom, kit::ImageCropMode::Circle}) {
        auto cropper = kit::ImageCropViewController::make(photo, mode, {150, 150});
        host->presentViewController(cropper, false);
        pump();
        snapshot(mode == kit::ImageCropMode::Circle ? "cropper-circle.png" : "cropper-square.png");
        cropper->dismissViewController(false);
        pump();
    }

    kit::ShareComposer::present(kit::ShareComposer::Kind::Email, "竹溪会的好物", "我在竹溪会发现一个不错的商品，赶紧来看吧",
                                "http://127.0.0.1/web/good/1001", "http://127.0.0.1/images/topic_01.jpg", host);
    pump();
    snapshot("share-composer.png");

    // Sixty numbered lines make the message far taller than the screen, to show how the alert lays
    // out text that cannot fit.
    std::string duty;
    for (int i = 1; i <= 60; ++i)
        duty += "第" + std::to_string(i) + "条：发帖须遵守社区约定，不得发布违法内容。\n";
    ui::AlertView::make("免责声明", duty, {}, "不同意", {"同意"})->show();
    snapshot("alert-long-message.png");
}

} // namespace
