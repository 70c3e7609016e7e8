// The classic topic row: its layout, picture mosaic, dock and card insets,
// and snapshots with the sandbox's topics.
#include "app/community/classic/ZTBaseCell.h"
#include "app/community/classic/ZTBaseCellFrame.h"
#include "app/community/classic/ZTHomeDockView.h"
#include "app/community/classic/ZTImageViewList.h"
#include "app/community/detail/ZTDetailDock.h"
#include "app/community/detail/ZTLikeBtn.h"
#include "app/community/detail/ZTManagerBtn.h"
#include "app/community/detail/ZTPostBtn.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTTopicStatEntity.h"
#include "app/service/entity/ZTV2HomeEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "tests/app_topic/TopicTestSupport.h"

#include "platform/kit/WebImage.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

#include <chrono>
#include <string>
#include <vector>

namespace {

using topictest::TopicTest;

// Builds a topic by hand, without the sandbox, so that layout depends on the arguments alone. The
// fixed counts matter to the dock tests, which expect the titles "8" and "12345".
std::shared_ptr<ZTTopicEntity> topic(int pictures, const std::string& title = "今年的明前龙井到了",
                                     const std::string& content = "芽头很整齐。\r\n汤色嫩绿。")
{
    auto t = std::make_shared<ZTTopicEntity>();
    t->id = "5002";
    t->title = title;
    t->content = content;
    t->creator = std::make_shared<ZTAccountEntity>();
    t->creator->nick = "兰亭小筑";
    t->latest_post_time = "2025-12-31 23:47:30.000";
    t->stat = std::make_shared<ZTTopicStatEntity>();
    t->stat->like_count = 8;
    t->stat->post_count = 12345;
    for (int i = 0; i < pictures; ++i) {
        auto image = std::make_shared<ZTImageEntity>();
        image->url = "http://img.example/" + std::to_string(i) + ".png";
        t->images.push_back(image);
    }
    return t;
}

double lineHeight(const ui::Font& font) { return font.lineHeight(); }

// Measures as one line of at most 100 points in the dock's own font, so expected button widths
// follow the font metrics instead of being fixed numbers.
double dockTextWidth(const std::string& text)
{
    const ui::Font font = ui::Font::systemFont(ZTHomeDockView::kFontSize);
    return NSStringQen::stringSizeWithFont(text, font, 100, font.lineHeight(), ui::LineBreakMode::WordWrap).width;
}

// Frames go through the view's centre, so they may differ in the last bit.
void expectNear(const ui::Rect& got, const ui::Rect& want)
{
    EXPECT_NEAR(got.minX(), want.minX(), 1e-9);
    EXPECT_NEAR(got.minY(), want.minY(), 1e-9);
    EXPECT_NEAR(got.width(), want.width(), 1e-9);
    EXPECT_NEAR(got.height(), want.height(), 1e-9);
}

class ClassicRowTest : public TopicTest {
protected:
    void TearDown() override
    {
        // The screen's size is shared by the whole process and the layout test changes it, so it
        // is put back before the next test.
        ui::Screen::main().reset();
        TopicTest::TearDown();
    }
};

// Follows the row from top to bottom: each part's expected position is computed from the bottom
// edge of the part above it, so one wrong height shows up in everything below.
TEST_F(ClassicRowTest, LayoutOfTheRowAndItsPictureMosaic)
{
    const std::string longTitle(60, 'W');
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "一杯清茶\r\n";
    struct Case {
        const char* name;
        ui::Size screen;
        int pictures;
        std::string title, content;
        double p;
        // Picture views' frames in the area, hidden ones left out.
        std::vector<ui::Rect> mosaic;
    };
    // The picture area is 375 - 14 = 361 points wide and 120 high.
    const double a = 375 - 14, p = 120; // A and P on the default screen
    // With three or more pictures the first takes two thirds of the width left after a 2-point
    // gap, (361 - 2) / 3 * 2 = 239.33, and the other two share the remaining 119.67, each (120 -
    // 2) / 2 = 59 high. With two pictures, each is 179.5 wide and the second starts at 181.5.
    const double f = (a - 2) / 3 * 2, h = (p - 2) / 2;
    const std::vector<Case> cases{
        {"no pictures", {375, 667}, 0, "茶", "短", p, {}},
        {"one", {375, 667}, 1, "茶", "短", p, {{0, 0, a, p}}},
        {"two", {375, 667}, 2, "茶", "短", p, {{0, 0, (a - 2) / 2, p}, {(a - 2) / 2 + 2, 0, (a - 2) / 2, p}}},
        {"four", {375, 667}, 4, "茶", "短", p, {{0, 0, f, p}, {f + 2, 0, a - f - 2, h}, {f + 2, h + 2, a - f - 2, h}}},
        {"long title, long text", {375, 667}, 0, longTitle, longText, p, {}},
        {"larger screen", {414, 736}, 1, "茶", "短", 414.0 * 120 / 375, {{0, 0, 400, 414.0 * 120 / 375}}},
    };
    const double titleLine = lineHeight(ui::Font::boldSystemFont(18));
    const double textLine = lineHeight(ui::Font::systemFont(15));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the frame is computed, as the widths and the picture height follow
        // the screen: 414 points give 414 * 120 / 375 = 132.48.
        ui::Screen::main().configure(c.screen, 2);
        const double w = c.screen.width;
        ZTBaseCellFrame frame;
        frame.setTopicEntity(topic(c.pictures, c.title, c.content));
        EXPECT_DOUBLE_EQ(ZTBaseCellFrame::pictureHeight(), c.p);

        EXPECT_EQ(frame.titleLbFrame.origin, (ui::Point{8, 8}));
        // Leaves 8 points on both sides of the title inside the card: on 375 points the card is
        // 361 wide and the title at most 345.
        EXPECT_LE(frame.titleLbFrame.width(), w - 30);
        if (c.title == longTitle) {
            // More than two and a half lines means at least three, without depending on how
            // heights are rounded.
            EXPECT_GT(frame.titleLbFrame.height(), 2.5 * titleLine) << "wraps over every line it needs";
        }
        // Carries the bottom edge so far. Without pictures it stays at the title, and the text
        // moves up to 8 points below it with no gap left for the area.
        double y = frame.titleLbFrame.maxY();
        if (c.pictures > 0) {
            EXPECT_EQ(frame.imageViewListFrame, (ui::Rect{0.5, y + 8, w - 14, c.p}));
            y = frame.imageViewListFrame.maxY();
        }
        EXPECT_EQ(frame.detailsLbFrame.origin, (ui::Point{8, y + 8}));
        // The text is cut at three lines; the long text must also exceed two and a half, so it
        // really fills the third.
        EXPECT_LE(frame.detailsLbFrame.height(), 3 * textLine + 1e-6);
        if (c.content == longText) {
            EXPECT_GT(frame.detailsLbFrame.height(), 2.5 * textLine);
        }
        EXPECT_EQ(frame.homeDockFrame, (ui::Rect{0, frame.detailsLbFrame.maxY() + 8, w - 14, 20}));
        EXPECT_DOUBLE_EQ(frame.cellHeight, frame.homeDockFrame.maxY() + 15);

        // The cell gets a copy, so its views are compared with values it cannot have changed.
        auto shared = std::make_shared<ZTBaseCellFrame>(frame);
        ZTBaseCell cell(ui::TableViewCellStyle::Default, "BaseCell");
        cell.setCellFrame(shared);
        EXPECT_EQ(cell.titleLb()->frame(), frame.titleLbFrame);
        EXPECT_EQ(cell.detailsLb()->frame(), frame.detailsLbFrame);
        EXPECT_EQ(cell.homeDockView()->frame(), frame.homeDockFrame);
        EXPECT_EQ(cell.imageViewList()->isHidden(), c.pictures == 0);
        const auto& list = *cell.imageViewList();
        const std::vector<std::shared_ptr<ui::ImageView>> views{list.oneView(), list.twoView(), list.threeView()};
        for (std::size_t i = 0; i < views.size() && c.pictures > 0; ++i) {
            // Views beyond the expected frames must be hidden. Four pictures still list three
            // frames, as the fourth has no view of its own.
            EXPECT_EQ(views[i]->isHidden(), i >= c.mosaic.size()) << i;
            if (i < c.mosaic.size()) {
                expectNear(views[i]->frame(), c.mosaic[i]);
            }
        }
    }
}

