#include "platform/kit/Refresh.h"

#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventDriver.h"
#include "platform/ui/testing/ScrollDriver.h"
#include "tests/support/PlumgroveTest.h"

using kit::RefreshState;
using ui::testing::ScrollDriver;

namespace {

class RefreshTest : public pgtest::Test {
protected:
    void SetUp() override
    {
        pgtest::Test::SetUp();
        ui::resetScreensForTesting();
        window = ui::Window::make();
        window->makeKeyAndVisible();
        scroll = ui::ScrollView::make({0, 0, 320, 480});
        scroll->setContentSize({320, 2000});
        window->addSubview(scroll);
    }
    void TearDown() override
    {
        window.reset();
        ui::resetScreensForTesting();
        pgtest::Test::TearDown();
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ScrollView> scroll;
    int loads = 0;
};

TEST_F(RefreshTest, BeginFromCodeRunsTheActionOnceAndEndPutsTheInsetBack)
{
    auto header = kit::RefreshHeader::make([&] { ++loads; });
    kit::setRefreshHeader(*scroll, header);
    EXPECT_EQ(kit::refreshHeader(*scroll), header);
    EXPECT_DOUBLE_EQ(header->frame().y(), -kit::RefreshHeader::kHeight);
    EXPECT_EQ(header->lastUpdatedTimeLabel()->text(), "最后更新：无记录");

    header->beginRefreshing();
    header->beginRefreshing();
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->stateLabel()->text(), "正在刷新数据中...");
    EXPECT_DOUBLE_EQ(scroll->contentInset().top, kit::RefreshHeader::kHeight);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -kit::RefreshHeader::kHeight);
    EXPECT_EQ(loads, 0);
    advance(kit::RefreshComponent::kFastAnimationDuration);
    EXPECT_EQ(loads, 1);

    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_DOUBLE_EQ(scroll->contentInset().top, 0);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(header->lastUpdatedTimeLabel()->text().rfind("最后更新：今天 ", 0), 0u);
    advance(5);
    EXPECT_EQ(loads, 1);
}

TEST_F(RefreshTest, HeaderBegunBeforeItsListIsShownStartsWhenShown)
{
    auto table = ui::TableView::make({0, 0, 320, 480});
    auto header = kit::RefreshHeader::make([&] { ++loads; });
    kit::setRefreshHeader(*table, header);
    header->beginRefreshing();
    EXPECT_EQ(header->state(), RefreshState::WillRefresh);
    advance(1);
    EXPECT_EQ(loads, 0);
    window->addSubview(table);
    EXPECT_EQ(header->state(), RefreshState::Refreshing);
    advance(kit::RefreshComponent::kFastAnimationDuration);
    EXPECT_EQ(loads, 1);
}

TEST_F(RefreshTest, PullingPastTheHeaderRefreshesAndAShortPullDoesNot)
{
    auto header = kit::RefreshHeader::make([&] { ++loads; });
    kit::setRefreshHeader(*scroll, header);
    ScrollDriver::pullDown(*scroll, 30);
    EXPECT_EQ(header->state(), RefreshState::Idle);
    ScrollDriver::rest(*scroll);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);

    scroll->beginDragging();
    scroll->dragTo({0, 2 * 60});
    EXPECT_EQ(header->state(), RefreshState::Pulling);
    EXPECT_EQ(header->stateLabel()->text(), "松开立即刷新");
    scroll->endDragging({});
    EXPECT_EQ(header->state(), RefreshState::Refreshing);
    advance(1);
    EXPECT_EQ(loads, 1);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -kit::RefreshHeader::kHeight);
}

TEST_F(RefreshTest, BackFooterLoadsWhenPulledPastTheEnd)
{
    auto footer = kit::RefreshBackFooter::make([&] { ++loads; });
    kit::setRefreshFooter(*scroll, footer);
    EXPECT_DOUBLE_EQ(footer->frame().y(), 2000);
    ScrollDriver::pullUpToEnd(*scroll, 20);
    ScrollDriver::rest(*scroll);
    EXPECT_EQ(loads, 0);
    ScrollDriver::pullUpToEnd(*scroll, 50);
    EXPECT_EQ(footer->state(), RefreshState::Refreshing);
    advance(1);
    EXPECT_EQ(loads, 1);
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, kit::RefreshBackFooter::kHeight);

    // More rows arrived: the footer moves under them.
    scroll->setContentSize({320, 3000});
    footer->endRefreshing();
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 0);
    EXPECT_DOUBLE_EQ(footer->frame().y(), 3000);

    footer->endRefreshingWithNoMoreData();
    ScrollDriver::pullUpToEnd(*scroll, 80);
    advance(1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(footer->stateLabel()->text(), "已经全部加载完毕");
}

TEST_F(RefreshTest, AutoFooterLoadsWhenScrolledIntoViewOrTapped)
{
    auto footer = kit::RefreshAutoFooter::make([&] { ++loads; });
    kit::setRefreshFooter(*scroll, footer);
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, kit::RefreshAutoFooter::kHeight);
    EXPECT_DOUBLE_EQ(footer->frame().y(), 2000);
    ScrollDriver::fling(*scroll, {0, 1000}, {0, 200});
    EXPECT_EQ(loads, 0);
    ScrollDriver::fling(*scroll, {0, 600}, {0, 3000});
    EXPECT_EQ(footer->state(), RefreshState::Refreshing);
    EXPECT_EQ(loads, 1) << "once, however far it scrolls";
    footer->endRefreshing();

    scroll->setContentOffset({0, 0});
    EXPECT_FALSE(ui::testing::EventDriver::tap(footer)) << "not in view";
    scroll->setContentOffset({0, 2000 + 44 - 480});
    EXPECT_TRUE(ui::testing::EventDriver::tap(footer));
    pump();
    EXPECT_EQ(loads, 2);

    footer->endRefreshing();
    footer->setHidden(true);
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 0);
}

// The same controls on a collection view.
class Items : public ui::CollectionViewDataSource {
public:
    int numberOfItems(ui::CollectionView&, int) override { return 40; }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& cv, const ui::IndexPath& ip) override
    {
        return cv.dequeueReusableCell("cell", ip);
    }
};

TEST_F(RefreshTest, CollectionViewsTakeTheSameControls)
{
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->itemSize = {100, 100};
    auto grid = ui::CollectionView::make({0, 0, 320, 480}, layout);
    auto items = std::make_shared<Items>();
    grid->registerCellClass<ui::CollectionViewCell>("cell");
    grid->setDataSource(items);
    window->addSubview(grid);
    grid->layoutIfNeeded();
    int more = 0;
    kit::setRefreshHeader(*grid, kit::RefreshHeader::make([&] { ++loads; }));
    kit::setRefreshFooter(*grid, kit::RefreshBackFooter::make([&] { ++more; }));
    kit::refreshHeader(*grid)->beginRefreshing();
    advance(1);
    EXPECT_EQ(loads, 1);
    kit::refreshHeader(*grid)->endRefreshing();
    ScrollDriver::pullUpToEnd(*grid, 60);
    advance(1);
    EXPECT_EQ(more, 1);
}

} // namespace
