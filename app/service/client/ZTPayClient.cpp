/*
 * Turns an order number into a payment charge, one request per channel. Both public operations
 * supply their channel name and share one helper, which asks for the charge and builds the record
 * from the reply's "charge" member.
 */
#include "app/service/client/ZTPayClient.h"

#include "app/service/client/ZTMallCalls.h"
#include "app/service/client/ZTOrderPaths.h"
#include "app/service/entity/ZTPingPPChargeEntity.h"

namespace {

using namespace ZTMallCalls;

// The failure callback is copied into both the reply judge and the call, because a refused reply
// and a failed transport reach it by separate routes.
void requestCharge(const std::string& orderNo, std::string_view channel, ZTPayClient::Success success,
                   Failure failure)
{
    Json parameters = Json::object();
    parameters["order_no"] = orderNo;
    parameters["channel"] = std::string(channel);
    // Each ask makes a charge.
    get(parameters, ZTOrderPath::kPingppCharge,
        judgedRecord<ZTPingPPChargeEntity>(std::move(success), failure, "charge"), failure,
        ZTHTTPRequest::Effect::Change);
}

} // namespace

void ZTPayClient::requestForPingPPAlipayOrderCreate(const std::string& order_no, const OptionalText&,
                                                    Success success, Failure failure)
{
    requestCharge(order_no, kAlipayChannel, std::move(success), std::move(failure));
}

void ZTPayClient::requestForPingPPUnionpayOrderCreate(const std::string& order_no, const OptionalText&,
                                                      Success success, Failure failure)
{
    requestCharge(order_no, kUnionpayChannel, std::move(success), std::move(failure));
}
