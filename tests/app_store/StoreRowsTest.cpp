// The experience-report rows with their picture row, the goods tiles and
// their rows of two, the search section head and the favourite row, with
// records made here or loaded from the sandbox.
#include "app/community/ZTV2TopicStatView.h"
#include "app/service/entity/ZTCollectedGoodsEntity.h"
#include "app/service/entity/ZTGoodsFavorEntity.h"
#include "app/service/entity/ZTGoodsMoreEntity.h"
#include "app/service/entity/ZTGoodsStat.h"
#include "app/service/entity/ZTGoodsTopicsEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/categories/UIFont+height.h"
#include "app/shell/categories/NSDate+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/StoreScreens.h"
#include "app/store/ZTCollectedCellFrame.h"
#include "app/store/ZTGoodsItemFrame.h"
#include "app/store/home/ZTGoodsTopicCellFrame.h"
#include "app/store/home/ZTGoodsTopicImageList.h"
#include "app/store/lists/ZTCollectedCell.h"
#include "app/store/lists/ZTGoodsCategoryCell.h"
#include "app/store/lists/ZTGoodsShowView.h"
#include "app/store/lists/ZTSearchSectionView.h"
#include "platform/foundation/Dates.h"
#include "platform/kit/WebImage.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_store/StoreTestSupport.h"

#include <cstdlib>

namespace {

using namespace storetest;
using ui::testing::EventDriver;

// Height of one line of the system font at a size. The expected frames are built from it, so they
// follow the font in use instead of fixed numbers.
double L(double size) { return ui::Font::systemFont(size).lineHeight(); }

std::shared_ptr<ZTImageEntity> picture(std::string url)
{
    auto image = std::make_shared<ZTImageEntity>();
    image->url = std::move(url);
    return image;
}

// A report with the given number of pictures and the given nickname; an empty nickname stands for
// an author without a name. The creator and the counts are filled in because the author line is
// laid out from them.
std::shared_ptr<ZTTopicEntity> topic(std::size_t pictures, std::string nick)
{
    auto t = std::make_shared<ZTTopicEntity>();
    t->title = "竹韵耳机两周体验";
    t->content = "通勤路上降噪很好用。";
    t->creator = std::make_shared<ZTAccountEntity>();
    t->creator->nick = std::move(nick);
    // A fixed time, so the age a row shows depends on the manual clock alone.
    t->latest_post_time = "2026-01-01 00:00:00.000";
    t->stat = std::make_shared<ZTTopicStatEntity>();
    t->stat->view_count = 12345;
    // The pictures point to a port of the local host where no picture server is expected, so the
    // checks see the placeholder and need no network.
    for (std::size_t i = 0; i < pictures; ++i)
        t->images.push_back(picture("http://127.0.0.1:1/p" + std::to_string(i) + ".png"));
    return t;
}

// Goods made without a request and without pictures. The id follows the platform, so goods of
// different platforms also differ in id, and the score of 3.5 gives the favourite row stars to
// show.
std::shared_ptr<ZTInnerGoodsEntity> rowGoods(std::int32_t platform, std::string name = "竹制砧板 三件套")
{
    auto g = std::make_shared<ZTInnerGoodsEntity>();
    g->id = "g9" + std::to_string(platform);
    g->name = std::move(name);
    g->platform = platform;
    g->price = 59.9f;
    g->month_sales = 230;
    g->stat = std::make_shared<ZTGoodsStat>();
    g->stat->avg_score = 3.5f;
    return g;
}

// The screen whose stack receives the pages the rows open.
class StoreRowsTest : public StoreStackTest {
protected:
    // Creates the parent screen and puts it on the stack. It must run before a row is given its
    // parent, since screen is null until then.
    void host()
    {
        screen = std::make_shared<BaseViewController>();
        // The base class has to be named: the host above hides the inherited one, and the plain
        // name would not find an overload that takes a screen.
        StoreStackTest::host(screen);
    }

