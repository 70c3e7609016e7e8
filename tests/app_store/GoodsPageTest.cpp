// Goods pages, comments, experience reports, favourites, flash sales, shake
// and coupons: requests as the sandbox receives them, replies as records, and
// refused changes that leave everything as it was.
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTActivityDetailEntity.h"
#include "app/service/entity/ZTActivityEntity.h"
#include "app/service/entity/ZTCollectedGoodsEntity.h"
#include "app/service/entity/ZTCouponDetailEntity.h"
#include "app/service/entity/ZTCouponEntity.h"
#include "app/service/entity/ZTCouponsEntity.h"
#include "app/service/entity/ZTGoodsCommentEntity.h"
#include "app/service/entity/ZTGoodsCommentsEntity.h"
#include "app/service/entity/ZTGoodsFavorEntity.h"
#include "app/service/entity/ZTGoodsFavorReturnEntity.h"
#include "app/service/entity/ZTGoodsStat.h"
#include "app/service/entity/ZTGoodsStyleEntity.h"
#include "app/service/entity/ZTGoodsTopicsEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTLuckyUserEntity.h"
#include "app/service/entity/ZTShoppingCartEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/service/entity/ZTTopicInfoEntity.h"
#include "app/service/entity/Money.h"
#include "tests/app_store/StoreTestSupport.h"

#include <set>

