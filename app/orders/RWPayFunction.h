#pragma once

#include "platform/foundation/Error.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class ViewController;
}

// Hands a charge (JSON text) to the payment-aggregation client and turns an
// answer given within the application into "payComplete" and a toast: an
// Alipay answer always reaches the pay screen, a UnionPay one only when paid.
// A payment that leaves the application comes back through the return URL,
// which the application's delegate hands to returnedThroughURL. Class-level
// operations only, no state.
class RWPayFunction {
public:
    RWPayFunction() = delete;

    // The scheme the payment service returns to.
    static constexpr std::string_view kURLScheme = "MorvexHarbor";

    // Payment notifications. "payComplete" carries the client's result text
    // (std::string); "paySuccess" and "cloudbuyPaySuccess" carry nothing.
    static constexpr std::string_view kPayCompleteNotification = "payComplete";
    static constexpr std::string_view kPaySuccessNotification = "paySuccess";
    static constexpr std::string_view kCloudbuyPaySuccessNotification = "cloudbuyPaySuccess";

    static constexpr std::string_view kSuccessResult = "success";
    static constexpr int kCancelledCode = 5;
    static constexpr int kNetworkFailureCode = 9;

    static constexpr std::string_view kCancelledText = "支付取消";
    static constexpr std::string_view kNetworkFailureText = "连接网络失败，请稍后重试！";
    static constexpr std::string_view kFailedText = "支付失败，请稍后再试！";

    // An Alipay payment of the charge.
    static void AlipayInPingPPMethod(std::string_view charge);
    // A UnionPay payment of the charge over the presenting screen.
    static void UnionPayInPingPPMethod(std::string_view charge, const std::shared_ptr<ui::ViewController>& viewController);

    // The toast for a failed payment's error code.
    static std::string_view toastForErrorCode(long code);
    // The log line of a failed payment: "Error: code=5 msg=...".
    static void logFailure(const std::optional<fnd::Error>& error);
    // The result text as a notification object.
    static void postPayComplete(const std::string& result);
    // A payment that came back through the return URL: "success" goes to the
    // pay screen; a failure posts "paySuccess" and "payComplete" (not after a
    // network failure), then shows its toast.
    static void returnedThroughURL(const std::string& result, const std::optional<fnd::Error>& error);
};
