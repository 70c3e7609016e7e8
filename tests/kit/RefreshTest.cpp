/*
 * Attaches pull-to-refresh headers and footers to scroll, table and collection views, then moves
 * the content by code, drags and flings, and checks how often the load action runs and what
 * happens to insets and offsets. A control enters its refreshing state first and its action may
 * run later, so tests advance the clock or pump the loop before they count. The test then ends the
 * refresh itself, as the owner of a list would once its data arrived, and only after that can the
 * same control load again.
 */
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

#include <functional>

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
        // The window goes before the screens are reset, the reverse of the order in which they
        // were set up.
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
    // The second call finds the header already refreshing and changes nothing, which is why a
    // single load is counted below.
    header->beginRefreshing();
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->stateLabel()->text(), "正在刷新数据中...");
    EXPECT_DOUBLE_EQ(scroll->contentInset().top, kit::RefreshHeader::kHeight);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, -kit::RefreshHeader::kHeight);
    // The action waits for the opening animation; inset, offset and label change at once.
    EXPECT_EQ(loads, 0);
    advance(kit::RefreshComponent::kFastAnimationDuration);
    EXPECT_EQ(loads, 1);

    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshState::Idle);
    EXPECT_DOUBLE_EQ(scroll->contentInset().top, 0);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0);
    // A starts-with test: the time of day after the prefix differs from run to run.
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
    // Outside a window the request is only remembered, and no amount of time starts it. Adding the
    // table to the window does.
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
    // Passing the threshold only arms the header; letting go is what starts the load. The content
    // then rests with the header in view and not at zero.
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
    // The inset holds the footer in view while it loads, and ending the refresh takes it away
    // again.
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, kit::RefreshBackFooter::kHeight);

    // More rows arrived: the footer moves under them.
    scroll->setContentSize({320, 3000});
    footer->endRefreshing();
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 0);
    EXPECT_DOUBLE_EQ(footer->frame().y(), 3000);

    footer->endRefreshingWithNoMoreData();
    // A longer pull than the 50 that loaded before, so only the no-more-data state can be what
    // stops it.
    ScrollDriver::pullUpToEnd(*scroll, 80);
    advance(1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(footer->stateLabel()->text(), "已经全部加载完毕");
}

TEST_F(RefreshTest, AutoFooterLoadsWhenScrolledIntoViewOrTapped)
{
    auto footer = kit::RefreshAutoFooter::make([&] { ++loads; });
    kit::setRefreshFooter(*scroll, footer);
    // This footer claims its inset as soon as it is attached, since it always rests below the
    // content, and gives it back when hidden.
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
    // The footer spans 2000 to 2044. With 480 points in view, offset 1564 puts its lower edge
    // exactly at the bottom of the view.
    scroll->setContentOffset({0, 2000 + 44 - 480});
    EXPECT_TRUE(ui::testing::EventDriver::tap(footer));
    pump();
    EXPECT_EQ(loads, 2);

    footer->endRefreshing();
    footer->setHidden(true);
    EXPECT_DOUBLE_EQ(scroll->contentInset().bottom, 0);
}

// A finger on a list, placing the content by the offset it asks for.
struct Finger {
    ui::ScrollView& list;
    double start = 0;
    void down()
    {
        // Taken before the drag begins, because every later position is worked out from it; so
        // down must come before to.
        start = list.contentOffset().y;
        list.beginDragging();
    }
    // A finger travels against the offset: from a start of 0, asking for offset 1564 means a drag
    // of -1564.
    void to(double offset) { list.dragTo({0, start - offset}); }
    // Held past the end, going on moving up and down there.
    void holdPastTheEnd()
    {
        for (int i = 1; i <= 40; ++i) {
            // The distance past the end goes 111, 102, 113, 104 and so on, so the content keeps
            // reversing while it slowly creeps outwards. The end is read afresh each time because
            // a footer's inset can move it.
            to(list.maximumContentOffset().y + 100 + (i % 2 ? 10 : 0) + i);
            // Two seconds in all over the forty steps. Running the loop between moves lets a load
            // be answered while the finger is still down, which is when a second load could
            // wrongly start.
            fnd::RunLoop::main().advance(0.05);
        }
    }
    void up()
    {
        list.endDragging({});
        ScrollDriver::rest(list);
    }
};