namespace {

using namespace storetest;
using Client = ZTStoreClient;
using Text = std::optional<std::string>;

// Fixture whose helpers send one request through the static client, wait for its callback and hand
// back what arrived. Each call asks again, so a test can compare the state before and after a
// change. The pointer helpers return null when no record came, so a test checks the pointer before
// it reads fields.
class GoodsPageTest : public StoreTest {
protected:
    // Returns the goods record, or null when the reply succeeded without one. A request that fails
    // is noted by the EXPECT, which does not stop the test, so null alone does not tell the two
    // apart.
    std::shared_ptr<ZTInnerGoodsEntity> goodsInfo(const std::string& id)
    {
        auto g = got<ZTInnerGoodsEntity>();
        Client::requestForGetGoodsInfoWithGoodsId(id, onRecord(g), onError(g));
        // The void lambda gives wait a function without a return value to run in: a fatal gtest
        // assertion expands to a plain return, which does not compile in a function that returns a
        // pointer.
        [&] { wait(g); }();
        EXPECT_EQ(g->successes, 1);
        return g->record;
    }
    // Asks for one page of at most ten comments. lastSort is the create_time of the last comment
    // already shown, and nullopt asks for the first page. Success is not checked here, so callers
    // test the pointer.
    std::shared_ptr<ZTGoodsCommentsEntity> comments(const std::string& id, bool scored, const Text& lastSort)
    {
        auto g = got<ZTGoodsCommentsEntity>();
        // Limit 10 and skip 0 are fixed, so with 14 comments the first page holds 10 and the page
        // after its last comment holds 4.
        Client::requestForGetGoodsCommentWithGoodsID(id, scored, 10, 0, lastSort, onRecord(g), onError(g));
        [&] { wait(g); }();
        return g->record;
    }
    // The limit of 20 leaves room for the largest list these tests build, 12 sample favourites
    // plus one, so the size of the list is the full count.
    std::shared_ptr<ZTCollectedGoodsEntity> favourites()
    {
        auto g = got<ZTCollectedGoodsEntity>();
        // Every favourite of the member in one page.
        Client::requestForGetUserCollectedGoodsWithSkip(0, 20, onRecord(g), onError(g));
        [&] { wait(g); }();
        return g->record;
    }
    // Collects the ids of one coupon tab as a set, so comparisons ignore the order of the reply.
    // Ids that repeat would collapse into one entry, and a coupon without an id appears as an
    // empty string.
    std::set<std::string> couponIds(std::string_view type)
    {
        auto g = got<ZTCouponsEntity>();
        // Limit comes before skip here, the reverse of the favourites call, where skip is the
        // first number.
        Client::requestForGetCouponsWithType(type, 20, 0, onRecord(g), onError(g));
        [&] { wait(g); }();
        std::set<std::string> ids;
        // Without a record the set stays empty, so a comparison with expected ids fails instead of
        // reading through null.
        if (g->record)
            for (const auto& c : g->record->coupons)
                ids.insert(c->id.value_or(""));
        return ids;
    }
};

// Table of calls against the HTTP method, path and exact parameters expected for each. The rule
// most rows show is that a zero number, a false flag or an absent text is left out of the request.
// The rows that break it are the report list, which sends limit 0, and the cart calls, which send
// 0 as a real value.
TEST_F(GoodsPageTest, RequestsCarryOnlyTheParametersThatAreSet)
{
    // Shared by the rows that page by the last item. They capture it by reference, so it has to
    // outlive checkRequests.
    const std::string lastSort = "2026-12-01 17:03:57.000";
    // Serialised once, so the call and the expected parameter use the very same text.
    const std::string deleted = fnd::Json::array({"g1002,1", "g3001,0"}).dump();
    // A row holds a name, a lambda that makes the call and signals its end through f, the method,
    // the path and the parameters. Two rows add a trailing true, for calls expected to show the
    // indicator. Both outcomes are wired to f, so a row also ends when its request fails.
    checkRequests({
        {"goods record",
         [](auto f) {
             Client::requestForGetGoodsInfoWithGoodsId("g1001", finishing<ZTInnerGoodsEntity>(f), finishingFailure(f));
         },
         "GET", "mall/good_info", {{"id", "g1001"}}},
        {"first comment page",
         [](auto f) {
             // scored is false and skip is 0, so neither is_scored nor skip appears.
             Client::requestForGetGoodsCommentWithGoodsID("g1001", false, 10, 0, std::nullopt,
                                                          finishing<ZTGoodsCommentsEntity>(f), finishingFailure(f));
         },
         "GET", "mall/good_comments", {{"good_id", "g1001"}, {"limit", "10"}}},
        {"comments after the last shown: no skip",
         [&](auto f) {
             // A skip of 20 is passed on purpose: once last_sort is given it replaces the skip,
             // and sending both would move the page twice. The limit of 0 is dropped too.
             Client::requestForGetGoodsCommentWithGoodsID("g1001", true, 0, 20, lastSort,
                                                          finishing<ZTGoodsCommentsEntity>(f), finishingFailure(f));
         },
         "GET", "mall/good_comments", {{"good_id", "g1001"}, {"is_scored", "1"}, {"last_sort", lastSort}}},
        {"comments by skip",
         [](auto f) {
             // The same skip of 20 is sent here because no last_sort takes its place.
             Client::requestForGetGoodsCommentWithGoodsID("g1001", false, 0, 20, std::nullopt,
                                                          finishing<ZTGoodsCommentsEntity>(f), finishingFailure(f));
         },
         "GET", "mall/good_comments", {{"good_id", "g1001"}, {"skip", "20"}}},
        {"free comment without a score",
         [](auto f) {
             // A score of 0 means the comment carries no stars, so the parameter is left out and
             // not sent as "0".
             Client::requestForPostCommentWithGoodsID("g2004", "茶饼压得很紧实", 0, finishing<ZTGoodsCommentEntity>(f),
                                                      finishingFailure(f));
         },
         "POST", "mall/comment_good", {{"good_id", "g2004"}, {"content", "茶饼压得很紧实"}}},
        {"comment with stars",
         [](auto f) {
             Client::requestForPostCommentWithGoodsID("g2004", "花香明显", 4, finishing<ZTGoodsCommentEntity>(f),
                                                      finishingFailure(f));
         },
         "POST", "mall/comment_good", {{"good_id", "g2004"}, {"content", "花香明显"}, {"score", "4"}}},
        {"report section of a goods page",
         [](auto f) {
             Client::requestForGetGoodsTopicWithGoodsID("g1001", 10, 0, std::nullopt, finishing<ZTGoodsTopicsEntity>(f),
                                                        finishingFailure(f));
         },
         "GET", "mall/good_topics", {{"good_id", "g1001"}, {"limit", "10"}}},
        {"report section without a limit",
         [](auto f) {
             // With a limit of 0 this call sends no limit at all, unlike the report list call,
             // which sends "0".
             Client::requestForGetGoodsTopicWithGoodsID("g1001", 0, 10, std::nullopt, finishing<ZTGoodsTopicsEntity>(f),
                                                        finishingFailure(f));
         },
         "GET", "mall/good_topics", {{"good_id", "g1001"}, {"skip", "10"}}},
        {"report list: the limit always, with the indicator",
         [](auto f) {
             // Only the limit is sent when it is 0. The zero skip and the zero fourth argument,
             // which becomes is_cloud, are still dropped.
             Client::requestForGetCloudBuyExpericeTopicWithGoods_id("g1001", 0, 0, 0, std::nullopt,
                                                                    finishing<ZTGoodsTopicsEntity>(f),
                                                                    finishingFailure(f));
         },
         "GET", "mall/good_topics", {{"good_id", "g1001"}, {"limit", "0"}}, true},
        {"report list after the last shown",
         [&](auto f) {
             // The skip of 5 gives way to last_sort, as it does for comments, and the fourth
             // argument 1 becomes is_cloud.
             Client::requestForGetCloudBuyExpericeTopicWithGoods_id("cg01", 10, 5, 1, lastSort,
                                                                    finishing<ZTGoodsTopicsEntity>(f),
                                                                    finishingFailure(f));
         },
         "GET", "mall/good_topics",
         {{"good_id", "cg01"}, {"limit", "10"}, {"last_sort", lastSort}, {"is_cloud", "1"}}, true},
        {"favour",
         [](auto f) {
             Client::requestForFavorGoodsWithGoodsID("g1002", finishing<ZTGoodsFavorReturnEntity>(f),
                                                     finishingFailure(f));
         },
         "POST", "mall/favor_good", {{"good_id", "g1002"}}},
        {"unfavour one",
         [](auto f) {
             // Removing one favourite uses the same path and the same plural good_ids parameter as
             // removing several.
             Client::requestForUnFavorGoodsWithGoodsID("g1002", finishing<ZTGoodsFavorReturnEntity>(f),
                                                       finishingFailure(f));
         },
         "POST", "mall/unfavor_goods", {{"good_ids", "g1002"}}},
        {"favourites page",
         [](auto f) {
             // Skip is the first number and limit the second, so (0, 10) becomes limit=10 with no
             // skip.
             Client::requestForGetUserCollectedGoodsWithSkip(0, 10, finishing<ZTCollectedGoodsEntity>(f),
                                                             finishingFailure(f));
         },
         "GET", "mall/favored_goods", {{"limit", "10"}}},
        {"remove favourites",
         [](auto f) {
             // The caller joins the ids with commas, and the client passes the text on unchanged.
             Client::requestForUnCollectedGoodsWithGoodsID("g1003,g1005", finishing<ZTGoodsFavorReturnEntity>(f),
                                                           finishingFailure(f));
         },
         "POST", "mall/unfavor_goods", {{"good_ids", "g1003,g1005"}}},
        {"flash sales",
         [](auto f) { Client::requestForGetActivityDetail(finishing<ZTActivityDetailEntity>(f), finishingFailure(f)); },
         "GET", "mall/recent_activities", {}},
        {"shake",
         [](auto f) { Client::requestForRockGoods(finishing<ZTInnerGoodsEntity>(f), finishingFailure(f)); }, "GET",
         "mall/rock_good", {}},
        {"cart",
         [](auto f) {
             Client::requestForGetShoppingCartDetail(finishing<ZTShoppingCartEntity>(f), finishingFailure(f));
         },
         "GET", "mall/shoppingcart_info", {}},
        {"add to cart with quantity and style 0",
         [](auto f) {
             // Zeros must reach the server here: style indexes start at 0, so leaving out
             // style_index would lose the choice of the first style.
             Client::requestForAddGoodsToShoppingCartWithGoodsID("g1002", 0, 0, finishing<ZTShoppingCartEntity>(f),
                                                                 finishingFailure(f));
         },
         "POST", "mall/shoppingcart_add_good", {{"good_id", "g1002"}, {"num", "0"}, {"style_index", "0"}}},
        {"edit a cart line",
         [](auto f) {
             // The success callback of this call takes an argument that the row has no use for, so
             // a small lambda drops it and signals the end.
             Client::requestForEditFromShoppingCart(
                 "g1002", 2, 1, [f](auto) { f(); }, finishingFailure(f));
         },
         "POST", "mall/shoppingcart_edit", {{"good_id", "g1002"}, {"num", "2"}, {"style_index", "1"}}},
        {"delete cart lines",
         [&](auto f) { Client::requestForDeleteFromShoppingCart(deleted, finishingDone(f), finishingFailure(f)); },
         "POST", "mall/shoppingcart_delete", {{"good_id_indexes", deleted}}},
        {"delete nothing named",
         [](auto f) { Client::requestForDeleteFromShoppingCart(std::nullopt, finishingDone(f), finishingFailure(f)); },
         "POST", "mall/shoppingcart_delete", {}},
        {"coupons usable now",
         [](auto f) {
             // The tab text is turned into flags. Usable now needs two of them: is_usable=1 and
             // is_used=0.
             Client::requestForGetCouponsWithType(Client::kCouponsCanUse, 10, 0, finishing<ZTCouponsEntity>(f),
                                                  finishingFailure(f));
         },
         "GET", "mall/coupon_list", {{"is_usable", "1"}, {"is_used", "0"}, {"limit", "10"}}},
        {"used coupons, next page",
         [](auto f) {
             // A used coupon needs only is_used=1. The second page of ten is asked for with skip
             // 10.
             Client::requestForGetCouponsWithType(Client::kCouponsUsed, 10, 10, finishing<ZTCouponsEntity>(f),
                                                  finishingFailure(f));
         },
         "GET", "mall/coupon_list", {{"is_used", "1"}, {"limit", "10"}, {"skip", "10"}}},
        {"expired coupons",
         [](auto f) {
             // The expired tab also asks for is_used=0, so a coupon that was spent before its end
             // date belongs to the used tab only.
             Client::requestForGetCouponsWithType(Client::kCouponsExpired, 0, 0, finishing<ZTCouponsEntity>(f),
                                                  finishingFailure(f));
         },
         "GET", "mall/coupon_list", {{"is_expired", "1"}, {"is_used", "0"}}},
        {"coupons not used",
         [](auto f) {
             // Not used is wider than usable: it excludes expired and used coupons but sends no
             // is_usable, so coupons that are not valid yet stay in.
             Client::requestForGetCouponsWithType(Client::kCouponsNotUsed, 0, 0, finishing<ZTCouponsEntity>(f),
                                                  finishingFailure(f));
         },
         "GET", "mall/coupon_list", {{"is_expired", "0"}, {"is_used", "0"}}},
        {"another tab text puts no flag",
         [](auto f) {
             // The text has to match one of the client's constants. Any other text, such as this
             // one, still sends the request, but with no flag to narrow the list.
             Client::requestForGetCouponsWithType("CanUse", 0, 0, finishing<ZTCouponsEntity>(f), finishingFailure(f));
         },
         "GET", "mall/coupon_list", {}},
        {"coupon exchange",
         [](auto f) { Client::requestForExchangeCouponsWithValue(5, 1, finishingDone(f), finishingFailure(f)); },
         "POST", "coin/exchange_coupon", {{"value", "5"}, {"number", "1"}}},
        {"coupon exchange without value",
         [](auto f) { Client::requestForExchangeCouponsWithValue(0, 0, finishingDone(f), finishingFailure(f)); },
         "POST", "coin/exchange_coupon", {}},
    });
}

// Compares a platform 2 goods, which has styles and prices of its own, with a platform 1 goods,
// which has no styles but a details_url, and ends with an id that has no record.
TEST_F(GoodsPageTest, GoodsRecordsOfBothPlatforms)
{
    auto own = goodsInfo("g1001");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->platform, 2);
    EXPECT_EQ(own->name, "竹溪定制 快充数据线 1.2米");
    // Prices are compared as whole fen to keep fractions out of the test: 3900 fen is 39.00 yuan.
    EXPECT_EQ(entity::toFen(own->price), 3900);
    // This has to be fatal, because the loop below indexes three styles.
    ASSERT_EQ(own->styles.size(), 3u);
    const char* names[] = {"曜石黑", "月光白", "樱花粉"};
    const int stock[] = {58, 3, 0};
    // The position in the list equals style_index, so an index from the record can be sent to the
    // cart as it is. The last style has a stock of 0 and is still listed.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(own->styles[i]->style_index, i);
        EXPECT_EQ(own->styles[i]->name, names[i]);
        EXPECT_EQ(own->styles[i]->num, stock[i]);
    }
    // A style can carry its own price: 42.00 yuan here against 39.00 for the goods.
    EXPECT_EQ(entity::toFen(own->styles[2]->price), 4200);
    EXPECT_EQ(entity::toFen(own->styles[0]->max_discount), 500);
    EXPECT_TRUE(own->is_secbuy);
    ASSERT_NE(own->stat, nullptr);
    // 14 comments with 13 scores means that one comment has no stars. The comment paging test
    // finds the same two totals.
    EXPECT_EQ(own->stat->comment_count, 14);
    EXPECT_EQ(own->stat->score_count, 13);
    // Audio may be absent, so has() is asked before value(). g1005 below is the case where it is
    // present, as a JSON object.
    EXPECT_FALSE(own->audio.has());
    ASSERT_FALSE(own->images.empty());
    EXPECT_TRUE(own->images[0]->url.has_value());

    auto withAudio = goodsInfo("g1005");
    ASSERT_NE(withAudio, nullptr);
    ASSERT_TRUE(withAudio->audio.has());
    EXPECT_TRUE(withAudio->audio.value().is_object());

    auto outside = goodsInfo("g1004");
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->platform, 1);
    EXPECT_TRUE(outside->styles.empty());
    EXPECT_TRUE(outside->details_url.has_value());

    // No "good" in the reply: success with no record.
    EXPECT_EQ(goodsInfo("g404"), nullptr);
}

