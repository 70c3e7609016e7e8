// Layout of a topic row, as the refreshing table makes it per topic.
#include "tests/app_screens/ScreensTestSupport.h"

#include "app/community/ZTV2TopicCellFrame.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTTopicEntity.h"

#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

namespace {

// The image entities stay empty, because the layout depends on how many there are and not on what
// they hold.
std::shared_ptr<ZTTopicEntity> topicWith(std::string content, int images)
{
    auto t = std::make_shared<ZTTopicEntity>();
    t->title = "周末一起去爬山";
    t->content = std::move(content);
    for (int i = 0; i < images; ++i)
        t->images.push_back(std::make_shared<ZTImageEntity>());
    return t;
}

// The line height is narrowed to float so that the expected sums round as the layout's own do.
// With doubles the exact comparisons below could differ in the last digits.
float lineHeight(const ui::Font& f) { return static_cast<float>(f.lineHeight()); }

class TopicCellFrameTest : public screenstest::Test {
protected:
    // Heights are taken from the fonts and not written as numbers, so the tests hold whatever the
    // font's metrics are.
    const float title = lineHeight(ui::Font::boldSystemFont(17));
    const float text = lineHeight(ui::Font::systemFont(14));
    const float footer = lineHeight(ui::Font::systemFont(10));
};

TEST_F(TopicCellFrameTest, ATopicWithoutImagesHasNoStripAndTheFooterTwelveBelowTheText)
{
    ZTV2TopicCellFrame frame;
    frame.setTopicEntity(topicWith("一行字", 0));
    // The card is 375 - 2 * 12 = 351 wide, and the title keeps 9 points on each side of it: 351 -
    // 18 = 333.
    EXPECT_EQ(frame.titleFrame, ui::Rect(9, 12, 333, title));
    EXPECT_DOUBLE_EQ(frame.detailFrame.y(), static_cast<float>(12 + title + 12));
    EXPECT_NEAR(frame.detailFrame.height(), text, 0.01);
    EXPECT_EQ(frame.listFrame, ui::Rect());
    EXPECT_FALSE(frame.imageListFrame);
    EXPECT_DOUBLE_EQ(frame.footerDockFrame.y(), static_cast<float>(frame.detailFrame.maxY()) + 12.0f);
    EXPECT_EQ(frame.footerDockFrame.width(), 351);
    EXPECT_DOUBLE_EQ(frame.footerDockFrame.height(), footer);
    EXPECT_EQ(frame.backViewFrame.origin, ui::Point(12, 0));
    EXPECT_EQ(frame.backViewFrame.width(), 351);
    EXPECT_FLOAT_EQ(frame.cellHeight, 12 + title + 12 + static_cast<float>(frame.detailFrame.height()) + 12 +
                                          footer + 12);
    // The card begins at y 0 of the cell, so its lower edge is also the height of the row.
    EXPECT_DOUBLE_EQ(frame.cellHeight, frame.backViewFrame.maxY());
}

TEST_F(TopicCellFrameTest, FiveImagesShowThreeThumbnailsFillingTheCard)
{
    ZTV2TopicCellFrame frame;
    frame.setTopicEntity(topicWith("正文", 5));
    // The 72 points are two card margins and four gaps around three squares, each 12 wide. That
    // leaves 303 / 3 = 101 a side, with squares at x 12, 125 and 238; the last ends at 339, and 12
    // more make 351.
    const float side = (375.0f - 72.0f) / 3.0f;
    ASSERT_TRUE(frame.imageListFrame);
    auto& strip = *frame.imageListFrame;
    EXPECT_EQ(strip.firstItemFrame, ui::Rect(12, 12, side, side));
    EXPECT_DOUBLE_EQ(strip.secondItemFrame.x(), 12 + side + 12);
    EXPECT_DOUBLE_EQ(strip.thirdItemFrame.maxX() + 12, 351);
    EXPECT_FLOAT_EQ(strip.listHeight, side + 24);
    // All five images stay in the list, although there are frames for just three.
    EXPECT_EQ(strip.showImages().size(), 5u);
    EXPECT_EQ(frame.listFrame, ui::Rect(0, frame.detailFrame.maxY(), 351, side + 24));
    // With a strip the footer starts right at its lower edge, since the strip's height of side +
    // 24 already includes 12 points above and below the squares.
    EXPECT_EQ(frame.footerDockFrame.y(), frame.listFrame.maxY());
    EXPECT_DOUBLE_EQ(frame.cellHeight, frame.footerDockFrame.maxY() + 12);

    // One image: the first square only; the strip is as high.
    ZTV2TopicCellFrame single;
    single.setTopicEntity(topicWith("正文", 1));
    EXPECT_EQ(single.imageListFrame->secondItemFrame, ui::Rect());
    EXPECT_FLOAT_EQ(single.imageListFrame->listHeight, side + 24);
}

TEST_F(TopicCellFrameTest, TextLosesCarriageReturnPairsAndStopsAfterThreeLines)
{
    // The pair "\r\n" is removed and its neighbours join. A lone "\n" or "\r" stays.
    EXPECT_EQ(ZTV2TopicCellFrame::shownText("第一段\r\n第二段\n第三段\r"), "第一段第二段\n第三段\r");

    ZTV2TopicCellFrame joined;
    // Once the pairs are gone the four characters form one line, so the height is that of a single
    // line and not of four.
    joined.setTopicEntity(topicWith("甲\r\n乙\r\n丙\r\n丁", 0));
    EXPECT_NEAR(joined.detailFrame.height(), text, 0.01);

    ZTV2TopicCellFrame cut;
    // Plain line feeds do break lines. Five lines are asked for and the height stops at three.
    cut.setTopicEntity(topicWith("甲\n乙\n丙\n丁\n戊", 0));
    EXPECT_NEAR(cut.detailFrame.height(), 3 * text, 0.01);
}

TEST_F(TopicCellFrameTest, LayoutFollowsTheScreenWidth)
{
    ui::Screen::main().configure({320, 568}, 2);
    ZTV2TopicCellFrame frame;
    frame.setTopicEntity(topicWith("正文", 3));
    // 320 - 24 = 296 for the card, and 248 / 3, about 82.67, for each square.
    EXPECT_EQ(frame.backViewFrame.width(), 296);
    EXPECT_FLOAT_EQ(static_cast<float>(frame.imageListFrame->firstItemFrame.width()), (320.0f - 72.0f) / 3.0f);

    // A frame given a topic again lays out again, keeping its strip object.
    auto strip = frame.imageListFrame;
    frame.setTopicEntity(topicWith("正文", 2));
    EXPECT_EQ(frame.imageListFrame, strip);
    // Without images the footer has to return to 12 below the text and not stay under the strip of
    // the previous topic.
    frame.setTopicEntity(topicWith("正文", 0));
    EXPECT_DOUBLE_EQ(frame.footerDockFrame.y(), static_cast<float>(frame.detailFrame.maxY()) + 12.0f);
}

} // namespace
