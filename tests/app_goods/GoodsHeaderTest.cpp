// The goods page's header, its segment and section rows, and the comment
// rows, on a screen standing in for the goods pages, with goods and comments
// made here or loaded from the sandbox.
#include "tests/app_goods/GoodsTestSupport.h"

#include "app/service/entity/ZTGoodsCommentEntity.h"
#include "app/service/entity/ZTGoodsCommentsEntity.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/categories/UIFont+height.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/RWPageControl.h"
#include "app/store/StoreScreens.h"
#include "app/store/ZTGoodsDockView.h"
#include "app/store/goods/ZTGoodsCellHeader.h"
#include "app/store/goods/ZTGoodsCommentCell.h"
#include "app/store/goods/ZTGoodsCommentCellFrame.h"
#include "app/store/goods/ZTGoodsHeaderView.h"
#include "app/store/goods/ZTGoodsSegment.h"

#include "platform/foundation/Dates.h"
#include "platform/kit/PhotoBrowser.h"
#include "platform/kit/WebImage.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/app_store/StoreTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace goodstest;
using ui::testing::EventDriver;

// The height of one line in the system font of that size. The layouts below centre texts of
// different sizes on each other with it.
double L(double size) { return ui::Font::systemFont(size).lineHeight(); }

// Lengths worked out in another order may differ in the last bit.
void expectNear(const ui::Rect& a, const ui::Rect& b)
{
    EXPECT_NEAR(a.x(), b.x(), 1e-9);
    EXPECT_NEAR(a.y(), b.y(), 1e-9);
    EXPECT_NEAR(a.width(), b.width(), 1e-9);
    EXPECT_NEAR(a.height(), b.height(), 1e-9);
}
// Compares points through the rectangle version by giving both a size of zero.
void expectNear(const ui::Point& a, const ui::Point& b) { expectNear(ui::Rect{a, {}}, ui::Rect{b, {}}); }

// The goods pages' handlers of the segment and of "更多", counting calls.
class PageActions {
public:
    std::shared_ptr<ZTGoodsSegment> segment;
    std::vector<bool> sidesSeen; // the segment's isLeft when the page's action ran
    int moreComments = 0;
    int moreTopics = 0;

    // Reads the side at the moment of the call. That tells a segment that switches first and then
    // reports from one that does it the other way round.
    void segmentChoose(ui::Button&) { sidesSeen.push_back(segment->isLeft()); }
    void showMoreCommentAction() { ++moreComments; }
    void showMoreTopicAction() { ++moreTopics; }
};

// Two things are fixed here: the segment changes its own state before it calls the page, and it
// calls the page even when the tapped side was already chosen.
TEST(GoodsSegmentTest, TapsSwitchTheSideBeforeThePageHearsAndTheChosenSideStays)
{
    auto page = std::make_shared<PageActions>();
    page->segment = ZTGoodsSegment::make();
    auto& segment = *page->segment;
    const double W = ui::Screen::main().applicationFrame().width();
    // Two items of 60 leave W - 120 for three equal gaps. With W = 375 a gap is 85, so the items
    // start at 85 and 230.
    const double g = (W - 120) / 3;
    EXPECT_EQ(segment.leftItem()->frame(), ui::Rect(g, 4, 60, 32));
    EXPECT_EQ(segment.rightItem()->frame(), ui::Rect(2 * g + 60, 4, 60, 32));
    EXPECT_EQ(segment.whiteStrip()->frame(), ui::Rect(0, 4, W, 32));
    EXPECT_TRUE(segment.isLeft());
    EXPECT_TRUE(segment.leftItem()->isSelected());
    EXPECT_FALSE(segment.rightItem()->isSelected());
    EXPECT_EQ(segment.leftItem()->currentTitle(), "体验报告");
    EXPECT_EQ(segment.rightItem()->currentTitle(), "自由评论");

    segment.forChooseAddTarget(page, &PageActions::segmentChoose);
    // The chosen side: nothing changes, yet the page hears of it.
    segment.leftItem()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(segment.isLeft());
    EXPECT_TRUE(segment.leftItem()->isSelected());
    EXPECT_FALSE(segment.rightItem()->isSelected());
    // The other side: the segment has switched when the page looks.
    segment.rightItem()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(segment.leftItem()->isSelected());
    EXPECT_TRUE(segment.rightItem()->isSelected());
    // One entry for each tap: still left after the first, already right during the second.
    EXPECT_EQ(page->sidesSeen, (std::vector<bool>{true, false}));
    EXPECT_EQ(segment.rightItem()->currentTitleColor(), RWColor::colorWithHex("ff5800", 1));
    EXPECT_EQ(segment.leftItem()->currentTitleColor(), RWColor::colorWithHex("666666", 1));

    auto fresh = ZTGoodsSegment::make();
    // Setting the side from code must move the selection of both items as a tap does.
    fresh->setIsLeft(false);
    EXPECT_FALSE(fresh->isLeft());
    EXPECT_FALSE(fresh->leftItem()->isSelected());
    EXPECT_TRUE(fresh->rightItem()->isSelected());
}

