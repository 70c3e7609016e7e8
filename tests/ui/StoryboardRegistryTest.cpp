/*
 * Checks that the storyboard registry builds registered scenes and nib views through their
 * factories and answers with visible placeholders for the others. Scenes are looked up by
 * storyboard name and identifier together, nib views by one name. The registry is shared by the
 * whole process, so the fixture empties it after each test.
 */
#include "tests/ui/ScreenTestSupport.h"

#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/testing/EventDriver.h"

namespace {

class StoryboardRegistryTest : public uitest::ScreenTest {
protected:
    void TearDown() override
    {
        // Registrations would otherwise outlive the test and replace the placeholders another test
        // expects.
        ui::StoryboardRegistry::shared().reset();
        ScreenTest::TearDown();
    }
};

class Settings : public ui::ViewController {
public:
    const char* className() const override { return "ZTSettingViewController"; }
};

TEST_F(StoryboardRegistryTest, RegisteredScenesAndPlaceholdersForTheRest)
{
    auto& registry = ui::StoryboardRegistry::shared();
    registry.registerScene("Home", "ZTSettingViewController", [] { return std::make_shared<Settings>(); });
    // A non-null result shows that the factory ran and that its screen has the requested type.
    EXPECT_NE(registry.instantiateAs<Settings>("Home", "ZTSettingViewController"), nullptr);
    // Each call makes a new screen.
    EXPECT_NE(registry.instantiate("Home", "ZTSettingViewController"),
              registry.instantiate("Home", "ZTSettingViewController"));

    auto missing = registry.instantiate("UserCenter", "lockVC");
    auto placeholder = std::dynamic_pointer_cast<ui::PlaceholderViewController>(missing);
    ASSERT_NE(placeholder, nullptr);
    // The placeholder has to be on screen for the text search to find its storyboard and
    // identifier.
    window->setRootViewController(missing);
    EXPECT_NE(ui::testing::EventDriver::findByText("UserCenter/lockVC"), nullptr);

    // An unregistered nib also gives a usable view: its child "placeholder" shows the nib's name.
    EXPECT_EQ(registry.loadNibView("ZTPhotoView")->viewWithIdentifier("placeholder")->visibleText(), "ZTPhotoView");
    registry.registerNibView("ZTPhotoView", [] { return ui::View::make({0, 0, 80, 80}); });
    // The width of 80 comes from the registered factory, which shows that the placeholder is no
    // longer used.
    EXPECT_EQ(registry.loadNibView("ZTPhotoView")->bounds().width(), 80);
    // A later registration replaces the placeholder entry.
    registry.registerScene("UserCenter", "lockVC", [] { return std::make_shared<Settings>(); });
    EXPECT_NE(registry.instantiateAs<Settings>("UserCenter", "lockVC"), nullptr);
}

} // namespace
