#pragma once

// Base of most API clients: the common parameters of the account service and
// the query text of the content service.

#include "platform/foundation/Json.h"

#include <string>
#include <string_view>

// The clients' own base, with nothing of its own.
class ZTHTTPClient {};

class ZTBaseClient : public ZTHTTPClient {
public:
    // Puts "client_id" (the application key), "from" = "ios" and
    // "pack_key" = "zt" into the dictionary, replacing keys of those names.
    // Without an application key it puts nothing and logs why.
    static void parametersManager(fnd::Json& parameters);

    // The content-service query: `request` ("m=article&c=index&a=init")
    // followed by "&key=value" for each member in the dictionary's order,
    // each key and value percent-encoded on its own so that "&" or "=" in a
    // value stays inside that value.
    static std::string severExchangeForRequest(std::string_view request, const fnd::Json& parameters);

    // The legacy escaping of a whole URL text (blanks, "%", non-ASCII escaped;
    // "&=?/:+" kept).
    static std::string URLEscapesUsingEncoding(std::string_view text);
};
