// The region text of an address's codes and the layout of the address and
// no-address rows.
#include "app/orders/address/ZTAddressCellFrame.h"
#include "app/orders/address/ZTNoAddressCellFrame.h"
#include "app/service/entity/ZTAddressEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "tests/support/PlumgroveTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using fnd::Json;

// Points the app's resource folder at a directory of the test's own. A test that never calls
// useRegions reads the regions that come with the app.
class RegionTextTest : public pgtest::Test {
protected:
    void TearDown() override
    {
        // The setting is cleared after each test; if it stayed, the test of the bundle's own
        // regions would read a fixture left by another one.
        fnd::Settings::set("resources", std::nullopt);
        pgtest::Test::TearDown();
    }
    // A bundle holding only this cities.json (none for no file).
    void useRegions(const std::optional<std::string>& text)
    {
        // Calling this again within a test is fine: the directory may exist already and a new text
        // replaces the old file. Passing no text doesn't delete a file written earlier, though.
        const auto resources = home() / "bundle";
        std::filesystem::create_directories(resources);
        if (text) {
            ASSERT_TRUE(fnd::writeFileAtomically(resources / "cities.json", *text));
        }
        fnd::Settings::set("resources", resources.string());
    }
};

// Two provinces share a code (the first counts), two districts share one
// (the last counts), one province has no cities and one city no districts.
const char* const kFixture = R"([
  {"code": "330000", "name": "浙江省", "cities": [
    {"code": "330100", "name": "杭州市", "cities": [
      {"code": "330102", "name": "上城区"},
      {"code": "330106", "name": "西湖区"},
      {"code": "330106", "name": "西湖风景区"}
    ]},
    {"code": "330200", "name": "宁波市", "cities": []}
  ]},
  {"code": "330000", "name": "浙江", "cities": [{"code": "330100", "name": "杭州", "cities": []}]},
  {"code": "810000", "name": "香港特别行政区", "cities": []},
  {"code": 440000, "name": "广东省", "cities": [{"code": 440300, "name": "深圳市", "cities": [{"code": 440305, "name": "南山区"}]}]}
])";

TEST_F(RegionTextTest, NamesTheCodesAsTheResourceHoldsThem)
{
    useRegions(std::string(kFixture));
    // The lookup goes down level by level and stops at the first code it can't find, keeping the
    // names so far. For 330000, 330100, 330106 it takes the first province, 浙江省, then 杭州市 inside
    // it, then the last of the two districts, 西湖风景区. With 339900 as the city it stops after 浙江省,
    // although 330106 exists under another city. Numbers compare by value, so 440000.0 matches
    // 440000.
    const struct {
        const char* codes;
        const char* text;
    } cases[] = {
        {R"([])", ""},
        {R"(["330000"])", "浙江省"},
        {R"(["330000", "330100"])", "浙江省杭州市"},
        {R"(["330000", "330100", "330102"])", "浙江省杭州市上城区"},
        {R"(["330000", "330100", "330106"])", "浙江省杭州市西湖风景区"},
        {R"(["330000", "330100", "330199"])", "浙江省杭州市"},
        {R"(["330000", "330200", "330201"])", "浙江省宁波市"},
        {R"(["330000", "339900", "330106"])", "浙江省"},
        {R"(["990000", "330100", "330106"])", ""},
        {R"(["810000", "810100"])", "香港特别行政区"},
        // A number never equals a text, and the reverse.
        {R"([330000, 330100, 330106])", ""},
        {R"(["440000", "440300"])", ""},
        {R"([440000, 440300, 440305])", "广东省深圳市南山区"},
        {R"([440000.0, 440300])", "广东省深圳市"},
        {R"([null, true, {"code": "330000"}])", ""},
        // Codes past the third are never read.
        {R"(["330000", "330100", "330102", "330000"])", "浙江省杭州市上城区"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes);
        EXPECT_EQ(ZTAddressCellFrame::reSetProvinceText(Json::parse(c.codes)), c.text);
    }
    // A bare text isn't a list of codes, so it names nothing even though the same code inside a
    // list would.
    EXPECT_EQ(ZTAddressCellFrame::reSetProvinceText(Json("330000")), "");
}

