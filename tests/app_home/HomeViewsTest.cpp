// The home page's views on their own, on the four screen sizes they are
// drawn for: the nickname pop-up, the header and its rings, the blocks'
// heights, and the game tiles' masks.
#include "app/account/User.h"
#include "app/partner/home/ZTCollectionViewCell.h"
#include "app/partner/home/ZTHomeBaseView.h"
#include "app/partner/home/ZTHomeItem.h"
#include "app/partner/home/ZTPopView.h"
#include "app/shell/kit/ZTMasksView.h"

#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "tests/support/KeyWindow.h"
#include "tests/support/Snapshots.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds the home page's views directly and compares their frames, images and colours with figures
// held per screen size. useScreen() sets the screen and gives the test a fresh key window; a test
// then shows or adds a view, has it laid out and reads the result back. The pop-up and its mask
// are shared objects that outlive a single test, so TearDown() hides the pop-up before the window
// is dropped. Tables of rows carry the expected figures, and a trace tells which row failed.
struct ScreenCase {
    ui::Size size;
    double scale;
};
constexpr ScreenCase k480{{320, 480}, 2};
constexpr ScreenCase k568{{320, 568}, 2};
constexpr ScreenCase k667{{375, 667}, 2};
constexpr ScreenCase k736{{414, 736}, 3};

class HomeViewsTest : public pgtest::Test {
protected:
    // The screen first, then a key window of its size.
    void useScreen(const ScreenCase& screen)
    {
        // The old window goes before the screen changes, so no window made for the previous size
        // is still held when the new one is created.
        window.reset();
        ui::Screen::main().configure(screen.size, screen.scale);
        window = ui::Window::make();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion may leave the shared pop-up showing. Hiding it
        // while the window still exists keeps it from carrying over into the next test.
        ZTPopView::sharedPopView()->hidden();
        window.reset();
        pgtest::Test::TearDown();
    }

    // Looks only at the window's direct subviews and needs an exact class name, so a view nested
    // inside the pop-up is not counted.
    std::size_t countOnWindow(const char* className) const
    {
        return static_cast<std::size_t>(
            std::count_if(window->subviews().begin(), window->subviews().end(),
                          [className](const auto& view) { return std::string(view->className()) == className; }));
    }

    std::shared_ptr<ui::Window> window;
};

