#pragma once

// The store's client on the community service: store home, goods lists,
// goods pages, comments, experience reports, favourites, flash sales, shake,
// cart, coupons and cloud-buys. Class-level operations only, no state and no
// common parameters.
//
// Parameters: a text marked "when given" is sent only when present, an
// integer only when not 0, a flag only when set (as 1); anything marked
// "always" is sent as it is. GET and POST are the community wrappers; the
// loading indicator shows only where an operation says so.
//
// Replies: reads hand over a record mapped from the reply (or from the one
// member named), whatever its "code"; the screens judge it. A reply, or
// member, that cannot be mapped gives no record. Changes (comment, favour,
// unfavour, cart, coupon exchange, prize claim) judge the reply: a non-zero
// "code" is a refusal, shown as the reply's "message" in a toast; the
// success callback is not called and the failure callback receives an error
// of ZTCommunityReply::kRefusedDomain with the reply's code and message.
// Transport failures and the offline error reach failure unchanged. A
// callback not given is skipped.
//
// Who shows a refusal: this client. A refused change's text is already shown
// as a toast when the failure callback runs; the screen must not show it
// again.

#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct ZTActivityDetailEntity;
struct ZTCloudbuyDetailEntity;
struct ZTCloudbuyEntity;
struct ZTCloudbuyRecordsEntity;
struct ZTCloudbuysEntity;
struct ZTCloudsEntity;
struct ZTCollectedGoodsEntity;
struct ZTCouponsEntity;
struct ZTGoodsCommentEntity;
struct ZTGoodsCommentsEntity;
struct ZTGoodsFavorReturnEntity;
struct ZTGoodsMoreEntity;
struct ZTGoodsRecomEntity;
struct ZTGoodsTopicsEntity;
struct ZTInnerGoodsEntity;
struct ZTShoppingCartEntity;
struct ZTStoreHomeEntity;
struct ZTUserCloudbuyRecordsEntity;

class ZTStoreClient {
public:
    ZTStoreClient() = delete;

    using Failure = std::function<void(const fnd::Error&)>;
    using Done = std::function<void()>;
    template <class R>
    using Record = std::function<void(std::shared_ptr<R>)>;
    // The reply as it came (null for an empty body).
    using Reply = std::function<void(std::shared_ptr<const fnd::Json>)>;
    using OptionalText = std::optional<std::string>;

    // Goods list orders ("sort"); none is the service's own order.
    static constexpr std::string_view kSortMonthSalesDesc = "month_sales_desc";
    static constexpr std::string_view kSortMonthSalesAsc = "month_sales_asc";
    static constexpr std::string_view kSortPriceDesc = "price_desc";
    static constexpr std::string_view kSortPriceAsc = "price_asc";

    // Coupon list tabs.
    static constexpr std::string_view kCouponsCanUse = "canuse";
    static constexpr std::string_view kCouponsUsed = "used";
    static constexpr std::string_view kCouponsExpired = "expired";
    static constexpr std::string_view kCouponsNotUsed = "noused";

    // ---- Store home and goods lists ----

    // GET "apppage/mall", no parameters.
    static void requestForGetStoreHomeInfo(Record<ZTStoreHomeEntity> success, Failure failure);
    // GET "mall/goods" with the loading indicator: "navigation_id" always;
    // "contain_categories" 1 when set (the reply then carries the
    // sub-categories); "category_id" and "sort" when given; "skip" and
    // "limit" when not 0.
    static void requestForGetGoodsListWithNavigationId(const std::string& navigationId, bool containCategories,
                                                       const OptionalText& categoryId, std::int32_t skip,
                                                       std::int32_t limit, const OptionalText& sort,
                                                       Record<ZTGoodsMoreEntity> success, Failure failure);
    // GET "mall/guess_like_goods": "skip" and "limit" when not 0.
    static void requestForGetGoodsListUserLikeWithSkip(std::int32_t skip, std::int32_t limit,
                                                       Record<ZTGoodsRecomEntity> succcess, Failure failure);

    // ---- Goods pages ----

