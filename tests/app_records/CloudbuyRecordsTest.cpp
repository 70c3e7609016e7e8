/*
 * Checks the share arithmetic of a cloudbuy issue and the reading of the replies that carry issues
 * and purchases. The arithmetic test sets the fields directly, while the others parse a reply and
 * follow its nested records. The replies differ in shape: a key can be an object, an envelope can
 * carry a code along with its data, and some lists stay raw JSON.
 */
#include "app/service/entity/ZTCloudbuyDetailEntity.h"
#include "app/service/entity/ZTCloudsEntity.h"
#include "app/service/entity/ZTCreateRecordEntity.h"
#include "app/service/entity/ZTSquareCloudbuyEntity.h"
#include "app/service/entity/ZTUserCloudbuyRecordsEntity.h"

#include "platform/foundation/JsonFull.h"

#include <gtest/gtest.h>

using fnd::Json;

namespace {

TEST(CloudbuyRecords, SharesBoughtAndBooked)
{
    struct Case {
        // The results follow bookRemain, not remain: the row {100, 0, 5} counts as fully booked
        // with 100 bought although 5 remain by the other count.
        std::int32_t max, bookRemain, remain;
        std::int32_t bought;
        bool fullyBooked;
        float progress;
    };
    // Bought is max - bookRemain, not below 0, and progress is bought / max, held between 0 and 1.
    // So 100 - 30 = 70 gives 0.7, 10 - 12 gives 0, and 10 - (-3) = 13 fills the bar while the
    // count itself stays 13. An issue with no shares is fully booked yet has an empty bar, so one
    // cannot be inferred from the other.
    const Case cases[] = {
        {100, 30, 30, 70, false, 0.7f},
        {100, 0, 5, 100, true, 1.0f},
        {100, 100, 100, 0, false, 0.0f},
        {0, 0, 0, 0, true, 0.0f},         // no shares: an empty bar, nothing divided by zero
        {-5, 0, 0, 0, true, 0.0f},
        {10, 12, 12, 0, false, 0.0f},     // more free than exist: never a negative count
        {10, -3, 0, 13, true, 1.0f},      // fewer than none free: never past full
    };
    for (const auto& c : cases) {
        ZTCloudbuyEntity issue;
        issue.max_copies = c.max;
        issue.book_remain_copies = c.bookRemain;
        issue.remain_copies = c.remain;
        EXPECT_EQ(issue.boughtCopies(), c.bought) << c.max << " " << c.bookRemain;
        EXPECT_EQ(issue.isFullyBooked(), c.fullyBooked) << c.max << " " << c.bookRemain;
        EXPECT_FLOAT_EQ(issue.boughtProgress(), c.progress) << c.max << " " << c.bookRemain;
    }
}

TEST(CloudbuyRecords, MemberCloudbuyKeyIsAnObject)
{
    auto mine = ZTUserCloudbuyRecordsEntity::fromDictionary(Json::parse(R"({"total": 1, "user_clouds": [
        {"id": {"good_id": "g7", "cloud_num": 3}, "total_copies": 4, "cloud_num": 3, "good_id": "g7",
         "cloud": {"id": "g7", "status": 3, "cloud_reward": {"user_id": "42", "code": 10000007,
                   "status": 1, "user": {"nick": "赢家"}}}},
        {"id": "g8"}]})"));
    // The entry whose key cannot be read stays in the list; only its id is empty, so the id must
    // be tested before use.
    ASSERT_EQ(mine->user_clouds.size(), 2u);
    const auto& first = mine->user_clouds[0];
    ASSERT_TRUE(first->id);
    EXPECT_EQ(first->id->good_id, "g7");
    EXPECT_EQ(first->id->cloud_num, 3);
    EXPECT_EQ(first->cloud->cloud_reward->code, 10000007);
    EXPECT_EQ(first->cloud->cloud_reward->user->nick, "赢家");
    // A text key has no record form.
    EXPECT_FALSE(mine->user_clouds[1]->id);
}

TEST(CloudbuyRecords, DetailReadsItsOwnEnvelope)
{
    // A non-zero code does not stop the rest of the reply from being read: the message, the issue
    // and the counts are all filled in.
    auto detail = ZTCloudbuyDetailEntity::fromDictionary(Json::parse(R"({"code": 5, "message": "已结束",
        "cloud": {"id": "g", "cloud_num": 4, "intro": "限量", "user_clouds": [
            {"buy_copies": 2, "codes": [10000012, 10000003], "extern_order_id": "E1"}]},
        "cloud_topic_count": 2, "user_cloud_count": "9"})"));
    EXPECT_EQ(detail->code, 5);
    EXPECT_EQ(detail->message, "已结束");
    EXPECT_FALSE(detail->last_cloud);
    EXPECT_EQ(detail->cloud->cloud_num, 4);
    EXPECT_EQ(detail->user_cloud_count, 9);
    const auto& purchase = detail->cloud->user_clouds[0];
    // The codes stay raw JSON in the order sent; 10000012 still comes before the smaller 10000003.
    EXPECT_EQ(purchase->codes.value(), Json::parse("[10000012, 10000003]"));
    EXPECT_EQ(purchase->extern_order_id, "E1");
}

TEST(CloudbuyRecords, ChooserPurchaseAndStrip)
{
    // Both entries share the id "g" and differ in cloud_num. They must not be merged, and their
    // order is kept.
    auto clouds = ZTCloudsEntity::fromDictionary(Json::parse(
        R"({"clouds": [{"id": "g", "cloud_num": 1, "status": 3}, {"id": "g", "cloud_num": 2, "status": 1}]})"));
    ASSERT_EQ(clouds->clouds.size(), 2u);
    EXPECT_EQ(clouds->clouds[1]->status, 1);

    auto created = ZTCreateRecordEntity::fromDictionary(Json::parse(
        R"({"code": 0, "user_cloud": {"id": "u1", "extern_order_id": "CB20160501", "buy_copies": 5}})"));
    EXPECT_EQ(created->user_cloud->extern_order_id, "CB20160501");

    auto strip = ZTSquareCloudbuyEntity::fromDictionary(Json::parse(
        R"({"recommends": [{"id": "r", "object": {"id": "g", "name": "表"}}]})"));
    EXPECT_EQ(strip->recommends[0]->object->name, "表");
    // A record that was never filled from a reply has an empty list, so it can be looped over at
    // once.
    EXPECT_TRUE(ZTSquareCloudbuyEntity{}.recommends.empty());
}

} // namespace
