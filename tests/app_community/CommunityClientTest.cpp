// What the community and system clients do with the service's answers.
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTSystemClient.h"
#include "app/service/entity/ZTBaseEntity.h"
#include "app/service/entity/ZTGroupInfoEntity.h"
#include "app/service/entity/ZTPostsDataEntity.h"
#include "app/service/entity/ZTRecomGroupsEntity.h"
#include "app/service/entity/ZTTopicHotEntity.h"
#include "app/service/entity/ZTTopicInfoEntity.h"
#include "app/service/entity/ZTV2HomeEntity.h"
#include "app/shell/kit/Tools.h"
#include "platform/ui/Image.h"
#include "tests/app_community/RequestTables.h"

#include <algorithm>

namespace {

using namespace commtest;
using C = ZTCommunityClient;
using std::nullopt;
using Text = std::optional<std::string>;

// Drives the community and system client operations against a sandboxed service and checks what
// callers and the user get back. Operations are asynchronous: a test starts a call with callbacks
// that record their outcome, lets the reply arrive through waitFor() or settle(), then looks at
// the callbacks and the heads-up text. Changes are confirmed by a later read or by comparing the
// sandbox's whole state before and after. Where the sandbox's own behaviour does not produce a
// reply, answer() puts a fixed one on that path before the call is made.
class CommunityClientTest : public CommunityTest {
protected:
    // The topic as the next read shows it.
    std::shared_ptr<ZTTopicEntity> readTopic(const std::string& id)
    {
        // The outcome is shared between the callbacks and the wait below, and done() turns true
        // whether the read succeeds or fails, so a failed read ends the wait too.
        auto o = std::make_shared<Outcome<ZTTopicInfoEntity>>();
        C::requestForGetTopicInfo(Text(id), recordInto(o), failInto(o));
        waitFor([o] { return o->done(); });
        // Null stands both for a failed read and for a record without a topic. A test that must
        // tell the two apart has to look at the outcome itself, as the deleted topic 5002 shows.
        return o->record ? o->record->topic : nullptr;
    }
    std::vector<std::shared_ptr<ZTPostEntity>> readFloors(const std::string& topicId)
    {
        auto o = std::make_shared<Outcome<ZTPostsDataEntity>>();
        // The last number is the page size. Topic 5001 has 25 floors and gets a 26th, so 50 takes
        // in the whole topic and back() is its newest floor; with 10 the list would stop early.
        C::requestForGetPostsWithIsContainGroup(false, false, Text(topicId), nullopt, nullopt, nullopt, 0, 0, 50,
                                                recordInto(o), failInto(o));
        waitFor([o] { return o->done(); });
        // A failed read gives an empty list, so a caller has to rule out emptiness before it uses
        // back().
        return o->record ? o->record->posts : std::vector<std::shared_ptr<ZTPostEntity>>{};
    }
    // Answers the next requests of a path with this reply.
    void answer(const char* method, const char* path, sandbox::Json reply, int status = 200)
    {
        // The handler runs after answer() has returned, so it holds the reply and status by value.
        // The two carry different things: status is the HTTP result, while "code" inside the reply
        // is the service's own verdict. {"code": 500} with status 200 is a refusal, {"code": 0}
        // with status 500 a transport failure.
        server->route(Service::Community, method, path, [reply, status](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
            return sandbox::Reply::json(reply, status);
        });
    }
};

// A change the service refuses: the refusal text (the operation's own or the
// service's message), no success, a refusal error, and nothing changed.
TEST_F(CommunityClientTest, RefusedChangesLeaveNoTrace)
{
    // One refused operation. The call takes its callbacks as an argument so that the loop can give
    // each row a fresh pair, and an empty toast means that no text may be showing, because
    // hudText() gives "" without a heads-up.
    struct Case {
        const char* name;
        std::function<void(const Callbacks&)> call;
        long code;
        const char* toast;
    };
    // The ids pick out the sample data's state: 5001 is someone else's topic, neither liked nor
    // favoured, while 5006 and floor 7004 are already liked. The rows share one sandbox, which
    // works because a refused change leaves the state as it was for the next row.
    const std::vector<Case> cases = {
        {"delete someone else's topic",
         [](auto& cb) { C::requestForDeleteTopic("5001", cb.success(), cb.failure()); }, 403, "无权删除他人的话题"},
        {"pin someone else's topic",
         [](auto& cb) { C::requestForTopTopicInGroup("5001", true, cb.success(), cb.failure()); }, 403,
         "只有楼主可以置顶话题"},
        {"like a topic twice",
         [](auto& cb) { C::requestForLikeWithTopicIds("5006", cb.success(), cb.failure()); }, 409, "已经赞过了"},
        {"unlike a topic never liked",
         [](auto& cb) { C::requestForUnLikeWithTopicIds("5001", cb.success(), cb.failure()); }, 409,
         "还没有赞过这个话题"},
        {"favour a topic that is gone: the operation's own text",
         [](auto& cb) { C::requestForFavorWithTopicIds("9999", cb.success(), cb.failure()); }, 404, "收藏失败"},
        {"favour at a floor of a topic that is gone",
         [](auto& cb) { C::requestForFavorWithTopicIds("9999", 3, cb.success(), cb.failure()); }, 404, "收藏失败"},
        {"unfavour a topic never favoured",
         [](auto& cb) { C::requestForUnFavorWithTopicIds("5001", cb.success(), cb.failure()); }, 409, "取消收藏失败"},
        {"like a floor twice",
         [](auto& cb) { C::requestForFavorWithPostIds("7004", cb.success(), cb.failure()); }, 409,
         "已经赞过这一楼了"},
        {"unlike a floor never liked",
         [](auto& cb) { C::requestForUnFavorWithPostIds("7002", cb.success(), cb.failure()); }, 409,
         "还没有赞过这一楼"},
        {"delete someone else's floor",
         [](auto& cb) { C::requestForDeleteReplyWithPostID("7002", cb.success(), cb.failure()); }, 403, "删帖失败"},
        {"delete a message that is not there: the list says so itself",
         [](auto& cb) { C::requsetForDeleteMessageByID("m9999", cb.success(), cb.failure()); }, 404, ""},
        {"report what is already reported",
         [](auto& cb) {
             ZTSystemClient::requestForReportType(Text("topic"), Text("5004"), Text("广告"), nullopt, cb.success(),
                                                  cb.failure());
         },
         409, "你已经举报过了，我们会尽快处理"},
        {"upload nothing",
         [](auto& cb) { C::requestForUploadImages({}, nullopt, nullopt, true, false, cb.success(), cb.failure()); },
         400, "没有收到图片"},
    };
    // One accepted report first, so that the second is refused.
    auto first = std::make_shared<Outcome<ZTBaseEntity>>();
    ZTSystemClient::requestForReportType(Text("topic"), Text("5004"), Text("广告"), nullopt, recordInto(first),
                                         failInto(first));
    waitFor([first] { return first->done(); });
    // Fatal, because without an accepted report the later row on topic 5004 would be a first
    // report and could not give its 409.
    ASSERT_EQ(first->successes, 1);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the text left by the row before. The missing-message row expects "" and follows
        // one that ends with "删帖失败", so the old text would otherwise be read as its own.
        kit::ProgressHUD::hideAllHUDsForView(window, false);
        // Taken anew for each row and after the accepted report, so that report is part of the
        // baseline and the comparison covers this row's call alone.
        const std::string before = worldSnapshot();
        Callbacks callbacks;
        c.call(callbacks);
        settle();
        EXPECT_EQ(callbacks.calls->successes, 0);
        // Fatal because the next lines read the error, which exists when a failure was recorded.
        // It also ends the whole test, so the rows after it do not run.
        ASSERT_EQ(callbacks.calls->failures, 1);
        EXPECT_EQ(callbacks.calls->error->domain, ZTCommunityReply::kRefusedDomain);
        EXPECT_EQ(callbacks.calls->error->code, c.code);
        EXPECT_EQ(hudText(), c.toast);
        // The comparison is made before the macro sees it, so a mismatch prints the short message
        // and not two dumps of the complete state.
        EXPECT_TRUE(worldSnapshot() == before) << "the service's state changed";
    }
}

