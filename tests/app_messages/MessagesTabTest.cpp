// The messages tab against the sandbox: the notices page and its paging, the
// two pages switched by the title buttons and by swipes, the delete-all item
// and deleting every message, and the tab bar's hooks.
#include "app/community/detail/ZTHomeDetailHeaderCell.h"
#include "app/messages/MessageScreens.h"
#include "app/messages/ZTNoticeViewController.h"
#include "app/messages/ZTNotificationViewController.h"
#include "app/messages/ZTUserMessageVC.h"
#include "app/messages/ZTUserMessageCellFrame.h"
#include "app/partner/news/ZTNewsTableViewCell.h"
#include "app/partner/ZTWebViewController.h"
#include "app/partner/notices/ZTNoticeListModel.h"
#include "app/shell/Storyboards.h"
#include "app/shell/views/ZTPromptView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/Refresh.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/support/ClientSandboxTest.h"
#include "tests/support/Snapshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using sandbox::Json;
using sandbox::Service;
using ui::testing::EventDriver;

// The index is glued on as the last digit of the minute, so i must stay within 0 to 9: 2 gives
// 20:02:00, while 10 would give the malformed 20:010:00.
Json shownMessage(int i)
{
    return Json{{"id", "m" + std::to_string(i)},
                {"subtype", 60},
                {"status", 1},
                {"create_time", "2025-12-31 20:0" + std::to_string(i) + ":00.000"},
                {"sender", {{"nick", "兰亭小筑"}, {"grade", {{"level", 11}}}}},
                {"context", Json::object()}};
}

// The count goes into the envelope as well as deciding the number of rows, so the two agree; 0
// gives an empty array, not a missing one.
sandbox::Reply messages(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(shownMessage(i));
    return sandbox::Reply::json(sandbox::communityEnvelope(0, "", count, Json{{"messages", list}}));
}

// Holds one stack at a time. makeStack() or open() must run before a helper that reads tab, and
// calling either again replaces the root, the stack and the tab, which is how the looping tests
// get a fresh screen for each case.
class MessagesTabTest : public pgtest::ClientWindowTest {
protected:
    void SetUp() override
    {
        pgtest::ClientWindowTest::SetUp();
        registerMessageScreens();
        registerContentWebScreen();
        // Three messages unless a test says otherwise. It comes after the base SetUp because the
        // route is put on the server the base fixture provides.
        listed(3);
    }
    // Alerts and the main screen are shared by the whole process, so both are put back here;
    // otherwise the sizes set in TitleButtonsFollowTheScreen would reach the tests that run after
    // it.
    void TearDown() override
    {
        ui::AlertView::dismissAllForTesting();
        ui::Screen::main().reset();
        pgtest::ClientWindowTest::TearDown();
    }

    // The member's messages the list gets from now on.
    void listed(int count)
    {
        // Replaces the answer for later requests only. A list already loaded keeps its rows until
        // something makes it ask again. The count is captured by value because the handler
        // outlives this call.
        server->route(Service::Community, "GET", "message/list",
                      [count](const sandbox::RecordedRequest&, sandbox::Sandbox&) { return messages(count); });
    }

    // A stack with a plain root screen in the window, and the notices screen
    // made from its storyboard, not yet shown.
    void makeStack()
    {
        root = std::make_shared<BaseViewController>();
        nav = ui::NavigationController::withRoot(root);
        window->setRootViewController(nav);
        pump();
        tab = Storyboards::instantiateAs<ZTNoticeViewController>(Storyboards::kHome,
                                                                 ZTNoticeViewController::kStoryboardIdentifier);
    }

