// The topic's like, reply and manage buttons and the detail's dock.
#include "app/community/detail/TableView.h"
#include "app/community/detail/ZTDetailDock.h"
#include "app/community/detail/ZTHomeDetailCell.h"
#include "app/community/detail/ZTHomeDetailCellFrame.h"
#include "app/community/detail/ZTHomeDetailHeaderCell.h"
#include "app/community/detail/ZTLikeBtn.h"
#include "app/community/detail/ZTManagerBtn.h"
#include "app/community/detail/ZTPostBtn.h"
#include "app/community/detail/ZTReplyBar.h"
#include "app/service/entity/ZTPostEntity.h"
#include "app/service/entity/ZTTopicStatEntity.h"
#include "tests/app_topic/TopicTestSupport.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/EventDriver.h"

#include <any>

namespace {

using sandbox::Service;
using topictest::TopicTest;
using ui::testing::EventDriver;

// A reply bar that only remembers how it was opened.
class RecordingBar : public ZTReplyBar {
public:
    // An absent text and an empty one are both stored as "", so the list tells how often the bar
    // was opened and with what text, but not whether a text was passed at all.
    void openForReply(const std::optional<std::string>& text) override { opened.push_back(text.value_or("")); }
    std::vector<std::string> opened;
};

// Each call makes a new record, so two calls with the same id give two objects that share nothing.
// The post count is fixed at 7, which is the title the reply button is expected to show.
std::shared_ptr<ZTTopicEntity> topicRecord(const std::string& id, int likes, bool liked)
{
    auto topic = std::make_shared<ZTTopicEntity>();
    topic->id = id;
    topic->is_liked = liked;
    topic->stat = std::make_shared<ZTTopicStatEntity>();
    topic->stat->like_count = likes;
    topic->stat->post_count = 7;
    return topic;
}

class DockTest : public TopicTest {
protected:
    // Counts every logged request to the path, whether it was accepted, refused or is still held.
    // The count runs on through a test until the log is cleared, so later expectations include
    // earlier requests.
    std::size_t asked(const char* path) const { return server->requests(Service::Community, path).size(); }
    void holdReplies(const char* method, const char* path)
    {
        // Replaces the answer for this path with one that is held back, which keeps a request in
        // flight until releaseHeldReplies() is called. That gives a test time to act between the
        // request and its answer.
        server->route(Service::Community, method, path, [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
            auto reply = sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0));
            reply.hold = true;
            return reply;
        });
    }
};

TEST_F(DockTest, LikeButtonsOfOneRecordChangeTogetherAndAnotherRecordsDoNot)
{
    bind();
    auto topic = topicRecord("5002", 3, false);
    auto twin = topicRecord("5002", 3, false); // the same topic, another record
    auto a = ZTLikeBtn::likeBtnWithFrame({0, 0, 100, 49});
    auto b = ZTLikeBtn::likeBtnWithFrame({0, 0, 100, 49});
    auto c = ZTLikeBtn::likeBtnWithFrame({0, 0, 100, 49});
    // The first two buttons share one record object while the third has its own with an equal id.
    // This separates matching by object from matching by topic id.
    a->setTopicEntity(topic);
    b->setTopicEntity(topic);
    c->setTopicEntity(twin);
    EXPECT_EQ(a->currentTitle(), "3");

    // The expectations up to settle() run before the answer is handled, so they check the
    // immediate change: the count goes from 3 to 4 on the record and on both of its buttons.
    a->sendActions(ui::ControlEvent::TouchDown);
    EXPECT_TRUE(topic->is_liked) << "shown at once";
    EXPECT_EQ(topic->stat->like_count, 4);
    for (const auto& button : {a, b}) {
        EXPECT_TRUE(button->isSelected());
        EXPECT_EQ(button->currentTitle(), "4");
    }
    EXPECT_FALSE(c->isSelected());
    EXPECT_EQ(c->currentTitle(), "3");
    settle();
    EXPECT_EQ(asked("topic/like"), 1u);
    EXPECT_TRUE(b->isSelected());

    // The record is liked by now, so the same touch sends an unlike. Touching the other button
    // shows that either one can drive the shared record, whose count returns from 4 to 3.
    b->sendActions(ui::ControlEvent::TouchDown);
    settle();
    EXPECT_EQ(asked("topic/unlike"), 1u);
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(a->currentTitle(), "3");
}

