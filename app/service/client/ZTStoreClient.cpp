/*
 * Builds the store's requests to the community service and turns the replies into records for
 * goods, favourites, cart, coupons and cloud-buy. Each operation fills a parameter object through
 * the put helpers, then sends it through get or post with a reply handler. Reads use handOver,
 * which passes on the record without looking at the reply's "code". Changes use the judged family,
 * which lets only code 0 reach success and sends anything else to failure. No state is kept
 * between calls; a handler owns the callbacks it needs until the reply comes.
 */
#include "app/service/client/ZTStoreClient.h"

#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTStorePaths.h"
#include "app/service/entity/ZTActivityDetailEntity.h"
#include "app/service/entity/ZTCloudbuyDetailEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTCloudbuyRecordsEntity.h"
#include "app/service/entity/ZTCloudbuysEntity.h"
#include "app/service/entity/ZTCloudsEntity.h"
#include "app/service/entity/ZTCollectedGoodsEntity.h"
#include "app/service/entity/ZTCouponsEntity.h"
#include "app/service/entity/ZTGoodsCommentEntity.h"
#include "app/service/entity/ZTGoodsCommentsEntity.h"
#include "app/service/entity/ZTGoodsFavorReturnEntity.h"
#include "app/service/entity/ZTGoodsMoreEntity.h"
#include "app/service/entity/ZTGoodsRecomEntity.h"
#include "app/service/entity/ZTGoodsTopicsEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTShoppingCartEntity.h"
#include "app/service/entity/ZTStoreHomeEntity.h"
#include "app/service/entity/ZTUserCloudbuyRecordsEntity.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/shell/kit/Tools.h"
#include "app/service/request/ReplyRecord.h"
#include "platform/foundation/JsonFull.h"

