#include "platform/net/ContentCoding.h"

#include "platform/foundation/Strings.h"

#include <brotli/decode.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace net::detail {

namespace {

using Out = ContentDecoder::Out;
constexpr std::size_t kPieceBytes = std::size_t{64} << 10;

// More codings than this on one body is no server's doing (libcurl refuses
// them too): each holds a window of its own.
constexpr std::size_t kMostCodings = 5;

// A zstd frame's window is held whole: 8 MiB, as browsers allow.
constexpr int kZstdWindowLog = 23;

// One coded stream's decoder, by its library.
class Engine {
public:
    enum class Step {
        More,    // all of the input taken, its stream not ended
        End,     // its stream ended; the input left holds what follows it
        Error,   // not a stream of its coding, or broken
        Stopped, // `out` refused a piece
    };
    virtual ~Engine() = default;
    // Decodes from the front of `in`, taking what it reads off it.
    virtual Step run(std::string_view& in, const Out& out) = 0;
    // Ready for another stream (a gzip member, a zstd frame).
    virtual void reset() = 0;

protected:
    std::string buffer_ = std::string(kPieceBytes, '\0');
};

class ZlibEngine final : public Engine {
public:
    explicit ZlibEngine(int windowBits) { ok_ = inflateInit2(&zs_, windowBits) == Z_OK; }
    ~ZlibEngine() override
    {
        if (ok_)
            inflateEnd(&zs_);
    }
    ZlibEngine(const ZlibEngine&) = delete;
    ZlibEngine& operator=(const ZlibEngine&) = delete;

    Step run(std::string_view& in, const Out& out) override
    {
        if (!ok_)
            return Step::Error;
        for (;;) {
            zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
            zs_.avail_in = static_cast<uInt>(std::min<std::size_t>(in.size(), UINT32_MAX));
            zs_.next_out = reinterpret_cast<Bytef*>(buffer_.data());
            zs_.avail_out = static_cast<uInt>(buffer_.size());
            const uInt given = zs_.avail_in;
            const int rc = inflate(&zs_, Z_NO_FLUSH);
            in.remove_prefix(given - zs_.avail_in);
            const std::size_t produced = buffer_.size() - zs_.avail_out;
            if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
                return Step::Error;
            if (produced > 0 && !out(std::string_view(buffer_.data(), produced)))
                return Step::Stopped;
            if (rc == Z_STREAM_END)
                return Step::End;
            if (in.empty() && zs_.avail_out > 0)
                return Step::More;
            if (rc == Z_BUF_ERROR && produced == 0)
                return Step::More; // nothing more it can do with what it has
        }
    }

    void reset() override { ok_ = ok_ && inflateReset(&zs_) == Z_OK; }

private:
    z_stream zs_{};
    bool ok_ = false;
};

class BrotliEngine final : public Engine {
public:
    BrotliEngine() : state_(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr)) {}
    ~BrotliEngine() override { BrotliDecoderDestroyInstance(state_); }
    BrotliEngine(const BrotliEngine&) = delete;
    BrotliEngine& operator=(const BrotliEngine&) = delete;

    Step run(std::string_view& in, const Out& out) override
    {
        if (!state_)
            return Step::Error;
        for (;;) {
            std::size_t availIn = in.size();
            const auto* nextIn = reinterpret_cast<const std::uint8_t*>(in.data());
            std::size_t availOut = buffer_.size();
            auto* nextOut = reinterpret_cast<std::uint8_t*>(buffer_.data());
            const BrotliDecoderResult result =
                BrotliDecoderDecompressStream(state_, &availIn, &nextIn, &availOut, &nextOut, nullptr);
            in.remove_prefix(in.size() - availIn);
            const std::size_t produced = buffer_.size() - availOut;
            if (result == BROTLI_DECODER_RESULT_ERROR)
                return Step::Error;
            if (produced > 0 && !out(std::string_view(buffer_.data(), produced)))
                return Step::Stopped;
            if (result == BROTLI_DECODER_RESULT_SUCCESS)
                return Step::End;
            if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT)
                return Step::More;
        }
    }

    void reset() override
    {
        BrotliDecoderDestroyInstance(state_);
        state_ = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    }