// Walks the comment list by its time cursor, then posts a scored comment and checks the list, the
// total and the goods record again. The reads come before the post, since the post raises the
// totals they check.
TEST_F(GoodsPageTest, CommentsPageByTheLastShownAndANewCommentComesFirst)
{
    auto first = comments("g1001", false, std::nullopt);
    ASSERT_NE(first, nullptr);
    // total counts all comments of the goods and not those in the page, so it is 14 while the page
    // holds 10.
    EXPECT_EQ(first->total, 14);
    ASSERT_EQ(first->comments.size(), 10u);
    // The times must fall strictly, newest first. They also serve as the cursor, so two equal
    // times at a page border would leave it unclear where the next page starts.
    for (std::size_t i = 1; i < first->comments.size(); ++i)
        EXPECT_GT(first->comments[i - 1]->create_time, first->comments[i]->create_time);
    ASSERT_NE(first->comments[0]->publisher, nullptr);
    EXPECT_TRUE(first->comments[0]->publisher->nick.has_value());

    // The create_time of the last comment shown is the cursor. Of the 14 comments 10 are shown, so
    // 4 remain.
    auto next = comments("g1001", false, first->comments.back()->create_time);
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->comments.size(), 4u);
    // Strictly earlier, so the comment used as the cursor is not repeated at the top of the next
    // page.
    EXPECT_LT(next->comments[0]->create_time, first->comments.back()->create_time);

    // With the scored filter total follows the filter, 13 instead of 14, and the comment without
    // stars must not turn up with a score of 0.
    auto scored = comments("g1001", true, std::nullopt);
    ASSERT_NE(scored, nullptr);
    EXPECT_EQ(scored->total, 13);
    for (const auto& c : scored->comments)
        EXPECT_GE(c->score, 1);

    auto posted = got<ZTGoodsCommentEntity>();
    Client::requestForPostCommentWithGoodsID("g1001", "第四根了，依旧好用", 5, onRecord(posted), onError(posted));
    wait(posted);
    ASSERT_EQ(posted->successes, 1);
    ASSERT_NE(posted->record, nullptr);
    EXPECT_EQ(posted->record->content, "第四根了，依旧好用");
    EXPECT_EQ(posted->record->score, 5);
    // The list is read again because the earlier page is a snapshot. One new comment makes 14 + 1
    // = 15, and matching ids show that the one on top is the one just posted.
    auto after = comments("g1001", false, std::nullopt);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->total, 15);
    EXPECT_EQ(after->comments[0]->id, posted->record->id);
    // The goods record is asked for again, since is_score turns true for the member only after a
    // comment with stars.
    EXPECT_TRUE(goodsInfo("g1001")->is_score);
}

