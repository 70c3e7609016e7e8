#include "platform/ui/internal/PictureHeader.h"

#include <QtCore/QBuffer>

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

using Component = PictureHeader::Sampling;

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
    // Qt's reader takes the entries from past the TIFF header's 8 bytes only.
    const std::uint32_t ifd = u32(tiff + 4);
    if (ifd < 8 || ifd > std::uint32_t(end - tiff) || tiff + qsizetype(ifd) + 2 > end)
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
            out.sampling = parts;
            out.components = count;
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

// What libwebp keeps of a lossless picture through its decode, a pixel's
// worth: its pixels of four bytes (unless its encoder left it a palette
// alone), and the pictures of its transforms and of its prefix codes,
// three at most of a pixel for each 4 x 4 at the finest.
constexpr double kLosslessBytesPerPixel = 4 + 3 * 4 / 16.0;

// A RIFF of WebP: a lossy frame (VP8), a lossless one (VP8L), or the
// extended layout (VP8X) whose canvas comes first and its frame after the
// chunks before it; a frame not within the bytes given is taken at its worst.
PictureHeader webp(const QByteArray& b)
{
    PictureHeader out;
    out.kind = PictureHeader::Kind::Webp;
    if (b.size() >= 12 && b.mid(8, 4) != "WEBP") {
        out.kind = PictureHeader::Kind::Other; // another RIFF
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
        out.planeBytes = kLosslessBytesPerPixel * out.width * out.height;
    } else if (first == "VP8X") {
        const unsigned flags = byteAt(b, 20);
        sized(out, (le32(b, 24) & 0xFFFFFF) + 1, (le32(b, 27) & 0xFFFFFF) + 1);
        // Lossless (or not yet seen) unless its frame, an animation's first,
        // shows otherwise. A lossy one's alpha is read as a lossless picture
        // of its own, into a plane, of which the lossy decoder keeps a copy.
        double perPixel = kLosslessBytesPerPixel;
        bool alpha = (flags & 0x10) != 0 && (flags & 0x02) == 0;
        for (qsizetype at = 20 + qsizetype(le32(b, 16)); at + 8 <= b.size() && at > 0;) {
            const QByteArray type = b.mid(at, 4);
            if (type == "VP8 ") {
                perPixel = alpha ? kLosslessBytesPerPixel + 2 : 0;
                break;
            }
            if (type == "VP8L")
                break;
            alpha = alpha || type == "ALPH";
            // An animation's frame: its chunks follow its place and timing.
            at += type == "ANMF" ? 8 + 16 : 8 + ((qsizetype(le32(b, at + 4)) + 1) & ~qsizetype{1});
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

std::string_view kindNotRead(std::string_view head, bool* mayYet)
{
    struct Signature {
        std::string_view magic;
        std::string_view name;
    };
    // Only signatures nothing read here starts with: no markup but an
    // HTML page's (an SVG may open with a comment, a doctype or a BOM), and
    // never gzip's (an svgz).
    static constexpr Signature kSignatures[] = {
        {std::string_view("II*\0", 4), "TIFF"},
        {std::string_view("MM\0*", 4), "TIFF"},
        {std::string_view("II+\0", 4), "TIFF"},
        {std::string_view("MM\0+", 4), "TIFF"},
        {"\x8aMNG\r\n\x1a\n", "MNG"},
        {"\x8bJNG\r\n\x1a\n", "JNG"},
        {std::string_view("\0\0\0\x0cjP  \r\n\x87\n", 12), "JPEG 2000"},
        {"\xFF\x4F\xFF\x51", "JPEG 2000"},
        {std::string_view("\0\0\0\x0cJXL \r\n\x87\n", 12), "JPEG XL"},
        {"\xFF\x0A", "JPEG XL"},
        {"8BPS", "PSD"},
        {"%PDF-", "PDF"},
        {"icns", "ICNS"},
        {"qoif", "QOI"},
        {"\x76\x2f\x31\x01", "OpenEXR"},
        {"/* XPM */", "XPM"},
    };
    bool partial = false;
    const auto prefixOf = [&](std::string_view magic) {
        if (head.size() < magic.size()) {
            partial = partial || magic.starts_with(head);
            return false;
        }
        return head.starts_with(magic);
    };
    const auto told = [&](std::string_view name) {
        if (mayYet)
            *mayYet = false;
        return name;
    };
    for (const Signature& s : kSignatures)
        if (prefixOf(s.magic))
            return told(s.name);
    // An icon directory: reserved 0, type 1 (ICO) or 2 (CUR), then a count
    // of its pictures, never 0.
    for (const auto& [magic, name] : {std::pair{std::string_view("\0\0\1\0", 4), std::string_view("ICO")},
                                      std::pair{std::string_view("\0\0\2\0", 4), std::string_view("CUR")}}) {
        if (!prefixOf(magic))
            continue;
        if (head.size() < 6) {
            partial = true;
            continue;
        }
        if (head[4] != 0 || head[5] != 0)
            return told(name);
    }
    // A portable map (PBM, PGM, PPM, PAM): "P1" to "P7", then a blank.
    if (head.size() >= 3 && head[0] == 'P' && head[1] >= '1' && head[1] <= '7' &&
        (head[2] == ' ' || head[2] == '\t' || head[2] == '\r' || head[2] == '\n'))
        return told("PNM");
    if (head.size() < 3 && std::string_view("P1 ").starts_with(head.substr(0, 1)))
        partial = true;
    // An ISO media file of a still picture's brand.
    if (head.size() >= 12 && head.substr(4, 4) == "ftyp") {
        const std::string_view brand = head.substr(8, 4);
        if (brand == "avif" || brand == "avis")
            return told("AVIF");
        if (brand == "heic" || brand == "heix" || brand == "heim" || brand == "heis" || brand == "hevc" ||
            brand == "mif1" || brand == "msf1")
            return told("HEIF");
    } else if (head.size() < 12) {
        partial = true;
    }
    // A web page: its doctype or its root, past a byte-order mark and blanks.
    std::string_view text = head;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
        text.remove_prefix(1);
    for (std::string_view start : {std::string_view("<!doctype html"), std::string_view("<html")}) {
        const std::size_t n = std::min(start.size(), text.size());
        bool same = true;
        for (std::size_t i = 0; i < n && same; ++i)
            same = (text[i] | 0x20) == start[i]; // letters in either case
        if (!same)
            continue;
        if (n == start.size())
            return told("an HTML page");
        partial = true;
    }
    if (text.empty() && head.size() < 256)
        partial = true; // blanks alone so far
    if (mayYet)
        *mayYet = partial;
    return {};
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

int PictureHeader::jpegEighths(QSize read) const
{
    if (read.width() >= width && read.height() >= height)
        return 8;
    // Qt's reader: the smaller ratio of the sides, and the eighths at or above its inverse.
    const double ratio = std::min(double(width) / read.width(), double(height) / read.height());
    return std::clamp(static_cast<int>(std::ceil(8 / ratio)), 1, 8);
}

double PictureHeader::jpegRowBytes(int eighths) const
{
    unsigned hMax = 1, vMax = 1;
    for (unsigned i = 0; i < components; ++i) {
        hMax = std::max(hMax, sampling[i].h);
        vMax = std::max(vMax, sampling[i].v);
    }
    const auto n = static_cast<unsigned>(std::clamp(eighths, 1, 8));
    const double outWidth = std::ceil(double(width) * n / 8);
    // libjpeg scales a component sampled coarser by a larger share of its
    // blocks where that saves upsampling it.
    std::array<unsigned, 4> blockSize{};
    bool aroundRows = false;
    for (unsigned i = 0; i < components; ++i) {
        const Sampling c = sampling[i];
        unsigned size = n;
        while (size < 8 && (hMax * n) % (c.h * size * 2) == 0 && (vMax * n) % (c.v * size * 2) == 0)
            size *= 2;
        blockSize[i] = size;
        // Its colour upsampled between rows reads the rows above and below.
        const unsigned across = c.h * size / n, down = c.v * size / n;
        aroundRows = aroundRows || ((across * 2 == hMax || across == hMax) && down * 2 == vMax);
    }
    const unsigned groups = aroundRows ? n + 2 : n;
    double total = outWidth * std::max(1u, components) + 64 * 1024; // Qt's row, libjpeg's own
    for (unsigned i = 0; i < components; ++i) {
        const Sampling c = sampling[i];
        const double blocksWide = std::ceil(std::ceil(double(width) * c.h / hMax) / 8);
        const unsigned rowsInGroup = c.v * blockSize[i] / n;
        total += blocksWide * blockSize[i] * rowsInGroup * groups;
        if (c.h * blockSize[i] / n != hMax || rowsInGroup != vMax)
            total += (std::ceil(outWidth / hMax) * hMax) * vMax; // its upsampled rows
    }
    return total;
}

void JpegSegments::marker(unsigned code, QByteArray& out)
{
    const bool reader = keep_ == Keep::Reader;
    if (code == 0x00) {
        // Outside a scan libjpeg skips it as any byte between segments.
        if (reader)
            out.append("\xFF\x00", 2);
        state_ = State::Between;
        return;
    }
    if (code == 0x01 || (code >= 0xD0 && code <= 0xD9)) {
        // Markers without a length: the head keeps the start and the end.
        if (reader || code >= 0xD8)
            out.append('\xFF').append(char(code));
        state_ = code == 0xD9 ? State::Ended : State::Between;
        headed_ = headed_ || (!reader && code == 0xD9);
        return;
    }
    if (code == 0xDA && ++scans_ > most_) {
        past_ = true;
        return;
    }
    const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
    if (reader)
        kept_ = code != 0xFE && !(code >= 0xE1 && code <= 0xEF && code != 0xEE && (code != 0xE1 || app1Seen_));
    else
        kept_ = code == 0xDA || (frame && !frameSeen_) || (code == 0xE1 && !app1Seen_);
    app1Seen_ = app1Seen_ || code == 0xE1;
    frameSeen_ = frameSeen_ || frame;
    if (kept_)
        out.append('\xFF').append(char(code));
    marker_ = code;
    state_ = State::LengthHigh;
}

void JpegSegments::feed(const char* bytes, qint64 count, int most, QByteArray& out)
{
    const auto* at = reinterpret_cast<const unsigned char*>(bytes);
    const auto* end = at + count;
    const auto append = [&](const unsigned char* from, qint64 n) { out.append(reinterpret_cast<const char*>(from), n); };
    // The end of a segment: a scan's data follows its header.
    const auto ended = [&] {
        state_ = marker_ == 0xDA ? State::Entropy : State::Between;
        headed_ = headed_ || (keep_ == Keep::Head && marker_ == 0xDA);
    };
    const bool reader = keep_ == Keep::Reader;
    most_ = most;
    while (at < end && !past_ && !headed_) {
        switch (state_) {
        case State::Between:
        case State::Entropy: {
            // What lies between segments is skipped by libjpeg up to the
            // next marker; a scan's data runs up to one.
            const void* ff = std::memchr(at, 0xFF, std::size_t(end - at));
            const auto* to = ff ? static_cast<const unsigned char*>(ff) : end;
            if (reader)
                append(at, to - at);
            at = ff ? to + 1 : end;
            if (ff)
                state_ = state_ == State::Entropy ? State::EntropyMarker : State::Marker;
            break;
        }
        case State::Marker:
        case State::EntropyMarker: {
            const unsigned byte = *at++;
            if (byte == 0xFF)
                break; // fill
            if (state_ == State::EntropyMarker && (byte == 0x00 || (byte >= 0xD0 && byte <= 0xD7))) {
                // A stuffed byte or a restart, within the scan's data.
                out.append('\xFF').append(char(byte));
                state_ = State::Entropy;
                break;
            }
            marker(byte, out);
            break;
        }
        case State::LengthHigh:
        case State::LengthLow: {
            const bool high = state_ == State::LengthHigh;
            left_ = high ? qint64(*at) << 8 : std::max<qint64>(0, (left_ | *at) - 2);
            if (kept_)
                out.append(char(*at));
            ++at;
            state_ = high ? State::LengthLow : State::Segment;
            if (!high && left_ == 0)
                ended();
            break;
        }
        case State::Segment: {
            const qint64 n = std::min<qint64>(left_, end - at);
            if (kept_)
                append(at, n);
            at += n;
            left_ -= n;
            if (left_ == 0)
                ended();
            break;
        }
        case State::Ended:
            // libjpeg reads no further: whatever follows goes as it is.
            if (reader)
                append(at, end - at);
            at = end;
            break;
        }
    }
}

void JpegSegments::skip(qint64 count)
{
    if (skipping() == 0)
        return;
    left_ -= std::min(count, left_);
    if (left_ == 0)
        state_ = State::Between; // no scan's header is left out
}

qint64 JpegSegments::inSegment() const
{
    if (!kept_)
        return 0;
    switch (state_) {
    case State::LengthHigh:
        return 2;
    case State::LengthLow:
        return 1;
    case State::Segment:
        return left_;
    default:
        return 0;
    }
}

namespace picture_header {

// Bytes read from a source at a time while its segments are walked.
constexpr qint64 kWalkBytes = 16 << 10;

// The rest of a segment left out, skipped on `source` unread.
void skipOn(QIODevice& source, JpegSegments& segments)
{
    if (const qint64 skip = segments.skipping(); skip > 0) {
        const qint64 to = std::min(source.size(), source.pos() + skip);
        segments.skip(to - source.pos());
        source.seek(to);
    }
}

} // namespace picture_header

PictureHeader readPictureHeader(QIODevice& device)
{
    // Bytes in memory are read where they are.
    auto* buffer = qobject_cast<QBuffer*>(&device);
    const QByteArray all = buffer ? buffer->data() : QByteArray();
    device.seek(0);
    if (device.peek(2) != QByteArrayLiteral("\xFF\xD8"))
        return readPictureHeader(buffer ? QByteArray::fromRawData(all.constData(), std::min(all.size(), kPictureHeadBytes))
                                        : device.peek(kPictureHeadBytes));
    JpegSegments segments(JpegSegments::Keep::Head);
    QByteArray head;
    if (buffer) {
        segments.feed(all.constData(), all.size(), std::numeric_limits<int>::max(), head);
        return readPictureHeader(head);
    }
    QByteArray chunk(picture_header::kWalkBytes, Qt::Uninitialized);
    while (!segments.headed() && head.size() < kPictureHeadBytes) {
        picture_header::skipOn(device, segments);
        const qint64 read = device.read(chunk.data(), chunk.size());
        if (read <= 0)
            break;
        segments.feed(chunk.constData(), read, std::numeric_limits<int>::max(), head);
    }
    device.seek(0);
    return readPictureHeader(head);
}

bool gifEndsEarly(const QByteArray& b)
{
    using picture_header::byteAt;
    if (b.size() < 13)
        return true;
    const unsigned flags = byteAt(b, 10);
    qsizetype at = 13 + ((flags & 0x80) != 0 ? 3 * (qsizetype{2} << (flags & 7)) : 0);
    // Sub-blocks, each its length and its bytes, up to an empty one.
    const auto blocks = [&] {
        while (at < b.size() && byteAt(b, at) != 0)
            at += 1 + byteAt(b, at);
        ++at;
    };
    int frames = 0;
    while (at < b.size()) {
        switch (byteAt(b, at)) {
        case 0x3B:
            return false;
        case 0x21: // an extension: its label, then its sub-blocks
            at += 2;
            blocks();
            break;
        case 0x2C: { // a frame: its descriptor, a table of its own, then its data
            if (at + 10 > b.size())
                return true;
            const unsigned own = byteAt(b, at + 9);
            at += 10 + ((own & 0x80) != 0 ? 3 * (qsizetype{2} << (own & 7)) : 0) + 1;
            blocks();
            ++frames;
            break;
        }
        default:
            return false; // broken, not cut: left to the reader
        }
    }
    // Ending after a whole block, only its trailer missing, it is whole.
    return at > b.size() || frames == 0;
}

JpegEnd walkToJpegEnd(QIODevice& device)
{
    // Nearly every JPEG ends with its end marker: no walk.
    if (const qint64 size = device.size(); !device.isSequential() && size >= 4 && device.seek(size - 2)) {
        const bool ends = device.read(2) == QByteArrayLiteral("\xFF\xD9");
        device.seek(0);
        if (ends)
            return {true, size};
    }
    device.seek(0);
    JpegSegments segments;
    QByteArray chunk(picture_header::kWalkBytes, Qt::Uninitialized), handed;
    while (!segments.ended()) {
        picture_header::skipOn(device, segments);
        const qint64 read = device.read(chunk.data(), chunk.size());
        if (read <= 0)
            break;
        handed.clear();
        segments.feed(chunk.constData(), read, std::numeric_limits<int>::max(), handed);
    }
    const JpegEnd end{segments.ended(), device.pos()};
    device.seek(0);
    return end;
}

PictureStream::PictureStream(QIODevice& source, int mostScans, const GoOn& goOn, bool wholeOnly)
    : source_(source), mostScans_(mostScans), goOn_(goOn), wholeOnly_(wholeOnly)
{
    source_.seek(0);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool PictureStream::seek(qint64 pos) { return !jpeg() && QIODevice::seek(pos) && source_.seek(pos); }

bool PictureStream::walkMore(qint64 most)
{
    picture_header::skipOn(source_, segments_);
    chunk_.resize(most);
    const qint64 read = source_.read(chunk_.data(), most);
    if (read <= 0)
        return false;
    segments_.feed(chunk_.constData(), read, mostScans_, ready_);
    if (segments_.tooManyScans())
        cutAt(Cut::TooManyScans);
    return true;
}

void PictureStream::cutAt(Cut cut)
{
    // A segment begun is handed whole (at most 64 KB), so that the marker
    // after it is read as one.
    for (qint64 rest = segments_.inSegment(); rest > 0 && cut == Cut::Stopped; rest = segments_.inSegment()) {
        chunk_.resize(std::min(rest, picture_header::kWalkBytes));
        const qint64 read = source_.read(chunk_.data(), chunk_.size());
        if (read <= 0)
            break;
        segments_.feed(chunk_.constData(), read, mostScans_, ready_);
    }
    // A second start of picture: libjpeg stops at once, where the bytes'
    // end would have it fill in what is missing and make its pixels of it.
    cut_ = cut;
    quiet_.emplace();
    ready_.append("\xFF\xD8", 2);
}

qint64 PictureStream::readData(char* data, qint64 most)
{
    if (!jpeg()) {
        if (cut_ == Cut::None && goOn_ && !goOn_())
            cut_ = Cut::Stopped;
        return cut_ == Cut::None ? source_.read(data, most) : 0;
    }
    while (handed_ == ready_.size()) {
        ready_.clear();
        handed_ = 0;
        if (cut_ != Cut::None)
            return 0;
        if (goOn_ && !goOn_())
            cutAt(Cut::Stopped);
        else if (!walkMore(std::clamp<qint64>(most, 512, picture_header::kWalkBytes))) {
            if (segments_.ended() || !wholeOnly_ || (wholeAt_ >= 0 && source_.pos() >= wholeAt_))
                return 0;
            cutAt(Cut::EndsEarly);
        }
    }
    const qint64 given = std::min<qint64>(most, ready_.size() - handed_);
    std::memcpy(data, ready_.constData() + handed_, std::size_t(given));
    handed_ += given;
    return given;
}

} // namespace ui::detail
