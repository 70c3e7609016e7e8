/*
 * Reads message pages from JSON and checks the nested records that hang off each message: its
 * sender and a context whose contents vary from message to message. Pages without a message list
 * are covered too.
 */
#include "app/service/entity/ZTMyMessageEntity.h"

#include "platform/foundation/JsonFull.h"

#include <gtest/gtest.h>

using fnd::Json;

namespace {

TEST(MessageRecords, MessagePageWithContexts)
{
    // Ids come both as numbers and as texts and must end up as text, while subtype "7" and amount
    // "20" go the other way. Each message fills different parts of its context.
    auto page = ZTMyMessageEntity::fromDictionary(Json::parse(R"({"code": 0, "message": "", "total": 31,
        "messages": [
            {"id": 501, "subtype": 3, "status": 0, "sender": {"id": "8", "nick": "乙"},
             "context": {"topic": {"id": "t"}, "post": {"id": "p", "floor": 4}}},
            {"id": "502", "subtype": "7", "status": 1,
             "context": {"grade": {"level": 5}, "amount": "20", "good_id": 66,
                         "good": {"id": "66"}, "users": [{"nick": "甲"}, {"nick": "丙"}]}},
            {"id": "503"}]})"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->total, 31);
    EXPECT_EQ(page->message, "");
    ASSERT_EQ(page->messages.size(), 3u);
    const auto& first = page->messages[0];
    EXPECT_EQ(first->id, "501");
    EXPECT_EQ(first->sender->nick, "乙");
    // getFloor() builds the display text from the number 4 in the JSON.
    EXPECT_EQ(first->context->post->getFloor(), "4楼");
    const auto& second = page->messages[1];
    EXPECT_EQ(second->subtype, 7);
    EXPECT_EQ(second->status, 1);
    EXPECT_EQ(second->context->grade->level, 5);
    EXPECT_EQ(second->context->amount, 20);
    EXPECT_EQ(second->context->good_id, "66");
    ASSERT_EQ(second->context->users.size(), 2u);
    EXPECT_EQ(second->context->users[1]->nick, "丙");
    // A message that brings only an id keeps null pointers here, so readers must check them before
    // use.
    EXPECT_FALSE(page->messages[2]->context);
    EXPECT_FALSE(page->messages[2]->sender);
}

TEST(MessageRecords, ReplyWithoutMessagesHasNoList)
{
    auto page = ZTMyMessageEntity::fromDictionary(Json::parse(R"({"code": 401, "message": "请登录"})"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->messages.empty());
    EXPECT_EQ(page->code, 401);
    EXPECT_EQ(page->message, "请登录");
    // The empty list is left out on writing instead of appearing as [].
    EXPECT_FALSE(page->toDictionary().contains("messages"));
}

} // namespace