// Runs each refused comment through the same checks: no success, one failure, the expected code
// and message in the error, and the message shown to the user. The totals are read after the loop,
// so they cover all cases together.
TEST_F(GoodsPageTest, RefusedCommentsAreShownAndAddNothing)
{
    // One refused post. A score of 0 means no stars, which lets the blank content and unknown
    // goods cases fail for their own reason and not for the score. The message is expected both in
    // the error and on screen.
    struct Case {
        const char* name;
        std::string goodsId;
        std::string content;
        int score;
        long code;
        std::string message;
    };
    // The member has already scored g2001.
    const std::vector<Case> cases = {
        {"blank content", "g1001", "   ", 0, 400, "评论内容不能为空"},
        {"score out of range", "g1001", "还行", 6, 400, "评分须为1到5星"},
        {"second score", "g2001", "再评一次", 3, 1, "您已经给这件商品打过分了"},
        {"unknown goods", "g404", "不错", 0, 404, "商品不存在或已下架"},
    };
    // The trace adds the case name to a failure, which would otherwise give only a line shared by
    // all cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto posted = got<ZTGoodsCommentEntity>();
        Client::requestForPostCommentWithGoodsID(c.goodsId, c.content, c.score, onRecord(posted), onError(posted));
        wait(posted);
        EXPECT_EQ(posted->successes, 0);
        EXPECT_EQ(posted->failures, 1);
        expectRefusal(posted->error, c.code, c.message);
        EXPECT_TRUE(showsText(c.message));
    }
    // 14 and 3 are the starting totals of the two goods in the table that exist. One wrongly
    // accepted post would raise one of them.
    EXPECT_EQ(comments("g1001", false, std::nullopt)->total, 14);
    EXPECT_EQ(comments("g2001", false, std::nullopt)->total, 3);
}