namespace {

using fnd::Json;
using Failure = ZTStoreClient::Failure;
using Done = ZTStoreClient::Done;
using OptionalText = ZTStoreClient::OptionalText;
namespace Path = ZTStorePath;

// The two switches handed through to the request wrapper, in the order it takes them: loadingView
// first, then error. The three constants below are the combinations in use, and a change is sent
// with kQuiet because judged shows the refusal itself.
struct Flags {
    bool loadingView = false;
    bool error = false;
};
constexpr Flags kQuiet{false, false};
constexpr Flags kReported{false, true};
constexpr Flags kLoading{true, true};

// Absent and empty differ here: no value leaves the key out, while an empty text is still sent as
// an empty text.
void putText(Json& parameters, const char* key, const OptionalText& value)
{
    if (value)
        parameters[key] = *value;
}
// Zero stands for "not given", so this helper cannot send a real 0. Where 0 carries meaning, as
// with a style index or a coupon filter, the operations assign the parameter directly instead.
void putNonZero(Json& parameters, const char* key, std::int32_t value)
{
    if (value != 0)
        parameters[key] = value;
}
// A cleared flag sends no key at all rather than 0, so the service sees either the number 1 or
// nothing.
void putFlag(Json& parameters, const char* key, bool value)
{
    if (value)
        parameters[key] = 1;
}
// The next page of a list: after the last item shown when one is named,
// else after the number of items shown.
void putPaging(Json& parameters, const OptionalText& lastSort, std::int32_t skip)
{
    // The two positions exclude each other, and the named item wins. With lastSort "85" and skip
    // 20 only "last_sort" goes out; without lastSort, skip 20 goes out as "skip"; with neither a
    // lastSort nor a non-zero skip, no position is sent.
    if (lastSort)
        parameters["last_sort"] = *lastSort;
    else
        putNonZero(parameters, "skip", skip);
}

// An operation without parameters hands the wrapper none.
const Json* orNone(const Json& parameters) { return parameters.empty() ? nullptr : &parameters; }

// The wrapper receives a pointer to the caller's parameter object, or null when that object is
// empty. The object is a local or a temporary of the operation, so the pointer is good only for
// the duration of this call and must not be stored in a handler.
void get(const Json& parameters, std::string_view path, Flags flags, ZTHTTPRequest::Success success,
         Failure failure)
{
    ZTBaseRequest::communityRequestForGetWithParameters(orNone(parameters), path, flags.loadingView, flags.error,
                                                        std::move(success), std::move(failure));
}
// Same contract as get for the parameters and flags. The success given here is expected to come
// from the judged family, since post itself does not look at the reply's "code"; passing handOver
// directly would report a refused change as done.
void post(const Json& parameters, std::string_view path, Flags flags, ZTHTTPRequest::Success success,
          Failure failure)
{
    ZTBaseRequest::communityRequestForPostWithParameters(orNone(parameters), path, flags.loadingView, flags.error,
                                                         std::move(success), std::move(failure));
}

// The record of the whole reply, or of its member `key`, whatever its "code".
template <class R>
ZTHTTPRequest::Success handOver(ZTStoreClient::Record<R> success, std::string_view key = {})
{
    // The key is captured as a view, not a copy, and is read only when the reply arrives. It must
    // therefore point to text that outlives the request, such as the string literals the
    // operations pass. An empty key, the default, means the whole reply.
    return [success = std::move(success), key](net::JsonValue reply) {
        if (!success)
            return;
        success(replyRecord<R>(reply, key));
    };
}

// A change's reply: code 0 goes on to `accepted`; anything else is shown
// and reaches failure, so the caller keeps what it had.
ZTHTTPRequest::Success judged(std::function<void(net::JsonValue)> accepted, Failure failure)
{
    // The verdict is taken when the reply arrives, not when the request is sent. On a refusal the
    // toast comes first, then the failure callback if there is one, and the return keeps accepted
    // from running, so exactly one of the two outcomes is reported.
    return [accepted = std::move(accepted), failure = std::move(failure)](net::JsonValue reply) {
        if (!ZTCommunityReply::isAccepted(reply.get())) {
            // Without a message there is nothing to show.
            if (auto message = ZTCommunityReply::message(reply.get()); message && !message->empty())
                Tools::showToastWithMessage(*message);
            if (failure)
                failure(ZTCommunityReply::refusal(reply.get()));
            return;
        }
        // Called without a check, so accepted must hold a function. The handlers passed in are
        // lambdas that test the caller's own callback themselves. Moving the reply is fine at this
        // point because the acceptance test was its last use here.
        accepted(std::move(reply));
    };
}

// Wraps handOver inside judged, so the record is built only after code 0. The record type is
// deduced from the success callback, which is why the operations below do not name it: changing a
// callback's entity type changes what is parsed.
template <class R>
ZTHTTPRequest::Success judgedRecord(ZTStoreClient::Record<R> success, Failure failure, std::string_view key = {})
{
    return judged(handOver<R>(std::move(success), key), std::move(failure));
}

// For changes whose reply holds nothing the caller needs: the accepted reply is dropped and only
// the fact of acceptance is passed on.
ZTHTTPRequest::Success judgedDone(Done success, Failure failure)
{
    return judged(
        [success = std::move(success)](net::JsonValue) {
            if (success)
                success();
        },
        std::move(failure));
}

} // namespace

// ---- Store home and goods lists ----

void ZTStoreClient::requestForGetStoreHomeInfo(Record<ZTStoreHomeEntity> success, Failure failure)
{
    get(Json::object(), Path::kStoreHome, kReported, handOver(std::move(success)), std::move(failure));
}

// The navigation id is the only parameter sent unconditionally. For example, id "7" with
// containCategories set, skip 0, limit 20 and no texts gives "navigation_id", "contain_categories"
// = 1 and "limit" = 20. Uses kLoading, so both wrapper switches are on, unlike most other reads
// here.
void ZTStoreClient::requestForGetGoodsListWithNavigationId(const std::string& navigationId, bool containCategories,
                                                           const OptionalText& categoryId, std::int32_t skip,
                                                           std::int32_t limit, const OptionalText& sort,
                                                           Record<ZTGoodsMoreEntity> success, Failure failure)
{
    Json parameters = Json::object();
    parameters["navigation_id"] = navigationId;
    putFlag(parameters, "contain_categories", containCategories);
    putText(parameters, "category_id", categoryId);
    putNonZero(parameters, "skip", skip);
    putNonZero(parameters, "limit", limit);
    putText(parameters, "sort", sort);
    get(parameters, Path::kGoodsList, kLoading, handOver(std::move(success)), std::move(failure));
}