TEST_F(RegionTextTest, AnUnreadableResourceNamesNothing)
{
    const Json codes = Json::parse(R"(["330000", "330100", "330106"])");
    // The case without a file must stay first, because useRegions leaves an earlier cities.json in
    // place. The others are an empty file, cut-off JSON, a text, an object where a list is
    // expected, and a list whose province has a number for a name and an object for its cities.
    for (const std::optional<std::string>& text :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("[{\"code\": \"330000\""),
          std::optional<std::string>("\"330000\""), std::optional<std::string>(R"({"code": "330000", "name": "浙江省"})"),
          std::optional<std::string>(R"([{"code": "330000", "name": 7, "cities": {"code": "330100"}}, 5])")}) {
        SCOPED_TRACE(text.value_or("(no file)"));
        useRegions(text);
        EXPECT_EQ(ZTAddressCellFrame::reSetProvinceText(codes), "");
    }
}

// Guards against keeping the parsed regions between calls: the same code has to give the new name
// as soon as the file is replaced.
TEST_F(RegionTextTest, TheResourceIsReadAtEveryCall)
{
    const Json codes = Json::parse(R"(["330000"])");
    useRegions(std::string(R"([{"code": "330000", "name": "浙江省", "cities": []}])"));
    EXPECT_EQ(ZTAddressCellFrame::reSetProvinceText(codes), "浙江省");
    useRegions(std::string(R"([{"code": "330000", "name": "浙", "cities": []}])"));
    EXPECT_EQ(ZTAddressCellFrame::reSetProvinceText(codes), "浙");
}

