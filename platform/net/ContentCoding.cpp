#include "platform/net/ContentCoding.h"

#include "platform/foundation/Strings.h"

#include <zlib.h>

#include <algorithm>
#include <string>

namespace net::detail {

struct ContentDecoder::Stream {
    z_stream zs{};
    std::string out = std::string(std::size_t{64} << 10, '\0');
    ~Stream() { inflateEnd(&zs); }
};

ContentDecoder::ContentDecoder(std::string_view contentEncoding)
{
    const std::string coding = fnd::asciiLowercase(fnd::trimBytes(contentEncoding, " \t"));
    if (coding == "gzip" || coding == "x-gzip")
        coding_ = Coding::Gzip;
    else if (coding == "deflate")
        coding_ = Coding::Deflate;
    else
        mode_ = Mode::Plain; // none, or one nobody here knows: the body itself
}

ContentDecoder::~ContentDecoder() = default;

// Two bytes tell: gzip's magic number, or a zlib header naming deflate.
// Deflate without zlib's header (some servers send it bare) is tried as
// it comes, as libcurl did: a body it does not inflate is the body itself.
bool ContentDecoder::decide(const Out& out, bool atEnd)
{
    if (held_.size() < 2 && !atEnd)
        return true;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(held_[i]); };
    const bool zlib = held_.size() >= 2 && (byte(0) & 0x0f) == 8 && ((byte(0) << 8) | byte(1)) % 31 == 0;
    const bool coded = held_.size() >= 2 && (coding_ == Coding::Gzip ? byte(0) == 0x1f && byte(1) == 0x8b : true);
    const std::string first = std::move(held_);
    held_.clear();
    if (!coded) {
        mode_ = Mode::Plain;
        return first.empty() || out(first);
    }
    stream_ = std::make_unique<Stream>();
    const int bits = coding_ == Coding::Gzip ? 16 + MAX_WBITS : zlib ? MAX_WBITS : -MAX_WBITS;
    if (inflateInit2(&stream_->zs, bits) != Z_OK) {
        broken_ = true;
        return false;
    }
    mode_ = Mode::Inflating;
    trying_ = bits < 0;
    return inflateSome(first, out);
}

bool ContentDecoder::inflateSome(std::string_view coded, const Out& out)
{
    z_stream& zs = stream_->zs;
    if (trying_) {
        tried_.append(coded);
        // Far past any stream's first output: bare deflate it is.
        if (tried_.size() > kMostTried)
            trying_ = false, std::string().swap(tried_);
    }
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(coded.data()));
    zs.avail_in = static_cast<uInt>(coded.size());
    while (mode_ == Mode::Inflating) {
        zs.next_out = reinterpret_cast<Bytef*>(stream_->out.data());
        zs.avail_out = static_cast<uInt>(stream_->out.size());
        const int rc = inflate(&zs, Z_NO_FLUSH);
        const std::size_t produced = stream_->out.size() - zs.avail_out;
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
            if (trying_ && produced == 0) {
                // Not deflate at all: the bytes as they came.
                mode_ = Mode::Plain;
                trying_ = false;
                const std::string tried = std::move(tried_);
                tried_.clear();
                return out(tried);
            }
            broken_ = true;
            return false;
        }
        if (produced > 0 && trying_)
            trying_ = false, std::string().swap(tried_);
        if (produced > 0 && !out(std::string_view(stream_->out.data(), produced)))
            return false;
        if (rc == Z_STREAM_END)
            mode_ = Mode::Ended; // what follows its end is no part of it
        else if (zs.avail_in == 0 && zs.avail_out > 0)
            break; // all taken in, all given out
    }
    return true;
}

bool ContentDecoder::feed(std::string_view piece, const Out& out)
{
    if (broken_)
        return false;
    switch (mode_) {
    case Mode::Plain: return piece.empty() || out(piece);
    case Mode::Inflating: return inflateSome(piece, out);
    case Mode::Ended: return true;
    case Mode::Undecided: break;
    }
    const std::size_t wanted = std::min<std::size_t>(2 - held_.size(), piece.size());
    held_.append(piece.substr(0, wanted));
    if (!decide(out, false))
        return false;
    return mode_ == Mode::Undecided || feed(piece.substr(wanted), out);
}

bool ContentDecoder::finish(const Out& out)
{
    if (broken_)
        return false;
    if (mode_ == Mode::Undecided && !decide(out, true))
        return false;
    if (mode_ == Mode::Inflating) {
        broken_ = true; // its end never came
        return false;
    }
    return true;
}

} // namespace net::detail
