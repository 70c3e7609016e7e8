// The mosaic editor: placing, moving, resizing and deleting stickers over a
// photo of the album, and saving the covered photo at its own pixel size.
#include "tests/app_screens/PhotoTestSupport.h"

#include "app/shell/kit/ZTPhotoMangerVC.h"
#include "app/shell/views/PhotoView.h"
#include "app/shell/views/ZTCaptchaView.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventDriver.h"

#include <algorithm>
#include <cmath>
#include <vector>

using ui::testing::EventDriver;

namespace {

// Drives the mosaic editor with touches and compares the resulting frames and pixels. open()
// pushes an editor over the host screen with a callback that appends its result to `saved`;
// addSticker() and pan() then act on that editor as a finger would. Sticker geometry is checked in
// the base view's coordinates, while saved pictures are checked in the photo's pixels, so the
// tests convert between the two through the fitted photo rectangle. Leaving the editor shows as
// `host` being the top controller again, once time has been advanced past the pop.
class MosaicEditorTest : public screenstest::PhotoTest {
protected:
    // The photo and the callback are set before the push, so the editor has both when it comes on
    // screen. The push is not animated, so a test can use the editor without advancing the time
    // first.
    std::shared_ptr<ZTPhotoMangerVC> open(const ui::Image& photo)
    {
        auto editor = std::make_shared<ZTPhotoMangerVC>();
        editor->setOperaImage(photo);
        editor->setCompleteManager([this](const ui::Image& image) { saved.push_back(image); });
        nav->pushViewController(editor, false);
        pump();
        return editor;
    }
    // A fresh sticker in the middle of the photo.
    std::shared_ptr<ZTCaptchaView> addSticker(ZTPhotoMangerVC& editor)
    {
        // Relies on stickers() keeping the newest sticker last. An empty list gives null, so a
        // caller can assert on the result where back() would have no element to return.
        EventDriver::tap(editor.addButton());
        auto stickers = editor.stickers();
        return stickers.empty() ? nullptr : stickers.back();
    }
    // One touch on `view`: down at `from`, a move to `wake` that starts the
    // pan there, then to `to`, and up (points in the view as it was at the start).
    void pan(const std::shared_ptr<ui::View>& view, ui::Point from, ui::Point wake, ui::Point to)
    {
        // A new id for each touch keeps one pan from being taken for the continuation of an
        // earlier one in the same test.
        const int id = 7000 + ++touches;
        window->handleTouch(id, ui::TouchPhase::Began, view->convertPoint(from, nullptr));
        // Both points are turned into window coordinates before the first move. The pan moves or
        // resizes the view itself, so converting `to` after the wake would measure it from the
        // view's new place and shift the target.
        const ui::Point w = view->convertPoint(wake, nullptr), t = view->convertPoint(to, nullptr);
        advance(0.05);
        window->handleTouch(id, ui::TouchPhase::Moved, w);
        advance(0.05);
        window->handleTouch(id, ui::TouchPhase::Moved, t);
        // The finger lifts exactly where it last moved, so the release adds no further
        // displacement to the expected frames.
        window->handleTouch(id, ui::TouchPhase::Ended, t);
        pump();
    }

    std::vector<ui::Image> saved;
    int touches = 0;
};

// The frames fit a screen 375 points wide: the footer ends at 618 + 49 = 667, and the add button
// sits in its middle at (375 - 49) / 2 = 163.
TEST_F(MosaicEditorTest, TheScreenFitsThePhotoOverTheFooterWithSaveAtTheRight)
{
    auto editor = open(albumPicture(2));
    EXPECT_EQ(editor->view()->backgroundColor(), ui::Color::white());
    EXPECT_FALSE(editor->navigationbar()->isHidden());
    auto title = std::dynamic_pointer_cast<ui::Label>(editor->navigationbar()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "打码");
    EXPECT_EQ(editor->baseView()->frame(), (ui::Rect{12, 69, 351, 544}));
    EXPECT_EQ(editor->baseView()->contentMode(), ui::ContentMode::ScaleAspectFit);
    EXPECT_TRUE(editor->baseView()->isUserInteractionEnabled());
    EXPECT_EQ(editor->footerView()->frame(), (ui::Rect{0, 618, 375, 49}));
    EXPECT_EQ(editor->addButton()->frame(), (ui::Rect{163, 0, 49, 49}));

    const auto& items = editor->navigationbar()->rightItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0]->isSpace());
    EXPECT_EQ(items[0]->width(), -12);
    EXPECT_EQ(items[1]->customView(), editor->saveButton());
    EXPECT_EQ(editor->saveButton()->bounds().size, (ui::Size{50, 40}));
    EXPECT_EQ(editor->saveButton()->title(ui::ControlState::Normal), "保存");
    // A 400 x 300 photo is limited by the 351-point width, so its scale is 0.8775 and its height
    // 263.25. The rest of the 544 points is split evenly, which leaves an empty band of 140.375
    // above and below. The saving test builds on the same rectangle.
    EXPECT_EQ(editor->photoRectInBaseView(), (ui::Rect{0, (544 - 300 * 351.0 / 400) / 2, 351, 300 * 351.0 / 400}));
}

