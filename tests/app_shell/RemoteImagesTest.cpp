/*
 * Checks how image views load remote pictures: what shows while a download runs, after it succeeds
 * or fails, and when it is redrawn at a given size or rounded. The fixture replaces the image
 * fetcher with one that only queues each request, and a test ends a download by calling its stored
 * callback. The placeholder is green and the downloaded picture blue, so reading one pixel tells
 * which of them is on show. Results arrive through a decode thread, so the queue has to be pumped
 * before a finished download can be seen.
 */
#include "tests/app_shell/ShellTestSupport.h"

#include "app/shell/categories/UIImageView+Qen.h"

#include "platform/foundation/FileIO.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/GraphicsContext.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

const ui::Color kPlaceholder = ui::Color::rgb(0, 255, 0);
const ui::Color kRemote = ui::Color::rgb(0, 0, 255);

// The scale of 1 makes points and pixels the same, so {8, 8} gives a picture of 8 x 8 pixels.
ui::Image solid(ui::Size size, const ui::Color& color)
{
    ui::ImageContext context(size, false, 1);
    context.fill({0, 0, size.width, size.height}, color);
    return context.image();
}

std::string pngBytes(const ui::Image& image)
{
    auto bytes = image.pngData();
    return {bytes.begin(), bytes.end()};
}

// The tolerance absorbs small shifts from encoding and resampling; alpha is not compared.
bool near(const ui::Color& a, const ui::Color& b)
{
    return std::abs(a.r - b.r) < 0.05 && std::abs(a.g - b.g) < 0.05 && std::abs(a.b - b.b) < 0.05;
}

// Downloads end when the test says so.
class RemoteImagesTest : public shelltest::Test {
protected:
    struct Pending {
        std::string url;
        kit::ImageFetchDone done;
    };
    // Cancelling does nothing, so a test can still deliver a download that the view has given up
    // and see that it is ignored.
    struct Token : kit::ImageFetchToken {
        void cancel() override {}
    };

    void SetUp() override
    {
        shelltest::Test::SetUp();
        auto images = home() / "images";
        std::filesystem::create_directories(images);
        ASSERT_TRUE(fnd::writeFileAtomically(images / "avatar_default.png", pngBytes(solid({8, 8}, kPlaceholder))));
        ui::setImagesDirectory(images);
        // The fetcher keeps a pointer to the fixture and answers nothing itself; requests stay in
        // the order they were made, which is the index that finish() takes.
        kit::setImageFetcher([this](const std::string& url, kit::ImageFetchDone done) {
            pending.push_back({url, std::move(done)});
            return std::make_shared<Token>();
        });
        view = ui::ImageView::make({0, 0, 40, 60});
    }
    void finish(std::size_t index, bool ok)
    {
        // The entry is moved into a local first, so a fetch started from within the callback may
        // grow the vector without disturbing the call. The emptied entry stays in place to keep
        // later indexes valid, and each index can be finished only once.
        auto p = std::move(pending.at(index));
        if (ok)
            p.done(pngBytes(solid({10, 10}, kRemote)), std::nullopt);
        else
            p.done(std::nullopt, fnd::Error{"test", 404, "not found"});
        pump(); // decoded on a decode thread
    }
    std::vector<Pending> pending;
    std::shared_ptr<ui::ImageView> view;
};

TEST_F(RemoteImagesTest, PlaceholderWhileLoadingThenTheLoadedImage)
{
    UIImageViewQen::setImageWithURL(*view, "http://img.example/a.png", "avatar_default");
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].url, "http://img.example/a.png");
    EXPECT_TRUE(near(view->image().pixel(0, 0), kPlaceholder));
    finish(0, true);
    EXPECT_TRUE(near(view->image().pixel(0, 0), kRemote));
}

TEST_F(RemoteImagesTest, WithoutAnAddressTheNamedImageShowsAndAnOlderLoadIsDropped)
{
    UIImageViewQen::setImageWithURL(*view, "http://img.example/old.png", "");
    EXPECT_FALSE(view->image());
    UIImageViewQen::setImageWithURL(*view, std::nullopt, "avatar_default");
    EXPECT_TRUE(near(view->image().pixel(0, 0), kPlaceholder));
    // The first download ends after the view was given no address; its blue picture must not
    // replace the green one.
    finish(0, true);
    EXPECT_TRUE(near(view->image().pixel(0, 0), kPlaceholder));

    // An empty string counts as no address, and with no image name either the view is cleared.
    UIImageViewQen::setImageWithURL(*view, std::string(), "");
    EXPECT_FALSE(view->image());
    EXPECT_EQ(pending.size(), 1u); // nothing fetched for an empty address
}

