// The topic detail screen against the sandbox: its page requests, how the
// answers fill the rows, pictures, deletions and the floor's own controls.
#include "app/community/group/ZTMyGroupDetailVC.h"
#include "app/community/detail/TableView.h"
#include "app/community/detail/ZTDetailDock.h"
#include "app/community/detail/ZTDetailHeaderCellFrame.h"
#include "app/community/detail/ZTFloorFavorBtn.h"
#include "app/community/detail/ZTHomeDetailCell.h"
#include "app/community/detail/ZTHomeDetailCellFrame.h"
#include "app/community/detail/ZTHomeDetailHeaderCell.h"
#include "app/community/detail/ZTHomeDetailImageViewList.h"
#include "app/community/detail/ZTPostBtn.h"
#include "app/messages/ZTAccountCenterViewController.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTBaseGroupEntity.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTPostEntity.h"
#include "app/service/entity/ZTPostSubStatEntity.h"
#include "app/service/entity/ZTTopicStatEntity.h"
#include "tests/app_topic/TopicTestSupport.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/KeyboardManager.h"
#include "platform/kit/PhotoBrowser.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/EventDriver.h"

#include <any>
#include <deque>

namespace {

using sandbox::Json;
using sandbox::Service;
using topictest::TopicTest;
using ui::testing::EventDriver;

// The helpers address rows as the screen's frame array does: row 0 is the header, floors follow
// from row 1. Floor numbers and row numbers therefore agree only in floor order from the start,
// which is why rowOfFloor exists.
class DetailScreenTest : public TopicTest {
protected:
    std::shared_ptr<ZTHomeDetailCellFrame> floorRow(const ZTHomeDetailVC& detail, std::size_t row) const
    {
        // A row past the end throws through at(), while row 0 gives null, because the header's
        // frame is of another type.
        return std::dynamic_pointer_cast<ZTHomeDetailCellFrame>(detail.cellsFrameArray().at(row));
    }
    // The row of the floor with that number; none when it is not shown.
    std::optional<std::size_t> rowOfFloor(const ZTHomeDetailVC& detail, int floor) const
    {
        for (std::size_t i = 1; i < detail.cellsFrameArray().size(); ++i)
            if (floorRow(detail, i)->postEntity()->floor == floor)
                return i;
        return std::nullopt;
    }
    std::shared_ptr<ZTHomeDetailCell> cellAt(ZTHomeDetailVC& detail, std::size_t row)
    {
        // A table has cells just for the rows on screen, so the row is scrolled to the top and
        // laid out before its cell is asked for. The cell may show another floor once the table is
        // scrolled again.
        auto table = detail.detailView();
        table->scrollToRow(ui::IndexPath(0, static_cast<int>(row)), ui::TableViewScrollPosition::Top, false);
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZTHomeDetailCell>(table->cellForRow(ui::IndexPath(0, static_cast<int>(row))));
    }
    std::vector<int> floorNumbers(const ZTHomeDetailVC& detail) const
    {
        std::vector<int> floors;
        for (std::size_t i = 1; i < detail.cellsFrameArray().size(); ++i)
            floors.push_back(floorRow(detail, i)->postEntity()->floor);
        return floors;
    }
    // Pages from a script: `floors` floors from `first`, each with one
    // picture, and the list's total; held when asked.
    void scriptPages(std::deque<std::tuple<int, int, long>> script, bool hold = false)
    {
        // The queue is shared so that every copy of the handler takes from the same script. Each
        // request uses up one entry, whatever its parameters are.
        auto queue = std::make_shared<decltype(script)>(std::move(script));
        server->route(Service::Community, "GET", "apppage/topic_posts",
                      [queue, hold](const sandbox::RecordedRequest&, sandbox::Sandbox& sb) {
                          Json posts = Json::array();
                          long total = 0;
                          // Once the script has run out, answers hold no floors and a total of 0.
                          if (!queue->empty()) {
                              auto [first, count, all] = queue->front();
                              queue->pop_front();
                              total = all;
                              // A count of 0 gives a page without floors that still carries its
                              // total. The picture number is 1 + f % 6, so floor 5 gets image 06
                              // and floor 6 image 01 again.
                              for (int f = first; f < first + count; ++f)
                                  posts.push_back({{"id", "p" + std::to_string(f)},
                                                   {"floor", f},
                                                   {"publisher_id", "20003"},
                                                   {"content", "第" + std::to_string(f) + "楼"},
                                                   {"create_time", "2016-04-05 0" + std::to_string(f % 10) + ":00:00.000"},
                                                   {"images", Json::array({{{"url", sb.baseURL(Service::Community) +
                                                                                        "images/topic_0" + std::to_string(1 + f % 6) + ".jpg"},
                                                                             {"pixel_size", {400, 300}}}})}});
                          }
                          auto reply = sandbox::Reply::json(sandbox::communityEnvelope(0, "", total, {{"posts", posts}}));
                          // A held reply is kept back until releaseHeldReplies, which lets a test
                          // act between a request and its answer.
                          reply.hold = hold;
                          return reply;
                      });
    }
};

// The screen is opened at floor 7, then refreshed and continued. The starting floor counts for the
// first request only; the pull-down goes back to floor 1 and the pull-up continues from there.
TEST_F(DetailScreenTest, AMessageOpeningAtFloorSevenThenAPullDownAndAPullUp)
{
    bind();
    auto detail = open("5001", 7);
    ASSERT_EQ(pages().size(), 1u);
    const auto first = pages().front();
    EXPECT_EQ(first.queryValue("topic_id"), "5001");
    EXPECT_EQ(first.queryValue("begin_floor"), "7");
    EXPECT_EQ(first.queryValue("limit"), "10");
    for (const char* absent : {"is_contain_hot_posts", "is_contain_group", "skip", "sort", "last_sort", "published_by"})
        EXPECT_FALSE(first.queryValue(absent)) << absent;
    // The starting floor is back at 1 as soon as the first page is in, so a later load does not
    // start at 7 again.
    EXPECT_EQ(detail->beginFloor(), 1);
    EXPECT_EQ(floorNumbers(*detail), (std::vector<int>{7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // The header leads the list even when the page starts past the body.
    EXPECT_TRUE(std::dynamic_pointer_cast<ZTDetailHeaderCellFrame>(detail->cellsFrameArray().front()));
    EXPECT_EQ(detail->landlordId(), "20002");
    // The total counts from the floor asked for: 7 to 25 is 25 - 7 + 1 = 19.
    EXPECT_EQ(detail->postTotal(), 19);

    detail->headerRereshing();
    settle();
    EXPECT_FALSE(pages().back().queryValue("begin_floor")) << "from the start";
    EXPECT_EQ(floorNumbers(*detail).front(), 1);
    ASSERT_EQ(detail->cellsFrameArray().size(), 11u);

    // The time of the last floor is copied before the pull-up, since the new rows change which
    // floor is last.
    const std::string lastTime = *floorRow(*detail, 10)->postEntity()->create_time;
    detail->footerRereshing();
    settle();
    EXPECT_EQ(pages().back().queryValue("begin_floor"), "1");
    // The last floor's time marks where the next page goes on; begin_floor stays 1 and does not
    // move with the pages.
    EXPECT_EQ(pages().back().queryValue("last_sort"), lastTime);
    EXPECT_EQ(floorNumbers(*detail).size(), 20u);
    EXPECT_EQ(floorNumbers(*detail).back(), 20);
    // Twenty floors and the header make 21 rows, so the table has been told about the new ones.
    EXPECT_EQ(detail->detailView()->numberOfRowsInSection(0), 21);

    // Floor 1 is the topic's body with its pictures and its group.
    auto body = floorRow(*detail, 1);
    EXPECT_EQ(body->postEntity()->content, detail->topicEntity()->content);
    EXPECT_EQ(body->postEntity()->images.size(), 2u);
    ASSERT_TRUE(body->groupEntity());
    EXPECT_EQ(body->groupEntity()->id, "301");
    // The group belongs to the body only, so the first reply must not carry it.
    EXPECT_FALSE(floorRow(*detail, 2)->groupEntity());
}

// A pull-up asks for a page when floors are shown and their number is not above the list's total:
// 3 of 3 still asks, 3 of 2 does not. Rows added locally are dropped first and do not count.
TEST_F(DetailScreenTest, PullUpAsksOnlyWhileFloorsMayFollow)
{
    struct Case {
        const char* what;
        int shown;      // floors of the first page
        long total;
        int localRows;  // appended after replies
        bool asks;
    };
    for (const Case& c : {Case{"nothing in the list", 0, 0, 0, false},
                          Case{"a total of none", 3, 0, 0, false},
                          Case{"more floors shown than the total", 3, 2, 0, false},
                          Case{"as many as the total still asks", 3, 3, 0, true},
                          Case{"fewer than the total", 3, 10, 0, true},
                          Case{"two local rows go first", 3, 10, 2, true}}) {
        SCOPED_TRACE(c.what);
        // The second entry, floors 4 and 5, is used only if the pull-up asks.
        scriptPages({{1, c.shown, c.total}, {4, 2, c.total}});
        auto detail = open("5001");
        for (int i = 0; i < c.localRows; ++i) {
            auto local = std::make_shared<ZTHomeDetailCellFrame>();
            auto post = std::make_shared<ZTPostEntity>();
            post->floor = 90 + i;
            // The time lies far after those of the scripted floors, so a request that took a local
            // row as its last one would show in last_sort.
            post->create_time = "2099-01-01 00:00:00.000";
            local->setPostEntity(post);
            detail->appendLocalFloor(local);
        }
        EXPECT_EQ(detail->addNumber(), c.localRows);
        const std::string lastTime =
            c.shown > 0 ? *floorRow(*detail, static_cast<std::size_t>(c.shown))->postEntity()->create_time : "";
        // The log is emptied so that the page asked on opening is not counted with the pull-up's.
        server->clearLog();
        detail->footerRereshing();
        // This and the row count are read before settle, so they show that the local rows go
        // during the call and not with the answer.
        EXPECT_EQ(detail->addNumber(), 0);
        EXPECT_EQ(detail->detailView()->numberOfRowsInSection(0), c.shown + 1) << "local rows removed at once";
        settle();
        ASSERT_EQ(pages().size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(pages().front().queryValue("last_sort"), lastTime);
            EXPECT_EQ(floorNumbers(*detail).back(), 5);
        }
        // The footer has to stop also when no page was asked, or it would keep spinning with no
        // answer to end it.
        EXPECT_FALSE(kit::refreshFooter(*detail->detailView())->isRefreshing());
        nav->popViewController(false);
        pump();
    }
}

// Two pull-ups run at the same time. Picture numbers must be given when an answer is added to the
// list and not when it is asked for, or both pages would start at 3.
TEST_F(DetailScreenTest, OverlappingPagesNumberTheirPicturesApart)
{
    scriptPages({{1, 3, 20}});
    auto detail = open("5001");
    ASSERT_EQ(detail->photos().size(), 3u);
    // This replaces the first script, so both further pages are held and neither can arrive before
    // the other is asked.
    scriptPages({{4, 2, 20}, {6, 2, 20}}, true);
    detail->footerRereshing();
    detail->footerRereshing();
    // One page from opening and two from the pull-ups make three requests; only then are the
    // answers let go.
    ASSERT_TRUE(waitFor([&] { return pages().size() == 3; }));
    server->releaseHeldReplies();
    settle();
    // Three pictures from the first page and two from each further page.
    ASSERT_EQ(detail->photos().size(), 7u);
    std::vector<std::uint64_t> tags;
    for (std::size_t row = 1; row < detail->cellsFrameArray().size(); ++row)
        for (const auto& image : floorRow(*detail, row)->postEntity()->images) {
            tags.push_back(image->indexTag);
            // The tag is an index into the photo list, so it must lead back to the same picture.
            EXPECT_EQ(detail->photos().at(image->indexTag)->url(), image->url);
        }
    EXPECT_EQ(tags, (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 5, 6}));
}

// The topic itself is asked for first. When that fails, the screen leaves, the message shows over
// what lies below, and no page of floors is requested.
TEST_F(DetailScreenTest, ATopicTheServiceDoesNotKnowLeavesWithTheErrorMessage)
{
    auto detail = open("9999");
    advance(1);
    EXPECT_NE(nav->topViewController(), detail);
    EXPECT_TRUE(EventDriver::findByText("该话题不存在"));
    EXPECT_TRUE(pages().empty());
}

// One cell is tapped in several places in turn. Each screen opened is popped again, because the
// next tap needs the same cell in view.
TEST_F(DetailScreenTest, TapsOnAFloorOpenTheGroupTheMemberTheReplyTargetAndThePictures)
{
    bind(); // 20001, who did not write topic 5001
    auto detail = open("5001");
    auto cell = cellAt(*detail, 1);
    ASSERT_TRUE(cell);
    // The body has no like button of its own, unlike the replies.
    EXPECT_TRUE(cell->favorButton()->isHidden()) << "floor 1";
    EXPECT_FALSE(cell->groupButton()->isHidden());

    EventDriver::tap(cell->groupButton());
    advance(1);
    auto group = std::dynamic_pointer_cast<ZTMyGroupDetailVC>(nav->topViewController());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->group()->id, "301");
    nav->popViewController(false);
    pump();

    EventDriver::tap(cell->avatarView());
    advance(1);
    auto centre = std::dynamic_pointer_cast<ZTAccountCenterViewController>(nav->topViewController());
    ASSERT_TRUE(centre) << "the avatar lies above the header's tap area";
    EXPECT_EQ(centre->account()->id, "20002");
    nav->popViewController(false);
    pump();

    // The tap lands 2 points from the right edge of the tap area, well away from the avatar. The
    // point is converted to window coordinates because tapAt works on the screen.
    EventDriver::tapAt(cell->headerTapView()->convertPoint({cell->headerTapView()->bounds().width() - 2, 14}, nullptr));
    pump();
    // The sheet offers a reply here. For the member's own floor it offers the deletion instead,
    // which another test uses.
    ASSERT_TRUE(cell->sheet());
    EXPECT_EQ(cell->sheet()->tag(), ZTHomeDetailCell::kReplySheetTag);
    ASSERT_TRUE(EventDriver::tapText("回复TA"));
    advance(1);
    // The screen remembers which row is being answered.
    EXPECT_EQ(detail->detailView()->currentIndexPath(), ui::IndexPath(0, 1));
    auto bar = detail->chatToolBar();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->inputTextView()->text(), "@" + cell->cellFrame()->postEntity()->publisher->nick.value_or("") + " ");
    // The edit mask over the floors puts the bar away.
    ASSERT_TRUE(EventDriver::tap(detail->editmasksview()));
    pump();
    EXPECT_TRUE(bar->isHidden());

    // The body has two pictures and its floor comes first, so its second slot is also index 1 in
    // the photos of the whole screen.
    ASSERT_TRUE(EventDriver::tap(cell->imageViewList()->slots()[1]));
    pump();
    // Presented by the stack the screen is on.
    auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
    ASSERT_TRUE(presented);
    auto browser = std::dynamic_pointer_cast<kit::PhotoBrowser>(presented->topViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->currentIndex(), 1u);
    // The browser gets the pictures of all loaded floors, not just those of the floor tapped.
    EXPECT_EQ(browser->photoCount(), detail->photos().size());
    EXPECT_FALSE(browser->enableGrid);
    EXPECT_TRUE(browser->alwaysShowControls);
    EXPECT_EQ(presented->view()->backgroundColor(), ui::Color::white());
    browser->pressDone();
    pump();
}

TEST_F(DetailScreenTest, TheScreenTurnsTheKeyboardManagerOffWhileShown)
{
    // The manager is switched on here so that the first check shows the screen turning it off and
    // the last shows it being turned on again.
    kit::KeyboardManager::shared().setEnable(true);
    auto detail = open("5002");
    EXPECT_FALSE(kit::KeyboardManager::shared().enable());
    EXPECT_EQ(ui::Application::shared().statusBarStyle(), ui::StatusBarStyle::Default);
    nav->popViewController(false);
    pump();
    EXPECT_TRUE(kit::KeyboardManager::shared().enable());
}

// The answer to a deletion is held while the cell is given another floor. The floor to remove must
// be the one the request was made for, not the one the cell shows when the answer comes.
TEST_F(DetailScreenTest, AFloorDeletionAnsweredAfterTheRowWasReusedRemovesItsOwnFloor)
{
    bind();
    auto detail = open("5001");
    const auto row = rowOfFloor(*detail, 2); // the member's own reply
    ASSERT_TRUE(row);
    // The frame is kept so that the test can later look for this very object in the list, whatever
    // row it would have.
    auto own = floorRow(*detail, *row);
    ASSERT_EQ(own->postEntity()->publisher_id, "20001");
    const int posts = detail->topicEntity()->stat->post_count;
    auto cell = cellAt(*detail, *row);
    server->route(Service::Community, "POST", "post/delete", [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        auto reply = sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0));
        reply.hold = true;
        return reply;
    });

    // The member wrote this floor, so the tap brings up a sheet with the deletion, and that leads
    // to an alert to confirm.
    EventDriver::tap(cell->headerTapView());
    pump();
    ASSERT_TRUE(EventDriver::tapText("删除此楼"));
    pump();
    auto alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), ZTHomeDetailCell::kDeleteAlertTag);
    EXPECT_EQ(alert->message(), "确定要删除此楼！");
    alert->pressButtonAtIndex(1);
    // The request must be out before the cell is changed, or the test would not cover a late
    // answer.
    ASSERT_TRUE(waitFor([&] { return server->requests(Service::Community, "post/delete").size() == 1; }));
    EXPECT_EQ(server->requests(Service::Community, "post/delete").front().formValue("id"), own->postEntity()->id);

    // The row now shows another floor.
    auto other = floorRow(*detail, *row + 3);
    // This does by hand what the table does when it reuses a cell for another row.
    cell->setCellFrame(other);
    server->releaseHeldReplies();
    settle();
    const auto& rows = detail->cellsFrameArray();
    EXPECT_EQ(std::find(rows.begin(), rows.end(), own), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), other), rows.end());
    // The table's own count must match the array; if they differ, the next layout would ask for
    // rows that do not exist.
    EXPECT_EQ(detail->detailView()->numberOfRowsInSection(0), static_cast<int>(rows.size()));
    // The number of replies goes down by one, while the highest floor number stays as it was.
    EXPECT_EQ(detail->topicEntity()->stat->post_count, posts - 1);
    EXPECT_EQ(detail->topicEntity()->floors, 25) << "floor numbers stay";
    EXPECT_FALSE(detail->detailView()->currentIndexPath());
}