// A table hands out the same row again, and the button keeps the actions it was given before.
// Whoever fills the row has to take the old ones off first.
TEST(GoodsCellHeaderTest, AReusedRowRunsOnlyTheActionAddedLast)
{
    auto page = std::make_shared<PageActions>();
    ZTGoodsCellHeader row;
    const auto frame = ui::Screen::main().applicationFrame();
    // One scale follows the width and the other the height. The row mixes them: its side margins
    // use v, its height u.
    const double W = frame.width(), u = W / 360, v = frame.height() / 640;
    EXPECT_EQ(row.reuseIdentifier(), "goodsHeaderCell");
    EXPECT_EQ(row.selectionStyle(), ui::TableViewCellSelectionStyle::None);
    expectNear(row.titleLabel()->frame(), ui::Rect(12 * v, 0, W, 40 * u));
    expectNear(row.moreButton()->frame(), ui::Rect(W - 80 - 12 * v, 0, 80, 40 * u));
    EXPECT_EQ(row.moreButton()->currentTitle(), "更多");

    // As the own-store page fills it: both actions off, the matching one on.
    auto fill = [&](const std::string& title, void (PageActions::*action)()) {
        row.setShowTitle(title);
        row.hiddenMoreButton(false);
        // Both actions are removed without asking which one is there. On the first filling neither
        // is, so removing an action that was never added has to do nothing.
        row.removeTarget(page.get(), &PageActions::showMoreCommentAction);
        row.removeTarget(page.get(), &PageActions::showMoreTopicAction);
        row.addTarget(page, action);
    };
    fill("宝贝评价（4）", &PageActions::showMoreCommentAction);
    row.moreButton()->sendActions(ui::ControlEvent::TouchUpInside);
    fill("真实体验（2）", &PageActions::showMoreTopicAction);
    row.moreButton()->sendActions(ui::ControlEvent::TouchUpInside);
    // If the first action had survived the second filling, the second tap would have raised this
    // to 2.
    EXPECT_EQ(page->moreComments, 1);
    EXPECT_EQ(page->moreTopics, 1);
    EXPECT_EQ(row.moreButton()->actionCount(ui::ControlEvent::TouchUpInside), 1u);
    EXPECT_EQ(row.titleLabel()->text(), "真实体验（2）");
    EXPECT_EQ(row.showTitle(), "真实体验（2）");
    row.hiddenMoreButton(true);
    EXPECT_TRUE(row.moreButton()->isHidden());
}

// A screen on the key window's stack that holds a header, as the goods pages do.
class GoodsHeaderTest : public storetest::StoreTest {
protected:
    // Some tests change the size of the screen. It is put back here so that the next test starts
    // from 375 by 667.
    void TearDown() override
    {
        ui::Screen::main().configure({375, 667}, 2);
        storetest::StoreTest::TearDown();
    }
    // Optional: only tests that push, present or look at the superview need it. It has to run
    // before header(), which hands the page to the header only if there is one.
    void host()
    {
        page = std::make_shared<BaseViewController>();
        nav = ui::NavigationController::withRoot(page);
        window->setRootViewController(nav);
        pump();
    }
    // The order matters: the height depends on the goods, so they are set before the frame is.
    // With a page the header also joins its view and is then held by it; without one only the
    // returned pointer keeps it.
    std::shared_ptr<ZTGoodsHeaderView> header(const std::shared_ptr<ZTInnerGoodsEntity>& goods)
    {
        auto view = ZTGoodsHeaderView::make();
        view->setGoodsEntity(goods);
        if (page)
            view->setParentVC(page);
        const double W = ui::Screen::main().applicationFrame().width();
        view->setFrame({0, 0, W, view->viewHeight()});
        if (page)
            page->view()->addSubview(view);
        return view;
    }
    // Waits until the sandbox has answered. A failed request is recorded as a failure, yet the
    // function still returns, with a null record, because a fatal assertion can't be used in a
    // function that returns a value.
    std::shared_ptr<ZTInnerGoodsEntity> load(const std::string& id)
    {
        auto g = got<ZTInnerGoodsEntity>();
        ZTStoreClient::requestForGetGoodsInfoWithGoodsId(id, storetest::onRecord(g), storetest::onError(g));
        wait(g);
        EXPECT_TRUE(g->record) << id;
        return g->record;
    }