private:
    BrotliDecoderState* state_;
};

class ZstdEngine final : public Engine {
public:
    ZstdEngine() : context_(ZSTD_createDCtx())
    {
        if (context_)
            ZSTD_DCtx_setParameter(context_, ZSTD_d_windowLogMax, kZstdWindowLog);
    }
    ~ZstdEngine() override { ZSTD_freeDCtx(context_); }
    ZstdEngine(const ZstdEngine&) = delete;
    ZstdEngine& operator=(const ZstdEngine&) = delete;

    Step run(std::string_view& in, const Out& out) override
    {
        if (!context_)
            return Step::Error;
        for (;;) {
            ZSTD_inBuffer source{in.data(), in.size(), 0};
            ZSTD_outBuffer sink{buffer_.data(), buffer_.size(), 0};
            const std::size_t hint = ZSTD_decompressStream(context_, &sink, &source);
            in.remove_prefix(source.pos);
            if (ZSTD_isError(hint))
                return Step::Error;
            if (sink.pos > 0 && !out(std::string_view(buffer_.data(), sink.pos)))
                return Step::Stopped;
            if (hint == 0)
                return Step::End; // a frame decoded and flushed whole
            if (in.empty() && sink.pos < sink.size)
                return Step::More;
        }
    }

    void reset() override { ZSTD_DCtx_reset(context_, ZSTD_reset_session_only); }

private:
    ZSTD_DCtx* context_;
};

bool emitSliced(std::string_view bytes, const Out& out)
{
    while (!bytes.empty()) {
        const std::size_t n = std::min(bytes.size(), kPieceBytes);
        if (!out(bytes.substr(0, n)))
            return false;
        bytes.remove_prefix(n);
    }
    return true;
}

} // namespace

// One coding of the list.
class ContentDecoder::Stage {
public:
    virtual ~Stage() = default;
    virtual bool feed(std::string_view in, const Out& out) = 0;
    virtual bool finish(const Out& out) = 0;
    bool broken() const { return broken_; }

protected:
    bool fail()
    {
        broken_ = true;
        return false;
    }

private:
    bool broken_ = false;
};

namespace {

// A coding whose streams open with a magic number (gzip, zstd): a body
// without it is the body itself; one with it is undone to its end, member
// after member, and a member cut short or bytes after the last that start
// none are broken.
class MarkedStage final : public ContentDecoder::Stage {
public:
    using Marked = bool (*)(std::string_view start);
    MarkedStage(std::size_t markBytes, Marked marked, std::unique_ptr<Engine> engine)
        : markBytes_(markBytes), marked_(marked), engine_(std::move(engine))
    {
    }

    bool feed(std::string_view in, const Out& out) override
    {
        if (mode_ == Mode::Plain)
            return in.empty() || out(in);
        if (mode_ == Mode::Undecided) {
            const std::size_t wanted = std::min(markBytes_ - held_.size(), in.size());
            held_.append(in.substr(0, wanted));
            in.remove_prefix(wanted);
            if (held_.size() < markBytes_)
                return true;
            const std::string start = std::move(held_);
            held_.clear();
            if (!marked_(start)) {
                mode_ = Mode::Plain;
                return out(start) && (in.empty() || out(in));
            }
            mode_ = Mode::Decoding;
            if (!decode(start, out))
                return false;
        }
        return decode(in, out);
    }

