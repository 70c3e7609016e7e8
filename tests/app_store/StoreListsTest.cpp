// Store home, a category's goods and the guess-you-like list: requests as
// the sandbox receives them and replies as records.
#include "app/service/entity/ZTActivityEntity.h"
#include "app/service/entity/ZTGoodsCategoryEntity.h"
#include "app/service/entity/ZTGoodsMoreEntity.h"
#include "app/service/entity/ZTGoodsRecomEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTStoreCategoryDetailEntity.h"
#include "app/service/entity/ZTStoreCategoryEntity.h"
#include "app/service/entity/ZTStoreHomeEntity.h"
#include "app/service/entity/Money.h"
#include "tests/app_store/StoreTestSupport.h"

namespace {

using namespace storetest;
using Client = ZTStoreClient;

// Built on StoreTest and not on the stack fixture of the home tests: no store screen is hosted,
// and the client is called directly with callbacks.
class StoreListsTest : public StoreTest {};

TEST_F(StoreListsTest, RequestsCarryOnlyTheParametersThatAreSet)
{
    // Each row names a call, the method and path it must use and the parameters the sandbox must
    // receive. The callback f is wrapped for success and for failure alike, so a row is not tied
    // to one outcome.
    checkRequests({
        {"store home",
         [](auto f) { Client::requestForGetStoreHomeInfo(finishing<ZTStoreHomeEntity>(f), finishingFailure(f)); },
         "GET", "apppage/mall", {}, false},
        {"every goods list parameter",
         [](auto f) {
             // With everything set, the flag travels as "1" and the numbers as text; the sort
             // constant's wire value is spelled out, so changing it shows up here.
             Client::requestForGetGoodsListWithNavigationId("n1", true, std::string("c11"), 10, 10,
                                                            std::string(Client::kSortPriceAsc),
                                                            finishing<ZTGoodsMoreEntity>(f), finishingFailure(f));
         },
         "GET", "mall/goods",
         {{"navigation_id", "n1"}, {"contain_categories", "1"}, {"category_id", "c11"}, {"skip", "10"},
          {"limit", "10"}, {"sort", "price_asc"}},
         true},
        {"first page without category, limit or sort",
         [](auto f) {
             // False, an empty optional and zero all mean "not set": of six arguments only the
             // navigation id is sent. The server therefore never sees a skip or limit of 0 from
             // this call.
             Client::requestForGetGoodsListWithNavigationId("n2", false, std::nullopt, 0, 0, std::nullopt,
                                                            finishing<ZTGoodsMoreEntity>(f), finishingFailure(f));
         },
         "GET", "mall/goods", {{"navigation_id", "n2"}}, true},
        {"guess-you-like first page with no limit",
         [](auto f) {
             // Both numbers are zero, so no parameter is left to send.
             Client::requestForGetGoodsListUserLikeWithSkip(0, 0, finishing<ZTGoodsRecomEntity>(f),
                                                            finishingFailure(f));
         },
         "GET", "mall/guess_like_goods", {}, false},
        {"guess-you-like next page",
         [](auto f) {
             Client::requestForGetGoodsListUserLikeWithSkip(10, 10, finishing<ZTGoodsRecomEntity>(f),
                                                            finishingFailure(f));
         },
         "GET", "mall/guess_like_goods", {{"skip", "10"}, {"limit", "10"}}, false},
    });
    // A call without parameters sends no query at all.
    auto home = got<ZTStoreHomeEntity>();
    Client::requestForGetStoreHomeInfo(onRecord(home), onError(home));
    wait(home);
    // Looks at the raw query text, where even an empty parameter name would show.
    EXPECT_EQ(lastRequest("apppage/mall").query, "");
}

TEST_F(StoreListsTest, StoreHomeMapsCategorySectionsBannersAndTheFlashSale)
{
    // The holder is shared with both callbacks, which count successes and failures and keep the
    // record; wait() comes before any of these is read.
    auto home = got<ZTStoreHomeEntity>();
    Client::requestForGetStoreHomeInfo(onRecord(home), onError(home));
    wait(home);
    ASSERT_EQ(home->successes, 1);
    const auto& r = home->record;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->code, 0);

