/*
 * Tests the lookups, the resizing helpers and the image buttons on a small images folder written
 * for each test. Files are solid colours, red for day, blue for night and green for the plain
 * folder, so a single pixel tells which file a lookup found. The themed lookup reads the night
 * flag on each call, tries the theme folder's "@2x" file and then falls back to the plain lookup.
 * Button tests reuse these pictures for their bounds.
 */
#include "tests/app_shell/ShellTestSupport.h"
#include "tests/support/MissingImages.h"

#include "app/shell/categories/UIBarButtonItem+Qen.h"
#include "app/shell/categories/UIButton+Qen.h"
#include "app/shell/categories/UIImage+Qen.h"
#include "app/shell/categories/UIImage+Resize.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace {

const ui::Color kDay = ui::Color::rgb(255, 0, 0);
const ui::Color kNight = ui::Color::rgb(0, 0, 255);
const ui::Color kPlain = ui::Color::rgb(0, 255, 0);

// The size is in points, so the picture has size times scale pixels. The files below use scale 1,
// which makes the given size their pixel size.
ui::Image solid(ui::Size size, double scale, const ui::Color& color)
{
    ui::ImageContext context(size, false, scale);
    context.fill({0, 0, size.width, size.height}, color);
    return context.image();
}

// An images folder of the test's own: theme folders hold "@2x" files only.
class ImagesTest : public shelltest::Test {
protected:
    // Writes the files before the lookups are pointed at the folder. The gaps are deliberate:
    // "tab" exists for the day alone and as a JPEG, star 25 in the plain folder alone, and star 45
    // in the day folder alone. "abc" has 20 x 10 pixels, which its "@2x" name turns into 10 x 5
    // points.
    void SetUp() override
    {
        shelltest::Test::SetUp();
        images = home() / "images";
        write("V2Day/abc@2x.png", solid({20, 10}, 1, kDay));
        write("V2Night/abc@2x.png", solid({20, 10}, 1, kNight));
        write("V2Day/tab@2x.jpg", solid({4, 4}, 1, kDay), true);
        write("V2Day/plain.png", solid({4, 4}, 1, kDay)); // no suffix: never a themed file
        write("plain.png", solid({4, 4}, 1, kPlain));
        write("zt_goods_star_25@2x.png", solid({4, 4}, 1, kPlain));
        write("V2Day/zt_goods_star_45@2x.png", solid({4, 4}, 1, kDay));
        ui::setImagesDirectory(images);
    }
    // Creates the theme folder on first use. A failed ASSERT leaves this helper alone, so SetUp
    // would carry on with the next file.
    void write(const std::string& relative, const ui::Image& image, bool jpeg = false)
    {
        auto path = images / relative;
        std::filesystem::create_directories(path.parent_path());
        auto bytes = jpeg ? image.jpegData(1.0) : image.pngData();
        ASSERT_TRUE(fnd::writeFileAtomically(path, std::string(bytes.begin(), bytes.end())));
    }
    static void setNight(bool night) { fnd::UserDefaults::standard().setBool(ZTCommonMethod::kNightKey, night); }
    // JPEG is lossy, so colours are compared within 0.05, about 12 steps of 255. Alpha isn't
    // compared.
    static bool near(const ui::Color& a, const ui::Color& b)
    {
        return std::abs(a.r - b.r) < 0.05 && std::abs(a.g - b.g) < 0.05 && std::abs(a.b - b.b) < 0.05;
    }
    std::filesystem::path images;
};

TEST_F(ImagesTest, ThemedLookupFollowsTheNightFlag)
{
    EXPECT_FALSE(ZTCommonMethod::isNight());
    ui::Image day = ZTCommonMethod::imageNamed("abc");
    ASSERT_TRUE(day);
    EXPECT_FALSE(day.isPlaceholder());
    EXPECT_TRUE(near(day.pixel(0, 0), kDay));
    EXPECT_EQ(day.scale(), 2);
    EXPECT_EQ(day.size(), ui::Size(10, 5));

    setNight(true);
    EXPECT_TRUE(ZTCommonMethod::isNight());
    // The same name now has to give another file, so a picture remembered by name alone would fail
    // here.
    EXPECT_TRUE(near(ZTCommonMethod::imageNamed("abc").pixel(0, 0), kNight));
    EXPECT_TRUE(near(ZTCommonMethod::imageNamed("abc.png").pixel(0, 0), kNight));
    EXPECT_TRUE(near(ZTCommonMethod::imageNamed("abc@2x").pixel(0, 0), kNight)); // no second suffix

    setNight(false);
    EXPECT_FALSE(ZTCommonMethod::isNight());
    EXPECT_TRUE(near(ZTCommonMethod::imageNamed("abc").pixel(0, 0), kDay));
}