TEST_F(MosaicEditorTest, AddingDeselectsTheOthersATapSelectsAndDeleteRemovesOnlyItsOwn)
{
    auto editor = open(albumPicture(2));
    auto first = addSticker(*editor);
    ASSERT_TRUE(first);
    // A 60-point sticker centred in the 351 x 544 base view: (351 - 60) / 2 = 145.5 and (544 - 60)
    // / 2 = 242.
    EXPECT_EQ(first->frame(), (ui::Rect{145.5, 242, 60, 60}));
    EXPECT_EQ(first->deleteButton()->frame(), (ui::Rect{0, 0, 20, 20}));
    EXPECT_EQ(first->mosaicView()->frame(), (ui::Rect{10, 10, 40, 40}));
    EXPECT_EQ(first->dragButton()->frame(), (ui::Rect{40, 40, 20, 20}));
    EXPECT_TRUE(first->isSelected());
    // A second sticker appears at the same centre and would cover this one. Moving the first to
    // the corner lets the later tap reach it.
    first->setFrame({0, 0, 60, 60});

    auto second = addSticker(*editor);
    ASSERT_NE(first, second);
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(second->isSelected());

    ASSERT_TRUE(EventDriver::tap(first));
    EXPECT_TRUE(first->isSelected());
    EXPECT_FALSE(second->isSelected());

    ASSERT_TRUE(EventDriver::tap(first->deleteButton()));
    EXPECT_EQ(editor->stickers(), std::vector<std::shared_ptr<ZTCaptchaView>>{second});
    EXPECT_FALSE(first->superview());
    EXPECT_TRUE(first->subviews().empty());
}

// The sticker follows the point held when the pan wakes, not where the finger came down. For
// "inside" the origin is (100 - 42, 200 - 30) = (58, 170). An origin beyond the base view is held
// between 0 and 351 - 60 = 291 across and 544 - 60 = 484 down, and the two axes are limited
// separately: "past right only" still moves to y = 100 - 30 = 70.
TEST_F(MosaicEditorTest, AMoveKeepsTheSizeAndStopsAtTheEdgesOfTheBaseView)
{
    auto editor = open(albumPicture(2));
    struct Case {
        const char* name;
        ui::Point to; // in the base view
        ui::Point origin;
    };
    // The pan starts at (30, 30) in the sticker and wakes 12 points to the right: (42, 30).
    for (const Case c : {Case{"inside", {100, 200}, {58, 170}}, Case{"past right and bottom", {500, 700}, {291, 484}},
                         Case{"past left and top", {-50, -50}, {0, 0}}, Case{"past right only", {400, 100}, {291, 70}}}) {
        SCOPED_TRACE(c.name);
        auto sticker = addSticker(*editor);
        ASSERT_TRUE(sticker);
        // A new sticker starts out selected, so without this call the selection check after the
        // pan would prove nothing.
        sticker->cleanButton();
        const auto base = editor->baseView();
        // pan() takes points in the sticker, while the cases name them in the base view. The
        // conversion removes the sticker's starting origin: (100, 200) becomes (-45.5, -42).
        pan(sticker, {30, 30}, {42, 30}, sticker->convertPointFrom(c.to, base.get()));
        EXPECT_EQ(sticker->frame(), (ui::Rect{c.origin.x, c.origin.y, 60, 60}));
        EXPECT_TRUE(sticker->isSelected()) << "a pan selects its sticker";
        sticker->deleteMethod();
    }
}

