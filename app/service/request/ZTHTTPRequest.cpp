/*
 * Turns a parameter dictionary into a request and runs it as one task on a new session manager.
 * Both verbs build through the serializer and end in send; a POST that cannot be built goes to
 * failLater instead, so its error also arrives through the main run loop.
 */
#include "app/service/request/ZTHTTPRequest.h"

#include "app/service/request/ZTRequestSerializer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/NetworkActivityIndicator.h"

void ZTHTTPRequest::send(net::Request request, Success success, Failure failure, Effect effect)
{
    // The flag is only ever cleared here; for a read the request keeps the value it was built
    // with.
    if (effect == Effect::Change)
        request.retryable = false;
    net::NetworkActivityIndicator::shared().setEnabled(true);
    auto manager = net::HTTPSessionManager::create();
    manager->dataTask(
        std::move(request),
        [success = std::move(success)](net::JsonValue value) {
            // Calling an empty std::function throws, so a callback that was not given is tested
            // for and skipped.
            if (success)
                success(std::move(value));
        },
        [failure = std::move(failure)](const fnd::Error& error) {
            if (failure)
                failure(error);
        });
}

void ZTHTTPRequest::failLater(fnd::Error error, Failure failure)
{
    // Posting instead of calling lets the caller's function return first, as with an error from
    // the network. Error and callback are moved into the task because the locals are gone by then.
    fnd::RunLoop::main().post([error = std::move(error), failure = std::move(failure)] {
        if (failure)
            failure(error);
    });
}

void ZTHTTPRequest::requestForGetParameters(const fnd::Json* parameters, const std::string& serveApiURL,
                                            Success success, Failure failure, Effect effect)
{
    ZTRequestSerializer serializer;
    // A GET never encrypts, so it always builds.
    auto request = serializer.requestWithMethod("GET", serveApiURL, parameters);
    send(std::move(*request), std::move(success), std::move(failure), effect);
}

void ZTHTTPRequest::requestForPostParameters(const fnd::Json* parameters, const std::string& serveApiURL,
                                             Success success, Failure failure)
{
    ZTRequestSerializer serializer;
    fnd::Error error;
    auto request = serializer.requestWithMethod("POST", serveApiURL, parameters, &error);
    // The builder fills error on both of its empty results, a missing key and a failed encryption,
    // so there is a reason to pass on.
    if (!request) {
        failLater(std::move(error), std::move(failure));
        return;
    }
    send(std::move(*request), std::move(success), std::move(failure));
}
