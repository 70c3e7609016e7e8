/*
 * Checks which source wins when a setting is looked up: a value set in the process, then the
 * environment, then settings.json in the app home, then the registered default. Settings is used
 * through static calls, so its state is shared by the process. The fixture therefore writes the
 * file and reloads in one step. A file that cannot be used is expected to fall through to the
 * default.
 */
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "tests/support/PlumgroveTest.h"

#include <cstdlib>

namespace {

class SettingsTest : public pgtest::Test {
protected:
    // The environment outlives a test, and a variable left set here would override this key's file
    // value and default in later ones.
    void TearDown() override
    {
        ::unsetenv("PLUMGROVE_TEST_SETTING_KEY");
        pgtest::Test::TearDown();
    }
    void writeSettingsFile(const std::string& json)
    {
        // A failed assertion returns from this helper only, so the reload is skipped but the
        // calling test goes on.
        ASSERT_TRUE(fnd::writeFileAtomically(home() / "settings.json", json));
        fnd::Settings::reload();
    }
};

TEST_F(SettingsTest, SourcesOverrideInOrderSetEnvironmentFileDefault)
{
    const std::string key = "test_setting.key";
    EXPECT_EQ(fnd::Settings::value(key), std::nullopt);
    EXPECT_EQ(fnd::Settings::get(key, "fallback"), "fallback");

    fnd::Settings::registerDefault(key, "compiled");
    EXPECT_EQ(fnd::Settings::get(key), "compiled");

    // Values that are not strings are handed out as text: 8080 as "8080", and true as "1" rather
    // than "true".
    writeSettingsFile(R"({"test_setting.key": "from file", "port": 8080, "flag": true})");
    EXPECT_EQ(fnd::Settings::get(key), "from file");
    EXPECT_EQ(fnd::Settings::get("port"), "8080");
    EXPECT_EQ(fnd::Settings::get("flag"), "1");

    EXPECT_EQ(fnd::Settings::environmentName(key), "PLUMGROVE_TEST_SETTING_KEY");
    ::setenv("PLUMGROVE_TEST_SETTING_KEY", "from env", 1);
    EXPECT_EQ(fnd::Settings::get(key), "from env");

    fnd::Settings::set(key, "from test");
    EXPECT_EQ(fnd::Settings::get(key), "from test");
    // Setting nullopt removes the override, so the environment value shows through again.
    fnd::Settings::set(key, std::nullopt);
    EXPECT_EQ(fnd::Settings::get(key), "from env");
}

TEST_F(SettingsTest, BrokenFileIsIgnoredAndEachHomeHasItsOwnFile)
{
    fnd::Settings::registerDefault("test_zone", "UTC");
    writeSettingsFile("{ not json");
    EXPECT_EQ(fnd::Settings::get("test_zone"), "UTC");

    writeSettingsFile(R"({"test_zone": "Asia/Shanghai"})");
    EXPECT_EQ(fnd::Settings::get("test_zone"), "Asia/Shanghai");
    // Another app home: its file (none) is read without an explicit reload.
    auto other = home() / "other-home";
    fnd::Paths::setHome(other);
    EXPECT_EQ(fnd::Settings::get("test_zone"), "UTC");
    fnd::Paths::setHome(home());
}

TEST_F(SettingsTest, DeeplyNestedFileIsIgnored)
{
    fnd::Settings::registerDefault("test_zone", "UTC");
    // The second text closes all 100000 brackets and is well-formed, so depth alone must get it
    // ignored, along with the test_zone standing before the nesting.
    const std::string open(100000, '[');
    for (const std::string& text : {R"({"test_zone":"Asia/Shanghai","zz":)" + open,
                                    R"({"test_zone":"Asia/Shanghai","zz":)" + open + std::string(100000, ']') + "}"}) {
        writeSettingsFile(text);
        EXPECT_EQ(fnd::Settings::get("test_zone"), "UTC");
    }
}

TEST_F(SettingsTest, ResetDropsOverridesButKeepsDefaults)
{
    fnd::Settings::registerDefault("test_leak", "default");
    fnd::Settings::set("test_leak", "changed");
    fnd::Settings::resetForTesting();
    EXPECT_EQ(fnd::Settings::get("test_leak"), "default");
}

TEST_F(SettingsTest, SecretKeysAreMarked)
{
    fnd::Settings::registerDefault("test_app_key", "7e1f", true);
    fnd::Settings::registerDefault("test_host", "http://127.0.0.1");
    EXPECT_TRUE(fnd::Settings::isSecret("test_app_key"));
    EXPECT_FALSE(fnd::Settings::isSecret("test_host"));
}

} // namespace