TEST_F(HomeViewsTest, PopUpFramesOnEveryScreen)
{
    // The panel is a square, centred across the screen, with its centre 30 points above the
    // middle. On 375 x 667 the side is 375 - 2 * 30 = 315 and the top is (667 - 315) / 2 - 30 =
    // 146. The widest screen has margins of 50 instead, which gives 414 - 100 = 314.
    struct Row {
        ScreenCase screen;
        ui::Rect panel;
        double titleTop;
        double captionLeft;
    } rows[] = {
        {k480, {30, 80, 260, 260}, 5, 5},
        {k568, {30, 124, 260, 260}, 10, 10},
        {k667, {30, 146, 315, 315}, 30, 20},
        {k736, {50, 181, 314, 314}, 30, 20},
    };
    for (const auto& row : rows) {
        // Two of the screens are 320 wide, so the trace needs the height as well: 320480 and
        // 320568 tell them apart.
        SCOPED_TRACE(row.screen.size.width * 1000 + row.screen.size.height);
        useScreen(row.screen);
        auto pop = ZTPopView::sharedPopView();
        // The message goes in before the show, because showing is what puts it into the text field
        // checked below.
        pop->setMessage("竹影清风");
        pop->showPopView();

        EXPECT_EQ(pop->frame(), window->bounds());
        EXPECT_EQ(pop->dimView()->frame(), ui::Screen::main().bounds());
        EXPECT_EQ(pop->dimView()->backgroundColor(), ui::Color::white(0.1, 0.1));
        EXPECT_EQ(pop->panel()->frame(), row.panel);
        const ui::Rect in = pop->innerPanel()->frame();
        // The inner panel leaves a 4 point border on each side, so a 260 point panel holds one of
        // 252. The frames of the labels, field and buttons below are measured against this inner
        // size.
        EXPECT_EQ(in, (ui::Rect{4, 4, row.panel.width() - 8, row.panel.height() - 8}));
        EXPECT_EQ(pop->innerPanel()->backgroundColor(), ui::Color::rgb(11, 11, 12));

        const ui::Rect title = pop->titleLabel()->frame();
        EXPECT_EQ(title.minY(), row.titleTop);
        EXPECT_DOUBLE_EQ(title.midX(), in.width() / 2);
        EXPECT_EQ(pop->titleLabel()->font().pointSize(), 30);
        EXPECT_EQ(pop->subtitleLabel()->frame().minY(), title.maxY());
        EXPECT_DOUBLE_EQ(pop->subtitleLabel()->frame().midX(), in.width() / 2);
        const ui::Rect caption = pop->captionLabel()->frame();
        EXPECT_EQ(caption.minX(), row.captionLeft);
        // The caption sits 10 points above the middle and its second line starts where it ends,
        // while the field is centred on the middle itself, so the two caption lines stand beside
        // the field.
        EXPECT_DOUBLE_EQ(caption.midY(), in.height() / 2 - 10);
        EXPECT_EQ(pop->subcaptionLabel()->frame().origin, (ui::Point{caption.minX(), caption.maxY()}));

        const ui::Rect field = pop->txtField()->frame();
        // The field takes what the caption leaves: it starts 5 points after the caption and stops
        // 10 before the inner edge. A wider caption therefore narrows the field, and the check for
        // at least 50 points guards the room left for typing.
        EXPECT_EQ(field.minX(), caption.maxX() + 5);
        EXPECT_EQ(field.maxX(), in.width() - 10);
        EXPECT_GE(field.width(), 50);
        EXPECT_EQ(field.height(), 30);
        EXPECT_DOUBLE_EQ(field.midY(), in.height() / 2);
        EXPECT_EQ(pop->txtField()->text(), "竹影清风");

        EXPECT_EQ(pop->cancelButton()->frame(), (ui::Rect{30, in.height() - 55, 70, 25}));
        // Both buttons keep 30 points from the side and the bottom. In a 252 point inner panel the
        // right one starts at 252 - 100 = 152 and ends at 222, and its bottom is 252 - 55 + 25 =
        // 222.
        EXPECT_EQ(pop->modifyButton()->frame(), (ui::Rect{in.width() - 100, in.height() - 55, 70, 25}));
        EXPECT_EQ(pop->cancelButton()->image(ui::ControlState::Normal).name(), "btn_cancle");
        EXPECT_EQ(pop->modifyButton()->image(ui::ControlState::Normal).name(), "btn_modify");
        if (row.screen.size.width == 375) {
            ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "nickname-popup.png"));
        }
        // The same shared pop-up is shown again on the next screen, so it has to leave this window
        // before useScreen() replaces it.
        pop->hidden();
    }
}

TEST_F(HomeViewsTest, ASecondShowLeavesOnePopUpOverOneMaskOnTop)
{
    useScreen(k667);
    auto pop = ZTPopView::sharedPopView();
    pop->setMessage("竹影清风");
    pop->showPopView();
    // A plain view is put over the pop-up between the two shows. Without it the order check below
    // would pass even if the second show left the views where they were.
    window->addSubview(ui::View::make({0, 0, 10, 10}));
    pop->setMessage("梅园");
    pop->showPopView();

    EXPECT_EQ(countOnWindow("ZTPopView"), 1u);
    EXPECT_EQ(countOnWindow("ZTMaskView"), 1u);
    const auto& on = window->subviews();
    // Asserted rather than expected, because size() - 2 on a shorter list would wrap round to a
    // huge index.
    ASSERT_GE(on.size(), 2u);
    EXPECT_EQ(on.back(), pop);
    EXPECT_EQ(on[on.size() - 2], ZTMaskView::shareMasksView());
    EXPECT_EQ(ZTMaskView::shareMasksView()->frame(), ui::Screen::main().bounds());
    // One field, showing the latest message.
    std::size_t fields = 0;
    // The lambda calls itself to reach nested views, which needs a named std::function captured by
    // reference. Finding a single field shows that the second show did not build another set of
    // controls inside the panel.
    std::function<void(const ui::View&)> walk = [&](const ui::View& view) {
        for (const auto& sub : view.subviews()) {
            fields += std::string(sub->className()) == "TextField";
            walk(*sub);
        }
    };
    walk(*pop);
    EXPECT_EQ(fields, 1u);
    EXPECT_EQ(pop->txtField()->text(), "梅园");
}