// The bundle's own regions name the sandbox's sample addresses.
TEST_F(RegionTextTest, TheBundleNamesTheSampleRegions)
{
    // Names are joined without dropping repeats, so Beijing, which is both province and city here,
    // appears twice.
    const struct {
        const char* codes;
        const char* text;
    } cases[] = {
        {R"(["330000", "330100", "330106"])", "浙江省杭州市西湖区"},
        {R"(["110000", "110100", "110105"])", "北京市北京市朝阳区"},
        {R"(["440000", "440300", "440305"])", "广东省深圳市南山区"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZTAddressCellFrame::reSetProvinceText(Json::parse(c.codes)), c.text);
}

class AddressFrameTest : public pgtest::Test {
protected:
    void TearDown() override
    {
        // The screen is shared by the whole process, and the width a test configures would
        // otherwise carry over into the next one's layout.
        ui::Screen::main().reset();
        pgtest::Test::TearDown();
    }

    // Only the street and the codes vary between cases; the name and phone stay fixed so that the
    // first line of the row is the same each time.
    static std::shared_ptr<ZTAddressEntity> address(std::string detail, Json codes)
    {
        auto a = std::make_shared<ZTAddressEntity>();
        a->id = "a301";
        a->consignee = "林晓梅";
        a->mobile = "13812345678";
        a->city_codes.set(codes);
        a->detailed_address = std::move(detail);
        return a;
    }
};

TEST_F(AddressFrameTest, TheAddressLineWrapsAtTheFixedWidthAndCentresTheImages)
{
    const ui::Font f14 = ui::Font::systemFont(14), f16 = ui::Font::systemFont(16);
    // Image sizes are read from the images instead of being written down, so the expected
    // positions follow the artwork.
    const ui::Size icon = ZTCommonMethod::imageNamed(ZTAddressCellFrame::kPositionImage).size();
    const ui::Size arrow = ZTCommonMethod::imageNamed(ZTAddressCellFrame::kArrowImage).size();
    const std::string longStreet = "文三路 478 号华星时代广场 A 座 1203 室，工作日请送到前台，周末请电话联系本人后再送货上门";
    // The text width stays at 265 on both screens. Of the positions checked here, only the arrow's
    // depends on the screen, as it is measured from the right edge.
    for (const double width : {320.0, 375.0}) {
        ui::Screen::main().configure({width, 568}, 2);
        for (const auto& [detail, codes] : {std::pair{longStreet, Json::parse(R"(["330000", "330100", "330106"])")},
                                           std::pair{std::string("建国路 88 号"), Json::array()},
                                           std::pair{std::string("建国路 88 号"), Json::parse(R"(["110000"])")}}) {
            SCOPED_TRACE(std::to_string(width) + " " + detail + " " + codes.dump());
            auto a = address(detail, codes);
            ZTAddressCellFrame frame;
            frame.setAddressEntity(a);
            const std::string line = ZTAddressCellFrame::addressText(*a);
            EXPECT_EQ(line, ZTAddressCellFrame::reSetProvinceText(codes) + detail);
            // The expected size comes from the same text measuring with the height left open, so
            // the check is about the font, the width and the wrapping chosen, not about the size
            // of a glyph.
            const ui::Size lineSize = NSStringQen::stringSizeWithFont(line, f14, 265, ui::kUnboundedSize,
                                                                      ui::LineBreakMode::WordWrap);
            EXPECT_EQ(frame.addressLabelFrame.size, lineSize);
            EXPECT_LE(frame.addressLabelFrame.width(), 265);
            EXPECT_DOUBLE_EQ(frame.nameLabelFrame.x(), 6 + icon.width + 6);
            EXPECT_DOUBLE_EQ(frame.nameLabelFrame.height(), f16.lineHeight());
            EXPECT_DOUBLE_EQ(frame.phoneLabelFrame.x(), frame.nameLabelFrame.maxX() + 6);
            EXPECT_DOUBLE_EQ(frame.addressLabelFrame.y(), frame.phoneLabelFrame.maxY() + 6);
            // The height is stored as a float while the frames are doubles. The cast rounds the
            // expected sum the same way; without it an exact comparison could fail on the last
            // digits.
            EXPECT_EQ(frame.cellHeight, static_cast<float>(frame.addressLabelFrame.maxY() + 6));
            // The height is available with and without building a frame, and both ways must agree
            // exactly or a row would be taller or shorter than its content.
            EXPECT_EQ(frame.cellHeight, ZTAddressCellFrame::cellHeightWith(*a));
            EXPECT_DOUBLE_EQ(frame.signViewFrame.y(), (frame.cellHeight - icon.height) * 0.5);
            EXPECT_DOUBLE_EQ(frame.arrowViewFrame.y(), (frame.cellHeight - arrow.height) * 0.5);
            EXPECT_DOUBLE_EQ(frame.arrowViewFrame.x(), width - arrow.width - 6);
        }
    }
    // The long street takes more than one line.
    auto a = address(longStreet, Json::parse(R"(["330000", "330100", "330106"])"));
    // Half a line is enough to prove wrapping: a second line adds about a whole line height, while
    // rounding differences stay far below half of one.
    EXPECT_GT(ZTAddressCellFrame::cellHeightWith(*a),
              ZTAddressCellFrame::cellHeightWith(*address("建国路 88 号", Json::array())) + f14.lineHeight() / 2);
}

TEST_F(AddressFrameTest, ALongConsigneePushesThePhoneOnWithoutLimit)
{
    auto a = address("建国路 88 号", Json::array());
    // Forty of the widest letters make the name wider than the screen. The name isn't cut or
    // wrapped, so the phone, placed right behind it, starts beyond the right edge.
    a->consignee = std::string(40, 'W');
    ZTAddressCellFrame frame;
    frame.setAddressEntity(a);
    EXPECT_GT(frame.phoneLabelFrame.x(), ui::Screen::main().applicationFrame().width());
    EXPECT_DOUBLE_EQ(frame.nameLabelFrame.height(), ui::Font::systemFont(16).lineHeight());
}

TEST_F(AddressFrameTest, TheNoAddressPromptIsOneTipLineHigh)
{
    const double lh = ui::Font::systemFont(14).lineHeight();
    for (const double width : {320.0, 375.0}) {
        ui::Screen::main().configure({width, 568}, 2);
        ZTNoAddressCellFrame frame;
        // The tip is centred in 44 and the row height is then derived from it again. With a line
        // height of 17 the top is 13.5, the label ends at 30.5, and 13.5 + 30.5 gives back 44.
        const float top = static_cast<float>((44 - lh) * 0.5);
        EXPECT_EQ(frame.tipLabelFrame.y(), top);
        EXPECT_EQ(frame.cellHeight, static_cast<float>(top + frame.tipLabelFrame.maxY()));
        // The gap above is rounded to float before it is used twice, so the sum may miss 44 by a
        // tiny amount; the constant below is the exact value.
        EXPECT_NEAR(frame.cellHeight, 44, 1e-4);
        EXPECT_EQ(ZTNoAddressCellFrame::kCellHeight, 44.0F);
        const ui::Size arrow = ZTCommonMethod::imageNamed(ZTAddressCellFrame::kArrowImage).size();
        EXPECT_DOUBLE_EQ(frame.arrowViewFrame.x(), width - 6 - arrow.width);
        EXPECT_DOUBLE_EQ(frame.signViewFrame.y(), (frame.cellHeight - frame.signViewFrame.height()) * 0.5);
    }
}

} // namespace