    // Null until host() has run; header() decides by this whether the header gets a parent.
    std::shared_ptr<BaseViewController> page;
    std::shared_ptr<ui::NavigationController> nav;
};

// One line-up of the own-store header. The styles carry price and discount together, as both the
// price text and the saving are worked out from them.
struct HeaderCase {
    const char* name;
    std::vector<std::pair<float, float>> styles; // price, max_discount
    std::int32_t deliverPrice;
    bool intro;
    const char* price;
    bool freeDelivery;
    // A null pointer means that the label must be hidden.
    const char* saving; // none when no saving shows
};

// The lines are laid out from left to right and from top to bottom, each starting where the one
// before ended. A part that is hidden must leave no gap, so the free delivery mark, the saving and
// the intro are switched on and off in turn at two widths.
TEST_F(GoodsHeaderTest, OwnStoreLinesFollowThePriceAtBothWidths)
{
    const std::vector<HeaderCase> cases = {
        {"a range, free delivery, no saving", {{30, 0}, {10, 0}, {20, 0}}, 0, true, "￥10.00~￥30.00", true, nullptr},
        {"the largest saving, not the first", {{20, 0}, {20, 5}, {20, 3}}, 0, false, "￥20.00", true,
         " 最高可抵用5.00元 "},
        {"paid delivery: the saving after the price", {{30, 5}}, 8, true, "￥30.00", false, " 最高可抵用5.00元 "},
        {"no styles, nothing to save", {}, 8, false, "￥0.00", false, nullptr},
    };
    for (const ui::Size screen : {ui::Size{320, 568}, ui::Size{375, 667}})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(static_cast<int>(screen.width)));
            // Set before the header is made, since every length below is derived from the
            // application frame.
            ui::Screen::main().configure(screen, 2);
            const auto frame = ui::Screen::main().applicationFrame();
            // On the 320 by 568 screen the frame is 548 high, so v = 0.85625 and the margin m is
            // 10.275.
            const double W = frame.width(), v = frame.height() / 640, m = 12 * v;
            std::vector<std::shared_ptr<ZTGoodsStyleEntity>> styles;
            for (const auto& [price, discount] : c.styles)
                styles.push_back(style(static_cast<std::int32_t>(styles.size()), "款", price, 3, discount));
            auto goods = goodsWith(styles);
            goods->name = "竹韵 真无线蓝牙耳机 主动降噪 长续航 附充电仓与三副耳塞";
            goods->deliver_price = c.deliverPrice;
            goods->market_price = 399;
            goods->month_sales = 97;
            if (c.intro)
                goods->intro = "主动降噪，单次续航六小时，附充电仓";
            // No host() here: the layout needs neither a parent nor a window.
            auto h = header(goods);

            const auto title = h->titleLabel()->frame();
            expectNear(title.origin, ui::Point(m, W + m));
            // Own-store goods keep 44 and a third margin free to the right of the title.
            // Outside-shop goods have the title run to the margin, W - 2m.
            EXPECT_DOUBLE_EQ(title.width(), W - 3 * m - 44);
            const auto price = h->priceLabel()->frame();
            EXPECT_EQ(h->priceLabel()->text(), c.price);
            // The gap between title and price is corrected by half of each font's repair height,
            // so the price doesn't sit exactly one margin under the title's frame.
            const double r14 = UIFontHeight::repairHeightForYEdge(ui::Font::systemFont(14));
            const double r13 = UIFontHeight::repairHeightForYEdge(ui::Font::systemFont(13));
            EXPECT_DOUBLE_EQ(price.y(), title.maxY() + m - r14 / 2 - r13 / 2);
            EXPECT_DOUBLE_EQ(price.height(), L(14));

            const auto mark = h->nopostagesign()->frame();
            EXPECT_EQ(h->nopostagesign()->isHidden(), !c.freeDelivery);
            if (c.freeDelivery) {
                EXPECT_EQ(h->nopostagesign()->text(), " 包邮 ");
                EXPECT_DOUBLE_EQ(mark.x(), price.maxX() + m);
                // The mark is lower than the price line and is centred on it.
                EXPECT_DOUBLE_EQ(mark.y(), price.y() + (L(14) - mark.height()) / 2);
            }
            EXPECT_EQ(h->availablesignLabel()->isHidden(), c.saving == nullptr);
            if (c.saving) {
                const auto saving = h->availablesignLabel()->frame();
                EXPECT_EQ(h->availablesignLabel()->text(), c.saving);
                // The saving follows the last part that is shown: the free delivery mark, or the
                // price itself when delivery is paid.
                EXPECT_DOUBLE_EQ(saving.x(), (c.freeDelivery ? mark.maxX() : price.maxX()) + m);
                EXPECT_DOUBLE_EQ(saving.height(), L(10));
                // The measured text includes its outer spaces; the half point allows for rounding
                // of the width.
                EXPECT_NEAR(saving.width(), ui::Font::systemFont(10).widthOf(c.saving), 0.5);
            }

            const auto market = h->marketPriceLabel()->frame();
            EXPECT_EQ(h->marketPriceLabel()->text(), "￥399.00");
            expectNear(market.origin, ui::Point(m, price.maxY() + m));
            const auto line = h->deleteLine()->frame();
            // The line strikes through the market price: half a 10 point line above the label's
            // bottom edge, 1 shorter than the label and 0.8 thick.
            expectNear(line, ui::Rect(m, market.maxY() - L(10) / 2, market.width() - 1, 0.8));
            const auto sales = h->salesCountLabel()->frame();
            EXPECT_EQ(h->salesCountLabel()->text(), "月销量97");
            EXPECT_DOUBLE_EQ(sales.x(), market.maxX() + 6 * v);
            // A 10 point text beside a 14 point one, moved down by half the difference of their
            // lines so that their middles agree.
            EXPECT_DOUBLE_EQ(sales.y(), market.y() + (L(14) - L(10)) / 2);
            const auto dock = h->bottomDock()->frame();
            // The dock takes what is left of the row. It starts one margin after the sales count,
            // and the width given here makes it end at W - m.
            expectNear(dock, ui::Rect(sales.maxX() + m, market.y(), W - sales.maxX() - 2 * m, market.height()));
            EXPECT_EQ(h->bottomDock()->goods(), goods);
            EXPECT_EQ(h->baseView()->frame(), ui::Rect(0, 0, W, dock.maxY()));
            EXPECT_TRUE(h->gotoBuyButton()->isHidden());

            const auto tip = h->tipLabel()->frame();
            expectNear(tip.origin, ui::Point(m, market.maxY() + m));
            // Without an intro the label has no height, and the header's height below is then
            // counted from the market price and not from the tip.
            EXPECT_EQ(tip.height() > 0, c.intro);
            // The header reports its height as a float, so the sum is narrowed before the two are
            // compared.
            EXPECT_FLOAT_EQ(h->viewHeight(), static_cast<float>((c.intro ? tip.maxY() : market.maxY()) + m));
        }
}

