// The group page against the sandbox: loading the group and its topics, the
// rows and their heights, paging, row taps, the compose button and the
// notifications the page follows.
#include "app/community/compose/ZTCreateTopicVC.h"
#include "app/community/ZTV2TopicCell.h"
#include "app/community/ZTV2TopicCellFrame.h"
#include "app/community/detail/ZTHomeDetailHeaderCell.h"
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/community/detail/ZTLikeBtn.h"
#include "app/community/detail/ZTPostBtn.h"
#include "app/community/group/ZTGroupViewController.h"
#include "app/community/group/ZTMyGroupDetailHeader.h"
#include "app/community/group/ZTMyGroupDetailTop.h"
#include "app/community/group/ZTMyGroupDetailVC.h"
#include "app/community/group/ZTMyGroupDetailView.h"
#include "app/community/group/ZTTopicViewController.h"
#include "app/service/entity/ZTBaseGroupEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "tests/app_groups/GroupsTestSupport.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/Label.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/testing/EventDriver.h"
#include "platform/ui/testing/ScrollDriver.h"

#include <algorithm>

namespace {

using namespace groupstest;
using ui::testing::EventDriver;
using ui::testing::ScrollDriver;

// Width and height that the proportional rows are scaled by. Examples: a pinned row is 30 / 360 *
// 375 = 31.25, the header row 95 / 640 * 647, about 96.04, and the gap 7 / 360 * 375, about 7.29.
constexpr double kW = 375;
constexpr double kH = 647;
constexpr double kGap = 7.0 / 360 * kW;

// Holds the page under test and reads its state through the current table. The helpers look up
// page and table at each call, so they stay right after the page swaps its list for a new one.
class GroupPageTest : public GroupsTest {
protected:
    // The page is pushed over a plain root so that tests can pop it. withRecord chooses between
    // handing over a group record and only an id; the record's title differs from the server's,
    // which shows whose title is on screen. With answered false the call returns after a single
    // pump, for tests that hold the reply back.
    std::shared_ptr<ZTMyGroupDetailVC> open(const std::string& id, bool withRecord = true, bool answered = true)
    {
        auto root = std::make_shared<BaseViewController>();
        show(root);
        page = std::make_shared<ZTMyGroupDetailVC>();
        if (withRecord) {
            auto group = std::make_shared<ZTBaseGroupEntity>();
            group->id = id;
            group->title = "打开时的标题";
            page->setGroup(group);
        } else {
            page->setGroup_id(id);
        }
        nav->pushViewController(page, false);
        if (answered)
            answerAll();
        else
            pump();
        return page;
    }
    // Until the group, the table's own pull-down and their answers are through.
    void answerAll()
    {
        // One answer sets off the next request: the group brings the table, and the table's
        // pull-down asks for the topics. Each round moves the clock and then lets the replies in;
        // a single round could stop halfway. The layout after the loop gives the rows their cells.
        for (int i = 0; i < 3; ++i) {
            advance(1);
            settle();
        }
        window->layoutIfNeeded();
    }
    // Null until the group has arrived, and after an answer without a group. A reset builds
    // another table, so don't keep the pointer across one unless the old table is wanted.
    std::shared_ptr<ZTMyGroupDetailView> table() const { return page->tableView(); }
    // Rows without a topic, such as the header at row 0, are skipped. Index i here is therefore
    // table row i + 1: topicIds().at(2) is the topic in row 3.
    std::vector<std::string> topicIds() const
    {
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < table()->cellsFrameArray.size(); ++i)
            if (auto topic = table()->topicAt(i))
                ids.push_back(topic->id.value_or(""));
        return ids;
    }
    bool shows(const std::string& id) const
    {
        const auto ids = topicIds();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // Asks the table's own delegate method, so the result includes the gap that is added below
    // some rows.
    double height(int row) { return table()->heightForRow(*table(), {0, row}); }
    // Needs a group answer that carried its stat record; with neither, this dereferences null.
    int count() const { return page->group()->stat->topic_count; }
    // Starts the footer directly, without a scroll, then waits until the page of topics has been
    // answered.
    void pullUp()
    {
        table()->refreshFooter()->beginRefreshing();
        answerAll();
    }
    // Counts by type among the page's subviews, so an old list left behind a new one is noticed.
    std::size_t tablesShown() const
    {
        const auto& subviews = page->view()->subviews();
        return static_cast<std::size_t>(std::count_if(subviews.begin(), subviews.end(), [](const auto& v) {
            return std::dynamic_pointer_cast<ZTMyGroupDetailView>(v) != nullptr;
        }));
    }
    // The group id is filled in but the group record is left unset, so a test can tell whether the
    // page attached its own.
    static std::shared_ptr<ZTTopicEntity> topic(const std::string& id, const std::string& groupId)
    {
        auto t = std::make_shared<ZTTopicEntity>();
        t->id = id;
        t->group_id = groupId;
        t->title = "新话题" + id;
        t->content = "刚写好的内容";
        return t;
    }

    // A strong reference: the page outlives a pop until this is reset.
    std::shared_ptr<ZTMyGroupDetailVC> page;
};

TEST_F(GroupPageTest, TheGroupItsPinnedTopicsAndTheFirstPageInTheirRows)
{
    open("301");
    const auto info = asked("group/info");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].queryValue("id"), "301");
    // The first page sends select_type with an empty value and leaves skip and is_home out
    // altogether. A later page does the reverse with select_type and skip.
    const auto pages = asked("group/topics");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].queryValue("group_id"), "301");
    EXPECT_EQ(pages[0].queryValue("select_type"), "") << "sent, empty";
    EXPECT_EQ(pages[0].queryValue("limit"), "10");
    EXPECT_EQ(pages[0].queryValue("sort"), "latest_post_time_desc");
    EXPECT_FALSE(pages[0].queryValue("skip"));
    EXPECT_FALSE(pages[0].queryValue("is_home"));

    ASSERT_TRUE(table());
    EXPECT_EQ(table()->frame(), ui::Rect(0, 64, kW, 667 - 64));
    EXPECT_EQ(table()->groupHeader(), page->group());
    EXPECT_EQ(page->group()->title, "茶友会") << "the answer's record";
    EXPECT_TRUE(EventDriver::findByText("茶友会"));
    EXPECT_EQ(count(), 15);
    // topicsData holds the pinned topics only. The twelve ids below are those two, in rows 1 and
    // 2, followed by a page of ten ordinary ones from row 3 on.
    ASSERT_EQ(table()->topicsData.size(), 2u);
    const std::vector<std::string> firstPage{"5026", "5012", "5001", "5007", "5002", "5016", "5017",
                                             "5018", "5019", "5020", "5021", "5022"};
    EXPECT_EQ(topicIds(), firstPage);
    EXPECT_FALSE(table()->refreshHeader()->isRefreshing());

    // Heights with two pinned rows: the gap follows the last of them.
    EXPECT_DOUBLE_EQ(height(0), 95.0 / 640 * kH);
    // Row 1 is 31.25 high; row 2, the last pinned one, adds the gap and comes to about 38.54. An
    // ordinary topic adds the same gap to the height computed in its cell frame.
    EXPECT_DOUBLE_EQ(height(1), 30.0 / 360 * kW);
    EXPECT_DOUBLE_EQ(height(2), 30.0 / 360 * kW + kGap);
    EXPECT_DOUBLE_EQ(height(3), table()->topicCellFrameAt(3)->cellHeight + kGap);

    auto header = std::dynamic_pointer_cast<ZTMyGroupDetailHeader>(table()->cellForRow({0, 0}));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->topCountLb()->text(), "话题15");
    EXPECT_FALSE(header->lineView()->isHidden());
    EXPECT_TRUE(header->operBtn()->isHidden());
    // The count stands to the right of the title, one margin away, with their bottom edges level.
    EXPECT_DOUBLE_EQ(header->topCountLb()->frame().maxY(), header->titleLb()->frame().maxY());
    EXPECT_DOUBLE_EQ(header->topCountLb()->frame().x(), header->titleLb()->frame().maxX() + ZTMyGroupDetailHeader::margin());
    // More than one line's height proves the wrap; the wrapped text must still end inside the
    // header row.
    EXPECT_GT(header->memberCountLb()->frame().height(), ui::Font::systemFont(12).lineHeight())
        << "the long introduction wraps";
    EXPECT_LE(header->memberCountLb()->frame().maxY(), height(0));
    // Only the last pinned row shows its line, so the cell has to know whether another pinned row
    // follows it.
    auto first = std::dynamic_pointer_cast<ZTMyGroupDetailTop>(table()->cellForRow({0, 1}));
    auto last = std::dynamic_pointer_cast<ZTMyGroupDetailTop>(table()->cellForRow({0, 2}));
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->topTitleLb()->text(), "置顶：【新人指南】第一次来茶友会看这里");
    EXPECT_TRUE(first->lineView()->isHidden());
    EXPECT_FALSE(last->lineView()->isHidden());
    EXPECT_TRUE(std::dynamic_pointer_cast<ZTV2TopicCell>(table()->cellForRow({0, 3})));

    waitForPictures();
    auto image = render::renderScreen(2);
    keep(image, "group_page.png");
    ASSERT_TRUE(image);
}