TEST_F(ClassicRowTest, EmptyPictureListHidesEveryViewAndTheAreaTakesItsOwnSize)
{
    auto list = ZTImageViewList::make({10, 20, 5, 5});
    // Position is kept apart from half a point added to x, while the asked 5 x 5 is replaced by
    // 360 x 120.
    EXPECT_EQ(list->frame(), (ui::Rect{10.5, 20, 375 - 15, 120}));
    // Filled first and emptied after, so the checks prove that old pictures are removed and not
    // merely that a new list starts empty.
    list->setImages(topic(3)->images);
    list->setImages({});
    for (const auto& view : {list->oneView(), list->twoView(), list->threeView()}) {
        EXPECT_TRUE(view->isHidden());
        EXPECT_FALSE(view->image());
    }
}

TEST_F(ClassicRowTest, DockButtonsEndAtTheBaseWidthAndTheManageButtonStaysHidden)
{
    auto dock = ZTHomeDockView::make({3, 4, 10, 10});
    EXPECT_EQ(dock->frame(), (ui::Rect{3, 4, 361, 20})) << "the asked size is ignored";
    auto plain = std::make_shared<ZTHomeDockView>();
    EXPECT_EQ(plain->frame(), (ui::Rect{0, 0, 361, 20}));

    auto t = topic(0);
    t->creator->nick = std::string(40, 'M'); // far beyond 100 points
    // Called before the topic is set, to show that asking for the manage button does not make it
    // visible after the layout.
    dock->showManager();
    dock->setTopicEntity(t);
    EXPECT_FALSE(dock->postBtn()->isEnabled());
    EXPECT_TRUE(dock->managerBtn()->isHidden());

    // The buttons are laid out from the right edge leftwards: post, like, manage. Each is its
    // text's width plus 37, so a 40-point text in a post button ending at 361 would give 77 points
    // starting at 284. The hidden manage button still gets its frame.
    const auto check = [&](double right) {
        const double post = dockTextWidth("12345") + 37, like = dockTextWidth("8") + 37,
                     manage = dockTextWidth("管理") + 37;
        EXPECT_EQ(dock->postBtn()->frame(), (ui::Rect{right - post, 4, post, 20}));
        EXPECT_EQ(dock->likeBtn()->frame(), (ui::Rect{right - post - like, 4, like, 20}));
        EXPECT_EQ(dock->managerBtn()->frame(), (ui::Rect{right - post - like - manage, 4, manage, 20}));
        EXPECT_TRUE(dock->managerBtn()->isHidden());
    };
    check(361);
    EXPECT_EQ(dock->postBtn()->currentTitle(), "12345");
    EXPECT_EQ(dock->likeBtn()->currentTitle(), "8");

    const ui::Rect nick = dock->nickLabel()->frame();
    EXPECT_LE(nick.width(), 100) << "cut to 100 points";
    // The lower bound shows that the nick uses the room it is allowed and is not cut much shorter.
    EXPECT_GT(nick.width(), 90);
    EXPECT_EQ(nick.origin, (ui::Point{7, 7}));
    EXPECT_DOUBLE_EQ(dock->latestPostTimeLabel()->frame().minX(), nick.maxX() + 7);
    EXPECT_FALSE(dock->latestPostTimeLabel()->text().empty());

    dock->showManager();
    // Moving the right edge to 300 must shift all three buttons and leave their widths alone.
    dock->resetFrame(300);
    check(300);
    dock->hiddenLine();
    EXPECT_TRUE(dock->lineView()->isHidden());
}

