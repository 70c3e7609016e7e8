#pragma once

// Internal to platform/net: HTTP exchanges over libcurl's multi interface,
// driven by the main thread's event loop (socket notifiers and a timer), so
// every callback runs on the main thread. Connections are kept alive and
// shared by every request. Never include this outside platform/net.

#include "platform/foundation/Error.h"
#include "platform/net/Request.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace net::detail {

// What one exchange brought back.
struct Exchange {
    int status = 0;     // of the final reply; 0 when none arrived
    HeaderList headers; // of the final reply; repeated fields joined by ", "
    std::string body;   // as it came (still compressed when it was)
    std::optional<fnd::Error> error; // the exchange failed: no usable reply
    // Why it failed, for the log, where the error's code does not say it
    // all: "no connection" (the host never reached), "too many redirects",
    // "a redirect refused", "a reply without a status line", or libcurl's
    // own words. Empty otherwise.
    std::string cause;
    // The final reply's body told neither its length nor chunks (HTTP/1):
    // it ends where the connection closes, so a cut reads as its end.
    bool lengthUntold = false;
};

using ExchangeDone = std::function<void(Exchange)>;
using TransferId = std::uint64_t;
// What a sink did with a piece: took it; left it for later (the exchange is
// held, the piece kept by libcurl and nothing more read, until
// resumeTransfer); or refused it, ending the exchange, failed.
enum class Sunk { Taken, Later, Refused };
// Takes each piece of the final reply's body as it arrives, in place of
// Exchange::body, with the exchange so far (its status and fields): a body
// of any size, held by nobody, as it came (libcurl refuses a coding it does
// not know, where a browser takes the body as it is).
using BodySink = std::function<Sunk(const Exchange& head, std::string_view piece)>;

// Sends `request` as it stands, plus the shared cookie store's cookies and
// an Accept-Encoding of gzip and deflate where the request has none. Set-
// Cookie fields of every reply go into the store. `done` runs once, from the
// event loop, never inside this call. A body past kMaxReplyBytes ends the
// exchange with the size error, unless a sink takes it. A reply cut inside
// its header, or a body shorter than its reply said (a length not reached,
// chunks without their end), fails the exchange as a lost connection. A
// request's stallInterval bounds the connecting too. Called from inside
// another exchange's callbacks (its sink), the exchange starts once the
// transport is back from the library.
TransferId startTransfer(const Request& request, ExchangeDone done, BodySink sink = {});

// Ends a running exchange; its `done` never runs, nor its sink again, even
// when asked from inside one of its own callbacks. Unknown ids are ignored.
void abortTransfer(TransferId id);

// An exchange held by its sink reads on, from the piece it left. Its stall
// bound, not counted while it was held, counts from now. Any other id is
// ignored.
void resumeTransfer(TransferId id);

// Closes idle connections; running exchanges finish on theirs.
void closeIdleConnections();

// Failures as the platform reports them, each with the description the
// phone shows (in Chinese), which screens show as they are.
// A transport failure of kURLErrorDomain.
fnd::Error urlError(long code);
// The failure libcurl's `code` (a CURLcode) stands for.
fnd::Error transportError(int code);
// A reply whose body cannot be read (its type, compression or JSON).
fnd::Error unreadableReplyError(std::string_view domain, long code);
// The failure of a reply past kMaxReplyBytes, as it came or inflated.
fnd::Error replyTooLargeError();

} // namespace net::detail