TEST_F(GroupPageTest, PullUpSkipsTheTopicRowsShownOnly)
{
    open("301");
    pullUp();
    auto pages = asked("group/topics");
    ASSERT_EQ(pages.size(), 2u);
    // skip is the number of ordinary topic rows shown, 10 here. Counting all thirteen rows would
    // jump over three topics that were never loaded.
    EXPECT_EQ(pages[1].queryValue("skip"), "10") << "two pinned rows and the header are no pages of the list";
    EXPECT_FALSE(pages[1].queryValue("select_type"));
    EXPECT_EQ(pages[1].queryValue("limit"), "10");
    // The second page adds three: 10 + 3 = 13 ordinary rows, and with the two pinned ones the 15
    // topics that the header states.
    EXPECT_EQ(table()->topicRowCount(), 13u);
    EXPECT_EQ(topicIds().back(), "5025");
    EXPECT_FALSE(table()->refreshFooter()->isRefreshing());

    pullUp();
    // The offset follows what is really shown, 13, and not a multiple of the limit, which would be
    // 20.
    EXPECT_EQ(asked("group/topics").back().queryValue("skip"), "13");
    EXPECT_EQ(table()->topicRowCount(), 13u) << "an empty page only ends the control";

    ScrollDriver::pullUpToEnd(*table(), 80);
    answerAll();
    auto image = render::renderScreen(2);
    keep(image, "group_page_more.png");
    ASSERT_TRUE(image);
}

