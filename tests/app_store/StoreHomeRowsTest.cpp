// The store home's rows: the section cell and its content views (flash-sale
// banner, strips, category section, reports), the buyer line and the
// "猜你喜欢" footer, with records made here or the sandbox's store home.
#include "app/cloudbuy/ZTCloudbuyDetailCell.h"
#include "app/cloudbuy/ZTCloudbuyDetailVC.h"
#include "app/community/group/ZTMyGroupDetailVC.h"
#include "app/community/detail/ZTHomeDetailCellFrame.h"
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/community/group/ZTMyGroupDetailView.h"
#include "app/service/entity/ZTActivityEntity.h"
#include "app/service/entity/ZTGoodsRecomEntity.h"
#include "app/service/entity/ZTPostEntity.h"
#include "app/service/entity/ZTSquareCloudbuyEntity.h"
#include "app/service/entity/ZTStoreCategoryDetailEntity.h"
#include "app/service/entity/ZTStoreHomeEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/BaseViewController.h"
#include "app/store/StoreScreens.h"
#include "app/store/lists/ZTGoodsListVC.h"
#include "app/store/ZTCountDown.h"
#include "app/store/home/GoodsListView.h"
#include "app/store/home/ZTLuckyListCell.h"
#include "app/store/home/ZTStoreActivity.h"
#include "app/store/home/ZTStoreCell.h"
#include "app/store/home/ZTStoreCellCloudbuy.h"
#include "app/store/home/ZTStoreCellGoodsShow.h"
#include "app/store/home/ZTStoreCellNewSell.h"
#include "app/store/home/ZTStoreCellPavixRecom.h"
#include "app/store/home/ZTStoreFooterView.h"
#include "app/store/home/ZTStoreNewSell.h"
#include "app/store/home/ZTTopicReportItem.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/EventDriver.h"
#include "platform/ui/CollectionView.h"
#include "tests/app_store/StoreTestSupport.h"
#include "tests/support/MissingImages.h"

#include <cmath>

namespace {

using namespace storetest;
using ui::testing::EventDriver;

// Rectangles equal up to the rounding of their arithmetic.
void expectRect(const ui::Rect& actual, const ui::Rect& expected)
{
    // Corner and size are checked one by one, so a failure tells which value is off. Fractions
    // such as W * 100 / 360 come to 104.1666... at a width of 375, where exact equality could fail
    // on the order of the arithmetic alone.
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-6);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-6);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
}

// Bundle pictures are named with their scale ("..._01@2x.png").
bool isPicture(const ui::Image& image, std::string_view name)
{
    // Searching backwards from position 0 can match just at the start, which makes this a prefix
    // test. The name given must be long enough to tell pictures apart: "..._01" is also the start
    // of "..._010.png". An empty image never matches.
    return image && image.name().rfind(name, 0) == 0;
}

// The expected frames below are mostly fractions of this width, written as design points over 360.
// The application frame is not the same measure as the whole screen's bounds, from which the
// strips and the footer title take their size.
double appWidth() { return ui::Screen::main().applicationFrame().width(); }
double appHeight() { return ui::Screen::main().applicationFrame().height(); }

// The platform decides what a tap opens in these tests: 2 the store's own goods page, 1 the
// outside shop's page, 0 and 3 nothing. The price of 59 is what the tiles show as "￥59.00".
std::shared_ptr<ZTInnerGoodsEntity> goods(std::int32_t platform, std::string id = "g9")
{
    auto g = std::make_shared<ZTInnerGoodsEntity>();
    g->id = std::move(id);
    g->name = "竹制砧板 三件套";
    g->platform = platform;
    g->price = 59;
    return g;
}

// A recommendation whose object is the goods, as the server sends it.
std::shared_ptr<ZTAdEntity> recommendation(std::int32_t platform, std::string caption = "竹制砧板")
{
    auto ad = std::make_shared<ZTAdEntity>();
    ad->show_words = std::move(caption);
    // The goods travel through a dictionary into a new object, so a page opened from a
    // recommendation can't hold the very pointer made here. Tests going this way compare the id
    // "g9" instead.
    ad->object = entity::make<ZTAdContentEntity>(goods(platform)->toDictionary());
    return ad;
}

// Captions are numbered from 0, so a tile's title tells which recommendation it shows. The
// navigation id "n7" and the name "竹器" are what the goods list must receive when the section's
// banner is tapped.
std::shared_ptr<ZTStoreCategoryDetailEntity> block(std::size_t recommendations, std::int32_t platform = 2)
{
    auto b = std::make_shared<ZTStoreCategoryDetailEntity>();
    b->navigation_id = "n7";
    b->navigation = std::make_shared<ZTStoreCategoryEntity>();
    b->navigation->name = "竹器";
    for (std::size_t i = 0; i < recommendations; ++i)
        b->good_recommends.push_back(recommendation(platform, "竹器 " + std::to_string(i)));
    return b;
}

// A recommended report with the views, title, goods and group of a topic.
std::shared_ptr<ZTAdEntity> report(std::string title, std::int32_t views, bool goodsPicture)
{
    auto t = std::make_shared<ZTTopicEntity>();
    // The view count doubles as the key of the topic: 7 views give topic "t7" and, below, group
    // "g-t7". Reports that a test must tell apart therefore need different counts.
    t->id = "t" + std::to_string(views);
    t->title = std::move(title);
    t->stat = std::make_shared<ZTTopicStatEntity>();
    t->stat->view_count = views;
    t->good = goods(2);
    // Without a picture the goods keeps an empty image list, the case in which a report item has
    // to stay on its placeholder. The address used otherwise points at the local machine, so no
    // outside server is asked.
    if (goodsPicture) {
        t->good->images.push_back(std::make_shared<ZTImageEntity>());
        t->good->images.back()->url = "http://127.0.0.1:1/g.png";
    }
    t->group = std::make_shared<ZTBaseGroupEntity>();
    t->group->id = "g-" + t->id.value_or("");
    auto ad = std::make_shared<ZTAdEntity>();
    ad->object = entity::make<ZTAdContentEntity>(t->toDictionary());
    return ad;
}

