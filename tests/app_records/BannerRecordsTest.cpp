/*
 * Checks banner recommendations, whose object can stand for different kinds of content, and the
 * step that turns it into the record of one kind. The object is read once as a general union,
 * written out with toDictionary, and read again as a topic or as goods. That works only if the
 * union keeps the members the target record needs, so the values are checked after the second
 * reading. The remaining tests cover a key whose shape differs between records and a banner with
 * no object.
 */
#include "app/service/entity/ZTAdEntity.h"
#include "app/service/entity/ZTV2HomeEntity.h"
#include "app/service/entity/ZTWorkCommentEntity.h"

#include "platform/foundation/JsonFull.h"

#include <gtest/gtest.h>

using fnd::Json;

namespace {

TEST(BannerRecords, TopicBannerOpensAsTopic)
{
    // The plain topic t0 and the recommended topic t9 have different ids, so mixing up the two
    // lists would show.
    auto feed = ZTV2HomeEntity::fromDictionary(Json::parse(R"({"code": 0, "total": 1,
        "topics": [{"id": "t0"}],
        "banner_recommends": [{"id": "r1", "object_type": "topic", "object_id": "t9", "position": 1,
            "show_words": "热帖", "object": {
                "id": "t9", "title": "春茶", "content": "正文", "floors": 12,
                "images": [{"id": "i1", "url": "u1", "thumbs": [{"pixel_size": "100x100", "url": "s"}]}],
                "stat": {"like_count": 7, "view_count": 300, "comment_count": 2},
                "creator": {"id": "42", "nick": "作者", "points": 10.5}}}]})"));
    ASSERT_TRUE(feed);
    ASSERT_EQ(feed->topics.size(), 1u);
    ASSERT_EQ(feed->banner_recommends.size(), 1u);
    const auto& banner = feed->banner_recommends[0];
    EXPECT_EQ(banner->show_words, "热帖");
    EXPECT_EQ(banner->position, 1);
    ASSERT_TRUE(banner->object);
    // In the union the counts stay raw JSON and are looked up by key; they become typed fields
    // only in the topic record below.
    EXPECT_EQ(banner->object->stat.value()["view_count"], 300);

    // The dictionary is the bridge between the two types, so a member lost in toDictionary would
    // be missing from the topic.
    auto topic = ZTTopicEntity::fromDictionary(banner->object->toDictionary());
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->id, "t9");
    EXPECT_EQ(topic->title, "春茶");
    EXPECT_EQ(topic->content, "正文");
    EXPECT_EQ(topic->floors, 12);
    ASSERT_EQ(topic->images.size(), 1u);
    EXPECT_EQ(topic->images[0]->getImageUrlStringWithSize({100, 100}), "s");
    ASSERT_TRUE(topic->stat);
    EXPECT_EQ(topic->stat->like_count, 7);
    EXPECT_EQ(topic->stat->view_count, 300);
    ASSERT_TRUE(topic->creator);
    EXPECT_EQ(topic->creator->nick, "作者");
    EXPECT_FLOAT_EQ(topic->creator->points, 10.5f);
    // The object had no group, and the round trip must not turn that into an empty record.
    EXPECT_FALSE(topic->group);
}

TEST(BannerRecords, GoodsBannerOpensAsGoods)
{
    auto banner = ZTAdEntity::fromDictionary(Json::parse(R"({"object_type": "good", "object": {
        "id": "g1", "name": "壶", "price": 19.9, "platform": 2, "is_favored": true, "month_sales": 8,
        "small_poster": {"url": "p"}, "stat": {"favor_count": 3, "avg_score": 4.5}}})"));
    auto goods = ZTInnerGoodsEntity::fromDictionary(banner->object->toDictionary());
    EXPECT_EQ(goods->name, "壶");
    // An exact comparison: the price must still be the float nearest to 19.9 after being written
    // and read again, without the small tolerance of EXPECT_FLOAT_EQ.
    EXPECT_EQ(goods->price, 19.9f);
    EXPECT_EQ(goods->platform, 2);
    EXPECT_TRUE(goods->is_favored);
    EXPECT_EQ(goods->month_sales, 8);
    EXPECT_EQ(goods->small_poster->url, "p");
    EXPECT_EQ(goods->stat->favor_count, 3);
    EXPECT_FLOAT_EQ(goods->stat->avg_score, 4.5f);
}

TEST(BannerRecords, CoverIsAListInTheUnionAndAnImageInAWork)
{
    // The same key "cover" holds a list here and a single image in a work. The union keeps the
    // list as raw JSON, so its entries are reached by index and key.
    auto content = ZTAdContentEntity::fromDictionary(Json::parse(
        R"({"cover": [{"url": "a"}, {"url": "b"}], "stars": [{"id": "s1"}], "tags": ["x"]})"));
    EXPECT_EQ(content->cover.size(), 2u);
    EXPECT_EQ(content->cover.value()[1]["url"], "b");
    EXPECT_EQ(content->stars.size(), 1u);

    // Values are loosely typed at depth too: the height is text and must read as 168.5, and
    // is_star_default is 1 and must read as true.
    auto work = ZTTeacherWorkEntity::fromDictionary(Json::parse(R"({"cover": {"url": "c"},
        "stars": [{"id": "s1", "height": "168.5", "photo": {"image": {"url": "ph"}, "indexTag": 3},
                   "group": {"title": "团", "is_star_default": 1}}],
        "stat": {"score_count": 9, "avg_score": 4}})"));
    ASSERT_TRUE(work->cover);
    EXPECT_EQ(work->cover->url, "c");
    ASSERT_EQ(work->stars.size(), 1u);
    EXPECT_DOUBLE_EQ(work->stars[0]->height, 168.5);
    EXPECT_EQ(work->stars[0]->photo->image->url, "ph");
    EXPECT_EQ(work->stars[0]->photo->indexTag, 3u);
    EXPECT_TRUE(work->stars[0]->group->is_star_default);
    EXPECT_EQ(work->stat->score_count, 9);
    // A list where the work wants one image leaves the cover empty.
    EXPECT_FALSE(ZTTeacherWorkEntity::fromDictionary(Json::parse(R"({"cover": [{"url": "c"}]})"))->cover);
}

TEST(BannerRecords, RecommendationWithoutObjectHasNoTarget)
{
    auto banner = ZTAdEntity::fromDictionary(Json::parse(R"({"id": "r", "type": "banner"})"));
    ASSERT_TRUE(banner);
    // A banner without an object is still a valid record, so code that opens its target has to
    // test the pointer before converting it.
    EXPECT_FALSE(banner->object);
    EXPECT_EQ(banner->type, "banner");
    auto wanted = ZTWorkCommentEntity::fromDictionary(Json::parse(R"({"work": {"title": "w"}, "type": 2})"));
    EXPECT_EQ(wanted->work->title, "w");
}

} // namespace