TEST_F(ClassicRowTest, TheCardIsInsetWhateverFrameTheTableGives)
{
    ZTBaseCell cell(ui::TableViewCellStyle::Default, "BaseCell");
    for (const ui::Rect given : {ui::Rect{0, 0, 375, 100}, ui::Rect{40, 230, 200, 61}}) {
        // The table's x and width are ignored in favour of 7 and 361. The top moves down by 5 and
        // the height shrinks by 5, so the bottom stays: {40, 230, 200, 61} becomes {7, 235, 361,
        // 56}, ending at 291 both ways.
        cell.setFrame(given);
        EXPECT_EQ(cell.frame(), (ui::Rect{7, given.minY() + 5, 361, given.height() - 5}));
    }
    // The cell must refuse selection even when it is asked for directly.
    cell.setSelected(true, false);
    EXPECT_FALSE(cell.isSelected());
}

TEST_F(ClassicRowTest, ALikeInTheRowReachesEveryButtonOfTheRecord)
{
    bind();
    // The row and the detail dock below are given this same record, so a like made through one has
    // to show in both.
    auto t = topic(0);
    t->stat->like_count = 3;
    auto frame = std::make_shared<ZTBaseCellFrame>();
    frame->setTopicEntity(t);
    ZTBaseCell cell(ui::TableViewCellStyle::Default, "BaseCell");
    cell.setCellFrame(frame);
    auto detailDock = ZTDetailDock::initWithFrame({0, 0, 375, 49});
    detailDock->setTopicEntity(t);

    // The like button acts on touch down, not on release.
    cell.homeDockView()->likeBtn()->sendActions(ui::ControlEvent::TouchDown);
    settle();
    EXPECT_TRUE(t->is_liked);
    for (const auto& button : {cell.homeDockView()->likeBtn(), detailDock->likeBtn()}) {
        EXPECT_TRUE(button->isSelected());
        // One like on top of the 3 set above.
        EXPECT_EQ(button->currentTitle(), "4");
    }
}

