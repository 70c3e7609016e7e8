/*
 * Sends GET, POST and upload requests to three servers, with one shared routine, run, doing the
 * work around the send. A wrapper reads its server's address, joins the path and gives run a row
 * of switches and a lambda that builds and sends the request. run tests the address, logs, shows
 * the indicator and tests reachability, in that order, then either stops or calls the lambda with
 * wrapped callbacks. The lambda is called before the wrapper returns and the callbacks come later,
 * so the lambda may borrow the caller's arguments but the callbacks must own what they use.
 */
#include "app/service/request/ZTBaseRequest.h"

#include "app/service/ZTConfig.h"
#include "app/service/request/ZTRequestSerializer.h"
#include "app/shell/kit/HUDView+QX.h"
#include "app/shell/kit/UIDevice+ZTDevice.h"
#include "app/shell/kit/ZTDeviceInfo.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Strings.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Image.h"

namespace {

// PathA and PathB both test reachability and differ only in whether the heads-up is hidden first.
enum class Offline { NotTested, PathA, PathB };

// What a wrapper does around the send.
struct Behaviour {
    bool checksAddress = false;
    bool logsAddress = false;
    // Shows the indicator when asked and hides the window's heads-up on
    // every outcome.
    bool managesIndicator = false;
    Offline offline = Offline::NotTested;
    // Covers errors reported by the transport only; the offline path posts its own notification
    // instead.
    bool postsFailure = false;
};

// The values follow the field order of Behaviour: address check, address log, indicator, offline
// path, failure notification. kAccountGet therefore does all five, while kAccountPost leaves out
// the indicator and the failure notification. Inserting a field in the middle of the struct shifts
// the meaning of these rows.
constexpr Behaviour kAccountGet{true, true, true, Offline::PathA, true};
constexpr Behaviour kAccountPost{true, true, false, Offline::PathB, false};
constexpr Behaviour kAccountFormPost{false, false, false, Offline::NotTested, false};
constexpr Behaviour kContentGet{true, true, false, Offline::PathB, true};
constexpr Behaviour kContentPost{false, false, false, Offline::NotTested, false};
constexpr Behaviour kContentUpload{true, true, false, Offline::PathB, false};
// Shared by the community GET and POST wrappers, so a change here affects both.
constexpr Behaviour kCommunityGetPost{true, true, true, Offline::PathA, true};
constexpr Behaviour kCommunityUpload{false, false, false, Offline::NotTested, false};

using Transport = std::function<void(const std::string& url, ZTHTTPRequest::Success, ZTHTTPRequest::Failure)>;

// Addresses may carry personal data in their queries: debug level only, and
// never a secret value.
void logAddress(const std::string& url) { fnd::logDebug(fnd::redactURL(url)); }
void logRequest(const net::Request& request) { fnd::logDebug(request.method + " " + fnd::redactURL(request.url)); }

void post(std::string_view name) { fnd::NotificationCenter::defaultCenter().post(name); }

// The one path through which the wrappers send. The order of the steps matters: whatever stops the
// request comes before transport, and the indicator is shown before the reachability test, which
// is why an offline path may have to hide it again.
void run(const Behaviour& b, const std::string& serverAddress, const std::string& url, bool hasLoadingView,
         ZTHTTPRequest::Success success, ZTHTTPRequest::Failure failure, const Transport& transport)
{
    // The bare server address is tested because url already has the path joined to it and would
    // not be empty. Stopping here, before the indicator is shown, leaves nothing to hide.
    if (b.checksAddress && serverAddress.empty()) {
        fnd::logWarning(ZTBaseRequest::kEmptyAddressLog);
        return;
    }
    if (b.logsAddress)
        logAddress(url);
    // Both the row and the caller must ask for the indicator; hasLoadingView alone has no effect
    // on a wrapper whose row does not manage it.
    if (b.managesIndicator && hasLoadingView)
        QX::showMessage(std::nullopt);

    if (b.offline != Offline::NotTested && !ZTBaseRequest::theCurrentNetworkIsAvailable()) {
        // Takes down the indicator shown above, before the offline message goes up.
        if (b.offline == Offline::PathA)
            QX::hideHUD();
        post(ZTBaseRequest::kHiddenLoadingViewNotification);
        QX::showSuccess(ZTBaseRequest::kOfflineMessage);
        // The offline failure is called directly, so it runs before the wrapper returns, unlike an
        // error from the transport. A caller must be ready for its failure callback during the
        // call itself.
        if (failure)
            failure(ZTBaseRequest::offlineError());
        return;
    }

    // The callbacks run after this function has ended, so they capture copies of the two switches
    // and not the reference b.
    const bool hides = b.managesIndicator;
    const bool posts = b.postsFailure;
    transport(
        url,
        [hides, success = std::move(success)](net::JsonValue value) {
            // Hiding comes before the caller's callback, so a message which that callback shows is
            // not taken down again. It does not depend on hasLoadingView: a heads-up that
            // something else put up is hidden as well.
            if (hides)
                QX::hideHUD();
            if (success)
                success(std::move(value));
        },
        [hides, posts, failure = std::move(failure)](const fnd::Error& error) {
            if (hides)
                QX::hideHUD();
            if (failure)
                failure(error);
            // Observers hear of the failure after the caller's own callback has handled it, and
            // also when no callback was given.
            if (posts)
                post(ZTBaseRequest::kRequestFailureNotification);
        });
}

// Each image as PNG bytes, named by its index.
std::vector<net::FormFile> imageFiles(const std::vector<ui::Image>& images, std::string_view fieldFormat,
                                      std::string_view fileFormat, std::string_view mimeType)
{
    std::vector<net::FormFile> files;
    // The index fills the placeholder in each format. Two images with "image%d" and "image%d.jpg"
    // give fields image0 and image1 with files image0.jpg and image1.jpg; a field format without a
    // placeholder, such as "upload", gives both files the same field name.
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto png = images[i].pngData();
        // The string serves as a byte container: built from a range, it keeps zero bytes inside
        // the PNG data.
        files.push_back({fnd::format(fieldFormat, i), fnd::format(fileFormat, i), std::string(mimeType),
                         std::string(png.begin(), png.end())});
    }
    return files;
}

} // namespace

