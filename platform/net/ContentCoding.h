#pragma once

// Internal to platform/net: a reply's body with the content codings it
// names undone, as it arrives: gzip (x-gzip, every member of it), deflate
// (with zlib's header or bare), br and zstd, and lists of them, the last
// named undone first. A list naming a coding nobody here knows is the body
// itself, as is a body that is not coded as a coding names (a server
// labelling a plain file), as browsers take it. Never include this outside
// platform/net.

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace net::detail {

class ContentDecoder {
public:
    // Takes the plain bytes a piece at a time; false stops the body.
    using Out = std::function<bool(std::string_view plain)>;

    // For the reply's Content-Encoding field (empty when it has none).
    explicit ContentDecoder(std::string_view contentEncoding);
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder&) = delete;
    ContentDecoder& operator=(const ContentDecoder&) = delete;

    // The body's next bytes as they came: their plain bytes go to `out`, in
    // pieces of at most 64 KB (a small coded body never inflates in memory
    // at once). False once `out` stopped it or a coded stream is broken.
    bool feed(std::string_view piece, const Out& out);
    // At the body's end: what is still held goes to `out`. False as `feed`,
    // or when a coded stream ended before its own end.
    bool finish(const Out& out);
    // A coded stream could not be undone (then feed and finish said false).
    bool broken() const { return broken_; }

    // A coding undone; internal.
    class Stage;

private:
    bool push(std::size_t stage, std::string_view bytes, const Out& out);
    bool end(std::size_t stage, const Out& out);
    std::vector<std::unique_ptr<Stage>> stages_; // in the order they are undone
    bool broken_ = false;
};

} // namespace net::detail