// Reads the first page of reports for g1001 and checks that a topic arrives with its goods and its
// creator filled in.
TEST_F(GoodsPageTest, ReportSectionListsTheGoodsTopics)
{
    auto topics = got<ZTGoodsTopicsEntity>();
    Client::requestForGetGoodsTopicWithGoodsID("g1001", 10, 0, std::nullopt, onRecord(topics), onError(topics));
    wait(topics);
    ASSERT_NE(topics->record, nullptr);
    // The first page of the twelve.
    ASSERT_EQ(topics->record->topics.size(), 10u);
    // total covers all twelve reports, while the limit of 10 cuts the page.
    EXPECT_EQ(topics->record->total, 12);
    EXPECT_EQ(topics->record->topics[0]->title, "三款数据线横向对比");
    ASSERT_NE(topics->record->topics[0]->good, nullptr);
    EXPECT_EQ(topics->record->topics[0]->good->id, "g1001");
    ASSERT_NE(topics->record->topics[0]->creator, nullptr);
}

// Follows reports through both clients: the store lists them for a goods, and the community reads,
// creates and deletes them. topic_count in the goods record has to move along with the list, from
// 3 to 4 and back to 3.
TEST_F(GoodsPageTest, ReportsAreTheCommunitysTopicsAboutTheGoods)
{
    // Returns the reports of a goods in reply order. A missing record is noted as a failure and
    // gives an empty list, so callers check the size before they index.
    const auto reports = [&](const std::string& goodsId) {
        auto topics = got<ZTGoodsTopicsEntity>();
        Client::requestForGetGoodsTopicWithGoodsID(goodsId, 10, 0, std::nullopt, onRecord(topics), onError(topics));
        [&] { wait(topics); }();
        EXPECT_NE(topics->record, nullptr);
        std::vector<std::shared_ptr<ZTTopicEntity>> list;
        if (topics->record)
            list = topics->record->topics;
        return list;
    };
    // Reduces the topics to their titles in order, so two lists can be compared by value.
    // Comparing the shared pointers would fail even for equal topics, since every reply builds new
    // objects.
    const auto titles = [](const std::vector<std::shared_ptr<ZTTopicEntity>>& list) {
        std::vector<std::string> out;
        for (const auto& t : list)
            out.push_back(t->title.value_or(""));
        return out;
    };
    // Asks for the goods record afresh on each call. A missing record or stat gives -1, which no
    // real count can equal, so the comparison fails without a null access.
    const auto counted = [&] {
        auto g = goodsInfo("g1005");
        return g && g->stat ? g->stat->topic_count : -1;
    };
    auto earphones = reports("g1005");
    EXPECT_EQ(titles(earphones), (std::vector<std::string>{"通勤降噪实测", "竹韵耳机两周深度体验", "竹韵耳机开箱"}));
    EXPECT_EQ(counted(), 3);
    ASSERT_EQ(earphones.size(), 3u);
    // A reference into earphones, which stays unchanged to the end of the test, so report remains
    // valid through the community calls.
    const auto& report = earphones[1];
    ASSERT_TRUE(report->good && report->group);
    EXPECT_EQ(report->good->id, "g1005");
    EXPECT_EQ(report->group->title, "体验报告");
    EXPECT_EQ(report->images.size(), 5u);
    EXPECT_GT(report->floors, 1);

    // The community reads the same topic, with its goods and floors.
    auto info = got<ZTTopicInfoEntity>();
    // Looks up the same topic by the id the store returned. Equal title, goods and floors show
    // that both clients read one topic and not two copies.
    ZTCommunityClient::requestForGetTopicInfo(report->id, onRecord(info), onError(info));
    wait(info);
    ASSERT_TRUE(info->record && info->record->topic && info->record->topic->good);
    EXPECT_EQ(info->record->topic->title, report->title);
    EXPECT_EQ(info->record->topic->good->id, "g1005");
    EXPECT_EQ(info->record->topic->floors, report->floors);

    // A report written in the community is the goods' newest; deleted, it is gone.
    auto written = got<ZTTopicEntity>();
    // The third argument ties the topic to the goods. The optional arguments around it are left
    // empty, so the goods id alone must bring the topic into the report list.
    ZTCommunityClient::requestForCreateTopic(std::nullopt, std::nullopt, Text("g1005"), std::nullopt, "跑步也不掉的耳机",
                                             "戴着跑了十公里，一次都没掉。", std::nullopt, onRecord(written),
                                             onError(written));
    wait(written);
    ASSERT_TRUE(written->record);
    const auto withWritten = reports("g1005");
    ASSERT_EQ(withWritten.size(), 4u);
    // The ids are compared and not only the size, which proves that the new entry is the topic
    // just written and that it comes first.
    EXPECT_EQ(withWritten.front()->id, written->record->id);
    EXPECT_EQ(counted(), 4);
    auto deleted = got<Nothing>();
    // Deletes by the id from the create reply, so the topic must exist before this step.
    ZTCommunityClient::requestForDeleteTopic(written->record->id.value_or(""), onDone(deleted), onError(deleted));
    wait(deleted);
    // Equal titles in equal order show that only the written topic went away. A count of 3 alone
    // would not tell which one was removed.
    EXPECT_EQ(titles(reports("g1005")), titles(earphones));
    EXPECT_EQ(counted(), 3);
}

