// The store pieces that store views embed: tile and favourite-row layouts,
// the rating dock, the shake card, the category grid, the section head and
// the recommended-report row, with goods and categories of the sandbox.
#include "app/service/entity/ZTGoodsStat.h"
#include "app/service/entity/ZTStoreCategoryDetailEntity.h"
#include "app/service/entity/ZTStoreCategoryEntity.h"
#include "app/service/entity/ZTStoreHomeEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/service/entity/ZTTopicStatEntity.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/StoreScreens.h"
#include "app/store/ZTCollectedCellFrame.h"
#include "app/store/ZTCountDown.h"
#include "app/store/ZTGoodsDockView.h"
#include "app/store/ZTGoodsItemFrame.h"
#include "app/store/ZTPavixRecomCell.h"
#include "app/store/ZTShakeResult.h"
#include "app/store/ZTSquareTopDock.h"
#include "app/store/ZTStoreCellCategory.h"
#include "app/store/lists/ZTGoodsListVC.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "tests/app_store/StoreTestSupport.h"

#include <cstdlib>

namespace {

using namespace storetest;

// Fixture for the pieces that need no whole store screen. Its loaders wait for the sandbox's
// answer, so a test body can read straight through; a test that pushes pages calls stackWithScreen
// first, because screen is null until then.
class StorePiecesTest : public StoreTest {
protected:
    // Loads one goods record and waits until the request has ended with a record or an error. The
    // checks are expectations, since a function that returns a value cannot use the fatal kind;
    // after a failed load the caller gets null, and the id in the message tells which goods it
    // was.
    std::shared_ptr<ZTInnerGoodsEntity> goods(const std::string& id)
    {
        // Shared with both callbacks and the wait condition, so the result holder lives as long as
        // one of them still refers to it.
        auto got = std::make_shared<Got<ZTInnerGoodsEntity>>();
        ZTStoreClient::requestForGetGoodsInfoWithGoodsId(id, onRecord(got), onError(got));
        EXPECT_TRUE(waitFor([got] { return got->done(); }));
        EXPECT_TRUE(got->record) << id;
        return got->record;
    }
    // Flattens the home record's navigation details into plain categories in their order. Null
    // details and details without a category are left out, and a failed load gives an empty list,
    // so callers check the size before they index.
    std::vector<std::shared_ptr<ZTStoreCategoryEntity>> categories()
    {
        auto got = std::make_shared<Got<ZTStoreHomeEntity>>();
        ZTStoreClient::requestForGetStoreHomeInfo(onRecord(got), onError(got));
        EXPECT_TRUE(waitFor([got] { return got->done(); }));
        std::vector<std::shared_ptr<ZTStoreCategoryEntity>> out;
        if (got->record)
            for (const auto& detail : got->record->navigation_details)
                if (detail && detail->navigation)
                    out.push_back(detail->navigation);
        return out;
    }
    // A stack in the key window with one screen, the parent of the piece.
    std::shared_ptr<ui::NavigationController> stackWithScreen()
    {
        // Kept in the fixture as well as in the stack, because the tests hand the same screen to
        // the pieces as their parent and add subviews to its view.
        screen = std::make_shared<BaseViewController>();
        auto nav = ui::NavigationController::withRoot<ui::NavigationController>(screen);
        window->setRootViewController(nav);
        pump();
        return nav;
    }
    // The environment variable lets the pictures be kept in a folder of choice; without it they go
    // to the test's home directory.
    std::filesystem::path snapshotDir() const
    {
        if (const char* keep = std::getenv("PLUMGROVE_SNAPSHOT_DIR"))
            return keep;
        return home();
    }
    // Renders the view to a PNG and fails with the renderer's message when that is not possible.
    // The picture is not compared with a stored one, so a change in looks does not fail the test
    // here.
    void snapshot(ui::View& view, const std::string& name)
    {
        std::string error;
        EXPECT_TRUE(render::snapshotView(view, snapshotDir() / name, &error)) << error;
    }