// A server time ("yyyy-MM-dd HH:mm:ss.SSS", UTC) `seconds` from now.
std::string serverTime(double seconds)
{
    // Negative seconds give a time in the past. The text is in UTC, the zone in which the tests
    // expect server times to be read, whatever zone is set for display.
    return fnd::DateFormatter("yyyy-MM-dd HH:mm:ss.SSS", fnd::TimeZone::utc()).string(fnd::now() + seconds);
}

// Both arguments are seconds from now: (-60, 3600) began a minute ago and ends in an hour. The
// goods differ in platform alone and share the id "g9", so tests tell them apart by pointer. An
// empty platform list makes an activity without goods.
std::shared_ptr<ZTActivityEntity> activity(double startsIn, double endsIn, std::vector<std::int32_t> platforms = {2})
{
    auto a = std::make_shared<ZTActivityEntity>();
    a->start_time = serverTime(startsIn);
    a->end_time = serverTime(endsIn);
    for (auto p : platforms)
        a->goods.push_back(goods(p));
    return a;
}

// Each test gets a plain hosted screen that serves as the surface for the views and as the parent
// from which they open pages. Taps are judged by what then lies on top, so a test has to go back
// after an opened page before it can check the next tap.
class StoreHomeRowsTest : public StoreStackTest {
protected:
    void SetUp() override
    {
        StoreStackTest::SetUp();
        screen = std::make_shared<BaseViewController>();
        host(screen);
    }
    // Puts the view on the screen, so that taps reach it.
    template <class V>
    std::shared_ptr<V> shown(std::shared_ptr<V> view)
    {
        screen->view()->addSubview(view);
        return view;
    }
    // The goods handed to the goods page on top; none when no goods page opened.
    std::shared_ptr<ZTInnerGoodsEntity> openedGoods(std::string_view page)
    {
        // The page's class and the name asked for must agree, so a goods shown on the wrong page
        // also comes back as null. Comparing the result with the expected goods thus checks the
        // choice of page and the goods in one step.
        auto shown = top();
        std::shared_ptr<ZTInnerGoodsEntity> goods;
        if (auto own = std::dynamic_pointer_cast<ZTStoreGoodsInfoVC>(shown); own && page == ZTStoreGoodsInfoVC::kClassName)
            goods = own->goodsEntity();
        if (auto outside = std::dynamic_pointer_cast<ZTGoodsInfoVC>(shown); outside && page == ZTGoodsInfoVC::kClassName)
            goods = outside->goodsEntity();
        return goods;
    }
    // This holds only if earlier pages were closed, since it compares the top page with the
    // fixture's own screen.
    bool nothingOpened() { return top() == screen; }
    std::shared_ptr<ZTStoreHomeEntity> sandboxHome()
    {
        auto home = got<ZTStoreHomeEntity>();
        ZTStoreClient::requestForGetStoreHomeInfo(onRecord(home), onError(home));
        wait(home);
        // A fatal assertion can't be used in a function that returns a value, so a failed request
        // is recorded here and null is returned. The caller has to assert on the result before
        // using it.
        EXPECT_TRUE(home->record);
        return home->record;
    }
    std::string countdownText(const ZTCountDown& c) const
    {
        // Hidden number labels are skipped, so the text follows what a user sees: title and three
        // numbers while hours count, such as "距结束 00 01 30", and just "已结束" once the sale is over.
        std::string out = c.titleLabel()->text();
        for (const auto& label : {c.hourLabel(), c.minuteLabel(), c.secondLabel()})
            if (!label->isHidden())
                out += " " + label->text();
        return out;
    }

    std::shared_ptr<BaseViewController> screen;
};

// ---- Section cell ----

TEST_F(StoreHomeRowsTest, TheSectionCellShowsOneKindAtATimeFromTheDataHandedBeforeIt)
{
    const double W = appWidth();
    // A fresh cell given a kind outside 0 to 5 shows nothing.
    for (int outside : {6, -1}) {
        ZTStoreCell fresh;
        fresh.setStoreType(outside);
        EXPECT_TRUE(fresh.contentView()->subviews().empty()) << outside;
        EXPECT_FALSE(fresh.detailView());
    }

    auto cell = std::make_shared<ZTStoreCell>();
    EXPECT_EQ(cell->reuseIdentifier(), "storeCell");
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    // The number before the section exists is only kept.
    cell->setCategoryIndex(2);
    EXPECT_EQ(cell->categoryIndex(), 2);
    EXPECT_FALSE(cell->goodsShowView());

    // The cell's parent and data are set before the kind, because setting the kind is what builds
    // the content view and hands them over. The times put the activity in its running state, hence
    // the tip "马上抢" expected below.
    auto first = activity(-60, 3600);
    cell->setParentVC(screen);
    cell->setActivity(first);
    cell->setStoreType(ZTStoreCell::kActivity);
    const auto banner = cell->activityView();
    ASSERT_TRUE(banner);
    // The general accessor returns whichever content view is showing. The strips and the grid are
    // checked through it further down, where their frames matter and not their own type.
    EXPECT_EQ(cell->detailView(), banner);
    EXPECT_EQ(cell->contentView()->subviews(), std::vector<std::shared_ptr<ui::View>>{banner});
    expectRect(banner->frame(), ui::Rect{0, 0, W, W * 100 / 360});
    EXPECT_EQ(banner->activity(), first);
    EXPECT_EQ(banner->parentVC(), screen);
    EXPECT_EQ(banner->showTip(), "马上抢");

    // Out of range: the banner again, unchanged; data handed after the kind waits for the next one.
    auto later = activity(-60, 3600);
    cell->setActivity(later);
    for (int outside : {6, -1}) {
        cell->setStoreType(outside);
        EXPECT_EQ(cell->contentView()->subviews(), std::vector<std::shared_ptr<ui::View>>{banner}) << outside;
        EXPECT_EQ(banner->activity(), first);
    }

    // The kind of a category: the section, kept when the banner shows and refilled coming back.
    auto blockA = block(1), blockB = block(3);
    cell->setStoreCategoryDetail(blockA);
    cell->setStoreType(ZTStoreCell::kGoodsShow);
    const auto section = cell->goodsShowView();
    ASSERT_TRUE(section);
    EXPECT_EQ(cell->contentView()->subviews(), std::vector<std::shared_ptr<ui::View>>{section});
    expectRect(section->frame(), ui::Rect{0, 0, W, W * 284 / 360});
    EXPECT_EQ(section->categoryDetail(), blockA);
    EXPECT_FALSE(section->categoryView()->image()) << "the number came before the section";
    // Once the section exists, the number is passed straight on to it. A row must therefore set
    // the kind first and the category number after it, the reverse of the order for the data.
    cell->setCategoryIndex(1);
    EXPECT_EQ(section->categoryIndex(), 1);

    cell->setStoreType(ZTStoreCell::kActivity);
    EXPECT_EQ(cell->contentView()->subviews(), std::vector<std::shared_ptr<ui::View>>{banner});
    // The activity handed over while the banner was already up arrives now: setting a valid kind
    // again refills the kept view with the cell's current data.
    EXPECT_EQ(banner->activity(), later);
    cell->setStoreCategoryDetail(blockB);
    cell->setStoreType(ZTStoreCell::kGoodsShow);
    // The same section object returns with the new block. Its third tile is the visible proof of
    // the refill, since the first block had one recommendation and this one has three.
    EXPECT_EQ(cell->goodsShowView(), section);
    EXPECT_EQ(section->categoryDetail(), blockB);
    EXPECT_FALSE(section->rightBottomView()->isHidden());

    // The reports view gets its frame once; the strips and grid every time.
    auto reports = std::make_shared<const ZTStoreCell::AdList>(ZTStoreCell::AdList{report("竹枕", 9, false)});
    cell->setPavixrecoms(reports);
    cell->setStoreType(ZTStoreCell::kPavixRecom);
    ASSERT_TRUE(cell->pavixRecomView());
    expectRect(cell->pavixRecomView()->frame(), ui::Rect{0, 0, W, W * 144 / 360});
    EXPECT_EQ(cell->pavixRecomView()->recommonds(), reports);
    // The strips and the grid scale by the shorter side of the whole screen over 375, not by the
    // width over 360. On a shorter side of 320 the 165 point strip becomes 165 * 320 / 375 = 140.8
    // points high.
    const double S = std::min(ui::Screen::main().bounds().width(), ui::Screen::main().bounds().height());
    cell->setStoreType(ZTStoreCell::kCloudbuy);
    expectRect(cell->detailView()->frame(), ui::Rect{0, 0, W, S * 165 / 375});
    cell->setStoreType(ZTStoreCell::kNewSell);
    expectRect(cell->detailView()->frame(), ui::Rect{0, 0, W, S * 95 / 375});
    cell->setStoreType(ZTStoreCell::kCategoryGrid);
    expectRect(cell->detailView()->frame(), ui::Rect{0, 0, W, S * 90 / 375});
    // After several changes of kind a single view is left, so a change must take the previous
    // content out and not just cover it.
    EXPECT_EQ(cell->contentView()->subviews().size(), 1u);
}

