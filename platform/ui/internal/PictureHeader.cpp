#include "platform/ui/internal/PictureHeader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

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

PictureHeader jpeg(const QByteArray& b)
{
    PictureHeader out;
    out.jpeg = true;
    bool framed = false, progressive = false;
    unsigned width = 0, height = 0, count = 0;
    std::array<Component, 4> parts{};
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
        if (marker == 0xD9 || pos + 2 > b.size())
            break;
        const qsizetype length = be16(b, pos);
        const qsizetype body = pos + 2;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && !framed && length >= 8 && body + 6 <= b.size()) {
            framed = true;
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            height = be16(b, body + 1);
            width = be16(b, body + 3);
            count = std::min(4u, byteAt(b, body + 5));
            for (unsigned i = 0; i < count && body + 7 + 3 * qsizetype(i) < b.size(); ++i) {
                const unsigned sampling = byteAt(b, body + 7 + 3 * qsizetype(i));
                parts[i] = {std::clamp(sampling >> 4, 1u, 4u), std::clamp(sampling & 15u, 1u, 4u)};
            }
        } else if (marker == 0xDA) {
            // The first scan: one that holds fewer components than the frame
            // is followed by others, read into the same coefficients.
            const bool several = progressive || body >= b.size() || byteAt(b, body) < count;
            out.coefficientBytes = framed && several ? coefficients(width, height, parts, count) : 0;
            return out;
        }
        if (length < 2)
            break;
        pos = body + length - 2;
    }
    // No scan within the bytes given: as if every block were kept.
    out.coefficientBytes = framed ? coefficients(width, height, parts, count) : 0;
    return out;
}

// Qt reads an opaque PNG of 8-bit channels as 32-bit pixels it keeps; grey,
// palette and alpha pictures are made premultiplied after, and channels of
// 16 bits are read 8 bytes a pixel first.
PictureHeader png(const QByteArray& b)
{
    PictureHeader out;
    if (b.size() < 26)
        return out;
    const unsigned depth = byteAt(b, 24), colour = byteAt(b, 25);
    out.wholeBytesPerPixel = depth == 16 ? 12 : colour == 2 ? 4 : 8;
    return out;
}

} // namespace picture_header

PictureHeader readPictureHeader(const QByteArray& head)
{
    if (head.startsWith("\xFF\xD8"))
        return picture_header::jpeg(head);
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return picture_header::png(head);
    return {};
}

} // namespace ui::detail
