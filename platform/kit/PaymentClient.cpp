/*
 * Simulates a payment service inside the application. start() checks a charge, keeps it as the
 * single pending payment and, if wanted, shows a sheet where the outcome is chosen. The outcome
 * then either answers the completion directly through finishPending(), or travels as a return URL
 * through the application to handleOpenURL(). Both ways end in takePending(), which empties the
 * pending state before the completion runs. A paid outcome first goes through noticeThen(), which
 * tells the configured server about the charge.
 */
#include "platform/kit/PaymentClient.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Strings.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"

#include <charconv>
#include <cstdio>
#include <utility>

namespace kit {

namespace {

// The pending payment and its completion are set together in start() and leave together in
// takePending(). Held notices have not been requested yet; sent ones have, and carry their result.
struct State {
    std::optional<PaymentClient::Payment> pending;
    PaymentClient::Completion completion;
    std::vector<PaymentClient::Payment> accepted;
    std::shared_ptr<ui::ActionSheet> sheet;
    bool debug = false;
    bool showsSheet = true;
    // A paid payment whose notice is on its way: it cannot end a second time.
    bool ending = false;
    bool holdsNotices = false;
    std::vector<PaymentClient::ServiceNotice> held;
    std::vector<PaymentClient::ServiceNotice> sent;
};

State& state()
{
    static State s;
    return s;
}

// The payment service's application, as the return URL's source.
constexpr const char* kPaymentApplication = "payment-service.app";

fnd::Error makeError(int code, std::string message)
{
    return fnd::Error{std::string(PaymentClient::kErrorDomain), code, std::move(message)};
}

std::string messageFor(int code)
{
    switch (code) {
    case PaymentClient::kCancelled:
        return "the payer cancelled";
    case PaymentClient::kNetworkFailure:
        return "the payment service could not be reached";
    case PaymentClient::kPaymentFailed:
        return "the payment was refused";
    case PaymentClient::kNoPresentingScreen:
        return "no screen to show the payment over";
    case PaymentClient::kUnreadableReturn:
        return "the return URL holds no result";
    case PaymentClient::kPaymentInProgress:
        return "another payment has not finished";
    // Also reached for codes read from a return URL, which handleOpenURL() passes on even when
    // they are not listed here.
    default:
        return "the payment failed";
    }
}

// The completion runs later on the main run loop, never inside the call that started it.
void answerLater(PaymentClient::Completion completion, std::string result, std::optional<fnd::Error> error)
{
    // Used for the refusals in start(); the completion of an accepted payment is called directly
    // when the payment ends.
    if (!completion)
        return;
    fnd::RunLoop::main().post([completion = std::move(completion), result = std::move(result),
                               error = std::move(error)] { completion(result, error); });
}

// Sends the notice; `then` runs once when it was answered or failed (the
// request's own time-out is kNoticeWait on the run loop).
void sendNotice(PaymentClient::ServiceNotice notice, std::function<void()> then)
{
    auto manager = net::HTTPSessionManager::create();
    manager->requestSerializer().timeoutInterval = PaymentClient::kNoticeWait;
    const fnd::Json form{{"charge_id", notice.chargeId}};
    // Taken before the push, so it is the new record's position. The list only grows until a test
    // reset, which keeps the position valid.
    const std::size_t index = state().sent.size();
    state().sent.push_back(notice);
    const std::string chargeId = notice.chargeId;
    // The records are gone after a test reset: match them by position and id.
    auto record = [index, chargeId](bool answered, std::optional<fnd::Error> error) {
        auto& sent = state().sent;
        if (index < sent.size() && sent[index].chargeId == chargeId) {
            sent[index].answered = answered;
            sent[index].error = std::move(error);
        }
    };
    manager->POST(
        notice.url, &form,
        [record, then](net::JsonValue) {
            record(true, std::nullopt);
            if (then)
                then();
        },
        [record, then, chargeId](const fnd::Error& error) {
            // The charge's credential is never logged, only its id.
            fnd::logWarning("payment: the notice of charge " + chargeId + " failed: " + error.message);
            // A failed notice is recorded but still lets the payment go on, so the payer's result
            // does not depend on the server's answer.
            record(false, error);
            if (then)
                then();
        });
}

// The payment service tells the server of a paid charge, then `then` runs.
void noticeThen(const std::string& chargeId, std::function<void()> then)
{
    const std::string url = fnd::Settings::get(PaymentClient::kNotifyURLSetting);
    // Without a configured address the payment ends right away, inside this call.
    if (url.empty()) {
        then();
        return;
    }
    PaymentClient::ServiceNotice notice{url, chargeId};
    // Holding delays only the server's notice: the payment ends now, and releaseServiceNotices()
    // sends the notice later.
    if (state().holdsNotices) {
        state().held.push_back(std::move(notice));
        then();
        return;
    }
    sendNotice(std::move(notice), std::move(then));
}

void closeSheet()
{
    // Taken out of the state before the dismissal, so code that runs during it no longer finds the
    // sheet there.
    auto sheet = std::move(state().sheet);
    state().sheet.reset();
    if (sheet && sheet->isVisible())
        sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
}

// Takes the pending payment and its completion out of the state.
std::pair<std::optional<PaymentClient::Payment>, PaymentClient::Completion> takePending()
{
    auto& s = state();
    auto payment = std::move(s.pending);
    auto completion = std::move(s.completion);
    // A moved-from optional still counts as holding a value, so without this reset the payment
    // would go on blocking new ones.
    s.pending.reset();
    // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
    s.completion = nullptr;
    s.ending = false;
    closeSheet();
    return {std::move(payment), std::move(completion)};
}

void answer(const PaymentClient::Completion& completion, PaymentClient::Outcome outcome)
{
    if (!completion)
        return;
    switch (outcome) {
    case PaymentClient::Outcome::Paid:
        completion(std::string(PaymentClient::kSuccess), std::nullopt);
        break;
    case PaymentClient::Outcome::Cancelled:
        completion(std::string(PaymentClient::kCancel),
                   makeError(PaymentClient::kCancelled, messageFor(PaymentClient::kCancelled)));
        break;
    case PaymentClient::Outcome::Failed:
        completion(std::string(PaymentClient::kFail),
                   makeError(PaymentClient::kPaymentFailed, messageFor(PaymentClient::kPaymentFailed)));
        break;
    // Shares its result text with a refused payment; only the error code tells them apart.
    case PaymentClient::Outcome::NetworkFailure:
        completion(std::string(PaymentClient::kFail),
                   makeError(PaymentClient::kNetworkFailure, messageFor(PaymentClient::kNetworkFailure)));
        break;
    }
}

std::string channelName(const std::string& channel)
{
    if (channel == "alipay")
        return "支付宝";
    if (channel == "upacp")
        return "银联";
    // Other channels appear in the title under their raw name.
    return channel;
}

void showSheet(const PaymentClient::Payment& payment)
{
    char amount[64];
    // The amount is in hundredths: 1234 is shown as 12.34. snprintf cuts off whatever does not fit
    // the buffer.
    std::snprintf(amount, sizeof amount, "¥%.2f", payment.amount / 100.0);
    std::string title = "模拟" + channelName(payment.channel) + " " + amount;
    if (payment.orderNo)
        title += " · 订单 " + *payment.orderNo;
    auto sheet = ui::ActionSheet::make(title, {}, std::string("取消"), std::nullopt, {"支付", "支付失败"});
    // Copied because the click handler runs after the payment reference is gone.
    const bool viaURL = payment.leavesApplication;
    sheet->setClickHandler([viaURL](ui::ActionSheet& s, int index) {
        // The sheet is closing itself: forget it before ending the payment.
        state().sheet.reset();
        // Stays in force for every button except the two outcome buttons, so closing the sheet by
        // its cancel button cancels the payment.
        PaymentClient::Outcome outcome = PaymentClient::Outcome::Cancelled;
        if (index == s.firstOtherButtonIndex())
            outcome = PaymentClient::Outcome::Paid;
        else if (index == s.firstOtherButtonIndex() + 1)
            outcome = PaymentClient::Outcome::Failed;
        if (viaURL)
            PaymentClient::returnPending(outcome);
        else
            PaymentClient::finishPending(outcome);
    });
    // Stored before it is shown, so closeSheet() can find it if the payment ends another way, such
    // as by a return URL.
    state().sheet = sheet;
    sheet->show();
}

std::optional<std::string> queryValue(std::string_view query, std::string_view key)
{
    // Takes one pair per turn and returns the first match. Looking for "b" in "a=1&b=2", the first
    // turn cuts off "a=1" and skips it, and the second returns "2". The query is shortened before
    // the key is compared, so skipping a pair cannot loop forever.
    while (!query.empty()) {
        auto amp = query.find('&');
        auto pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        auto eq = pair.find('=');
        auto k = fnd::percentDecode(pair.substr(0, eq));
        if (!k || *k != key)
            continue;
        // A key without an equals sign is present with an empty value, unlike a missing key, which
        // gives nullopt.
        if (eq == std::string_view::npos)
            return std::string();
        return fnd::percentDecode(pair.substr(eq + 1));
    }
    return std::nullopt;
}

struct ParsedURL {
    std::string scheme;
    std::string host;
    std::string query;
};

std::optional<ParsedURL> parseURL(std::string_view url)
{
    auto sep = url.find("://");
    // Both a missing separator and an empty scheme are refused.
    if (sep == std::string_view::npos || sep == 0)
        return std::nullopt;
    ParsedURL out;
    out.scheme = std::string(url.substr(0, sep));
    auto rest = url.substr(sep + 3);
    auto fragment = rest.find('#');
    if (fragment != std::string_view::npos)
        rest = rest.substr(0, fragment);
    auto hostEnd = rest.find_first_of("/?");
    out.host = std::string(rest.substr(0, hostEnd));
    auto q = rest.find('?');
    if (q != std::string_view::npos)
        out.query = std::string(rest.substr(q + 1));
    return out;
}

void start(std::string_view chargeJSON, const std::shared_ptr<ui::ViewController>& viewController,
           std::string_view appURLScheme, PaymentClient::Completion completion)
{
    auto& s = state();
    // Checked before the pending payment, so a bad charge is reported as invalid even while
    // another payment runs. No refusal in this function touches the payment already pending.
    if (auto problem = PaymentClient::validateCharge(chargeJSON)) {
        fnd::logWarning("payment: charge refused: " + *problem);
        answerLater(std::move(completion), std::string(PaymentClient::kFail),
                    makeError(PaymentClient::kInvalidCharge, "invalid charge: " + *problem));
        return;
    }
    if (s.pending) {
        answerLater(std::move(completion), std::string(PaymentClient::kFail),
                    makeError(PaymentClient::kPaymentInProgress, messageFor(PaymentClient::kPaymentInProgress)));
        return;
    }
    // Read by validateCharge above, so it is an object.
    std::optional<fnd::Json> parsed;
    fnd::parseJson(chargeJSON, parsed);
    const fnd::Json& charge = *parsed;
    PaymentClient::Payment payment;
    payment.chargeJSON = std::string(chargeJSON);
    payment.chargeId = charge["id"].get<std::string>();
    payment.channel = charge["channel"].get<std::string>();
    // The optional members never refuse a charge: an order number or amount of the wrong type is
    // left at its default, and any extra member other than null is kept as JSON text.
    if (auto it = charge.find("order_no"); it != charge.end() && it->is_string())
        payment.orderNo = it->get<std::string>();
    if (auto it = charge.find("extra"); it != charge.end() && !it->is_null())
        payment.extraJSON = it->dump();
    if (auto it = charge.find("amount"); it != charge.end() && it->is_number())
        payment.amount = it->get<double>();
    payment.scheme = std::string(appURLScheme);
    payment.hadScreen = viewController != nullptr;
    payment.screen = viewController;
    // Decides which way the sheet ends this payment: by a return URL, or by a direct answer.
    payment.leavesApplication = payment.channel == "alipay";
    // This channel needs a screen. The check comes before the state changes, so a refused payment
    // does not appear among the accepted ones.
    if (payment.channel == "upacp" && !viewController) {
        answerLater(std::move(completion), std::string(PaymentClient::kFail),
                    makeError(PaymentClient::kNoPresentingScreen, messageFor(PaymentClient::kNoPresentingScreen)));
        return;
    }
    if (s.debug)
        fnd::logDebug("payment: " + payment.channel + " charge " + payment.chargeId + " started");
    s.accepted.push_back(payment);
    // Must be set before the sheet is shown, because its buttons act on the pending payment.
    s.pending = payment;
    s.completion = std::move(completion);
    // Without a sheet the payment simply waits until finishPending(), returnPending() or
    // handleOpenURL() ends it.
    if (s.showsSheet)
        showSheet(payment);
}

} // namespace

void PaymentClient::createPayment(std::string_view chargeJSON, std::string_view appURLScheme, Completion completion)
{
    // With no screen given, a charge for the channel that needs one is refused.
    start(chargeJSON, nullptr, appURLScheme, std::move(completion));
}

void PaymentClient::createPayment(std::string_view chargeJSON, const std::shared_ptr<ui::ViewController>& viewController,
                                  std::string_view appURLScheme, Completion completion)
{
    start(chargeJSON, viewController, appURLScheme, std::move(completion));
}

bool PaymentClient::handleOpenURL(std::string_view url, Completion completion)
{
    auto parsed = parseURL(url);
    // False means the URL is not a payment return; the pending payment is left alone.
    if (!parsed || parsed->host != kReturnHost)
        return false;
    auto [payment, pendingCompletion] = takePending();
    // A completion passed in replaces the one stored at the start, which is then dropped uncalled,
    // so only one of them gets the result.
    if (!completion)
        completion = std::move(pendingCompletion);
    // The URL was still a payment return and the pending payment has ended, even though nobody is
    // waiting for the result.
    if (!completion)
        return true;

    const auto result = queryValue(parsed->query, "result").value_or("");
    std::optional<int> code;
    if (auto text = queryValue(parsed->query, "code")) {
        int value = 0;
        auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
        // The code counts only if the whole text is a number that fits an int. "12x" stops before
        // the x and is ignored, and the default code of the result is used instead.
        if (ec == std::errc() && end == text->data() + text->size())
            code = value;
    }
    if (result == kSuccess) {
        completion(std::string(kSuccess), std::nullopt);
    } else if (result == kCancel) {
        const int c = code.value_or(kCancelled);
        completion(std::string(kCancel), makeError(c, messageFor(c)));
    } else if (result == kFail) {
        const int c = code.value_or(kPaymentFailed);
        completion(std::string(kFail), makeError(c, messageFor(c)));
    } else {
        // Reached when the result is missing, cannot be decoded or matches none of the known
        // texts.
        completion(std::string(kFail), makeError(kUnreadableReturn, messageFor(kUnreadableReturn)));
    }
    return true;
}

std::string PaymentClient::version() { return "2.2.0"; }

void PaymentClient::setDebugMode(bool enabled) { state().debug = enabled; }

bool PaymentClient::debugMode() { return state().debug; }

// Returns the first problem found, or nullopt for a usable charge. start() reads the id and
// channel without checking them again, so their checks here must stay.
std::optional<std::string> PaymentClient::validateCharge(std::string_view chargeJSON)
{
    std::optional<fnd::Json> parsed;
    if (!fnd::parseJson(chargeJSON, parsed) || !parsed)
        return "not JSON";
    const fnd::Json& charge = *parsed;
    if (!charge.is_object())
        return "not an object";
    auto member = [&](const char* key) -> const fnd::Json* {
        auto it = charge.find(key);
        return it == charge.end() ? nullptr : &*it;
    };
    const auto* id = member("id");
    if (!id || !id->is_string())
        return "\"id\" is not a text";
    const auto* object = member("object");
    if (!object || *object != "charge")
        return "\"object\" is not \"charge\"";
    const auto* livemode = member("livemode");
    if (!livemode || !livemode->is_boolean())
        return "\"livemode\" is not true or false";
    const auto* paid = member("paid");
    // The member must be present and false; a charge that is already paid is refused.
    if (!paid || !paid->is_boolean() || paid->get<bool>())
        return "\"paid\" is not false";
    const auto* channel = member("channel");
    if (!channel || !channel->is_string())
        return "\"channel\" is not a text";
    const auto* credential = member("credential");
    if (!credential || !credential->is_object())
        return "\"credential\" is not an object";
    auto credentialObject = credential->find("object");
    if (credentialObject == credential->end() || *credentialObject != "credential")
        return "the credential's \"object\" is not \"credential\"";
    // Only the presence of the member is checked, not its content: a charge for "upacp" needs a
    // credential member of that name.
    if (!credential->contains(channel->get<std::string>()))
        return "the credential has no member for channel \"" + channel->get<std::string>() + "\"";
    return std::nullopt;
}

std::string PaymentClient::returnURL(std::string_view appURLScheme, Outcome outcome)
{
    // handleOpenURL() reads back the host and the query names written here, so the two must change
    // together. Paid carries no code; the other outcomes add theirs.
    std::string url = std::string(appURLScheme) + "://" + std::string(kReturnHost) + "/?result=";
    switch (outcome) {
    case Outcome::Paid:
        return url + std::string(kSuccess);
    case Outcome::Cancelled:
        return url + std::string(kCancel) + "&code=" + std::to_string(kCancelled);
    case Outcome::Failed:
        return url + std::string(kFail) + "&code=" + std::to_string(kPaymentFailed);
    case Outcome::NetworkFailure:
        return url + std::string(kFail) + "&code=" + std::to_string(kNetworkFailure);
    }
    return url;
}

std::optional<PaymentClient::Payment> PaymentClient::pendingPayment() { return state().pending; }

// Refers to the live list, which grows with later payments and is emptied by resetForTesting().
const std::vector<PaymentClient::Payment>& PaymentClient::acceptedPayments() { return state().accepted; }

bool PaymentClient::finishPending(Outcome outcome)
{
    // While a paid payment waits for its notice it is still pending, and the second check keeps it
    // from ending twice.
    if (!state().pending || state().ending)
        return false;
    // The state is emptied before the notice goes out, so a new payment can start while the
    // server's answer is awaited. In returnPending() the payment stays pending during that time.
    auto [payment, completion] = takePending();
    if (outcome != Outcome::Paid) {
        answer(completion, outcome);
        return true;
    }
    noticeThen(payment->chargeId, [completion = std::move(completion)] { answer(completion, Outcome::Paid); });
    return true;
}

bool PaymentClient::returnPending(Outcome outcome)
{
    auto& s = state();
    if (!s.pending || s.ending)
        return false;
    // Built now and captured by value, because the payment may be gone by the time the notice is
    // answered.
    const std::string url = returnURL(s.pending->scheme, outcome);
    auto openReturn = [url] { ui::Application::shared().handleOpenURL(url, kPaymentApplication); };
    if (outcome != Outcome::Paid) {
        openReturn();
        return true;
    }
    // Set before the notice is sent, because the return URL may be opened inside noticeThen()
    // itself. takePending() clears it again.
    s.ending = true;
    noticeThen(s.pending->chargeId, openReturn);
    return true;
}

// Turning this off does not send the notices already held; that takes a call to
// releaseServiceNotices().
void PaymentClient::setHoldsServiceNotices(bool holds) { state().holdsNotices = holds; }

void PaymentClient::releaseServiceNotices()
{
    // Moved out first, so the loop works on its own list. The notices get no follow-up because
    // their payments went on when they were held.
    auto held = std::move(state().held);
    state().held.clear();
    for (auto& notice : held)
        sendNotice(std::move(notice), nullptr);
}

const std::vector<PaymentClient::ServiceNotice>& PaymentClient::sentServiceNotices() { return state().sent; }

// Read when a payment starts; a sheet already on screen is not affected.
void PaymentClient::setShowsSheet(bool shows) { state().showsSheet = shows; }

void PaymentClient::resetForTesting()
{
    auto& s = state();
    // The sheet is let go without being dismissed, and the pending completion is dropped without
    // being called.
    s.sheet.reset();
    s = State{};
}

} // namespace kit