// One chain of steps on the same goods: favour, favour again, remove others, remove it. Each step
// relies on the state the one before it left, so the order cannot be changed.
TEST_F(GoodsPageTest, FavourUnfavourAndARefusedFavourThatChangesNothing)
{
    auto favoured = got<ZTGoodsFavorReturnEntity>();
    Client::requestForFavorGoodsWithGoodsID("g2002", onRecord(favoured), onError(favoured));
    wait(favoured);
    ASSERT_EQ(favoured->successes, 1);
    ASSERT_NE(favoured->record, nullptr);
    ASSERT_NE(favoured->record->favor, nullptr);
    EXPECT_EQ(favoured->record->favor->good_id, "g2002");
    // is_favored is read from a fresh goods record, so the change is checked on the server and not
    // only in the reply to the favour call.
    EXPECT_TRUE(goodsInfo("g2002")->is_favored);

    // A second favour of the same goods is refused with code 1. The list read below then has 13
    // entries and not 14, so no duplicate was stored.
    auto again = got<ZTGoodsFavorReturnEntity>();
    Client::requestForFavorGoodsWithGoodsID("g2002", onRecord(again), onError(again));
    wait(again);
    EXPECT_EQ(again->successes, 0);
    expectRefusal(again->error, 1, "您已收藏过该商品");
    EXPECT_TRUE(showsText("您已收藏过该商品"));
    // Newest first, before the member's twelve sample favourites.
    auto list = favourites();
    ASSERT_NE(list, nullptr);
    // 12 sample favourites plus g2002 make 13.
    ASSERT_EQ(list->favors.size(), 13u);
    ASSERT_NE(list->favors[0]->good, nullptr);
    EXPECT_EQ(list->favors[0]->good->name, "武夷山大红袍 礼盒");

    // Removing goods that are not favoured is refused; the favourite stays.
    auto stray = got<ZTGoodsFavorReturnEntity>();
    // Neither id is among the member's favourites, so the whole request is refused with 404 and
    // the count of 13 stands.
    Client::requestForUnCollectedGoodsWithGoodsID("g1003,g1005", onRecord(stray), onError(stray));
    wait(stray);
    expectRefusal(stray->error, 404, "这些商品不在您的收藏中");
    EXPECT_EQ(favourites()->favors.size(), 13u);

    auto removed = got<ZTGoodsFavorReturnEntity>();
    Client::requestForUnFavorGoodsWithGoodsID("g2002", onRecord(removed), onError(removed));
    wait(removed);
    ASSERT_EQ(removed->successes, 1);
    const auto left = favourites();
    ASSERT_EQ(left->favors.size(), 12u);
    // The size of 12 shows that one entry left. The loop shows that it was g2002 and not another.
    for (const auto& favor : left->favors)
        EXPECT_NE(favor->good_id, "g2002");
    EXPECT_FALSE(goodsInfo("g2002")->is_favored);
}