    std::shared_ptr<BaseViewController> screen;
};

TEST_F(StorePiecesTest, ATileIsLaidOutFromTheApplicationFrame)
{
    auto record = goods("g1001");
    // At a height of 640 the layout's vertical scale is 1, so the numbers below are the unscaled
    // design sizes.
    ui::Screen::main().configure({360, 660}, 2); // an application frame of 360 x 640
    ZTGoodsItemFrame tile;
    tile.setGoodsEntity(record);
    // A tile is half the screen wide, 180. The card keeps a full margin of 12 on the left and half
    // of it on the right, 180 - 12 - 6 = 162, and a margin of 12 above, 244 - 12 = 232.
    EXPECT_EQ(tile.backViewFrame, (ui::Rect{12, 12, 162, 232}));
    // Relative to the card, not the tile: the picture is centred in it, (162 - 130) / 2 = 16.
    EXPECT_EQ(tile.iconViewFrame, (ui::Rect{16, 16, 130, 130}));
    // The name starts 12 below the picture, 16 + 130 + 12 = 158, and has 9 on either side, which
    // leaves 144 of the card's 162.
    EXPECT_EQ(tile.nameLabelFrame.origin, (ui::Point{9, 158}));
    EXPECT_DOUBLE_EQ(tile.nameLabelFrame.width(), 162 - 18);
    // Room for two lines is reserved whatever the length of the name, so prices line up across a
    // row.
    EXPECT_DOUBLE_EQ(tile.nameLabelFrame.height(), 2 * ui::Font::systemFont(12).lineHeight());
    EXPECT_EQ(tile.itemSize, (ui::Size{180, 244}));
    EXPECT_EQ(tile.padding_left, 12);
    const auto font11 = ui::Font::systemFont(11);
    EXPECT_DOUBLE_EQ(tile.priceLabelFrame.y(), tile.nameLabelFrame.maxY() + 12);
    EXPECT_NEAR(tile.priceLabelFrame.width(), font11.widthOf(ZTGoodsItemFrame::priceText(record->price)), 0.5);
    // The sales figure is placed by its right edge: half the tile plus half the picture, 90 + 65 =
    // 155.
    EXPECT_DOUBLE_EQ(tile.monthSaleFrame.maxX(), (180 + 130) / 2.0);
    EXPECT_DOUBLE_EQ(tile.monthSaleFrame.y(), tile.priceLabelFrame.y());

    ui::Screen::main().configure({375, 667}, 2);
    // The sizes are worked out when the goods are set, so the same record must be set again after
    // the screen has changed; the old frames would stay otherwise.
    tile.setGoodsEntity(record);
    // Two scales meet in this layout. Margins and picture follow the height of the application
    // frame, 647 / 640, so 12 becomes about 12.13 and 130 about 131.42, while the tile's own
    // height follows the width, 375 / 360, so 244 becomes about 254.17.
    const float p = static_cast<float>(12 * 647.0 / 640);
    const float D = static_cast<float>(130 * 647.0 / 640);
    const float B = static_cast<float>(244 * 375.0 / 360);
    // Single-precision values, worked in single precision as the layout does.
    const float backWidth = 187.5f - p - p / 2;
    EXPECT_EQ(tile.backViewFrame, (ui::Rect{p, p, backWidth, B - p}));
    EXPECT_DOUBLE_EQ(tile.iconViewFrame.width(), D);
    EXPECT_DOUBLE_EQ(tile.iconViewFrame.x(), (tile.backViewFrame.width() - D) / 2);
    EXPECT_DOUBLE_EQ(tile.monthSaleFrame.maxX(), (187.5 + D) / 2);
    EXPECT_EQ(tile.itemSize, (ui::Size{187.5, B}));

    // The right tile is set first on purpose: the row has to stay at height 0 until the left one
    // arrives, and the left one must not displace the right.
    ZTGoodsCategoryCellFrame row;
    auto right = std::make_shared<ZTGoodsItemFrame>();
    row.setRightItemFrame(right);
    EXPECT_EQ(row.cellHeight, 0) << "only the left tile gives the height";
    // A copy of the measured tile, so the row takes over the height B that was checked above.
    row.setLeftItemFrame(std::make_shared<ZTGoodsItemFrame>(tile));
    EXPECT_EQ(row.cellHeight, B);
    EXPECT_EQ(row.rightItemFrame(), right);

    EXPECT_EQ(ZTGoodsItemFrame::priceText(12.5f), "￥12.50");
    // The nearest float to 19.9 lies slightly below it, so this fails if the price is cut off
    // after two decimals, which would read 19.89, instead of rounded.
    EXPECT_EQ(ZTGoodsItemFrame::priceText(19.9f), "￥19.90");
    EXPECT_EQ(ZTGoodsItemFrame::monthSaleText(321), "月销量 321");
}

TEST_F(StorePiecesTest, AFavouriteRowHasANormalAndAnEditLayout)
{
    auto record = goods("g1001");
    record->stat = std::make_shared<ZTGoodsStat>();
    // Any score above zero gives the full width of five star slots; 4.2 shows that the frame does
    // not shrink with the score.
    record->stat->avg_score = 4.2f;
    ZTCollectedCellFrame row;
    row.setGoodsEntity(record);
    const double star = ZTCommonMethod::imageNamed("zt_goods_star_10").size().width;
    // Fatal, because the star frames below are worked out from this width and a changed picture
    // would make their failures hard to read.
    ASSERT_EQ(star, 12) << "one star slot";
    const auto buy = ZTCommonMethod::imageNamed("zt_goods_gotobuy").size();
    struct Layout {
        ZTCollectedCellFrame& (ZTCollectedCellFrame::*variant)();
        double iconX;
        double textWidth;
    };
    // Edit mode moves the picture and the texts 40 to the right to make room for the mark and
    // takes the same 40 off the text width. The right edge of the texts stays put: 6 + 61 + 150
    // and 46 + 61 + 110 are both 217.
    for (const auto& layout : {Layout{&ZTCollectedCellFrame::cellNoEdting, 6, 150},
                               Layout{&ZTCollectedCellFrame::cellEditing, 46, 110}}) {
        SCOPED_TRACE(layout.iconX);
        // The layout methods change the row in place and return it, so the address must be that of
        // the row itself and not of a copy.
        EXPECT_EQ(&(row.*layout.variant)(), &row);
        EXPECT_EQ(row.iconViewFrame, (ui::Rect{layout.iconX, 6, 53, 53}));
        EXPECT_EQ(row.nameLabelFrame, (ui::Rect{layout.iconX + 61, 6, layout.textWidth,
                                                ui::Font::systemFont(14).lineHeight()}));
        EXPECT_EQ(row.priceLabelFrame, (ui::Rect{layout.iconX + 61, row.nameLabelFrame.maxY() + 4, layout.textWidth,
                                                 ui::Font::systemFont(16).lineHeight()}));
        // Each line hangs 4 below the one above it, so a change of font size moves everything
        // under it and may raise the row's height.
        EXPECT_EQ(row.starViewFrame, (ui::Rect{layout.iconX + 61, row.priceLabelFrame.maxY() + 4, 5 * star, 12}));
        // 65 high, or more where the stars' line would run past that.
        EXPECT_EQ(row.cellHeight, std::max(65.0, row.starViewFrame.maxY() + 6));
        // The button keeps its place from the right edge in both layouts; it moves vertically when
        // the row grows, because it is centred in the final height.
        EXPECT_EQ(row.buyButtonFrame,
                  (ui::Rect{375 - 6 - buy.width, (row.cellHeight - buy.height) / 2, buy.width, buy.height}));
    }
    // The goods are not set again: choosing a layout reads the score from the shared record anew.
    // With a score of 0 the star frame loses its width.
    record->stat->avg_score = 0;
    row.cellNoEdting();
    EXPECT_EQ(row.starViewFrame.width(), 0);
}

TEST_F(StorePiecesTest, TheRatingDockShowsCountStarsAndScoreOrNoScoreYet)
{
    auto record = goods("g1001");
    record->stat = std::make_shared<ZTGoodsStat>();
    auto dock = ZTGoodsDockView::make({0, 0, 200, 20});
    const double L10 = ui::Font::systemFont(10).lineHeight();
    // Half the difference between the lines of the large score and the small count. The score and
    // the stars are lowered by this much when a score is shown, while the unrated text is centred
    // without it.
    const double d = (ui::Font::systemFont(14).lineHeight() - L10) / 2;
    const float g = static_cast<float>(6.0 / 640 * 647);

    // Nobody rated yet.
    dock->setGoods(record);
    EXPECT_EQ(dock->scoreNumber()->text(), "尚未评分");
    // The left edge of the unrated label comes from the width of the zero-count text, not from
    // that of the words it shows.
    const double cw = ui::Font::systemFont(10).widthOf("(0人评分)");
    EXPECT_NEAR(dock->scoreNumber()->frame().x(), 200 - cw, 0.5);
    EXPECT_DOUBLE_EQ(dock->scoreNumber()->frame().y(), (20 - L10) / 2);
    EXPECT_TRUE(dock->starView()->image().isNull());
    EXPECT_EQ(dock->scoreLabel()->text(), "");
    snapshot(*dock, "rating-dock-unrated.png");

    record->stat->avg_score = 4.5f;
    record->stat->score_count = 12;
    // A new dock, so that nothing placed by the unrated fill can satisfy the checks of the rated
    // one.
    dock = ZTGoodsDockView::make({0, 0, 200, 20});
    dock->setGoods(record);
    EXPECT_EQ(dock->goods(), record);
    EXPECT_EQ(dock->scoreLabel()->text(), "4.5");
    EXPECT_EQ(dock->scoreNumber()->text(), "(12人评分)");
    // The rated dock is built from right to left: the score ends at the right edge, the stars end
    // one gap before it and the count one gap before the stars. A wider score therefore pushes the
    // other two to the left.
    EXPECT_DOUBLE_EQ(dock->scoreLabel()->frame().maxX(), 200);
    EXPECT_DOUBLE_EQ(dock->scoreLabel()->frame().y(), (20 - L10) / 2 + d);
    const auto stars = ZTCommonMethod::imageWithScore(4.5f).size();
    EXPECT_EQ(dock->starView()->frame(), (ui::Rect{dock->scoreLabel()->frame().x() - g - stars.width,
                                                   (20 - stars.height) / 2 + d, stars.width, stars.height}));
    EXPECT_DOUBLE_EQ(dock->scoreNumber()->frame().maxX(), dock->starView()->frame().x() - g);
    snapshot(*dock, "rating-dock.png");
}

TEST_F(StorePiecesTest, TheShakeCardShowsItsGoodsAndOpensThePageOfItsPlatform)
{
    auto nav = stackWithScreen();
    auto card = ZTShakeResult::make();
    // The height fits the picture of 45 with 5 above and below it.
    card->setFrame({0, 100, 375, 55});
    card->setParentVC(screen);
    screen->view()->addSubview(card);
    auto record = goods("g1001");
    record->price = 12.5f;
    card->setGoodsEntity(record);
    EXPECT_EQ(card->priceLabel()->text(), "￥12.50");
    EXPECT_EQ(card->nameLabel()->text(), record->name.value_or(""));
    EXPECT_EQ(card->iconView()->frame(), (ui::Rect{5, 5, 45, 45}));
    EXPECT_EQ(card->nameLabel()->frame().x(), 56);
    const auto arrow = card->arrowView()->image().size();
    EXPECT_EQ(card->arrowView()->frame(), (ui::Rect{375 - 20 - arrow.width, (55 - arrow.height) / 2, arrow.width,
                                                    arrow.height}));
    // Pictures load in the background; the snapshot waits for the running requests and one more
    // pass of the loop, so that it does not depend on how fast they arrive.
    ASSERT_TRUE(waitFor([] { return net::runningTaskCount() == 0; }));
    pump();
    snapshot(*card, "shake-card.png");

    struct Case {
        int platform;
        std::string opened;
    };
    // Platform 2 opens the store's own page and 1 the other goods page. The values 0 and 3, on
    // either side of these, must leave the stack at its one screen.
    for (const auto& c : {Case{2, "ZTStoreGoodsInfoVC"}, Case{1, "ZTGoodsInfoVC"}, Case{0, ""}, Case{3, ""}}) {
        SCOPED_TRACE(c.platform);
        // A separate object for each case, so that comparing pointers shows that the page got the
        // goods set last and not those of an earlier fill.
        auto other = std::make_shared<ZTInnerGoodsEntity>(*record);
        other->platform = c.platform;
        other->id = "g" + std::to_string(c.platform);
        card->setGoodsEntity(other);
        card->showDetailGoods();
        // Gives the push time on the manual clock before the stack is looked at; when nothing
        // should open, it also leaves time for a late push to show.
        advance(1);
        if (c.opened.empty()) {
            EXPECT_EQ(nav->viewControllers().size(), 1u);
            continue;
        }
        ASSERT_EQ(nav->viewControllers().size(), 2u);
        auto page = storetest::goodsPageOf(nav->topViewController());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->name, c.opened);
        EXPECT_EQ(page->goods, other) << "the latest result opens";
        // Back to one screen without an animation, because each case counts the stack from there.
        nav->popViewController(false);
    }