    // Sizes are asserted before indexing, and pointers before they are followed, so a shortened
    // reply fails the test instead of crashing it.
    ASSERT_EQ(r->navigation_details.size(), 3u);
    const auto& first = r->navigation_details[0];
    ASSERT_NE(first->navigation, nullptr);
    EXPECT_EQ(first->navigation->name, "数码潮品");
    EXPECT_EQ(first->navigation->postion, 1);
    EXPECT_EQ(first->navigation_id, "n1");
    // The total counts the whole category, while the section brings only four of its goods. The
    // same 21 comes back as the total of the goods list for n1.
    EXPECT_EQ(first->total, 21);
    EXPECT_EQ(first->goods.size(), 4u);
    ASSERT_NE(first->navigation->banner_good, nullptr);
    EXPECT_EQ(first->navigation->banner_good->id, "g1001");
    EXPECT_EQ(r->navigation_details[2]->navigation->name, "居家生活");

    ASSERT_EQ(r->ad_recommends.size(), 3u);
    ASSERT_NE(r->ad_recommends[0]->object, nullptr);
    EXPECT_EQ(r->ad_recommends[0]->object_type, "good");
    EXPECT_EQ(r->ad_recommends[0]->object->id, "g1005");
    EXPECT_EQ(r->ad_recommends[0]->object->platform, 2);
    EXPECT_EQ(r->good_topic_recommends.size(), 2u);

    ASSERT_NE(r->activity, nullptr);
    EXPECT_EQ(r->activity->status, 1);
    EXPECT_EQ(r->activity->goods.size(), 2u);
    EXPECT_EQ(r->activity->user_secbuy_infos.size(), 3u);
    // Both times are optional and must be present before they are dereferenced below.
    ASSERT_TRUE(r->activity->start_time && r->activity->end_time);
    // Compared as the reply's own values, without parsing them into times.
    EXPECT_LT(*r->activity->start_time, *r->activity->end_time);
}

// Category n1 has 21 goods, so with pages of ten the first is full and the one at skip 20 holds a
// single item. The chooser comes only with the flag.
TEST_F(StoreListsTest, GoodsListsSortPageAndCarryTheCategoryChooser)
{
    auto list = got<ZTGoodsMoreEntity>();
    Client::requestForGetGoodsListWithNavigationId("n1", true, std::nullopt, 0, 10, std::string(Client::kSortPriceAsc),
                                                   onRecord(list), onError(list));
    wait(list);
    ASSERT_NE(list->record, nullptr);
    // A reference into the record, valid for the whole test because the holder keeps the record
    // alive; the check across pages further down still uses it.
    const auto& page = *list->record;
    EXPECT_EQ(page.total, 21);
    ASSERT_EQ(page.goods.size(), 10u);
    // Compares neighbours from the second item on, with prices converted to fen; equal prices are
    // allowed.
    for (std::size_t i = 1; i < page.goods.size(); ++i)
        EXPECT_LE(entity::toFen(page.goods[i - 1]->price), entity::toFen(page.goods[i]->price));
    ASSERT_NE(page.navigation, nullptr);
    EXPECT_EQ(page.navigation->id, "n1");
    ASSERT_EQ(page.categories.size(), 3u);
    EXPECT_EQ(page.category_total, 3);
    EXPECT_EQ(page.categories[1]->name, "耳机音箱");
    EXPECT_EQ(page.categories[1]->navigation_id, "n1");

    // The last page holds the rest; a sub-category narrows the list and,
    // without the flag, brings no chooser.
    auto rest = got<ZTGoodsMoreEntity>();
    // 21 - 20 leaves one item, although ten are asked for.
    Client::requestForGetGoodsListWithNavigationId("n1", true, std::nullopt, 20, 10, std::string(Client::kSortPriceAsc),
                                                   onRecord(rest), onError(rest));
    wait(rest);
    ASSERT_NE(rest->record, nullptr);
    ASSERT_EQ(rest->record->goods.size(), 1u);
    // The order must hold over the whole list and not just within a page: the dearest item of the
    // first page may not cost more than the last page's.
    EXPECT_LE(entity::toFen(page.goods.back()->price), entity::toFen(rest->record->goods.front()->price));

    auto sub = got<ZTGoodsMoreEntity>();
    Client::requestForGetGoodsListWithNavigationId("n1", false, std::string("c12"), 0, 10,
                                                   std::string(Client::kSortMonthSalesDesc), onRecord(sub),
                                                   onError(sub));
    wait(sub);
    ASSERT_NE(sub->record, nullptr);
    // Category c12 has fewer goods than the limit, so one page shows them all and the loop below
    // checks every one.
    ASSERT_EQ(sub->record->goods.size(), 4u);
    for (const auto& g : sub->record->goods)
        EXPECT_EQ(g->category_id, "c12");
    EXPECT_GE(sub->record->goods[0]->month_sales, sub->record->goods[1]->month_sales);
    EXPECT_TRUE(sub->record->categories.empty());

    // An unknown category still reaches success; the record tells why.
    auto unknown = got<ZTGoodsMoreEntity>();
    Client::requestForGetGoodsListWithNavigationId("n404", false, std::nullopt, 0, 10, std::nullopt,
                                                   onRecord(unknown), onError(unknown));
    wait(unknown);
    // The server's refusal arrives in the record's code, here 404, and not through the failure
    // callback. Callers have to look at the code before using the goods.
    EXPECT_EQ(unknown->successes, 1);
    ASSERT_NE(unknown->record, nullptr);
    EXPECT_EQ(unknown->record->code, 404);
    EXPECT_EQ(unknown->record->message, "商品分类不存在");
    EXPECT_TRUE(unknown->record->goods.empty());
}

