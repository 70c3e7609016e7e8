/*
 * Reads groups, topics and floors from literal JSON, then checks the small rules the records carry
 * themselves: whether a topic or floor belongs to a member, and how a floor is labelled. Ids end
 * up as text whichever way they were sent, and the ownership rules compare that text exactly. The
 * member id can be passed in or come from the source set by entity::setBoundMemberIdSource. That
 * source is shared by the whole process, so a test that sets it must also clear it.
 */
#include "app/service/entity/EntityContext.h"
#include "app/service/entity/ZTGroupInfoEntity.h"
#include "app/service/entity/ZTPostsDataEntity.h"
#include "app/service/entity/ZTTopicHotEntity.h"
#include "app/service/entity/ZTTopicInfoEntity.h"

#include "platform/foundation/JsonFull.h"
#include "tests/support/PlumgroveTest.h"

using fnd::Json;

namespace {

class TopicRecords : public pgtest::Test {};

TEST_F(TopicRecords, GroupWithoutStatHasNoCounters)
{
    auto info = ZTGroupInfoEntity::fromDictionary(Json::parse(R"({"code": 0,
        "group": {"id": 3, "title": "茶", "is_joined": "YES", "logo": {"url": "l"},
                  "creator": {"id": "9", "nick": "n"}}})"));
    ASSERT_TRUE(info->group);
    // The id is sent as the number 3 and kept as text; is_joined below is sent as "YES" and reads
    // as true.
    EXPECT_EQ(info->group->id, "3");
    EXPECT_TRUE(info->group->is_joined);
    EXPECT_FALSE(info->group->stat);
    EXPECT_EQ(info->group->logo->url, "l");
    EXPECT_EQ(info->group->creator->nick, "n");
    // A group that came without counters is written back without them, rather than with zeros that
    // would look like real counts.
    EXPECT_FALSE(info->group->toDictionary().contains("stat"));

    auto counted = ZTBaseGroupEntity::fromDictionary(Json::parse(R"({"stat": {"member_count": 12, "topic_count": "4"}})"));
    EXPECT_EQ(counted->stat->member_count, 12);
    EXPECT_EQ(counted->stat->topic_count, 4);
}

TEST_F(TopicRecords, TopicPageWithItsParts)
{
    auto info = ZTTopicInfoEntity::fromDictionary(Json::parse(R"({"code": 0, "topic": {
        "id": "t1", "title": "标题", "creator_id": 42, "floors": 3, "is_favored": 2, "favor_floor": "2",
        "is_liked": false, "is_top": 1, "image_ids": ["i1", "i2"],
        "images": [{"id": "i1"}, {"id": "i2"}],
        "group": {"id": "g"}, "stat": {"like_count": 5, "view_count": 100},
        "creator": {"id": "42", "nick": "作者"}, "good": {"id": "5", "platform": 2}}})"));
    const auto& topic = info->topic;
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->creator_id, "42");
    // is_favored keeps the 2 it was sent, so it is a number and not a flag, unlike is_top, whose 1
    // reads as true.
    EXPECT_EQ(topic->is_favored, 2);
    EXPECT_EQ(topic->favor_floor, 2);
    EXPECT_TRUE(topic->is_top);
    EXPECT_EQ(topic->image_ids.texts(), (std::vector<std::string>{"i1", "i2"}));
    ASSERT_EQ(topic->images.size(), 2u);
    EXPECT_EQ(topic->stat->view_count, 100);
    EXPECT_EQ(topic->good->platform, 2);

    auto hot = ZTTopicHotEntity::fromDictionary(Json::parse(R"({"total": 2, "topics": [{"id": "a"}, {"id": "b"}]})"));
    ASSERT_EQ(hot->topics.size(), 2u);
    EXPECT_EQ(hot->topics[1]->id, "b");
}

