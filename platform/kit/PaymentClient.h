#pragma once

#include "platform/foundation/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class ViewController;
}

namespace kit {

// The payment-aggregation client (Alipay and UnionPay behind one charge
// object). No money moves: in the simulator a sheet offers pay, cancel and
// fail; in tests the driver below decides. An Alipay payment "leaves" the
// application and comes back through the return URL
// "<scheme>://safepay/?result=..." handed to Application::handleOpenURL, as
// the payment service's own application would; a UnionPay payment answers
// within the application through its completion.
//
// Results: "success" with no error; otherwise "cancel" or "fail" with an
// error whose code tells why (kCancelled, kNetworkFailure, ...). Every
// completion runs once, on the main run loop. Main thread only.
//
// The client also plays the payment service towards the shop's server: when
// a payment ends as paid and the setting "payment_notify_url" is set, it
// first POSTs the form "charge_id=<the charge's id>" there and waits for the
// answer (at most kNoticeWait seconds); the payment's answer follows whatever
// came back, since the money has moved. The application itself never tells
// the server about a payment.
class PaymentClient {
public:
    static constexpr std::string_view kErrorDomain = "PaymentClient";
    static constexpr std::string_view kReturnHost = "safepay";

    static constexpr std::string_view kSuccess = "success";
    static constexpr std::string_view kCancel = "cancel";
    static constexpr std::string_view kFail = "fail";

    // Error codes.
    static constexpr int kInvalidCharge = 1;      // the charge was refused (see validateCharge)
    static constexpr int kCancelled = 5;          // the payer cancelled
    static constexpr int kNoPresentingScreen = 7; // a UnionPay charge without a screen to show it over
    static constexpr int kNetworkFailure = 9;     // the payment service could not be reached
    static constexpr int kPaymentFailed = 11;     // the payment service refused the payment
    static constexpr int kUnreadableReturn = 12;  // a return URL without a result the client knows
    static constexpr int kPaymentInProgress = 13; // another payment has not finished yet

    using Completion = std::function<void(const std::string& result, const std::optional<fnd::Error>& error)>;

    static constexpr std::string_view kNotifyURLSetting = "payment_notify_url";
    static constexpr double kNoticeWait = 5;

    // Starts a payment of the charge (JSON text) that returns to `appURLScheme`.
    static void createPayment(std::string_view chargeJSON, std::string_view appURLScheme, Completion completion);
    // The same over a presenting screen (needed by UnionPay).
    static void createPayment(std::string_view chargeJSON, const std::shared_ptr<ui::ViewController>& viewController,
                              std::string_view appURLScheme, Completion completion);
    // Takes a return URL. False (and no completion) when its host is not
    // "safepay". Otherwise the result in the URL goes to `completion`, or to
    // the pending payment's completion when none is given; the pending
    // payment ends either way.
    static bool handleOpenURL(std::string_view url, Completion completion);

    static std::string version();
    static void setDebugMode(bool enabled);
    static bool debugMode();

    // The reason a charge is refused, or none when it is accepted: a JSON
    // object holding "id" (text), "object" "charge", "livemode" (true or
    // false), "paid" false, "channel" (text) and a "credential" object whose
    // "object" is "credential" and which holds a member named after the channel.
    static std::optional<std::string> validateCharge(std::string_view chargeJSON);

    enum class Outcome { Paid, Cancelled, Failed, NetworkFailure };
    // The URL the payment service's application opens to come back.
    static std::string returnURL(std::string_view appURLScheme, Outcome outcome);

    // A payment as the client was given it.
    struct Payment {
        std::string chargeJSON;
        std::string chargeId;
        std::string channel;
        std::optional<std::string> orderNo;
        std::optional<std::string> extraJSON; // "extra" as compact JSON
        double amount = 0;                     // in fen, as the charge says
        std::string scheme;
        bool hadScreen = false;
        std::weak_ptr<ui::ViewController> screen;
        // Alipay: the result comes back through the return URL.
        bool leavesApplication = false;
    };

    // ---- test driver
    // The payment waiting for its result.
    static std::optional<Payment> pendingPayment();
    // Every payment that was accepted, oldest first.
    static const std::vector<Payment>& acceptedPayments();
    // Ends the pending payment within the application (its completion).
    static bool finishPending(Outcome outcome);
    // Ends the pending payment as the payment service's application would:
    // through Application::handleOpenURL with the return URL.
    static bool returnPending(Outcome outcome);
    // Whether starting a payment shows the choice sheet (on by default).
    static void setShowsSheet(bool shows);

    // The service's notices: held ones are sent on release, while the
    // payment's answer goes ahead at once (a slow payment service).
    struct ServiceNotice {
        std::string url;
        std::string chargeId;
        bool answered = false;            // the server answered (any reply)
        std::optional<fnd::Error> error;  // or why it did not
    };
    static void setHoldsServiceNotices(bool holds);
    static void releaseServiceNotices();
    // Notices sent so far (not the held ones), oldest first.
    static const std::vector<ServiceNotice>& sentServiceNotices();

    static void resetForTesting();
};

} // namespace kit
