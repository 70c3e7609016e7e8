// The topic card of the hot-topic feed: its views at the layout's
// rectangles, reuse, the footer line and the counters.
#include "app/community/ZTV2TopicCell.h"
#include "app/community/ZTV2TopicCellDock.h"
#include "app/community/ZTV2TopicCellFrame.h"
#include "app/community/ZTV2TopicImageList.h"
#include "app/community/ZTV2TopicStatView.h"
#include "app/service/entity/ZTTopicEntity.h"

#include "platform/kit/WebImage.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/HeldImageDownloads.h"
#include "tests/support/KeyWindow.h"
#include "tests/support/Pictures.h"

#include <memory>
#include <string>
#include <vector>

namespace {

std::shared_ptr<ZTImageEntity> picture(const std::string& url)
{
    auto image = std::make_shared<ZTImageEntity>();
    image->url = url;
    return image;
}

// Counts default to zero, so tests about pictures or layout can leave them out. The creator always
// has a nickname here; the footer test overwrites it, and the reply time, afterwards.
std::shared_ptr<ZTTopicEntity> topic(int pictures, std::int32_t views = 0, std::int32_t likes = 0,
                                     std::int32_t posts = 0)
{
    auto t = std::make_shared<ZTTopicEntity>();
    t->id = "5001";
    t->title = "今年的明前龙井到了";
    // The text holds one CR LF and one bare LF. The card test expects the CR LF to vanish and the
    // bare LF to stay as a line break.
    t->content = "芽头很整齐。\r\n汤色嫩绿。\n豆花香。";
    t->creator = std::make_shared<ZTAccountEntity>();
    t->creator->nick = "兰亭小筑";
    t->latest_post_time = "2025-12-31 23:47:30.000"; // 12.5 minutes before the test clock
    t->stat = std::make_shared<ZTTopicStatEntity>();
    t->stat->view_count = views;
    t->stat->like_count = likes;
    t->stat->post_count = posts;
    for (int i = 0; i < pictures; ++i)
        t->images.push_back(picture("http://img.example/" + std::to_string(i) + ".png"));
    return t;
}

// The rectangles are ready once the topic is set. Tests compare the views with the fields of this
// same object, so they check that the card obeys its layout, not the layout's numbers.
std::shared_ptr<ZTV2TopicCellFrame> frameOf(const std::shared_ptr<ZTTopicEntity>& t)
{
    auto frame = std::make_shared<ZTV2TopicCellFrame>();
    frame->setTopicEntity(t);
    return frame;
}

// Thumbnail downloads end when the test says so.
class TopicCellTest : public pgtest::WindowTest {
protected:
    void SetUp() override
    {
        pgtest::WindowTest::SetUp();
        held.install();
    }
    // The image loader is put back while held still exists: a fixture's members are destroyed only
    // after TearDown returns.
    void TearDown() override
    {
        kit::resetWebImageForTesting();
        pgtest::WindowTest::TearDown();
    }
    // Every held download ends with the same small red picture. The pump afterwards lets the
    // results reach the views before a test looks at them.
    void finishAll()
    {
        held.finishAll(pgtest::twoColourPicture(8, 8, ui::Color::red(), ui::Color::red()));
        pump();
    }
    pgtest::HeldImageDownloads held;
};

TEST_F(TopicCellTest, ViewsSitAtTheLayoutsRectanglesAndAReusedCardDropsEarlierPictures)
{
    auto withPictures = frameOf(topic(5, 120, 8, 3));
    auto cell = std::make_shared<ZTV2TopicCell>(ui::TableViewCellStyle::Default, "TopicCell");
    cell->setCellFrame(withPictures);

    EXPECT_EQ(cell->cardView()->frame(), withPictures->backViewFrame);
    EXPECT_EQ(cell->titleLabel()->frame(), withPictures->titleFrame);
    EXPECT_EQ(cell->detailLabel()->frame(), withPictures->detailFrame);
    EXPECT_EQ(cell->imageList()->frame(), withPictures->listFrame);
    EXPECT_EQ(cell->footerDockView()->frame(), withPictures->footerDockFrame);
    EXPECT_EQ(cell->titleLabel()->text(), "今年的明前龙井到了");
    EXPECT_EQ(cell->detailLabel()->text(), "芽头很整齐。汤色嫩绿。\n豆花香。");
    EXPECT_EQ(cell->detailLabel()->numberOfLines(), 3);
    // Title and text are children of the card view, so their rectangles count from the card's
    // corner and not from the cell's.
    for (const auto& view : {cell->titleLabel(), cell->detailLabel()})
        EXPECT_EQ(view->superview(), cell->cardView());
    const auto& strip = *withPictures->imageListFrame;
    EXPECT_EQ(cell->imageList()->firstView()->frame(), strip.firstItemFrame);
    EXPECT_EQ(cell->imageList()->secondView()->frame(), strip.secondItemFrame);
    EXPECT_EQ(cell->imageList()->thirdView()->frame(), strip.thirdItemFrame);
    EXPECT_EQ(cell->imageList()->firstView()->layer().cornerRadius, 3);
    EXPECT_EQ(held.pending.size(), 3u); // five pictures, three shown

    // Reused for a topic without pictures before the downloads end.
    auto without = frameOf(topic(0));
    // The three downloads are still held at this moment. That is the point of the order: their
    // results arrive for a card that has moved on to another topic.
    cell->setCellFrame(without);
    EXPECT_EQ(cell->imageList()->frame(), ui::Rect());
    EXPECT_EQ(cell->footerDockView()->frame(), without->footerDockFrame);
    finishAll();
    for (const auto& view :
         {cell->imageList()->firstView(), cell->imageList()->secondView(), cell->imageList()->thirdView()}) {
        EXPECT_EQ(view->frame(), ui::Rect());
        // A late download that still reached its view would leave an image here.
        EXPECT_FALSE(view->image());
    }

    // Pressed, the card shows its pressed picture.
    cell->setHighlighted(true, false);
    // Kept as a copy, because the next call changes the picture the view shows.
    const ui::Image pressed = cell->cardView()->image();
    cell->setHighlighted(false, false);
    EXPECT_NE(cell->cardView()->image(), pressed);
    cell->hiddenFooter(true);
    EXPECT_TRUE(cell->footerDockView()->isHidden());
}

// The width is asked for before any view is laid out, and the laid-out counters must then fill it
// exactly. The footer relies on this to end its counters at the card's margin.
TEST_F(TopicCellTest, CounterTextsAndTheWidthTheyTake)
{
    struct Case {
        std::int32_t views, likes, posts;
        std::vector<std::string> texts;
    };
    // Up to and including 10000 the digits are shown; from 10001 on the count is given in units of
    // 10000 with one decimal, so 12480 / 10000 = 1.248 reads 1.2万.
    const std::vector<Case> cases{
        {9999, 10000, 10001, {"9999", "10000", "1.0万"}},
        {25000, 312, 0, {"2.5万", "312", "0"}},
        {12480, 92, 7, {"1.2万", "92", "7"}}, // many views, few likes: the likes in digits
        {0, 0, 0, {"0", "0", "0"}},
    };
    for (const auto& c : cases) {
        auto t = topic(0, c.views, c.likes, c.posts);
        auto stat = ZTV2TopicStatView::make();
        const float width = ZTV2TopicStatView::contentWidth(*t);
        stat->setFrame({0, 0, width, 20});
        stat->setTopicEntity(t);
        EXPECT_EQ(stat->scanNumber()->text(), c.texts[0]);
        EXPECT_EQ(stat->favorLabel()->text(), c.texts[1]);
        EXPECT_EQ(stat->replyNumber()->text(), c.texts[2]);
        // The last counter ends where contentWidth said it would. The tolerance covers the width
        // being a float.
        EXPECT_NEAR(stat->replyNumber()->frame().maxX(), width, 1e-3) << c.texts[0];
        const double d = stat->scanIcon()->frame().width();
        EXPECT_EQ(d, 12);
        EXPECT_EQ(stat->favorIcon()->frame().minX(), stat->scanNumber()->frame().maxX() + 12);
        // Each number starts 3 after its 12 wide icon, here at 15, and the next icon follows 12
        // after the number.
        EXPECT_EQ(stat->scanNumber()->frame().minX(), d + 3);
    }
}

TEST_F(TopicCellTest, FooterLineNicknameAgeAndCountersEndingInsideTheCard)
{
    struct Case {
        const char* what;
        std::optional<std::string> nick;
        std::optional<std::string> time;
        std::string age;
    };
    // The test clock stands at 2026-01-01 00:00:00. 23:47:30 is 12.5 minutes back and is cut to
    // 12, while a time ahead of the clock or one that can't be parsed gives an empty age instead
    // of an error.
    const std::vector<Case> cases{
        {"latest reply minutes ago", "兰亭小筑", "2025-12-31 23:47:30.000", "12分钟之前"},
        {"months ago", "兰亭小筑", "2025-10-01 00:00:00.000", "3个月之前"},
        {"in the future", "兰亭小筑", "2026-01-01 00:10:00.000", ""},
        {"unreadable", "兰亭小筑", "yesterday", ""},
        {"no nickname", std::nullopt, "2025-12-31 23:47:30.000", "12分钟之前"},
    };
    const float card = ZTV2TopicCellFrame::cardWidth();
    for (const auto& c : cases) {
        auto t = topic(0, 10, 2, 1);
        t->creator->nick = c.nick;
        t->latest_post_time = c.time;
        auto dock = ZTV2TopicCellDock::make({0, 0, card, 14});
        dock->setTopicEntity(t);
        EXPECT_EQ(dock->dateLabel()->text(), c.age) << c.what;
        EXPECT_EQ(dock->nameLabel()->frame().minX(), 9) << c.what;
        // With no nickname the age starts at 14, 5 past the name's left edge at 9; a nickname
        // pushes it further right.
        if (!c.nick)
            EXPECT_EQ(dock->dateLabel()->frame().minX(), 14) << c.what;
        else
            EXPECT_GT(dock->dateLabel()->frame().minX(), 14) << c.what;
        // The counters are held to the right margin of 9 whatever the name and the age take up on
        // the left.
        EXPECT_NEAR(dock->statView()->frame().maxX(), card - 9, 1e-3) << c.what;
    }
}

} // namespace
