/*
 * Checks goods, store categories, goods lists and the shopping cart as they are read from replies.
 * Most tests parse a literal and look at how loosely typed values, missing members and wrongly
 * shaped ones end up in the fields. Some also write the record out again, to show that the key
 * names and the raw audio member survive.
 */
#include "app/service/entity/Money.h"
#include "app/service/entity/ZTGoodsMoreEntity.h"
#include "app/service/entity/ZTGoodsRecomEntity.h"
#include "app/service/entity/ZTShoppingCartEntity.h"

#include "platform/foundation/JsonFull.h"

#include <gtest/gtest.h>

using fnd::Json;

namespace {

std::shared_ptr<ZTInnerGoodsEntity> goods(const char* json) { return ZTInnerGoodsEntity::fromDictionary(Json::parse(json)); }

TEST(GoodsRecords, OwnStoreGoodsWithStyles)
{
    // The id is a number and market_price a text, yet they must read as the text "55" and the
    // number 29.9. The style with num 0 must stay in the list.
    auto item = goods(R"({"id": 55, "platform": 2, "price": 19.9, "market_price": "29.9",
        "is_favored": 1, "stat": {"avg_score": 4.5, "comment_count": 2},
        "styles": [{"name": "红", "style_index": 0, "num": 5, "price": 19.9},
                   {"name": "蓝", "style_index": 1, "num": 0, "max_discount": 2.5},
                   {"name": "绿", "style_index": 2, "is_secbuy": true}]})");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->id, "55");
    EXPECT_EQ(item->platform, 2);
    ASSERT_EQ(item->styles.size(), 3u);
    EXPECT_EQ(item->styles[0]->name, "红");
    EXPECT_EQ(item->styles[1]->name, "蓝");
    EXPECT_EQ(item->styles[2]->style_index, 2);
    EXPECT_TRUE(item->styles[2]->is_secbuy);
    EXPECT_FLOAT_EQ(item->styles[1]->max_discount, 2.5f);
    EXPECT_EQ(item->price, 19.9f);
    EXPECT_EQ(item->market_price, 29.9f);
    // The float nearest to 19.9 lies slightly below it, at about 19.8999996, so cutting off 100
    // times that value would give 1989. The expected 1990 needs rounding.
    EXPECT_EQ(entity::toFen(item->price), 1990);
    EXPECT_EQ(item->month_sales, 0);
    EXPECT_TRUE(item->is_favored);
    EXPECT_FLOAT_EQ(item->stat->avg_score, 4.5f);

    EXPECT_TRUE(goods(R"({"platform": 1})")->styles.empty());
}

TEST(GoodsRecords, AudioIsKeptAsSent)
{
    auto with = goods(R"({"audio": {"url": "a.mp3", "length": 30}})");
    // The audio is held as raw JSON, and has() tells an absent member from a present one. When
    // absent, it must not appear in the written dictionary either.
    ASSERT_TRUE(with->audio.has());
    EXPECT_EQ(with->audio.value(), Json::parse(R"({"url": "a.mp3", "length": 30})"));
    EXPECT_EQ(with->toDictionary()["audio"], with->audio.value());
    EXPECT_FALSE(goods(R"({"name": "x"})")->audio.has());
    EXPECT_FALSE(goods(R"({"name": "x"})")->toDictionary().contains("audio"));
}

TEST(GoodsRecords, CategoryKeyIsSpelledPostion)
{
    // "postion" is the key in the data itself, for reading and for writing. The usual spelling is
    // ignored and leaves the default 0, so correcting the name here would lose the value.
    auto category = ZTStoreCategoryEntity::fromDictionary(Json::parse(R"({"postion": 3, "id": 8})"));
    EXPECT_EQ(category->postion, 3);
    EXPECT_EQ(category->id, "8");
    auto misspelt = ZTStoreCategoryEntity::fromDictionary(Json::parse(R"({"position": 3})"));
    EXPECT_EQ(misspelt->postion, 0);
    EXPECT_EQ(category->toDictionary()["postion"], 3);
}

TEST(GoodsRecords, ListReplies)
{
    // The total of 40 is taken from the reply and is not the length of the list, which holds just
    // two goods.
    auto more = ZTGoodsMoreEntity::fromDictionary(Json::parse(R"({"code": 0, "total": 40,
        "goods": [{"id": "1"}, {"id": "2"}],
        "navigation": {"name": "服饰", "banner_good": {"id": "9", "platform": 2}},
        "categories": [{"id": "c1", "is_recommend": "1", "image": {"url": "i"}}],
        "category_total": "1"})"));
    ASSERT_TRUE(more);
    EXPECT_EQ(more->total, 40);
    ASSERT_EQ(more->goods.size(), 2u);
    EXPECT_EQ(more->goods[1]->id, "2");
    EXPECT_EQ(more->navigation->banner_good->platform, 2);
    EXPECT_TRUE(more->categories[0]->is_recommend);
    EXPECT_EQ(more->categories[0]->image->url, "i");
    EXPECT_EQ(more->category_total, 1);

    // A refusal with code 3 still carries the cart, and its lines must be read along with the
    // message. The numeric good_id 5 becomes text.
    auto cart = ZTShoppingCartEntity::fromDictionary(Json::parse(R"({"code": 3, "message": "库存不足",
        "shoppingcart": [{"good_id": 5, "num": 2, "style_index": 1, "good": {"id": "5", "name": "杯"}}]})"));
    EXPECT_EQ(cart->code, 3);
    EXPECT_EQ(cart->message, "库存不足");
    ASSERT_EQ(cart->shoppingcart.size(), 1u);
    EXPECT_EQ(cart->shoppingcart[0]->good_id, "5");
    EXPECT_EQ(cart->shoppingcart[0]->good->name, "杯");

    // A text where a list belongs gives an empty list, and the record itself still exists.
    auto guess = ZTGoodsRecomEntity::fromDictionary(Json::parse(R"({"goods": "none"})"));
    EXPECT_TRUE(guess->goods.empty());
}

} // namespace
