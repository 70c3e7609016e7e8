/*
 * Tests the tab bar controller without the side menu around it, and the badge dot on a bare bar.
 * load() builds the controller, whose poll asks the sandbox for message/list; the test chooses the
 * answer through unreadCount and makes polls due by advancing the clock. Results are read as
 * request counts on the server and as the number of subviews carrying the dot's tag. Time has to
 * be advanced before settle(), which lets the resulting requests finish.
 */
#include "app/community/CommunityScreens.h"
#include "app/shell/TabBarViewController.h"
#include "app/shell/UITabBar+badge.h"
#include "app/messages/MessageScreens.h"
#include "app/messages/ZTNoticeViewController.h"
#include "platform/ui/ScrollView.h"
#include "tests/app_tabs/TabsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using tabstest::TabsTest;

// A dot's tag is the base plus its item's index: with the base at 888, the messages tab at index 3
// has 888 + 3 = 891.
constexpr int kDotTag = TabBarBadge::kTagBase + TabBarViewController::kMessagesIndex;

// Counts direct subviews with the tag instead of looking one up, so a second dot stacked on the
// first would be noticed.
int dots(const ui::TabBar& bar, int tag)
{
    int n = 0;
    for (const auto& v : bar.subviews())
        n += v->tag() == tag;
    return n;
}

class TabBarTest : public TabsTest {
protected:
    // Registers the screens before loading the view, since loading builds the tabs. The caller
    // gets the sole strong pointer kept here, which the release test relies on.
    std::shared_ptr<TabBarViewController> load()
    {
        registerMessageScreens();
        registerCommunityScreens();
        auto tabs = std::make_shared<TabBarViewController>();
        tabs->loadViewIfNeeded();
        return tabs;
    }
};