    // GET "mall/good_info" with "id"; success gets the reply's "good".
    static void requestForGetGoodsInfoWithGoodsId(const std::string& goodsId, Record<ZTInnerGoodsEntity> success,
                                                  Failure failure);
    // GET "mall/good_comments": "good_id" always; "is_scored" 1 when set;
    // "limit" when not 0; "last_sort" when given, else "skip" when not 0.
    static void requestForGetGoodsCommentWithGoodsID(const std::string& goodsId, bool isScored, std::int32_t limit,
                                                     std::int32_t skip, const OptionalText& lastSort,
                                                     Record<ZTGoodsCommentsEntity> success, Failure failure);
    // POST "mall/comment_good": "good_id" and "content" always, "score" (1 to
    // 5) when not 0. Success gets the reply's "comment".
    static void requestForPostCommentWithGoodsID(const std::string& goodsId, const std::string& content,
                                                 std::int32_t score, Record<ZTGoodsCommentEntity> success,
                                                 Failure failure);
    // GET "mall/good_topics" for a goods page's reports: "good_id" always;
    // "limit" when not 0; "last_sort" when given, else "skip" when not 0.
    static void requestForGetGoodsTopicWithGoodsID(const std::string& goodsId, std::int32_t limit,
                                                   std::int32_t skip, const OptionalText& lastSort,
                                                   Record<ZTGoodsTopicsEntity> success, Failure failure);
    // GET "mall/good_topics" for the report list, with the loading
    // indicator: "good_id" and "limit" always; "last_sort" when given, else
    // "skip" when not 0; "is_cloud" when not 0.
    static void requestForGetCloudBuyExpericeTopicWithGoods_id(const std::string& goodsId, std::int32_t limit,
                                                               std::int32_t skip, std::int32_t isCloud,
                                                               const OptionalText& lastSort,
                                                               Record<ZTGoodsTopicsEntity> success, Failure failure);

    // ---- Favourites ----

    // POST "mall/favor_good" with "good_id".
    static void requestForFavorGoodsWithGoodsID(const std::string& goodsId, Record<ZTGoodsFavorReturnEntity> success,
                                                Failure failure);
    // POST "mall/unfavor_goods" with one id under "good_ids".
    static void requestForUnFavorGoodsWithGoodsID(const std::string& goodsId,
                                                  Record<ZTGoodsFavorReturnEntity> success, Failure failure);
    // GET "mall/favored_goods": "skip" and "limit" when not 0.
    static void requestForGetUserCollectedGoodsWithSkip(std::int32_t skip, std::int32_t limit,
                                                        Record<ZTCollectedGoodsEntity> success, Failure failure);
    // POST "mall/unfavor_goods" with the ids joined by "," under "good_ids".
    static void requestForUnCollectedGoodsWithGoodsID(const std::string& joinedGoodsIds,
                                                      Record<ZTGoodsFavorReturnEntity> success, Failure failure);

    // ---- Flash sales and shake ----

    // GET "mall/recent_activities", no parameters.
    static void requestForGetActivityDetail(Record<ZTActivityDetailEntity> success, Failure failure);
    // GET "mall/rock_good", no parameters; success gets the reply's "good".
    static void requestForRockGoods(Record<ZTInnerGoodsEntity> success, Failure failure);

    // ---- Cart ----

    // GET "mall/shoppingcart_info", no parameters.
    static void requestForGetShoppingCartDetail(Record<ZTShoppingCartEntity> success, Failure failure);
    // POST "mall/shoppingcart_add_good": "good_id", "num" and "style_index"
    // always (0 included). Success gets the cart as it now is.
    static void requestForAddGoodsToShoppingCartWithGoodsID(const std::string& goodsId, std::int32_t num,
                                                            std::int32_t styleIndex,
                                                            Record<ZTShoppingCartEntity> success, Failure failure);
    // POST "mall/shoppingcart_edit": "good_id", "num" and "style_index"
    // always. Success gets the reply unmapped.
    static void requestForEditFromShoppingCart(const std::string& goodsId, std::int32_t num, std::int32_t styleIndex,
                                               Reply success, Failure failure);
    // POST "mall/shoppingcart_delete": "good_id_indexes" when given, the JSON
    // text of an array of "<goods id>,<style index>" texts.
    static void requestForDeleteFromShoppingCart(const OptionalText& goodIdIndexes, Done success, Failure failure);

