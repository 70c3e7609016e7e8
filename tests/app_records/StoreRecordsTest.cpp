/*
 * Reads the store's replies (home page, flash sales, comments, favourites, topics and recommended
 * groups) and checks both their full and their sparse forms. Nested records are reached through
 * pointers that are null when the reply has no such object, while list elements keep their place
 * even when nearly empty. One test runs the same texts through two readers, entity::make over a
 * JsonDocument and fromDictionary over a Json, and expects the same result from both.
 */
#include "app/service/entity/EntityDocument.h"
#include "app/service/entity/ZTActivityDetailEntity.h"
#include "app/service/entity/ZTCollectedGoodsEntity.h"
#include "app/service/entity/ZTGoodsCommentsEntity.h"
#include "app/service/entity/ZTGoodsFavorReturnEntity.h"
#include "app/service/entity/ZTGoodsTopicsEntity.h"
#include "app/service/entity/ZTRecomGroupsEntity.h"
#include "app/service/entity/ZTStoreHomeEntity.h"

#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/JsonFull.h"

#include <gtest/gtest.h>

using fnd::Json;

namespace {

TEST(StoreRecords, StoreHomeWithAndWithoutActivity)
{
    // Kept as text because it is parsed twice, first as it stands and then with an activity added.
    const char* sections = R"({"code": 0,
        "ad_recommends": [{"id": "b1", "object": {"id": "g1", "name": "壶"}}],
        "good_topic_recommends": [{"id": "r1"}],
        "navigation_details": [
            {"total": 12, "navigation_id": "n1", "navigation": {"id": "n1", "postion": 1},
             "goods": [{"id": "g1"}, {"id": "g2"}], "good_recommends": [{"id": "gr"}]},
            {"navigation_id": "n2"}]})";
    auto home = ZTStoreHomeEntity::fromDictionary(Json::parse(sections));
    ASSERT_TRUE(home);
    EXPECT_FALSE(home->activity);
    ASSERT_EQ(home->ad_recommends.size(), 1u);
    EXPECT_EQ(home->ad_recommends[0]->object->name, "壶");
    EXPECT_EQ(home->good_topic_recommends.size(), 1u);
    ASSERT_EQ(home->navigation_details.size(), 2u);
    EXPECT_EQ(home->navigation_details[0]->total, 12);
    // The reply's key and the field share the spelling "postion"; the two have to match for the
    // value to be read.
    EXPECT_EQ(home->navigation_details[0]->navigation->postion, 1);
    EXPECT_EQ(home->navigation_details[0]->goods.size(), 2u);
    EXPECT_EQ(home->navigation_details[0]->good_recommends[0]->id, "gr");
    // The second section has no goods and no total but still takes its place in the list.
    EXPECT_EQ(home->navigation_details[1]->navigation_id, "n2");

    Json withActivity = Json::parse(sections);
    withActivity["activity"] = Json::parse(R"({"id": "a1", "banner": {"url": "ban"},
        "good_ids": ["g1"], "goods": [{"id": "g1", "is_secbuy": 1}],
        "start_time": "2016-05-01 10:00:00.000",
        "user_secbuy_infos": [{"nick": "买家甲", "style_name": "红", "num": "2"}]})");
    auto active = ZTStoreHomeEntity::fromDictionary(withActivity);
    ASSERT_TRUE(active->activity);
    EXPECT_EQ(active->activity->banner->url, "ban");
    // is_secbuy arrives as the number 1 and reads as true; num below arrives as the text "2" and
    // reads as 2.
    EXPECT_TRUE(active->activity->goods[0]->is_secbuy);
    EXPECT_EQ(active->activity->user_secbuy_infos[0]->num, 2);
    // Adding the activity must not disturb the sections read beside it.
    EXPECT_EQ(active->navigation_details.size(), 2u);
}

TEST(StoreRecords, FlashSalesWithOnlyTheCurrentOne)
{
    auto sales = ZTActivityDetailEntity::fromDictionary(Json::parse(R"({"current_activity": {"id": "now"}})"));
    ASSERT_TRUE(sales->current_activity);
    EXPECT_EQ(sales->current_activity->id, "now");
    // An absent sale is a null pointer, not a record with empty fields, so callers test the
    // pointer.
    EXPECT_FALSE(sales->next_activity);
    EXPECT_FALSE(sales->last_activity);
}