// An activity written as starting now must count as running, and one written as ending now as
// over. The "running" case has a single second left, which shows that the tip holds up to the end.
// A missing activity reads like one that isn't running.
TEST_F(StoreHomeRowsTest, TheBannerTipFollowsTheActivitysStateOnTheClock)
{
    struct Case {
        const char* name;
        double startsIn, endsIn;
        std::string_view tip;
    };
    for (const Case& c : {Case{"not begun", 60, 3600, "去看看"}, Case{"just begun", 0, 3600, "马上抢"},
                          Case{"running", -60, 1, "马上抢"}, Case{"just ended", -3600, 0, "去看看"},
                          Case{"ended", -3600, -60, "去看看"}}) {
        SCOPED_TRACE(c.name);
        auto a = activity(c.startsIn, c.endsIn);
        EXPECT_EQ(ZTStoreCell::tipFor(a.get()), c.tip);
    }
    EXPECT_EQ(ZTStoreCell::tipFor(nullptr), "去看看");
}

// ---- Flash-sale banner ----

TEST_F(StoreHomeRowsTest, TheBannerPlacesItsViewsAndCountsDown)
{
    const double W = appWidth(), H = appHeight();
    auto banner = shown(ZTStoreActivity::make({0, 0, W, W * 100 / 360}));
    EXPECT_TRUE(banner->isCanTap());
    EXPECT_FALSE(banner->activityView()) << "views come with the first activity";

    auto soon = activity(-60, 90);
    banner->setActivity(soon);
    pump();
    const auto picture = banner->activityView();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->frame(), banner->bounds());
    EXPECT_EQ(picture->gestureRecognizers().size(), 1u);
    EXPECT_EQ(picture->image().name(), "teacher_work_placeholder");
    // The line lies inside the banner's lower edge: at a width of 360 the banner is 100 high and
    // the line covers 99.5 to 100.
    expectRect(banner->lineView()->frame(), ui::Rect{0, W * 100 / 360 - 0.5, W, 0.5});
    // The countdown has a fixed size of 130 by 30, while its right margin scales with the screen's
    // height. At 360 by 640 it stands at x = 360 - 12 - 130 = 218 and y = 100 - 42 = 58, leaving
    // 12 points below it.
    expectRect(banner->countdown()->frame(), ui::Rect{W - H * 12 / 640 - 130, W * 100 / 360 - 42, 130, 30});
    EXPECT_EQ(banner->subviews().size(), 3u);
    const std::string first = countdownText(*banner->countdown());
    // Ninety seconds are left when the activity is made, and a moment may pass before the text is
    // read, so 29 is accepted beside 30.
    EXPECT_TRUE(first == "距结束 00 01 30" || first == "距结束 00 01 29") << first;
    advance(1);
    const std::string next = countdownText(*banner->countdown());
    EXPECT_NE(next, first);
    // One second later the text ends in 29 or 28, still in the same minute, so everything before
    // the last two characters must stay. Cutting two bytes is right because the seconds are ASCII
    // digits; the Chinese characters take several bytes each.
    EXPECT_EQ(next.substr(0, next.size() - 2), "距结束 00 01 ");

    // A later activity re-places the same views.
    banner->setActivity(activity(25 * 3600, 30 * 3600));
    pump();
    // Views are created with the first activity and reused afterwards. A second set with the same
    // count of subviews shows that nothing was stacked on top of the old ones.
    EXPECT_EQ(banner->activityView(), picture);
    EXPECT_EQ(banner->subviews().size(), 3u);
    // The start is 25 hours away, and from a day on the countdown names whole days: 25 hours read
    // as 1 day, with the remaining hour dropped. The activity passed was a temporary, so the
    // countdown must have taken its times when it was set.
    EXPECT_EQ(countdownText(*banner->countdown()), "距开始 1 天");
    banner->setActivity(activity(-3600, -60));
    pump();
    EXPECT_EQ(countdownText(*banner->countdown()), "已结束");
}