fnd::Error ZTBaseRequest::offlineError()
{
    return fnd::Error{std::string(kOfflineErrorDomain), kOfflineErrorCode, {}};
}

bool ZTBaseRequest::theCurrentNetworkIsAvailable()
{
    switch (net::Reachability::statusForHost(ZTConfig::reachabilityHost())) {
    case net::Reachability::Status::Reachable:
        return true;
    // An unreadable state also counts as offline for run, so the request is not sent, but no
    // notification is posted because the host was not found unreachable.
    case net::Reachability::Status::FlagsUnreadable:
        return false;
    case net::Reachability::Status::Unreachable:
        break;
    }
    post(kNetworkIsAvailableNotification);
    return false;
}

std::string ZTBaseRequest::communityUserAgent()
{
    // The arguments fill the placeholders strictly from left to right, so text and arguments must
    // change together. Only the system version is rewritten: "16.4.1" becomes "16_4_1".
    return fnd::format("(%@; %@ %@; %@) PLUMGROVE/%@ lite; Device/%@;", ZTDevice::platformString(),
                       ZTDevice::systemName(), fnd::replaceAll(ZTDevice::systemVersion(), ".", "_"),
                       ZTDeviceInfo::appleLanguages(), ZTDeviceInfo::clientVersion(), ZTDeviceInfo::phoneUDID());
}

