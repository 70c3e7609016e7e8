// The member's messages against the sandbox: what the list asks for and how
// pages change it, the empty state, opening topics, deleting one message and
// the request layer's failure notice.
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/messages/ZTUserMessageCell.h"
#include "app/messages/ZTUserMessageCellFrame.h"
#include "app/messages/ZTUserMessageVC.h"
#include "app/messages/ZTUserNoticeCellFrame.h"
#include "app/service/entity/ZTMessagesEntity.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/views/ZTPromptView.h"

#include "platform/kit/ProgressHUD.h"
#include "platform/kit/Refresh.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/support/ClientSandboxTest.h"
#include "tests/support/Snapshots.h"

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using sandbox::Json;
using sandbox::Service;
using ui::testing::EventDriver;

// Times a minute apart, newest first.
std::string at(int i) { return "2025-12-31 20:" + std::string(i < 50 ? "" : "0") + std::to_string(59 - i) + ":00.000"; }

// One message as the server sends it. i counts minutes back from 20:59, so it has to stay within 0
// to 59, and the resulting create_time is also what the list sends back as last_sort. Status 0 is
// unread and the default 1 is read. The context holds the topic, post or grade that the message is
// about.
Json message(const std::string& id, int subtype, int i, int status = 1, Json context = Json::object())
{
    return Json{{"id", id},
                {"subtype", subtype},
                {"status", status},
                {"create_time", at(i)},
                {"sender", {{"nick", "兰亭小筑"}, {"grade", {{"level", 11}}}}},
                {"context", std::move(context)}};
}

// Wraps messages as one reply. The total is the number on this page alone, so it does not tell the
// list how many messages there are altogether.
sandbox::Reply page(std::vector<Json> messages)
{
    const long total = long(messages.size());
    return sandbox::Reply::json(sandbox::communityEnvelope(0, "", total, Json{{"messages", Json(messages)}}));
}

// `count` messages from the i-th: every third one of a kind the list drops.
std::vector<Json> run(int first, int count, bool dropped = false)
{
    // Where i % 3 is 2, or throughout when dropped is set, the kind is 41 for odd i and 20 for
    // even i, neither of which the list shows; the rest are level-ups, 60. run(0, 9) therefore
    // shows 0, 1, 3, 4, 6 and 7 and drops 2, 5 and 8.
    std::vector<Json> list;
    for (int i = first; i < first + count; ++i)
        list.push_back(message("x" + std::to_string(i), dropped || i % 3 == 2 ? (i % 2 ? 41 : 20) : 60, i));
    return list;
}

// Hosts the list against the sandbox server and reads back both sides: the requests that were
// sent, and the rows, prompt and notices that came of them.
class MessageListTest : public pgtest::ClientWindowTest {
protected:
    // Alerts and loaded images are held outside the fixture, so they are cleared here before the
    // base class takes down the rest; an alert left open would otherwise be the top one in the
    // next test.
    void TearDown() override
    {
        ui::AlertView::dismissAllForTesting();
        kit::resetWebImageForTesting();
        pgtest::ClientWindowTest::TearDown();
    }

    // The list as the messages tab hosts it: its view inside the tab's, the
    // tab's stack carrying the pushes.
    std::shared_ptr<ZTUserMessageVC> open(std::int32_t showtype = 0)
    {
        // The list's own controller is not on the navigation stack. It only knows the tab as its
        // parent, so a topic it opens has to appear on the tab's stack, which is where the tests
        // look for it.
        tab = std::make_shared<BaseViewController>();
        nav = ui::NavigationController::withRoot(tab);
        window->setRootViewController(nav);
        pump();
        auto list = std::make_shared<ZTUserMessageVC>();
        list->setShowtype(showtype);
        list->setParentVC(tab);
        list->setHideDeleteBlock([this](bool hidden) { blockCalls.push_back(hidden); });
        tab->view()->addSubview(list->view());
        // The clock has to pass the refresh control's animation before settling, so that the first
        // load is sent and answered by the time the list is returned.
        advance(kit::RefreshComponent::kFastAnimationDuration);
        settle();
        return list;
    }
    // Holds all list requests since the test began, the one made by open() included, so counts
    // start from 1 and back() is the latest.
    std::vector<sandbox::RecordedRequest> asked() const { return server->requests(Service::Community, "message/list"); }
    std::vector<sandbox::RecordedRequest> marked() const
    {
        return server->requests(Service::Community, "message/set_status");
    }
    std::vector<sandbox::RecordedRequest> deletes() const { return server->requests(Service::Community, "message/delete"); }