// Outside-shop goods have platform 1. Their price comes from the goods, not from styles, and the
// market price and intro set below must leave no trace in the layout.
TEST_F(GoodsHeaderTest, OutsideShopGoodsShowNamePriceAndGoToBuy)
{
    host();
    for (const bool intro : {false, true}) {
        SCOPED_TRACE(intro);
        auto goods = goodsWith({}, 1);
        goods->price = 19.9f;
        goods->market_price = 25;
        if (intro)
            goods->intro = "高清防指纹，贴歪包换";
        auto h = header(goods);
        const auto frame = ui::Screen::main().applicationFrame();
        const double W = frame.width(), v = frame.height() / 640, m = 12 * v;
        EXPECT_DOUBLE_EQ(h->titleLabel()->frame().width(), W - 2 * m);
        const auto price = h->priceLabel()->frame();
        EXPECT_EQ(h->priceLabel()->text(), "￥19.90");
        EXPECT_DOUBLE_EQ(price.y(), h->titleLabel()->frame().maxY() + m);
        // The header ends two margins under the price. The height is the same with and without an
        // intro, since the tip stays flat.
        EXPECT_FLOAT_EQ(h->viewHeight(), static_cast<float>(price.maxY() + 24 * v));
        EXPECT_EQ(h->tipLabel()->frame().height(), 0);
        const auto buy = h->gotoBuyButton()->frame();
        EXPECT_FALSE(h->gotoBuyButton()->isHidden());
        EXPECT_EQ(h->gotoBuyButton()->currentTitle(), "前往购买");
        EXPECT_DOUBLE_EQ(buy.maxX(), W - m);
        // The button is centred on the price line, although the two differ in height.
        EXPECT_DOUBLE_EQ(buy.midY(), price.midY());
        // These views belong to the own-store look. They are hidden one by one, and the view
        // behind them shrinks to no height.
        for (const auto& view : std::vector<std::shared_ptr<ui::View>>{
                 h->nopostagesign(), h->availablesignLabel(), h->marketPriceLabel(), h->salesCountLabel(),
                 h->deleteLine(), h->bottomDock()})
            EXPECT_TRUE(view->isHidden()) << view->className();
        EXPECT_EQ(h->baseView()->frame().height(), 0);
    }
}