TEST_F(StoreHomeRowsTest, TheBannerOpensItsFirstGoodsByPlatform)
{
    struct Case {
        const char* name;
        std::vector<std::int32_t> platforms;
        bool canTap;
        const char* page; // none: nothing opens
    };
    // The outside shop's goods must open even with tapping switched off. In the {0, 2} case the
    // second goods could be opened, yet nothing may happen, because the first goods alone decides.
    for (const Case& c : {Case{"own store", {2, 1}, true, "ZTStoreGoodsInfoVC"},
                          Case{"outside shop, not tappable", {1}, false, "ZTGoodsInfoVC"},
                          Case{"no goods", {}, true, nullptr}, Case{"platform 0", {0, 2}, true, nullptr},
                          Case{"platform 3", {3}, true, nullptr}}) {
        SCOPED_TRACE(c.name);
        auto banner = shown(ZTStoreActivity::make({0, 0, appWidth(), 100}));
        // This local keeps the activity alive until the tap. The banner doesn't hold on to it, as
        // the end of this test shows, so a temporary would make the tap do nothing.
        auto a = activity(-60, 3600, c.platforms);
        banner->setActivity(a);
        banner->setParentVC(screen);
        banner->setIsCanTap(c.canTap);
        ASSERT_TRUE(EventDriver::tap(banner->activityView()));
        // The goods is compared by pointer: the page must receive the very object in the activity,
        // which the shared id "g9" could not prove.
        if (c.page)
            EXPECT_EQ(openedGoods(c.page), a->goods.front());
        else
            EXPECT_TRUE(nothingOpened());
        back();
        // The next case puts its banner on the same spot of the same screen, so the old one is
        // taken off before the next tap.
        banner->removeFromSuperview();
    }

    // A banner whose activity is gone keeps its look and opens nothing.
    auto banner = shown(ZTStoreActivity::make({0, 0, appWidth(), 100}));
    banner->setParentVC(screen);
    // The activity is a temporary whose last owner is gone once this statement ends. The tap that
    // follows must cope with that.
    banner->setActivity(activity(-60, 3600));
    ASSERT_TRUE(EventDriver::tap(banner->activityView()));
    EXPECT_TRUE(nothingOpened());
}

// ---- Buyer line ----

TEST_F(StoreHomeRowsTest, TheBuyerLineShowsFourColumnsWithTheTimeOnTwoLines)
{
    const double W = appWidth();
    struct Case {
        const char* zone;
        std::optional<std::string> time;
        std::string shown;
    };
    // Times are stored in UTC and shown in the zone of the setting. 10:30 UTC is 18:30 in
    // Shanghai, eight hours ahead; 22:30 UTC is 18:30 in New York, four hours behind in May
    // because of daylight saving time. The milliseconds are dropped and a line break stands
    // between date and time.
    for (const Case& c : {Case{"Asia/Shanghai", "2016-05-01 10:30:00.000", "2016-05-01\n18:30:00"},
                          Case{"America/New_York", "2016-05-01 22:30:00.123", "2016-05-01\n18:30:00"},
                          Case{"UTC", std::nullopt, ""}, Case{"UTC", "yesterday", ""}, Case{"UTC", "", ""}}) {
        SCOPED_TRACE(c.time.value_or("none"));
        // The zone has to be in place before the row is filled, since the text is made from the
        // record and this setting.
        fnd::Settings::set("time_zone", c.zone);
        ZTLuckyListCell row;
        auto buyer = std::make_shared<ZTLuckyUserEntity>();
        buyer->nick = "兰亭小筑";
        buyer->style_name = "曜石黑";
        buyer->create_time = c.time;
        row.setInfoEntity(buyer);
        EXPECT_EQ(row.timeLabel()->text(), c.shown);
        EXPECT_EQ(row.timeLabel()->numberOfLines(), 2);
        EXPECT_EQ(row.nickLabel()->text(), "兰亭小筑");
        EXPECT_EQ(row.styleLabel()->text(), "曜石黑");
        EXPECT_EQ(row.numberLabel()->text(), "0");
        // The order of this list is the order of the columns from left to right, and the loop
        // derives each x from it. At a width of 360 the columns start at 0, 90, 180 and 270.
        const std::vector<std::shared_ptr<ui::Label>> labels = {row.nickLabel(), row.styleLabel(), row.numberLabel(),
                                                                 row.timeLabel()};
        for (std::size_t i = 0; i < labels.size(); ++i) {
            expectRect(labels[i]->frame(), ui::Rect{W / 4 * static_cast<double>(i), 0, W / 4, 35});
            EXPECT_EQ(labels[i]->font().pointSize(), 10);
            EXPECT_EQ(labels[i]->textAlignment(), ui::TextAlignment::Center);
        }
    }
}

// ---- Strips ----