// The drag button's origin is the finger minus (10, 22), and the sticker ends 20 points beyond
// that origin on both axes. For "wide", (160, 82) puts the button at (150, 60) and makes the
// sticker 170 x 80. The mosaic's side is the shorter side less 20, here 60, centred at ((170 - 60)
// / 2, 10) = (55, 10).
TEST_F(MosaicEditorTest, AResizeFollowsTheDragButtonWithinTheBaseViewAndKeepsASquareMosaic)
{
    auto editor = open(albumPicture(2));
    struct Case {
        const char* name;
        ui::Point to; // in the sticker
        ui::Size size;
        ui::Point drag;
        ui::Rect mosaic;
    };
    // The pan starts on the drag button's centre (50, 50) and wakes at (50, 62):
    // the button's touch point is (10, 22).
    const std::vector<Case> cases{
        {"smallest", {-30, -30}, {20, 20}, {0, 0}, {10, 10, 0, 0}},
        {"wide", {160, 82}, {170, 80}, {150, 60}, {55, 10, 60, 60}},
        {"tall", {50, 162}, {60, 160}, {40, 140}, {10, 60, 40, 40}},
        {"past the right edge", {400, 62}, {205.5, 60}, {185.5, 40}, {82.75, 10, 40, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto sticker = addSticker(*editor);
        ASSERT_TRUE(sticker);
        pan(sticker, {50, 50}, {50, 62}, c.to);
        EXPECT_EQ(sticker->frame(), (ui::Rect{145.5, 242, c.size.width, c.size.height}));
        EXPECT_EQ(sticker->dragButton()->frame(), (ui::Rect{c.drag.x, c.drag.y, 20, 20}));
        EXPECT_EQ(sticker->deleteButton()->frame(), (ui::Rect{0, 0, 20, 20}));
        EXPECT_EQ(sticker->mosaicView()->frame(), c.mosaic);
        sticker->deleteMethod();
    }

    // Nothing changes while the sticker's origin is outside the base view.
    auto sticker = addSticker(*editor);
    // The same pan as "wide", so the unchanged frame comes from the origin at x = -5 and not from
    // a movement too small to count.
    sticker->setFrame({-5, 100, 60, 60});
    pan(sticker, {50, 50}, {50, 62}, {160, 82});
    EXPECT_EQ(sticker->frame(), (ui::Rect{-5, 100, 60, 60}));
    EXPECT_EQ(sticker->dragButton()->frame(), (ui::Rect{40, 40, 20, 20}));
}

// Runs with the photo at its own scale and screen-sized, so both the pixel size and the scale have
// to be carried over to the result.
TEST_F(MosaicEditorTest, SavingWithoutStickersGivesANewPictureOfThePhotosPixelSize)
{
    for (const bool screenSized : {false, true}) {
        SCOPED_TRACE(screenSized);
        saved.clear();
        const auto photo = albumPicture(4, screenSized);
        auto editor = open(photo);
        ASSERT_TRUE(EventDriver::tap(editor->saveButton()));
        ASSERT_EQ(saved.size(), 1u);
        const auto& image = saved[0];
        EXPECT_NE(image, photo);
        EXPECT_EQ(image.pixelSize(), photo.pixelSize());
        EXPECT_EQ(image.scale(), photo.scale());
        for (const auto& [x, y] : {std::pair{0, 0}, {299, 399}, {150, 200}})
            EXPECT_TRUE(pgtest::near(image.pixel(x, y), photo.pixel(x, y)));
        // Lets the pop finish, so the next pass opens its editor over the host again.
        advance(1);
        EXPECT_EQ(nav->topViewController(), host) << "the editor pops";
    }
}

TEST_F(MosaicEditorTest, SavingPutsTheMosaicExactlyInsideTheMappedRectangleCutAtThePhoto)
{
    const auto photo = albumPicture(2);
    auto editor = open(photo);
    auto sticker = addSticker(*editor);
    // Half of the mosaic lies above the photo, in the empty band of the fitted view.
    sticker->setFrame({0, 120, 60, 60});
    ASSERT_TRUE(EventDriver::tap(editor->saveButton()));
    ASSERT_EQ(saved.size(), 1u);
    const auto& image = saved[0];
    ASSERT_EQ(image.pixelSize(), (ui::Size{400, 300}));
    EXPECT_FALSE(sticker->isSelected()) << "the buttons are hidden for the saving";

    // The mosaic (10, 130, 40, 40) of the base view in the photo's pixels.
    const double s = 400 / 351.0, top = (544 - 300 * 351.0 / 400) / 2;
    // About 11.4, 57.0 and 33.8 pixels. The mosaic's top edge maps to about -11.8, above the
    // photo, which is why there is no upper bound in the checks below and minY has to be 0.
    const double left = 10 * s, right = 50 * s, bottom = (170 - top) * s;
    ASSERT_LT((130 - top) * s, 0);

    // Starts as an inside-out box, so the first changed pixel sets all four sides. If nothing
    // changed, the edge checks after the loop fail.
    int minX = 400, minY = 300, maxX = -1, maxY = -1;
    int changedInside = 0, inside = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const bool changed = !pgtest::near(image.pixel(x, y), photo.pixel(x, y));
            // A pixel covers x to x + 1, so one that the edge only cuts through still counts as
            // within. `deep` draws the bounds in by a pixel, to leave blended edge pixels out of
            // the coverage count.
            const bool within = x + 1 > left && x < right && y < bottom;
            const bool deep = x > left + 1 && x + 1 < right - 1 && y + 1 < bottom - 1;
            if (deep) {
                ++inside;
                changedInside += changed ? 1 : 0;
            }
            if (!changed)
                continue;
            EXPECT_TRUE(within) << "a covered pixel outside the rectangle at " << x << "," << y;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    // Not all deep pixels need to differ, since a mosaic colour can happen to lie near the photo's
    // own.
    EXPECT_GT(changedInside, inside * 95 / 100);
    EXPECT_NEAR(minX, left, 1);
    // maxX is the index of the last changed pixel, and its right-hand edge is one further.
    EXPECT_NEAR(maxX + 1, right, 1);
    EXPECT_EQ(minY, 0);
    EXPECT_NEAR(maxY + 1, bottom, 1);
}

TEST_F(MosaicEditorTest, BackSavesNothing)
{
    auto editor = open(albumPicture(2));
    addSticker(*editor);
    ASSERT_TRUE(EventDriver::tap(editor->backButton()));
    advance(1);
    EXPECT_EQ(nav->topViewController(), host);
    EXPECT_TRUE(saved.empty());
}

TEST_F(MosaicEditorTest, AThumbnailCoveredInTheEditorShowsTheMosaic)
{
    auto thumbnail = PhotoView::initWithFrame({30, 120, 100, 100});
    thumbnail->setParentVC(host);
    thumbnail->setImage(albumPicture(2, true));
    host->view()->setBackgroundColor(ui::Color::white());
    host->view()->addSubview(thumbnail);
    const auto before = thumbnail->imageView()->image();

    ASSERT_TRUE(EventDriver::tapText("打码"));
    advance(1);
    auto editor = std::dynamic_pointer_cast<ZTPhotoMangerVC>(nav->topViewController());
    ASSERT_TRUE(editor);
    auto sticker = addSticker(*editor);
    ASSERT_TRUE(sticker);
    // Moved up and to the left, then enlarged.
    pan(sticker, {30, 30}, {42, 30}, {-40, -30});
    // The first pan moves the sticker by (-40 - 42, -30 - 30) to (63.5, 182). This one puts the
    // drag button at (100, 100), which makes the sticker 120 points square with a 100-point
    // mosaic.
    pan(sticker, {50, 50}, {50, 62}, {110, 122});
    EXPECT_EQ(sticker->frame().size, (ui::Size{120, 120}));
    snapshot("mosaic_editor.png");

    ASSERT_TRUE(EventDriver::tap(editor->saveButton()));
    advance(1);
    EXPECT_EQ(nav->topViewController(), host);
    const auto after = thumbnail->imageView()->image();
    EXPECT_NE(after, before);
    EXPECT_EQ(after.pixelSize(), before.pixelSize());
    // The thumbnail is the photo's middle square, so its pixel (100, 100) is the photo's (150,
    // 100). The mosaic covers about 84 to 198 across and 59 to 173 down in photo pixels, well
    // around that point.
    EXPECT_FALSE(pgtest::near(after.pixel(100, 100), before.pixel(100, 100))) << "the covered part";
    snapshot("mosaic_thumbnail.png");
}

} // namespace