TEST_F(ClassicRowTest, SnapshotOfRowsWithSandboxTopics)
{
    // The sandbox's sample times are rebased on the wall clock.
    clock().set(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
    std::vector<std::shared_ptr<ZTTopicEntity>> topics;
    bool done = false;
    ZTCommunityClient::requestForGetHomeHotTopicsWithIsHasBanner(
        false, 0, 20,
        [&](std::shared_ptr<ZTV2HomeEntity> home) {
            if (home)
                topics = home->topics;
            // Set even when no home record came, so the wait ends; the missing topics are then
            // caught by the check on the three slots.
            done = true;
        },
        [&](auto&&...) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));

    // One topic with three pictures or more, one with fewer, one without.
    std::vector<std::shared_ptr<ZTTopicEntity>> shown(3);
    for (const auto& t : topics) {
        const std::size_t n = t->images.size();
        // Slot 0 takes a topic with three or more pictures, slot 1 one with one or two, slot 2 one
        // with none. The first match in the server's order keeps the slot.
        auto& slot = shown[n >= 3 ? 0 : n > 0 ? 1 : 2];
        if (!slot)
            slot = t;
    }
    // The snapshot needs all three kinds, so a sandbox lacking one stops the test here before a
    // null topic is laid out.
    for (const auto& t : shown)
        ASSERT_TRUE(t);

    auto root = std::make_shared<BaseViewController>();
    window->setRootViewController(root);
    pump();
    root->view()->setBackgroundColor(ui::Color::rgb(238, 238, 238));
    double y = ui::Screen::kStatusBarHeight;
    std::vector<std::shared_ptr<ZTBaseCell>> cells;
    for (const auto& t : shown) {
        auto frame = std::make_shared<ZTBaseCellFrame>();
        frame->setTopicEntity(t);
        auto cell = std::make_shared<ZTBaseCell>(ui::TableViewCellStyle::Default, "BaseCell");
        cell->setCellFrame(frame);
        // Rows are placed by hand as a table would do it, each cellHeight tall; the cell then
        // insets itself, which leaves the gaps between cards.
        cell->setFrame({0, y, 375, frame->cellHeight});
        root->view()->addSubview(cell);
        cells.push_back(cell);
        y += frame->cellHeight;
    }
    // Downloads start when the cells get their topics, so the picture is taken after they have
    // ended.
    waitFor([] { return kit::ImageManager::shared().runningDownloads() == 0; });
    pump();
    window->layoutIfNeeded();
    auto image = render::renderScreen(2);
    topictest::keep(image, "classic_rows.png");
    ASSERT_TRUE(image);
}

} // namespace