    bool finish(const Out& out) override
    {
        if (broken())
            return false;
        if (mode_ == Mode::Undecided) { // shorter than its mark: no stream
            mode_ = Mode::Plain;
            return held_.empty() || out(held_);
        }
        return mode_ == Mode::Plain || between_ || fail();
    }

private:
    bool decode(std::string_view in, const Out& out)
    {
        while (!in.empty()) {
            if (std::exchange(between_, false))
                engine_->reset(); // another member follows
            switch (engine_->run(in, out)) {
            case Engine::Step::Error: return fail();
            case Engine::Step::Stopped: return false;
            case Engine::Step::End: between_ = true; break;
            case Engine::Step::More: break;
            }
        }
        return true;
    }

    enum class Mode { Undecided, Plain, Decoding };
    std::size_t markBytes_;
    Marked marked_;
    std::unique_ptr<Engine> engine_;
    Mode mode_ = Mode::Undecided;
    std::string held_;
    bool between_ = false; // at a member's end
};

// A coding no magic number tells (deflate, br): the body is held and tried
// until it decodes whole, and is the body itself when it does not. Past
// kSureBytes of it (taken or made) it is taken as coded and undone as it
// comes: no body that is not coded decodes so far.
class TriedStage final : public ContentDecoder::Stage {
public:
    // An engine for the stream that starts with these bytes (two at least,
    // or the whole body when it is shorter).
    using Make = std::unique_ptr<Engine> (*)(std::string_view start);
    static constexpr std::size_t kSureBytes = std::size_t{1} << 20;

    explicit TriedStage(Make make) : make_(make) {}

    bool feed(std::string_view in, const Out& out) override
    {
        switch (mode_) {
        case Mode::Plain: return in.empty() || out(in);
        case Mode::Coded: return decode(in, out);
        case Mode::Trying: break;
        }
        if (in.empty())
            return true;
        const std::size_t tried = held_.size();
        held_.append(in);
        if (ended_)
            return asItCame(out); // bytes after its end: not coded whole
        if (held_.size() < 2)
            return true;
        if (!trial_)
            trial_ = make_(held_), in = held_;
        else
            in = std::string_view(held_).substr(tried);
        // Stopped once sure: a bomb sent in one piece is not inflated whole
        // only to be thrown away.
        const auto count = [this](std::string_view made) {
            made_ += made.size();
            return made_ <= kSureBytes;
        };
        switch (trial_->run(in, count)) {
        case Engine::Step::Error: return asItCame(out);
        case Engine::Step::End:
            ended_ = true;
            if (!in.empty())
                return asItCame(out);
            break;
        case Engine::Step::More:
        case Engine::Step::Stopped: break; // sure, past kSureBytes made
        }
        if (!ended_ && (held_.size() > kSureBytes || made_ > kSureBytes))
            return undoHeld(out);
        return true;
    }

    bool finish(const Out& out) override
    {
        if (broken())
            return false;
        switch (mode_) {
        case Mode::Plain: return true;
        case Mode::Coded: return ended_ || fail();
        case Mode::Trying: break;
        }
        return ended_ ? undoHeld(out) : asItCame(out);
    }

private:
    // Taken as coded: what was held is undone again, for its bytes.
    bool undoHeld(const Out& out)
    {
        trial_.reset();
        engine_ = make_(held_);
        mode_ = Mode::Coded;
        ended_ = false;
        const std::string held = std::move(held_);
        std::string().swap(held_);
        return decode(held, out);
    }

    bool asItCame(const Out& out)
    {
        mode_ = Mode::Plain;
        trial_.reset();
        const std::string held = std::move(held_);
        std::string().swap(held_);
        return emitSliced(held, out);
    }

    bool decode(std::string_view in, const Out& out)
    {
        if (in.empty())
            return true;
        if (ended_)
            return fail(); // what follows its end is no part of it
        switch (engine_->run(in, out)) {
        case Engine::Step::Error: return fail();
        case Engine::Step::Stopped: return false;
        case Engine::Step::End:
            ended_ = true;
            return in.empty() || fail();
        case Engine::Step::More: return true;
        }
        return true;
    }