TEST_F(GroupPageTest, WithoutPinnedOrOrdinaryTopics)
{
    open("302");
    EXPECT_TRUE(table()->topicsData.empty());
    // Without pinned rows the header itself borders on the topics, so it takes the gap, about
    // 96.04 + 7.29 = 103.33, and hides its line.
    EXPECT_DOUBLE_EQ(height(0), 95.0 / 640 * kH + kGap);
    auto header = std::dynamic_pointer_cast<ZTMyGroupDetailHeader>(table()->cellForRow({0, 0}));
    ASSERT_TRUE(header);
    EXPECT_TRUE(header->lineView()->isHidden());
    EXPECT_DOUBLE_EQ(height(1), table()->topicCellFrameAt(1)->cellHeight + kGap);

    // Only pinned topics: a pull-up has nothing to follow.
    Json pinned = Json::array({{{"id", "88"}, {"title", "置顶的"}, {"group_id", "302"}}});
    script("group/topics", {community({{"top_topics", pinned}, {"topics", Json::array()}})});
    table()->refreshHeader()->beginRefreshing();
    answerAll();
    ASSERT_EQ(topicIds(), std::vector<std::string>{"88"});
    // Counted after the refresh, so that request is already included and only one from the pull-up
    // could raise the number.
    const auto before = asked("group/topics").size();
    pullUp();
    EXPECT_EQ(asked("group/topics").size(), before) << "no request without topic rows";
    // No answer will come to end the footer in this case, so the page has to end it itself.
    EXPECT_FALSE(table()->refreshFooter()->isRefreshing());
}

TEST_F(GroupPageTest, OpenedWithAnIdTheTitleWaitsForTheGroup)
{
    // A held reply keeps the page in its loading state for as long as the test needs, until
    // releaseHeldReplies().
    server->route(Service::Community, "GET", "group/info", [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        auto reply = community({{"group", {{"id", "303"}, {"title", "园艺小筑"}}}});
        reply.hold = true;
        return reply;
    });
    open("303", false, false);
    // With only an id there is neither a title to show nor a list: the table is made once the
    // group is known.
    EXPECT_FALSE(table());
    EXPECT_FALSE(EventDriver::findByText("园艺小筑"));
    // open() has only pumped once here, so the request may still be on its way; the log is read
    // after it has arrived.
    ASSERT_TRUE(waitFor([&] { return !asked("group/info").empty(); }));
    EXPECT_EQ(asked("group/info").at(0).queryValue("id"), "303");
    EXPECT_TRUE(EventDriver::findByText("加载中..."));
    server->releaseHeldReplies();
    answerAll();
    ASSERT_TRUE(table());
    EXPECT_TRUE(EventDriver::findByText("园艺小筑"));
    EXPECT_FALSE(EventDriver::findByText("加载中..."));
}