// The service's answer without a message: nothing to say, and the loading
// message of the operation does not stay.
TEST_F(CommunityClientTest, RefusalWithoutMessageRemovesTheLoadingMessageOnly)
{
    // The HTTP status stays at the default 200, so the request itself works and it is the body's
    // code 500 that refuses. With no message in the body, the like has no text to show.
    answer("POST", "topic/like", {{"code", 500}});
    answer("GET", "report/report", {{"code", 500}});
    Callbacks like;
    C::requestForLikeWithTopicIds("5001", like.success(), like.failure());
    settle();
    EXPECT_EQ(like.calls->failures, 1);
    EXPECT_FALSE(hasHUD());

    Callbacks report;
    ZTSystemClient::requestForReportType(Text("topic"), Text("5001"), nullopt, nullopt, report.success(),
                                         report.failure());
    // Read before settle(): the loading text is up as soon as the call returns. Seeing it here
    // gives the last check its meaning, since a heads-up that had never appeared would also be
    // absent at the end.
    EXPECT_EQ(hudText(), "加载中...");
    settle();
    EXPECT_EQ(report.calls->failures, 1);
    EXPECT_EQ(report.calls->successes, 0);
    EXPECT_FALSE(hasHUD());
}

// Follows changes through the next read: a like and a favour, a floor written and removed, and a
// topic deleted. The order matters, because floor 26 and the counts are worked out from the sample
// state plus the steps before.
TEST_F(CommunityClientTest, AcceptedChangesShowInTheNextRead)
{
    auto topic = readTopic("5001");
    ASSERT_NE(topic, nullptr);
    ASSERT_NE(topic->stat, nullptr);
    // Copied out because topic is replaced by the second read. The later check is then relative,
    // this count plus one, and does not depend on the sample's number.
    const int likes = topic->stat->like_count;
    EXPECT_FALSE(topic->is_liked);
    EXPECT_EQ(topic->is_favored, 0);

    // Both changes are under way before the one settle(), so the read that follows has to show the
    // two together on the same topic.
    Callbacks like, favour;
    C::requestForLikeWithTopicIds("5001", like.success(), like.failure());
    // The 7 is the floor to return to, and it comes back as favor_floor. The overload without a
    // number favours the topic as a whole.
    C::requestForFavorWithTopicIds("5001", 7, favour.success(), favour.failure());
    settle();
    topic = readTopic("5001");
    EXPECT_TRUE(topic->is_liked);
    EXPECT_EQ(topic->stat->like_count, likes + 1);
    EXPECT_NE(topic->is_favored, 0);
    EXPECT_EQ(topic->favor_floor, 7);

    // A floor answering floor 5, then its deletion.
    auto reply = std::make_shared<Outcome<ZTPostEntity>>();
    C::requestForReplyWithTopicId("5001", "水温这件事学到了！", nullopt, 5, recordInto(reply), failInto(reply));
    waitFor([reply] { return reply->done(); });
    ASSERT_NE(reply->record, nullptr);
    // The sample topic has 25 floors, its body being the first, so the new one is number 26.
    EXPECT_EQ(reply->record->floor, 26);
    EXPECT_EQ(reply->record->getFloor(), "26楼");
    ASSERT_NE(reply->record->replied_post, nullptr);
    EXPECT_EQ(reply->record->replied_post->floor, 5);
    auto floors = readFloors("5001");
    ASSERT_FALSE(floors.empty());
    EXPECT_EQ(floors.back()->id, reply->record->id);
    EXPECT_EQ(floors.back()->content, "水温这件事学到了！");
    EXPECT_EQ(readTopic("5001")->floors, 26);

    Callbacks remove;
    // The id is optional and is dereferenced here, which relies on the service having given the
    // new floor one.
    C::requestForDeleteReplyWithPostID(*reply->record->id, remove.success(), remove.failure());
    settle();
    EXPECT_EQ(remove.calls->successes, 1);
    floors = readFloors("5001");
    // Looks for the floor by id, since a floor number or the same text would not identify this one
    // reply.
    EXPECT_TRUE(std::none_of(floors.begin(), floors.end(), [&](auto& p) { return p->id == reply->record->id; }));

    // The member's own topic goes for good.
    Callbacks deleteTopic;
    // Topic 5002 belongs to the signed-in member. 5001 would be refused with 403, as the table of
    // refused changes shows.
    C::requestForDeleteTopic("5002", deleteTopic.success(), deleteTopic.failure());
    settle();
    EXPECT_EQ(deleteTopic.calls->successes, 1);
    // Uses the outcome directly and not readTopic(), whose null would look the same for a failed
    // read and for a record that came without a topic.
    auto gone = std::make_shared<Outcome<ZTTopicInfoEntity>>();
    C::requestForGetTopicInfo(Text("5002"), recordInto(gone), failInto(gone));
    waitFor([gone] { return gone->done(); });
    // A read hands the record over whatever its code: the caller judges.
    ASSERT_NE(gone->record, nullptr);
    // A change turns a 404 code into a failure in the refused domain, but this read reports
    // success with the code left in the record. A caller that skips the code finds out when topic
    // is null.
    EXPECT_EQ(gone->record->code, 404);
    EXPECT_EQ(gone->record->topic, nullptr);
}

