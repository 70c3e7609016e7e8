// Choosing photos: the six-photo strip, the photo row, the picked-photo
// thumbnail and the camera-or-album helper, with the album's pictures.
#include "tests/app_screens/PhotoTestSupport.h"

#include "app/shell/categories/UIViewController+Camera.h"
#include "app/shell/kit/ZTActionSheet.h"
#include "app/shell/kit/ZTPhotoMangerVC.h"
#include "app/shell/views/PhotoView.h"
#include "app/shell/views/ZTPhotoChooseView.h"
#include "app/shell/views/ZTPhotoItem.h"
#include "app/shell/views/ZTPhotoView.h"

#include "platform/kit/AlbumPicker.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/testing/EventDriver.h"

#include <algorithm>
#include <vector>

using ui::testing::EventDriver;

namespace {

using screenstest::PhotoTest;

// Checks the ways a user picks, shows and removes photos, from the opened picker to the list that
// ends up in the view. The strip tests use this fixture, where show() fills the strip and
// presented() waits for a picker to come or go; the photo row, thumbnail and camera helper tests
// run on PhotoTest directly with views of their own. Delegates that only record their calls stand
// at the receiving end. A camera is offered once enableCamera() has named its folder, and
// PhotoTest clears that setting after a test.
class PhotoChooseTest : public PhotoTest {
protected:
    void SetUp() override
    {
        PhotoTest::SetUp();
        strip = ZTPhotoChooseView::initWithFrame({0, 80, 375, 170});
        strip->setParentVC(host);
        host->view()->addSubview(strip);
    }
    void show(std::size_t count)
    {
        // The index wraps at eight because albumPicture() gives an empty image beyond the album's
        // end. The strip's tiles are built by the reload, so it has to follow setImages().
        std::vector<ui::Image> images;
        for (std::size_t i = 0; i < count; ++i)
            images.push_back(albumPicture(i % 8, true));
        strip->setImages(images);
        strip->contentReload();
    }
    std::vector<std::shared_ptr<ui::View>> tiles() const { return strip->scrollView()->subviews(); }
    // The delete buttons' tags, tile by tile.
    std::vector<int> deleteTags() const
    {
        // A photo tile holds its picture button and then its delete button; the add tile holds one
        // button only and is passed over. The tags therefore come out in tile order, one for each
        // photo.
        std::vector<int> tags;
        for (const auto& tile : tiles())
            if (tile->subviews().size() == 2)
                tags.push_back(tile->subviews()[1]->tag());
        return tags;
    }
    // The picker presented over the host, once its animation has ended.
    std::shared_ptr<ui::ViewController> presented()
    {
        // Also used after a pick or a cancel, where the same wait covers the dismissal and the
        // expected result is null.
        advance(ui::ViewController::kPresentDuration);
        return nav->presentedViewController();
    }

    std::shared_ptr<ZTPhotoChooseView> strip;
};

// A tile is 375 / 3 = 125 points wide and the add tile counts as one. No photo leaves a single
// tile at x = 125, one photo starts the pair at 62.5, and two photos fill the width exactly. With
// three, the four tiles take 500 points and scroll from x = 0, since centring them would push the
// first tile off the left side.
TEST_F(PhotoChooseTest, TilesAreAThirdWideCentredUpToTwoAndFromTheLeftAfter)
{
    struct Case {
        std::size_t photos;
        double firstX;
    };
    const double third = 375.0 / 3;
    for (const Case c : {Case{0, (375 - third) / 2}, Case{1, (375 - 2 * third) / 2}, Case{2, 0}, Case{3, 0}}) {
        SCOPED_TRACE(c.photos);
        show(c.photos);
        const auto shown = tiles();
        ASSERT_EQ(shown.size(), c.photos + 1);
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i]->frame(), (ui::Rect{c.firstX + third * static_cast<double>(i), 0, third, 110}));
        // The content size counts the tiles only and leaves out the left margin: one photo gives
        // 250, not 312.5.
        EXPECT_EQ(strip->scrollView()->contentSize(), (ui::Size{third * static_cast<double>(c.photos + 1), 110}));
        // The button of the add picture's size in the middle of each tile; the add tile last.
        for (const auto& tile : shown)
            EXPECT_EQ(tile->subviews()[0]->frame(), (ui::Rect{(third - 70) / 2, 20, 70, 70}));
        EXPECT_EQ(shown.back()->subviews().size(), 1u);
        EXPECT_EQ(shown.back()->subviews()[0]->identifier(), "photoChooseAdd");
        for (std::size_t i = 0; i + 1 < shown.size(); ++i)
            EXPECT_EQ(shown[i]->subviews()[1]->frame(), (ui::Rect{5, 0, 40, 40}));
    }
    EXPECT_EQ(strip->albumButton()->frame(), (ui::Rect{0, 0, 40, 40}));
    EXPECT_EQ(strip->cameraButton()->frame(), (ui::Rect{40, 0, 40, 40}));
    EXPECT_EQ(strip->tipLabel()->frame(), (ui::Rect{0, 150, 375, 20}));
}

