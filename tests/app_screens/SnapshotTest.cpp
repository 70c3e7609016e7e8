// A base screen painted as the phone shows it: no crash, the bar's parts in place.
#include "tests/app_screens/ScreensTestSupport.h"

#include "app/shell/BaseViewController.h"
#include "app/shell/views/ZTPromptView.h"

#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

class Feed : public BaseViewController {
public:
    void createUI() override
    {
        showNavigationBar("热门话题");
        view()->addSubview(ZTPromptView::initWithView());
    }
};

// Snapshots also go to $PLUMGROVE_KEEP_SNAPSHOTS when it names a folder, to be looked at.
void keepSnapshot(const ui::Image& image, const std::string& name)
{
    if (const char* dir = std::getenv("PLUMGROVE_KEEP_SNAPSHOTS"))
        render::writePNG(image, std::filesystem::path(dir) / name);
}

bool nearColor(const ui::Color& a, const ui::Color& b)
{
    return std::abs(a.r - b.r) < 0.01 && std::abs(a.g - b.g) < 0.01 && std::abs(a.b - b.b) < 0.01 &&
           std::abs(a.a - b.a) < 0.01;
}

using SnapshotTest = screenstest::Test;

TEST_F(SnapshotTest, PushedBaseScreenShowsItsBarWithBackButtonAndLine)
{
    auto nav = ui::NavigationController::withRoot(std::make_shared<BaseViewController>());
    window->setRootViewController(nav);
    pump();
    auto feed = std::make_shared<Feed>();
    nav->pushViewController(feed, false);
    pump();
    feed->view()->subviews().back()->setFrame({0, 64, 375, 582});
    window->layoutIfNeeded();

    auto image = render::renderScreen(2);
    keepSnapshot(image, "base_screen.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image.pixelSize(), ui::Size(750, 1334));
    ASSERT_TRUE(render::writePNG(image, home() / "base_screen.png"));

    // White bar under the status bar, the grey line at y 63, the grey screen below.
    EXPECT_TRUE(nearColor(image.pixel(700, 60), ui::Color::white()));
    EXPECT_TRUE(nearColor(image.pixel(700, 127), ui::Color::rgb(225, 225, 225)));
    EXPECT_TRUE(nearColor(image.pixel(700, 200), ui::Color::rgb(248, 248, 248)));
    // Something dark (the back arrow) left in the bar's lower part.
    bool arrow = false;
    for (int x = 0; x < 60 && !arrow; ++x)
        for (int y = 50; y < 120 && !arrow; ++y)
            arrow = image.pixel(x, y).r < 0.5;
    EXPECT_TRUE(arrow);
}

TEST_F(SnapshotTest, UserButtonShowsItsTwoStates)
{
    auto screen = std::make_shared<BaseViewController>();
    screen->showNavigationBar("社区");
    screen->showUserCenterBtn();
    auto bar = screen->navigationbar();
    bar->layoutIfNeeded();
    for (bool selected : {false, true}) {
        screen->userButton()->setSelected(selected);
        bar->layoutIfNeeded();
        auto image = render::renderView(*bar, 2);
        keepSnapshot(image, selected ? "user_button_selected.png" : "user_button.png");
        ASSERT_TRUE(image);
        EXPECT_EQ(image.pixelSize(), ui::Size(750, 128));
        // The icon: dark grey normally, blue when selected, left in the bar.
        bool found = false;
        for (int x = 0; x < 80 && !found; ++x)
            for (int y = 40; y < 128 && !found; ++y) {
                auto c = image.pixel(x, y);
                found = selected ? (c.b > 0.8 && c.r < 0.3) : (c.r < 0.4 && c.b < 0.4);
            }
        EXPECT_TRUE(found);
    }
}

} // namespace