TEST_F(TabBarTest, BuildsTheFourTabsWithTheirTitlesAndTheUserButton)
{
    auto tabs = load();
    const auto& items = tabs->tabBar()->items();
    ASSERT_EQ(items.size(), 4u);
    const char* titles[] = {"首页", "社区", "商城", "消息"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(items[i]->title(), titles[i]);
    EXPECT_EQ(tabs->viewControllers()[3], tabs->noticeVC());
    for (const auto& screen : tabs->viewControllers()) {
        auto base = std::dynamic_pointer_cast<BaseViewController>(screen);
        ASSERT_TRUE(base);
        EXPECT_EQ(base->parentVC(), tabs);
        EXPECT_TRUE(base->swipe());
    }
}

TEST_F(TabBarTest, EachTabsListsEndAboveTheTabBar)
{
    auto tabs = load();
    const double barTop = tabs->tabBar()->frame().y();
    int lists = 0;
    for (const auto& screen : tabs->viewControllers())
        for (const auto& v : screen->view()->subviews())
            if (dynamic_cast<ui::ScrollView*>(v.get())) {
                ++lists;
                EXPECT_LE(v->frame().maxY(), barTop) << screen->className() << " " << v->className();
            }
    // Guards against an empty pass: if no scroll view were found, the loop above would have
    // checked nothing.
    EXPECT_GT(lists, 0);
}

TEST_F(TabBarTest, PollsAtOnceThenEvery360SecondsAndStopsWithTheController)
{
    auto tabs = load();
    // Loading the view must not send the request itself; the first poll goes out once the run loop
    // turns.
    EXPECT_EQ(count("message/list"), 0u);
    pump();
    settle();
    EXPECT_EQ(count("message/list"), 1u);
    // 359 seconds and then one more pin the period from both sides: no request just before 360,
    // exactly one at it.
    advance(359);
    settle();
    EXPECT_EQ(count("message/list"), 1u);
    advance(1);
    settle();
    EXPECT_EQ(count("message/list"), 2u);

    std::weak_ptr<TabBarViewController> weak = tabs;
    // Drops the test's pointer. A poll holding the controller strongly would keep it from
    // expiring.
    tabs.reset();
    EXPECT_TRUE(weak.expired()) << "the poll keeps the controller alive";
    advance(720);
    settle();
    EXPECT_EQ(count("message/list"), 2u);
}

TEST_F(TabBarTest, UnreadMessagesShowOneDotUntilTheMessagesTabIsChosen)
{
    auto tabs = load();
    auto bar = tabs->tabBar();
    settle();
    EXPECT_FALSE(tabs->redPointIsShow()) << "an empty answer shows no dot";
    EXPECT_EQ(dots(*bar, kDotTag), 0);

    *unreadCount = 2;
    // Two polls in a row report unread messages, and the count must still be one dot, not one per
    // poll.
    advance(360);
    settle();
    advance(360);
    settle();
    EXPECT_TRUE(tabs->redPointIsShow());
    EXPECT_EQ(dots(*bar, kDotTag), 1);

    *unreadCount = 0;
    advance(360);
    settle();
    EXPECT_EQ(dots(*bar, kDotTag), 1) << "an empty answer keeps a showing dot";

    bar->tapItem(1);
    settle();
    EXPECT_EQ(dots(*bar, kDotTag), 1) << "another tab keeps the dot";
    EXPECT_EQ(count("message/set_status_to_read"), 0u);

    auto notice = std::dynamic_pointer_cast<ZTNoticeViewController>(tabs->noticeVC());
    ASSERT_TRUE(notice);
    // Choosing the messages tab with a dot showing does three things: it removes the dot, turns
    // the notice screen to its messages page and marks the messages read with one request.
    bar->tapItem(3);
    settle();
    EXPECT_EQ(tabs->selectedIndex(), 3);
    EXPECT_EQ(dots(*bar, kDotTag), 0);
    EXPECT_FALSE(tabs->redPointIsShow());
    EXPECT_EQ(notice->currentPage(), 1) << "the messages page";
    EXPECT_TRUE(notice->isMessageVC());
    // Taken after that reload, as the baseline for the second visit without a dot.
    const std::size_t listed = count("message/list");
    EXPECT_EQ(count("message/set_status_to_read"), 1u);

    // Without a dot the messages tab only switches.
    bar->tapItem(0);
    bar->tapItem(3);
    settle();
    EXPECT_EQ(count("message/list"), listed) << "no reload";
    EXPECT_EQ(count("message/set_status_to_read"), 1u);
}

TEST_F(TabBarTest, AFailedPollShowsNothing)
{
    // Set after SetUp(), so this answer takes the place of the fixture's for message/list.
    server->route(tabstest::Service::Community, "GET", "message/list",
                  [](const sandbox::RecordedRequest&, sandbox::Sandbox&) { return sandbox::Reply::text("down", "text/plain", 500); });
    auto tabs = load();
    settle();
    EXPECT_EQ(count("message/list"), 1u);
    EXPECT_FALSE(tabs->redPointIsShow());
    EXPECT_EQ(dots(*tabs->tabBar(), kDotTag), 0);
}

TEST(TabBarBadgeTest, DotSitsSixtyPercentAcrossItsItem)
{
    auto bar = ui::TabBar::make({0, 0, 320, 49});
    TabBarBadge::showBadgeOnItemIndex(*bar, 3);
    // Showing the same item's badge twice must leave one dot.
    TabBarBadge::showBadgeOnItemIndex(*bar, 3);
    TabBarBadge::showBadgeOnItemIndex(*bar, 0);
    ASSERT_EQ(dots(*bar, 891), 1);
    auto dot = bar->viewWithTag(891);
    // A quarter of the 320-point bar is 80, so item 3 has its dot at (3 + 0.6) * 80 = 288 and item
    // 0 at 0.6 * 80 = 48.
    EXPECT_EQ(dot->frame().origin.x, 288);
    EXPECT_EQ(dot->frame().origin.y, 5);
    EXPECT_EQ(dot->frame().size.width, 10);
    EXPECT_EQ(dot->frame().size.height, 10);
    EXPECT_EQ(bar->viewWithTag(888)->frame().origin.x, 48);
    // Hiding works by item: the dot of item 0 must stay.
    TabBarBadge::hideBadgeOnItemIndex(*bar, 3);
    EXPECT_EQ(dots(*bar, 891), 0);
    EXPECT_EQ(dots(*bar, 888), 1);
}

} // namespace