    // The tab as the tab bar holds it: a tab of a tab bar controller, the
    // stack's first screen, which is its parent.
    std::shared_ptr<ZTNoticeViewController> open()
    {
        makeStack();
        tabs = std::make_shared<ui::TabBarController>();
        tab->setParentVC(tabs);
        tabs->setViewControllers({tab});
        // The tab bar controller takes the place of the plain root, so the stack holds exactly one
        // screen and a notice opened from the tab makes it two.
        nav->setViewControllers({tabs}, false);
        window->layoutIfNeeded();
        // The clock is moved past the refresh animation before settling, so that work waiting on
        // the animation has run by the time the test looks.
        advance(kit::RefreshComponent::kFastAnimationDuration);
        settle();
        return tab;
    }
    void settleAll()
    {
        advance(kit::RefreshComponent::kFastAnimationDuration);
        settle();
    }
    // Several pages share index.php, so the m and a parameters pick out the notices list. Pages
    // come back in the order asked, with repeats kept, which lets a test see a retry as 3, 3. A
    // request without a page shows up as "?".
    std::vector<std::string> noticePagesAsked() const
    {
        std::vector<std::string> pages;
        for (const auto& request : server->requests(Service::Content, "index.php"))
            if (request.param("m") == "notice" && request.param("a") == "init")
                pages.push_back(request.param("page").value_or("?"));
        return pages;
    }
    // Counts the whole log since it was last cleared, so a test that wants one step's requests
    // compares the number before and after.
    std::size_t listRequests() const { return server->requests(Service::Community, "message/list").size(); }
    // True for whatever item sits on the right; that it is the delete item is checked separately
    // in TheDeleteItemShowsOnlyOverMessagesWithRows.
    bool itemShown() const { return tab->navigationbar()->rightItem() != nullptr; }
    int noticeRows() const { return tab->notificationVC()->tableView()->numberOfRowsInSection(0); }
    // The heads-up texts showing on any window.
    std::vector<std::string> huds() const
    {
        std::vector<std::string> texts;
        for (const auto& w : ui::Application::shared().windows())
            for (const auto& hud : kit::ProgressHUD::allHUDsForView(w))
                if (hud->isShowing())
                    texts.push_back(hud->labelText());
        return texts;
    }
    // The heads-up texts showing anywhere in the windows' view trees.
    std::vector<std::string> everyText() const
    {
        std::vector<std::string> texts;
        // Walks each window's tree depth first, so a text is found on whichever view it was put.
        // The window itself is only the starting point; its subviews are what get tested.
        std::function<void(const std::shared_ptr<ui::View>&)> visit = [&](const std::shared_ptr<ui::View>& view) {
            for (const auto& sub : view->subviews()) {
                if (auto hud = std::dynamic_pointer_cast<kit::ProgressHUD>(sub)) {
                    if (hud->isShowing())
                        texts.push_back(hud->labelText());
                    // A heads-up view is counted once and not searched further, even when it is
                    // hidden.
                    continue;
                }
                visit(sub);
            }
        };
        for (const auto& w : ui::Application::shared().windows())
            visit(w);
        return texts;
    }
    // Taps the delete item, checks the question and answers it with the button of that title: 取消
    // cancels, 确定 confirms. A failed ASSERT leaves only this helper; the calling test carries on.
    void deleteAll(const char* button)
    {
        ASSERT_TRUE(EventDriver::tap(tab->deleteAllMessageItem()->customView()));
        auto alert = ui::AlertView::topAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "温馨提示");
        EXPECT_EQ(alert->message(), "你确定要全部删除吗?");
        alert->pressButtonWithTitle(button);
        settle();
    }

    std::shared_ptr<BaseViewController> root;
    std::shared_ptr<ui::TabBarController> tabs;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ZTNoticeViewController> tab;
};

