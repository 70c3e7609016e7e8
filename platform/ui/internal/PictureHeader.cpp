#include "platform/ui/internal/PictureHeader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace ui::detail {

namespace picture_header {

unsigned byteAt(const QByteArray& b, qsizetype i) { return static_cast<unsigned char>(b[i]); }

unsigned be16(const QByteArray& b, qsizetype i) { return byteAt(b, i) << 8 | byteAt(b, i + 1); }

struct Component {
    unsigned h = 1, v = 1;
};

// The coefficients libjpeg keeps for a frame of `width` x `height`: each
// component's blocks, rounded up to whole units of its sampling, 64 of two
// bytes each.
double coefficients(unsigned width, unsigned height, const std::array<Component, 4>& parts, unsigned count)
{
    unsigned hMax = 1, vMax = 1;
    for (unsigned i = 0; i < count; ++i) {
        hMax = std::max(hMax, parts[i].h);
        vMax = std::max(vMax, parts[i].v);
    }
    double total = 0;
    for (unsigned i = 0; i < count; ++i) {
        const auto blocks = [](double pixels, unsigned factor, unsigned most) {
            const double b = std::ceil(pixels * factor / (8.0 * most));
            return std::ceil(b / factor) * factor;
        };
        total += blocks(width, parts[i].h, hMax) * blocks(height, parts[i].v, vMax) * 128;
    }
    return total;
}

using State = PictureHeader::State;

unsigned le16(const QByteArray& b, qsizetype i) { return byteAt(b, i) | byteAt(b, i + 1) << 8; }

std::uint32_t be32(const QByteArray& b, qsizetype i) { return std::uint32_t(be16(b, i)) << 16 | be16(b, i + 2); }

std::uint32_t le32(const QByteArray& b, qsizetype i) { return std::uint32_t(le16(b, i + 2)) << 16 | le16(b, i); }

// Whether a camera's orientation in an Exif segment (`at`, `size` bytes)
// stands the picture on its side, as Qt's reader turns it upright.
bool exifTurned(const QByteArray& b, qsizetype at, qsizetype size)
{
    if (size < 14 || b.mid(at, 6) != QByteArrayLiteral("Exif\0\0"))
        return false;
    const qsizetype tiff = at + 6, end = at + size;
    const bool little = b.mid(tiff, 2) == "II";
    if (!little && b.mid(tiff, 2) != "MM")
        return false;
    const auto u16 = [&](qsizetype i) { return little ? le16(b, i) : be16(b, i); };
    const auto u32 = [&](qsizetype i) { return little ? le32(b, i) : be32(b, i); };
    const std::uint32_t ifd = u32(tiff + 4);
    if (ifd > std::uint32_t(end - tiff) || tiff + qsizetype(ifd) + 2 > end)
        return false;
    const qsizetype entries = tiff + qsizetype(ifd) + 2;
    const unsigned count = u16(entries - 2);
    for (unsigned i = 0; i < count && entries + 12 * qsizetype(i + 1) <= end; ++i) {
        const qsizetype entry = entries + 12 * qsizetype(i);
        if (u16(entry) == 0x0112) {
            // Qt's reader takes one SHORT only, and no turn from anything else.
            if (u16(entry + 2) != 3 || u32(entry + 4) != 1)
                return false;
            const unsigned orientation = u16(entry + 8);
            return orientation >= 5 && orientation <= 8;
        }
    }
    return false;
}

PictureHeader jpeg(const QByteArray& b)
{
    PictureHeader out;
    out.kind = PictureHeader::Kind::Jpeg;
    bool framed = false, progressive = false, exifSeen = false;
    unsigned count = 0;
    std::array<Component, 4> parts{};
    const auto broken = [&] {
        out.state = framed ? State::Known : State::Malformed;
        return out;
    };
    qsizetype pos = 2;
    while (pos < b.size()) {
        // libjpeg skips what lies between segments up to the next marker.
        if (byteAt(b, pos) != 0xFF) {
            ++pos;
            continue;
        }
        while (pos < b.size() && byteAt(b, pos) == 0xFF)
            ++pos;
        if (pos >= b.size())
            break;
        const unsigned marker = byteAt(b, pos++);
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (marker == 0xD9 || (marker == 0xDA && !framed))
            return broken();
        if (pos + 2 > b.size())
            break;
        const qsizetype length = be16(b, pos);
        if (length < 2)
            return broken();
        const qsizetype body = pos + 2;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && !framed) {
            if (body + 6 > b.size())
                break;
            if (length < 8)
                return broken();
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            out.height = int(be16(b, body + 1));
            out.width = int(be16(b, body + 3));
            if (out.width == 0 || out.height == 0)
                return broken();
            framed = true;
            out.state = State::Known;
            count = std::min(4u, byteAt(b, body + 5));
            for (unsigned i = 0; i < count && body + 7 + 3 * qsizetype(i) < b.size(); ++i) {
                const unsigned sampling = byteAt(b, body + 7 + 3 * qsizetype(i));
                parts[i] = {std::clamp(sampling >> 4, 1u, 4u), std::clamp(sampling & 15u, 1u, 4u)};
            }
        } else if (marker == 0xE1 && !exifSeen && body + length - 2 <= b.size()) {
            // Qt's reader takes the orientation from the first such segment only.
            exifSeen = true;
            out.turned = exifTurned(b, body, length - 2);
        } else if (marker == 0xDA) {
            // The first scan: one that holds fewer components than the frame
            // is followed by others, read into the same coefficients.
            const bool several = progressive || body >= b.size() || byteAt(b, body) < count;
            out.coefficientBytes = several ? coefficients(unsigned(out.width), unsigned(out.height), parts, count) : 0;
            return out;
        }
        pos = body + length - 2;
    }
    // No scan within the bytes given: as if every block were kept.
    out.coefficientBytes = framed ? coefficients(unsigned(out.width), unsigned(out.height), parts, count) : 0;
    return out;
}