    enum class Mode { Trying, Plain, Coded };
    Make make_;
    Mode mode_ = Mode::Trying;
    std::string held_;
    std::unique_ptr<Engine> trial_, engine_;
    std::size_t made_ = 0;
    bool ended_ = false;
};

bool gzipMarked(std::string_view start) { return start[0] == '\x1F' && start[1] == '\x8B'; }

// A frame, or a skippable frame (0x184D2A5?), little-endian.
bool zstdMarked(std::string_view start)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(start[i]); };
    const bool frame = byte(0) == 0x28 && byte(1) == 0xB5 && byte(2) == 0x2F && byte(3) == 0xFD;
    const bool skippable = (byte(0) & 0xF0) == 0x50 && byte(1) == 0x2A && byte(2) == 0x4D && byte(3) == 0x18;
    return frame || skippable;
}

// zlib's header when its two bytes say so, else deflate bare (some servers
// send it without), as libcurl takes it.
std::unique_ptr<Engine> makeDeflate(std::string_view start)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(start[i]); };
    const bool zlib = start.size() >= 2 && (byte(0) & 0x0f) == 8 && ((byte(0) << 8) | byte(1)) % 31 == 0;
    return std::make_unique<ZlibEngine>(zlib ? MAX_WBITS : -MAX_WBITS);
}

std::unique_ptr<Engine> makeBrotli(std::string_view) { return std::make_unique<BrotliEngine>(); }

std::unique_ptr<ContentDecoder::Stage> stageFor(std::string_view coding)
{
    if (coding == "gzip" || coding == "x-gzip")
        return std::make_unique<MarkedStage>(2, gzipMarked, std::make_unique<ZlibEngine>(16 + MAX_WBITS));
    if (coding == "zstd")
        return std::make_unique<MarkedStage>(4, zstdMarked, std::make_unique<ZstdEngine>());
    if (coding == "deflate")
        return std::make_unique<TriedStage>(makeDeflate);
    if (coding == "br")
        return std::make_unique<TriedStage>(makeBrotli);
    return nullptr;
}

} // namespace

ContentDecoder::ContentDecoder(std::string_view contentEncoding)
{
    std::vector<std::unique_ptr<Stage>> stages;
    std::string_view rest = contentEncoding;
    while (!rest.empty()) {
        const std::size_t comma = std::min(rest.find(','), rest.size());
        const std::string coding = fnd::asciiLowercase(fnd::trimBytes(rest.substr(0, comma), " \t"));
        rest.remove_prefix(std::min(comma + 1, rest.size()));
        if (coding.empty() || coding == "identity")
            continue;
        auto stage = stageFor(coding);
        if (!stage)
            return; // a coding nobody here knows: the body itself
        stages.push_back(std::move(stage));
    }
    if (stages.size() > kMostCodings) {
        broken_ = true;
        return;
    }
    // Applied in the order named: undone from the last.
    std::reverse(stages.begin(), stages.end());
    stages_ = std::move(stages);
}

ContentDecoder::~ContentDecoder() = default;

bool ContentDecoder::push(std::size_t stage, std::string_view bytes, const Out& out)
{
    if (stage == stages_.size())
        return bytes.empty() || out(bytes);
    const bool ok = stages_[stage]->feed(bytes, [&](std::string_view made) { return push(stage + 1, made, out); });
    broken_ = broken_ || stages_[stage]->broken();
    return ok;
}

bool ContentDecoder::end(std::size_t stage, const Out& out)
{
    if (stage == stages_.size())
        return true;
    const bool ok = stages_[stage]->finish([&](std::string_view made) { return push(stage + 1, made, out); });
    broken_ = broken_ || stages_[stage]->broken();
    return ok && end(stage + 1, out);
}

bool ContentDecoder::feed(std::string_view piece, const Out& out)
{
    if (broken_)
        return false;
    return push(0, piece, out) && !broken_;
}

bool ContentDecoder::finish(const Out& out)
{
    if (broken_)
        return false;
    return end(0, out) && !broken_;
}

} // namespace net::detail
