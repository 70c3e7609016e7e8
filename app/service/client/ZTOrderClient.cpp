/*
 * Turns order operations into store requests: a Json object is filled, leaving out texts not given
 * and zero numbers, and goes to a wrapper together with a reply callback. Reads go through get()
 * and pass their result on without judging the reply's code, while changes sent through post()
 * reach success only with code 0. The refund request is the exception: it goes to the account
 * service, whose reply is judged by "errno" with two local helpers. Nothing is kept in the client
 * between calls.
 */
#include "app/service/client/ZTOrderClient.h"

#include "app/service/client/ZTMallCalls.h"
#include "app/service/client/ZTOrderPaths.h"
#include "app/service/entity/EntityMapper.h"
#include "app/service/entity/ZTCreateRecordEntity.h"
#include "app/service/entity/ZTInnerOrderEntity.h"
#include "app/service/entity/ZTMakeOrderEntity.h"
#include "app/service/entity/ZTOrderListEntity.h"

namespace {

using namespace ZTMallCalls;
namespace Path = ZTOrderPath;

// Puts whichever identifiers are given. When both are absent nothing is put, so callers supply at
// least one for the request to name an order.
void putOrder(Json& parameters, const OptionalText& id, const OptionalText& externOrderId)
{
    putText(parameters, "id", id);
    putText(parameters, "extern_order_id", externOrderId);
}

// The account service accepts with "errno" "200" (a number or a text).
bool refundAccepted(const Json* reply)
{
    const Json* status = ZTCommunityReply::member(reply, "errno");
    return status && entity::textOf(*status).value_or("") == "200";
}

// Builds the error for a reply that refundAccepted() turned down. Either member may be missing: an
// empty object gives code 0 and an empty message, so a code of 0 here is still a refusal.
fnd::Error refundRefusal(const Json* reply)
{
    const Json* status = ZTCommunityReply::member(reply, "errno");
    const Json* info = ZTCommunityReply::member(reply, "errinfo");
    return fnd::Error{std::string(ZTOrderClient::kRefundRefusedDomain), status ? entity::int32Of(*status) : 0,
                      info ? entity::textOf(*info).value_or("") : std::string()};
}

} // namespace

// Asks for a preview with a GET and creates nothing itself. The reply's code is not judged, so
// success can receive a record made from a refused reply and has to check it.
void ZTOrderClient::requestForCreateOrder(const std::string& shoppingcart, const OptionalText& address_id,
                                          const OptionalText& coupon_ids, const OptionalText& order_id,
                                          int deliver_type, const OptionalText& message,
                                          Record<ZTMakeOrderEntity> success, Failure failure)
{
    Json parameters = Json::object();
    parameters["shoppingcart"] = shoppingcart;
    putText(parameters, "address_id", address_id);
    putText(parameters, "coupon_ids", coupon_ids);
    putText(parameters, "order_id", order_id);
    putNonZero(parameters, "deliver_type", deliver_type);
    putText(parameters, "message", message);
    get(parameters, Path::kPreview, record<ZTMakeOrderEntity>(std::move(success)), std::move(failure));
}

void ZTOrderClient::requestForInnerOrderCreate(const std::string& shoppingcart, const OptionalText& coupon_ids,
                                               int deliver_type, const OptionalText& address_id,
                                               const OptionalText& message, bool is_from_shoppingcart,
                                               Record<ZTInnerOrderEntity> success, Failure failure)
{
    Json parameters = Json::object();
    parameters["shoppingcart"] = shoppingcart;
    putText(parameters, "address_id", address_id);
    putText(parameters, "coupon_ids", coupon_ids);
    putNonZero(parameters, "deliver_type", deliver_type);
    putText(parameters, "message", message);
    putFlag(parameters, "is_from_shoppingcart", is_from_shoppingcart);
    // The record is made from the reply's "order" member; an accepted reply without it calls
    // success with a null record. The key is kept as a view, which suits a literal but would
    // dangle for a temporary string. failure is copied into both arguments, since one serves
    // refusals and the other failed requests; moving it into one could leave the other empty.
    post(parameters, Path::kCreate, judgedRecord<ZTInnerOrderEntity>(std::move(success), failure, "order"), failure);
}

void ZTOrderClient::requestForEditOrderWithOrderID(const OptionalText& id, const OptionalText& extern_order_id,
                                                   const OptionalText& coupon_ids, int deliver_type,
                                                   const OptionalText& address_id, const OptionalText& message,
                                                   Record<ZTInnerOrderEntity> success, Failure failure)
{
    Json parameters = Json::object();
    putOrder(parameters, id, extern_order_id);
    putText(parameters, "coupon_ids", coupon_ids);
    // A 0 leaves the parameter out, so an edit cannot send 0 as the new value.
    putNonZero(parameters, "deliver_type", deliver_type);
    putText(parameters, "address_id", address_id);
    putText(parameters, "message", message);
    // The record comes from the whole reply here, not from an "order" member as on creation.
    post(parameters, Path::kEdit, judgedRecord<ZTInnerOrderEntity>(std::move(success), failure), failure);
}