TEST_F(StoreHomeRowsTest, StripsShowTheirTilesAndOpenWhatATileShows)
{
    // The counts cover an empty strip, a single tile that is first and last at once, and several
    // tiles.
    for (std::size_t count : {0u, 1u, 3u}) {
        SCOPED_TRACE(count);
        auto cloud = shown(ZTStoreCellCloudbuy::make());
        cloud->setFrame({0, 0, appWidth(), 165});
        auto content = std::make_shared<ZTSquareCloudbuyEntity>();
        for (std::size_t i = 0; i < count; ++i) {
            content->recommends.push_back(std::make_shared<ZTCloudbuyContentEntity>());
            content->recommends.back()->object = std::make_shared<ZTCloudbuyEntity>();
            content->recommends.back()->object->cloud_num = static_cast<std::int32_t>(i + 1);
        }
        cloud->setCloudbuyContent(content);
        cloud->setParentVC(screen);
        // Layout is forced before the tiles are asked for, so that the collection view has already
        // placed its cells when they are looked up by index.
        cloud->layoutIfNeeded();
        EXPECT_EQ(cloud->subviews().back(), cloud->topLine()) << "the line lies over the tiles";
        std::vector<bool> hiddenLines;
        for (std::size_t i = 0; i < count; ++i) {
            auto tile = std::dynamic_pointer_cast<ZTCloudbuyDetailCell>(
                cloud->collectionView()->cellForItem(ui::IndexPath(0, static_cast<int>(i))));
            ASSERT_TRUE(tile);
            hiddenLines.push_back(tile->isRightLineHidden());
        }
        // Tiles are separated by their right lines, so the last one has none to draw. Three tiles
        // give {false, false, true}, one gives {true}. The check on the count is needed because
        // back() on an empty vector is undefined.
        std::vector<bool> expected(count, false);
        if (count)
            expected.back() = true;
        EXPECT_EQ(hiddenLines, expected);
        if (count) {
            ASSERT_TRUE(EventDriver::tap(cloud->collectionView()->cellForItem(ui::IndexPath(0, static_cast<int>(count - 1)))));
            auto detail = std::dynamic_pointer_cast<ZTCloudbuyDetailVC>(top());
            ASSERT_TRUE(detail);
            EXPECT_EQ(detail->cloudbuyEntity(), content->recommends.back()->object);
            back();
        }
        cloud->removeFromSuperview();

        auto sales = shown(ZTStoreCellNewSell::make());
        sales->setFrame({0, 0, appWidth(), 95});
        auto list = std::make_shared<ZTStoreCellNewSell::Collections>();
        // The first tile carries platform 0 and the later ones platform 1. One list thus serves
        // both taps below: the first tile opens nothing, the third opens the outside shop's page.
        for (std::size_t i = 0; i < count; ++i)
            list->push_back(recommendation(i == 0 ? 0 : 1));
        sales->setParentVC(screen);
        sales->setCollections(list);
        sales->layoutIfNeeded();
        EXPECT_EQ(sales->collectionView()->numberOfItemsInSection(0), static_cast<int>(count));
        if (count) {
            auto tile = std::dynamic_pointer_cast<ZTStoreNewSell>(
                sales->collectionView()->cellForItem(ui::IndexPath(0, 0)));
            ASSERT_TRUE(tile);
            EXPECT_EQ(tile->priceLabel()->text(), "￥59.00");
            EXPECT_EQ(tile->imageview()->image().name(), "teacher_work_placeholder");
            // The price must end exactly at the tile's lower edge, whatever height the strip gives
            // its tiles.
            EXPECT_EQ(tile->priceLabel()->frame().maxY(), tile->bounds().height());
            ASSERT_TRUE(EventDriver::tap(sales->collectionView()->cellForItem(ui::IndexPath(0, 0))));
            EXPECT_TRUE(nothingOpened()) << "platform 0";
        }
        if (count == 3) {
            ASSERT_TRUE(EventDriver::tap(sales->collectionView()->cellForItem(ui::IndexPath(0, 2))));
            auto opened = openedGoods(ZTGoodsInfoVC::kClassName);
            ASSERT_TRUE(opened);
            EXPECT_EQ(opened->id, "g9");
            back();
        }
        sales->removeFromSuperview();
    }
}

// ---- Category section ----

TEST_F(StoreHomeRowsTest, TheCategorySectionShowsUpToThreeTilesAndOpensTheListOrTheGoods)
{
    const double W = appWidth();
    auto section = shown(ZTStoreCellGoodsShow::make());
    // The height is made of the banner's 150 and the tiles' 134 design points. At a width of 360
    // the tiles start at y = 150, end at 284 and are 120 wide each.
    section->setFrame({0, 0, W, W * 284 / 360});
    section->setParentVC(screen);
    expectRect(section->categoryView()->frame(), ui::Rect{0, 0, W, W * 150 / 360});

    auto five = block(5);
    section->setCategoryDetail(five);
    const std::vector<std::shared_ptr<GoodsListView>> tiles = {section->leftView(), section->rightTopView(),
                                                                section->rightBottomView()};
    // Five recommendations meet three tiles: the first three are shown in order, left to right,
    // and the other two have no place here.
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_FALSE(tiles[i]->isHidden());
        expectRect(tiles[i]->frame(), ui::Rect{W * static_cast<double>(i) / 3, W * 150 / 360, W / 3, W * 134 / 360});
        EXPECT_EQ(tiles[i]->goodsEntity(), five->good_recommends[i]);
    }
    const auto& tile = section->leftView();
    EXPECT_EQ(tile->titleLabel()->text(), "竹器 0");
    EXPECT_EQ(tile->priceLabel()->text(), "￥59.00");
    const double P = W * 70 / 360;
    // The icon is centred in its tile and hangs 10 points below the price. At a width of 360 it is
    // 70 wide in a tile of 120, so x = (120 - 70) / 2 = 25.
    expectRect(tile->iconView()->frame(), ui::Rect{(W / 3 - P) / 2, tile->priceLabel()->frame().maxY() + 10, P, P});
    EXPECT_EQ(tile->iconView()->image().name(), "teacher_work_placeholder");

    section->setCategoryIndex(1);
    EXPECT_TRUE(isPicture(section->categoryView()->image(), "zt_store_category_banner_01"));
    auto one = block(1, 1);
    section->setCategoryDetail(one);
    EXPECT_FALSE(section->leftView()->isHidden());
    EXPECT_TRUE(section->rightTopView()->isHidden());
    EXPECT_TRUE(section->rightBottomView()->isHidden());
    EXPECT_TRUE(isPicture(section->categoryView()->image(), "zt_store_category_banner_01")) << "a refill keeps the banner";

    // Both separators are drawn with one tile shown.
    const auto drawn = render::renderView(*section, 1);
    // The drawing has scale 1, so points and pixels agree. At a width of 360 the samples are (120,
    // 200) and (240, 200), on the tile borders and 50 points below the banner. Red must lie
    // between 0.9 and 0.99: pure white means that the line is absent, a lower value that it is too
    // dark.
    for (double x : {W / 3, 2 * W / 3}) {
        const auto c = drawn.pixel(static_cast<int>(x), static_cast<int>(W * 200 / 360));
        EXPECT_LT(c.r, 0.99) << x;
        EXPECT_GT(c.r, 0.9) << x;
    }

    // The outside shop's goods opens its page; platform 0 nothing.
    ASSERT_TRUE(EventDriver::tap(section->leftView()));
    auto opened = openedGoods(ZTGoodsInfoVC::kClassName);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->id, "g9");
    back();
    auto other = block(1, 0);
    section->setCategoryDetail(other);
    ASSERT_TRUE(EventDriver::tap(section->leftView()));
    EXPECT_TRUE(nothingOpened());

    ASSERT_TRUE(EventDriver::tap(section->categoryView()));
    auto list = std::dynamic_pointer_cast<ZTGoodsListVC>(top());
    ASSERT_TRUE(list);
    // The list page gets its id and title from the block shown at that moment, not from the
    // banner's number, which chooses just the picture.
    EXPECT_EQ(list->category_id(), "n7");
    EXPECT_EQ(list->categoryName(), "竹器");
    back();

    // Block 10 asks for "_010.png", which the bundle lacks: the banner is left empty.
    EXPECT_EQ(ZTStoreCellGoodsShow::bannerImageName(10), "zt_store_category_banner_010.png");
    pgtest::expectMissingImage("zt_store_category_banner_010.png");
    // The missing picture is announced before this call, because setting the number is what looks
    // it up. The banner showed picture 1 until now, and that one has to disappear instead of
    // staying under the wrong number.
    section->setCategoryIndex(10);
    EXPECT_FALSE(section->categoryView()->image());
}