// With skip and limit both 0 the parameter object stays empty, and the wrapper is then given no
// parameters at all.
void ZTStoreClient::requestForGetGoodsListUserLikeWithSkip(std::int32_t skip, std::int32_t limit,
                                                           Record<ZTGoodsRecomEntity> succcess, Failure failure)
{
    Json parameters = Json::object();
    putNonZero(parameters, "skip", skip);
    putNonZero(parameters, "limit", limit);
    get(parameters, Path::kGuessLikeGoods, kQuiet, handOver(std::move(succcess)), std::move(failure));
}

// ---- Goods pages ----

void ZTStoreClient::requestForGetGoodsInfoWithGoodsId(const std::string& goodsId, Record<ZTInnerGoodsEntity> success,
                                                      Failure failure)
{
    Json parameters = Json::object();
    // This path takes the goods id under "id", where the comment and topic calls use "good_id".
    // The record is then made from the reply's "good" member, not from the whole reply.
    parameters["id"] = goodsId;
    get(parameters, Path::kGoodsInfo, kQuiet, handOver(std::move(success), "good"), std::move(failure));
}

void ZTStoreClient::requestForGetGoodsCommentWithGoodsID(const std::string& goodsId, bool isScored,
                                                         std::int32_t limit, std::int32_t skip,
                                                         const OptionalText& lastSort,
                                                         Record<ZTGoodsCommentsEntity> success, Failure failure)
{
    Json parameters = Json::object();
    parameters["good_id"] = goodsId;
    putFlag(parameters, "is_scored", isScored);
    putNonZero(parameters, "limit", limit);
    // Paging goes through putPaging, so a given lastSort makes skip irrelevant and it is not sent.
    putPaging(parameters, lastSort, skip);
    get(parameters, Path::kGoodsComments, kQuiet, handOver(std::move(success)), std::move(failure));
}

void ZTStoreClient::requestForPostCommentWithGoodsID(const std::string& goodsId, const std::string& content,
                                                     std::int32_t score, Record<ZTGoodsCommentEntity> success,
                                                     Failure failure)
{
    Json parameters = Json::object();
    parameters["good_id"] = goodsId;
    parameters["content"] = content;
    // A score of 0 is left out, so such a comment is posted without any score rather than with a
    // score of zero.
    putNonZero(parameters, "score", score);
    // The failure callback is copied twice, once for a refused reply and once for a failed
    // request. Moving it into either argument would be wrong: the order in which arguments are
    // evaluated is not fixed, so the other could receive an empty callback. The same pattern
    // repeats in the other changes below.
    post(parameters, Path::kCommentGoods, kQuiet, judgedRecord(std::move(success), failure, "comment"), failure);
}

// One of three operations on the same topics path. This one sends no "is_cloud"; the two cloud-buy
// variants can add it.
void ZTStoreClient::requestForGetGoodsTopicWithGoodsID(const std::string& goodsId, std::int32_t limit,
                                                       std::int32_t skip, const OptionalText& lastSort,
                                                       Record<ZTGoodsTopicsEntity> success, Failure failure)
{
    Json parameters = Json::object();
    parameters["good_id"] = goodsId;
    putNonZero(parameters, "limit", limit);
    putPaging(parameters, lastSort, skip);
    get(parameters, Path::kGoodsTopics, kQuiet, handOver(std::move(success)), std::move(failure));
}

void ZTStoreClient::requestForGetCloudBuyExpericeTopicWithGoods_id(const std::string& goodsId, std::int32_t limit,
                                                                   std::int32_t skip, std::int32_t isCloud,
                                                                   const OptionalText& lastSort,
                                                                   Record<ZTGoodsTopicsEntity> success,
                                                                   Failure failure)
{
    Json parameters = Json::object();
    parameters["good_id"] = goodsId;
    // Assigned directly, so "limit" goes out even when it is 0, unlike in the other two topic
    // operations.
    parameters["limit"] = limit;
    putPaging(parameters, lastSort, skip);
    // The number is passed through as it is unless it is 0, so a value such as 2 reaches the
    // service unchanged. The variant further down takes a flag and can send only 1.
    putNonZero(parameters, "is_cloud", isCloud);
    get(parameters, Path::kGoodsTopics, kLoading, handOver(std::move(success)), std::move(failure));
}

