#pragma once

// The lowest request layer: a GET or POST of a parameter dictionary to a full
// address, each on a session manager of its own. Replies and errors come
// back on the main run loop; a callback not given is skipped.

#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/net/HTTPSessionManager.h"

#include <functional>
#include <string>

class ZTHTTPRequest {
public:
    // The parsed reply (null for an empty body).
    using Success = std::function<void(net::JsonValue)>;
    using Failure = std::function<void(const fnd::Error&)>;

    // What a GET does on its server. One that changes something (a sign-in
    // code asked for or spent, a pin, a report, a payment charge) is never
    // sent a second time by the transport, as no POST is; a read may be.
    enum class Effect { Read, Change };

    // Parameters (or none) as the query string.
    static void requestForGetParameters(const fnd::Json* parameters, const std::string& serveApiURL,
                                        Success success, Failure failure, Effect effect = Effect::Read);
    // Parameters as the encrypted JSON body. When the body cannot be
    // encrypted nothing is sent and failure receives the builder's error.
    static void requestForPostParameters(const fnd::Json* parameters, const std::string& serveApiURL,
                                         Success success, Failure failure);

protected:
    // Sends a built request: switches the activity indicator on, makes a
    // session manager and runs one data task on it.
    static void send(net::Request request, Success success, Failure failure, Effect effect = Effect::Read);
    // Reports a failure found before sending, on the main run loop.
    static void failLater(fnd::Error error, Failure failure);
};