// ---- Reports ----

TEST_F(StoreHomeRowsTest, ReportItemsMeasureCountAndTitleAndOpenTheirTopic)
{
    const double W = appWidth();
    auto view = shown(ZTStoreCellPavixRecom::make({0, 0, W, W * 144 / 360}));
    view->setParentVC(screen);
    // The title row takes 40 and the items 104 of the 144 design points. At a width of 360 the two
    // items start at y = 40 and are 180 wide each.
    const double T = W * 40 / 360;
    EXPECT_EQ(view->titleLabel()->text(), "帕友推荐");
    expectRect(view->titleLabel()->frame(), ui::Rect{12, 0, 100, T});
    expectRect(view->morebutton()->frame(), ui::Rect{W - 85, 0, 80, T});
    expectRect(view->leftItem()->frame(), ui::Rect{0, T, W / 2, W * 104 / 360});
    expectRect(view->rightItem()->frame(), ui::Rect{W / 2, T, W / 2, W * 104 / 360});

    // Nothing shown yet: a tap opens nothing.
    ASSERT_TRUE(EventDriver::tap(view->rightItem()));
    EXPECT_TRUE(nothingOpened());

    const std::string longTitle = "没有实拍图也敢买？竹编收纳篮到手一周，做工比想象中细，放杂物刚好，"
                                  "颜色比想象中浅一些，边角打磨得很圆润，不会刮手，孩子也能放心拿来装玩具";
    auto list = std::make_shared<const ZTStoreCellPavixRecom::Recommonds>(
        ZTStoreCellPavixRecom::Recommonds{report(longTitle, 12345, false)});
    view->setRecommonds(list);
    const auto& item = view->leftItem();
    ASSERT_TRUE(item->topicEntity());
    EXPECT_FALSE(view->rightItem()->topicEntity()) << "no second report";
    EXPECT_EQ(item->scanLabel()->text(), "12345浏览");
    const auto f11 = ui::Font::systemFont(11), f12 = ui::Font::systemFont(12);
    EXPECT_NEAR(item->scanLabel()->frame().height(), f11.lineHeight(), 0.01);
    EXPECT_LE(item->titleLabel()->frame().height(), 3 * f12.lineHeight() + 0.01);
    // Together with the upper limit above, this pins the long title to exactly three lines: more
    // than two, and cut off after the third.
    EXPECT_GT(item->titleLabel()->frame().height(), 2 * f12.lineHeight()) << "the long title takes three lines";
    const double P = W * 70 / 360;
    expectRect(item->iconView()->frame(), ui::Rect{12, (W * 104 / 360 - P) / 2, P, P});
    EXPECT_EQ(item->iconView()->image().name(), "teacher_work_placeholder") << "the goods has no picture";
    // These are half the surplus of a line's height over its point size. The layout takes half of
    // each value off at a label's upper and lower edge, so that the visible text is spaced and not
    // the line boxes.
    const double r11 = (f11.lineHeight() - 11) / 2, r12 = (f12.lineHeight() - 12) / 2;
    // With line heights of 13 and 14, both surpluses are 1. A three-line title gives 42 + 13 + 3 -
    // 1 - 1 = 56. In an item 104 high the count then starts at (104 - 56) / 2 - 0.5 = 23.5 and the
    // title at 23.5 + 13 + 3 - 1 = 38.5, leaving 24 points above and below the text.
    const double block = item->titleLabel()->frame().height() + item->scanLabel()->frame().height() + 3 - r11 - r12;
    EXPECT_NEAR(item->scanLabel()->frame().minY() + r11 / 2, (W * 104 / 360 - block) / 2, 0.01);
    EXPECT_NEAR(item->titleLabel()->frame().minY(), item->scanLabel()->frame().maxY() + 3 - r11 / 2 - r12 / 2, 0.01);
    // The text starts 6 points right of the icon, which itself begins at 12. At a width of 360
    // that is 12 + 70 + 6 = 88.
    EXPECT_EQ(item->scanLabel()->frame().minX(), 12 + P + 6);

    // (The detail is read at once: the sandbox has no such topic, and the detail leaves on that.)
    ASSERT_TRUE(EventDriver::tap(item));
    auto detail = std::dynamic_pointer_cast<ZTHomeDetailVC>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->topicEntity(), item->topicEntity());
    back();

    // A list of one keeps the right item's earlier report.
    view->setRecommonds(std::make_shared<const ZTStoreCellPavixRecom::Recommonds>(
        ZTStoreCellPavixRecom::Recommonds{report("竹枕", 1, true), report("竹席", 2, true)}));
    const auto right = view->rightItem()->topicEntity();
    view->setRecommonds(std::make_shared<const ZTStoreCellPavixRecom::Recommonds>(
        ZTStoreCellPavixRecom::Recommonds{report("竹扇", 3, true)}));
    EXPECT_EQ(view->leftItem()->topicEntity()->title, "竹扇");
    EXPECT_EQ(view->rightItem()->topicEntity(), right);
}