// The deletion is called directly, because the sheet of another member's floor has no such choice.
// The service refuses it, and the list and count must stay as they were.
TEST_F(DetailScreenTest, ARefusedFloorDeletionKeepsTheRow)
{
    bind();
    auto detail = open("5001");
    auto theirs = floorRow(*detail, 3); // floor 3, written by 20003
    const std::size_t rows = detail->cellsFrameArray().size();
    const int posts = detail->topicEntity()->stat->post_count;
    auto cell = cellAt(*detail, 3);
    cell->deletePostInCell(theirs);
    settle();
    EXPECT_EQ(server->requests(Service::Community, "post/delete").size(), 1u);
    EXPECT_EQ(detail->cellsFrameArray().size(), rows);
    EXPECT_EQ(detail->cellsFrameArray()[3], theirs);
    EXPECT_EQ(detail->topicEntity()->stat->post_count, posts);
}

TEST_F(DetailScreenTest, TheMemberDeletesHisOwnTopicAndARefusalStays)
{
    bind();
    std::vector<std::string> removed;
    // The notification carries the topic's id as a std::string. Another type in the any would make
    // the cast throw and fail the test.
    auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTHomeDetailHeaderCell::kRemoveTopicNotification),
        [&](const fnd::Notification& note) { removed.push_back(std::any_cast<std::string>(note.object)); });

    // 5001 shown as the member's by the client; the service knows better.
    gBindedUser.setValue("id", Json("20002"));
    auto refused = open("5001");
    auto header = std::dynamic_pointer_cast<ZTHomeDetailHeaderCell>(refused->detailView()->cellForRow(ui::IndexPath(0, 0)));
    ASSERT_TRUE(header);
    ASSERT_FALSE(header->deleteButton()->isHidden());
    EventDriver::tap(header->deleteButton());
    pump();
    ASSERT_TRUE(ui::AlertView::topAlert());
    EXPECT_EQ(ui::AlertView::topAlert()->tag(), ZTHomeDetailHeaderCell::kDeleteAlertTag);
    ui::AlertView::topAlert()->pressButtonAtIndex(1);
    settle();
    // A second passes so that a screen wrongly leaving would have finished doing so.
    advance(1);
    EXPECT_EQ(nav->topViewController(), refused);
    EXPECT_TRUE(removed.empty());

    // With the real id back, topic 5002 is the member's own for the client and the service alike.
    gBindedUser.setValue("id", Json("20001"));
    auto own = open("5002");
    header = std::dynamic_pointer_cast<ZTHomeDetailHeaderCell>(own->detailView()->cellForRow(ui::IndexPath(0, 0)));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->deleteButton()->frame(), std::dynamic_pointer_cast<ZTDetailHeaderCellFrame>(own->cellsFrameArray()[0])->deleteFrame);
    EXPECT_EQ(header->deleteButton()->currentTitle(), "删除话题");
    EventDriver::tap(header->deleteButton());
    pump();
    ui::AlertView::topAlert()->pressButtonAtIndex(0); // "取消"
    settle();
    // The one request is the refused one for 5001, so cancelling has sent nothing.
    EXPECT_TRUE(server->requests(Service::Community, "topic/delete").size() == 1);
    EventDriver::tap(header->deleteButton());
    pump();
    ui::AlertView::topAlert()->pressButtonAtIndex(1);
    settle();
    advance(1);
    // Exactly one notification with the deleted topic's id: neither the refusal nor the cancelled
    // alert has posted any.
    EXPECT_EQ(removed, (std::vector<std::string>{"5002"}));
    EXPECT_NE(nav->topViewController(), own);
    EXPECT_TRUE(EventDriver::findByText("删除话题成功"));
}