// Goes through the sheet and the album picker as a user would, then opens the album again from its
// own button with a partly filled strip.
TEST_F(PhotoChooseTest, TheAddTileTakesSeveralAlbumPicturesAtOnceInPickOrder)
{
    show(0);
    ASSERT_TRUE(EventDriver::tapIdentifier("photoChooseAdd"));
    auto sheet = strip->sheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "上传退货图片");
    EXPECT_EQ(sheet->buttons(), (std::vector<std::string>{"拍照", "从相册中选择"}));
    ASSERT_TRUE(EventDriver::tapText("从相册中选择"));

    auto picker = std::dynamic_pointer_cast<kit::AlbumPicker>(presented());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->maximumNumberOfSelection(), 6);
    ASSERT_TRUE(picker->toggleAtIndex(3));
    // Picked against the album's order, so the result shows whether the strip follows the picks
    // (3, then 0) or the album.
    ASSERT_TRUE(picker->toggleAtIndex(0));
    ASSERT_TRUE(EventDriver::tapText("完成"));
    // Waiting here also gives the dismissal its time before the strip's images are read.
    EXPECT_FALSE(presented()) << "the parent screen dismisses the picker";

    const auto& images = strip->images();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].pixelSize(), albumPicture(3, true).pixelSize());
    EXPECT_EQ(images[0].scale(), 2) << "screen-sized pictures";
    EXPECT_EQ(images[1].pixelSize(), albumPicture(0, true).pixelSize());
    EXPECT_EQ(tiles().size(), 3u);
    EXPECT_EQ(deleteTags(), (std::vector<int>{0, 1}));
    snapshot("photo_strip_two.png");

    // With four chosen the album offers two more; cancelling adds nothing.
    show(4);
    ASSERT_TRUE(EventDriver::tap(strip->albumButton()));
    picker = std::dynamic_pointer_cast<kit::AlbumPicker>(presented());
    ASSERT_TRUE(picker);
    // The limit is what is left of six: 6 - 4 = 2. A fixed limit of six would let the strip grow
    // to ten.
    EXPECT_EQ(picker->maximumNumberOfSelection(), 2);
    picker->cancel();
    EXPECT_FALSE(presented());
    EXPECT_EQ(strip->images().size(), 4u);
}

TEST_F(PhotoChooseTest, DeletingTheFirstOfThreeKeepsTheOtherTwoInOrderWithNewPositions)
{
    show(3);
    // A copy of the list, so it still holds the three original pictures in order after the strip
    // has dropped one.
    const auto before = strip->images();
    ASSERT_TRUE(EventDriver::tap(tiles()[0]->subviews()[1]));
    ASSERT_EQ(strip->images().size(), 2u);
    EXPECT_EQ(strip->images()[0], before[1]);
    EXPECT_EQ(strip->images()[1], before[2]);
    EXPECT_EQ(tiles().size(), 3u);
    // The tags run 0, 1 again and not 1, 2. A tag names a photo's position, so a stale one would
    // point at the wrong photo or past the end on the next delete.
    EXPECT_EQ(deleteTags(), (std::vector<int>{0, 1}));
}

