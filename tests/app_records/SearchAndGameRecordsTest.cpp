/*
 * Reads search pages, keyword lists and game information from literal JSON and checks how loosely
 * typed values settle into typed fields. Numbers sent as text and text sent as numbers are both
 * accepted, and what is absent ends as null, nullopt or a default. Some tests also write a record
 * back with toDictionary, to check which keys survive.
 */
#include "app/service/entity/ZTGameInfo.h"
#include "app/service/entity/ZTKeyWordsEntity.h"
#include "app/service/entity/ZTSearchRsEntity.h"

#include "platform/foundation/JsonFull.h"

#include <gtest/gtest.h>

using fnd::Json;

namespace {

TEST(SearchRecords, GoodsHitOpensAsGoods)
{
    auto page = ZTSearchRsEntity::fromDictionary(Json::parse(R"({"code": 0, "total": 2, "hits": [
        {"score": 3.25, "index": "mall", "type": "good", "id": "g1",
         "object": {"id": "g1", "name": "紫砂壶", "price": "88.8", "platform": 2, "images": [{"url": "u"}]}},
        {"score": 1, "type": "good", "id": "g2"}]})"));
    ASSERT_EQ(page->hits.size(), 2u);
    EXPECT_FLOAT_EQ(page->hits[0]->score, 3.25f);
    // The hit's object is written back to JSON and read again as goods, so name, price, platform
    // and images all have to survive toDictionary.
    auto goods = ZTInnerGoodsEntity::fromDictionary(page->hits[0]->object->toDictionary());
    EXPECT_EQ(goods->name, "紫砂壶");
    // Exact equality holds because the text "88.8" must give the same float as the literal.
    EXPECT_EQ(goods->price, 88.8f);
    EXPECT_EQ(goods->platform, 2);
    EXPECT_EQ(goods->images[0]->url, "u");
    EXPECT_FALSE(page->hits[1]->object);

    EXPECT_TRUE(ZTSearchRsEntity::fromDictionary(Json::parse(R"({"hits": []})"))->hits.empty());
    EXPECT_TRUE(ZTSearchRsEntity::fromDictionary(Json::parse(R"({"hits": ""})"))->hits.empty());
}

TEST(SearchRecords, HotWordsAndHistoryEntries)
{
    auto words = ZTKeyWordsEntity::fromDictionary(Json::parse(R"({"items": [
        {"id": "k1", "object_type": "good_keyword", "object_id": "茶叶", "score": "12"},
        {"id": "k2", "object_type": "good_keyword", "object_id": 2016}]})"));
    ASSERT_EQ(words->items.size(), 2u);
    EXPECT_EQ(words->items[0]->score, 12);
    // An id sent as the number 2016 is kept as text, so ids compare alike whichever way they were
    // sent.
    EXPECT_EQ(words->items[1]->object_id, "2016");

    ZTKeyWordEntity history;
    history.object_id = "茶杯";
    // The unset id and object_type are left out, while score is a plain number and is written with
    // its default 0.
    EXPECT_EQ(history.toDictionary(), Json::parse(R"({"object_id": "茶杯", "score": 0})"));
}

TEST(GameRecords, GameInformationFromTheFirstDataElement)
{
    const Json reply = Json::parse(R"({"data": [{"download_id": 301, "name": "山海", "version": "1.2",
        "package_size": 85.5, "detail_imgs": ["/a.png", "/b.png"], "detail_img_direction": "1",
        "background_color": "f0f0f0", "extra_key": true}]})");
    auto game = ZTGameInfo::fromDictionary(reply["data"][0]);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->download_id, "301");
    EXPECT_EQ(game->package_size, "85.5");
    EXPECT_EQ(game->detail_imgs.texts(), (std::vector<std::string>{"/a.png", "/b.png"}));
    EXPECT_EQ(game->detail_img_direction, 1);
    EXPECT_EQ(game->background_color, "f0f0f0");
    EXPECT_EQ(game->summary, std::nullopt);
    // Keys the record doesn't know are dropped on reading, so they can't come back out.
    EXPECT_FALSE(game->toDictionary().contains("extra_key"));
    // The array itself is not a game: fromDictionary returns null unless it gets the element
    // inside.
    EXPECT_EQ(ZTGameInfo::fromDictionary(reply["data"]), nullptr);
}

} // namespace
