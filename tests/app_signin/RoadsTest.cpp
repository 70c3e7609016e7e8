// Tour roads as scripts/run runs them: each on a fresh app home against the
// same sandbox, so a road starts signed out while the servers remember.
#include "tests/app_signin/SignInTestSupport.h"

#include "platform/foundation/Paths.h"
#include "platform/render/Automation.h"
#include "platform/ui/PhotoAlbum.h"

namespace {

using namespace signintest;

class RoadsTest : public SignInTest {
protected:
    render::ScriptResult road(std::string_view script)
    {
        render::ScriptOptions options;
        options.outputDirectory = home() / "tour";
        return render::ScriptRunner(options).runText(script);
    }
};

TEST_F(RoadsTest, ARoadOnAFreshAppHomeStartsSignedOutAfterAnotherSignedIn)
{
    launch();
    auto first = road("waitfor #loginButton\n"
                      "tap #accountTxtField\ntype " + std::string(kMember) + "\n"
                      "tap #passwordTxtField\ntype " + std::string(kMemberPassword) + "\nkey return\n"
                      "waitfor \"首页\" 20\n"
                      "snapshot road-1.png\n");
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_EQ(signInRequests(), 1u);
    const auto firstHome = fnd::Paths::home();

    // The next road: a new process on a new home, the same sandbox.
    restart();
    const auto fresh = home() / "road-home";
    fnd::Paths::setHome(fresh);
    launch();
    auto second = road("waitfor #loginButton\n"
                       "snapshot road-2.png\n"
                       "open ZTSiedslipViewController\n"
                       "waitfor \"首页\"\n");
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_EQ(signInRequests(), 1u) << "nothing carried over signs the second road in";
    EXPECT_TRUE(ui::PhotoAlbum::isAvailable());
    EXPECT_EQ(ui::PhotoAlbum::directory(), fresh / "Album");
    EXPECT_FALSE(ui::PhotoAlbum::photos().empty()) << "filled on first use";
    EXPECT_FALSE(std::filesystem::exists(firstHome / "Album")) << "the first road never used its album";
    EXPECT_TRUE(std::filesystem::exists(home() / "tour" / "road-1.png"));
    EXPECT_TRUE(std::filesystem::exists(home() / "tour" / "road-2.png"));
}

} // namespace