TEST_F(DockTest, ALikeTheServiceRefusesIsTakenBackAndATouchWhileItRunsSendsNothing)
{
    bind();
    // The member liked 5006 already; this record does not know it.
    auto topic = topicRecord("5006", 9, false);
    auto button = ZTLikeBtn::likeBtnWithFrame({0, 0, 100, 49});
    button->setTopicEntity(topic);
    int notices = 0;
    // Passing the record as the object limits the count to notices about this record.
    auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTLikeBtn::kLikeBtnKey), topic.get(), [&](const fnd::Notification&) { ++notices; });

    button->sendActions(ui::ControlEvent::TouchDown);
    button->sendActions(ui::ControlEvent::TouchDown);
    EXPECT_EQ(notices, 1) << "the second touch waits for the answer";
    settle();
    EXPECT_EQ(asked("topic/like"), 1u);
    // One notice came with the immediate change from 9 to 10 and one with the return to 9 after
    // the refusal, so the buttons are told both times.
    EXPECT_EQ(notices, 2) << "taken back";
    EXPECT_FALSE(topic->is_liked);
    EXPECT_EQ(topic->stat->like_count, 9);
    EXPECT_FALSE(button->isSelected());
    EXPECT_EQ(button->currentTitle(), "9");

    // From here the like stays unanswered, so the next touch surely falls while a request is
    // running.
    holdReplies("POST", "topic/like");
    auto fresh = topicRecord("5002", 0, false);
    button->setTopicEntity(fresh);
    button->sendActions(ui::ControlEvent::TouchDown);
    // The refused like above is still in the log, so the second request to this path is the one
    // now held.
    ASSERT_TRUE(waitFor([&] { return asked("topic/like") == 2; }));
    button->sendActions(ui::ControlEvent::TouchDown);
    pump();
    // Both paths are added up because the record already reads as liked, so a touch that slipped
    // through would go to unlike. The expected 2 are the refused like and the held one.
    EXPECT_EQ(asked("topic/like") + asked("topic/unlike"), 2u);
    server->releaseHeldReplies();
    settle();
    EXPECT_TRUE(fresh->is_liked);
    EXPECT_EQ(button->currentTitle(), "1");
}

TEST_F(DockTest, TheDutyStatementComesUntilAcceptedThenTheBarOpensForTheTopic)
{
    // The accepted flag lives in the shared defaults and could be left over from another test, in
    // which case no statement would appear.
    fnd::UserDefaults::standard().setBool(ZTPostBtn::kDutyReadKey, false);
    auto bar = std::make_shared<RecordingBar>();
    auto table = TableView::make({0, 0, 320, 400});
    auto button = ZTPostBtn::postBtnWithFrame({0, 0, 100, 49});
    button->setTopicEntity(topicRecord("5001", 0, false));
    EXPECT_EQ(button->currentTitle(), "7");
    button->setChatToolBar(bar);
    button->setTableView(table);
    table->setCurrentIndexPath(ui::IndexPath(0, 3)); // a floor chosen earlier

    button->sendActions(ui::ControlEvent::TouchDown);
    auto alert = topictest::dutyStatement();
    ASSERT_TRUE(alert);
    // Button 0 declines: the bar stays shut and the flag stays false, so the next touch must ask
    // again.
    alert->pressButtonAtIndex(0);
    pump();
    EXPECT_TRUE(bar->opened.empty());
    EXPECT_FALSE(fnd::UserDefaults::standard().boolean(ZTPostBtn::kDutyReadKey));

    button->sendActions(ui::ControlEvent::TouchDown);
    alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert) << "again, since it was declined";
    alert->pressButtonAtIndex(1);
    pump();
    // A single entry shows that the declined touch did not open the bar later on.
    EXPECT_EQ(bar->opened, std::vector<std::string>{""});
    EXPECT_FALSE(table->currentIndexPath()) << "the reply goes to the topic";
    EXPECT_TRUE(fnd::UserDefaults::standard().boolean(ZTPostBtn::kDutyReadKey));

    // A floor is chosen again to show that the path without the statement also clears the choice
    // before replying.
    table->setCurrentIndexPath(ui::IndexPath(0, 2));
    button->sendActions(ui::ControlEvent::TouchDown);
    pump();
    EXPECT_FALSE(ui::AlertView::topAlert());
    EXPECT_EQ(bar->opened.size(), 2u);
    EXPECT_FALSE(table->currentIndexPath());
}

