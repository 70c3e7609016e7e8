/*
 * Starts payments through the payment client and turns each answer into notifications, a log line
 * or a toast. Both in-application payments end in inApplicationResult, where a flag decides
 * whether a failure is posted too, while a payment that left the application enters at
 * returnedThroughURL. The two routes share the helpers for logging, posting and the toast text,
 * and treat a missing error as code 0.
 */
#include "app/orders/RWPayFunction.h"

#include "app/shell/kit/Tools.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/PaymentClient.h"
#include "platform/ui/ViewController.h"

namespace {

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

// An answer within the application: "success" goes to the pay screen; a
// failure is logged and shown, and goes to the pay screen only where
// `failureLeaves` (Alipay). A UnionPay failure keeps the member on the pay
// screen to pay again.
void inApplicationResult(const std::string& result, const std::optional<fnd::Error>& error, bool failureLeaves)
{
    if (result == RWPayFunction::kSuccessResult) {
        RWPayFunction::postPayComplete(result);
        return;
    }
    RWPayFunction::logFailure(error);
    // The failing result goes along as the text, so observers must read it rather than take the
    // notification itself to mean paid.
    if (failureLeaves)
        RWPayFunction::postPayComplete(result);
    Tools::showToastWithMessage(RWPayFunction::toastForErrorCode(error ? error->code : 0));
}

} // namespace

void RWPayFunction::AlipayInPingPPMethod(std::string_view charge)
{
    kit::PaymentClient::createPayment(charge, kURLScheme, [](const std::string& result, const std::optional<fnd::Error>& error) {
        inApplicationResult(result, error, true);
    });
}

void RWPayFunction::UnionPayInPingPPMethod(std::string_view charge,
                                           const std::shared_ptr<ui::ViewController>& viewController)
{
    fnd::logInfo("payment client version " + kit::PaymentClient::version());
    // The client's debug output stays out of release builds.
    kit::PaymentClient::setDebugMode(kDebugBuild);
    kit::PaymentClient::createPayment(
        charge, viewController, kURLScheme,
        [](const std::string& result, const std::optional<fnd::Error>& error) { inApplicationResult(result, error, false); });
}

std::string_view RWPayFunction::toastForErrorCode(long code)
{
    if (code == kCancelledCode)
        return kCancelledText;
    if (code == kNetworkFailureCode)
        return kNetworkFailureText;
    // A missing error arrives as code 0, which matches neither known code and gets this general
    // text.
    return kFailedText;
}

void RWPayFunction::logFailure(const std::optional<fnd::Error>& error)
{
    const long code = error ? error->code : 0;
    const std::string message = error ? error->message : std::string();
    // Without an error the line reads "Error: code=0 msg=".
    fnd::logInfo("Error: code=" + std::to_string(code) + " msg=" + message);
}

void RWPayFunction::postPayComplete(const std::string& result)
{
    fnd::NotificationCenter::defaultCenter().post(kPayCompleteNotification, nullptr, result);
}

void RWPayFunction::returnedThroughURL(const std::string& result, const std::optional<fnd::Error>& error)
{
    if (result == kSuccessResult) {
        postPayComplete(result);
        return;
    }
    logFailure(error);
    const long code = error ? error->code : 0;
    // A cancel, code 5, posts both notifications and shows the cancel text; a network failure,
    // code 9, posts neither and is just logged and shown.
    if (code != kNetworkFailureCode) {
        fnd::NotificationCenter::defaultCenter().post(kPaySuccessNotification);
        postPayComplete(result);
    }
    Tools::showToastWithMessage(toastForErrorCode(code));
}