TEST_F(StoreListsTest, GuessYouLikeListsTheBestSellersFirst)
{
    auto like = got<ZTGoodsRecomEntity>();
    Client::requestForGetGoodsListUserLikeWithSkip(0, 10, onRecord(like), onError(like));
    wait(like);
    ASSERT_NE(like->record, nullptr);
    // The total speaks for all 36 goods on offer, the list only for the page of ten.
    EXPECT_EQ(like->record->total, 36);
    ASSERT_EQ(like->record->goods.size(), 10u);
    // Best sellers first means monthly sales never rise from one item to the next; ties pass.
    for (std::size_t i = 1; i < like->record->goods.size(); ++i)
        EXPECT_GE(like->record->goods[i - 1]->month_sales, like->record->goods[i]->month_sales);
}

TEST_F(StoreListsTest, RepliesThatDoNotFitStillReachTheRightCallback)
{
    // A home without sections: the other fields map as sent.
    answer("GET", "apppage/mall",
           sandbox::Reply::json(sandbox::Json{{"code", 0}, {"message", "ok"}, {"activity", {{"id", "a9"}}}}));
    // The replaced reply has no navigation_details key. The missing list must come out empty,
    // without spoiling the message and the activity sent beside it.
    auto home = got<ZTStoreHomeEntity>();
    Client::requestForGetStoreHomeInfo(onRecord(home), onError(home));
    wait(home);
    ASSERT_NE(home->record, nullptr);
    EXPECT_TRUE(home->record->navigation_details.empty());
    EXPECT_EQ(home->record->message, "ok");
    ASSERT_NE(home->record->activity, nullptr);
    EXPECT_EQ(home->record->activity->id, "a9");

    // Not a dictionary: success with no record.
    answer("GET", "mall/guess_like_goods", sandbox::Reply::json(sandbox::Json::array({1, 2})));
    auto odd = got<ZTGoodsRecomEntity>();
    Client::requestForGetGoodsListUserLikeWithSkip(0, 0, onRecord(odd), onError(odd));
    wait(odd);
    EXPECT_EQ(odd->successes, 1);
    // Success doesn't promise a record: a reply that is an array and no dictionary leaves it null,
    // so callers must check before using it.
    EXPECT_EQ(odd->record, nullptr);

    // A server error reaches failure only.
    answer("GET", "mall/goods", sandbox::Reply::json(sandbox::Json{{"code", 500}}, 500));
    // Here the HTTP status itself is 500, unlike the unknown category, whose error is only a code
    // inside the record. That difference decides between failure and success.
    auto broken = got<ZTGoodsMoreEntity>();
    Client::requestForGetGoodsListWithNavigationId("n1", false, std::nullopt, 0, 10, std::nullopt, onRecord(broken),
                                                   onError(broken));
    wait(broken);
    EXPECT_EQ(broken->successes, 0);
    EXPECT_EQ(broken->failures, 1);
    // The loading indicator must be gone after a failure as well, or it would stay over the
    // screen.
    EXPECT_FALSE(showsIndicator());
}

} // namespace
