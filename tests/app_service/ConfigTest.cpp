// The service's web and community hosts, and their test twins chosen by the
// user-defaults flag "isTest" in every build; the addresses made on them and
// on the content web host.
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
        // The defaults are registered before the settings are read directly, because Settings::get
        // looks up the key itself and does not pass through ZTConfig.
        ZTConfig::registerDefaults();
        EXPECT_TRUE(fnd::Settings::get(key).starts_with("https://")) << key;
        // Paths are put straight behind the host, so each registered address has to end in a
        // slash.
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
    // A flag that was never written counts as off. Besides booleans, the text "YES" and the number
    // 1 switch to the test hosts, and 0 does not.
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
        // The hosts are worked out at each call: the flag changes between rounds, and the next
        // call already follows it. A cached address would fail from the third case on.
        EXPECT_EQ(ZTConfig::webURL(), c.test ? "http://h/web-test/" : "http://h/web/") << shown;
        EXPECT_EQ(ZTConfig::apiURL(), c.test ? "http://h/community-test/" : "http://h/community/") << shown;
    }
}

TEST_F(ConfigTest, WebAddressJoinsOneSlashAndEncodesEachValue)
{
    fnd::Settings::set(ZTConfig::kWebURLKey, "http://h/web/");
    // Without the flag the production key set above is the one in use.
    fnd::UserDefaults::standard().removeObject(ZTConfig::kIsTestKey);
    // The host ends with a slash and the path begins with one, and a single slash remains. The
    // next case has none on the path and gives the same form.
    EXPECT_EQ(ZTConfig::webAddress("/webapp/mall/cloud_intro.html"), "http://h/web/webapp/mall/cloud_intro.html");
    // "&" and "=" inside a value become %26 and %3D, so "g1&x=1" stays one value and does not add
    // a parameter x. A space becomes %20, not "+", and the pairs keep the order given.
    EXPECT_EQ(ZTConfig::webAddress("compute_details", {{"good_id", "g1&x=1"}, {"cloud_num", "12 #"}}),
              "http://h/web/compute_details?good_id=g1%26x%3D1&cloud_num=12%20%23");
    // Names are encoded as well, and an empty value keeps its "=".
    EXPECT_EQ(ZTConfig::webAddress("compute_details", {{"a b", ""}}), "http://h/web/compute_details?a%20b=");
    // A raw "?" in the delivery number is encoded too and arrives as part of the value.
    EXPECT_EQ(ZTConfig::deliveryPageURL("SF1?"), "http://h/web/deliver_info?deliver_id=SF1%3F");
}

TEST_F(ConfigTest, ContentWebHostFollowsTheScriptUnlessSet)
{
    fnd::Settings::set(ZTConfig::kContentURLKey, "http://c/content/index.php");
    EXPECT_EQ(ZTConfig::contentScriptURL(), "http://c/content/index.php");
    // The web host is the script address up to and including its last slash, so "index.php" falls
    // away. Once a web host is set, it wins over this derived one.
    EXPECT_EQ(ZTConfig::contentWebURL(), "http://c/content/");
    fnd::Settings::set(ZTConfig::kContentWebURLKey, "http://pages/");
    EXPECT_EQ(ZTConfig::contentWebURL(), "http://pages/");
}

TEST_F(ConfigTest, ContentAddressTakesOnlyAPathOnTheContentHost)
{
    fnd::Settings::set(ZTConfig::kContentWebURLKey, "http://c/content/");
    // A path needs exactly one leading slash. Two would name another host under the URL rules, and
    // a scheme or a relative path is refused as well. Spaces and control characters give no
    // address. The case with a zero byte states its length of 4, since a plain literal would end
    // at "/a", which is accepted.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
        {"/a", "http://c/content/a"},
        {"/index.php?m=notice&id=401", "http://c/content/index.php?m=notice&id=401"},
        {"/", "http://c/content/"},
        {"//h/a", std::nullopt},
        {"http://h/a", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"a", std::nullopt},
        {"", std::nullopt},
        {"/a b", std::nullopt},
        {"/a\tb", std::nullopt},
        {"/\n", std::nullopt},
        {std::string("/a\0b", 4), std::nullopt},
        {"/a\x7f", std::nullopt},
    };
    for (const auto& [path, address] : cases)
        EXPECT_EQ(ZTConfig::contentAddress(path), address) << path;
}

} // namespace