    // One reply per request, in order; an empty page after them.
    void script(std::vector<sandbox::Reply> replies)
    {
        // The handler is stored by the server and called after this function has returned, so the
        // queue is shared and not a local. Once it runs dry the handler answers with an empty
        // page, which keeps the sandbox's sample messages out of a scripted test.
        auto queue = std::make_shared<std::deque<sandbox::Reply>>(replies.begin(), replies.end());
        server->route(Service::Community, "GET", "message/list", [queue](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
            if (queue->empty())
                return page({});
            auto reply = queue->front();
            queue->pop_front();
            return reply;
        });
    }
    void pullUp(ZTUserMessageVC& list)
    {
        // Asks for the next page directly instead of dragging the footer, then waits for the
        // reply, so a test can check the list straight after the call.
        list.loadMoreData();
        settle();
    }
    // Reads the list's frames and not its cells, so rows outside the visible part count too.
    std::vector<std::string> shownIds(const ZTUserMessageVC& list) const
    {
        std::vector<std::string> ids;
        for (const auto& frame : list.showFrames())
            ids.push_back(frame->userMessage()->id.value_or(""));
        return ids;
    }
    // A prompt that exists is not enough: the list may keep a hidden one, or one that is not in
    // the table, so all three conditions are needed.
    bool promptShown(const ZTUserMessageVC& list) const
    {
        return list.promptView() && !list.promptView()->isHidden() &&
               list.promptView()->superview() == list.tableView();
    }
    // Returns the texts of all notices on the list's view, so comparing with a single text also
    // checks that there is just one.
    std::vector<std::string> hudTexts(ZTUserMessageVC& list) const
    {
        std::vector<std::string> texts;
        for (const auto& hud : kit::ProgressHUD::allHUDsForView(list.view()))
            texts.push_back(hud->labelText());
        return texts;
    }

    std::shared_ptr<BaseViewController> tab;
    std::shared_ptr<ui::NavigationController> nav;
    // The values the list passed to its hide-delete callback, in order: true when nothing is left
    // to delete, false when there are rows.
    std::vector<bool> blockCalls;
};

TEST_F(MessageListTest, PagesContinueAfterTheLastMessageThatArrivedShownOrNot)
{
    // A first page ending in a dropped kind, then a page of dropped kinds only,
    // then an empty page, then two more.
    auto pageA = run(0, 9);
    // The page now holds ten messages and ends in two dropped ones, x8 and x9. The last one shown
    // is x7, so a list that pages from its last row would ask from a different time than one that
    // pages from the last arrival.
    pageA.push_back(message("x9", 20, 9));
    script({page(pageA), page(run(10, 10, true)), page({}), page(run(21, 2)), page({})});
    auto list = open();
    ASSERT_EQ(asked().size(), 1u);
    const auto first = asked().back();
    EXPECT_EQ(first.queryValue("is_official"), "0");
    EXPECT_EQ(first.queryValue("limit"), "10");
    for (const char* absent : {"last_sort", "type", "subtype", "status"})
        EXPECT_FALSE(first.queryValue(absent)) << absent;
    EXPECT_EQ(shownIds(*list), (std::vector<std::string>{"x0", "x1", "x3", "x4", "x6", "x7"}));
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 6);

    struct Step {
        std::string lastSort;
        std::size_t rows;
    };
    // The first pull-up asks from x9 at 20:50, not from x7 at 20:52, and gets ten dropped
    // messages, so no row is added. The second asks from x19 at 20:40 and gets nothing; an empty
    // page leaves the position alone, so the third asks from 20:40 again and adds x21 and x22,
    // making eight rows.
    for (const Step& step : {Step{at(9), 6}, Step{at(19), 6}, Step{at(19), 8}}) {
        pullUp(*list);
        EXPECT_EQ(asked().back().queryValue("last_sort"), step.lastSort);
        EXPECT_EQ(list->showFrames().size(), step.rows);
    }

    // An empty first page empties the list; its pull-up is a first page again.
    list->loadNewData();
    settle();
    EXPECT_FALSE(asked().back().queryValue("last_sort"));
    EXPECT_TRUE(list->showFrames().empty());
    EXPECT_TRUE(promptShown(*list));
    // Replaces the earlier script, so the next request gets this page whatever was left in the old
    // queue.
    script({page(run(0, 2))});
    pullUp(*list);
    EXPECT_FALSE(asked().back().queryValue("last_sort"));
    EXPECT_EQ(shownIds(*list), (std::vector<std::string>{"x0", "x1"}));
    auto table = list->tableView();
    EXPECT_FALSE(kit::refreshHeader(*table)->isRefreshing());
    EXPECT_FALSE(kit::refreshFooter(*table)->isRefreshing());
}