TEST_F(TopicRecords, FloorsWithRepliesAndTips)
{
    // The key rewards appears twice: the outer object holds the total, the inner list the single
    // tips, here 10 + 5 = 15.
    auto page = ZTPostsDataEntity::fromDictionary(Json::parse(R"({"code": 0, "total": 30, "hot_posts_total": 1,
        "posts": [{"id": "p2", "floor": 2, "publisher_id": "7", "replied_floor": 1,
                   "replied_post": {"id": "p1", "floor": 1, "content": "一楼"},
                   "rewards": {"amount": 15, "rewards": [{"user_id": "8", "amount": 10, "user": {"nick": "甲"}},
                                                        {"user_id": "9", "amount": 5}]},
                   "stat": {"like_count": 4}, "topic": {"id": "t1"}}],
        "hot_posts": [{"id": "p9", "is_liked": "1"}]})"));
    ASSERT_EQ(page->posts.size(), 1u);
    const auto& post = page->posts[0];
    EXPECT_EQ(post->replied_post->content, "一楼");
    EXPECT_EQ(post->rewards->amount, 15);
    ASSERT_EQ(post->rewards->rewards.size(), 2u);
    // Just the first tip carries a user; the second has none, so its user must not be read without
    // a test.
    EXPECT_EQ(post->rewards->rewards[0]->user->nick, "甲");
    EXPECT_EQ(post->stat->like_count, 4);
    EXPECT_EQ(post->topic->id, "t1");
    EXPECT_TRUE(page->hot_posts[0]->is_liked);
    EXPECT_EQ(page->hot_posts_total, 1);
}

TEST_F(TopicRecords, IsMeCreateTopic)
{
    // Each case runs twice, with the member passed in and with the same member supplied by the
    // bound source, and both must agree.
    struct Case {
        const char* topic;
        std::optional<std::string> member;
        bool mine;
    };
    // Creator and member must both be there and match to the last character: 42 sent as a number
    // matches "42", while "42 " with its trailing space does not. Two absent ids do not make the
    // topic mine.
    const Case cases[] = {
        {R"({"creator_id": "42"})", "42", true},
        {R"({"creator_id": 42})", "42", true},
        {R"({"creator_id": "42"})", "43", false},
        {R"({"creator_id": "42"})", std::nullopt, false},
        {R"({})", "42", false},
        {R"({})", std::nullopt, false},
        {R"({"creator_id": ""})", "", false},
        {R"({"creator_id": "42 "})", "42", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        auto topic = ZTTopicEntity::fromDictionary(Json::parse(c.topic));
        EXPECT_EQ(topic->isMeCreateTopic(c.member), c.mine);
        // The lambda holds a reference to c, so it is good for this pass alone: the next pass
        // replaces it, and the reset after the loop removes the last one.
        entity::setBoundMemberIdSource([&] { return c.member; });
        EXPECT_EQ(topic->isMeCreateTopic(), c.mine);
    }
    // Clears the source before the cases it refers to go out of scope. With no source there is no
    // member, so even a topic with a creator is not mine.
    entity::setBoundMemberIdSource(nullptr);
    EXPECT_FALSE(ZTTopicEntity::fromDictionary(Json::parse(R"({"creator_id": "42"})"))->isMeCreateTopic());
}

TEST_F(TopicRecords, FloorLabelAndPublisher)
{
    // The number is written plainly: 0 gets no special label and 1000 no separator.
    const std::pair<int, const char*> labels[] = {{3, "3楼"}, {12, "12楼"}, {0, "0楼"}, {1000, "1000楼"}};
    for (const auto& [floor, label] : labels) {
        ZTPostEntity post;
        post.floor = floor;
        EXPECT_EQ(post.getFloor(), label);
    }
    ZTPostEntity post;
    post.publisher_id = "7";
    EXPECT_TRUE(post.isPostwithPublisherId("7"));
    // "70" begins with "7", so a match by prefix would fail here.
    EXPECT_FALSE(post.isPostwithPublisherId("70"));
    EXPECT_FALSE(post.isPostwithPublisherId(std::nullopt));
    post.publisher_id.reset();
    // Two empty optionals compare equal in C++, so the rule must also ask that an id is present;
    // otherwise a floor without a publisher would belong to a visitor without an id.
    EXPECT_FALSE(post.isPostwithPublisherId(std::nullopt));
    EXPECT_FALSE(post.isPostwithPublisherId("7"));
}

} // namespace
