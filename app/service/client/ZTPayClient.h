#pragma once

// Payment charges of the community service for the payment-aggregation
// client: an order's (or a cloud-buy purchase's) external order number in,
// a charge for the Alipay or the UnionPay channel out. The pay screen gives
// the charge back as JSON text (toJSONString()) to the payment client, which
// then holds exactly the fields the charge records declare. Class-level
// operations only, no common parameters, never the wrappers' loading
// indicator; the client shows nothing itself.
//
// A charge is made on the service, so a reply whose "code" is not 0 reaches
// the failure callback as an error of ZTCommunityReply::kRefusedDomain with
// the service's code and message, and the success callback is not called.
// An accepted reply hands over the charge made from its "charge" (none when
// it has none). Transport and offline failures reach the failure callback
// unchanged. A callback not given is skipped.
//
// Who shows a refusal: the screen. This client shows nothing for a refused
// change; the screen shows the error's message (or its own text), once.

#include "platform/foundation/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct ZTPingPPChargeEntity;

class ZTPayClient {
public:
    ZTPayClient() = delete;

    using Failure = std::function<void(const fnd::Error&)>;
    using Success = std::function<void(std::shared_ptr<ZTPingPPChargeEntity>)>;
    using OptionalText = std::optional<std::string>;

    static constexpr std::string_view kAlipayChannel = "alipay";
    static constexpr std::string_view kUnionpayChannel = "upacp";

    // GET "pay/pingpp_charge" with "order_no" and "channel" = "alipay".
    // `order_id` is not sent.
    static void requestForPingPPAlipayOrderCreate(const std::string& order_no, const OptionalText& order_id,
                                                  Success success, Failure failure);
    // The same with "channel" = "upacp".
    static void requestForPingPPUnionpayOrderCreate(const std::string& order_no, const OptionalText& order_id,
                                                    Success success, Failure failure);
};
