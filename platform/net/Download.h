#pragma once

// Downloads whose body goes where the caller puts it as it arrives (a file),
// never held whole: on the same transport, connections and cookies as every
// other request, driven by the main run loop.

#include "platform/foundation/Error.h"
#include "platform/net/Request.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace net {

using DownloadId = std::uint64_t;

struct DownloadCallbacks {
    // Each piece of the final reply's body as it arrives, with its status
    // and fields; false stops the download (`done` still runs, failed).
    std::function<bool(int status, const HeaderList& headers, std::string_view piece)> received;
    // Once, from the run loop, never inside startDownload: no error when the
    // reply came whole (status 0 when none came). A body short of what its
    // reply said, a connection lost after the status, a stop: an error.
    std::function<void(int status, const HeaderList& headers, std::optional<fnd::Error> error)> done;
};

DownloadId startDownload(const Request& request, DownloadCallbacks callbacks);
// Ends it; its `done` never runs. Unknown ids are ignored.
void cancelDownload(DownloadId id);

} // namespace net
