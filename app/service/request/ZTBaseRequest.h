#pragma once

// One request wrapper per server and verb. A wrapper joins the server's
// configured address and the path, may show the loading indicator, may test
// reachability (offline: nothing is sent, failure gets kOfflineError), sends
// through a transport and hands the parsed reply or the error to the
// callbacks on the main run loop.
//
//   wrapper                                  empty-address  indicator       reachability  "REQUESTFAILURE"
//   requestForGetWithParameters (account)    yes            hasLoadingView  yes, A        yes
//   requestForPostWithParameters (account)   yes            never           yes, B        no
//   cmslongRequestForPostWithParameters      no             never           no            no
//   cmsRequestForGetWithRequestURL           yes            never           yes, B        yes
//   cmsRequestForPostWithRequestURL          no             never           no            no
//   cmsRequestForUpLoadImage                 yes            never           yes, B        no
//   communityRequestForGetWithParameters     yes            hasLoadingView  yes, A        yes
//   communityRequestForPostWithParameters    yes            hasLoadingView  yes, A        yes
//   communityRequestForUpLoadImage           no             never           no            no
//
// Offline path A hides the heads-up of the last window first; both then post
// "hiddenLoadingView", show "亲你没联网哦" and call failure. hasError is
// accepted and not read. A GET wrapper given Effect::Change sends a request
// the transport never resends (see ZTHTTPRequest::Effect).

#include "app/service/request/ZTHTTPRequest.h"

#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Image;
}

class ZTBaseRequest : public ZTHTTPRequest {
public:
    // Posted with no object.
    static constexpr std::string_view kNetworkIsAvailableNotification = "NetworkIsAvailable"; // found unreachable
    static constexpr std::string_view kHiddenLoadingViewNotification = "hiddenLoadingView";   // not sent: offline
    static constexpr std::string_view kRequestFailureNotification = "REQUESTFAILURE";

    static constexpr std::string_view kOfflineErrorDomain = "未连接网络";
    static constexpr long kOfflineErrorCode = 10009;
    static constexpr std::string_view kOfflineMessage = "亲你没联网哦";
    static constexpr std::string_view kEmptyAddressLog = "请为kBaseURL赋值";
    static fnd::Error offlineError();

    // ---- Account service ----
    static void requestForGetWithParameters(const fnd::Json* parameters, std::string_view netApiPath,
                                            bool hasLoadingView, bool hasError, Success success, Failure failure,
                                            Effect effect = Effect::Read);
    // Body: the encrypted JSON of the parameters.
    static void requestForPostWithParameters(const fnd::Json* parameters, std::string_view netApiPath,
                                             bool hasLoadingView, bool hasError, Success success, Failure failure);
    // Form body, 15 s.
    static void cmslongRequestForPostWithParameters(const fnd::Json* parameters, std::string_view netApiPath,
                                                    bool hasLoadingView, bool hasError, Success success,
                                                    Failure failure);

    // ---- Content service ----
    // GET script address + "?" + the query text (parameters already in it).
    static void cmsRequestForGetWithRequestURL(std::string_view requestURL, bool hasLoadingView, bool hasError,
                                               Success success, Failure failure, Effect effect = Effect::Read);
    // POST script address directly followed by `requestURL` ("?m=..."), form
    // body, 15 s, Accept and Accept-Encoding headers.
    static void cmsRequestForPostWithRequestURL(std::string_view requestURL, const fnd::Json* parameters,
                                                bool hasLoadingView, bool hasError, Success success,
                                                Failure failure);
    // Multipart: the parameters, then each image as PNG under "upload",
    // named "image<i>.png".
    static void cmsRequestForUpLoadImage(const std::vector<ui::Image>& images, std::string_view requestURL,
                                         const fnd::Json* parameters, Success success, Failure failure);

    // ---- Community service ----
    static void communityRequestForGetWithParameters(const fnd::Json* parameters, std::string_view netApiPath,
                                                     bool hasLoadingView, bool hasError, Success success,
                                                     Failure failure, Effect effect = Effect::Read);
    // Form body, 15 s.
    static void communityRequestForPostWithParameters(const fnd::Json* parameters, std::string_view netApiPath,
                                                      bool hasLoadingView, bool hasError, Success success,
                                                      Failure failure);
    // Multipart: the parameters, then each image as PNG bytes under
    // "image<i>", named "image<i>.jpg", typed "image/jpeg" (the server's
    // expectation).
    static void communityRequestForUpLoadImage(const std::vector<ui::Image>& images, std::string_view netApiPath,
                                               const fnd::Json* parameters, Success success, Failure failure);

    // ---- Community transports: the three community headers on the request ----
    static void communityRequestForGetParameters(const fnd::Json* parameters, const std::string& serveApiURL,
                                                 Success success, Failure failure, Effect effect = Effect::Read);
    static void communityRequestForPostParameters(const fnd::Json* parameters, const std::string& serveApiURL,
                                                  Success success, Failure failure);
    // "(<model>; <system> <version_with_underscores>; <language>) PLUMGROVE/<version> lite; Device/<uuid>;"
    static std::string communityUserAgent();

    // Whether the reachability host can be reached; posts
    // "NetworkIsAvailable" when it cannot (not when the state is unreadable).
    static bool theCurrentNetworkIsAvailable();
};
