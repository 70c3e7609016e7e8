// The service's web and community hosts, and their test twins chosen by the
// user-defaults flag "isTest" in every build.
#include "app/service/ZTConfig.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/PlumgroveTest.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using ConfigTest = pgtest::Test;

TEST_F(ConfigTest, WebAndApiHostsFollowTheTestFlag)
{
    // Compiled in: production addresses over https.
    EXPECT_TRUE(ZTConfig::webURL().starts_with("https://"));
    EXPECT_TRUE(ZTConfig::apiURL().starts_with("https://"));
    for (auto key : {ZTConfig::kWebURLKey, ZTConfig::kWebTestURLKey, ZTConfig::kApiURLKey, ZTConfig::kApiTestURLKey}) {
        ZTConfig::registerDefaults();
        EXPECT_TRUE(fnd::Settings::get(key).starts_with("https://")) << key;
        EXPECT_TRUE(fnd::Settings::get(key).ends_with("/")) << key;
    }

    fnd::Settings::set(ZTConfig::kWebURLKey, "http://h/web/");
    fnd::Settings::set(ZTConfig::kWebTestURLKey, "http://h/web-test/");
    fnd::Settings::set(ZTConfig::kApiURLKey, "http://h/community/");
    fnd::Settings::set(ZTConfig::kApiTestURLKey, "http://h/community-test/");
    struct Case {
        std::optional<fnd::Json> isTest; // none: never written
        bool test;
    };
    const std::vector<Case> cases{
        {std::nullopt, false}, {false, false}, {true, true}, {"YES", true}, {0, false}, {1, true},
    };
    auto& defaults = fnd::UserDefaults::standard();
    for (const auto& c : cases) {
        if (c.isTest)
            defaults.setObject(ZTConfig::kIsTestKey, *c.isTest);
        else
            defaults.removeObject(ZTConfig::kIsTestKey);
        const std::string shown = c.isTest ? c.isTest->dump() : "unset";
        EXPECT_EQ(ZTConfig::webURL(), c.test ? "http://h/web-test/" : "http://h/web/") << shown;
        EXPECT_EQ(ZTConfig::apiURL(), c.test ? "http://h/community-test/" : "http://h/community/") << shown;
    }
}

} // namespace
