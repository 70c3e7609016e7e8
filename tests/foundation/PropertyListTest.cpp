#include "platform/foundation/FileIO.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/PropertyList.h"
#include "tests/support/PlumgroveTest.h"

namespace {

using fnd::Json;
using fnd::PropertyList;

class PropertyListTest : public pgtest::Test {
protected:
    void TearDown() override
    {
        fnd::setWriteFaultForTesting(nullptr);
        pgtest::Test::TearDown();
    }
    std::filesystem::path file() const { return home() / "Library" / "Caches" / "searchHistory.plist"; }
};

TEST_F(PropertyListTest, ValuesComeBackAsTheyWereWritten)
{
    std::filesystem::create_directories(file().parent_path());
    const std::vector<Json> cases = {
        // The search history: 13-digit keys of keywords, CJK and escapes included.
        Json{{"1462089600000", "龙井"}, {"1462089600001", "A&B <c> \"d\" 'e'"}, {"1462089600002", "]]>"}},
        Json{{"键", Json{{"嵌套", Json::array({1, -2, 3.5, true, false, "", Json::object(), Json::array()})}}}},
        Json::array({std::int64_t{9007199254740993}, std::int64_t{-9223372036854775807 - 1}, 0.1, 1e300}),
        Json{{"Id", "c21"}, {"Normal", "zt_store_tea"}, {"Highlighted", "zt_store_tea_s"}},
        Json::object(),
        Json("  空白  和\n换行\t"),
        Json::binary({0, 1, 2, 250, 255}),
    };
    for (const auto& value : cases) {
        SCOPED_TRACE(value.dump());
        ASSERT_TRUE(PropertyList::write(file(), value));
        auto back = PropertyList::read(file());
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, value);
    }
    // Keys keep their order; escaping is XML's.
    auto text = PropertyList::serialize(cases[0]);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("<key>1462089600000</key>"), std::string::npos);
    EXPECT_NE(text->find("A&amp;B &lt;c&gt;"), std::string::npos);
    EXPECT_LT(text->find("1462089600000"), text->find("1462089600002"));
}

TEST_F(PropertyListTest, AFileFromElsewhereReads)
{
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>when</key>
	<date>2016-05-01T08:00:00Z</date>
	<key>ok</key>
	<true/>
	<key>bytes</key>
	<data>
	AAEC
	/w==
	</data>
	<key>n</key>
	<integer> 42 </integer>
	<key>list</key>
	<array/>
</dict>
</plist>
)";
    auto value = PropertyList::parse(xml);
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)["when"], "2016-05-01T08:00:00Z");
    EXPECT_EQ((*value)["ok"], true);
    EXPECT_EQ((*value)["bytes"], Json::binary({0, 1, 2, 255}));
    EXPECT_EQ((*value)["n"], 42);
    EXPECT_EQ((*value)["list"], Json::array());
}

TEST_F(PropertyListTest, WhatCannotBeReadGivesNone)
{
    std::string deep = "<plist>";
    for (int i = 0; i < 600; ++i)
        deep += "<array>";
    const std::vector<std::string> bad = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><string>b</string>",           // cut short
        "<plist><dict><key>a</key></dict></plist>",              // a key without value
        "<plist><dict><string>b</string></dict></plist>",        // a value without key
        "<plist><integer>12x</integer></plist>",
        "<plist><real>nan</real></plist>",
        "<plist><data>@@@</data></plist>",
        "<plist><string>a<b/></string></plist>",
        "<plist><dict/><dict/></plist>",
        "<dict><key>a</key><string>b</string></dict>",            // no plist root
        "<plist><object/></plist>",
        deep,
    };
    for (const auto& text : bad)
        EXPECT_FALSE(PropertyList::parse(text)) << text.substr(0, 60);

    EXPECT_FALSE(PropertyList::read(home() / "missing.plist"));
    ASSERT_TRUE(fnd::writeFileAtomically(file().string() + ".bad", "<plist><dict><key>"));
    EXPECT_FALSE(PropertyList::read(file().string() + ".bad"));
}

TEST_F(PropertyListTest, AFailedWriteLeavesTheOldFile)
{
    std::filesystem::create_directories(file().parent_path());
    const Json old{{"1462089600000", "旧"}};
    ASSERT_TRUE(PropertyList::write(file(), old));

    fnd::setWriteFaultForTesting([](const std::filesystem::path&) { return true; });
    EXPECT_FALSE(PropertyList::write(file(), Json{{"1462089600001", "新"}}));
    fnd::setWriteFaultForTesting(nullptr);
    EXPECT_EQ(PropertyList::read(file()), old);

    // Null has no form: nothing is written.
    EXPECT_FALSE(PropertyList::write(file(), Json{{"a", nullptr}}));
    EXPECT_EQ(PropertyList::read(file()), old);
    for (const auto& entry : std::filesystem::directory_iterator(file().parent_path()))
        EXPECT_EQ(entry.path().filename(), "searchHistory.plist");
}

} // namespace