TEST_F(GroupPageTest, APageLeftWhileLoadingTakesItsLoadingMessageAway)
{
    server->route(Service::Community, "GET", "group/info", [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        auto reply = community({{"group", {{"id", "301"}, {"title", "茶友会"}}}});
        reply.hold = true;
        return reply;
    });
    open("301", true, false);
    ASSERT_TRUE(waitFor([&] { return !asked("group/info").empty(); }));
    EXPECT_TRUE(EventDriver::findByText("加载中..."));
    // The pop comes while the reply is still held, so the message can't have been removed by an
    // answer.
    nav->popViewController(false);
    advance(1);
    EXPECT_FALSE(EventDriver::findByText("加载中...")) << "it goes with the page";
    // Drops the fixture's reference before the reply is let go, so the late answer arrives with
    // the test no longer keeping the page alive. It must not bring the message back.
    page.reset();
    server->releaseHeldReplies();
    answerAll();
    EXPECT_FALSE(EventDriver::findByText("加载中..."));
}

TEST_F(GroupPageTest, AnAnswerWithoutTheGroupShowsNoList)
{
    struct Case {
        const char* what;
        sandbox::Reply reply;
    };
    // Two ways to have no group: an answer with an error code, and a successful one whose data
    // lacks the group. Both must end in the same message.
    for (const Case& c : {Case{"refused", community(Json::object(), 404, "小组不存在")},
                          Case{"no group", community({{"total", 0}})}}) {
        SCOPED_TRACE(c.what);
        script("group/info", {c.reply});
        open("301");
        EXPECT_FALSE(table());
        EXPECT_TRUE(EventDriver::findByText("该小组不存在"));
        // The topics are asked for by the table's pull-down, so without a table there is no such
        // request. The record given at opening stays in place.
        EXPECT_TRUE(asked("group/topics").empty());
        EXPECT_EQ(page->group()->title, "打开时的标题");
    }
}

TEST_F(GroupPageTest, TheFourNotificationsInOneTable)
{
    open("301");
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Keeping the old table alive also keeps its address taken, so the later comparison can't
    // mistake a new table for it.
    const auto original = table();

    // A topic written in this group heads the topic rows; one of another group is not ours.
    auto written = topic("6100", "301");
    // Over the next posts the count goes 15, 16, 15, 14 and stays at 14. The topic's group_id
    // decides whether it belongs here; its own group record is unset until the page fills it in.
    center.post(ZTCreateTopicVC::kAddTopicSuccessNotification, nullptr, std::any(written));
    center.post(ZTCreateTopicVC::kAddTopicSuccessNotification, nullptr, std::any(topic("6101", "302")));
    EXPECT_EQ(count(), 16);
    EXPECT_EQ(topicIds().at(2), "6100") << "below the pinned rows";
    EXPECT_EQ(written->group, page->group());
    EXPECT_FALSE(shows("6101"));

    // Removed: a shown topic goes, a pinned one stays till the next refresh, another group's changes nothing.
    center.post(ZTHomeDetailHeaderCell::kRemoveTopicNotification, nullptr, std::any(std::string("5001")));
    EXPECT_EQ(count(), 15);
    EXPECT_FALSE(shows("5001"));
    center.post(ZTHomeDetailHeaderCell::kRemoveTopicNotification, nullptr, std::any(std::string("5012")));
    EXPECT_EQ(count(), 14);
    EXPECT_EQ(topicIds().at(1), "5012");
    center.post(ZTHomeDetailHeaderCell::kRemoveTopicNotification, nullptr, std::any(std::string("5006")));
    EXPECT_EQ(count(), 14) << "not a topic of this page";

    // A like re-lays the row of that topic with the posted record.
    const auto row = table()->topicRowOf("5002");
    ASSERT_TRUE(row);
    // A changed copy, not the shown record itself: the pointer check below then proves that the
    // row took over the posted object.
    auto liked = std::make_shared<ZTTopicEntity>(*table()->topicAt(*row));
    liked->is_liked = true;
    center.post(ZTLikeBtn::kLikeBtnKey, liked.get(), std::any(liked));
    EXPECT_EQ(table()->topicAt(*row), liked);

    // A pin change builds one new list.
    center.post(ZTHomeDetailHeaderCell::kResetTopicContentNotification);
    answerAll();
    EXPECT_NE(table(), original);
    EXPECT_EQ(tablesShown(), 1u);
    EXPECT_EQ(asked("group/info").size(), 2u);
    EXPECT_EQ(table()->topicAt(1)->id, "5026");
}

