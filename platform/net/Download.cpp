#include "platform/net/Download.h"

#include "platform/net/Transport.h"

#include <memory>
#include <utility>

namespace net {

DownloadId startDownload(const Request& request, DownloadCallbacks callbacks)
{
    auto shared = std::make_shared<DownloadCallbacks>(std::move(callbacks));
    return detail::startTransfer(
        request,
        [shared](detail::Exchange exchange) {
            if (shared->done)
                shared->done({exchange.status, exchange.headers, exchange.lengthUntold}, std::move(exchange.error));
        },
        [shared](const detail::Exchange& head, std::string_view piece) {
            if (shared->ready && !shared->ready())
                return detail::Sunk::Later;
            return !shared->received || shared->received({head.status, head.headers, head.lengthUntold}, piece)
                       ? detail::Sunk::Taken
                       : detail::Sunk::Refused;
        });
}

void resumeDownload(DownloadId id) { detail::resumeTransfer(id); }

void cancelDownload(DownloadId id) { detail::abortTransfer(id); }

} // namespace net