TEST_F(ImagesTest, ThemedLookupTypesAndFallback)
{
    ui::Image jpeg = ZTCommonMethod::imageNamed("tab.jpg");
    ASSERT_TRUE(jpeg);
    EXPECT_FALSE(jpeg.isPlaceholder());
    EXPECT_TRUE(near(jpeg.pixel(0, 0), kDay));
    EXPECT_TRUE(ZTCommonMethod::imageNamed("tab").isPlaceholder()); // tab@2x.png does not exist anywhere

    // Not in the theme folder as "plain@2x.png": the plain lookup of the name as given.
    ui::Image plain = ZTCommonMethod::imageNamed("plain");
    ASSERT_TRUE(plain);
    // Green, although the day folder holds a red "plain.png": without the suffix that file doesn't
    // count for the themed lookup.
    EXPECT_TRUE(near(plain.pixel(0, 0), kPlain));

    // Night without a night file falls back the same way.
    setNight(true);
    EXPECT_TRUE(ZTCommonMethod::imageNamed("tab.jpg").isPlaceholder());

    // An empty name gives a null image, not a placeholder, so it isn't among the missing names
    // listed below.
    EXPECT_FALSE(ZTCommonMethod::imageNamed(""));
    pgtest::expectMissingImage("tab");
    pgtest::expectMissingImage("tab.jpg");
}

TEST_F(ImagesTest, StarImagesStepByHalfStars)
{
    // A score goes up to the next half star and is named by ten times that: 2.3 becomes 2.5 and
    // then "25", while 4.51 becomes "50". NaN, infinities and 3e38 have no valid conversion to
    // int, so they must be turned away before any such step.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "zt_goods_star_00"}, {0.1f, "zt_goods_star_05"}, {0.5f, "zt_goods_star_05"},
        {0.6f, "zt_goods_star_10"}, {2.3f, "zt_goods_star_25"}, {2.5f, "zt_goods_star_25"},
        {4.5f, "zt_goods_star_45"}, {4.51f, "zt_goods_star_50"}, {5.0f, "zt_goods_star_50"},
        // Scores no goods can have name no image.
        {5.01f, ""}, {-0.5f, ""}, {HUGE_VALF, ""}, {-HUGE_VALF, ""}, {NAN, ""}, {3e38f, ""},
    };
    for (const auto& [score, name] : cases)
        EXPECT_EQ(ZTCommonMethod::starImageName(score), name) << score;

    // 4.5 names star 45 from the day folder. 2.3 names star 25, which exists in the plain folder
    // alone.
    EXPECT_TRUE(near(ZTCommonMethod::imageWithScore(4.5f).pixel(0, 0), kDay));   // themed file
    EXPECT_TRUE(near(ZTCommonMethod::imageWithScore(2.3f).pixel(0, 0), kPlain)); // plain fallback
}

TEST_F(ImagesTest, ResizeImagedStretchesFromTheCentre)
{
    ui::Image image = UIImageQen::resizeImaged("abc");
    ASSERT_TRUE(image);
    EXPECT_TRUE(image.isResizable());
    EXPECT_EQ(image.resizingMode(), ui::ImageResizingMode::Stretch);
    // The middle pixel is left to stretch.
    const double pixel = 1 / image.scale();
    // The picture is 10 x 5 points at scale 2, so a pixel is 0.5 points. Top and bottom are (5 -
    // 0.5) / 2 = 2.25, left and right 4.75, which leaves exactly one pixel between the caps.
    EXPECT_EQ(image.capInsets(), ui::EdgeInsets((5 - pixel) / 2, (10 - pixel) / 2, (5 - pixel) / 2, (10 - pixel) / 2));
    EXPECT_FALSE(UIImageQen::resizeImaged(""));

    // The new insets replace the ones the image already has; they aren't added to them.
    ui::Image framed = UIImageResize::resizeImageWithInsetEdge(image, {1, 2, 3, 4});
    EXPECT_EQ(framed.capInsets(), ui::EdgeInsets(1, 2, 3, 4));
    EXPECT_EQ(framed.resizingMode(), ui::ImageResizingMode::Stretch);
}

TEST_F(ImagesTest, ScaledToSizeHasOnePixelPerPoint)
{
    ui::Image source = solid({10, 10}, 1, kDay);
    // The requested size is multiplied by the screen's scale, here 2, and the result has scale 1:
    // 20 x 30 becomes 40 x 60 in points as well as pixels.
    ui::Image scaled = UIImageQen::scaledToSize(source, {20, 30});
    EXPECT_EQ(scaled.scale(), 1);
    EXPECT_EQ(scaled.size(), ui::Size(40, 60));
    EXPECT_EQ(scaled.pixelSize(), ui::Size(40, 60));

    // The screen is asked at the time of the call, so at scale 3 the same request gives 60 x 90.
    ui::Screen::main().configure({414, 736}, 3);
    EXPECT_EQ(UIImageQen::scaledToSize(source, {20, 30}).pixelSize(), ui::Size(60, 90));
}