// Sides read from a header: known when neither is 0 nor past 2^31, which
// the readers refuse.
void sized(PictureHeader& out, long long width, long long height)
{
    const bool fit = width > 0 && height > 0 && width <= 0x7FFFFFFF && height <= 0x7FFFFFFF;
    out.state = fit ? State::Known : State::Malformed;
    out.width = fit ? int(width) : 0;
    out.height = fit ? int(height) : 0;
}

PictureHeader png(const QByteArray& b)
{
    PictureHeader out;
    out.kind = PictureHeader::Kind::Png;
    if (b.size() < 24)
        return out;
    // libpng refuses a first chunk that is not the header.
    const bool header = be32(b, 8) == 13 && b.mid(12, 4) == "IHDR";
    sized(out, header ? be32(b, 16) : 0, be32(b, 20));
    // Adam7 is method 1: a header cut before it is taken at its worst.
    out.interlaced = b.size() < 29 || byteAt(b, 28) != 0;
    return out;
}

// Qt's reader makes a GIF's frames the size of its logical screen.
PictureHeader gif(const QByteArray& b)
{
    PictureHeader out;
    out.kind = PictureHeader::Kind::Gif;
    if (b.size() < 10)
        return out;
    sized(out, le16(b, 6), le16(b, 8));
    return out;
}

// The bitmap headers Qt's reader knows: the old one of 16-bit sides, and
// Windows' of signed 32-bit sides (a negative height runs top-down).
PictureHeader bmp(const QByteArray& b)
{
    PictureHeader out;
    out.kind = PictureHeader::Kind::Bmp;
    if (b.size() < 18)
        return out;
    const std::uint32_t info = le32(b, 14);
    const bool old = info == 12;
    if (!old && info != 40 && info != 52 && info != 56 && info != 64 && info != 108 && info != 124) {
        out.kind = PictureHeader::Kind::Other; // left to Qt's reader
        out.state = State::Malformed;
        return out;
    }
    if (b.size() < (old ? 22 : 26))
        return out;
    const long long width = old ? (long long)le16(b, 18) : (long long)std::int32_t(le32(b, 18));
    const long long height = old ? (long long)le16(b, 20) : (long long)std::int32_t(le32(b, 22));
    sized(out, width, std::abs(height));
    return out;
}