// ---- Favourites ----

void ZTStoreClient::requestForFavorGoodsWithGoodsID(const std::string& goodsId,
                                                    Record<ZTGoodsFavorReturnEntity> success, Failure failure)
{
    Json parameters = Json::object();
    parameters["good_id"] = goodsId;
    // No key is given, so the favourite result is read from the top level of the reply, and only
    // once the service has accepted the change.
    post(parameters, Path::kFavorGoods, kQuiet, judgedRecord(std::move(success), failure), failure);
}

void ZTStoreClient::requestForUnFavorGoodsWithGoodsID(const std::string& goodsId,
                                                      Record<ZTGoodsFavorReturnEntity> success, Failure failure)
{
    Json parameters = Json::object();
    // The key is plural even though one id is sent, because this path is shared with the removal
    // of several favourites at once.
    parameters["good_ids"] = goodsId;
    post(parameters, Path::kUnfavorGoods, kQuiet, judgedRecord(std::move(success), failure), failure);
}

void ZTStoreClient::requestForGetUserCollectedGoodsWithSkip(std::int32_t skip, std::int32_t limit,
                                                            Record<ZTCollectedGoodsEntity> success, Failure failure)
{
    Json parameters = Json::object();
    putNonZero(parameters, "skip", skip);
    putNonZero(parameters, "limit", limit);
    get(parameters, Path::kFavoredGoods, kQuiet, handOver(std::move(success)), std::move(failure));
}

// Same request as the single removal above, but the caller passes ids it has already joined. The
// text goes out untouched and is not checked, so an empty one is sent too.
void ZTStoreClient::requestForUnCollectedGoodsWithGoodsID(const std::string& joinedGoodsIds,
                                                          Record<ZTGoodsFavorReturnEntity> success, Failure failure)
{
    Json parameters = Json::object();
    parameters["good_ids"] = joinedGoodsIds;
    post(parameters, Path::kUnfavorGoods, kQuiet, judgedRecord(std::move(success), failure), failure);
}

// ---- Flash sales and shake ----

void ZTStoreClient::requestForGetActivityDetail(Record<ZTActivityDetailEntity> success, Failure failure)
{
    get(Json::object(), Path::kRecentActivities, kQuiet, handOver(std::move(success)), std::move(failure));
}

// Takes no input, so the wrapper gets no parameters. The goods record comes from the reply's
// "good" member, as on the goods page.
void ZTStoreClient::requestForRockGoods(Record<ZTInnerGoodsEntity> success, Failure failure)
{
    get(Json::object(), Path::kRockGoods, kQuiet, handOver(std::move(success), "good"), std::move(failure));
}

// ---- Cart ----

void ZTStoreClient::requestForGetShoppingCartDetail(Record<ZTShoppingCartEntity> success, Failure failure)
{
    get(Json::object(), Path::kCartInfo, kQuiet, handOver(std::move(success)), std::move(failure));
}

void ZTStoreClient::requestForAddGoodsToShoppingCartWithGoodsID(const std::string& goodsId, std::int32_t num,
                                                                std::int32_t styleIndex,
                                                                Record<ZTShoppingCartEntity> success, Failure failure)
{
    Json parameters = Json::object();
    parameters["good_id"] = goodsId;
    // Quantity and style index are assigned directly so that 0 is sent. With putNonZero, style
    // index 0 would vanish and could not be told from a request that names no style.
    parameters["num"] = num;
    parameters["style_index"] = styleIndex;
    post(parameters, Path::kCartAdd, kQuiet, judgedRecord(std::move(success), failure), failure);
}

// Sends the same three parameters as adding, to another path, but hands the accepted reply over as
// raw JSON instead of a cart record. A caller that wants fields from it must read them itself.
void ZTStoreClient::requestForEditFromShoppingCart(const std::string& goodsId, std::int32_t num,
                                                   std::int32_t styleIndex, Reply success, Failure failure)
{
    Json parameters = Json::object();
    parameters["good_id"] = goodsId;
    parameters["num"] = num;
    parameters["style_index"] = styleIndex;
    // The check for an unset callback has to sit in this lambda, because judged calls whatever it
    // is given once the reply is accepted.
    auto accepted = [success = std::move(success)](net::JsonValue reply) {
        if (success)
            success(std::move(reply));
    };
    post(parameters, Path::kCartEdit, kQuiet, judged(std::move(accepted), failure), failure);
}