    std::shared_ptr<BaseViewController> screen;
};

// ---- Experience-report rows ----

TEST_F(StoreRowsTest, AReportRowLaysOutTitleTextPicturesAndTheAuthorLine)
{
    const auto frame = ui::Screen::main().applicationFrame();
    const double W = frame.width(), H = frame.height();
    // Margin, gap and picture side as parts of the height. On a height of 640 they are 12, 6 and
    // 60, and they grow in proportion on taller screens.
    const double E = H * 12 / 640, N = H * 6 / 640, D = H * 60 / 640;
    // One second past three full hours after the report's time, so the age reads three hours
    // without standing right on the boundary. The clock is set before the layout, which measures
    // the age text.
    clock().set(fnd::ManualClock::kDefaultStart + 3 * 3600 + 1);

    ZTGoodsTopicCellFrame five;
    auto withPictures = topic(5, "兰亭小筑");
    five.setTopicEntity(withPictures);
    // A correction taken from the font. Half of it is subtracted from the title's top, so the
    // title starts a little higher than the margin alone would put it.
    const double r16 = UIFontHeight::repairHeightForYEdge(ui::Font::systemFont(16));
    EXPECT_EQ(five.titleLabelFrame, ui::Rect(E, E - r16 / 2, W - 2 * E, L(16)));
    // From here down each frame hangs on the bottom of the one before it, the text by the small
    // gap and the pictures and the author line by the full margin.
    EXPECT_EQ(five.detailLabelFrame, ui::Rect(E, five.titleLabelFrame.maxY() + N, W - 2 * E, L(12)));
    EXPECT_EQ(five.imageListViewFrame, ui::Rect(E, five.detailLabelFrame.maxY() + E, W - 2 * E, D));
    EXPECT_DOUBLE_EQ(five.nameLabelFrame.y(), five.imageListViewFrame.maxY() + E);
    EXPECT_DOUBLE_EQ(five.nameLabelFrame.x(), E);
    // Text widths are compared with half a point of tolerance, as the layout may round them;
    // positions derived from the resulting frame are compared exactly.
    EXPECT_NEAR(five.nameLabelFrame.width(), ui::Font::systemFont(10).widthOf("兰亭小筑"), 0.5);
    EXPECT_DOUBLE_EQ(five.dateLabelFrame.x(), five.nameLabelFrame.maxX() + N);
    EXPECT_DOUBLE_EQ(five.dateLabelFrame.y(), five.nameLabelFrame.y());
    EXPECT_NEAR(five.dateLabelFrame.width(), ui::Font::systemFont(10).widthOf("3小时之前"), 0.5);
    // The counts are aligned to the right: their own content width is measured first and the frame
    // then ends one margin before the edge, on the same line as the name.
    const float Q = ZTV2TopicStatView::contentWidth(*withPictures);
    EXPECT_EQ(five.statViewFrame, ui::Rect(W - Q - E, five.nameLabelFrame.y(), Q, L(10)));
    EXPECT_FLOAT_EQ(five.cellHeight, static_cast<float>(five.statViewFrame.maxY() + E));

    // The same topic without pictures: the author line follows the text.
    auto bare = topic(0, "兰亭小筑");
    ZTGoodsTopicCellFrame none;
    none.setTopicEntity(bare);
    // An empty frame, not one of height zero at the right place: the author line must hang on the
    // text here and not on this frame.
    EXPECT_EQ(none.imageListViewFrame, ui::Rect());
    EXPECT_DOUBLE_EQ(none.nameLabelFrame.y(), none.detailLabelFrame.maxY() + E);
    // Dropping the pictures saves their height and one margin, 72 on a screen 640 high. The row
    // height is single precision, hence the tolerance.
    EXPECT_NEAR(five.cellHeight - none.cellHeight, D + E, 1e-3);

    // No nickname: the age starts at the margin.
    ZTGoodsTopicCellFrame nameless;
    nameless.setTopicEntity(topic(0, ""));
    EXPECT_EQ(nameless.nameLabelFrame.width(), 0);
    // The small gap belongs to the name and goes with it. Were it kept, the age would start at the
    // margin plus the gap.
    EXPECT_DOUBLE_EQ(nameless.dateLabelFrame.x(), E);
}

TEST_F(StoreRowsTest, ThePictureRowShowsAtMostThreeFromWhicheverWasSetLast)
{
    const double H = ui::Screen::main().applicationFrame().height();
    const double D = H * 60 / 640, N = H * 6 / 640;
    auto row = ZTGoodsTopicImageList::make({0, 0, 300, D});
    // A subview the row did not create. It stands for something an owner added and has to survive
    // each change of pictures.
    auto own = ui::View::make({0, 0, 1, 1});
    row->addSubview(own);

    auto five = topic(5, "兰亭小筑");
    row->setTopicEntity(five);
    // Fatal, because the loop below takes three views by index; two of the five pictures get no
    // view.
    ASSERT_EQ(row->imageViews().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& view = row->imageViews()[i];
        // The step is side plus gap, so on a height of 640 the pictures start at 0, 66 and 132.
        EXPECT_EQ(view->frame(), ui::Rect((N + D) * static_cast<double>(i), 0, D, D));
        EXPECT_EQ(view->layer().cornerRadius, 3);
        EXPECT_TRUE(view->clipsToBounds());
        EXPECT_EQ(view->image().name(), "teacher_work_placeholder");
    }
    EXPECT_EQ(row->topicEntity(), five);

    // A list given after the topic wins; the row drops only its own views.
    row->setImages({picture("http://127.0.0.1:1/a.png"), picture("http://127.0.0.1:1/b.png")});
    EXPECT_EQ(row->imageViews().size(), 2u);
    // The two new pictures and the foreign view. Six would mean that the three earlier pictures
    // had stayed in the row.
    EXPECT_EQ(row->subviews().size(), 3u);
    EXPECT_EQ(own->superview().get(), row.get());
    // A topic without pictures set after a list must empty the row, as the last call decides even
    // when it brings nothing.
    row->setTopicEntity(topic(0, "兰亭小筑"));
    EXPECT_TRUE(row->imageViews().empty());
    EXPECT_EQ(row->subviews().size(), 1u);

    // The topic is not kept alive by the row.
    std::weak_ptr<ZTTopicEntity> weak = five;
    // The row keeps a weak reference, so whoever fills it must hold the topic for as long as it is
    // needed. Setting it here and dropping the last strong pointer makes that visible.
    row->setTopicEntity(five);
    five.reset();
    EXPECT_TRUE(weak.expired());
}

// A report row as the goods pages fill it, from a layout.
std::shared_ptr<ui::View> reportRow(const ZTGoodsTopicCellFrame& f, double y)
{
    const double W = ui::Screen::main().applicationFrame().width();
    auto row = ui::View::make({0, y, W, f.cellHeight});
    row->setBackgroundColor(ui::Color::white());
    // The layout must have been given a topic that is still alive, since it is dereferenced
    // without a check.
    const auto& t = *f.topicEntity();
    // Captures by reference, which is fine because it is called just within this function. The row
    // owns each label once it is added.
    auto label = [&](const ui::Rect& r, double size, std::string_view color, std::string text) {
        auto l = ui::Label::make(r);
        l->setFont(ui::Font::systemFont(size));
        l->setTextColor(ui::Color::hex(color));
        l->setText(std::move(text));
        row->addSubview(l);
    };
    label(f.titleLabelFrame, 16, "3c3c3c", t.title.value_or(""));
    label(f.detailLabelFrame, 12, "a0a0a0", t.content.value_or(""));
    // A missing creator and a missing nickname both give an empty text, which matches the name
    // frame of width zero.
    label(f.nameLabelFrame, 10, "a0a0a0", t.creator ? t.creator->nick.value_or("") : "");
    // The age is worked out from the clock at this moment and the frame from the clock at layout
    // time. The clock must not move between the two, or the text may not fit its frame.
    label(f.dateLabelFrame, 10, "a0a0a0", NSDateQen::ageOfServerTime(t.latest_post_time));
    auto pictures = ZTGoodsTopicImageList::make(f.imageListViewFrame);
    pictures->setTopicEntity(f.topicEntity());
    row->addSubview(pictures);
    auto stat = ZTV2TopicStatView::make(f.statViewFrame);
    stat->setTopicEntity(f.topicEntity());
    row->addSubview(stat);
    // A line half a point high inside the bottom of the row, so stacked rows neither overlap nor
    // leave a gap.
    auto line = ui::View::make({0, f.cellHeight - 0.5, W, 0.5});
    line->setBackgroundColor(ui::Color::hex("e1e1e1"));
    row->addSubview(line);
    return row;
}

TEST_F(StoreRowsTest, SnapshotOfTheSandboxReportsOfTheGoods)
{
    auto got = std::make_shared<Got<ZTGoodsTopicsEntity>>();
    ZTStoreClient::requestForGetGoodsTopicWithGoodsID("g1005", 10, 0, std::nullopt, onRecord(got), onError(got));
    wait(got);
    ASSERT_TRUE(got->record);
    const auto& topics = got->record->topics;
    ASSERT_GE(topics.size(), 3u);
    // Set after the request and before the first layout, since both the width of the age and its
    // text depend on it.
    clock().set(*fnd::parseServerTime("2026-12-12 10:00:00.000"));

    std::vector<std::shared_ptr<ZTGoodsTopicCellFrame>> frames;
    auto list = ui::View::make();
    double y = 0;
    // The lowest count starts high enough for the first report to replace it, and the highest
    // starts at zero.
    std::size_t most = 0, fewest = 99;
    bool nameless = false;
    for (const auto& t : topics) {
        auto f = std::make_shared<ZTGoodsTopicCellFrame>();
        f->setTopicEntity(t);
        frames.push_back(f);
        // The running y puts each row at the bottom of the previous one. Rows differ in height
        // with their pictures, so a fixed step would not do.
        list->addSubview(reportRow(*f, y));
        y += f->cellHeight;
        most = std::max(most, t->images.size());
        fewest = std::min(fewest, t->images.size());
        nameless = nameless || (t->creator && t->creator->nick.value_or("").empty());
    }
    // These three checks guard the snapshot's worth: the sandbox must still supply a report with
    // five pictures, one with none and one whose author has no nickname.
    EXPECT_EQ(most, 5u);
    EXPECT_EQ(fewest, 0u);
    EXPECT_TRUE(nameless);
    // The list gets its frame last, as its height is the sum of the rows and is not known before
    // the loop ends.
    list->setFrame({0, 0, ui::Screen::main().applicationFrame().width(), y});
    snapshotWithPictures(*list, "goods-reports.png");
}

// ---- Goods tiles and rows of two ----

std::shared_ptr<ZTGoodsCategoryCellFrame> pair(std::shared_ptr<ZTInnerGoodsEntity> left,
                                               std::shared_ptr<ZTInnerGoodsEntity> right)
{
    auto row = std::make_shared<ZTGoodsCategoryCellFrame>();
    auto l = std::make_shared<ZTGoodsItemFrame>();
    // The goods go in before the tile is handed to the row, because the row takes its height from
    // the left tile at that moment. In the other order it would take the height of a tile not yet
    // measured.
    l->setGoodsEntity(std::move(left));
    row->setLeftItemFrame(l);
    // Without right goods the row has no right layout at all, and that is how the cell knows it
    // must hide the second tile.
    if (right) {
        auto r = std::make_shared<ZTGoodsItemFrame>();
        r->setGoodsEntity(std::move(right));
        row->setRightItemFrame(r);
    }
    return row;
}

TEST_F(StoreRowsTest, ATileShowsItsGoodsAndOpensThePageOfItsPlatform)
{
    host();
    struct Case {
        std::int32_t platform;
        const char* page; // none: nothing opens
    };
    // Platform 0 stands for goods that no page can show; the tap still has to be delivered, but
    // the stack must not change.
    for (const Case c : {Case{2, "ZTStoreGoodsInfoVC"}, Case{1, "ZTGoodsInfoVC"}, Case{0, nullptr}}) {
        SCOPED_TRACE(c.platform);
        auto item = std::make_shared<ZTGoodsItemFrame>();
        item->setGoodsEntity(rowGoods(c.platform));
        auto tile = ZTGoodsShowView::make();
        tile->setFrame({{0, 0}, item->itemSize});
        tile->setItemFrame(item);
        tile->setParentVC(screen);
        // The tile has to be in the window's view tree before the tap, which is sent through the
        // event driver and not by calling the tile.
        screen->view()->addSubview(tile);
        EXPECT_EQ(tile->backView()->frame(), item->backViewFrame);
        EXPECT_EQ(tile->backView()->layer().cornerRadius, 4);
        EXPECT_EQ(tile->iconView()->frame(), item->iconViewFrame);
        EXPECT_EQ(tile->iconView()->image().name(), "teacher_work_placeholder") << "no picture";
        EXPECT_EQ(tile->nameLabel()->text(), "竹制砧板 三件套");
        EXPECT_EQ(tile->nameLabel()->numberOfLines(), 2);
        EXPECT_EQ(tile->priceLabel()->text(), "￥59.90");
        EXPECT_EQ(tile->monthSaleLabel()->text(), "月销量 230");
        EXPECT_EQ(tile->monthSaleLabel()->textAlignment(), ui::TextAlignment::Right);

        ASSERT_TRUE(EventDriver::tap(tile));
        const auto page = storetest::goodsPageOf(top());
        if (c.page) {
            ASSERT_TRUE(page);
            EXPECT_EQ(page->name, c.page);
            // The page receives the same goods object the layout holds, not a copy.
            EXPECT_EQ(page->goods, item->goodsEntity);
        } else {
            EXPECT_FALSE(page);
        }
        back();
        // Removed so that the next case has its tile alone at the same place.
        tile->removeFromSuperview();
    }
}

TEST_F(StoreRowsTest, ARowOfTwoPlacesTheRightCardHalfAMarginInAndHidesItForAnOddLast)
{
    host();
    const auto frame = ui::Screen::main().applicationFrame();
    const double W = frame.width();
    // Half of the scaled margin of 12. It is held in single precision because the layout stores
    // such a value and the comparison is exact.
    const float sixV = static_cast<float>(6 * frame.height() / 640);
    auto row = std::make_shared<ZTGoodsCategoryCell>();
    EXPECT_EQ(row->reuseIdentifier(), "GoodsCategoryCell");
    auto two = pair(rowGoods(2), rowGoods(1, "复古木纹蓝牙音箱"));
    row->setParentVC(screen);
    row->setCellFrame(two);
    const auto& left = two->LeftItemFrame();
    const auto& right = two->rightItemFrame();
    EXPECT_EQ(row->leftItemView()->frame(), ui::Rect({0, 0}, left->itemSize));
    // The right tile begins in the middle of the screen with its full size; the smaller margin is
    // made inside it by moving its card.
    EXPECT_EQ(row->rightItemView()->frame(), ui::Rect({W / 2, 0}, right->itemSize));
    EXPECT_FALSE(row->rightItemView()->isHidden());
    // The fill changes the right layout it was given. On a height of 640 the card's left edge goes
    // from 12 to 6, so with the 6 left free by the left card the gap in the middle is again 12.
    EXPECT_EQ(right->backViewFrame.x(), sixV);
    EXPECT_EQ(right->backViewFrame.y(), left->backViewFrame.y());
    EXPECT_EQ(row->rightItemView()->backView()->frame(), right->backViewFrame);
    EXPECT_EQ(row->leftItemView()->parentVC(), screen);
    EXPECT_EQ(row->rightItemView()->parentVC(), screen);
    // Placed again (a reload): still half a margin, not less.
    row->setCellFrame(two);
    // Because the layout itself was changed, a second fill starts from the moved card. The margin
    // must be set and not halved once more, which would give 3 on a height of 640.
    EXPECT_EQ(right->backViewFrame.x(), sixV);

    // The row reused for the odd last goods.
    auto odd = pair(rowGoods(2, "智能体脂秤"), nullptr);
    // The same cell as before, so the right tile is visible when this fill begins and has to be
    // hidden by it.
    row->setCellFrame(odd);
    EXPECT_TRUE(row->rightItemView()->isHidden());
    EXPECT_EQ(row->leftItemView()->nameLabel()->text(), "智能体脂秤");
    EXPECT_EQ(row->cellFrame(), odd);

    // The search list registers the cell under its own identifier, which is passed at
    // construction; the default one was checked at the top.
    auto search = std::make_shared<ZTGoodsCategoryCell>(std::string(ZTGoodsCategoryCell::kSearchReuseIdentifier));
    EXPECT_EQ(search->reuseIdentifier(), "goodsCell");
}

TEST_F(StoreRowsTest, SnapshotOfARowOfTwoSandboxTiles)
{
    host();
    auto got = std::make_shared<Got<ZTGoodsMoreEntity>>();
    ZTStoreClient::requestForGetGoodsListWithNavigationId("n1", false, std::nullopt, 0, 10, std::nullopt,
                                                          onRecord(got), onError(got));
    wait(got);
    ASSERT_TRUE(got->record);
    // Fatal, since both tiles are taken by index.
    ASSERT_GE(got->record->goods.size(), 2u);
    auto two = pair(got->record->goods[0], got->record->goods[1]);
    auto row = std::make_shared<ZTGoodsCategoryCell>();
    // The height comes from the layout, so the frame is set after the pair has been measured.
    row->setFrame({0, 0, ui::Screen::main().applicationFrame().width(), two->cellHeight});
    row->setBackgroundColor(ui::Color::white(248.0 / 255));
    row->setParentVC(screen);
    row->setCellFrame(two);
    snapshotWithPictures(*row, "goods-list-row.png");
}

// ---- Search section head ----

class HistoryActions {
public:
    // Times rather than a count, so the test can tell an action on touch-down from one on release.
    std::vector<double> clearedAt;
    void clearAll() { clearedAt.push_back(fnd::now()); }
};

TEST_F(StoreRowsTest, TheClearButtonActsOnTouchDownAndAReusedHeadKeepsItsTarget)
{
    auto history = std::make_shared<HistoryActions>();
    auto head = std::make_shared<ZTSearchSectionView>();
    const auto frame = ui::Screen::main().applicationFrame();
    const double W = frame.width();
    EXPECT_EQ(head->reuseIdentifier(), "HeaderIdentifier");
    const auto title = head->titleLabel()->frame();
    // The left edge is scaled with the height, while the width on the next line loses a plain 12.
    EXPECT_NEAR(title.x(), 12 * frame.height() / 640, 1e-5);
    EXPECT_EQ(title.size, ui::Size(W - 12, 30));
    EXPECT_EQ(head->deleteButton()->frame(), ui::Rect(W - 30, 0, 30, 30));
    EXPECT_FALSE(head->deleteButton()->isHidden());
    head->setFrame({0, 100, W, 30});
    head->titleLabel()->setText("历史记录");
    // The head must be in the window to receive the press.
    window->addSubview(head);

    head->addOperaTarget(history, &HistoryActions::clearAll);
    // Read before the press. It lasts half a second, so an action sent on release would carry a
    // later time than this one.
    const double pressedAt = fnd::now();
    ASSERT_TRUE(EventDriver::longPress(head->deleteButton(), 0.5));
    ASSERT_EQ(history->clearedAt.size(), 1u);
    EXPECT_EQ(history->clearedAt[0], pressedAt) << "before the finger lifted";

    // Reused for the hot words, then for the history again.
    head->hiddenHistoryRecord();
    EXPECT_TRUE(head->deleteButton()->isHidden());
    // Setting the target again does two things: it shows the button that the hot words had hidden,
    // and it replaces the earlier entry.
    head->addOperaTarget(history, &HistoryActions::clearAll);
    EXPECT_FALSE(head->deleteButton()->isHidden());
    // One entry after two calls. Were they added up, a head reused several times would clear the
    // history several times on one press.
    EXPECT_EQ(head->deleteButton()->actionCount(ui::ControlEvent::TouchDown), 1u);
    snapshotWithPictures(*head, "search-head.png");
}

// ---- Favourite row ----

class FavouritesActions {
public:
    // Plain addresses used for comparison alone; the list does not keep the rows alive.
    std::vector<ui::View*> rowsOfMarks;
    // The action receives the mark and finds the row as its superview. The mark must therefore
    // stay a direct child of the row, which is checked for all the parts below.
    void unfavorSelected(ui::Button& mark) { rowsOfMarks.push_back(mark.superview().get()); }
};

TEST_F(StoreRowsTest, AFavouriteRowSwitchesItsOwnLayoutsAndClearsItsMark)
{
    host();
    const double W = ui::Screen::main().applicationFrame().width();
    auto layout = std::make_shared<ZTCollectedCellFrame>();
    layout->setGoodsEntity(rowGoods(2));
    auto row = std::make_shared<ZTCollectedCell>();
    EXPECT_EQ(row->reuseIdentifier(), "CollectedCell");
    row->setFrame({0, 0, W, layout->cellHeight});
    row->setParentVC(screen);
    row->setCellFrame(layout);
    screen->view()->addSubview(row);
    // A copy of the values after the first fill, so the later checks have a fixed reference even
    // if switching modes changes the shared layout.
    const ZTCollectedCellFrame normal = *layout;
    EXPECT_EQ(row->iconView()->frame(), normal.iconViewFrame);
    EXPECT_EQ(row->titleLabel()->frame(), normal.nameLabelFrame);
    EXPECT_EQ(row->priceLabel()->frame(), normal.priceLabelFrame);
    EXPECT_EQ(row->starView()->frame(), normal.starViewFrame);
    EXPECT_EQ(row->wentToBuy()->frame(), normal.buyButtonFrame);
    EXPECT_EQ(row->lineView()->frame(), ui::Rect(0, normal.cellHeight - 1, W, 1));
    EXPECT_EQ(row->titleLabel()->text(), "竹制砧板 三件套");
    EXPECT_EQ(row->priceLabel()->text(), "￥59.90");
    // Compared by name with the picture for the same score, since the score to picture mapping is
    // not what this test is about.
    EXPECT_EQ(row->starView()->image().name(), ZTCommonMethod::imageWithScore(3.5f).name());
    EXPECT_EQ(row->iconView()->image().name(), "teacher_work_placeholder");
    EXPECT_TRUE(row->selectedbtn()->isHidden());
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{
             row->iconView(), row->titleLabel(), row->priceLabel(), row->starView(), row->wentToBuy(),
             row->selectedbtn(), row->lineView()})
        EXPECT_EQ(view->superview(), row) << view->className();