TEST(StoreRecords, CommentsAndScores)
{
    auto comments = ZTGoodsCommentsEntity::fromDictionary(Json::parse(R"({"total": 2, "comments": [
        {"id": "c1", "score": 4, "content": "好", "publisher": {"nick": "甲"}, "create_time": "t1"},
        {"id": "c2", "content": "无星"}]})"));
    ASSERT_EQ(comments->comments.size(), 2u);
    EXPECT_EQ(comments->comments[0]->score, 4);
    EXPECT_EQ(comments->comments[0]->publisher->nick, "甲");
    // A comment without a score reads as 0, so the field alone can't tell it from a score of 0
    // that was sent.
    EXPECT_EQ(comments->comments[1]->score, 0);
}

TEST(StoreRecords, FavourRepliesAndLists)
{
    auto made = ZTGoodsFavorReturnEntity::fromDictionary(Json::parse(
        R"({"code": 0, "message": "ok", "favor": {"id": "f1", "good_id": "g1", "good": {"id": "g1"}}})"));
    ASSERT_TRUE(made->favor);
    EXPECT_EQ(made->favor->good->id, "g1");

    auto refused = ZTGoodsFavorReturnEntity::fromDictionary(Json::parse(R"({"code": 12, "message": "已收藏"})"));
    // With no favor in the reply the pointer stays null, and code and message carry the refusal.
    EXPECT_FALSE(refused->favor);
    EXPECT_EQ(refused->code, 12);
    EXPECT_EQ(refused->message, "已收藏");

    auto favourites = ZTCollectedGoodsEntity::fromDictionary(Json::parse(R"({"favors": [{"id": "f1"}, {"id": "f2"}]})"));
    EXPECT_EQ(favourites->favors.size(), 2u);
    auto topics = ZTGoodsTopicsEntity::fromDictionary(Json::parse(R"({"topics": [{"id": "t1", "good": {"id": "g"}}]})"));
    EXPECT_EQ(topics->topics[0]->good->id, "g");
}

// A report written outside any group may come with "group": null: in a list,
// by either reader, it stays in its place with no group, as an absent one.
TEST(StoreRecords, AReportWithANullGroupStaysInTheList)
{
    // The texts vary both the place of the null and the order of keys. The first has the null in
    // the middle, before the title; the second has it in the first and last topics, once before
    // the title and once as the last key.
    const char* texts[] = {
        R"({"code": 0, "topics": [{"id": "t1", "group": {"id": "g1"}, "title": "a"},
            {"id": "t2", "group": null, "title": "b"}, {"id": "t3", "title": "c"}]})",
        R"({"code": 0, "topics": [{"id": "t1", "group": null, "title": "a"},
            {"id": "t2", "title": "b", "group": {"id": "g2"}}, {"title": "c", "id": "t3", "group": null}]})",
    };
    for (const char* text : texts) {
        std::string body = text;
        std::shared_ptr<const fnd::JsonDocument> document;
        ASSERT_TRUE(fnd::parseJsonDocument(body, document));
        // Both readers return the same type, so one loop body checks them alike: make reads the
        // parsed document, fromDictionary a Json of the same text.
        for (const auto& made : {entity::make<ZTGoodsTopicsEntity>(*document),
                                 ZTGoodsTopicsEntity::fromDictionary(Json::parse(text))}) {
            SCOPED_TRACE(text);
            ASSERT_TRUE(made);
            // A topic dropped for its null group would make the list shorter and shift those after
            // it, so the count comes before the comparison by index.
            ASSERT_EQ(made->topics.size(), 3u);
            // The comparison is made on the record written back, so a group that was null must
            // also stay out of the output.
            const Json read = made->toDictionary()["topics"];
            for (std::size_t i = 0; i < 3; ++i) {
                const Json sent = Json::parse(text)["topics"][i];
                EXPECT_EQ(read[i]["id"], sent["id"]);
                EXPECT_EQ(read[i]["title"], sent["title"]);
                // value() gives a null Json when the key is absent, so an absent and a null group
                // both expect no key. The first text expects yes, no, no and the second no, yes,
                // no.
                EXPECT_EQ(read[i].contains("group"), sent.value("group", Json()).is_object());
            }
        }
    }
}

TEST(StoreRecords, RecommendedGroups)
{
    auto groups = ZTRecomGroupsEntity::fromDictionary(Json::parse(R"({"recommends": [
        {"id": "r1", "object_type": "group", "object": {"id": "g1", "title": "茶社", "stat": {"member_count": 5}}},
        {"id": "r2"}]})"));
    ASSERT_EQ(groups->recommends.size(), 2u);
    EXPECT_EQ(groups->recommends[0]->object->title, "茶社");
    EXPECT_EQ(groups->recommends[0]->object->stat->member_count, 5);
    // A recommendation without its object keeps its place with a null pointer, so a list must be
    // walked with a null test.
    EXPECT_FALSE(groups->recommends[1]->object);
}

} // namespace