TEST_F(ImagesTest, CaptureTakesThePointInPixelsAndTheSizeInPoints)
{
    // 4 x 4 points at scale 2: 8 x 8 pixels, the top-left 4 x 4 pixels red.
    ui::ImageContext context({4, 4}, false, 2);
    context.fill({0, 0, 4, 4}, kNight);
    // Painted after the blue, since the later fill covers the earlier one.
    context.fill({0, 0, 2, 2}, kDay);
    ui::Image photo = context.image();

    // Two points at scale 2 make 4 pixels, so this is just the red corner, and (3, 3) is its last
    // pixel.
    ui::Image corner = UIImageResize::captureImageWithPoint(photo, {0, 0}, {2, 2});
    EXPECT_EQ(corner.scale(), 1);
    EXPECT_EQ(corner.pixelSize(), ui::Size(4, 4));
    EXPECT_TRUE(near(corner.pixel(3, 3), kDay));

    // The point counts in pixels: the cut starts at pixel (2, 2), still red, and its own (2, 2) is
    // pixel (4, 4) of the photo, the first blue one. Taken as points, the cut would start in the
    // blue.
    ui::Image shifted = UIImageResize::captureImageWithPoint(photo, {2, 2}, {2, 2});
    EXPECT_TRUE(near(shifted.pixel(0, 0), kDay));
    EXPECT_TRUE(near(shifted.pixel(2, 2), kNight));
}

struct Tapped {
    int count = 0;
    void tap() { ++count; }
};

TEST_F(ImagesTest, ImageButtonHasTheNormalImagesBoundsAndSendsOnTouchUpInside)
{
    ui::Image normal = ZTCommonMethod::imageNamed("abc");
    ui::Image highlight = ZTCommonMethod::imageNamed("tab.jpg");
    auto target = std::make_shared<Tapped>();
    auto button = UIButtonQen::buttonItemWithNormalImage(normal, highlight, target, &Tapped::tap);
    EXPECT_EQ(button->buttonType(), ui::ButtonType::Custom);
    // The bounds come from the normal image; the highlighted one is 2 x 2 points and has no say.
    EXPECT_EQ(button->bounds(), ui::Rect(0, 0, 10, 5));
    EXPECT_EQ(button->backgroundImage(ui::ControlState::Normal), normal);
    EXPECT_EQ(button->backgroundImage(ui::ControlState::Highlighted), highlight);

    button->sendActions(ui::ControlEvent::TouchDown);
    EXPECT_EQ(target->count, 0);
    button->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(target->count, 1);
    target.reset(); // held weakly: nothing to call
    // The counter is gone with its object, so the check is that this call returns without touching
    // it.
    button->sendActions(ui::ControlEvent::TouchUpInside);
}

TEST_F(ImagesTest, BarItemsWithATitleOrAnImageButton)
{
    auto target = std::make_shared<Tapped>();
    auto titled = UIBarButtonItemQen::barButtonItemWithTitle("完成", target, &Tapped::tap);
    EXPECT_EQ(titled->title(), "完成");
    EXPECT_EQ(titled->style(), ui::BarButtonItemStyle::Plain);
    titled->press();
    EXPECT_EQ(target->count, 1);

    ui::Image normal = ZTCommonMethod::imageNamed("abc");
    // A null highlighted image is accepted, and the button still gets its size from the normal
    // one.
    auto item = UIBarButtonItemQen::barButtonItemWithNormalImage(normal, ui::Image(), target, &Tapped::tap);
    auto button = std::dynamic_pointer_cast<ui::Button>(item->customView());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->bounds(), ui::Rect(0, 0, 10, 5));
    EXPECT_EQ(button->backgroundImage(ui::ControlState::Normal), normal);
    button->sendActions(ui::ControlEvent::TouchUpInside);
    // The target is shared with the titled item, whose press already counted one.
    EXPECT_EQ(target->count, 2);

    int handled = 0;
    // The handler holds the counter by reference, so the counter is declared first and outlives
    // the item.
    auto plain = UIBarButtonItemQen::barButtonItemWithNormalImage(normal, normal, [&](ui::Control&) { ++handled; });
    std::dynamic_pointer_cast<ui::Button>(plain->customView())->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(handled, 1);
}

} // namespace