void ZTStoreClient::requestForDeleteFromShoppingCart(const OptionalText& goodIdIndexes, Done success,
                                                     Failure failure)
{
    Json parameters = Json::object();
    // Without a value the parameter object stays empty and the POST is still sent, with no
    // parameters. A caller that has nothing to delete should therefore not make the call.
    putText(parameters, "good_id_indexes", goodIdIndexes);
    post(parameters, Path::kCartDelete, kQuiet, judgedDone(std::move(success), failure), failure);
}

// ---- Coupons ----

void ZTStoreClient::requestForGetCouponsWithType(std::string_view type, std::int32_t limit, std::int32_t skip,
                                                 Record<ZTCouponsEntity> success, Failure failure)
{
    Json parameters = Json::object();
    // Each kind becomes a set of filters, and a type matching none of the four sends no filter.
    // The zeros are assigned directly because here 0 is a condition, not a missing value. For
    // example, kCouponsExpired with limit 20 and skip 0 sends "is_expired" = 1, "is_used" = 0 and
    // "limit" = 20.
    if (type == kCouponsCanUse) {
        parameters["is_usable"] = 1;
        parameters["is_used"] = 0;
    } else if (type == kCouponsUsed) {
        parameters["is_used"] = 1;
    } else if (type == kCouponsExpired) {
        parameters["is_expired"] = 1;
        parameters["is_used"] = 0;
    } else if (type == kCouponsNotUsed) {
        // Differs from kCouponsCanUse in its condition: this asks for coupons that are unused and
        // not expired, while the other asks for "is_usable" and unused.
        parameters["is_expired"] = 0;
        parameters["is_used"] = 0;
    }
    putNonZero(parameters, "limit", limit);
    putNonZero(parameters, "skip", skip);
    get(parameters, Path::kCouponList, kQuiet, handOver(std::move(success)), std::move(failure));
}

// Either amount is left out when it is 0, and the request is sent all the same. Success carries no
// coupon data, only the news that the exchange was accepted.
void ZTStoreClient::requestForExchangeCouponsWithValue(std::int32_t value, std::int32_t number, Done success,
                                                       Failure failure)
{
    Json parameters = Json::object();
    putNonZero(parameters, "value", value);
    putNonZero(parameters, "number", number);
    post(parameters, Path::kExchangeCoupon, kQuiet, judgedDone(std::move(success), failure), failure);
}

// ---- Cloud-buy ----

void ZTStoreClient::requestForGetCloudBuyListWithSkip(std::int32_t skip, std::int32_t limit,
                                                      Record<ZTCloudbuysEntity> success, Failure failure)
{
    Json parameters = Json::object();
    putNonZero(parameters, "skip", skip);
    putNonZero(parameters, "limit", limit);
    get(parameters, Path::kClouds, kQuiet, handOver(std::move(success)), std::move(failure));
}

void ZTStoreClient::requestForGetNewAnnouncedCloudsWithSkip(std::int32_t skip, std::int32_t limit,
                                                            const OptionalText& lastSort,
                                                            Record<ZTCloudbuysEntity> success, Failure failure)
{
    Json parameters = Json::object();
    // Does not use putPaging: "last_sort" and a non-zero "skip" can go out together here, so
    // swapping in the helper would change the request.
    putText(parameters, "last_sort", lastSort);
    putNonZero(parameters, "skip", skip);
    putNonZero(parameters, "limit", limit);
    get(parameters, Path::kAnnouncedClouds, kQuiet, handOver(std::move(success)), std::move(failure));
}

void ZTStoreClient::requestForChooseCloudsWithGoodID(const std::string& goodsId, std::int32_t lastSort,
                                                     std::int32_t skip, std::int32_t limit,
                                                     Record<ZTCloudsEntity> success, Failure failure)
{
    Json parameters = Json::object();
    parameters["good_id"] = goodsId;
    // The position is a number in this call, not an optional text, so 0 means none is sent. It is
    // independent of "skip", and both may be present.
    putNonZero(parameters, "last_sort", lastSort);
    putNonZero(parameters, "skip", skip);
    putNonZero(parameters, "limit", limit);
    get(parameters, Path::kChooseClouds, kQuiet, handOver(std::move(success)), std::move(failure));
}