TEST_F(MessagesTabTest, OpensOnTheNoticesWithoutTheDeleteItem)
{
    open();
    // Opening asks for the first page once, with no second request from the refresh control or the
    // layout.
    EXPECT_EQ(noticePagesAsked(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(listRequests(), 0u) << "the messages wait for their page";
    EXPECT_EQ(tab->notificationButton()->titleColor(ui::ControlState::Normal), ui::Color::black());
    EXPECT_EQ(tab->messageButton()->titleColor(ui::ControlState::Normal), ui::Color::gray());
    EXPECT_FALSE(itemShown());
    EXPECT_TRUE(tab->isNoticeVC());
    EXPECT_FALSE(tab->isMessageVC());
    EXPECT_EQ(tab->contentScrollView()->contentOffset(), (ui::Point{0, 0}));
    EXPECT_EQ(tab->titleView()->frame().size, (ui::Size{170, 44}));
    ASSERT_TRUE(tab->navigationbar()->leftItem());
    EXPECT_EQ(tab->navigationbar()->leftItem()->customView(), tab->userButton()) << "the side menu's";
    const double w = ui::Screen::main().bounds().width();
    const double h = ui::Screen::main().bounds().height();
    // From the bar down to the tab bar, the page filling it below its top line.
    EXPECT_EQ(tab->contentScrollView()->frame(), (ui::Rect{0, 64, w, h - 64 - 49}));
    // Measured inside the scroll view, one point down and one point shorter. On a screen 667 high
    // the scroll view is 667 - 64 - 49 = 554 high and the page 553.
    EXPECT_EQ(tab->notificationVC()->view()->frame(), (ui::Rect{0, 1, w, h - 64 - 49 - 1}));
    // The rows and texts from here on are the sandbox's own notices, since the fixture routes only
    // the messages list.
    EXPECT_EQ(noticeRows(), 10);
    EXPECT_TRUE(tab->notificationVC()->promptView()->isHidden());
    auto first = std::dynamic_pointer_cast<ZTNewsTableViewCell>(tab->notificationVC()->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->contentLabel()->text(), "岱澜账号中心系统升级公告");
    EXPECT_EQ(first->viewedLabel()->text(), "3000");
}

// Pushed without a tab bar controller as parent, the same screen puts its back button on the left,
// where the tab shows the user button.
TEST_F(MessagesTabTest, PushedOnAStackItLeadsBack)
{
    makeStack();
    nav->pushViewController(tab, false);
    settleAll();
    ASSERT_TRUE(tab->navigationbar()->leftItem());
    EXPECT_EQ(tab->navigationbar()->leftItem()->customView(), tab->backButton());
    ASSERT_TRUE(EventDriver::tap(tab->backButton()));
    settleAll();
    EXPECT_EQ(nav->topViewController(), root);
}

// Where a list ends on the screen: at the tab bar's top in the tab, at the
// screen's bottom pushed (the partner home's bell) or on a stack of its own.
TEST_F(MessagesTabTest, ListsEndWhereTheScreenEndsWithOrWithoutATabBar)
{
    const double H = ui::Screen::main().bounds().height();
    // The bounds are converted out of every parent view, so the scroll view and the tables nested
    // in it can be held against the same screen height.
    const auto bottomOnScreen = [](const ui::View& view) { return view.convertRect(view.bounds(), nullptr).maxY(); };
    struct Case {
        const char* name;
        bool asTab;
        double bottom;
    };
    // On a screen 667 high with a 49 point tab bar, the lists must end at 618 in the tab and at
    // 667 when pushed.
    for (const auto& c : {Case{"the tab", true, H - ui::TabBar::kHeight}, Case{"pushed", false, H}}) {
        SCOPED_TRACE(c.name);
        if (c.asTab) {
            open();
        } else {
            makeStack();
            nav->pushViewController(tab, false);
            settleAll();
        }
        EXPECT_EQ(bottomOnScreen(*tab->contentScrollView()), c.bottom);
        EXPECT_EQ(bottomOnScreen(*tab->notificationVC()->tableView()), c.bottom);
        // The messages page loads its view only once it is shown, so it has to be brought up
        // before its table can be measured.
        ASSERT_TRUE(EventDriver::tap(tab->messageButton()));
        settleAll();
        EXPECT_EQ(bottomOnScreen(*tab->messageVC()->tableView()), c.bottom);
    }

    // The message list on a stack of its own (pushed, or opened by name): below its bar.
    makeStack();
    // Made directly, with no notices screen around it, so the list has to find its own place below
    // the bar.
    auto list = std::make_shared<ZTUserMessageVC>();
    nav->pushViewController(list, false);
    settleAll();
    const auto& table = *list->tableView();
    EXPECT_EQ(table.convertRect(table.bounds(), nullptr), (ui::Rect{0, 64, ui::Screen::main().bounds().width(), H - 64}));
}

TEST_F(MessagesTabTest, NoticesPageAsReceivedAndAFailedPageIsAskedAgain)
{
    open();
    auto model = tab->notificationVC()->noticeDataModel();
    // The first page came with open(), so this asks for page 2 and its ten rows are added to the
    // ten already there.
    model->pullUpLoadMore();
    settle();
    EXPECT_EQ(noticeRows(), 20);

    // One failed page 3, then the sandbox's own answers again.
    auto failed = std::make_shared<bool>(false);
    // Takes over all notice pages from here on. The first request fails with a 500; each later one
    // gets the single notice 421, whichever page it asks for. The flag is shared through a pointer
    // because the lambda is not mutable and could not change a plain copy.
    server->route(Service::Content, "GET", "index.php?m=notice&c=index&a=init",
                  [failed](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                      if (!*failed) {
                          *failed = true;
                          return sandbox::Reply::text("down", "text/plain", 500);
                      }
                      return sandbox::Reply::jsonAsHTML(sandbox::contentEnvelope(Json::array({
                          Json{{"id", "421"}, {"title", "第三页"}, {"url", "/index.php?m=notice&c=index&a=show&id=421"}},
                      })));
                  });
    model->pullUpLoadMore();
    settle();
    // The failed page leaves the twenty rows alone and must not move the page number on, or the
    // next pull would skip page 3.
    EXPECT_EQ(noticeRows(), 20);
    auto pageHuds = kit::ProgressHUD::allHUDsForView(tab->notificationVC()->view());
    ASSERT_EQ(pageHuds.size(), 1u);
    EXPECT_EQ(pageHuds[0]->labelText(), "获取数据失败");
    model->pullUpLoadMore();
    settle();
    // Page 3 appears twice: once for the failure and once for the retry, whose single notice makes
    // 20 + 1 = 21 rows.
    EXPECT_EQ(noticePagesAsked(), (std::vector<std::string>{"1", "2", "3", "3"}));
    EXPECT_EQ(noticeRows(), 21);

    // A page 1 without a list empties the table; the empty state stays hidden.
    answer(Service::Content, "GET", "index.php?m=notice&c=index&a=init",
           sandbox::Reply::jsonAsHTML(sandbox::contentEnvelope(nullptr)));
    // The envelope now carries null where the list would be. The refresh has to drop all 21 rows
    // instead of keeping the old ones as the failed page did.
    model->pullDownRefresh();
    settle();
    EXPECT_EQ(noticeRows(), 0);
    EXPECT_TRUE(tab->notificationVC()->tableView()->visibleCells().empty());
    EXPECT_TRUE(tab->notificationVC()->promptView()->isHidden());
}

TEST_F(MessagesTabTest, ANoticeOpensAboveTheTabBarOnTheRootStack)
{
    open();
    auto page = tab->notificationVC();
    ASSERT_TRUE(EventDriver::tap(page->tableView()->cellForRow({0, 2})));
    advance(1);
    // The tab bar controller and the notice. The push goes to the outer stack, so the page covers
    // the tab bar.
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto notice = nav->topViewController();
    EXPECT_TRUE(notice->hidesBottomBarWhenPushed());
    EXPECT_EQ(page->noticeVC(), tab);
    auto web = std::dynamic_pointer_cast<ZTWebViewController>(notice);
    ASSERT_TRUE(web);
    EXPECT_EQ(web->titleStr(), "通知");
    // A row without an address gives "?", so the comparison fails plainly instead of reading an
    // empty optional.
    EXPECT_EQ(web->urlString(), page->noticeDataModel()->cellNoticeDetaileAtIndexPath({0, 2}).value_or("?"));
    // Found at position 0 means the address starts with the content site's base.
    EXPECT_EQ(web->urlString().find(ZTConfig::contentWebURL()), 0u);
    EXPECT_TRUE(web->isConcept());
    EXPECT_TRUE(web->showLoadingView());
    EXPECT_FALSE(web->isRootController());
    nav->popViewController(false);
    settle();
    EXPECT_EQ(noticeRows(), 10) << "the list unchanged";
    // Coming back asks for nothing: the only request is still the one made on opening.
    EXPECT_EQ(noticePagesAsked().size(), 1u);
}

TEST_F(MessagesTabTest, TitleButtonsAndSwipesPlaceThePages)
{
    open();
    const double w = ui::Screen::main().bounds().width();
    auto& pager = *tab->contentScrollView();
    struct Step {
        const char* what;
        std::function<void()> act;
        int page;
        bool noticeFlag;
        double offset;
    };
    // The steps run in order and each starts where the last one ended. The page changes only when
    // the offset arrives at a page's edge, not at the half way point. With w = 375, an offset of
    // 188.5 on the way to the messages still counts as page 0, and 186.5 on the way back still
    // counts as page 1, though rounding to the nearest page would say the opposite.
    const Step steps[] = {
        {"消息 button", [&] { ASSERT_TRUE(EventDriver::tap(tab->messageButton())); }, 1, false, w},
        {"通知 button", [&] { ASSERT_TRUE(EventDriver::tap(tab->notificationButton())); }, 0, true, 0},
        {"half way and a point", [&] { pager.setContentOffset({w / 2 + 1, 0}); }, 0, true, w / 2 + 1},
        {"to the messages", [&] { pager.setContentOffset({w, 0}); }, 1, false, w},
        {"half way less a point", [&] { pager.setContentOffset({w / 2 - 1, 0}); }, 1, false, w / 2 - 1},
        {"back to the notices", [&] { pager.setContentOffset({0, 0}); }, 0, true, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        settleAll();
        EXPECT_EQ(tab->currentPage(), step.page);
        EXPECT_EQ(tab->isNoticeVC(), step.noticeFlag);
        EXPECT_EQ(tab->isMessageVC(), !step.noticeFlag);
        // The offset stays where the step put it; an offset between the pages is not snapped to
        // either one.
        EXPECT_DOUBLE_EQ(pager.contentOffset().x, step.offset);
        EXPECT_EQ(tab->messageButton()->titleColor(ui::ControlState::Normal),
                  step.page == 1 ? ui::Color::black() : ui::Color::gray());
    }
    EXPECT_EQ(tab->messageVC()->view()->frame().x(), w);
    // The messages page was reached twice, by button and by swipe, yet its list was asked for
    // once.
    EXPECT_EQ(listRequests(), 1u) << "one first page, when the page was first placed";
}

TEST_F(MessagesTabTest, TheDeleteItemShowsOnlyOverMessagesWithRows)
{
    // Set before open() so that the first load of the messages finds no rows.
    listed(0);
    open();
    EventDriver::tap(tab->messageButton());
    // Checked before settling, while the answer is still on its way; the item must not flash up
    // during the load.
    EXPECT_FALSE(itemShown()) << "the list loads with its empty state";
    settleAll();
    EXPECT_FALSE(itemShown()) << "no rows";

    // The new route alone changes nothing on the screen; the reload on the next line fetches the
    // three rows that bring the item up.
    listed(3);
    tab->messageVCReloadData();
    settleAll();
    EXPECT_TRUE(itemShown());
    EXPECT_EQ(tab->navigationbar()->rightItem(), tab->deleteAllMessageItem());
    EventDriver::tap(tab->notificationButton());
    // No settling here: the item has to go as soon as the notices are chosen.
    EXPECT_FALSE(itemShown());

    // A deleted topic reloads the list, which keeps the item off the notices.
    const std::size_t before = listRequests();
    // Posted while the notices are showing. The three rows that come back would call for the item,
    // but the page in view decides, so it stays away until the messages button is tapped.
    fnd::NotificationCenter::defaultCenter().post(std::string(ZTHomeDetailHeaderCell::kRemoveTopicNotification),
                                                  nullptr);
    settleAll();
    EXPECT_EQ(listRequests(), before + 1);
    EXPECT_FALSE(itemShown());
    EventDriver::tap(tab->messageButton());
    EXPECT_TRUE(itemShown());
}

TEST_F(MessagesTabTest, DeletingEveryMessageOnlyWhenTheServiceAccepts)
{
    struct Case {
        const char* what;
        sandbox::Reply reply;
        const char* text;
        std::size_t rowsLeft;
        bool item;
    };
    // An accepted request empties the list and takes the item away; the other three keep the rows,
    // the item and the same failure text. The offline case is given an accepting reply on purpose,
    // so only the missing network can make it fail.
    const Case cases[] = {
        {"accepted", sandbox::Reply::json(sandbox::communityEnvelope(0, "", 3)), "全部消息已删除", 0, false},
        {"refused", sandbox::Reply::json(sandbox::communityEnvelope(1, "清空失败", 0)), "删除失败,请重试", 3, true},
        {"failed", sandbox::Reply::text("down", "text/plain", 500), "删除失败,请重试", 3, true},
        {"offline", sandbox::Reply::json(sandbox::communityEnvelope(0, "", 3)), "删除失败,请重试", 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool offline = std::string_view(c.what) == "offline";
        // A new tab for each case, so every round starts with three rows even after the accepted
        // case has emptied the list.
        open();
        EventDriver::tap(tab->messageButton());
        settleAll();
        ASSERT_EQ(tab->messageVC()->showFrames().size(), 3u);
        answer(Service::Community, "POST", "message/clear", c.reply);

        // Cancelling must send nothing. The log was cleared at the end of the previous round, so
        // an empty list here speaks for this case alone.
        deleteAll("取消");
        EXPECT_TRUE(server->requests(Service::Community, "message/clear").empty());
        if (offline)
            net::Reachability::setForcedStatus(net::Reachability::Status::Unreachable);
        deleteAll("确定");
        // Put back at once, before the assertions: the status is global, and an early exit would
        // otherwise leave later loads offline.
        net::Reachability::setForcedStatus(net::Reachability::Status::Reachable);
        const auto asked = server->requests(Service::Community, "message/clear");
        // Offline, the request is never sent. The assertion also guards the read of asked[0]
        // below.
        ASSERT_EQ(asked.size(), offline ? 0u : 1u);
        if (!offline) {
            EXPECT_EQ(asked[0].param("display_type"), "message");
        }
        // One text, wherever the request layer would put its own.
        EXPECT_EQ(everyText(), std::vector<std::string>{c.text});
        EXPECT_EQ(tab->messageVC()->showFrames().size(), c.rowsLeft);
        EXPECT_EQ(itemShown(), c.item);
        // Clears the way for the next round: the counts start again from zero, and three seconds
        // let the text go, so that everyText() does not find two.
        server->clearLog();
        advance(3);
    }
}

TEST_F(MessagesTabTest, TheTabBarHooksDoNothingBeforeLoad)
{
    auto fresh = Storyboards::instantiateAs<ZTNoticeViewController>(Storyboards::kHome,
                                                                   ZTNoticeViewController::kStoryboardIdentifier);
    ASSERT_TRUE(fresh);
    // Both hooks can be called on a tab that has not been opened yet. They must not load its view
    // as a side effect, nor send a request.
    fresh->buttonClick_action(fresh->messageButton());
    fresh->messageVCReloadData();
    settle();
    EXPECT_FALSE(fresh->isViewLoaded());
    // The messages page does not exist until the tab loads. After open() it exists, but its own
    // view stays unloaded until it is first shown, as the end of this test checks.
    EXPECT_FALSE(fresh->messageVC());
    EXPECT_EQ(listRequests(), 0u);
    EXPECT_TRUE(noticePagesAsked().empty());

    // Loaded, before the messages page was ever shown: a deleted topic does nothing.
    open();
    fnd::NotificationCenter::defaultCenter().post(std::string(ZTHomeDetailHeaderCell::kRemoveTopicNotification),
                                                  nullptr);
    // The direct hook has to hold back just as the notification does; otherwise a list nobody has
    // looked at would be fetched.
    tab->messageVCReloadData();
    settleAll();
    EXPECT_EQ(listRequests(), 0u);
    EXPECT_FALSE(tab->messageVC()->isViewLoaded());
}

TEST_F(MessagesTabTest, TitleButtonsFollowTheScreen)
{
    struct Case {
        ui::Size screen;
        double inset, width;
    };
    // Insets and widths scale with the screen width over 375. At 320 the inset is about -8.53 and
    // the width 38.4; at 414 they are 11.04 and 77.28. The negative inset pushes both buttons
    // slightly beyond the title view's edges.
    const Case cases[] = {
        {{320, 568}, -10 * 320 / 375.0, 45 * 320 / 375.0},
        {{414, 736}, 10 * 414 / 375.0, 70 * 414 / 375.0},
        {{375, 667}, 10, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.width);
        // Configured before open(), so that the tab is built and laid out at this size.
        ui::Screen::main().configure(c.screen, 2);
        open();
        const ui::Rect left = tab->notificationButton()->frame();
        const ui::Rect right = tab->messageButton()->frame();
        EXPECT_NEAR(left.x(), c.inset, 1e-9);
        EXPECT_NEAR(left.width(), c.width, 1e-9);
        // The right button mirrors the left one within the title view's 170 points: at 320 it ends
        // at about 178.53, at 375 at 160.
        EXPECT_NEAR(right.maxX(), 170 - c.inset, 1e-9);
        EXPECT_NEAR(right.width(), c.width, 1e-9);
        // The height is not scaled; it stays at 44 on each of the three screens.
        EXPECT_EQ(left.height(), 44);
    }
}

TEST_F(MessagesTabTest, SnapshotsOfBothPages)
{
    open();
    // Layout is finished before each picture, and the messages are settled first so that their
    // rows are in the second one.
    window->layoutIfNeeded();
    pgtest::snapshotScreen(home(), "notices.png");
    EventDriver::tap(tab->messageButton());
    settleAll();
    window->layoutIfNeeded();
    pgtest::snapshotScreen(home(), "messages-tab.png");
}

} // namespace