void ZTOrderClient::requestForCancelOrder(const OptionalText& id, const OptionalText& extern_order_id, Done success,
                                          Failure failure)
{
    Json parameters = Json::object();
    putOrder(parameters, id, extern_order_id);
    post(parameters, Path::kCancel, judgedDone(std::move(success), failure), failure);
}

void ZTOrderClient::requestForSureReceiveWithID(const OptionalText& id, const OptionalText& extern_order_id,
                                                Done success, Failure failure)
{
    Json parameters = Json::object();
    // This operation takes the identifier as "order_id" where cancelling and deleting put "id", so
    // putOrder() does not fit.
    putText(parameters, "order_id", id);
    putText(parameters, "extern_order_id", extern_order_id);
    post(parameters, Path::kFinish, judgedDone(std::move(success), failure), failure);
}

void ZTOrderClient::requestFOrDeleteOrderWithOrderId(const OptionalText& id, const OptionalText& extern_order_id,
                                                     Done success, Failure failure)
{
    Json parameters = Json::object();
    putOrder(parameters, id, extern_order_id);
    post(parameters, Path::kDelete, judgedDone(std::move(success), failure), failure);
}

void ZTOrderClient::requestForApplyForRefundWithOrderId(const OptionalText& id, const OptionalText& extern_order_id,
                                                        const OptionalText& reason, Done success, Failure failure)
{
    Json parameters = Json::object();
    putOrder(parameters, id, extern_order_id);
    putText(parameters, "reason", reason);
    // judged() would look for "code", so the account service's reply gets its own test. success is
    // moved into the callback, but failure is copied because the wrapper takes it too, for failed
    // requests.
    auto onReply = [success = std::move(success), failure](net::JsonValue reply) {
        if (!refundAccepted(reply.get())) {
            if (failure)
                failure(refundRefusal(reply.get()));
            return;
        }
        if (success)
            success();
    };
    ZTBaseRequest::requestForPostWithParameters(&parameters, Path::kAskRefund, false, false, std::move(onReply),
                                                failure);
}

void ZTOrderClient::requestForApplyForRebackWithOrderID(const OptionalText& id, const OptionalText& extern_order_id,
                                                        const OptionalText& reason, const OptionalText& image_ids,
                                                        float /*refund_amount*/, const OptionalText& good_id_indexes,
                                                        Done success, Failure failure)
{
    Json parameters = Json::object();
    putOrder(parameters, id, extern_order_id);
    putText(parameters, "reason", reason);
    putText(parameters, "image_ids", image_ids);
    putText(parameters, "good_id_indexes", good_id_indexes);
    // Unlike the refund request, this one is judged by "code", so the shared helper applies.
    post(parameters, Path::kAskReturn, judgedDone(std::move(success), failure), failure);
}

void ZTOrderClient::requestForEditRebackWithOrderID(const OptionalText& id, const OptionalText& good_id_indexes,
                                                    std::function<void(float)> success, Failure failure)
{
    Json parameters = Json::object();
    putText(parameters, "id", id);
    putText(parameters, "good_id_indexes", good_id_indexes);
    auto onReply = [success = std::move(success)](net::JsonValue reply) {
        if (!success)
            return;
        // A reply without the amount gives 0, and the code is not judged, so a 0 does not prove
        // that nothing is refundable. The amount is narrowed to float, which keeps about seven
        // digits: 123456.78 becomes 123456.78125.
        const Json* amount = ZTCommunityReply::member(reply.get(), "refund_amount");
        success(amount ? static_cast<float>(entity::doubleOf(*amount)) : 0.0f);
    };
    get(parameters, Path::kRefundAmount, std::move(onReply), std::move(failure));
}

void ZTOrderClient::reqestForGetOrderListWithSort(const OptionalText& sort, int skip, int limit,
                                                  Record<ZTOrderListEntity> success, Failure failure)
{
    Json parameters = Json::object();
    putText(parameters, "sort", sort);
    // With skip 0 and limit 20 only "limit" is sent; a limit of 0 likewise leaves the size to the
    // service.
    putNonZero(parameters, "skip", skip);
    putNonZero(parameters, "limit", limit);
    get(parameters, Path::kList, record<ZTOrderListEntity>(std::move(success)), std::move(failure));
}

void ZTOrderClient::requestForCreateCloudBuyOrderWithGoodsID(const OptionalText& good_id,
                                                             const OptionalText& buy_copies,
                                                             Record<ZTCreateRecordEntity> success, Failure failure)
{
    Json parameters = Json::object();
    putText(parameters, "good_id", good_id);
    // Tested for presence, not content, so "0" or an empty text is still sent.
    putText(parameters, "buy_copies", buy_copies);
    post(parameters, Path::kCloudBuyCreate, judgedRecord<ZTCreateRecordEntity>(std::move(success), failure),
         failure);
}

void ZTOrderClient::requestForCancelCloudbuyWithExternOrderID(const OptionalText&, Done, Failure) {}