// A RIFF of WebP: a lossy frame (VP8), a lossless one (VP8L), or the
// extended layout (VP8X) whose canvas comes first and its frame after the
// chunks before it; a frame not within the bytes given is taken at its worst.
PictureHeader webp(const QByteArray& b)
{
    PictureHeader out;
    out.kind = PictureHeader::Kind::Webp;
    if (b.size() >= 12 && b.mid(8, 4) != "WEBP") {
        out.kind = PictureHeader::Kind::Other; // another RIFF, left to Qt's readers
        out.state = State::Malformed;
        return out;
    }
    if (b.size() < 31)
        return out;
    const QByteArray first = b.mid(12, 4);
    if (first == "VP8 ") {
        // A key frame, its start code, then its sides of 14 bits.
        if ((byteAt(b, 20) & 1) != 0 || b.mid(23, 3) != QByteArrayLiteral("\x9D\x01\x2A")) {
            out.state = State::Malformed;
            return out;
        }
        sized(out, le16(b, 26) & 0x3FFF, le16(b, 28) & 0x3FFF);
    } else if (first == "VP8L") {
        if (byteAt(b, 20) != 0x2F) {
            out.state = State::Malformed;
            return out;
        }
        const std::uint32_t bits = le32(b, 21);
        sized(out, (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
        out.planeBytes = 4.0 * out.width * out.height;
    } else if (first == "VP8X") {
        const unsigned flags = byteAt(b, 20);
        sized(out, (le32(b, 24) & 0xFFFFFF) + 1, (le32(b, 27) & 0xFFFFFF) + 1);
        out.animated = (flags & 0x02) != 0;
        // Lossless (or not yet seen) unless its frame shows otherwise.
        double perPixel = 4;
        for (qsizetype at = 20 + qsizetype(le32(b, 16)); at + 8 <= b.size() && at > 0;) {
            const QByteArray type = b.mid(at, 4);
            if (type == "VP8 ") {
                perPixel = (flags & 0x10) != 0 ? 1 : 0;
                break;
            }
            if (type == "VP8L")
                break;
            at += 8 + ((qsizetype(le32(b, at + 4)) + 1) & ~qsizetype{1});
        }
        out.planeBytes = perPixel * out.width * out.height;
    } else {
        out.state = State::Malformed;
    }
    return out;
}

} // namespace picture_header

PictureHeader readPictureHeader(const QByteArray& head)
{
    using Kind = PictureHeader::Kind;
    struct Signature {
        QByteArrayView magic;
        Kind kind;
    };
    static constexpr Signature kSignatures[] = {{"\xFF\xD8", Kind::Jpeg},
                                                {"\x89PNG\r\n\x1A\n", Kind::Png},
                                                {"GIF87a", Kind::Gif},
                                                {"GIF89a", Kind::Gif},
                                                {"BM", Kind::Bmp},
                                                {"RIFF", Kind::Webp}};
    bool partial = false;
    for (const Signature& s : kSignatures) {
        if (head.size() < s.magic.size()) {
            partial = partial || s.magic.startsWith(QByteArrayView(head));
            continue;
        }
        if (!head.startsWith(s.magic))
            continue;
        switch (s.kind) {
        case Kind::Jpeg:
            return picture_header::jpeg(head);
        case Kind::Png:
            return picture_header::png(head);
        case Kind::Gif:
            return picture_header::gif(head);
        case Kind::Bmp:
            return picture_header::bmp(head);
        case Kind::Webp:
            return picture_header::webp(head);
        case Kind::Other:
            break;
        }
    }
    PictureHeader other;
    other.state = partial ? PictureHeader::State::Partial : PictureHeader::State::Malformed;
    return other;
}

namespace {

// Row readers' pixels: 64 MP (a 50-MP camera's with room), each read in
// about the time of a camera photo of its kind.
constexpr double kMostRowReadPixels = 8192.0 * 8192;
// Scans of pixels a JPEG may take: 32 of a 50-MP photo's, which costs it
// about what a photo of that size takes to read, each empty one 3 ms.
constexpr double kMostScannedPixels = 32 * 50e6;
constexpr int kFewestScanLimit = 32, kMostScanLimit = 1000;

} // namespace

double PictureHeader::mostSourcePixels() const
{
    return png() || webp() ? kMostRowReadPixels : std::numeric_limits<double>::infinity();
}

int PictureHeader::mostScans() const
{
    const double pixels = std::max(1.0, double(width) * height);
    return static_cast<int>(std::clamp(kMostScannedPixels / pixels, double(kFewestScanLimit), double(kMostScanLimit)));
}

qint64 JpegScans::feed(const char* bytes, qint64 count, int most)
{
    const auto* start = reinterpret_cast<const unsigned char*>(bytes);
    const auto* at = start;
    const auto* end = at + count;
    while (at < end && scans_ <= most) {
        switch (state_) {
        case State::Between:
            // What lies between segments is skipped up to the next marker.
            if (const void* ff = std::memchr(at, 0xFF, std::size_t(end - at))) {
                at = static_cast<const unsigned char*>(ff) + 1;
                state_ = State::Marker;
            } else {
                at = end;
            }
            break;
        case State::Marker:
        case State::EntropyMarker: {
            const unsigned byte = *at++;
            const bool entropy = state_ == State::EntropyMarker;
            if (byte == 0xFF)
                break; // fill
            if (entropy && (byte == 0x00 || (byte >= 0xD0 && byte <= 0xD7))) {
                state_ = State::Entropy; // a stuffed byte or a restart
            } else if (byte == 0x01 || byte == 0xD8 || byte == 0xD9 || (byte >= 0xD0 && byte <= 0xD7)) {
                state_ = State::Between; // markers without a length
            } else {
                marker_ = byte;
                scans_ += byte == 0xDA ? 1 : 0;
                state_ = State::LengthHigh;
            }
            break;
        }
        case State::LengthHigh:
            left_ = qint64(*at++) << 8;
            state_ = State::LengthLow;
            break;
        case State::LengthLow:
            left_ = (left_ | *at++) - 2;
            state_ = State::Segment;
            break;
        case State::Segment: {
            const qint64 skipped = std::min<qint64>(std::max<qint64>(left_, 0), end - at);
            at += skipped;
            left_ -= skipped;
            if (left_ <= 0)
                state_ = marker_ == 0xDA ? State::Entropy : State::Between;
            break;
        }
        case State::Entropy:
            if (const void* ff = std::memchr(at, 0xFF, std::size_t(end - at))) {
                at = static_cast<const unsigned char*>(ff) + 1;
                state_ = State::EntropyMarker;
            } else {
                at = end;
            }
            break;
        }
    }
    return at - start;
}

PictureStream::PictureStream(QIODevice& source, int mostScans, const GoOn& goOn)
    : source_(source), mostScans_(mostScans), goOn_(goOn)
{
    source_.seek(0);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool PictureStream::seek(qint64 pos) { return QIODevice::seek(pos) && source_.seek(pos); }

qint64 PictureStream::readData(char* data, qint64 most)
{
    if (cut_ == Cut::None && goOn_ && !goOn_())
        cut_ = Cut::Stopped;
    if (cut_ != Cut::None)
        return 0;
    const qint64 at = source_.pos();
    qint64 read = source_.read(data, most);
    if (read <= 0 || mostScans_ <= 0 || at + read <= counted_)
        return read;
    const qint64 from = std::max<qint64>(0, counted_ - at);
    const qint64 fed = scans_.feed(data + from, read - from, mostScans_);
    counted_ = at + from + fed;
    if (scans_.count() > mostScans_) {
        // The bytes end before the scan's marker.
        cut_ = Cut::TooManyScans;
        const qint64 given = std::max(from, from + fed - 2);
        source_.seek(at + given);
        return given;
    }
    return read;
}

} // namespace ui::detail