    // ---- Coupons ----

    // GET "mall/coupon_list" with the flags of the tab (kCoupons...; any
    // other text puts none) and "limit" and "skip" when not 0:
    //   canuse  "is_usable" 1, "is_used" 0     used    "is_used" 1
    //   expired "is_expired" 1, "is_used" 0    noused  "is_expired" 0, "is_used" 0
    static void requestForGetCouponsWithType(std::string_view type, std::int32_t limit, std::int32_t skip,
                                             Record<ZTCouponsEntity> success, Failure failure);
    // POST "coin/exchange_coupon": "value" (yuan) and "number" when not 0.
    static void requestForExchangeCouponsWithValue(std::int32_t value, std::int32_t number, Done success,
                                                   Failure failure);

    // ---- Cloud-buy ----

    // GET "mall/clouds", every issue of every cloud-buy goods, newest start
    // first: "skip" and "limit" when not 0.
    static void requestForGetCloudBuyListWithSkip(std::int32_t skip, std::int32_t limit,
                                                  Record<ZTCloudbuysEntity> success, Failure failure);
    // GET "mall/announced_clouds", the announced issues, newest show time
    // first: "last_sort" (the show time of the last issue shown) when given,
    // "skip" and "limit" when not 0.
    static void requestForGetNewAnnouncedCloudsWithSkip(std::int32_t skip, std::int32_t limit,
                                                        const OptionalText& lastSort,
                                                        Record<ZTCloudbuysEntity> success, Failure failure);
    // GET "mall/choose_clouds": "good_id" always; "last_sort", "skip" and
    // "limit" when not 0.
    static void requestForChooseCloudsWithGoodID(const std::string& goodsId, std::int32_t lastSort, std::int32_t skip,
                                                 std::int32_t limit, Record<ZTCloudsEntity> success, Failure failure);
    // GET "mall/cloud_info": "good_id" when given, "cloud_num" when not 0
    // (without it, the goods' current issue).
    static void requestForGetCloudBuyDetailWithID(const OptionalText& goodsId, std::int32_t cloudNum,
                                                  Record<ZTCloudbuyDetailEntity> success, Failure failure);
    // GET "mall/cloud_records", a page of an issue's paid purchases, newest
    // first: "good_id" always; "cloud_num", "skip" and "limit" when not 0.
    static void requestForGetCloudRecordsWithGoodsID(const std::string& goodsId, std::int32_t cloudNum,
                                                     std::int32_t skip, std::int32_t limit,
                                                     Record<ZTCloudbuyRecordsEntity> success, Failure failure);
    // GET "mall/my_clouds": "status", "skip" and "limit" when not 0.
    static void requestForGetMyCloudInfoWithStatus(std::int32_t status, std::int32_t skip, std::int32_t limit,
                                                   Record<ZTUserCloudbuyRecordsEntity> success, Failure failure);
    // GET "mall/my_cloud_info": "good_id" when given, "cloud_num" when not 0;
    // success gets the reply's "cloud".
    static void requestForGetCloudCodeWithGoodsID(const OptionalText& goodsId, std::int32_t cloudNum,
                                                  Record<ZTCloudbuyEntity> success, Failure failure);
    // GET "mall/good_topics" for the winners' show-order topics: "good_id"
    // always; "limit" when not 0; "last_sort" when given, else "skip" when
    // not 0; "is_cloud" 1 when set.
    static void requestForGetCloudBuyTopicsWithID(const std::string& goodsId, std::int32_t limit, std::int32_t skip,
                                                  bool isCloud, const OptionalText& lastSort,
                                                  Record<ZTGoodsTopicsEntity> success, Failure failure);
    // POST "mall/cloud_award", the claim of a won prize: "goods_id" (with an
    // s) and "address_id" always, "cloud_num" when not 0, "message" when
    // given.
    static void requestForAvardPrizeWithGoods_id(const std::string& goodsId, std::int32_t cloudNum,
                                                 const std::string& addressId, const OptionalText& message,
                                                 Done success, Failure failure);
};