// Checks the three flash sales around the present one, then the shake.
TEST_F(GoodsPageTest, FlashSalesAndShake)
{
    auto sales = got<ZTActivityDetailEntity>();
    Client::requestForGetActivityDetail(onRecord(sales), onError(sales));
    wait(sales);
    ASSERT_NE(sales->record, nullptr);
    // Only an alias: sales owns the record and stays alive for the whole test.
    const auto& r = *sales->record;
    ASSERT_TRUE(r.current_activity && r.next_activity && r.last_activity);
    // The status follows the phase of a sale: 0 before it starts, 1 while it runs, 2 once it is
    // over.
    EXPECT_EQ(r.current_activity->status, 1);
    EXPECT_EQ(r.next_activity->status, 0);
    EXPECT_EQ(r.last_activity->status, 2);
    // The three sales must not overlap: the last one ends before the current one starts, and the
    // next one starts after the current one ends.
    EXPECT_LT(r.last_activity->end_time, r.current_activity->start_time);
    EXPECT_GT(r.next_activity->start_time, r.current_activity->end_time);
    ASSERT_EQ(r.current_activity->user_secbuy_infos.size(), 3u);
    const auto& buyer = r.current_activity->user_secbuy_infos[0];
    EXPECT_EQ(buyer->nick, "兰亭小筑");
    EXPECT_EQ(buyer->style_name, "曜石黑");
    EXPECT_EQ(buyer->num, 2);
    // A sale that has not started has no buyers yet, though its goods are already listed.
    EXPECT_TRUE(r.next_activity->user_secbuy_infos.empty());
    EXPECT_EQ(r.next_activity->goods.size(), 2u);

    // Two shakes bring two different goods.
    std::set<std::string> shaken;
    // The ids go into a set, so the same goods twice would leave a size of 1 and fail the check
    // below.
    for (int i = 0; i < 2; ++i) {
        auto g = got<ZTInnerGoodsEntity>();
        Client::requestForRockGoods(onRecord(g), onError(g));
        wait(g);
        ASSERT_NE(g->record, nullptr);
        shaken.insert(g->record->id.value_or(""));
    }
    EXPECT_EQ(shaken.size(), 2u);
}