// The answer to a deletion arrives after the member has moved on. In the first part the detail
// lies under another screen, in the second it has already been left.
TEST_F(DetailScreenTest, ALateTopicDeletionTakesOffOnlyItsOwnDetail)
{
    bind();
    server->route(Service::Community, "POST", "topic/delete", [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        auto reply = sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0));
        reply.hold = true;
        return reply;
    });
    // Confirms the deletion of the member's topic 5002, and waits for its request.
    auto confirmDeletion = [&](ZTHomeDetailVC& detail) {
        auto header = std::dynamic_pointer_cast<ZTHomeDetailHeaderCell>(detail.detailView()->cellForRow(ui::IndexPath(0, 0)));
        ASSERT_TRUE(header);
        header->deleteTopicTip();
        ASSERT_TRUE(ui::AlertView::topAlert());
        // Both parts use this helper and the log keeps growing, so the wait is for one request
        // more than before.
        const std::size_t asked = server->requests(Service::Community, "topic/delete").size();
        ui::AlertView::topAlert()->pressButtonAtIndex(1);
        ASSERT_TRUE(waitFor([&] { return server->requests(Service::Community, "topic/delete").size() == asked + 1; }));
    };

    // Another screen pushed over the detail meanwhile stays on top.
    auto detail = open("5002");
    const auto root = nav->viewControllers().front();
    // An ASSERT inside the lambda ends only the lambda. This wrapper makes the test stop too,
    // instead of going on without a request.
    ASSERT_NO_FATAL_FAILURE(confirmDeletion(*detail));
    auto over = std::make_shared<BaseViewController>();
    nav->pushViewController(over, false);
    pump();
    server->releaseHeldReplies();
    settle();
    advance(1);
    // The deleted topic's screen is taken out from between the two others. A plain pop would have
    // removed the one on top.
    EXPECT_EQ(nav->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{root, over}));

    // A detail left before the answer takes nothing with it.
    detail = open("5002");
    ASSERT_NO_FATAL_FAILURE(confirmDeletion(*detail));
    nav->popViewController(false);
    pump();
    // The test gives up its own reference as well, so the answer must not depend on anyone here
    // keeping the screen alive.
    detail.reset();
    server->releaseHeldReplies();
    settle();
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // The member still learns of the result although the screen that asked is gone.
    EXPECT_TRUE(EventDriver::findByText("删除话题成功"));
}