// The method is called directly, so it has to check the kind of goods itself; the button being
// hidden is no guard here. Only platform 1 may push a page.
TEST_F(GoodsHeaderTest, GoToBuyOpensTheWebPageOnlyForOutsideShopGoods)
{
    host();
    for (const std::int32_t platform : {1, 2, 0}) {
        SCOPED_TRACE(platform);
        auto goods = goodsWith({}, platform);
        auto h = header(goods);
        h->showGoodsDetail();
        // Lets the push finish before the stack is read.
        settle();
        const auto top = nav->topViewController();
        if (platform == 1) {
            auto web = std::dynamic_pointer_cast<ZTGoodsWebShowVC>(top);
            ASSERT_TRUE(web);
            EXPECT_EQ(web->goodsEntity(), goods);
            // Back to the plain page, so that the next round can tell a new push from this one.
            nav->popViewController(false);
            settle();
        } else {
            EXPECT_EQ(top, page);
        }
    }
}

// With a single picture there is nothing to page through, so the dots hide, yet the picture can
// still be tapped and opened in the browser.
TEST_F(GoodsHeaderTest, OnePictureHidesTheDotsAndATapOpensTheBrowserAtIt)
{
    host();
    auto goods = goodsWith({}, 2);
    auto image = std::make_shared<ZTImageEntity>();
    image->url = server->baseURL(sandbox::Service::Community) + "static/store/earphone_front.png";
    goods->images = {image};
    auto h = header(goods);
    const double W = ui::Screen::main().applicationFrame().width();
    EXPECT_TRUE(h->pageControl()->isHidden());
    EXPECT_EQ(h->pageControl()->pageNumber(), 1);
    // The picture is a square of the screen's width, and the dots lie over its lowest 30 points.
    EXPECT_EQ(h->pageControl()->frame(), ui::Rect(0, W - 30, W, 30));
    // Fatal on failure, because the next line reads the first entry.
    ASSERT_EQ(h->photoes().size(), 1u);
    EXPECT_EQ(h->photoes()[0]->url(), image->url);
    ASSERT_TRUE(h->goodsView());
    EXPECT_EQ(h->goodsView()->frame(), ui::Rect(0, 0, W, W));

    ASSERT_TRUE(EventDriver::tap(h->goodsView()));
    settle();
    // The browser arrives inside a navigation controller of its own, presented over the page's one
    // and not pushed onto it.
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->view()->backgroundColor(), ui::Color::white());
    auto browser = std::dynamic_pointer_cast<kit::PhotoBrowser>(presented->topViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->photoCount(), 1u);
    EXPECT_EQ(browser->currentIndex(), 0u);
    EXPECT_FALSE(browser->displayActionButton);
    EXPECT_FALSE(browser->displayNavArrows);
    EXPECT_FALSE(browser->displaySelectionButtons);
    EXPECT_FALSE(browser->zoomPhotosToFill);
    EXPECT_TRUE(browser->alwaysShowControls);
    EXPECT_FALSE(browser->enableGrid);
    EXPECT_FALSE(browser->enableSwipeToDismiss);
    // The browser is given the header's own photo, not a second one for the same address.
    EXPECT_EQ(browser->photoOfPage(0), h->photoes()[0]);
}