    // Goods without pictures keep the placeholder.
    auto bare = std::make_shared<ZTInnerGoodsEntity>(*record);
    // Clearing the list of the copy leaves the pictures of the first record as they are.
    bare->images.clear();
    card->setGoodsEntity(bare);
    EXPECT_FALSE(card->iconView()->image().isNull());
}

TEST_F(StorePiecesTest, TheCategoryGridIsBuiltOnceInRowsOfThree)
{
    auto nav = stackWithScreen();
    auto sandboxCategories = categories();
    // Fatal, since entries 0 and 1 are used by index further down.
    ASSERT_EQ(sandboxCategories.size(), 3u);
    auto list = sandboxCategories;
    // Two made-up categories bring the list to five, so the second row is incomplete, and their
    // ids have no bundled icon.
    for (int i = 0; i < 2; ++i) {
        auto extra = std::make_shared<ZTStoreCategoryEntity>();
        extra->id = "x" + std::to_string(i);
        extra->name = "更多" + std::to_string(i);
        list.push_back(extra);
    }
    auto grid = ZTStoreCellCategory::make();
    // Two rows fill this height exactly: the second starts at 44 + 1 + 1 = 46 and is 44 high.
    grid->setFrame({0, 0, 375, 90});
    grid->setParentVC(screen);

    // The empty list comes first to show that it does not count as the one build; the list after
    // it must still create the buttons.
    grid->setCategorys({});
    EXPECT_TRUE(grid->buttons().empty()) << "an empty list builds nothing";
    grid->setCategorys(list);
    ASSERT_EQ(grid->buttons().size(), 5u);
    const float w = 106, h = 44;
    for (std::size_t j = 0; j < 5; ++j) {
        SCOPED_TRACE(j);
        // Divided as integers before the cast, so buttons 0 to 2 give row 0 and buttons 3 and 4
        // row 1. Button 4, for example, stands at x = 107 and y = 46.
        const double row = static_cast<double>(j / 3);
        EXPECT_EQ(grid->buttons()[j]->frame(), (ui::Rect{(w + 1) * static_cast<double>(j % 3), h * row + row + 1, w, h}));
        EXPECT_EQ(grid->buttons()[j]->tag(), static_cast<int>(j));
    }
    EXPECT_EQ(grid->buttons()[0]->currentTitle(), sandboxCategories[0]->name);
    const auto icons = ZTStoreCellCategory::iconsFor("n1");
    ASSERT_TRUE(icons);
    EXPECT_EQ(icons->normal, "zt_store_category_icon_n1");
    EXPECT_EQ(icons->highlighted, "zt_store_category_icon_n1_s");
    EXPECT_FALSE(grid->buttons()[0]->image(ui::ControlState::Normal).isNull());
    EXPECT_TRUE(grid->buttons()[3]->image(ui::ControlState::Normal).isNull()) << "no bundled icon for x0";
    EXPECT_FALSE(ZTStoreCellCategory::iconsFor("x0"));

    // A copy of the pointers; equal vectors later mean the very same button objects, not just the
    // same number of them.
    const auto first = grid->buttons();
    grid->setCategorys(sandboxCategories);
    EXPECT_EQ(grid->buttons(), first) << "a second list does not rebuild the grid";
    snapshot(*grid, "category-grid.png");

    // Button 1 stands for the same category in both lists, so the expected page does not depend on
    // which of them the grid kept.
    grid->buttons()[1]->sendActions(ui::ControlEvent::TouchUpInside);
    advance(1);
    auto opened = std::dynamic_pointer_cast<ZTGoodsListVC>(nav->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->category(), sandboxCategories[1]);
    EXPECT_EQ(opened->navigationId(), "n2");
}