TEST_F(HomeViewsTest, BothButtonsCloseAndNothingIsKept)
{
    useScreen(k667);
    // A known nickname is archived first, so that reading the archive back after a button press
    // shows whether the typed text was stored.
    auto user = User::defauleUser();
    user->userNick = "竹影清风";
    ASSERT_TRUE(user->archive());
    auto pop = ZTPopView::sharedPopView();

    // Pointers to the two accessors let one body cover both buttons. They go through the same
    // steps, since modifying has no more effect here than cancelling: both only close the pop-up.
    for (const auto button : {&ZTPopView::modifyButton, &ZTPopView::cancelButton}) {
        // Clearing the message first proves that a missing one gives an empty field. It also wipes
        // what the previous round left in the shared pop-up.
        pop->setMessage(std::nullopt);
        pop->showPopView();
        EXPECT_EQ(pop->txtField()->text(), "");
        pop->setMessage("竹影清风");
        pop->showPopView();
        pop->txtField()->setText("新的昵称");
        ((*pop).*button)()->sendActions(ui::ControlEvent::TouchUpInside);
        EXPECT_EQ(countOnWindow("ZTPopView"), 0u);
        EXPECT_EQ(countOnWindow("ZTMaskView"), 0u);
        EXPECT_EQ(net::runningTaskCount(), 0u);
        // The user is read back from the archive, so a nickname written to storage would show up
        // here even if the pop-up itself had forgotten it.
        EXPECT_EQ(User::defauleUser()->unarchiverUserInfo()->userNick, "竹影清风");
        // The next show starts from the message, not from what was typed.
        pop->showPopView();
        EXPECT_EQ(pop->txtField()->text(), "竹影清风");
        pop->hidden();
    }
}

TEST_F(HomeViewsTest, HeaderAndRingsPerScreen)
{
    struct Row {
        ScreenCase screen;
        double header;
        double ring;
    } rows[] = {{k480, 160, 80}, {k568, 200, 100}, {k667, 250, 120}, {k736, 300, 120}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.screen.size.height);
        useScreen(row.screen);
        const double W = row.screen.size.width;
        // The page starts 64 points down the window and is shorter by the same amount. The frames
        // checked below are relative to their own parents, which is why the scroll view starts at
        // 0 and not at 64.
        auto page = std::make_shared<ZTHomeBaseView>(ui::Rect{0, 64, W, row.screen.size.height - 64});
        window->addSubview(page);
        page->usernameLabel()->setText("竹影清风");
        // Laid out after the nickname is set, so that the label's frame is worked out for this
        // text.
        page->relayout();

        EXPECT_EQ(page->scrollView()->frame(), (ui::Rect{0, 0, W, row.screen.size.height - 64}));
        EXPECT_EQ(page->topView()->frame(), (ui::Rect{0, 0, W, row.header}));
        // The cover leaves 10 points of the header free above and below, hence the header's height
        // less 20.
        EXPECT_EQ(page->coverView()->frame(), (ui::Rect{0, 10, W, row.header - 20}));
        const ui::Rect outer = page->outerRing()->frame();
        EXPECT_EQ(outer.size, (ui::Size{row.ring, row.ring}));
        EXPECT_EQ(page->outerRing()->layer().cornerRadius, row.ring / 2);
        // The rings' centre lies 20 points above the middle of the cover. With a 250 point header
        // the cover is 230 high, so the centre is at 115 - 20 = 95 and the 120 point ring runs
        // from 35 to 155.
        EXPECT_EQ(outer.center(), (ui::Point{W / 2, (row.header - 20) / 2 - 20}));
        // Each inner circle is inset from the outer ring, and its corner radius shrinks by the
        // same amount, which keeps all of them round and concentric. For a 120 point ring the
        // radii are 60, 58, 55 and 53.
        EXPECT_EQ(page->middleRing()->frame(), outer.insetBy(2, 2));
        EXPECT_EQ(page->middleRing()->layer().cornerRadius, row.ring / 2 - 2);
        EXPECT_EQ(page->innerRing()->frame(), outer.insetBy(5, 5));
        EXPECT_EQ(page->innerRing()->layer().cornerRadius, row.ring / 2 - 5);
        EXPECT_EQ(page->avatarImageView()->frame(), outer.insetBy(7, 7));
        EXPECT_EQ(page->avatarImageView()->layer().cornerRadius, row.ring / 2 - 7);
        EXPECT_EQ(page->usernameLabel()->frame().minY(), outer.maxY() + 17);
        EXPECT_DOUBLE_EQ(page->usernameLabel()->frame().midX(), W / 2);
        // Blocks 3 apart under the header, the grid under them, the content ending with it.
        EXPECT_EQ(page->bbsItem()->frame().minY(), row.header + 3);
        EXPECT_EQ(page->conceptItem()->frame().minY(), page->bbsItem()->frame().maxY() + 3);
        EXPECT_EQ(page->newsfeedItem()->frame().minY(), page->conceptItem()->frame().maxY() + 3);
        EXPECT_EQ(page->collectionView()->frame().minY(), page->newsfeedItem()->frame().maxY() + 3);
        // The content height is the bottom of the grid, so a taller block pushes the grid down and
        // lengthens the scrolling area with it.
        EXPECT_EQ(page->scrollView()->contentSize().height, page->collectionView()->frame().maxY());
        page->removeFromSuperview();
    }
}

