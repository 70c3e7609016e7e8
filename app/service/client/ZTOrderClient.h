#pragma once

// The own store's orders: the price preview, creation and editing,
// cancellation, confirmation of receipt, deletion, the refund and return
// requests with the estimate of a return's refund, the member's order list
// and the creation of a cloud-buy order. Class-level operations only, no
// common parameters, never the wrappers' loading indicator; the client shows
// nothing itself.
//
// Parameters: a text is sent when given (the empty text counts as given), an
// integer when it is not 0, a flag as the number 1 when set.
//
// Reads (preview, list, refund estimate) hand over what the reply holds
// whatever its "code"; the caller judges it. Changes (create, edit, cancel,
// receipt, delete, refund, return, cloud-buy order) succeed only when the
// service accepted them: a community reply whose "code" is not 0 reaches the
// failure callback as an error of ZTCommunityReply::kRefusedDomain, and a
// refund reply whose "errno" is not "200" as an error of kRefundRefusedDomain;
// either carries the service's code and message (the text to show), and the
// success callback is not called. Transport and offline failures reach the
// failure callback unchanged. A callback not given is skipped.
//
// Who shows a refusal: the screen. This client shows nothing for a refused
// change; the screen shows the error's message (or its own text), once.

#include "platform/foundation/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct ZTCreateRecordEntity;
struct ZTInnerOrderEntity;
struct ZTMakeOrderEntity;
struct ZTOrderListEntity;

class ZTOrderClient {
public:
    ZTOrderClient() = delete;

    using Failure = std::function<void(const fnd::Error&)>;
    using Done = std::function<void()>;
    template <class R>
    using Record = std::function<void(std::shared_ptr<R>)>;
    using OptionalText = std::optional<std::string>;

    // A refund request the account service did not take: the code is its
    // "errno" as a number, the message its "errinfo".
    static constexpr std::string_view kRefundRefusedDomain = "account.refused";

    // The order price preview. GET "mall/pre_innner_order": "shoppingcart"
    // (the goods lines as JSON text) always; "address_id", "coupon_ids"
    // (joined by ","), "order_id" (the order under edit), "deliver_type" and
    // "message" when given. Success: the preview made from the whole reply.
    static void requestForCreateOrder(const std::string& shoppingcart, const OptionalText& address_id,
                                      const OptionalText& coupon_ids, const OptionalText& order_id,
                                      int deliver_type, const OptionalText& message,
                                      Record<ZTMakeOrderEntity> success, Failure failure);
    // POST "mall/inner_order_create": "shoppingcart" always; "address_id",
    // "coupon_ids", "deliver_type", "message" when given;
    // "is_from_shoppingcart" when set. Success: the order made from the
    // reply's "order" (none when the reply has none).
    static void requestForInnerOrderCreate(const std::string& shoppingcart, const OptionalText& coupon_ids,
                                           int deliver_type, const OptionalText& address_id,
                                           const OptionalText& message, bool is_from_shoppingcart,
                                           Record<ZTInnerOrderEntity> success, Failure failure);
    // POST "mall/inner_order_edit": "id", "extern_order_id", "coupon_ids",
    // "deliver_type", "address_id", "message", each when given. Success: the
    // order made from the whole reply.
    static void requestForEditOrderWithOrderID(const OptionalText& id, const OptionalText& extern_order_id,
                                               const OptionalText& coupon_ids, int deliver_type,
                                               const OptionalText& address_id, const OptionalText& message,
                                               Record<ZTInnerOrderEntity> success, Failure failure);
    // POST "mall/inner_order_cancel": "id", "extern_order_id" when given.
    static void requestForCancelOrder(const OptionalText& id, const OptionalText& extern_order_id, Done success,
                                      Failure failure);
    // Receipt confirmed. POST "mall/inner_order_finish": the order's id
    // under "order_id", "extern_order_id", each when given.
    static void requestForSureReceiveWithID(const OptionalText& id, const OptionalText& extern_order_id,
                                            Done success, Failure failure);
    // POST "mall/inner_order_delete": "id", "extern_order_id" when given.
    static void requestFOrDeleteOrderWithOrderId(const OptionalText& id, const OptionalText& extern_order_id,
                                                 Done success, Failure failure);
    // The account service's encrypted POST "mall/inner_order_ask_refund":
    // "id", "extern_order_id", "reason" when given.
    static void requestForApplyForRefundWithOrderId(const OptionalText& id, const OptionalText& extern_order_id,
                                                    const OptionalText& reason, Done success, Failure failure);
    // The return request. POST "mall/inner_order_ask_reject_good": "id",
    // "extern_order_id", "reason", "image_ids" (joined by ","),
    // "good_id_indexes" (JSON text of "goods id,style index" texts), each
    // when given. `refund_amount`, the estimate the screen showed, is not
    // sent: the service works the refund out from the returned lines itself.
    static void requestForApplyForRebackWithOrderID(const OptionalText& id, const OptionalText& extern_order_id,
                                                    const OptionalText& reason, const OptionalText& image_ids,
                                                    float refund_amount, const OptionalText& good_id_indexes,
                                                    Done success, Failure failure);
    // The refund estimate of a return. GET "mall/order_refund_amount": "id",
    // "good_id_indexes" when given. Success: the reply's "refund_amount" in
    // yuan, 0 when it is missing.
    static void requestForEditRebackWithOrderID(const OptionalText& id, const OptionalText& good_id_indexes,
                                                std::function<void(float)> success, Failure failure);
    // GET "mall/order_list": "sort" when given, "skip" and "limit" when not 0.
    static void reqestForGetOrderListWithSort(const OptionalText& sort, int skip, int limit,
                                              Record<ZTOrderListEntity> success, Failure failure);
    // A cloud-buy purchase. POST "mall/user_cloud_create": "good_id",
    // "buy_copies" (the text of the count field) when given. Success: the
    // record made from the whole reply, the purchase in its "user_cloud".
    static void requestForCreateCloudBuyOrderWithGoodsID(const OptionalText& good_id, const OptionalText& buy_copies,
                                                         Record<ZTCreateRecordEntity> success, Failure failure);
    // Leaving the pay screen of a cloud-buy order: the service offers no
    // call for it, so nothing is sent and neither callback is called.
    static void requestForCancelCloudbuyWithExternOrderID(const OptionalText& extern_order_id, Done success,
                                                          Failure failure);
};