// The reply count may be lower than the floors really present. A successful deletion must then
// leave it at 0 and not make it negative.
TEST_F(DetailScreenTest, AFloorDeletionNeverCountsBelowNoReplies)
{
    bind();
    auto detail = open("5001");
    const auto row = rowOfFloor(*detail, 2); // the member's own reply
    ASSERT_TRUE(row);
    detail->topicEntity()->stat->post_count = 0; // the count already missed it
    auto cell = cellAt(*detail, *row);
    cell->deletePostInCell(floorRow(*detail, *row));
    settle();
    EXPECT_EQ(server->requests(Service::Community, "post/delete").size(), 1u);
    EXPECT_EQ(detail->topicEntity()->stat->post_count, 0);
    // The bar's button is updated too and shows the count as it is, even 0.
    EXPECT_EQ(detail->detailDock()->postBtn()->currentTitle(), "0");
}

// The like is shown only after the service accepts it. Until then the button is disabled and
// further touches send nothing; afterwards it can be used again, whether the like was accepted or
// refused.
TEST_F(DetailScreenTest, AFloorLikeWaitsForItsAnswerAndChangesOnlyWhenAccepted)
{
    bind();
    auto detail = open("5001");
    auto floor = floorRow(*detail, 2);
    auto post = floor->postEntity();
    ASSERT_FALSE(post->is_liked);
    const int likes = post->stat->like_count;
    auto cell = cellAt(*detail, 2);
    auto button = cell->favorButton();
    EXPECT_FALSE(button->isHidden());
    // Below one like the button has no number, so a floor without likes shows an empty title and
    // not "0".
    EXPECT_EQ(button->currentTitle().value_or(""), likes < 1 ? "" : std::to_string(likes));

    server->route(Service::Community, "POST", "post/like_post", [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        auto reply = sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0));
        reply.hold = true;
        return reply;
    });
    EventDriver::tap(button);
    ASSERT_TRUE(waitFor([&] { return server->requests(Service::Community, "post/like_post").size() == 1; }));
    EXPECT_FALSE(button->isEnabled());
    // The second attempt is a tap, the third sends the action straight to the control without a
    // touch. Neither may start another request.
    EventDriver::tap(button);
    button->sendActions(ui::ControlEvent::TouchDown);
    pump();
    EXPECT_EQ(server->requests(Service::Community, "post/like_post").size(), 1u) << "one request at a time";
    EXPECT_FALSE(post->is_liked) << "not before the answer";
    server->releaseHeldReplies();
    settle();
    EXPECT_TRUE(post->is_liked);
    // The new count is worked out on the client, as the held answer carries no number.
    EXPECT_EQ(post->stat->like_count, likes + 1);
    EXPECT_TRUE(button->isSelected());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), std::to_string(likes + 1));

    // The service has the like already: refused, nothing changes.
    server->route(Service::Community, "POST", "post/like_post", [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        return sandbox::Reply::json(sandbox::communityEnvelope(409, "已经赞过这一楼了", 0));
    });
    // The post is set back and handed to the button again, so that the client believes there is no
    // like yet and asks for one that the service turns down.
    post->is_liked = false;
    button->setPostEntity(post);
    button->sendActions(ui::ControlEvent::TouchDown);
    settle();
    EXPECT_FALSE(post->is_liked);
    // The count still holds the one like accepted before; the refusal neither adds nor removes
    // any.
    EXPECT_EQ(post->stat->like_count, likes + 1);
    EXPECT_FALSE(button->isSelected());
    EXPECT_TRUE(button->isEnabled());
}