TEST_F(StoreHomeRowsTest, MoreOpensTheGroupOfTheSettingOrOfTheFirstReport)
{
    auto view = shown(ZTStoreCellPavixRecom::make({0, 0, appWidth(), 130}));
    view->setParentVC(screen);
    auto& defaults = fnd::UserDefaults::standard();
    // A value left in the defaults would decide which group opens, so it is cleared before the
    // cases that rely on there being none.
    defaults.removeObject(ZTStoreCellPavixRecom::kReportGroupKey);

    // Neither: there is no group to open.
    ASSERT_TRUE(EventDriver::tap(view->morebutton()));
    EXPECT_TRUE(nothingOpened());

    auto list = std::make_shared<const ZTStoreCellPavixRecom::Recommonds>(
        ZTStoreCellPavixRecom::Recommonds{report("竹枕", 7, true), report("竹席", 8, true)});
    view->setRecommonds(list);
    ASSERT_TRUE(EventDriver::tap(view->morebutton()));
    auto page = std::dynamic_pointer_cast<ZTMyGroupDetailVC>(top());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->group());
    // The first report in the list decides: its 7 views made topic "t7" and so group "g-t7", while
    // the second report would have led to "g-t8".
    EXPECT_EQ(page->group()->id, "g-t7");
    back();

    // The reports are still set, so this shows that the setting wins over the first report's
    // group. The page is then checked by the bare group id, as the setting carries no group
    // record.
    defaults.setString(ZTStoreCellPavixRecom::kReportGroupKey, "301");
    ASSERT_TRUE(EventDriver::tap(view->morebutton()));
    page = std::dynamic_pointer_cast<ZTMyGroupDetailVC>(nav->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->group_id(), "301");
    back();
    defaults.removeObject(ZTStoreCellPavixRecom::kReportGroupKey);
}

// ---- Footer ----

TEST_F(StoreHomeRowsTest, TheFooterBuildsCardsOnlyForAnotherList)
{
    const double W = appWidth(), H = appHeight();
    auto footer = shown(ZTStoreFooterView::make());
    footer->setParentVC(screen);
    auto five = std::make_shared<ZTStoreFooterView::Goods>();
    // The goods at index 2 differs in platform and each has an id of its own, "g0" to "g4". The
    // record at index 2 is also the one exchanged further down.
    for (std::int32_t i = 0; i < 5; ++i)
        five->push_back(goods(i == 2 ? 1 : 0, "g" + std::to_string(i)));
    footer->setRecomGoods(five);
    const double S = std::min(ui::Screen::main().bounds().width(), ui::Screen::main().bounds().height());
    // Two columns share the width with three margins, and the margin scales with the screen's
    // height. At 360 by 640, G = 12, K = (360 - 36) / 2 = 162, a card is 232 high and the title
    // takes 360 * 50 / 375 = 48. The third row then starts at 48 + 2 * 244 = 536.
    const double G = H * 12 / 640, K = (W - 3 * G) / 2, cardHeight = K * 232 / 162, C = S * 50 / 375;
    std::vector<ui::Rect> cards;
    // The cards are picked out by their shape, views with three children other than the title. A
    // card that gains or loses a child would no longer be counted here.
    for (const auto& v : footer->subviews())
        if (v != footer->titleLabel() && v->subviews().size() == 3)
            cards.push_back(v->frame());
    ASSERT_EQ(cards.size(), 5u);
    expectRect(cards[0], ui::Rect{G, C, K, cardHeight});
    expectRect(cards[1], ui::Rect{2 * G + K, C, K, cardHeight});
    // Three rows, the last with one card on the left.
    expectRect(cards[4], ui::Rect{G, C + 2 * (G + cardHeight), K, cardHeight});
    EXPECT_EQ(footer->titleLabel()->text(), "猜你喜欢");
    EXPECT_EQ(footer->titleLabel()->backgroundColor(), ui::Color::rgb(240, 240, 240));

    // The same records again keep the cards; other records rebuild them.
    const auto before = footer->subviews();
    footer->setRecomGoods(five);
    EXPECT_EQ(footer->subviews(), before);
    // This is a new list of the same record pointers. Keeping the cards for it shows that the
    // records are compared and not the list's address.
    auto same = std::make_shared<ZTStoreFooterView::Goods>(*five);
    footer->setRecomGoods(same);
    EXPECT_EQ(footer->subviews(), before);
    auto other = std::make_shared<ZTStoreFooterView::Goods>(*five);
    (*other)[2] = goods(2, "g-other");
    footer->setRecomGoods(other);
    EXPECT_NE(footer->subviews(), before);
    // An equal count after the rebuild shows that the old cards were removed and not left under
    // the new ones.
    EXPECT_EQ(footer->subviews().size(), before.size());

    // Taps: the goods at the card's tag.
    footer->setFrame({0, 0, W, 600});
    // Tags count from 0 like the list, so tag 2 is the third goods, the one exchanged above for
    // platform 2.
    ASSERT_TRUE(EventDriver::tap(footer->viewWithTag(2)));
    auto opened = openedGoods(ZTStoreGoodsInfoVC::kClassName);
    EXPECT_EQ(opened, (*other)[2]);
    back();
    ASSERT_TRUE(EventDriver::tap(footer->viewWithTag(1)));
    EXPECT_TRUE(nothingOpened()) << "platform 0";
}

// ---- The sandbox's store home ----

