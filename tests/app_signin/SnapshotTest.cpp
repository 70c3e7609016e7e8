// The sign-in screen paints (crashes are what this catches; pixels are not
// compared). PLUMGROVE_SNAPSHOT_DIR keeps the picture for a person to look at.
#include "app/shell/views/ZTCustomTextField.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "tests/app_signin/SignInTestSupport.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace signintest;

TEST_F(SignInTest, TheSignInScreenRendersWithItsImages)
{
    launch();
    auto screen = loginScreen();
    EXPECT_FALSE(ui::Image::named(ZTNewLoginViewController::kBackgroundImage).isPlaceholder());
    EXPECT_FALSE(ui::Image::named(ZTNewLoginViewController::kLogoImage).isPlaceholder());
    screen->accountTxtField()->setText(kMember);

    std::filesystem::path dir = home();
    if (const char* keep = std::getenv("PLUMGROVE_SNAPSHOT_DIR"))
        dir = keep;
    const auto path = dir / "sign-in.png";
    std::string error;
    ASSERT_TRUE(render::snapshotScreen(path, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

} // namespace
