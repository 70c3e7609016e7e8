/*
 * Checks small helpers for text and geometry: the composer's length count, parsing and scaling of
 * sizes, masking of phone numbers, reading and moving view frames, and the printed form of JSON
 * collections. Apart from the frame test, which changes one view step by step, the expectations do
 * not depend on each other.
 */
#include "tests/app_shell/ShellTestSupport.h"

#include "app/shell/categories/MathTool.h"
#include "app/shell/categories/NSDictionary+Log.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/NSString+ZTNSStringReplce.h"
#include "app/shell/categories/UIView+ZTAddation.h"

#include "platform/foundation/JsonFull.h"

#include <string>

namespace {

using TextsAndFramesTest = shelltest::Test;

TEST_F(TextsAndFramesTest, ComposerLengthCountsNonAsciiTwice)
{
    // Two ASCII letters count 1 each and two Chinese characters 2 each, which gives 6, while the
    // real UTF-8 length is 8. The value 0x7f still counts once, and each half of a surrogate pair
    // counts twice.
    EXPECT_EQ(NSStringQen::lengthOfBytesUsingUTF8("ab中文"), 6u);
    EXPECT_EQ(NSStringQen::lengthOfBytesUsingUTF8(""), 0u);
    EXPECT_EQ(NSStringQen::lengthOfBytesUsingUTF8("a\x7f"), 2u);
    EXPECT_EQ(NSStringQen::lengthOfBytesUsingUTF8("é"), 2u);
    EXPECT_EQ(NSStringQen::lengthOfBytesUsingUTF8("😀"), 4u); // two UTF-16 units
}

TEST_F(TextsAndFramesTest, SizeTexts)
{
    // The separator is a lower-case x and there must be exactly one. A part that is not a number
    // reads as 0 on its own, so "x480" keeps its height.
    const std::pair<std::string, ui::Size> cases[] = {
        {"640x480", {640, 480}}, {"12.5x7", {12.5, 7}}, {"640X480", {0, 0}}, {"640x480x2", {0, 0}},
        {"640", {0, 0}},         {"", {0, 0}},          {"axb", {0, 0}},     {"x480", {0, 480}},
    };
    for (const auto& [text, size] : cases)
        EXPECT_EQ(MathTool::sizeConvertWithSizeString(text), size) << text;

    // With 0 as the last argument the given length is a width and the result a height: 320 * 480 /
    // 640 = 240. Other values, 7 as well as 1, take it as a height: 240 * 640 / 480 = 320. An
    // empty source size gives 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(MathTool::scaleWithSourceSize({640, 480}, 320, 0), 240);
    EXPECT_DOUBLE_EQ(MathTool::scaleWithSourceSize({640, 480}, 240, 1), 320);
    EXPECT_DOUBLE_EQ(MathTool::scaleWithSourceSize({640, 480}, 240, 7), 320);
    EXPECT_DOUBLE_EQ(MathTool::scaleWithSourceSize({0, 0}, 320, 0), 0);
    EXPECT_DOUBLE_EQ(MathTool::scaleWithSourceSize({0, 0}, 320, 1), 0);
}

TEST_F(TextsAndFramesTest, PhoneNumberMasking)
{
    // The fourth to seventh characters are masked, so seven is the shortest length that changes
    // and anything shorter comes back as it was.
    EXPECT_EQ(ZTNSStringReplce::characterStringReplace("13812345678"), "138****5678");
    EXPECT_EQ(ZTNSStringReplce::characterStringReplace("1234567"), "123****");
    EXPECT_EQ(ZTNSStringReplce::characterStringReplace("123456"), "123456");
    EXPECT_EQ(ZTNSStringReplce::characterStringReplace(""), "");
}

TEST_F(TextsAndFramesTest, FrameAccessorsChangeOneValue)
{
    auto view = ui::View::make({10, 20, 30, 40});
    EXPECT_EQ(ZTAddation::left(*view), 10);
    EXPECT_EQ(ZTAddation::top(*view), 20);
    EXPECT_EQ(ZTAddation::right(*view), 40);
    EXPECT_EQ(ZTAddation::bottom(*view), 60);
    EXPECT_EQ(ZTAddation::centerX(*view), 25);
    EXPECT_EQ(ZTAddation::centerY(*view), 40);
    EXPECT_EQ(ZTAddation::width(*view), 30);
    EXPECT_EQ(ZTAddation::height(*view), 40);

    // Setting an edge or a centre moves the view and keeps its size: right 100 less width 30 puts
    // the left edge at 70. Each step starts from the frame the previous one left, so their order
    // matters.
    ZTAddation::setRight(*view, 100);
    EXPECT_EQ(view->frame(), ui::Rect(70, 20, 30, 40));
    ZTAddation::setBottom(*view, 100);
    EXPECT_EQ(view->frame(), ui::Rect(70, 60, 30, 40));
    // Width and height grow or shrink from a fixed origin, so the right and bottom edges move
    // instead.
    ZTAddation::setWidth(*view, 50);
    EXPECT_EQ(view->frame(), ui::Rect(70, 60, 50, 40));
    ZTAddation::setHeight(*view, 10);
    EXPECT_EQ(view->frame(), ui::Rect(70, 60, 50, 10));
    ZTAddation::setCenterX(*view, 0);
    EXPECT_EQ(view->frame(), ui::Rect(-25, 60, 50, 10));
    ZTAddation::setCenterY(*view, 0);
    EXPECT_EQ(view->frame(), ui::Rect(-25, -5, 50, 10));
    ZTAddation::setLeft(*view, 1);
    ZTAddation::setTop(*view, 2);
    EXPECT_EQ(view->frame(), ui::Rect(1, 2, 50, 10));
}

TEST_F(TextsAndFramesTest, LoggedCollectionsPrintTheirContentsAsTheyAre)
{
    // Keys print in the order they were parsed and strings without quotes; true becomes 1 and null
    // becomes <null>. Nested collections gain no extra indentation, so their closing bracket
    // stands at the line start.
    fnd::Json reply = fnd::Json::parse(R"({"名字":"张三","list":[1,"a",2.5],"inner":{},"ok":true,"n":null})");
    EXPECT_EQ(NSDictionaryLog::descriptionWithLocale(reply),
              "{\n\t名字 : 张三,\n\tlist : [\n\t1,\n\ta,\n\t2.5\n],\n\tinner : {\n},\n\tok : 1,\n\tn : <null>\n}");
    EXPECT_EQ(NSArrayLog::descriptionWithLocale(fnd::Json::parse(R"(["x, y"])")), "[\n\tx, y\n]");
    EXPECT_EQ(NSArrayLog::descriptionWithLocale(fnd::Json::array()), "[\n]");
}

} // namespace
