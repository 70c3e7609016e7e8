/*
 * Checks how account records are read from loosely typed JSON and what they work out from it:
 * level progress, whether a member is the signed-in one, and level colours. Most cases go through
 * fromDictionary and then inspect the record; the colour test sets the level on a grade directly.
 * The signed-in id comes either as an argument or from a source bound in the entity namespace.
 * That source is state outside the records, so the test that binds it also clears it.
 */
#include "app/service/entity/EntityContext.h"
#include "app/service/entity/ZTAccountEntity.h"

#include "platform/foundation/JsonFull.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using fnd::Json;

namespace {

TEST(AccountRecords, MemberWithNestedRecords)
{
    // Scalars arrive in mixed types on purpose: the number 1001 becomes the text "1001", the text
    // "12.5" a float, and both 1 and "true" count as true. The undeclared "unused" member must not
    // stop the reading.
    auto member = ZTAccountEntity::fromDictionary(Json::parse(R"({
        "id": 1001, "nick": "梅子", "gender": "f", "points": "12.5", "email_verified": 1,
        "is_shielding": "true", "coins": "30",
        "points_detail": {"avatar": "5", "nick": "10"},
        "grade": {"level": 4, "name": "二级", "points_range": [10, 20]},
        "avatar": {"id": "a1", "url": "u", "thumbs": [{"pixel_size": "90x90", "url": "t"}]},
        "home_bg_image": null,
        "stat": {"follower_count": 3, "user_post_count": "9"},
        "unused": {"x": 1}})"));
    ASSERT_TRUE(member);
    EXPECT_EQ(member->id, "1001");
    EXPECT_EQ(member->nick, "梅子");
    EXPECT_FLOAT_EQ(member->points, 12.5f);
    EXPECT_TRUE(member->email_verified);
    EXPECT_TRUE(member->is_shielding);
    EXPECT_FALSE(member->is_following);
    EXPECT_EQ(member->coins, 30);
    EXPECT_EQ(member->points_detail->nick, "10");
    EXPECT_EQ(member->grade->level, 4);
    EXPECT_EQ(member->avatar->getImageUrlStringWithSize({90, 90}), "t");
    EXPECT_FALSE(member->home_bg_image);
    EXPECT_EQ(member->stat->follower_count, 3);
    EXPECT_EQ(member->stat->user_post_count, 9);
    // An absent text stays nullopt, whereas the absent flag is_following above reads as plain
    // false.
    EXPECT_EQ(member->mobile, std::nullopt);

    // The second pass is compared with the first dictionary, not with the input, because reading
    // has already settled the types and may drop undeclared members.
    auto again = ZTAccountEntity::fromDictionary(member->toDictionary());
    EXPECT_EQ(again->toDictionary(), member->toDictionary());
}

TEST(AccountRecords, LevelProgress)
{
    struct Case {
        const char* json;
        float progress;
    };
    // Progress is (points - low) / (high - low): (150 - 100) / (300 - 100) = 0.25. A third bound
    // changes nothing, and text bounds count as numbers.
    const Case cases[] = {
        {R"({"points": 150, "grade": {"points_range": [100, 300]}})", 0.25f},
        {R"({"points": 100, "grade": {"points_range": [100, 300]}})", 0.0f},
        {R"({"points": 150, "grade": {"points_range": ["100", "300"]}})", 0.25f},
        {R"({"points": 150, "grade": {"points_range": [100, 300, 900]}})", 0.25f},
        // Outside its level the bar is empty or full.
        {R"({"points": 50, "grade": {"points_range": [100, 300]}})", 0.0f},
        {R"({"points": 400, "grade": {"points_range": [100, 300]}})", 1.0f},
        // No usable range: an empty bar, or full once the range is reached.
        {R"({"points": 150})", 0.0f},
        {R"({"points": 150, "grade": {}})", 0.0f},
        {R"({"points": 150, "grade": {"points_range": [100]}})", 0.0f},
        {R"({"points": 150, "grade": {"points_range": [100, 100]}})", 1.0f},
        {R"({"points": 50, "grade": {"points_range": [100, 100]}})", 0.0f},
        {R"({"points": 150, "grade": {"points_range": [300, 100]}})", 0.0f},
        {R"({"points": 150, "grade": {"points_range": [{}, null]}})", 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(ZTAccountEntity::fromDictionary(Json::parse(c.json))->getProgress(), c.progress) << c.json;
}

TEST(AccountRecords, IsCurrentAccount)
{
    struct Case {
        const char* member;
        std::optional<std::string> signedIn;
        bool own;
    };
    // Ids are compared as whole texts, so the number 20001 matches once read but "20001 " with its
    // trailing blank does not. Two missing or two empty ids never make a match.
    const Case cases[] = {
        {R"({"id": "20001"})", "20001", true},
        {R"({"id": 20001})", "20001", true},
        {R"({"id": "20002"})", "20001", false},
        {R"({"id": "20001"})", std::nullopt, false},
        {R"({})", "20001", false},
        {R"({"id": null})", "20001", false},
        {R"({})", std::nullopt, false},
        {R"({"id": ""})", "", false},
        {R"({"id": "20001"})", "", false},
        {R"({"id": "20001 "})", "20001", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " / " + c.signedIn.value_or("(nobody)"));
        auto member = ZTAccountEntity::fromDictionary(Json::parse(c.member));
        EXPECT_EQ(member->isCurrentAccount(c.signedIn), c.own);
        // The overload without an argument asks this source, so it must be bound before the call
        // below. The lambda refers to the current row of the local table.
        entity::setBoundMemberIdSource([&] { return c.signedIn; });
        EXPECT_EQ(member->isCurrentAccount(), c.own);
    }
    // Clears the lambda before the table it refers to goes out of scope. With no source bound,
    // even a member with a valid id is not the current account.
    entity::setBoundMemberIdSource(nullptr);
    EXPECT_FALSE(ZTAccountEntity::fromDictionary(Json::parse(R"({"id": "20001"})"))->isCurrentAccount());
}

TEST(AccountRecords, LevelColours)
{
    // The rows sit on both edges of each colour band: up to 3, 4 to 6, 7 to 9, 10 to 12, 13 to 15,
    // and 16 upwards. Levels below zero share the first band.
    const std::pair<int, const char*> cases[] = {
        {-2, "d8d984"}, {0, "d8d984"}, {3, "d8d984"}, {4, "88d598"}, {6, "88d598"},
        {7, "6bc9cc"}, {9, "6bc9cc"}, {10, "dd96d9"}, {12, "dd96d9"}, {13, "f7943d"},
        {15, "f7943d"}, {16, "ffce04"}, {99, "ffce04"},
    };
    for (const auto& [level, hex] : cases) {
        ZTGradeEntity grade;
        grade.level = level;
        EXPECT_EQ(grade.levelColorHex(), hex) << level;
        EXPECT_TRUE(grade.levelColor() == ui::Color::hex(std::string_view(hex), 1.0)) << level;
    }
}

} // namespace