// When the connection closes, the client cannot know whether the like was taken. It must not
// repeat the request, since the first may have counted, and must not show the like as given.
TEST_F(DetailScreenTest, AFloorLikeWithoutAnAnswerIsSentOnceAndLeftUnconfirmed)
{
    bind();
    auto detail = open("5001");
    auto post = floorRow(*detail, 2)->postEntity();
    ASSERT_FALSE(post->is_liked);
    const int likes = post->stat->like_count;
    auto button = cellAt(*detail, 2)->favorButton();
    // The likes the service counts for the floor.
    auto storedLikes = [&] {
        // A result of -1 means that the service has no such floor, which keeps that apart from a
        // floor with 0 likes.
        long count = -1;
        server->withState([&](Json& state) {
            for (const auto& record : state["community"]["posts"])
                if (record.value("id", "") == post->id.value_or(""))
                    count = record.value("like_count", 0L);
        });
        return count;
    };
    const long before = storedLikes();

    // The service takes the like, then the connection closes without an answer.
    server->injectFault(Service::Community, "POST", "post/like_post", sandbox::Fault::Close, 1);
    EventDriver::tap(button);
    settle();
    EXPECT_EQ(server->requests(Service::Community, "post/like_post").size(), 1u) << "never sent again";
    // The service has counted the like, although the client heard nothing.
    EXPECT_EQ(storedLikes(), before + 1);
    // Not confirmed: the floor shows what it showed, and the button takes another tap.
    EXPECT_FALSE(post->is_liked);
    EXPECT_EQ(post->stat->like_count, likes);
    EXPECT_FALSE(button->isSelected());
    // The button must not stay disabled after a lost answer, or the member could not try again.
    EXPECT_TRUE(button->isEnabled());
}

