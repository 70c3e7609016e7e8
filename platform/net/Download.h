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

// What the final reply said before its body.
struct DownloadHead {
    int status = 0; // 0 when none came
    const HeaderList& headers;
    // Its body told neither its length nor chunks (HTTP/1): it ends where the
    // connection closes, so a cut there reads as its end.
    bool lengthUntold = false;
    // At `done`, for the log: what the error's code leaves untold of why it
    // failed (the host never reached, a redirect refused or one too many,
    // a reply without a status line, else libcurl's own words). Empty when
    // the code tells it all.
    std::string_view failure = {};
};

struct DownloadCallbacks {
    // Each piece of the final reply's body as it arrives, its content
    // codings undone (the file's own bytes): a coding not known here, or a
    // body that is not coded as its reply says, is the body itself, as
    // browsers take it. False stops the download (`done` still
    // runs, failed).
    std::function<bool(const DownloadHead& head, std::string_view piece)> received;
    // Once, from the run loop, never inside startDownload: no error when the
    // reply came whole. A reply cut in its header, a body short of what its
    // reply said, a connection lost after the status, a stop, no byte for
    // the request's stallInterval (connecting too), a coded body broken, cut
    // short or followed by bytes of no member (kErrorCannotDecodeContent):
    // an error.
    std::function<void(const DownloadHead& head, std::optional<fnd::Error> error)> done;
    // Asked before each piece as it came (before it is inflated): false
    // holds the download (the piece kept, nothing more read, no stall
    // counted) until resumeDownload.
    std::function<bool()> ready;
};

// May be called from inside another download's callbacks.
DownloadId startDownload(const Request& request, DownloadCallbacks callbacks);
// A held download goes on, its piece given to `received` again (maybe
// from inside this call). Not from inside its own callbacks; any other id
// is ignored.
void resumeDownload(DownloadId id);
// Ends it; its `done` never runs, nor its `received` again (from inside its
// own callbacks too). Unknown ids are ignored.
void cancelDownload(DownloadId id);

} // namespace net