    auto favourites = std::make_shared<FavouritesActions>();
    row->addTarget(favourites, &FavouritesActions::unfavorSelected);

    // Edit mode: the edit layout and the mark, in one 0.3-second animation.
    row->setEditing(true, true);
    // The expected edit frames come from a second layout object, switched by hand, and not from
    // the one the row uses.
    ZTCollectedCellFrame editing = normal;
    editing.cellEditing();
    // Checked before the clock moves: the views carry their final frames as soon as the animation
    // begins.
    EXPECT_EQ(row->iconView()->frame(), editing.iconViewFrame);
    EXPECT_EQ(row->titleLabel()->frame(), editing.nameLabelFrame);
    EXPECT_FALSE(row->selectedbtn()->isHidden());
    // The mark is 40 wide from x = 6 and ends at 46, exactly where the picture begins in the edit
    // layout. It is centred in the height.
    EXPECT_EQ(row->selectedbtn()->frame(), ui::Rect(6, (normal.cellHeight - 40) / 2, 40, 40));
    // Lets the animation end, so that the tap meets the mark in its final place.
    advance(ZTCollectedCell::kEditingSeconds);
    ASSERT_TRUE(EventDriver::tap(row->selectedbtn()));
    EXPECT_EQ(favourites->rowsOfMarks, std::vector<ui::View*>{row.get()});
    // Selected by hand to have something for the next fill to clear; a reused row must not show
    // the choice made for other goods.
    row->selectedbtn()->setSelected(true);

