#pragma once

// Internal to platform/net: a reply's body with the content coding it names
// undone, as it arrives. gzip (x-gzip) and zlib's deflate are inflated when
// the body starts as one; any other coding, or a body that does not start
// as the coding it names (a server labelling a plain file), is taken as it
// came, as browsers take it. Never include this outside platform/net.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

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
    // at once). False once `out` stopped it or the coded stream is broken.
    bool feed(std::string_view piece, const Out& out);
    // At the body's end: what is still held goes to `out`. False as `feed`,
    // or when a coded stream ended before its own end.
    bool finish(const Out& out);
    // The coded stream could not be undone (then feed and finish said false).
    bool broken() const { return broken_; }

private:
    enum class Coding { None, Gzip, Deflate };
    enum class Mode { Undecided, Plain, Inflating, Ended };
    bool decide(const Out& out, bool atEnd);
    bool inflateSome(std::string_view coded, const Out& out);

    struct Stream;
    Coding coding_ = Coding::None;
    Mode mode_ = Mode::Undecided;
    std::string held_; // the first bytes, until they tell whether the body is coded
    std::unique_ptr<Stream> stream_;
    // Bare deflate being tried: the bytes given it until it inflates some.
    static constexpr std::size_t kMostTried = std::size_t{64} << 10;
    bool trying_ = false;
    std::string tried_;
    bool broken_ = false;
};

} // namespace net::detail