// Checks how the sample coupons fall into the tabs, then exchanges acorns for a coupon, once with
// enough of them and once without. The tabs are compared first, because the exchange adds a usable
// coupon.
TEST_F(GoodsPageTest, CouponTabsAndTheExchangeOfAcorns)
{
    const std::set<std::string> usable{"cp01", "cp05", "cp06", "cp08", "cp09", "cp10",
                                       "cp11", "cp12", "cp13", "cp14", "cp15"};
    // Not used holds the 11 usable coupons and cp04, 12 in all. With 2 used and 2 expired this
    // accounts for the sample ids cp01 to cp16.
    std::set<std::string> notUsed = usable;
    notUsed.insert("cp04"); // not valid yet
    EXPECT_EQ(couponIds(Client::kCouponsCanUse), usable);
    EXPECT_EQ(couponIds(Client::kCouponsUsed), (std::set<std::string>{"cp02", "cp07"}));
    EXPECT_EQ(couponIds(Client::kCouponsExpired), (std::set<std::string>{"cp03", "cp16"}));
    EXPECT_EQ(couponIds(Client::kCouponsNotUsed), notUsed);

    // 1800 acorns: a 5-yuan coupon costs 50.
    auto exchanged = got<Nothing>();
    // The arguments are value and number. Fifty acorns for 5 yuan is ten per yuan, so 1800 - 50
    // leaves 1750.
    Client::requestForExchangeCouponsWithValue(5, 1, onDone(exchanged), onError(exchanged));
    wait(exchanged);
    EXPECT_EQ(exchanged->successes, 1);
    // One coupon was bought, so the tab grows from 11 to 12.
    EXPECT_EQ(couponIds(Client::kCouponsCanUse).size(), usable.size() + 1);
    // Looks into the sandbox's own state, since the exchange call hands back no record with the
    // new balance.
    server->withState([](sandbox::Json& s) { EXPECT_EQ(s["store"]["coins"], 1750); });

    // Two 10-yuan coupons would cost 200 of the 150 left.
    server->withState([](sandbox::Json& s) { s["store"]["coins"] = 150; });
    auto tooDear = got<Nothing>();
    // Two coupons of 10 yuan cost 2 x 10 x 10 = 200 acorns, more than the 150 set above. The price
    // of the whole order counts: a single one at 100 would have been within the balance.
    Client::requestForExchangeCouponsWithValue(10, 2, onDone(tooDear), onError(tooDear));
    wait(tooDear);
    EXPECT_EQ(tooDear->successes, 0);
    expectRefusal(tooDear->error, 2, "橡果不足，兑换需要200橡果");
    EXPECT_TRUE(showsText("橡果不足，兑换需要200橡果"));
    // Still 12: the refused order gives nothing, not even the one coupon the balance would cover.
    EXPECT_EQ(couponIds(Client::kCouponsCanUse).size(), usable.size() + 1);

    auto coupons = got<ZTCouponsEntity>();
    // Only ten of the twelve usable coupons are asked for, so the 5-yuan coupon has to be within
    // the first page to be found.
    Client::requestForGetCouponsWithType(Client::kCouponsCanUse, 10, 0, onRecord(coupons), onError(coupons));
    wait(coupons);
    ASSERT_NE(coupons->record, nullptr);
    bool found = false;
    // data may be null, so it is tested before its value is read. The value of 5 yuan is compared
    // as 500 fen.
    for (const auto& c : coupons->record->coupons)
        if (c->name == "5元通用券" && c->data && entity::toFen(c->data->value) == 500)
            found = true;
    EXPECT_TRUE(found);
}

// Feeds the client prepared replies to check how it reads the code in the body: a missing code and
// 0 both count as success, and 3 fails with its message shown.
TEST_F(GoodsPageTest, CouponExchangeJudgesTheCodeAndCountsNoCodeAsSuccess)
{
    struct Case {
        const char* name;
        // Body of the prepared reply. The first case is an empty object, so there is no code field
        // at all.
        sandbox::Json reply;
        bool succeeds;
    };
    const std::vector<Case> cases = {
        {"no code", sandbox::Json::object(), true},
        {"code 0", sandbox::Json{{"code", 0}, {"message", "兑换成功"}}, true},
        {"code 3", sandbox::Json{{"code", 3}, {"message", "今日兑换次数已用完"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The prepared reply has to be in place before the request goes out. It decides the
        // result, so the value and number sent below do not matter.
        answer("POST", "coin/exchange_coupon", sandbox::Reply::json(c.reply));
        auto exchanged = got<Nothing>();
        Client::requestForExchangeCouponsWithValue(1, 1, onDone(exchanged), onError(exchanged));
        wait(exchanged);
        // Both counters are checked, so each reply must call exactly one of the two callbacks, and
        // call it once.
        EXPECT_EQ(exchanged->successes, c.succeeds ? 1 : 0);
        EXPECT_EQ(exchanged->failures, c.succeeds ? 0 : 1);
        if (!c.succeeds) {
            // The code and the message are fixed here because only one case fails. Another failing
            // case with a different reply would need its own expected values in Case.
            expectRefusal(exchanged->error, 3, "今日兑换次数已用完");
            EXPECT_TRUE(showsText("今日兑换次数已用完"));
        }
    }
}

} // namespace