TEST_F(RefreshTest, APullPastTheEndLoadsOnceHoweverLongItHolds)
{
    // Each load is answered at once with nothing new: the footer stays in view.
    struct Case {
        const char* name;
        bool back; // the footer revealed past the end, else the one resting after the content
        std::function<void(Finger&)> gesture;
        int loads;
    };
    auto heldDrag = [](Finger& f) {
        f.down();
        f.holdPastTheEnd();
        f.up();
    };
    const Case cases[] = {
        {"a drag held past the end", false, heldDrag, 1},
        {"the same on the footer revealed past the end", true, heldDrag, 1},
        {"a fling that reaches the end", false, [](Finger& f) { ScrollDriver::fling(f.list, {0, 600}, {0, 3000}); }, 1},
        {"two drags", false, [&](Finger& f) { heldDrag(f); heldDrag(f); }, 2},
        {"two on the footer revealed past the end", true, [&](Finger& f) { heldDrag(f); heldDrag(f); }, 2},
        {"one drag that goes back up and past the end again", false,
         [](Finger& f) {
             f.down();
             f.holdPastTheEnd();
             // Going back to the top takes the footer out of view, so reaching the end again
             // counts as a new pull although the finger never lifted.
             f.to(0);
             f.holdPastTheEnd();
             f.up();
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = ui::ScrollView::make({0, 0, 320, 480});
        list->setContentSize({320, 2000});
        window->addSubview(list);
        int asked = 0;
        // Declared before the action that refers to it and assigned after, since making the footer
        // needs the action. The action runs only during the gesture, when the footer is set.
        std::shared_ptr<kit::RefreshFooter> footer;
        auto answerNothing = [&] {
            ++asked;
            // Ends the refresh on a later turn of the loop and not inside the action itself. The
            // post refers to this round's footer, so the advance after the gesture also lets it
            // run before that footer goes away.
            loop().post([&footer] { footer->endRefreshing(); });
        };
        if (c.back)
            footer = kit::RefreshBackFooter::make(answerNothing);
        else
            footer = kit::RefreshAutoFooter::make(answerNothing);
        kit::setRefreshFooter(*list, footer);
        Finger finger{*list};
        c.gesture(finger);
        advance(1);
        EXPECT_EQ(asked, c.loads);
        // Leaves the window empty for the next case, so that its list has no older one beneath it.
        list->removeFromSuperview();
    }
}

TEST_F(RefreshTest, RowsArrivingDuringADragLetTheNextEndLoad)
{
    auto footer = kit::RefreshAutoFooter::make([&] { ++loads; });
    kit::setRefreshFooter(*scroll, footer);
    scroll->beginDragging();
    scroll->dragTo({0, -(2000 + 44 - 480)});
    EXPECT_EQ(footer->state(), RefreshState::Refreshing);
    pump();
    scroll->setContentSize({320, 3000});
    footer->endRefreshing();
    // Offset 1664 was past the old end, but with 3000 points of content the new one is at 3000 +
    // 44 - 480 = 2564. Only reaching that loads again, in the same unbroken drag.
    scroll->dragTo({0, -(2000 + 44 - 480 + 100)});
    EXPECT_EQ(loads, 1) << "the new end is not in view yet";
    scroll->dragTo({0, -(3000 + 44 - 480)});
    pump();
    EXPECT_EQ(loads, 2);
    scroll->endDragging({});
}

// The same controls on a collection view.
class Items : public ui::CollectionViewDataSource {
public:
    int numberOfItems(ui::CollectionView&, int) override { return 40; }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& cv, const ui::IndexPath& ip) override
    {
        // The identifier has to match the one the test registers its cell class under.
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
    // Forty cells of 100 points, at most three to a row in 320, need at least 14 rows, so the
    // content is taller than the view. Laying it out first gives the footer a real end to sit at.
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