    // A fill (a reused row) clears the choice.
    row->setCellFrame(layout);
    EXPECT_FALSE(row->selectedbtn()->isSelected());
    // The fill has just cleared the choice, so it is made once more for the way out of edit mode.
    row->selectedbtn()->setSelected(true);

    // Leaving edit mode hides, clears and shrinks the mark.
    row->setEditing(false, true);
    // The mark stays part of the animation on the way out, so its hidden state and its empty frame
    // are checked after the full time.
    advance(ZTCollectedCell::kEditingSeconds);
    EXPECT_TRUE(row->selectedbtn()->isHidden());
    EXPECT_FALSE(row->selectedbtn()->isSelected());
    EXPECT_EQ(row->selectedbtn()->frame(), ui::Rect());
    EXPECT_EQ(row->iconView()->frame(), normal.iconViewFrame);
}

TEST_F(StoreRowsTest, GoToBuyOpensTheOwnStorePageOrTheWebPage)
{
    host();
    struct Case {
        std::int32_t platform;
        const char* page;
    };
    // Platform 2 alone has the own page here. The values 1 and 0 both lead to the web page, so
    // unlike on the tile a platform of 0 does open something.
    for (const Case c : {Case{2, "ZTStoreGoodsInfoVC"}, Case{1, "ZTGoodsWebShowVC"}, Case{0, "ZTGoodsWebShowVC"}}) {
        SCOPED_TRACE(c.platform);
        auto layout = std::make_shared<ZTCollectedCellFrame>();
        layout->setGoodsEntity(rowGoods(c.platform));
        auto row = std::make_shared<ZTCollectedCell>();
        row->setFrame({0, 0, ui::Screen::main().applicationFrame().width(), layout->cellHeight});
        row->setParentVC(screen);
        row->setCellFrame(layout);
        screen->view()->addSubview(row);
        // The tap goes to the button and not to the row, as the page depends on which of the two
        // is touched.
        ASSERT_TRUE(EventDriver::tap(row->wentToBuy()));
        auto page = storetest::goodsPageOf(top());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->name, c.page);
        EXPECT_EQ(page->goods, layout->goodsEntity);
        back();
        row->removeFromSuperview();
    }
}