TEST_F(DockTest, TheManageSheetPinsAndDeletesAndTellsOnlyOfAcceptedChanges)
{
    bind(); // 20001 wrote 5002, not 5001
    int resets = 0;
    std::vector<std::string> removed;
    auto& centre = fnd::NotificationCenter::defaultCenter();
    auto resetObserver = centre.addObserver(std::string(ZTHomeDetailHeaderCell::kResetTopicContentNotification),
                                            [&](const fnd::Notification&) { ++resets; });
    auto removeObserver = centre.addObserver(std::string(ZTHomeDetailHeaderCell::kRemoveTopicNotification),
                                             [&](const fnd::Notification& note) {
                                                 // The notice carries the topic id as a std::string;
                                                 // any other type in the object would make any_cast
                                                 // throw.
                                                 removed.push_back(std::any_cast<std::string>(note.object));
                                             });
    auto button = ZTManagerBtn::managerBtnWithFrame({0, 0, 60, 20});
    EXPECT_EQ(button->currentTitle(), "管理");
    struct Case {
        const char* topic;
        bool accepted;
    };
    for (const Case& c : {Case{"5001", false}, Case{"5002", true}}) {
        SCOPED_TRACE(c.topic);
        // Log and counters start afresh for each case, so the exact counts below hold for both.
        server->clearLog();
        resets = 0;
        removed.clear();
        button->setTopicEntity(topicRecord(c.topic, 0, false));
        button->managerClick();
        ASSERT_TRUE(button->actionsheet());
        EXPECT_EQ(button->actionsheet()->title(), "组长管理");
        EXPECT_EQ(button->actionsheet()->buttons(), (std::vector<std::string>{"删除话题", "置顶话题"}));
        // Index 0 is cancel, so the listed buttons start at 1: delete is 1 and pin is 2.
        button->actionSheet(*button->actionsheet(), 2);
        settle();
        const auto pins = server->requests(Service::Community, "topic/gcedit");
        ASSERT_EQ(pins.size(), 1u);
        EXPECT_EQ(pins.front().queryValue("topic_id"), c.topic);
        EXPECT_EQ(pins.front().queryValue("skip"), "1");
        // The request goes out in both cases, but the notice follows only when the service
        // accepts, here for 5002 and not for 5001.
        EXPECT_EQ(resets, c.accepted ? 1 : 0);

        button->actionSheet(*button->actionsheet(), 1);
        auto alert = ui::AlertView::topAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "确认删除");
        EXPECT_EQ(alert->message(), "确认删除话题么，删除了就无法恢复了哦！");
        // The topic shown when the alert came up is the one deleted.
        button->setTopicEntity(topicRecord("5003", 0, false));
        // The button now holds 5003, yet the request must still carry the id of the case, so the
        // alert's answer may not read the button's current topic.
        alert->pressButtonAtIndex(1);
        settle();
        const auto deletions = server->requests(Service::Community, "topic/delete");
        ASSERT_EQ(deletions.size(), 1u);
        EXPECT_EQ(deletions.front().formValue("id"), c.topic);
        EXPECT_EQ(removed, c.accepted ? std::vector<std::string>{c.topic} : std::vector<std::string>{});
        button->actionSheet(*button->actionsheet(), 0);
        settle();
        // The two are the pin and the deletion of this case.
        EXPECT_EQ(server->requests().size(), 2u) << "cancel sends nothing";
    }
}

TEST_F(DockTest, TheDockUnderTheFloorsAndItsCountsAfterAFloorDeletion)
{
    bind();
    auto detail = open("5001");
    auto dock = detail->detailDock();
    ASSERT_TRUE(dock);
    const double w = ui::Screen::main().applicationFrame().width();
    // The dock starts where the table ends and, by the next check, reaches the bottom of the view,
    // so the table has to leave exactly 49 points free.
    EXPECT_EQ(dock->frame(), ui::Rect(0, detail->detailView()->frame().maxY(), w, 49));
    EXPECT_EQ(dock->frame().maxY(), detail->view()->bounds().height());
    EXPECT_EQ(dock->likeBtn()->frame(), ui::Rect(0, 0, w / 2, 49));
    EXPECT_EQ(dock->postBtn()->frame(), ui::Rect(w / 2, 0, w / 2, 49));
    EXPECT_EQ(dock->topicEntity(), detail->topicEntity());
    // Kept as a plain number, since the record's own count may change with the deletion below.
    const int posts = detail->topicEntity()->stat->post_count;
    EXPECT_EQ(dock->postBtn()->currentTitle(), std::to_string(posts));
    EXPECT_EQ(dock->likeBtn()->currentTitle(), std::to_string(detail->topicEntity()->stat->like_count));

    // Floor 2 is the member's own.
    auto table = detail->detailView();
    // The row is brought on screen and laid out first so that there is a cell to fetch.
    table->scrollToRow(ui::IndexPath(0, 2), ui::TableViewScrollPosition::Top, false);
    window->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<ZTHomeDetailCell>(table->cellForRow(ui::IndexPath(0, 2)));
    ASSERT_TRUE(cell);
    cell->deletePostInCell(cell->cellFrame());
    settle();
    // The dock is not given the topic again here, so its title has to follow the deletion by
    // itself.
    EXPECT_EQ(dock->postBtn()->currentTitle(), std::to_string(posts - 1));
}

} // namespace