TEST_F(MessageListTest, AFirstPageOfDroppedKindsShowsTheEmptyState)
{
    // Ten messages arrive but none is of a kind that is shown. The prompt and the callback have to
    // go by the rows, not by the number received.
    script({page(run(0, 10, true)), page(run(0, 1))});
    auto list = open();
    EXPECT_TRUE(list->showFrames().empty());
    EXPECT_TRUE(promptShown(*list));
    ASSERT_FALSE(blockCalls.empty());
    EXPECT_TRUE(blockCalls.back());

    list->loadNewData();
    settle();
    EXPECT_EQ(list->showFrames().size(), 1u);
    EXPECT_FALSE(promptShown(*list));
    EXPECT_FALSE(blockCalls.back());

    // Clearing needs no reply to be waited for: rows, prompt and callback all change within the
    // call.
    list->clearAllMessage();
    EXPECT_TRUE(list->showFrames().empty());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(promptShown(*list));
    EXPECT_TRUE(blockCalls.back());
}

TEST_F(MessageListTest, ANextPageAskedBeforeTheNewestFirstPageIsDropped)
{
    auto list = open();
    server->route(Service::Community, "GET", "message/list", [](const sandbox::RecordedRequest& req, sandbox::Sandbox&) {
        // Only requests that carry a position are held back, so the older request for a next page
        // is answered after the newer first page. This relies on open() having loaded sample
        // messages, which give the list a position to send.
        const bool next = req.queryValue("last_sort").has_value();
        auto reply = page(next ? run(40, 4) : run(0, 2));
        reply.hold = next;
        return reply;
    });
    list->loadMoreData();
    // Waits for the request to be out, the second after the one from open(), and not for its
    // answer, which is held until released.
    waitFor([&] { return asked().size() == 2; });
    list->loadNewData();
    waitFor([&] { return list->showFrames().size() == 2; });
    // The late page has three messages of a shown kind, x40, x42 and x43. Appended, they would
    // follow a first page they do not belong to. The list has to throw them away and still end the
    // footer, which would spin on otherwise.
    server->releaseHeldReplies();
    settle();
    EXPECT_EQ(shownIds(*list), (std::vector<std::string>{"x0", "x1"}));
    EXPECT_FALSE(kit::refreshFooter(*list->tableView())->isRefreshing());
}

