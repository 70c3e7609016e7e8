/*
 * Checks how an image record chooses an address for a view and how it reads pixel sizes, plus the
 * GIF test and the upload reply. getImageURLFitSize takes a size in points, multiplies it by a
 * scale and picks the thumbnail closest in shape, then in width. getImageUrlStringWithSize wants
 * an exact size in pixels. Both fall back to the record's own url. Without an explicit scale the
 * main screen's is used, so the fixture sets that shared screen before each test.
 */
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTUpLoadEntity.h"

#include "platform/foundation/JsonFull.h"
#include "platform/ui/Screen.h"
#include "tests/support/PlumgroveTest.h"

using fnd::Json;

namespace {

class ImageRecords : public pgtest::Test {
protected:
    void SetUp() override
    {
        pgtest::Test::SetUp();
        // Tests that pass no scale count on the 2.0 set here: 150 points then mean 300 pixels.
        ui::Screen::main().configure({375, 667}, 2.0);
    }

    static std::shared_ptr<ZTImageEntity> image(const char* json) { return ZTImageEntity::fromDictionary(Json::parse(json)); }

    // 300 x 300, 240 x 160 and 360 x 240 pixels, in that order.
    static std::shared_ptr<ZTImageEntity> threeThumbs()
    {
        return image(R"({"url": "full", "thumbs": [
            {"pixel_size": "300x300", "url": "square"},
            {"pixel_size": "240x160", "url": "small-wide"},
            {"pixel_size": "360x240", "url": "large-wide"}]})");
    }
};

TEST_F(ImageRecords, BestFitByShapeThenWidthFirstWinsTies)
{
    auto record = threeThumbs();
    EXPECT_EQ(record->getImageURLFitSize({150, 100}), "small-wide"); // both wide ones are 60 px off 300
    // Shape outranks width: 200 pixels are wanted and the 240 wide copy is nearer than the 300
    // wide one, but only the latter is square.
    EXPECT_EQ(record->getImageURLFitSize({100, 100}), "square");
    EXPECT_EQ(record->getImageURLFitSize({180, 120}), "large-wide"); // 360 px wanted
    // The explicit scale replaces the screen's 2.0. Of the two wide copies, 360 is 90 pixels short
    // of 450 and 240 is 210 short.
    EXPECT_EQ(record->getImageURLFitSize({150, 100}, 3.0), "large-wide"); // 450 px wanted
}

TEST_F(ImageRecords, BestFitUsesTheScreenScale)
{
    auto record = threeThumbs();
    // The record was made before this change, so the scale must be read at each call and not
    // stored. At 3.0 the 450 pixels wanted favour the 360 wide copy; at 1.0 the 150 wanted favour
    // the 240 wide one.
    ui::Screen::main().configure({414, 736}, 3.0);
    EXPECT_EQ(record->getImageURLFitSize({150, 100}), "large-wide");
    ui::Screen::main().configure({320, 480}, 1.0);
    EXPECT_EQ(record->getImageURLFitSize({150, 100}), "small-wide");
}

TEST_F(ImageRecords, BestFitEdgeCases)
{
    struct Case {
        const char* json;
        ui::Size points;
        std::optional<std::string> url;
    };
    // The scale is 2 throughout, so 50 points ask for 100 pixels. In the last row 100 points ask
    // for 200, which "b" meets exactly while "a" is 100 short. With neither thumbnails nor a url
    // the answer is nullopt, not an empty text.
    const Case cases[] = {
        {R"({"url": "full"})", {100, 100}, "full"},
        {R"({"url": "full", "thumbs": []})", {100, 100}, "full"},
        {R"({"thumbs": []})", {100, 100}, std::nullopt},
        // A single thumbnail is chosen whatever its size.
        {R"({"url": "full", "thumbs": [{"pixel_size": "10x90", "url": "t"}]})", {300, 10}, "t"},
        // The chosen copy has no address: the full image instead.
        {R"({"url": "full", "thumbs": [{"pixel_size": "100x100"}]})", {50, 50}, "full"},
        // Unreadable sizes have no aspect and lose to any readable one after them.
        {R"({"url": "full", "thumbs": [{"pixel_size": "100x0", "url": "flat"},
            {"pixel_size": "100x100", "url": "ok"}]})", {50, 50}, "ok"},
        // A zero-height view: every aspect is equally far, so width decides.
        {R"({"url": "full", "thumbs": [{"pixel_size": "100x100", "url": "a"},
            {"pixel_size": "200x100", "url": "b"}]})", {100, 0}, "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(image(c.json)->getImageURLFitSize(c.points, 2.0), c.url);
    }
}