TEST_F(StoreHomeRowsTest, TheSandboxsStoreHomeLaidOutAsRows)
{
    const double W = appWidth();
    auto home = sandboxHome();
    ASSERT_TRUE(home && home->activity);
    // The sandbox's sale runs from two hours before its start on the server's clock.
    const auto started = fnd::parseServerTime(home->activity->start_time.value_or(""));
    ASSERT_TRUE(started);
    // The clock is moved into the sale before a row is filled, so the tip and the countdown read
    // as running on whatever day the test is run.
    clock().set(*started + 2 * 3600);
    ASSERT_EQ(home->navigation_details.size(), 3u);
    const auto& blocks = home->navigation_details;
    EXPECT_EQ(blocks[0]->good_recommends.size(), 5u);
    EXPECT_EQ(blocks[1]->good_recommends.size(), 1u);
    auto reports = std::make_shared<const ZTStoreCell::AdList>(home->good_topic_recommends);
    ASSERT_EQ(reports->size(), 2u);

    // The rows stacked as the home shows them, 12 * W / 360 apart.
    auto column = shown(ui::View::make({0, 0, W, 1600}));
    column->setBackgroundColor(ui::Color::rgb(240, 240, 240));
    double y = 0;
    std::vector<std::shared_ptr<ZTStoreCell>> rows;
    // Each row is filled before it joins the column, and y then moves on by its height. At a width
    // of 360 the banner takes 0 to 100, the reports 100 to 244, and the sections start at 256, 552
    // and 848 with a gap of 12 before each. The last ends at 1132, within the column's 1600.
    auto add = [&](double height, const std::function<void(ZTStoreCell&)>& fill) {
        auto row = std::make_shared<ZTStoreCell>();
        row->setFrame({0, y, W, height});
        row->setParentVC(screen);
        fill(*row);
        column->addSubview(row);
        rows.push_back(row);
        y += height;
    };
    add(W * 100 / 360, [&](ZTStoreCell& r) {
        r.setActivity(home->activity);
        r.setStoreType(ZTStoreCell::kActivity);
    });
    add(W * 144 / 360, [&](ZTStoreCell& r) {
        r.setPavixrecoms(reports);
        r.setStoreType(ZTStoreCell::kPavixRecom);
    });
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        y += W * 12 / 360;
        add(W * 284 / 360, [&](ZTStoreCell& r) {
            r.setStoreCategoryDetail(blocks[i]);
            r.setStoreType(ZTStoreCell::kGoodsShow);
            // The number comes after the kind, since the section must exist to take it. It counts
            // from 1, so the third block, in rows[4], asks for picture "_03".
            r.setCategoryIndex(static_cast<std::int32_t>(i + 1));
        });
    }
    EXPECT_EQ(rows[0]->activityView()->showTip(), "马上抢");
    EXPECT_EQ(rows[0]->activityView()->countdown()->titleLabel()->text(), "距结束");
    const auto& item = rows[1]->pavixRecomView()->leftItem();
    ASSERT_TRUE(item->topicEntity());
    EXPECT_EQ(item->titleLabel()->text(), item->topicEntity()->title.value_or(""));
    EXPECT_FALSE(rows[3]->goodsShowView()->leftView()->isHidden());
    EXPECT_TRUE(rows[3]->goodsShowView()->rightTopView()->isHidden()) << "one recommendation";
    EXPECT_TRUE(isPicture(rows[4]->goodsShowView()->categoryView()->image(), "zt_store_category_banner_03"));

    // "更多" opens the report group of the first report, a community group listing the report.
    ASSERT_TRUE(EventDriver::tap(rows[1]->pavixRecomView()->morebutton()));
    auto group = std::dynamic_pointer_cast<ZTMyGroupDetailVC>(top());
    ASSERT_TRUE(group && group->group());
    EXPECT_EQ(group->group()->title, "体验报告");
    const std::string reportId = item->topicEntity()->id.value_or("");
    // (The pages load on the run loop's clock.)
    const auto until = [&](const std::function<bool()>& done) {
        // At most five rounds of one second are given, and none if the condition already holds.
        // The condition is read again after the last round, so a page that arrives then still
        // counts; otherwise the false result fails the caller's assertion.
        for (int i = 0; i < 5 && !done(); ++i) {
            advance(1);
            settle();
        }
        return done();
    };
    // The table may not exist until the page has loaded, so it is checked before it is asked for
    // the report's row.
    ASSERT_TRUE(until([&] { return group->tableView() && group->tableView()->topicRowOf(reportId); }));
    EXPECT_FALSE(group->missingLabel());
    back();

    // A report opens in the detail, which finds the topic and shows its floors, the body with the goods.
    ASSERT_TRUE(EventDriver::tap(item));
    auto detail = std::dynamic_pointer_cast<ZTHomeDetailVC>(top());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(until([&] { return detail->cellsFrameArray().size() > 2; }));
    EXPECT_EQ(top(), detail) << "the topic exists, so the detail stays";
    // The frame at index 1 is the body, floor 1. Waiting for more than two frames above makes this
    // index valid.
    auto body = std::dynamic_pointer_cast<ZTHomeDetailCellFrame>(detail->cellsFrameArray()[1]);
    ASSERT_TRUE(body && body->postEntity());
    EXPECT_EQ(body->postEntity()->floor, 1);
    ASSERT_TRUE(body->goodsEntity && item->topicEntity()->good);
    // The ids are compared because the detail reads the topic itself and so holds a goods object
    // of its own.
    EXPECT_EQ(body->goodsEntity->id, item->topicEntity()->good->id);
    back();

    // The footer of the first page of guess-you-like goods.
    auto like = got<ZTGoodsRecomEntity>();
    ZTStoreClient::requestForGetGoodsListUserLikeWithSkip(0, 10, onRecord(like), onError(like));
    wait(like);
    ASSERT_TRUE(like->record);
    auto liked = std::make_shared<const ZTStoreFooterView::Goods>(like->record->goods);
    auto footer = ZTStoreFooterView::make();
    footer->setParentVC(screen);
    footer->setRecomGoods(liked);
    const double H = appHeight(), m = H * 12 / 640, t = (W - 3 * m) / 2;
    // An odd count still needs a row for its last card, so the half is rounded up, and the cast
    // keeps integer division from dropping it first. Ten goods give 5 rows, which at 360 by 640
    // makes a footer of 50 + 5 * (232 + 12) = 1270 points.
    const double rowsOfCards = std::ceil(static_cast<double>(liked->size()) / 2);
    footer->setFrame({0, 0, W, rowsOfCards * t * 232 / 162 + W * 50 / 360 + rowsOfCards * W * 12 / 360});
    footer->setBackgroundColor(ui::Color::rgb(240, 240, 240));

    advance(2);
    snapshotWithPictures(*column, "store-home-rows.png");
    snapshotWithPictures(*footer, "store-home-footer.png");
    ZTLuckyListCell line;
    line.setFrame({0, 0, W, 35});
    line.setInfoEntity(home->activity->user_secbuy_infos.front());
    // A line break is found only when the buyer's time could be read and was split into date and
    // time, so this checks the sandbox's own time format too.
    EXPECT_NE(line.timeLabel()->text().find('\n'), std::string::npos);
    snapshotWithPictures(line, "store-buyer-line.png");
}

} // namespace