TEST_F(MessageListTest, TheListsTitleTableAndNotices)
{
    auto list = open();
    EXPECT_EQ(list->title(), "我的消息");
    const ui::Rect bounds = list->view()->bounds();
    // A page of the tab: the list fills it, following the page's height.
    EXPECT_EQ(list->tableView()->frame(), bounds);
    // Both a new height and an offset of 1 are given: the table takes the height but stays at its
    // parent's origin, so the offset is not applied twice.
    list->view()->setFrame({0, 1, bounds.width(), 500});
    EXPECT_EQ(list->tableView()->frame(), ui::Rect(0, 0, bounds.width(), 500));
    EXPECT_EQ(list->tableView()->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    auto header = kit::refreshHeader(*list->tableView());
    EXPECT_EQ(header->stateLabel()->font().pointSize(), 12);
    EXPECT_EQ(header->lastUpdatedTimeLabel()->font().pointSize(), 13);
    EXPECT_EQ(kit::refreshFooter(*list->tableView())->stateLabel()->font().pointSize(), 13);
    EXPECT_EQ(list->editButton()->title(ui::ControlState::Normal), "编辑");
    EXPECT_EQ(list->editButton()->title(ui::ControlState::Selected), "取消");
    EXPECT_EQ(list->navigationItem()->rightBarButtonItem()->customView(), list->editButton());
    // The sample member's messages: the dropped kinds never show.
    for (const auto& frame : list->showFrames())
        EXPECT_TRUE(ZTUserMessageVC::isShownSubtype(frame->userMessage()->subtype));

    // Show type 1 is the official list. It asks with is_official set to 1 and keeps its rows in
    // noticeFrames, so showFrames says nothing about it. This second open() also replaces the tab
    // and the navigation stack.
    auto notices = open(1);
    EXPECT_EQ(notices->title(), "我的通知");
    EXPECT_EQ(asked().back().queryValue("is_official"), "1");
    EXPECT_EQ(notices->noticeFrames().size(), 4u);
    EXPECT_EQ(notices->tableView()->numberOfRowsInSection(0), 4);
}

TEST_F(MessageListTest, ATapMarksAnUnreadMessageReadAndOpensItsTopicAtTheFloor)
{
    const Json titled{{"id", "5002"}, {"title", "新入手一把紫砂小壶"}};
    const Json tipped{{"id", "5001"}, {"title", "今年的明前龙井到了"}};
    // Five rows for the ways a tap can go: an unread one with a topic only, a read one with a
    // floor, an unread tip with a floor, a level-up without a topic, and one whose topic has an id
    // but no title. The last opens nothing although it names a topic and a floor.
    script({page({message("a", 10, 0, 0, {{"topic", titled}}),
                  message("b", 11, 1, 1, {{"topic", titled}, {"post", {{"floor", 3}, {"topic_id", "5002"}}}}),
                  message("c", 81, 2, 0, {{"topic", tipped}, {"post", {{"floor", 6}, {"topic_id", "5001"}}}}),
                  message("d", 60, 3, 0, {{"grade", {{"level", 7}, {"name", "小有名气"}}}}),
                  message("e", 10, 4, 0, {{"topic", {{"id", "5003"}}}, {"post", {{"floor", 2}}}})})});
    auto list = open();
    ASSERT_EQ(list->showFrames().size(), 5u);
    struct Case {
        int row;
        std::optional<std::string> marked; // the id sent as read
        std::optional<std::string> topic;  // the topic opened
        std::int32_t floor;
    };
    // Row, id marked as read, topic opened and floor. Row 1 is already read, so nothing is sent
    // for it; rows 3 and 4 are marked but open no page. A floor of 0 means that the message named
    // none.
    const std::vector<Case> cases{
        {0, "a", "5002", 0}, {1, std::nullopt, "5002", 3}, {2, "c", "5001", 6},
        {3, "d", std::nullopt, 0}, {4, "e", std::nullopt, 0}, {0, "a", "5002", 0}, // a second tap marks again
    };
    // The number of marks expected so far. The request log grows over the whole loop, so each case
    // is checked against this running count, which also catches a request sent for a message
    // already read.
    std::size_t marks = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        list->didSelectRow(*list->tableView(), ui::IndexPath(0, c.row));
        // Gives the push time to finish, so that the top controller read below is the new page.
        advance(1);
        settle();
        if (c.marked) {
            ASSERT_EQ(marked().size(), ++marks);
            EXPECT_EQ(marked().back().formValue("ids"), c.marked);
        }
        EXPECT_EQ(marked().size(), marks);
        auto detail = std::dynamic_pointer_cast<ZTHomeDetailVC>(nav->topViewController());
        if (!c.topic) {
            EXPECT_FALSE(detail);
            continue;
        }
        ASSERT_TRUE(detail);
        // The detail asks for the topic, then for its floors from the one named (0 is its first).
        EXPECT_EQ(server->requests(Service::Community, "topic/info").back().queryValue("id"), c.topic);
        const auto floors = server->requests(Service::Community, "apppage/topic_posts").back();
        EXPECT_EQ(floors.queryValue("topic_id"), c.topic);
        // Floors are requested from 1 upwards, so a message without a floor (0) starts at 1, while
        // row 2 starts at floor 6.
        EXPECT_EQ(floors.queryValue("begin_floor"), std::to_string(c.floor == 0 ? 1 : c.floor));
        // Popped without animation so that the next case starts from the list again. Cases that
        // open nothing skip this, since there is no page of theirs to remove.
        nav->popViewController(false);
        pump();
    }
}