// The carousel may ask for a page that has no picture behind it. The header must answer with a
// full-size placeholder instead of reading past the end of its list.
TEST_F(GoodsHeaderTest, PagesPastTheLastPictureShowThePlaceholder)
{
    auto goods = goodsWith({}, 2);
    auto h = header(goods);
    EXPECT_EQ(h->numberForViews(), 0);
    EXPECT_TRUE(h->pageControl()->isHidden());
    EXPECT_TRUE(h->photoes().empty());
    auto pageView = std::dynamic_pointer_cast<ui::ImageView>(h->viewAtCurrentIndex(2));
    ASSERT_TRUE(pageView);
    const double W = ui::Screen::main().applicationFrame().width();
    EXPECT_EQ(pageView->frame(), ui::Rect(0, 0, W, W));
    EXPECT_EQ(pageView->image().name(), "goods_placeholder");
    // A placeholder page must not start a download.
    EXPECT_EQ(kit::ImageManager::shared().runningDownloads(), 0u);
}

// Follows the carousel's ownership through stopping, laying out again and the header's end, with
// weak pointers so that the test itself keeps nothing alive.
TEST_F(GoodsHeaderTest, StopLetsGoOfTheCarouselAndKeepsNothingAlive)
{
    host();
    auto goods = load("g1005");
    auto h = header(goods);
    EXPECT_FALSE(h->pageControl()->isHidden());
    EXPECT_EQ(h->pageControl()->pageNumber(), 3);
    std::weak_ptr<RWCircleScrollView> first = h->goodsView();
    ASSERT_TRUE(first.lock()->isAutoScroll());
    // Stopping ends the automatic turning and drops the header's pointer. The old carousel stays a
    // subview, and that alone keeps it alive and visible.
    h->stopMethod();
    EXPECT_EQ(h->goodsView(), nullptr);
    ASSERT_TRUE(first.lock());
    EXPECT_FALSE(first.lock()->isAutoScroll());
    EXPECT_EQ(first.lock()->superview().get(), h.get()) << "still on screen";
    // A minute on the manual clock. A timer that was still running would have turned the page by
    // now.
    advance(60);
    EXPECT_EQ(first.lock()->curPage(), 0);

    // The next layout makes a new carousel in place of the old one.
    h->setGoodsEntity(goods);
    ASSERT_TRUE(h->goodsView());
    EXPECT_NE(h->goodsView(), first.lock());
    // The new layout has taken the old carousel out of the header, which released the last hold on
    // it.
    EXPECT_EQ(first.lock(), nullptr);
    EXPECT_EQ(h->photoes().size(), 3u) << "the photo list is made once";

    // Neither the carousel nor its pages keep the header or the goods.
    std::weak_ptr<ZTGoodsHeaderView> weakHeader = h;
    std::weak_ptr<ZTInnerGoodsEntity> weakGoods = goods;
    // The page's view holds the header as a subview, so it has to be taken out before the test
    // lets go of its own pointer.
    h->removeFromSuperview();
    h.reset();
    goods.reset();
    // Time passes once more, so that a timer or a delayed call that still held the header would
    // have its chance to end first.
    advance(60);
    EXPECT_TRUE(weakHeader.expired());
    EXPECT_TRUE(weakGoods.expired());
}

TEST_F(GoodsHeaderTest, SnapshotsOfTheOwnStoreAndTheOutsideShopHeaders)
{
    host();
    auto own = load("g1005");
    auto h = header(own);
    EXPECT_FALSE(h->pageControl()->isHidden());
    EXPECT_EQ(h->nopostagesign()->text(), " 包邮 ");
    EXPECT_EQ(h->availablesignLabel()->text(), " 最高可抵用30.00元 ");
    EXPECT_EQ(h->priceLabel()->text(), "￥299.00~￥329.00");
    snapshotWithPictures(*h, "goods-header.png");

    // Taken off the page before the second header is added to the same view.
    h->removeFromSuperview();
    auto outside = load("g1004");
    auto o = header(outside);
    const double W = ui::Screen::main().applicationFrame().width();
    // The segment is placed right under the header, at its viewHeight, and the block is 40 higher
    // to take both into one snapshot.
    auto segment = ZTGoodsSegment::make();
    segment->setFrame({0, o->viewHeight(), W, 40});
    segment->setTag(ZTGoodsSegment::kHostTag);
    segment->setIsLeft(false);
    auto block = ui::View::make({0, 0, W, o->viewHeight() + 40});
    block->setBackgroundColor(ui::Color::white(248.0 / 255));
    // header() has already put it on the page; here it moves into the block.
    o->removeFromSuperview();
    block->addSubview(o);
    block->addSubview(segment);
    // The segment can be found from the view around it by its tag alone.
    EXPECT_EQ(block->viewWithTag(ZTGoodsSegment::kHostTag), segment);
    EXPECT_EQ(o->priceLabel()->text(), "￥19.90");
    EXPECT_FALSE(o->gotoBuyButton()->isHidden());
    snapshotWithPictures(*block, "goods-outside.png");
}

