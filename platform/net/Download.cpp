/*
 * Streams a reply's body to the caller while undoing its content coding. The two lambdas given to
 * startTransfer share one Running: the second takes each raw piece through `ready`, the decoder
 * and `received`, and the first runs at the end, flushes the decoder and reports through `done`. A
 * refusal by `received` travels back through the decoder as false and becomes Sunk::Refused.
 */
#include "platform/net/Download.h"

#include "platform/net/ContentCoding.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/net/Transport.h"

#include <curl/curl.h>

#include <memory>
#include <utility>

namespace net {

namespace {

struct Running {
    DownloadCallbacks callbacks;
    // Made at the final reply's first byte, from its Content-Encoding.
    std::unique_ptr<detail::ContentDecoder> decoder;
};

// The head refers to the exchange's headers rather than copying them, so it must not outlive the
// exchange; callbacks may use it only while they run.
DownloadHead headOf(const detail::Exchange& exchange)
{
    return {exchange.status, exchange.headers, exchange.lengthUntold, exchange.cause};
}

// With no `received` callback the bytes count as accepted and the download runs on.
bool deliver(const Running& running, const DownloadHead& head, std::string_view plain)
{
    return !running.callbacks.received || running.callbacks.received(head, plain);
}

} // namespace

DownloadId startDownload(const Request& request, DownloadCallbacks callbacks)
{
    auto shared = std::make_shared<Running>();
    shared->callbacks = std::move(callbacks);
    return detail::startTransfer(
        request,
        [shared](detail::Exchange exchange) {
            DownloadHead head = headOf(exchange);
            auto& decoder = shared->decoder;
            // There is no decoder when no body piece was taken, and after a failed transfer what
            // it still holds is not delivered.
            if (!exchange.error && decoder) {
                // What the decoder still holds (a body of a byte or so) goes last.
                const bool ended = decoder->finish([&](std::string_view plain) { return deliver(*shared, head, plain); });
                if (!ended)
                    exchange.error = detail::transportError(CURLE_WRITE_ERROR);
            }
            // Comes last because a broken coding also makes feed or finish return false, just as a
            // stop by the caller does; the decoding error replaces the general one set before.
            if (decoder && decoder->broken()) {
                exchange.error = detail::unreadableReplyError(kResponseErrorDomain, kErrorCannotDecodeContent);
                head.failure = "its content coding is broken";
            }
            if (shared->callbacks.done)
                shared->callbacks.done(head, std::move(exchange.error));
        },
        [shared](const detail::Exchange& exchange, std::string_view piece) {
            // Held before any of the piece is taken: libcurl gives it again.
            if (shared->callbacks.ready && !shared->callbacks.ready())
                return detail::Sunk::Later;
            if (!shared->decoder)
                shared->decoder =
                    std::make_unique<detail::ContentDecoder>(exchange.headers.get("Content-Encoding").value_or(""));
            const DownloadHead head = headOf(exchange);
            return shared->decoder->feed(piece, [&](std::string_view plain) { return deliver(*shared, head, plain); })
                       ? detail::Sunk::Taken
                       : detail::Sunk::Refused;
        });
}

void resumeDownload(DownloadId id) { detail::resumeTransfer(id); }

void cancelDownload(DownloadId id) { detail::abortTransfer(id); }

} // namespace net