TEST_F(MessageListTest, DeletingAsksThenDeletesTheMessageItAskedAbout)
{
    // Sample messages the sandbox can delete, and one it does not know.
    script({page({message("m3001", 11, 0), message("m3002", 11, 1), message("m9999", 11, 2)}),
            page({message("m3002", 11, 1), message("m3001", 11, 0), message("m9999", 11, 2)})});
    auto list = open();
    auto table = list->tableView();
    // Looks the cell up anew at each call, because a reload may have given the row another cell;
    // it yields null where there is no message cell.
    auto deleteButtonOf = [&](int row) {
        auto cell = std::dynamic_pointer_cast<ZTUserMessageCell>(table->cellForRow(ui::IndexPath(0, row)));
        return cell ? cell->deletebtn() : nullptr;
    };

    // "取消" sends nothing.
    ASSERT_TRUE(EventDriver::tap(deleteButtonOf(0)));
    auto alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "温馨提醒");
    EXPECT_EQ(alert->message(), "删除之后将无法找回哦~");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
    alert->pressButtonWithTitle("取消");
    settle();
    EXPECT_TRUE(deletes().empty());

    // A reload arrives while the alert is up: the message asked about is deleted.
    ASSERT_TRUE(EventDriver::tap(deleteButtonOf(0)));
    // m3001 was in row 0 when its button was tapped and is in row 1 after this reload. A list that
    // remembered the row would now delete m3002, so it has to keep the message itself until the
    // alert is answered.
    list->loadNewData();
    advance(kit::RefreshComponent::kFastAnimationDuration);
    settle();
    EXPECT_EQ(shownIds(*list), (std::vector<std::string>{"m3002", "m3001", "m9999"}));
    ASSERT_TRUE(ui::AlertView::topAlert());
    ui::AlertView::topAlert()->pressButtonWithTitle("确定");
    settle();
    ASSERT_EQ(deletes().size(), 1u);
    EXPECT_EQ(deletes().back().formValue("ids"), "m3001");
    EXPECT_EQ(shownIds(*list), (std::vector<std::string>{"m3002", "m9999"}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(hudTexts(*list), std::vector<std::string>{"删除成功"});
    // Lets the success notice run out; otherwise the later check for a single failure text would
    // find both.
    advance(2);

    // A refusal keeps the row and says so.
    ASSERT_TRUE(EventDriver::tap(deleteButtonOf(1)));
    ui::AlertView::topAlert()->pressButtonWithTitle("确定");
    settle();
    EXPECT_EQ(deletes().back().formValue("ids"), "m9999");
    EXPECT_EQ(shownIds(*list), (std::vector<std::string>{"m3002", "m9999"}));
    EXPECT_EQ(hudTexts(*list), std::vector<std::string>{"删除失败,请重试"});
    EXPECT_FALSE(EventDriver::findByText("删除成功"));
}

TEST_F(MessageListTest, ARequestFailureEndsBothControlsAndSaysSoOnce)
{
    auto list = open();
    // Installed after open(), so the list already has its sample rows and the failure has
    // something it could wrongly clear.
    server->route(Service::Community, "GET", "message/list", [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        return sandbox::Reply::text("down", "text/plain", 500);
    });
    const auto before = list->showFrames().size();
    auto table = list->tableView();
    // Begins at the refresh control and not at loadNewData, since the control's own end is part of
    // what is checked: a failure has to stop it just as a reply does.
    kit::refreshHeader(*table)->beginRefreshing();
    advance(kit::RefreshComponent::kFastAnimationDuration);
    settle();
    // Comparing with one text means that the failure is reported a single time, not once by the
    // request layer and again by the list.
    EXPECT_EQ(hudTexts(*list), std::vector<std::string>{"获取数据失败"});
    EXPECT_FALSE(kit::refreshHeader(*table)->isRefreshing());
    EXPECT_FALSE(kit::refreshFooter(*table)->isRefreshing());
    EXPECT_EQ(list->showFrames().size(), before);
}

TEST_F(MessageListTest, SnapshotOfTheSampleMessages)
{
    // The sandbox's sample times are rebased on the wall clock.
    clock().set(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
    auto list = open();
    window->layoutIfNeeded();
    ASSERT_FALSE(list->showFrames().empty());
    EXPECT_TRUE(EventDriver::findByText("兰亭小筑"));
    // Pictures arrive separately from the messages. Without this wait the snapshot would depend on
    // how fast they load; the pump after it lets the finished ones reach the screen.
    waitFor([] { return kit::ImageManager::shared().runningDownloads() == 0; });
    pump();
    pgtest::snapshotScreen(home(), "messages.png");
}

} // namespace