// Both inputs are optional. An absent goods id together with cloudNum 0 yields a request without
// parameters.
void ZTStoreClient::requestForGetCloudBuyDetailWithID(const OptionalText& goodsId, std::int32_t cloudNum,
                                                      Record<ZTCloudbuyDetailEntity> success, Failure failure)
{
    Json parameters = Json::object();
    putText(parameters, "good_id", goodsId);
    putNonZero(parameters, "cloud_num", cloudNum);
    get(parameters, Path::kCloudInfo, kQuiet, handOver(std::move(success)), std::move(failure));
}

// The goods id is sent unconditionally, while a cloudNum of 0 leaves the request without a
// "cloud_num".
void ZTStoreClient::requestForGetCloudRecordsWithGoodsID(const std::string& goodsId, std::int32_t cloudNum,
                                                        std::int32_t skip, std::int32_t limit,
                                                        Record<ZTCloudbuyRecordsEntity> success, Failure failure)
{
    Json parameters = Json::object();
    parameters["good_id"] = goodsId;
    putNonZero(parameters, "cloud_num", cloudNum);
    putNonZero(parameters, "skip", skip);
    putNonZero(parameters, "limit", limit);
    get(parameters, Path::kCloudRecords, kQuiet, handOver(std::move(success)), std::move(failure));
}

void ZTStoreClient::requestForGetMyCloudInfoWithStatus(std::int32_t status, std::int32_t skip, std::int32_t limit,
                                                       Record<ZTUserCloudbuyRecordsEntity> success, Failure failure)
{
    Json parameters = Json::object();
    // Status 0 is not sent, so it gives the same request as asking with no status at all.
    putNonZero(parameters, "status", status);
    putNonZero(parameters, "skip", skip);
    putNonZero(parameters, "limit", limit);
    get(parameters, Path::kMyClouds, kQuiet, handOver(std::move(success)), std::move(failure));
}

// Builds the same parameters as the detail call but reads the record from the reply's "cloud"
// member, so the two are not interchangeable despite their matching inputs.
void ZTStoreClient::requestForGetCloudCodeWithGoodsID(const OptionalText& goodsId, std::int32_t cloudNum,
                                                      Record<ZTCloudbuyEntity> success, Failure failure)
{
    Json parameters = Json::object();
    putText(parameters, "good_id", goodsId);
    putNonZero(parameters, "cloud_num", cloudNum);
    get(parameters, Path::kMyCloudInfo, kQuiet, handOver(std::move(success), "cloud"), std::move(failure));
}

void ZTStoreClient::requestForGetCloudBuyTopicsWithID(const std::string& goodsId, std::int32_t limit,
                                                      std::int32_t skip, bool isCloud, const OptionalText& lastSort,
                                                      Record<ZTGoodsTopicsEntity> success, Failure failure)
{
    Json parameters = Json::object();
    parameters["good_id"] = goodsId;
    putNonZero(parameters, "limit", limit);
    putPaging(parameters, lastSort, skip);
    // Only this variant combines a flag for "is_cloud" with a limit that is dropped when 0. With
    // isCloud false the request has the same form as the plain goods topics call.
    putFlag(parameters, "is_cloud", isCloud);
    get(parameters, Path::kGoodsTopics, kQuiet, handOver(std::move(success)), std::move(failure));
}

void ZTStoreClient::requestForAvardPrizeWithGoods_id(const std::string& goodsId, std::int32_t cloudNum,
                                                     const std::string& addressId, const OptionalText& message,
                                                     Done success, Failure failure)
{
    Json parameters = Json::object();
    parameters["goods_id"] = goodsId;
    putNonZero(parameters, "cloud_num", cloudNum);
    // The address is required by the signature and sent even when empty, whereas the message is
    // sent only when given.
    parameters["address_id"] = addressId;
    putText(parameters, "message", message);
    // Success means the service accepted the request with code 0. On a refusal the toast and the
    // failure callback come from judged, so a caller that also shows the error's message would
    // show it twice.
    post(parameters, Path::kCloudAward, kQuiet, judgedDone(std::move(success), failure), failure);
}