TEST_F(StorePiecesTest, TheSectionHeadInItsTwoStylesWithACountDown)
{
    // A head without width builds no parts, and the calls that follow must then do nothing,
    // although there is no label to style and none to place a count-down after.
    auto empty = ZTSquareTopDock::make({0, 0, 0, 40});
    EXPECT_FALSE(empty->moreButton());
    EXPECT_TRUE(empty->subviews().empty());
    empty->setActivityStyle();
    empty->createCountdown("2026-01-01 00:00:00.000", "2026-01-01 02:00:00.000");
    EXPECT_FALSE(empty->countdown());

    auto head = ZTSquareTopDock::make({0, 0, 375, 40});
    // The tip is centred in the height, (40 - 13) / 2 = 13.5. The more button takes the last 60 of
    // the width.
    EXPECT_EQ(head->tipImageView()->frame(), (ui::Rect{5, 13.5, 3, 13}));
    EXPECT_EQ(head->nameLabel()->frame(), (ui::Rect{10, 0, 375 - 90, 40}));
    EXPECT_EQ(head->moreButton()->frame(), (ui::Rect{315, 0, 60, 40}));
    EXPECT_EQ(head->moreButton()->currentTitle(), "更多");
    head->nameLabel()->setText("限时秒杀");
    EXPECT_FALSE(head->countdown());
    // An owner narrows the name to its text, so that the count-down follows it.
    auto nameFrame = head->nameLabel()->frame();
    // Without this the name label would keep its width of 285 and the count-down would start far
    // to the right, at 301.
    nameFrame.size.width = ui::Font::systemFont(14).widthOf("限时秒杀");
    head->nameLabel()->setFrame(nameFrame);

    // The manual clock stands at 2026-01-01 00:00 UTC: an hour and a half to the end.
    head->createCountdown("2025-12-31 23:00:00.000", "2026-01-01 01:30:00.000");
    ASSERT_TRUE(head->countdown());
    EXPECT_EQ(head->countdown()->frame(), (ui::Rect{head->nameLabel()->frame().maxX() + 6, 0, 100, 30}));
    pump();
    // The start has passed and the end has not, so the title speaks of the end. The minutes are
    // those beyond the full hour: with just under 1 h 30 min left they read 29, not 89.
    EXPECT_EQ(head->countdown()->titleLabel()->text(), "距结束");
    EXPECT_EQ(head->countdown()->minuteLabel()->text(), "29");

    struct Style {
        void (ZTSquareTopDock::*apply)();
        ui::Color background;
        ui::Color name;
        std::string file;
    };
    // The count-down exists before a style is applied, so each style has to reach it as well as
    // the head. Going from the activity style to the normal one also shows that the first leaves
    // nothing behind.
    for (const auto& style : {Style{&ZTSquareTopDock::setActivityStyle, ui::Color::hex(0xed4e00), ui::Color::white(),
                                    "section-head-activity.png"},
                              Style{&ZTSquareTopDock::setNormalStyle, ui::Color::white(),
                                    ui::Color::white(128.0 / 255), "section-head-normal.png"}}) {
        SCOPED_TRACE(style.file);
        (head.get()->*style.apply)();
        EXPECT_EQ(head->backgroundColor(), style.background);
        EXPECT_EQ(head->nameLabel()->textColor(), style.name);
        EXPECT_EQ(head->countdown()->titleLabel()->textColor(),
                  style.background == ui::Color::white() ? ui::Color::white(128.0 / 255) : ui::Color::white());
        snapshot(*head, style.file);
    }

    // Hiding keeps the count-down in place; it goes away with the head.
    head->countdownSureHidden();
    EXPECT_TRUE(head->countdown()->isHidden());
    // A weak pointer, because a strong one would itself keep the count-down alive and hide whether
    // the head was its last owner.
    std::weak_ptr<ZTCountDown> countdown = head->countdown();
    head.reset();
    EXPECT_TRUE(countdown.expired());
    // Two more seconds on the clock after the head has gone: no timer of the count-down may be
    // left waiting in the loop.
    advance(2);
    EXPECT_EQ(loop().pendingCount(), 0u);
}