TEST_F(PhotoChooseTest, AtSixEveryWayInToastsAndOpensNothing)
{
    // With a camera present, the camera button can only be stopped by the limit; without one the
    // other toast, about the missing camera, would be in play.
    enableCamera();
    show(6);
    struct Way {
        const char* name;
        std::function<void()> use;
    };
    const std::vector<Way> ways{
        {"album button", [&] { EXPECT_TRUE(EventDriver::tap(strip->albumButton())); }},
        {"camera button", [&] { EXPECT_TRUE(EventDriver::tap(strip->cameraButton())); }},
        {"add tile",
         [&] {
             // Scrolled to the end of the strip, where the add tile is.
             strip->scrollView()->setContentOffset({375.0 / 3 * 4, 0});
             // Seven tiles make 875 points. Scrolled by 4 x 125 = 500, the view shows 500 to 875,
             // which takes in the add tile at 750 to 875; unscrolled, a tap could not reach it.
             EXPECT_TRUE(EventDriver::tapIdentifier("photoChooseAdd"));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        way.use();
        EXPECT_EQ(toast(), "最多只能选择6张图片");
        EXPECT_FALSE(nav->presentedViewController());
        EXPECT_FALSE(strip->sheet());
        // Lets the toast go away, so the next way in has to raise its own and cannot pass on the
        // one before.
        advance(2);
    }
    EXPECT_EQ(strip->images().size(), 6u);
}

// Takes the camera through three states in turn: absent, closing without a picture, and delivering
// one by way of the add tile's sheet.
TEST_F(PhotoChooseTest, TheCameraAddsItsPictureAndAPickWithoutOneStillCloses)
{
    show(1);
    // No camera: only the toast.
    ASSERT_TRUE(EventDriver::tap(strip->cameraButton()));
    EXPECT_EQ(toast(), "不支持相机.");
    EXPECT_FALSE(nav->presentedViewController());

    enableCamera();
    ASSERT_TRUE(EventDriver::tap(strip->cameraButton()));
    auto camera = std::dynamic_pointer_cast<ui::ImagePickerController>(presented());
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->sourceType(), ui::ImagePickerSourceType::Camera);
    // An empty image stands for a pick that brought no picture: the picker has to close and the
    // strip has to stay at one photo.
    camera->pickImage({});
    EXPECT_FALSE(presented());
    EXPECT_EQ(strip->images().size(), 1u);

    ASSERT_TRUE(EventDriver::tapIdentifier("photoChooseAdd"));
    ASSERT_TRUE(EventDriver::tapText("拍照"));
    camera = std::dynamic_pointer_cast<ui::ImagePickerController>(presented());
    ASSERT_TRUE(camera);
    ASSERT_TRUE(camera->pickImageAtIndex(0));
    EXPECT_FALSE(presented());
    ASSERT_EQ(strip->images().size(), 2u);
    // The camera's picture is compared with the album picture as loaded, without the screen sizing
    // that the album picker applies.
    EXPECT_EQ(strip->images()[1].pixelSize(), albumPicture(0).pixelSize()) << "the original picture";
    EXPECT_EQ(tiles().size(), 3u);
}

// ---- the photo row

class Adder : public ZTPhotoViewDelegate {
public:
    // Only counts the calls, so the test can tell that one tap asked exactly once.
    void addMoreAction() override { ++asked; }
    int asked = 0;
};

// Tiles are 65 wide with gaps of 15, hence the step of 80. Three tiles need 15 + 3 x 80 = 255
// points. With two, the add button takes the third place at 15 + 2 x 80 = 175, so the content
// width stays 255.
TEST_F(PhotoTest, ThePhotoRowHidesItsAddButtonAboveTwoAndEditsTheOwnersList)
{
    auto row = ZTPhotoView::init();
    row->setFrame({0, 100, 375, 95});
    host->view()->addSubview(row);
    auto adder = std::make_shared<Adder>();
    row->setDelegate(adder);

    // The list is shared with the row, which edits it in place: the checks after the removal read
    // the test's own pointer and not a copy handed back.
    auto list = std::make_shared<ZTPhotoView::Images>(
        std::vector<ui::Image>{albumPicture(2, true), albumPicture(3, true), albumPicture(4, true)});
    row->setShowImages(list);
    auto items = row->items();
    ASSERT_EQ(items.size(), 3u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->frame(), (ui::Rect{15 + 80.0 * static_cast<double>(i), 0, 65, 95}));
        EXPECT_EQ(items[i]->index(), static_cast<int>(i));
        EXPECT_EQ(items[i]->imageView()->frame(), (ui::Rect{0, 15, 64, 64}));
        EXPECT_EQ(items[i]->removeButton()->frame(), (ui::Rect{25, 0, 40, 20}));
    }
    EXPECT_TRUE(row->addButton()->isHidden());
    EXPECT_EQ(row->scrollView()->contentSize(), (ui::Size{255, 95}));

    // "取消" on the middle tile removes it from the owner's list.
    const auto third = (*list)[2];
    ASSERT_TRUE(EventDriver::tap(items[1]->removeButton()));
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1], third);
    // The row is asked for its tiles again, since `items` still holds the three from before the
    // removal.
    EXPECT_EQ(row->items().size(), 2u);
    EXPECT_FALSE(row->addButton()->isHidden());
    EXPECT_EQ(row->addButton()->frame(), (ui::Rect{175, 15, 65, 65}));
    EXPECT_EQ(row->scrollView()->contentSize(), (ui::Size{255, 95}));

    ASSERT_TRUE(EventDriver::tap(row->addButton()));
    EXPECT_EQ(adder->asked, 1);

    // A tile without a picture hides its remove button; no list changes nothing.
    row->items()[0]->setShowImage({});
    EXPECT_TRUE(row->items()[0]->removeButton()->isHidden());
    // Passing null leaves the row as it was; it does not empty it, so the two tiles stay.
    row->setShowImages(nullptr);
    EXPECT_EQ(row->items().size(), 2u);
    // The row does not keep the list alive.
    list.reset();
    EXPECT_FALSE(row->showImages());
    // Runs the removal with no list behind the row; the call has to return without touching one.
    row->deleteAction(0);
}