// The favourites screen's table: its edit switch reaches the visible rows.
class Favourites : public ui::TableViewDataSource {
public:
    std::vector<std::shared_ptr<ZTCollectedCellFrame>> layouts;
    // Weak, so the data source does not keep the screen alive; the test holds it.
    std::weak_ptr<ui::ViewController> screen;
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(layouts.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& ip) override
    {
        // Gives null while there is no cell to reuse, and a new one is made then. Parent and
        // layout are set for both kinds, since a reused cell still carries those of its former
        // row.
        auto cell = table.dequeueReusableCellAs<ZTCollectedCell>(std::string(ZTCollectedCell::kReuseIdentifier));
        if (!cell)
            cell = std::make_shared<ZTCollectedCell>();
        cell->setParentVC(screen.lock());
        cell->setCellFrame(layouts[static_cast<std::size_t>(ip.row)]);
        return cell;
    }
};

TEST_F(StoreRowsTest, SandboxFavouritesInATableEnterAndLeaveEditMode)
{
    host();
    auto got = std::make_shared<Got<ZTCollectedGoodsEntity>>();
    ZTStoreClient::requestForGetUserCollectedGoodsWithSkip(0, 2, onRecord(got), onError(got));
    wait(got);
    ASSERT_TRUE(got->record);
    ASSERT_EQ(got->record->favors.size(), 2u);
    // Held by the test until the end, so the data source is there whenever the table asks for
    // rows.
    auto data = std::make_shared<Favourites>();
    data->screen = screen;
    // Notes whether one of the favourites comes from platform 1, so that the pictures below also
    // cover goods that are not of the own store.
    bool outside = false;
    for (const auto& favor : got->record->favors) {
        ASSERT_TRUE(favor && favor->good);
        outside = outside || favor->good->platform == 1;
        auto layout = std::make_shared<ZTCollectedCellFrame>();
        layout->setGoodsEntity(favor->good);
        data->layouts.push_back(layout);
    }
    EXPECT_TRUE(outside);
    const double W = ui::Screen::main().applicationFrame().width();
    auto table = ui::TableView::make(ui::Rect{0, 64, W, 400});
    // One height for all rows, taken from the first layout, so the layouts must exist before the
    // table is set up.
    table->setRowHeight(data->layouts[0]->cellHeight);
    table->setDataSource(data);
    screen->view()->addSubview(table);
    table->reloadData();
    // Makes the table create its cells now; without cells on screen the edit switch would have no
    // rows to reach.
    table->layoutIfNeeded();
    ASSERT_EQ(table->visibleCells().size(), 2u);

    // Asks the table for its visible cells on each call, so the answer reflects the present state.
    // The cast needs no check, because the data source above makes no other kind of cell.
    auto marks = [&] {
        std::vector<bool> shown;
        for (const auto& cell : table->visibleCells())
            shown.push_back(!std::static_pointer_cast<ZTCollectedCell>(cell)->selectedbtn()->isHidden());
        return shown;
    };
    // The switch is thrown on the table, not on the rows, to show that the table passes it on to
    // each visible cell.
    table->setEditing(true, true);
    advance(ZTCollectedCell::kEditingSeconds);
    EXPECT_EQ(marks(), (std::vector<bool>{true, true}));
    snapshotWithPictures(*table, "favourites-editing.png");
    table->setEditing(false, true);
    // Waits for the full animation again, so the marks are hidden before they are read and the
    // picture shows the plain rows at rest.
    advance(ZTCollectedCell::kEditingSeconds);
    EXPECT_EQ(marks(), (std::vector<bool>{false, false}));
    snapshotWithPictures(*table, "favourites.png");
}

} // namespace