TEST_F(GroupPageTest, RowsOpenTheirTopicAndTheBarTheComposer)
{
    open("301");
    table()->didSelectRow(*table(), {0, 0});
    advance(1);
    EXPECT_EQ(nav->topViewController(), page) << "the header row does nothing";

    // Fetched before the row is selected, since selecting it is what gives the topic its group.
    auto pinned = table()->topicAt(2);
    table()->didSelectRow(*table(), {0, 2});
    advance(1);
    auto detail = std::dynamic_pointer_cast<ZTHomeDetailVC>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->topicEntity()->id, "5012");
    EXPECT_EQ(pinned->group, page->group()) << "the topic opens with this page's group";
    // Back to the group page before the next row, so the detail page found then is the one that
    // row opened.
    nav->popViewController(false);
    pump();

    auto ordinary = table()->topicAt(3);
    table()->didSelectRow(*table(), {0, 3});
    advance(1);
    detail = std::dynamic_pointer_cast<ZTHomeDetailVC>(nav->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->topicEntity()->id, ordinary->id);
    EXPECT_EQ(ordinary->group, page->group());
    nav->popViewController(false);
    pump();

    // The compose button is the second of the two right items; a change in their order breaks the
    // lookup below.
    const auto& items = page->navigationbar()->rightItems();
    ASSERT_EQ(items.size(), 2u);
    auto compose = std::dynamic_pointer_cast<ui::Button>(items[1]->customView());
    ASSERT_TRUE(compose);
    EventDriver::tap(compose);
    advance(1);
    auto composer = std::dynamic_pointer_cast<ZTCreateTopicVC>(nav->topViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->groupID(), "301");
    // Since the group is already given, the composer offers no row for choosing one.
    EXPECT_FALSE(composer->groupRow()) << "written in this group";
}

TEST_F(GroupPageTest, ATopicWrittenFromThePageComesFirstAndCounts)
{
    // Stored before the page opens, so the whole way from compose to send runs with this key
    // already true.
    fnd::UserDefaults::standard().setBool(ZTPostBtn::kDutyReadKey, true);
    open("301");
    const int before = count();
    page->rightBtnClick();
    advance(1);
    auto composer = std::dynamic_pointer_cast<ZTCreateTopicVC>(nav->topViewController());
    ASSERT_TRUE(composer);
    composer->titleField()->setText("春日茶席小记");
    composer->contentView()->setText("明前龙井配青瓷盖碗。");
    composer->sendButton()->sendActions(ui::ControlEvent::TouchUpInside);
    answerAll();
    // Sending has to close the composer by itself; the test never pops it.
    ASSERT_EQ(nav->topViewController(), page);
    ASSERT_TRUE(composer->groupID());
    // One header row plus the pinned rows: 1 + 2 = 3 for this group. The new topic belongs there,
    // above the older ordinary topics and below the pinned ones.
    const std::size_t firstTopicRow = 1 + table()->topicsData.size();
    ASSERT_EQ(table()->rowKind(firstTopicRow), ZTMyGroupDetailView::RowKind::Topic);
    auto written = table()->topicAt(firstTopicRow);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->title, "春日茶席小记");
    // The lookup by id must agree with the position, since removals and likes find their row
    // through the id.
    EXPECT_EQ(table()->topicRowOf(written->id.value_or("")), firstTopicRow);
    EXPECT_EQ(count(), before + 1);
}

// Neither screen is shown, so no request is made; only their initial state and the class name are
// checked. className() returns a C string, hence the comparison by characters.
TEST_F(GroupPageTest, TheEmptyGroupScreensAreBaseScreens)
{
    ZTGroupViewController group;
    EXPECT_FALSE(group.group);
    EXPECT_FALSE(group.group_id);
    ZTTopicViewController topics;
    EXPECT_STREQ(topics.className(), "ZTTopicViewController");
}

} // namespace