// The item is drawn off screen and sampled by colour, since frames alone would not show how the
// photo is scaled or cut.
TEST_F(PhotoTest, ThePhotoRowFillsItsSquareTilesKeepingAPhotosProportions)
{
    // Photos whose middle square is green and whose ends beyond it are red: a
    // tile shows that square only, neither squeezed ends nor ends spilling out.
    struct Case {
        const char* name;
        double width, height;
    };
    for (const auto& c : {Case{"wide", 400, 100}, Case{"tall", 100, 400}}) {
        SCOPED_TRACE(c.name);
        const double side = std::min(c.width, c.height);
        ui::ImageContext context({c.width, c.height}, true, 1);
        context.fill({0, 0, c.width, c.height}, ui::Color::red());
        // For 400 x 100 the green square spans x = 150 to 250. Scaled to fill a 64-point tile, it
        // covers the tile exactly and the red ends fall outside. If the photo were squeezed
        // instead, green would span only 24 to 40 and the tile's side edges would be red.
        context.fill({(c.width - side) / 2, (c.height - side) / 2, side, side}, ui::Color::green());
        auto row = ZTPhotoView::init();
        row->setFrame({0, 100, 375, 95});
        host->view()->addSubview(row);
        auto list = std::make_shared<ZTPhotoView::Images>(std::vector<ui::Image>{context.image()});
        row->setShowImages(list);
        ASSERT_EQ(row->items().size(), 1u);

        const auto drawn = render::renderView(*row->items()[0], 1);
        // The picture is at (0, 15, 64, 64) in an item 65 wide. The remove button covers the top
        // edge from x = 25, so that edge is sampled at x = 10. Column 64 and the rows above 15 lie
        // outside the picture, so red there would be a photo spilling over.
        const ui::Rect tile = row->items()[0]->imageView()->frame();
        // Its four edges (the top one left of the remove button).
        for (const auto& [x, y] : {std::pair{tile.minX() + 1, tile.midY()}, {tile.maxX() - 2, tile.midY()},
                                   {tile.minX() + 10, tile.minY() + 1}, {tile.midX(), tile.maxY() - 2}})
            EXPECT_TRUE(pgtest::near(drawn.pixel(static_cast<int>(x), static_cast<int>(y)), ui::Color::green()))
                << x << "," << y;
        // Nothing of the photo beside or above its tile.
        for (const auto& [x, y] : {std::pair{10, 5}, {64, 40}})
            EXPECT_FALSE(pgtest::near(drawn.pixel(x, y), ui::Color::red())) << x << "," << y;
        // Takes the row off the host, so the next pass does not stack another on top of it.
        row->removeFromSuperview();
    }
}