TEST_F(HomeViewsTest, ALongNicknameStaysOnOneCentredLine)
{
    useScreen(k568);
    auto page = std::make_shared<ZTHomeBaseView>(ui::Rect{0, 64, 320, 504});
    window->addSubview(page);
    page->usernameLabel()->setText("一个非常非常非常非常非常非常长的社区昵称");
    page->relayout();
    // The nickname is too long for the line, so the label stops at its widest, 320 - 88 = 232
    // points. Being centred, it keeps 44 points free on either side.
    EXPECT_EQ(page->usernameLabel()->frame().width(), 320 - 88);
    EXPECT_DOUBLE_EQ(page->usernameLabel()->frame().midX(), 160);
    EXPECT_EQ(page->usernameLabel()->numberOfLines(), 1);
}

TEST_F(HomeViewsTest, BlockHeightCountsAtMostTwoLinesOfText)
{
    useScreen(k667);
    // The width used for the height is the 375 point screen less 20. It is a float so that the
    // expected value goes through the same kind of rounding as the item's height.
    const float D = 355;
    const ui::Font font = ui::Font::systemFont(14);
    const double line = ui::measureText("墨", font).height;
    struct Row {
        const char* text;
        int lines;
    } rows[] = {
        {"", 0},
        {"墨维 × 岱澜 联动开启", 1},
        {"第一行的文字写得足够长，长到在这块内容的宽度里放不下，于是折到第二行去，第二行也写满了之后还要再折到第三行，"
         "第三行的文字不会计入高度。",
         2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // The height is a picture of 8 / 27 of the width, the text rounded up to whole points, and
        // 35 points of fixed space. Empty text on this screen gives 355 * 8 / 27 + 35, about
        // 140.2. The last row would need more than two lines but is counted as two.
        const float expected = D * 8 / 27 + std::ceil(static_cast<float>(line * row.lines)) + 35;
        EXPECT_FLOAT_EQ(ZTHomeItem::contentHeight(row.text), expected);
        auto item = std::make_shared<ZTHomeItem>();
        // An item has no height until a text is set. Setting an empty text is enough to give it
        // one, as the first row shows.
        EXPECT_EQ(item->itemHeight(), 0);
        item->setDetailText(row.text);
        EXPECT_FLOAT_EQ(item->itemHeight(), expected);
    }
}

TEST_F(HomeViewsTest, ABlockLaysOutItsPictureAndTwoLinesOfDetail)
{
    useScreen(k667);
    auto page = std::make_shared<ZTHomeBaseView>(ui::Rect{0, 64, 375, 603});
    window->addSubview(page);
    auto& item = *page->conceptItem();
    EXPECT_EQ(item.titleImageView()->image().name(), "home_concept_title.jpg");
    EXPECT_EQ(item.contentImageView()->image().name(), "home_default.jpg");
    item.setDetailText("第一行的文字写得足够长，长到在这块内容的宽度里放不下，于是折到第二行去，第二行也写满了之后还要"
                       "再折到第三行，第三行的文字不会显示出来。");
    page->relayout();
    // The picture's width is the 375 point screen less 20 on either side. At 8 / 27 of that it is
    // about 99.3 high, so it ends near 123.3 and the detail text starts 6 points lower.
    const double B = 335;
    EXPECT_EQ(item.titleImageView()->frame(), (ui::Rect{20, 5, B, 15}));
    const ui::Rect picture = item.contentImageView()->frame();
    EXPECT_DOUBLE_EQ(picture.minX(), 20);
    EXPECT_DOUBLE_EQ(picture.minY(), 24);
    EXPECT_EQ(picture.size, (ui::Size{B, B * 8 / 27}));
    const ui::Rect detail = item.detailLabel()->frame();
    const double twoLines = 2 * ui::measureText("墨", ui::Font::systemFont(12)).height;
    EXPECT_DOUBLE_EQ(detail.minY(), picture.maxY() + 6);
    // Compared with a tolerance of half a point, because the label's height may be rounded
    // differently from two separately measured lines.
    EXPECT_NEAR(detail.height(), twoLines, 0.5);
    EXPECT_DOUBLE_EQ(item.frame().height(), detail.maxY() + 5);
    // An address that cannot load keeps the placeholder.
    item.setContentImage(std::nullopt);
    EXPECT_EQ(item.contentImageView()->image().name(), "home_default.jpg");
}

TEST_F(HomeViewsTest, TileMasksAndIconWidths)
{
    struct Screen {
        ScreenCase screen;
        double icon;
    } screens[] = {{k480, 67}, {k568, 75}, {k667, 77}, {k736, 77}};
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen.size.height);
        useScreen(s.screen);
        auto tile = std::make_shared<ZTCollectionViewCell>(ui::Rect{0, 0, 100, 120});
        tile->layoutIfNeeded();
        // The icon is centred across a 100 point tile and touches its top: an icon of 67 starts at
        // 50 - 33.5 = 16.5.
        EXPECT_EQ(tile->iconImageView()->frame(), (ui::Rect{50 - s.icon / 2, 0, s.icon, s.icon}));
        EXPECT_EQ(tile->iconImageView()->layer().cornerRadius, 20);
    }

    useScreen(k667);
    auto shared = std::make_shared<ZTCollectionViewCell>(ui::Rect{0, 0, 125, 144});
    auto& tile = *shared;
    tile.setData("青石纪");
    // A tile that never had a mask has none to hide.
    tile.setMasksViewHidden();
    EXPECT_FALSE(tile.maskView());
    EXPECT_EQ(tile.gameNameLbl()->textColor(), ui::Color::white());

    // Grey, yet read on the dark grid.
    const ui::Color dimmed = ui::Color::rgb(160, 160, 160);
    // A negative plus stands for an installed game and calls setMasksViewHidden(); 1 and 0 choose
    // between the two masks. The installed row leaves image, background and mode empty, since the
    // loop moves on before reading them.
    struct Mask {
        const char* name;
        int plus; // -1: no mask
        const char* image;
        ui::Color background;
        ui::ContentMode mode;
        ui::Color nameColour;
    } masks[] = {
        {"plus", 1, "morvex_plus", ui::Color::black().withAlpha(0.7), ui::ContentMode::Center, dimmed},
        {"coming", 0, "morvex_coming", ui::Color::clear(), ui::ContentMode::ScaleAspectFill, dimmed},
        {"installed", -1, nullptr, {}, {}, ui::Color::white()},
        {"plus again", 1, "morvex_plus", ui::Color::black().withAlpha(0.7), ui::ContentMode::Center, dimmed},
    };
    // One tile through every state, as a reused tile goes.
    for (const auto& m : masks) {
        SCOPED_TRACE(m.name);
        if (m.plus < 0)
            tile.setMasksViewHidden();
        else
            tile.addPlusMask(m.plus == 1);
        tile.layoutIfNeeded();
        // The mask view must still exist in the installed state: it is hidden, not removed, and
        // the row after it shows the mask coming back with the right picture.
        ASSERT_TRUE(tile.maskView());
        EXPECT_EQ(tile.gameNameLbl()->textColor(), m.nameColour);
        EXPECT_EQ(tile.maskView()->isHidden(), m.plus < 0);
        EXPECT_EQ(tile.maskImageView()->isHidden(), m.plus < 0);
        if (m.plus < 0)
            continue;
        EXPECT_EQ(tile.maskView()->superviewPointer(), &tile);
        EXPECT_EQ(tile.subviews().back(), tile.maskView());
        EXPECT_EQ(tile.maskView()->frame(), tile.bounds());
        EXPECT_EQ(tile.maskImageView()->image().name(), m.image);
        EXPECT_EQ(tile.maskImageView()->backgroundColor(), m.background);
        EXPECT_EQ(tile.maskImageView()->contentMode(), m.mode);
        // The mask view covers the whole tile, but its picture covers only the icon and takes the
        // same corner radius, so the name under the icon stays readable and is dimmed by its text
        // colour instead.
        EXPECT_EQ(tile.maskImageView()->frame(), tile.iconImageView()->frame());
        EXPECT_EQ(tile.maskImageView()->layer().cornerRadius, 20);
    }
    EXPECT_EQ(tile.gameNameLbl()->frame().minY(), tile.iconImageView()->frame().maxY() + 5);
    EXPECT_DOUBLE_EQ(tile.gameNameLbl()->frame().midX(), 62.5);
}

} // namespace
