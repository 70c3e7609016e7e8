// The screenshot viewer on a 375 x 667 screen: its geometry under the dark
// bar, the start at the tapped picture, snapping with the page dots, a single
// picture, the back control with the light status bar, and the quarter turn
// of pictures that arrive late (none once the viewer is gone).
#include "app/partner/PartnerBar.h"
#include "app/partner/ZTDetailViewController.h"

#include "platform/kit/WebImage.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/testing/EventDriver.h"
#include "platform/ui/testing/ScrollDriver.h"
#include "tests/support/HeldImageDownloads.h"
#include "tests/support/KeyWindow.h"
#include "tests/support/Pictures.h"

namespace {

using ui::testing::ScrollDriver;

class DetailViewerTest : public pgtest::WindowTest {
protected:
    void SetUp() override
    {
        pgtest::WindowTest::SetUp();
        held.install();
    }
    // Each viewer's pictures have addresses of their own (one download serves
    // every view waiting for an address).
    std::shared_ptr<ZTDetailViewController> viewer(std::size_t pictures, std::int64_t index, bool rotate)
    {
        ++viewers;
        auto v = std::make_shared<ZTDetailViewController>();
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < pictures; ++i)
            paths.push_back("/uploads/package/v" + std::to_string(viewers) + "_shot_" + std::to_string(i) + ".jpg");
        v->setShowImages(paths);
        v->setCurrentIndex(index);
        v->setIsNeedRotate(rotate);
        v->view();
        return v;
    }
    // Every download ends with a picture 8 x 4 pixels, red left, blue right.
    void finishAll()
    {
        held.finishAll(pgtest::twoColourPicture(8, 4, ui::Color::red(), ui::Color::blue()));
        pump();
    }
    pgtest::HeldImageDownloads held;
    int viewers = 0;
};

TEST_F(DetailViewerTest, GeometryOnA375By667Screen)
{
    auto v = viewer(3, 2, false);
    EXPECT_EQ(ZTDetailViewController::pictureWidth(), 315.0f);
    EXPECT_EQ(ZTDetailViewController::pictureHeight(), 560.0f);
    EXPECT_EQ(v->view()->backgroundColor(), ui::Color::white());
    ASSERT_EQ(v->pictures().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(v->pictures()[i]->frame(), (ui::Rect{30 + 330.0 * static_cast<double>(i), 23, 315, 560})) << i;
    EXPECT_EQ(v->scrollview()->contentSize().width, 315 * 3 + 30 + 15 * 4);
    EXPECT_EQ(v->scrollview()->decelerationRate(), 0.8);
    EXPECT_EQ(v->scrollview()->contentOffset().x, 660);
    EXPECT_EQ(v->pagecontrol()->numberOfPages(), 3);
    EXPECT_EQ(v->pagecontrol()->currentPage(), 2);
    // The partners' dark bar with the white chevron at its back place; the
    // strip below it, so the pictures stand whole between the bar and the dots.
    EXPECT_EQ(v->barView()->frame(), (ui::Rect{0, 0, 375, 64}));
    EXPECT_EQ(v->barView()->backgroundColor(), PartnerBar::color());
    EXPECT_EQ(v->backControl()->superviewPointer(), v->barView().get());
    EXPECT_EQ(v->backControl()->frame(), (ui::Rect{0, 20, 44, 44}));
    EXPECT_GE(pgtest::contrast(pgtest::ink(v->backControl()->image(ui::ControlState::Normal)), PartnerBar::color()), 3);
    EXPECT_EQ(v->view()->subviews().back(), v->barView());
    EXPECT_EQ(v->scrollview()->frame(), (ui::Rect{0, 64, 375, 603}));
    const ui::Rect shown = v->pictures()[0]->convertRect(v->pictures()[0]->bounds(), v->view().get());
    EXPECT_EQ(shown.minY(), 87);
    EXPECT_EQ(shown.maxY(), 647);
    EXPECT_EQ(v->pagecontrol()->frame(), (ui::Rect{0, 647, 375, 20}));
    // Each picture asks the content host for its own path.
    ASSERT_EQ(held.pending.size(), 3u);
    EXPECT_TRUE(held.pending[1].first.ends_with("/uploads/package/v1_shot_1.jpg")) << held.pending[1].first;

    auto one = viewer(1, 0, false);
    EXPECT_EQ(one->scrollview()->contentSize().width, 315 + 60);
    EXPECT_EQ(one->pagecontrol()->numberOfPages(), 1);
}

TEST_F(DetailViewerTest, DragsSnapToWholePicturesAndMoveTheDots)
{
    auto v = viewer(3, 0, false);
    auto strip = v->scrollview();
    struct Case {
        double drag;
        double rest;
        int page;
    } cases[] = {{172, 0, 0}, {173, 330, 1}, {502, 330, 1}, {503, 660, 2}, {-500, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drag);
        strip->setContentOffset({0, 0});
        ScrollDriver::drag(*strip, {c.drag, 0});
        ASSERT_TRUE(ScrollDriver::rest(*strip));
        EXPECT_EQ(strip->contentOffset().x, c.rest);
        EXPECT_EQ(v->currentPage(), c.page);
        EXPECT_EQ(v->currentIndex(), c.page);
        EXPECT_EQ(v->pagecontrol()->currentPage(), c.page);
    }
}

TEST_F(DetailViewerTest, LateLandscapePicturesTurnAQuarterLeftAtScale2)
{
    auto turned = viewer(2, 0, true);
    auto upright = viewer(2, 0, false);
    auto gone = viewer(1, 0, true);
    auto orphan = gone->pictures()[0];
    gone.reset();
    ASSERT_EQ(held.pending.size(), 5u);
    finishAll();

    const ui::Image& image = turned->pictures()[1]->image();
    EXPECT_EQ(image.pixelSize(), (ui::Size{4, 8}));
    EXPECT_EQ(image.scale(), 2);
    // Turned anticlockwise: the picture's right half (blue) is now on top.
    EXPECT_TRUE(pgtest::near(image.pixel(2, 1), ui::Color::blue()));
    EXPECT_TRUE(pgtest::near(image.pixel(2, 6), ui::Color::red()));
    EXPECT_EQ(upright->pictures()[1]->image().pixelSize(), (ui::Size{8, 4}));
    EXPECT_EQ(upright->pictures()[1]->image().scale(), 1);
    // Nothing turns a picture for a viewer that is gone.
    EXPECT_EQ(orphan->image().pixelSize(), (ui::Size{8, 4}));
}

TEST_F(DetailViewerTest, BackDismissesTheViewer)
{
    auto host = std::make_shared<ui::ViewController>();
    window->setRootViewController(host);
    pump();
    auto v = std::make_shared<ZTDetailViewController>();
    v->setShowImages({"/uploads/package/a.jpg"});
    host->presentViewController(v, false);
    pump();
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::LightContent) << "over the dark bar";
    ASSERT_TRUE(ui::testing::EventDriver::tap(v->backControl()));
    advance(ui::ViewController::kPresentDuration);
    EXPECT_FALSE(host->presentedViewController());
}

} // namespace