// ---- Comment rows ----

std::shared_ptr<ZTGoodsCommentEntity> comment(std::string nick, std::int32_t score, std::string content)
{
    auto c = std::make_shared<ZTGoodsCommentEntity>();
    c->publisher = std::make_shared<ZTAccountEntity>();
    c->publisher->nick = std::move(nick);
    c->score = score;
    c->content = std::move(content);
    // The same moment as the manual clock's default start, so the tests set an age simply by
    // moving the clock on by that many seconds.
    c->create_time = "2026-01-01 00:00:00.000";
    return c;
}

// The frame object holds all rectangles and the height of a row, worked out from the comment
// before any cell exists. The cell only applies them and fills in the texts.
TEST_F(GoodsHeaderTest, CommentFramesPlaceNickStarsAgeAndText)
{
    const auto frame = ui::Screen::main().applicationFrame();
    // Here u follows the height of the frame, unlike the u of the row test above, which follows
    // the width. It is a float, hence the small tolerance on the name's position.
    const float u = static_cast<float>(frame.height() / 640);
    const double W = frame.width();
    // 180 seconds after the comment was made, which the cell shows as three minutes.
    clock().set(fnd::ManualClock::kDefaultStart + 180);

    ZTGoodsCommentCellFrame scored;
    scored.setCommentEntity(comment("兰亭小筑", 3, "降噪效果超出预期。"));
    EXPECT_EQ(scored.iconViewFrame, ui::Rect(12 * u, 12 * u, 28 * u, 28 * u));
    const auto name = scored.nameLabelFrame;
    // 12 to the avatar, 28 for the avatar and 12 after it make 52.
    EXPECT_NEAR(name.x(), 52 * u, 1e-5);
    EXPECT_DOUBLE_EQ(name.y(), 12 * u + (28 * u - L(13)) / 2);
    EXPECT_NEAR(name.width(), ui::Font::systemFont(13).widthOf("兰亭小筑"), 0.5);
    const auto stars = ZTCommonMethod::imageWithScore(3).size();
    // The stars have the size of the picture drawn for the score and are centred on the line of
    // the nickname.
    expectNear(scored.scoreViewFrame,
               ui::Rect(name.maxX() + 12 * u, name.y() + (L(13) - stars.height) / 2, stars.width, stars.height));
    // The age is placed from the right edge of the row and so doesn't move with the nickname or
    // the stars.
    EXPECT_DOUBLE_EQ(scored.dateLabelFrame.maxX(), W - 12 * u);
    EXPECT_DOUBLE_EQ(scored.dateLabelFrame.y(), name.y());
    EXPECT_DOUBLE_EQ(scored.contentLabelFrame.y(), scored.iconViewFrame.maxY() + 6 * u);
    // The text starts under the nickname, not under the avatar, and runs to the right margin.
    EXPECT_DOUBLE_EQ(scored.contentLabelFrame.width(), W - name.x() - 12 * u);
    EXPECT_FLOAT_EQ(scored.cellHeight, static_cast<float>(scored.contentLabelFrame.maxY() + 12 * u));

    // No score: the stars hide, the age and the text keep their places.
    auto unscoredFrame = std::make_shared<ZTGoodsCommentCellFrame>();
    unscoredFrame->setCommentEntity(comment("兰亭小筑", 0, "降噪效果超出预期。"));
    EXPECT_EQ(unscoredFrame->dateLabelFrame, scored.dateLabelFrame);
    EXPECT_EQ(unscoredFrame->contentLabelFrame, scored.contentLabelFrame);
    ZTGoodsCommentCell cell;
    cell.setCellFrame(unscoredFrame);
    EXPECT_TRUE(cell.scoreView()->isHidden());
    EXPECT_EQ(cell.dateLabel()->text(), "3分钟之前");
    EXPECT_EQ(cell.iconView()->image().name(), "slider_userheader");
    // Half of the avatar's 28u, which together with the clipping makes it a circle.
    EXPECT_DOUBLE_EQ(cell.iconView()->layer().cornerRadius, 14 * u);
    EXPECT_TRUE(cell.iconView()->clipsToBounds());
    // The cell tells the age when it is filled, on the clock.
    clock().set(fnd::ManualClock::kDefaultStart + 2 * 3600 + 5);
    cell.setCellFrame(unscoredFrame);
    EXPECT_EQ(cell.dateLabel()->text(), "2小时之前");
    // The cell is still alive at this point and must not keep the frame. Whoever fills cells has
    // to hold the frames for as long as the cells need them.
    std::weak_ptr<ZTGoodsCommentCellFrame> weakFrame = unscoredFrame;
    unscoredFrame.reset();
    EXPECT_TRUE(weakFrame.expired()) << "the list owns the frames";

    // No text: the row ends 18u under the avatar.
    ZTGoodsCommentCellFrame empty;
    empty.setCommentEntity(comment("兰亭小筑", 5, ""));
    // 18u is the gap of 6u above the text plus the margin of 12u below it, with no text between
    // them.
    EXPECT_FLOAT_EQ(empty.cellHeight, static_cast<float>(empty.iconViewFrame.maxY() + 18 * u));

    // A long nickname is shown whole; the stars run on under the age.
    ZTGoodsCommentCellFrame longNick;
    longNick.setCommentEntity(comment("竹林深处煮茶听雨的老茶客阿福竹林深处煮茶听雨", 4, "好"));
    EXPECT_NEAR(longNick.nameLabelFrame.width(),
                ui::Font::systemFont(13).widthOf("竹林深处煮茶听雨的老茶客阿福竹林深处煮茶听雨"), 0.5);
    // The overlap is accepted: neither the nickname is cut nor the stars moved to make room for
    // the age.
    EXPECT_GT(longNick.scoreViewFrame.maxX(), longNick.dateLabelFrame.x());

    // More lines of text, a higher row.
    ZTGoodsCommentCellFrame longText;
    // The run of 40 letters without a space is followed by text that can break, and together they
    // need more than two lines.
    longText.setCommentEntity(comment("兰亭小筑", 3, std::string(40, 'x') + " 降噪效果超出预期，地铁上很安静。" +
                                                       "降噪效果超出预期，地铁上很安静。降噪效果超出预期。"));
    EXPECT_GT(longText.contentLabelFrame.height(), 2 * L(13));
    EXPECT_GT(longText.cellHeight, scored.cellHeight);
}