// ---- the picked-photo thumbnail

class Thumbnails : public PhotoViewDelegate {
public:
    void clearWithIndex(int index) override { cleared.push_back(index); }
    // Stores the picture and the index at the same position in two lists, so a result can be
    // matched with the thumbnail that sent it.
    void captchaImageSuccess(const ui::Image& image, int index) override
    {
        edited.push_back(image);
        editedIndexes.push_back(index);
    }
    std::vector<int> cleared;
    std::vector<ui::Image> edited;
    std::vector<int> editedIndexes;
};

// The cut is measured in pixels, and the second pass uses a picture whose scale makes its size in
// points smaller than that. From 400 x 300 the square keeps 300 columns starting at (400 - 300) /
// 2 = 50, so its pixel (0, 0) is the picture's (50, 0).
TEST_F(PhotoTest, TheThumbnailShowsTheCentredSquareAtAnyScale)
{
    // The album's third picture is 400 x 300 pixels.
    for (const bool screenSized : {false, true}) {
        SCOPED_TRACE(screenSized);
        const auto picture = albumPicture(2, screenSized);
        ASSERT_EQ(picture.pixelSize(), (ui::Size{400, 300}));
        auto view = PhotoView::initWithFrame({20, 100, 80, 80});
        view->setImage(picture);
        const auto square = view->imageView()->image();
        EXPECT_EQ(square.pixelSize(), (ui::Size{300, 300}));
        EXPECT_EQ(view->image(), picture) << "the full picture is kept";
        for (const auto& [x, y] : {std::pair{0, 0}, {299, 0}, {150, 150}, {0, 299}})
            EXPECT_EQ(square.pixel(x, y), picture.pixel(x + 50, y)) << x << "," << y;
    }
    // A tall picture from the middle of its height.
    const auto tall = albumPicture(4);
    ASSERT_EQ(tall.pixelSize(), (ui::Size{300, 400}));
    const auto square = PhotoView::centredSquare(tall);
    // Here the spare length is vertical: (400 - 300) / 2 = 50 rows are skipped at the top and no
    // columns.
    EXPECT_EQ(square.pixel(10, 0), tall.pixel(10, 50));
}

TEST_F(PhotoTest, TheThumbnailClearsItselfAndOpensTheMosaicEditorOnTheFullPicture)
{
    auto delegate = std::make_shared<Thumbnails>();
    auto view = PhotoView::initWithFrame({20, 100, 80, 80});
    // The tag is the index the thumbnail reports to its delegate, for an edit as well as for a
    // removal.
    view->setTag(2);
    view->setDelegate(delegate);
    view->setParentVC(host);
    view->setImage(albumPicture(2, true));
    host->view()->addSubview(view);
    EXPECT_EQ(view->clearButton()->center(), (ui::Point{0, 0}));
    EXPECT_EQ(view->captchaButton()->frame(), (ui::Rect{20, 30, 40, 20}));
    EXPECT_EQ(view->imageView()->layer().cornerRadius, 4);

    ASSERT_TRUE(EventDriver::tapText("打码"));
    advance(1);
    auto editor = std::dynamic_pointer_cast<ZTPhotoMangerVC>(nav->topViewController());
    ASSERT_TRUE(editor);
    // The editor gets the full picture, not the square on show; otherwise saving would lose the
    // sides of the photo for good.
    EXPECT_EQ(editor->operaImage(), view->image());
    // The editor's methods are called directly; taps on its buttons are covered by the editor's
    // own tests.
    editor->captchaMethod();
    editor->completeMethod();
    advance(1);
    EXPECT_EQ(nav->topViewController(), host);
    ASSERT_EQ(delegate->edited.size(), 1u);
    EXPECT_EQ(delegate->editedIndexes, std::vector<int>{2});
    // The thumbnail and its delegate have to end up with the same picture, or the owner would go
    // on to use a photo without the mosaic.
    EXPECT_EQ(view->image(), delegate->edited[0]) << "the thumbnail shows the covered photo";

    ASSERT_TRUE(EventDriver::tap(view->clearButton()));
    EXPECT_FALSE(view->superview());
    EXPECT_EQ(delegate->cleared, std::vector<int>{2});
}