// The notification goes to every listener, so the screen has to compare the topic's id before it
// takes the floor over.
TEST_F(DetailScreenTest, AFavourAtAFloorChangesThisTopicOnly)
{
    auto detail = open("5001");
    auto post = [&](const char* topicId, int floor) {
        fnd::NotificationCenter::defaultCenter().post(ZTHomeDetailVC::kFavorFloorNotification, nullptr, {},
                                                      std::any(Json{{"favor_floor", floor}, {"topic_id", topicId}}));
    };
    // The screen shows 5001, so the notice for 5002 must leave its value at 0.
    post("5002", 4);
    EXPECT_EQ(detail->topicEntity()->favor_floor, 0);
    post("5001", 6);
    EXPECT_EQ(detail->topicEntity()->favor_floor, 6);
    EXPECT_NE(detail->topicEntity()->is_favored, 0);
    // The layout runs first, since the value in the row's frame is checked once the body's row has
    // been shown again.
    window->layoutIfNeeded();
    EXPECT_EQ(floorRow(*detail, 1)->favor_floor, 6) << "copied before the row shows again";
}

// Opening at floor 17 brings 17 to 25 in one page, which includes both floors looked at below. The
// pictures are kept for viewing, while the checks cover which parts are visible.
TEST_F(DetailScreenTest, SnapshotOfTheFloorsWithEveryPart)
{
    bind();
    auto detail = open("5001", 17);
    // The screen is drawn only after the downloads have ended, so that the saved picture shows the
    // images and not empty slots.
    waitFor([] { return kit::ImageManager::shared().runningDownloads() == 0; });
    pump();
    topictest::keep(render::renderScreen(2), "topic_detail_floors.png");
    // Floor 18: a reply with seven pictures (six shown) and tips, by a member who is not the landlord.
    const auto row = rowOfFloor(*detail, 18);
    ASSERT_TRUE(row);
    auto cell = cellAt(*detail, *row);
    // Scrolling to this row can start more downloads, so the wait is repeated before the cell is
    // drawn.
    waitFor([] { return kit::ImageManager::shared().runningDownloads() == 0; });
    pump();
    EXPECT_FALSE(cell->tipsLabel()->isHidden());
    EXPECT_FALSE(cell->imageViewList()->isHidden());
    // Slot 5 is the sixth and last one to be filled; the seventh picture gets none.
    EXPECT_FALSE(cell->imageViewList()->slots()[5]->isHidden());
    EXPECT_FALSE(cell->favorButton()->isHidden());
    // Only this cell is drawn, apart from the bars and the other floors.
    auto image = render::renderView(*cell, 2);
    ASSERT_TRUE(image);
    topictest::keep(image, "topic_floor.png");
    // Floor 21's GIF shows its sign.
    const auto gifRow = rowOfFloor(*detail, 21);
    ASSERT_TRUE(gifRow);
    auto gifCell = cellAt(*detail, *gifRow);
    EXPECT_FALSE(gifCell->imageViewList()->gifSign(0)->isHidden());
    // A GIF's slot is half as high as it is wide, whatever the picture's own proportions are.
    EXPECT_DOUBLE_EQ(gifCell->imageViewList()->slots()[0]->frame().height(),
                     gifCell->imageViewList()->slots()[0]->frame().width() / 2);
}

} // namespace