TEST_F(GoodsHeaderTest, SnapshotOfTheSandboxCommentsOfTheGoods)
{
    auto g = got<ZTGoodsCommentsEntity>();
    ZTStoreClient::requestForGetGoodsCommentWithGoodsID("g1005", false, 10, 0, std::nullopt, storetest::onRecord(g),
                                                        storetest::onError(g));
    wait(g);
    ASSERT_TRUE(g->record);
    const auto& comments = g->record->comments;
    // Guards the loop below: an empty list would pass without having checked a row.
    ASSERT_GE(comments.size(), 3u);
    // A day after the newest comment.
    clock().set(*fnd::parseServerTime("2026-12-12 10:00:00.000"));

    const double W = ui::Screen::main().applicationFrame().width();
    // Keeps the frames alive until the snapshot is taken, as the cells don't own them.
    std::vector<std::shared_ptr<ZTGoodsCommentCellFrame>> frames;
    auto list = ui::View::make();
    list->setBackgroundColor(ui::Color::white());
    double y = 0;
    bool sawUnscored = false;
    for (const auto& c : comments) {
        auto f = std::make_shared<ZTGoodsCommentCellFrame>();
        f->setCommentEntity(c);
        frames.push_back(f);
        auto cell = std::make_shared<ZTGoodsCommentCell>();
        // The height of a row comes from its frame object, so the frame has to be worked out
        // before the cell can be placed.
        cell->setFrame({0, y, W, f->cellHeight});
        cell->setCellFrame(f);
        EXPECT_FALSE(cell->dateLabel()->text().empty());
        EXPECT_EQ(cell->scoreView()->isHidden(), c->score == 0);
        // Makes sure that the sandbox data really had a comment without a score; otherwise the
        // check on the hidden stars would have proved only half of the rule.
        sawUnscored = sawUnscored || c->score == 0;
        list->addSubview(cell);
        y += f->cellHeight;
    }
    EXPECT_TRUE(sawUnscored);
    // The height of the list is known only after the last row has been added.
    list->setFrame({0, 0, W, y});
    snapshotWithPictures(*list, "goods-comments.png");
}

} // namespace