// ---- the camera helper

TEST_F(PhotoTest, TheCameraHelperOffersBothSourcesAndHandsOverThePictureAfterTheDismissal)
{
    std::vector<ui::Image> got;
    // The callback is registered for a screen and kept apart from it, so it has to be in place
    // before a picker opened on that screen delivers.
    UIViewController_Camera::setGetCameraImage(host, [&](const ui::Image& image) { got.push_back(image); });
    UIViewController_Camera::showCameraActionSheet(host);
    auto sheet = ui::ActionSheet::topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->title());
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), "拍照");
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "从相册选取");
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), "取消");

    // No camera here.
    ASSERT_TRUE(sheet->pressButtonAtIndex(0));
    EXPECT_EQ(toast(), "不支持相机.");
    EXPECT_FALSE(nav->presentedViewController());

    UIViewController_Camera::showCameraActionSheet(host);
    ASSERT_TRUE(ui::ActionSheet::topSheet()->pressButtonAtIndex(1));
    // The picker counts as presented at once, before its animation ends, so no wait is needed to
    // read its settings.
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(nav->presentedViewController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->sourceType(), ui::ImagePickerSourceType::PhotoLibrary);
    EXPECT_EQ(picker->videoQuality(), ui::ImagePickerQuality::Low);
    advance(1);
    ASSERT_TRUE(picker->pickImageAtIndex(2));
    // Checked without advancing the time: the picker is still closing, and a callback run now
    // could not present another screen over the host.
    EXPECT_TRUE(got.empty()) << "the callback waits for the dismissal";
    advance(1);
    EXPECT_FALSE(nav->presentedViewController());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].pixelSize(), albumPicture(2).pixelSize());

    // The cancel button does nothing.
    UIViewController_Camera::showCameraActionSheet(host);
    ASSERT_TRUE(ui::ActionSheet::topSheet()->pressButtonAtIndex(2));
    EXPECT_FALSE(nav->presentedViewController());
}

// Covers the two ends of a callback's life: a pick on a screen that never set one, and a screen
// that goes away while its callback is stored.
TEST_F(PhotoTest, WithoutACallbackThePickerStillClosesAndTheCallbackLeavesWithItsScreen)
{
    enableCamera();
    UIViewController_Camera::takePhoto(host);
    auto camera = std::dynamic_pointer_cast<ui::ImagePickerController>(nav->presentedViewController());
    ASSERT_TRUE(camera);
    advance(1);
    ASSERT_TRUE(camera->pickImageAtIndex(0));
    advance(1);
    EXPECT_FALSE(nav->presentedViewController());

    // The side table keeps a screen's callback only while the screen lives.
    auto token = std::make_shared<int>(0);
    {
        auto screen = std::make_shared<ui::ViewController>();
        UIViewController_Camera::setGetCameraImage(screen, [token](const ui::Image&) {});
        EXPECT_TRUE(UIViewController_Camera::getCameraImage(*screen));
        // One reference is `token` itself and the other is the lambda's copy in the table. The
        // count falls back to 1 only if the entry is dropped along with the screen; an entry that
        // stayed behind would keep whatever its callback captured alive.
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1);
}

} // namespace