TEST_F(StorePiecesTest, TheRecommendedReportRowShowsTitleAndReads)
{
    auto topic = std::make_shared<ZTTopicEntity>();
    topic->title = "一周体验：降噪耳机";
    topic->stat = std::make_shared<ZTTopicStatEntity>();
    topic->stat->view_count = 1024;
    // The report's goods are set before the fill, since the row reads its parts from the topic it
    // is given.
    topic->good = goods("g1001");
    ZTPavixRecomCell cell;
    EXPECT_EQ(cell.reuseIdentifier(), "pavixrecomCell");
    cell.setTopic(topic);
    EXPECT_EQ(cell.titleLabel()->text(), "一周体验：降噪耳机");
    EXPECT_EQ(cell.viewsLabel()->text(), "1024浏览");
    EXPECT_EQ(cell.topic(), topic);
    // The picture has 6 around it, so the row is 57 high and the separator takes its last point, y
    // = 56. The separator starts at 55 and runs 320 to the right edge at 375.
    EXPECT_EQ(cell.iconView()->frame(), (ui::Rect{6, 6, 45, 45}));
    EXPECT_EQ(cell.lineView()->frame(), (ui::Rect{55, 56, 320, 1}));
    EXPECT_EQ(cell.titleLabel()->textColor(), ui::Color::hex(0x333333));
}

} // namespace