namespace {
// Called once the serializer has built the request, so that the community User-Agent is set after
// the serializer's general one.
void setCommunityHeaders(net::Request& request)
{
    request.headers.set("Accept", "application/json");
    request.headers.set("Accept-Encoding", "gzip");
    request.headers.set("User-Agent", ZTBaseRequest::communityUserAgent());
}
} // namespace

// ---- Transports ----

void ZTBaseRequest::communityRequestForGetParameters(const fnd::Json* parameters, const std::string& serveApiURL,
                                                     Success success, Failure failure, Effect effect)
{
    ZTRequestSerializer serializer;
    auto request = serializer.requestWithMethod("GET", serveApiURL, parameters);
    // The dereference needs no test, because the serializer comes back empty only for a POST whose
    // body could not be encrypted.
    setCommunityHeaders(*request);
    // run has logged the address before the parameters were added; this logs the method and the
    // address as built.
    logRequest(*request);
    send(std::move(*request), std::move(success), std::move(failure), effect);
}

void ZTBaseRequest::communityRequestForPostParameters(const fnd::Json* parameters, const std::string& serveApiURL,
                                                      Success success, Failure failure)
{
    ZTRequestSerializer serializer;
    // The form builder does not encrypt and has no failure result, so unlike the account POST
    // there is no error to report before sending.
    auto request = serializer.comunityRequestWithMethod("POST", serveApiURL, parameters);
    setCommunityHeaders(request);
    logRequest(request);
    send(std::move(request), std::move(success), std::move(failure));
}

// ---- Account service ----

void ZTBaseRequest::requestForGetWithParameters(const fnd::Json* parameters, std::string_view netApiPath,
                                                bool hasLoadingView, bool, Success success, Failure failure,
                                                Effect effect)
{
    const std::string base = ZTConfig::accountBaseURL();
    // No separator is added between address and path, so one of them must supply the slash. The
    // address is also passed alone, for the test on emptiness.
    run(kAccountGet, base, base + std::string(netApiPath), hasLoadingView, std::move(success), std::move(failure),
        [parameters, effect](const std::string& url, Success s, Failure f) {
            requestForGetParameters(parameters, url, std::move(s), std::move(f), effect);
        });
}

void ZTBaseRequest::requestForPostWithParameters(const fnd::Json* parameters, std::string_view netApiPath,
                                                 bool hasLoadingView, bool, Success success, Failure failure)
{
    const std::string base = ZTConfig::accountBaseURL();
    run(kAccountPost, base, base + std::string(netApiPath), hasLoadingView, std::move(success), std::move(failure),
        [parameters](const std::string& url, Success s, Failure f) {
            requestForPostParameters(parameters, url, std::move(s), std::move(f));
        });
}

void ZTBaseRequest::cmslongRequestForPostWithParameters(const fnd::Json* parameters, std::string_view netApiPath,
                                                        bool hasLoadingView, bool, Success success,
                                                        Failure failure)
{
    const std::string base = ZTConfig::accountBaseURL();
    // Every switch in this row is off, so run goes straight to the lambda, and hasLoadingView
    // changes nothing.
    run(kAccountFormPost, base, base + std::string(netApiPath), hasLoadingView, std::move(success),
        std::move(failure), [parameters](const std::string& url, Success s, Failure f) {
            ZTRequestSerializer serializer;
            send(serializer.cmsRequestWithMethod("POST", url, parameters), std::move(s), std::move(f));
        });
}

// ---- Content service ----

void ZTBaseRequest::cmsRequestForGetWithRequestURL(std::string_view requestURL, bool hasLoadingView, bool,
                                                   Success success, Failure failure, Effect effect)
{
    const std::string base = ZTConfig::contentScriptURL();
    // The "?" is added here, so the query text must come without one: "m=article" becomes the
    // script address followed by "?m=article". The parameters are already in that text, hence the
    // null dictionary passed below.
    run(kContentGet, base, base + "?" + std::string(requestURL), hasLoadingView, std::move(success),
        std::move(failure), [effect](const std::string& url, Success s, Failure f) {
            requestForGetParameters(nullptr, url, std::move(s), std::move(f), effect);
        });
}

