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
};
