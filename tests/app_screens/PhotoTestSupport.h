#pragma once

// A navigation stack over a host screen, the album's pictures, toasts and
// snapshots for the photo choosing and mosaic tests.
#include "tests/app_screens/ScreensTestSupport.h"
#include "tests/support/Pictures.h"

#include "platform/foundation/Settings.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoAlbum.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace screenstest {

class PhotoTest : public pgtest::WindowTest {
protected:
    void SetUp() override
    {
        pgtest::WindowTest::SetUp();
        host = std::make_shared<ui::ViewController>();
        nav = ui::NavigationController::withRoot(host);
        window->setRootViewController(nav);
        pump();
    }
    void TearDown() override
    {
        fnd::Settings::set(ui::ImagePickerController::kCameraFolderSetting, std::nullopt);
        pgtest::WindowTest::TearDown();
    }

    // The album's picture at the index, as the pickers hand it over.
    static ui::Image albumPicture(std::size_t index, bool screenSized = false)
    {
        const auto photos = ui::PhotoAlbum::photos();
        if (index >= photos.size())
            return {};
        auto picture = ui::PhotoAlbum::loadPicture(photos[index]);
        return screenSized ? ui::PhotoAlbum::screenSized(picture) : picture;
    }
    // The camera's viewfinder shows the album's pictures.
    static void enableCamera()
    {
        ui::PhotoAlbum::prepare();
        fnd::Settings::set(ui::ImagePickerController::kCameraFolderSetting, ui::PhotoAlbum::directory().string());
    }
    // The text of the toast on the key window, or none.
    std::optional<std::string> toast() const
    {
        auto hud = kit::ProgressHUD::HUDForView(window);
        return hud ? std::optional<std::string>(hud->labelText()) : std::nullopt;
    }
    // Renders the screen to a PNG (kept in $PLUMGROVE_KEEP_SNAPSHOTS when set, to be looked at).
    void snapshot(const std::string& name)
    {
        window->layoutIfNeeded();
        auto image = render::renderScreen(2);
        ASSERT_TRUE(image);
        ASSERT_TRUE(render::writePNG(image, home() / name));
        if (const char* dir = std::getenv("PLUMGROVE_KEEP_SNAPSHOTS"))
            render::writePNG(image, std::filesystem::path(dir) / name);
    }

    std::shared_ptr<ui::ViewController> host;
    std::shared_ptr<ui::NavigationController> nav;
};

} // namespace screenstest