TEST_F(ImageRecords, ExactSizeLookup)
{
    // Two thumbnails share one size and only the second has an address, which shows that the
    // search stops at the first match and does not look for a better one.
    auto record = image(R"({"url": "full", "thumbs": [
        {"pixel_size": "200x200"},
        {"pixel_size": "200x200", "url": "second"},
        {"pixel_size": "120x90", "url": "small"}]})");
    EXPECT_EQ(record->getImageUrlStringWithSize({120, 90}), "small");
    // The first match decides even without an address.
    EXPECT_EQ(record->getImageUrlStringWithSize({200, 200}), "full");
    // Width and height are not interchangeable: 90 by 120 does not match the "120x90" copy.
    EXPECT_EQ(record->getImageUrlStringWithSize({90, 120}), "full");
    EXPECT_EQ(image(R"({"url": "full"})")->getImageUrlStringWithSize({1, 1}), "full");
    EXPECT_EQ(image(R"({"url": "full", "thumbs": []})")->getImageUrlStringWithSize({1, 1}), "full");
}

TEST_F(ImageRecords, PixelSizes)
{
    // A full image gives its size as a list of at least two numbers, or texts that hold numbers;
    // further entries are ignored. One unusable side, such as null, a negative or an overflowing
    // value, makes both sides 0. The "640x480" form belongs to thumbnails and is not read here.
    const std::pair<const char*, ui::Size> full[] = {
        {R"({"pixel_size": [640, 480]})", {640, 480}},
        {R"({"pixel_size": [640.5, 480, 3]})", {640.5, 480}},
        {R"({})", {0, 0}},
        {R"({"pixel_size": [640]})", {0, 0}},
        {R"({"pixel_size": ["640", "480"]})", {640, 480}},
        {R"({"pixel_size": ["12.5", 7]})", {12.5, 7}},
        {R"({"pixel_size": [null, 480]})", {0, 0}},
        {R"({"pixel_size": [1e300, 480]})", {0, 0}},
        {R"({"pixel_size": ["1e999", "480"]})", {0, 0}},
        {R"({"pixel_size": [-640, 480]})", {0, 0}},
        {R"({"pixel_size": "640x480"})", {0, 0}},
    };
    for (const auto& [json, size] : full)
        EXPECT_EQ(image(json)->get_pixel_size(), size) << json;

    // A thumbnail's size is text with exactly one lower-case x. Its sides are read separately, so
    // "ax5" keeps the 5 and gives 0 for the other side, unlike the full image's list, where one
    // bad side clears both.
    const std::pair<std::optional<std::string>, ui::Size> thumbs[] = {
        {"240x160", {240, 160}},
        {"12.5x7", {12.5, 7}},
        {"240", {0, 0}},
        {"1x2x3", {0, 0}},
        {"", {0, 0}},
        {"240X160", {0, 0}},
        {"ax5", {0, 5}},
        {std::nullopt, {0, 0}},
    };
    for (const auto& [text, size] : thumbs) {
        ZTThumbEntity thumb;
        thumb.pixel_size = text;
        EXPECT_EQ(thumb.getPixelSize(), size) << text.value_or("(none)");
    }
    ZTThumbEntity wide;
    wide.pixel_size = "240x160";
    // The ratio is width over height: 240 / 160 = 1.5.
    EXPECT_FLOAT_EQ(ZTImageEntity::scaleForThumbSize(wide), 1.5f);
}

TEST_F(ImageRecords, GifIsAnExactMediaType)
{
    // The media type is compared letter for letter, case included, and an image without one is not
    // a GIF.
    EXPECT_TRUE(image(R"({"mime": "image/gif"})")->isGif());
    EXPECT_FALSE(image(R"({"mime": "image/GIF"})")->isGif());
    EXPECT_FALSE(image(R"({"mime": "image/png"})")->isGif());
    EXPECT_FALSE(image(R"({})")->isGif());
}

TEST_F(ImageRecords, UploadReplyKeepsUploadOrder)
{
    // Files must stay in the order of the reply, whether their ids are text or numbers. The size
    // formats differ within one file: text for a thumbnail, a list for the image itself.
    auto reply = ZTUpLoadEntity::fromDictionary(Json::parse(R"({"code": 0, "message": "ok", "files": [
        {"id": "7", "url": "a", "thumbs": [{"pixel_size": "100x100", "url": "a1", "size": 30}]},
        {"id": 8, "url": "b", "size": "2048", "pixel_size": [10, 20]}]})"));
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->files.size(), 2u);
    EXPECT_EQ(reply->files[0]->id, "7");
    EXPECT_EQ(reply->files[0]->thumbs[0]->size, 30);
    EXPECT_EQ(reply->files[1]->id, "8");
    EXPECT_EQ(reply->files[1]->size, 2048);
    // The extra parentheses keep the macro from taking the comma between 10 and 20 as the start of
    // another argument.
    EXPECT_EQ(reply->files[1]->get_pixel_size(), (ui::Size{10, 20}));
}

} // namespace