TEST_F(RemoteImagesTest, FailedAddressesAreTriedAgain)
{
    UIImageViewQen::setImageWithURL(*view, "http://img.example/flaky.png", "avatar_default");
    finish(0, false);
    EXPECT_TRUE(near(view->image().pixel(0, 0), kPlaceholder));
    UIImageViewQen::setImageWithURL(*view, "http://img.example/flaky.png", "avatar_default");
    // The second request for the same address has to reach the fetcher; a remembered failure would
    // leave the count at 1.
    ASSERT_EQ(pending.size(), 2u);
    finish(1, true);
    EXPECT_TRUE(near(view->image().pixel(0, 0), kRemote));
}

TEST_F(RemoteImagesTest, ScaledLoadShowsTheRedrawnImageOrNothing)
{
    UIImageViewQen::setImageWithURL(*view, "http://img.example/big.png", "avatar_default", ui::Size{20, 30});
    EXPECT_TRUE(near(view->image().pixel(0, 0), kPlaceholder));
    finish(0, true);
    EXPECT_EQ(view->image().scale(), 1);
    // 20 x 30 points at screen scale 2 are 40 x 60 pixels, kept in an image whose own scale is 1.
    // The pixel at (39, 59) shows that the redrawing reaches the far corner.
    EXPECT_EQ(view->image().pixelSize(), ui::Size(40, 60)); // screen scale 2
    EXPECT_TRUE(near(view->image().pixel(39, 59), kRemote));

    auto other = ui::ImageView::make({0, 0, 40, 60});
    UIImageViewQen::setImageWithURL(*other, "http://img.example/missing.png", "avatar_default", ui::Size{20, 30});
    finish(1, false);
    // A failed load with a redraw size clears the view, whereas a plain failed load leaves the
    // placeholder.
    EXPECT_FALSE(other->image());
}

// A floor's avatar is redrawn at 50 x 50 points in a smaller view: it is
// decoded at that size, so the redrawing moves no pixel and the view's
// drawing is its one resample (a decode at the view's size enlarged again
// would blur it).
TEST_F(RemoteImagesTest, AScaledLoadIsDecodedAtTheSizeItIsRedrawnAt)
{
    // 100 x 100 pixels of one-pixel squares: any resample shows.
    ui::ImageContext context({100, 100}, false, 1);
    // Starting at y % 2 shifts every other row by one: row 0 is painted at 0, 2, 4 and row 1 at 1,
    // 3, 5, which makes a chequerboard.
    for (int y = 0; y < 100; ++y)
        for (int x = y % 2; x < 100; x += 2)
            context.fill({double(x), double(y), 1, 1}, kRemote);
    const auto png = context.image().pngData();
    const ui::Image whole = ui::Image::fromData(png);

    auto avatar = ui::ImageView::make({0, 0, 28, 28});
    UIImageViewQen::roundImageViewWithURL(*avatar, "http://img.example/face.jpg", "avatar_default", 0, {50, 50});
    pending.at(0).done(std::string(png.begin(), png.end()), std::nullopt);
    pump(); // decoded on a decode thread
    const ui::Image shown = avatar->image();
    // 50 points at screen scale 2 are 100 pixels, the size of the source, so the comparison below
    // can be exact instead of using near().
    ASSERT_EQ(shown.pixelSize(), ui::Size(100, 100));
    int moved = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            moved += shown.pixel(x, y) != whole.pixel(x, y);
    EXPECT_EQ(moved, 0);
}

TEST_F(RemoteImagesTest, RoundAvatarUsesTheShorterSideOfTheFrameAtTheCall)
{
    UIImageViewQen::roundImageViewWithURL(*view, "http://img.example/face.png", "avatar_default");
    EXPECT_EQ(view->layer().borderWidth, 2);
    EXPECT_EQ(view->layer().borderColor, ui::Color::white());
    EXPECT_TRUE(view->layer().masksToBounds);
    // The frame is 40 x 60, so the radius is half of 40.
    EXPECT_EQ(view->layer().cornerRadius, 20);

    view->setFrame({0, 0, 100, 100}); // later frames do not change the radius
    EXPECT_EQ(view->layer().cornerRadius, 20);

    auto small = ui::ImageView::make({0, 0, 30, 24});
    UIImageViewQen::roundImageViewWithURL(*small, "http://img.example/face.png", "avatar_default", 1, ui::Size{15, 12});
    EXPECT_EQ(small->layer().borderWidth, 1);
    // Half of the view's 24 points, not half of the redraw height 12, which would give 6.
    EXPECT_EQ(small->layer().cornerRadius, 12);
    ASSERT_EQ(pending.size(), 1u); // one download for both views
    finish(0, true);
    EXPECT_TRUE(near(view->image().pixel(0, 0), kRemote));
    EXPECT_EQ(small->image().pixelSize(), ui::Size(30, 24));
}

} // namespace