void ZTBaseRequest::cmsRequestForPostWithRequestURL(std::string_view requestURL, const fnd::Json* parameters,
                                                    bool hasLoadingView, bool, Success success, Failure failure)
{
    const std::string base = ZTConfig::contentScriptURL();
    // Here the text must bring its own "?", the reverse of the GET wrapper, so the same string
    // cannot be given to both.
    run(kContentPost, base, base + std::string(requestURL), hasLoadingView, std::move(success), std::move(failure),
        [parameters](const std::string& url, Success s, Failure f) {
            ZTRequestSerializer serializer;
            auto request = serializer.cmsRequestWithMethod("POST", url, parameters);
            request.headers.set("Accept", "application/json");
            request.headers.set("Accept-Encoding", "gzip");
            // The row for this wrapper does not log the address, so this is where the request is
            // logged.
            logRequest(request);
            send(std::move(request), std::move(s), std::move(f));
        });
}

void ZTBaseRequest::cmsRequestForUpLoadImage(const std::vector<ui::Image>& images, std::string_view requestURL,
                                             const fnd::Json* parameters, Success success, Failure failure)
{
    const std::string base = ZTConfig::contentScriptURL();
    // The images are borrowed by reference, which holds because the lambda runs inside this call.
    // They are turned into PNG only there, so an offline request costs no encoding.
    run(kContentUpload, base, base + "?" + std::string(requestURL), false, std::move(success), std::move(failure),
        [&images, parameters](const std::string& url, Success s, Failure f) {
            ZTRequestSerializer serializer;
            send(serializer.multipartRequest(url, parameters, imageFiles(images, "upload", "image%d.png", "image/png")),
                 std::move(s), std::move(f));
        });
}

// ---- Community service ----

void ZTBaseRequest::communityRequestForGetWithParameters(const fnd::Json* parameters, std::string_view netApiPath,
                                                         bool hasLoadingView, bool, Success success,
                                                         Failure failure, Effect effect)
{
    const std::string base = ZTConfig::communityBaseURL();
    run(kCommunityGetPost, base, base + std::string(netApiPath), hasLoadingView, std::move(success),
        std::move(failure), [parameters, effect](const std::string& url, Success s, Failure f) {
            communityRequestForGetParameters(parameters, url, std::move(s), std::move(f), effect);
        });
}

void ZTBaseRequest::communityRequestForPostWithParameters(const fnd::Json* parameters, std::string_view netApiPath,
                                                          bool hasLoadingView, bool, Success success,
                                                          Failure failure)
{
    const std::string base = ZTConfig::communityBaseURL();
    // Uses the row of the community GET, so this POST also shows the indicator and posts the
    // failure notification, which the account POST does not.
    run(kCommunityGetPost, base, base + std::string(netApiPath), hasLoadingView, std::move(success),
        std::move(failure), [parameters](const std::string& url, Success s, Failure f) {
            communityRequestForPostParameters(parameters, url, std::move(s), std::move(f));
        });
}

void ZTBaseRequest::communityRequestForUpLoadImage(const std::vector<ui::Image>& images, std::string_view netApiPath,
                                                   const fnd::Json* parameters, Success success, Failure failure)
{
    const std::string base = ZTConfig::communityBaseURL();
    // With all switches off, neither the address nor reachability is tested, unlike the content
    // upload.
    run(kCommunityUpload, base, base + std::string(netApiPath), false, std::move(success), std::move(failure),
        [&images, parameters](const std::string& url, Success s, Failure f) {
            ZTRequestSerializer serializer;
            send(serializer.multipartRequest(url, parameters,
                                             imageFiles(images, "image%d", "image%d.jpg", "image/jpeg")),
                 std::move(s), std::move(f));
        });
}