// Pins how the text for a refused topic is chosen from the service's message. The message has to
// speak of the title before its length matters: "content too long" gets the general text. When
// both lengths are named, too long wins. A topic in the reply does not help if the code refuses.
TEST_F(CommunityClientTest, TopicCreationToastFollowsTheMessage)
{
    struct Case {
        const char* name;
        sandbox::Json reply;
        const char* toast;
    };
    const std::vector<Case> cases = {
        {"title too long", {{"code", 400}, {"message", "title too long"}}, "标题过长"},
        {"title too short", {{"code", 400}, {"message", "title is too short"}}, "标题过短"},
        {"both: too long wins", {{"code", 400}, {"message", "title too short or too long"}}, "标题过长"},
        {"title, neither", {{"code", 400}, {"message", "title contains banned words"}}, "发送失败,请重试"},
        {"no title in the message", {{"code", 400}, {"message", "content too long"}}, "发送失败,请重试"},
        {"no message, no topic", {{"code", 0}}, "发送失败,请重试"},
        {"a topic under a refusing code", {{"code", 500}, {"message", "server busy"}, {"topic", {{"id", "1"}}}},
         "发送失败,请重试"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the route for this row, so the sandbox's own title rules play no part and the
        // message is exactly the one in the table.
        answer("POST", "topic/create", c.reply);
        Callbacks callbacks;
        C::requestForCreateTopic(Text("301"), nullopt, nullopt, nullopt, "标题", "内容", nullopt, callbacks.success(),
                                 callbacks.failure());
        // No callback is expected, so there is no done() to wait for; settle() lets the reply be
        // handled before the text is read.
        settle();
        EXPECT_EQ(hudText(), c.toast);
        // The sum is zero only when neither callback ran. A screen that creates a topic therefore
        // gets no signal of a refusal beyond the text shown.
        EXPECT_EQ(callbacks.calls->successes + callbacks.calls->failures, 0);
    }
}

TEST_F(CommunityClientTest, TopicCreationAgainstTheService)
{
    struct Case {
        const char* title;
        const char* toast;
        bool created;
    };
    // These go through the sandbox's own rules: a title of 1 character is too short, one of 31 is
    // too long and one of 9 is accepted.
    const std::vector<Case> cases = {
        {"茶", "标题过短", false},
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一", "标题过长", false},
        {"宜兴紫砂壶开壶方法", "发帖成功", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto o = std::make_shared<Outcome<ZTTopicEntity>>();
        C::requestForCreateTopic(Text("301"), nullopt, nullopt, nullopt, c.title, "先用开水烫壶，再用茶叶煮一遍。",
                                 Text("img_t03,"), recordInto(o), failInto(o));
        settle();
        EXPECT_EQ(hudText(), c.toast);
        EXPECT_EQ(o->successes, c.created ? 1 : 0);
        // Holds for the refused titles as well: as with the fixed replies, a refused creation does
        // not run the failure callback.
        EXPECT_EQ(o->failures, 0);
        if (c.created) {
            ASSERT_NE(o->record, nullptr);
            EXPECT_EQ(o->record->title, c.title);
            EXPECT_TRUE(o->record->isMeCreateTopic(std::string("20001")));
            // The ids were sent as "img_t03,", with a comma after the last one. Exactly one image
            // shows that the trailing comma does not count as a second, empty id.
            ASSERT_EQ(o->record->images.size(), 1u);
            EXPECT_EQ(o->record->images[0]->id, "img_t03");
            // The new topic leads the member's own list.
            auto mine = std::make_shared<Outcome<ZTTopicHotEntity>>();
            // 20001 is the signed-in member, the same id that isMeCreateTopic() accepts above, so
            // the list asked for is the author's own.
            C::requestForGetUserCreateTopics("20001", nullopt, 10, recordInto(mine), failInto(mine));
            waitFor([mine] { return mine->done(); });
            ASSERT_NE(mine->record, nullptr);
            ASSERT_FALSE(mine->record->topics.empty());
            EXPECT_EQ(mine->record->topics[0]->id, o->record->id);
        }
    }
}

TEST_F(CommunityClientTest, WritingAFloor)
{
    // Empty text and empty picture ids: refused here, nothing sent.
    const std::size_t before = server->requestCount();
    Callbacks empty;
    C::requestForReplyWithTopicId("5001", "", Text(""), 0, empty.success(), empty.failure());
    // Checked before settle(), because this refusal comes from the client itself and is showing
    // when the call returns.
    EXPECT_EQ(hudText(), "回帖内容不能为空.");
    settle();
    EXPECT_EQ(server->requestCount(), before);
    EXPECT_EQ(empty.calls->successes + empty.calls->failures, 0);

    // Empty text without picture ids is sent; the service's refusal is shown
    // and no callback runs.
    Callbacks noImages;
    // The picture ids are absent here, where the call above passed an empty string. That
    // difference alone decides whether the request goes out.
    C::requestForReplyWithTopicId("5001", "", nullopt, 0, noImages.success(), noImages.failure());
    settle();
    // One more than at the start for two calls: the first sent nothing and this one sent a single
    // request.
    EXPECT_EQ(server->requestCount(), before + 1);
    // The wording differs from the client's "回帖内容不能为空.", which shows that this text came from the
    // service.
    EXPECT_EQ(hudText(), "回复内容不能为空");
    EXPECT_EQ(noImages.calls->successes + noImages.calls->failures, 0);

    // Pictures only.
    auto pictures = std::make_shared<Outcome<ZTPostEntity>>();
    // Empty text is accepted as long as there is a picture id, so neither the client's check nor
    // the service's stops this one.
    C::requestForReplyWithTopicId("5003", "", Text("img_t04,"), 0, recordInto(pictures), failInto(pictures));
    settle();
    EXPECT_EQ(hudText(), "发帖成功");
    ASSERT_NE(pictures->record, nullptr);
    ASSERT_EQ(pictures->record->images.size(), 1u);
    EXPECT_EQ(pictures->record->images[0]->thumbs.size(), 2u);
}

TEST_F(CommunityClientTest, FeedFloorsAndGroupsMapFromTheService)
{
    auto feed = std::make_shared<Outcome<ZTV2HomeEntity>>();
    C::requestForGetHomeHotTopicsWithIsHasBanner(true, 0, 10, recordInto(feed), failInto(feed));
    waitFor([feed] { return feed->done(); });
    ASSERT_NE(feed->record, nullptr);
    // The page holds the 10 topics asked for, while total below counts the whole feed, 36 + 37 =
    // 73.
    EXPECT_EQ(feed->record->topics.size(), 10u);
    EXPECT_EQ(feed->record->total, 73); // the groups' 36 topics and 37 experience reports
    ASSERT_EQ(feed->record->banner_recommends.size(), 3u);
    ASSERT_NE(feed->record->banner_recommends[0]->object, nullptr);
    EXPECT_NE(feed->record->banner_recommends[0]->object->poster, nullptr);

    auto floors = std::make_shared<Outcome<ZTPostsDataEntity>>();
    // Raised by the test itself, so that its absence afterwards can only mean that the read took
    // it down.
    Tools::showRequestHud();
    C::requestForGetPostsWithIsContainGroup(true, true, Text("5001"), nullopt, nullopt, nullopt, 0, 0, 10,
                                            recordInto(floors), failInto(floors));
    waitFor([floors] { return floors->done(); });
    EXPECT_FALSE(hasHUD()); // the floors hide the loading message before handing over
    ASSERT_NE(floors->record, nullptr);
    EXPECT_EQ(floors->record->posts.size(), 10u);
    EXPECT_EQ(floors->record->posts[0]->getFloor(), "1楼");
    EXPECT_EQ(floors->record->hot_posts.size(), 3u);
    EXPECT_EQ(floors->record->total, 25); // the topic's body is floor 1

    // Pinned topics come apart from the others; a group without any has none.
    struct Case {
        const char* group;
        bool pinned;
    };
    for (const auto& c : std::vector<Case>{{"303", true}, {"302", false}}) {
        SCOPED_TRACE(c.group);
        // The callbacks write to these locals by reference, so the row has to wait for done before
        // it ends. The failure callback sets done as well; topics then stays null and the check
        // after the wait reports it.
        std::shared_ptr<ZTTopicHotEntity> pinned, topics;
        bool done = false;
        C::requestForGetGroupTopics(
            c.group, 10, Text(""), nullopt, Text("latest_post_time_desc"), 0, false,
            [&](auto p, auto t) {
                pinned = p;
                topics = t;
                done = true;
            },
            [&](const fnd::Error&) { done = true; });
        waitFor([&] { return done; });
        ASSERT_NE(topics, nullptr);
        EXPECT_FALSE(topics->topics.empty());
        // Compares presence, not size: for group 302 the first argument is a null record, not an
        // empty one, so a caller must test it before reading its topics.
        EXPECT_EQ(pinned != nullptr, c.pinned);
        if (pinned) {
            ASSERT_FALSE(pinned->topics.empty());
            EXPECT_TRUE(pinned->topics[0]->is_top);
        }
        // A pinned topic must not turn up a second time among the ordinary ones.
        for (const auto& t : topics->topics)
            EXPECT_FALSE(t->is_top);
    }

    auto groups = std::make_shared<Outcome<ZTRecomGroupsEntity>>();
    C::requestRecommendColumnsWithSkip(0, 0, recordInto(groups), failInto(groups));
    waitFor([groups] { return groups->done(); });
    ASSERT_NE(groups->record, nullptr);
    ASSERT_EQ(groups->record->recommends.size(), 5u);
    ASSERT_NE(groups->record->recommends[0]->object, nullptr);
    EXPECT_EQ(groups->record->recommends[0]->object->title, "茶友会");
}

TEST_F(CommunityClientTest, RepliesThatAreNoRecord)
{
    // Recommendations that cannot be mapped fail with the mapper's error.
    answer("GET", "recommend/list", sandbox::Json::array({1, 2}));
    // The reply is an array of two numbers where a dictionary is needed. This read passes the
    // mapper's error on to the failure callback, unlike the group read below.
    auto groups = std::make_shared<Outcome<ZTRecomGroupsEntity>>();
    C::requestRecommendColumnsWithSkip(0, 0, recordInto(groups), failInto(groups));
    settle();
    EXPECT_EQ(groups->successes, 0);
    ASSERT_EQ(groups->failures, 1);
    EXPECT_EQ(groups->error->code, entity::kNotADictionary);

    // Other reads hand over no record.
    answer("GET", "group/info", sandbox::Json::array());
    auto group = std::make_shared<Outcome<ZTGroupInfoEntity>>();
    C::requestForGetGroupInfo("301", recordInto(group), failInto(group));
    settle();
    // Success with a null record: a caller of this read has to check the pointer even when the
    // call succeeded.
    EXPECT_EQ(group->successes, 1);
    EXPECT_EQ(group->record, nullptr);

    // Feedback that is no dictionary fails like a reply that does not parse; a dictionary is handed over whole.
    answer("POST", "feedback/submit", sandbox::Json::array({"ok"}));
    Callbacks unreadable;
    ZTSystemClient::requestForFeedback("好用", unreadable.success(), unreadable.failure());
    settle();
    EXPECT_EQ(unreadable.calls->successes, 0);
    EXPECT_EQ(unreadable.calls->failures, 1);

    // A non-zero code counts as a refusal for the changes tested earlier, but here it still
    // reaches the success callback, so judging code 3 is up to the caller.
    answer("POST", "feedback/submit", {{"code", 3}, {"message", "内容太短"}});
    std::optional<sandbox::Json> got;
    // No failure callback is given. Had the reply been treated as a failure, got would stay empty
    // and the check below would catch it.
    ZTSystemClient::requestForFeedback("好", [&](const fnd::Json& reply) { got = reply; }, {});
    settle();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ((*got)["code"], 3);

    // A topic without an id is never asked for.
    const std::size_t before = server->requestCount();
    // Neither callback runs for a missing id, so code that waits for an outcome would not get one;
    // this test settles and counts requests.
    Callbacks none;
    C::requestForGetTopicInfo(nullopt, none.success(), none.failure());
    settle();
    EXPECT_EQ(server->requestCount(), before);
    EXPECT_EQ(none.calls->successes + none.calls->failures, 0);
}

TEST_F(CommunityClientTest, FailuresOfTheTransport)
{
    // The group page shows the error's text; favours show their own.
    answer("GET", "group/topics", {{"code", 0}}, 500);
    // The reply's code is 0, which would pass as accepted; the HTTP status 500 alone makes this a
    // failure. Its error therefore lies outside the refused domain and carries its own message.
    Callbacks group;
    C::requestForGetGroupTopics("301", 10, Text(""), nullopt, nullopt, 0, false, group.success(), group.failure());
    settle();
    ASSERT_EQ(group.calls->failures, 1);
    EXPECT_NE(group.calls->error->domain, ZTCommunityReply::kRefusedDomain);
    EXPECT_FALSE(group.calls->error->message.empty());
    EXPECT_EQ(hudText(), group.calls->error->message);

    answer("POST", "topic/favor", {{"code", 0}}, 502);
    Callbacks favour;
    C::requestForFavorWithTopicIds("5001", favour.success(), favour.failure());
    settle();
    EXPECT_EQ(favour.calls->failures, 1);
    // The same text as for a refused favour with 404: this operation does not let the user see
    // whether the service or the connection failed.
    EXPECT_EQ(hudText(), "收藏失败");

    // Offline: the request layer says so and the favour adds its own text.
    kit::ProgressHUD::hideAllHUDsForView(window, false);
    // Set after the online cases, since from here on requests are stopped before they reach the
    // server.
    net::Reachability::setForcedStatus(net::Reachability::Status::Unreachable);
    const std::size_t before = server->requestCount();
    Callbacks offline;
    C::requestForUnFavorWithTopicIds("5001", offline.success(), offline.failure());
    // No settle() comes first: offline, the failure callback has already run when the call
    // returns.
    ASSERT_EQ(offline.calls->failures, 1);
    EXPECT_EQ(offline.calls->error->code, 10009);
    EXPECT_EQ(hudText(), "取消收藏失败");
    EXPECT_EQ(server->requestCount(), before);
}

} // namespace
