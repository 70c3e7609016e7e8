/*
 * Recognises PNG, JPEG and GIF data by its first bytes, reads a picture's pixel size straight from
 * its headers, and writes PNGs from raw RGBA pixels. Scaling is the one path that decodes: the PNG
 * is unpacked to 8-bit RGBA, blocks of source pixels are averaged, and the result goes through the
 * same encoder that raw pixels use. JPEG and GIF data is identified and measured but not decoded.
 * The functions share no mutable state, so calls do not depend on each other's order.
 */
#include "sandbox/routes/ImageCodec.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace sandbox::image {

namespace {

constexpr std::string_view kPNGSignature = "\x89PNG\r\n\x1a\n";

// The caller must ensure that four bytes exist from `at`. Each char goes through uint8_t first,
// because a signed char above 0x7F would otherwise smear ones over the higher bytes. 00 00 01 02
// gives 258.
std::uint32_t be32(std::string_view bytes, std::size_t at)
{
    return (std::uint32_t(std::uint8_t(bytes[at])) << 24) | (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

void putBE32(std::string& out, std::uint32_t v)
{
    out.push_back(char(v >> 24));
    out.push_back(char(v >> 16));
    out.push_back(char(v >> 8));
    out.push_back(char(v));
}

// Walks the marker segments that follow the two-byte start marker until a frame header gives the
// size. A byte other than 0xFF where a marker is due ends the walk without a result.
std::optional<Size> jpegSize(std::string_view bytes)
{
    std::size_t at = 2;
    // The frame header is read up to at + 8, so this bound keeps those reads inside the data.
    while (at + 9 < bytes.size()) {
        if (std::uint8_t(bytes[at]) != 0xFF)
            return std::nullopt;
        const std::uint8_t marker = std::uint8_t(bytes[at + 1]);
        const std::size_t length = (std::size_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint8_t(bytes[at + 3]);
        // C4, C8 and CC lie in the frame range but are not frame headers; C4, for example, holds
        // Huffman tables.
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Height is stored before width, after one byte of sample precision at at + 4.
            const int height = (std::uint8_t(bytes[at + 5]) << 8) | std::uint8_t(bytes[at + 6]);
            const int width = (std::uint8_t(bytes[at + 7]) << 8) | std::uint8_t(bytes[at + 8]);
            return Size{width, height};
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by one at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The exact output size must be known beforehand. A stream that unpacks to more fails in zlib
// because the buffer is full; one that yields less fails the size comparison.
std::optional<std::vector<std::uint8_t>> inflateAll(const std::string& compressed, std::size_t expected)
{
    std::vector<std::uint8_t> out(expected);
    uLongf size = static_cast<uLongf>(expected);
    if (uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(compressed.data()),
                   static_cast<uLong>(compressed.size())) != Z_OK ||
        size != expected)
        return std::nullopt;
    return out;
}

// PNG's Paeth predictor: picks whichever of left, above and upper left is nearest to a + b - c.
// Ties must go to a, then b, or the pixels differ from what the encoder filtered. For a=10, b=20,
// c=15 the estimate is 15, so c wins.
int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

std::optional<Decoded> decodePNG(std::string_view bytes)
{
    // 33 bytes are the signature plus a complete IHDR chunk: 8 + (4 + 4 + 13 + 4).
    if (bytes.substr(0, 8) != kPNGSignature || bytes.size() < 33)
        return std::nullopt;
    Decoded image;
    int channels = 0;
    std::string idat;
    std::size_t at = 8;
    // 12 is a chunk's fixed cost: length, type and CRC, four bytes each.
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = be32(bytes, at);
        const std::string_view type = bytes.substr(at + 4, 4);
        if (at + 12 + length > bytes.size())
            return std::nullopt;
        const std::string_view body = bytes.substr(at + 8, length);
        if (type == "IHDR") {
            image.width = int(be32(body, 0));
            image.height = int(be32(body, 4));
            const int depth = std::uint8_t(body[8]), colour = std::uint8_t(body[9]), interlace = std::uint8_t(body[12]);
            if (depth != 8 || interlace != 0)
                return std::nullopt;
            // Palette images, colour type 3, are refused along with unknown types.
            switch (colour) {
            case 0: channels = 1; break;
            case 2: channels = 3; break;
            case 4: channels = 2; break;
            case 6: channels = 4; break;
            default: return std::nullopt;
            }
        } else if (type == "IDAT") {
            // The IDAT chunks are pieces of one zlib stream, so they are joined before inflating.
            idat.append(body);
        } else if (type == "IEND") {
            break;
        }
        at += 12 + length;
    }
    // Zero channels means no IHDR was met. The 8192 limit caps the RGBA buffer at 256 MiB.
    if (channels == 0 || image.width <= 0 || image.height <= 0 || image.width > 8192 || image.height > 8192)
        return std::nullopt;
    const std::size_t stride = std::size_t(image.width) * channels;
    // Each row carries one filter byte before its pixels: 10 RGB pixels by 5 rows need (30 + 1) *
    // 5 = 155 bytes.
    auto raw = inflateAll(idat, (stride + 1) * image.height);
    if (!raw)
        return std::nullopt;

    std::vector<std::uint8_t> pixels(stride * image.height);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t filter = (*raw)[y * (stride + 1)];
        const std::uint8_t* in = raw->data() + y * (stride + 1) + 1;
        std::uint8_t* row = pixels.data() + y * stride;
        const std::uint8_t* up = y > 0 ? row - stride : nullptr;
        for (std::size_t x = 0; x < stride; ++x) {
            // The neighbours are bytes of the same channel, already unfiltered, so rows must run
            // top down and bytes left to right. Those outside the image count as 0.
            const int a = x >= std::size_t(channels) ? row[x - channels] : 0;
            const int b = up ? up[x] : 0;
            const int c = (up && x >= std::size_t(channels)) ? up[x - channels] : 0;
            int value = in[x];
            switch (filter) {
            case 0: break;
            case 1: value += a; break;
            case 2: value += b; break;
            case 3: value += (a + b) / 2; break;
            case 4: value += paeth(a, b, c); break;
            default: return std::nullopt;
            }
            // The cast keeps the sum modulo 256, as PNG filters require: 250 + 10 becomes 4.
            row[x] = std::uint8_t(value);
        }
    }
    image.rgba.resize(std::size_t(image.width) * image.height * 4);
    for (std::size_t i = 0, n = std::size_t(image.width) * image.height; i < n; ++i) {
        const std::uint8_t* p = pixels.data() + i * channels;
        std::uint8_t* q = image.rgba.data() + i * 4;
        switch (channels) {
        case 1: q[0] = q[1] = q[2] = p[0]; q[3] = 255; break;
        case 2: q[0] = q[1] = q[2] = p[0]; q[3] = p[1]; break;
        case 3: q[0] = p[0]; q[1] = p[1]; q[2] = p[2]; q[3] = 255; break;
        default: std::copy(p, p + 4, q); break;
        }
    }
    return image;
}

// The length covers the body alone, while the CRC covers type and body; hence the two are joined
// first.
void chunk(std::string& out, std::string_view type, std::string_view body)
{
    putBE32(out, std::uint32_t(body.size()));
    std::string typed(type);
    typed.append(body);
    out.append(typed);
    putBE32(out, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

std::string encodePNG(const Decoded& image)
{
    std::string raw;
    raw.reserve((std::size_t(image.width) * 4 + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        // Filter type 0: the row is stored unfiltered.
        raw.push_back('\0');
        raw.append(reinterpret_cast<const char*>(image.rgba.data()) + std::size_t(y) * image.width * 4,
                   std::size_t(image.width) * 4);
    }
    // `size` goes in as the buffer's worst-case capacity and comes back as the length used, to
    // which the string is then cut.
    uLongf size = compressBound(uLong(raw.size()));
    std::string compressed(size, '\0');
    compress(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             uLong(raw.size()));
    compressed.resize(size);

    std::string out(kPNGSignature);
    std::string header;
    putBE32(header, std::uint32_t(image.width));
    putBE32(header, std::uint32_t(image.height));
    // The explicit 5 keeps the zero bytes, which would otherwise end the string early.
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8-bit RGBA, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", compressed);
    chunk(out, "IEND", {});
    return out;
}

} // namespace

// substr clamps to the data's length, so short or empty input just compares unequal.
Format formatOf(std::string_view bytes)
{
    if (bytes.substr(0, 8) == kPNGSignature)
        return Format::PNG;
    if (bytes.size() > 3 && std::uint8_t(bytes[0]) == 0xFF && std::uint8_t(bytes[1]) == 0xD8)
        return Format::JPEG;
    if (bytes.substr(0, 4) == "GIF8")
        return Format::GIF;
    return Format::Unknown;
}

std::string_view mimeType(Format format)
{
    switch (format) {
    case Format::PNG: return "image/png";
    case Format::JPEG: return "image/jpeg";
    case Format::GIF: return "image/gif";
    case Format::Unknown: break;
    }
    return "application/octet-stream";
}

std::string_view extension(Format format)
{
    switch (format) {
    case Format::PNG: return "png";
    case Format::JPEG: return "jpg";
    case Format::GIF: return "gif";
    case Format::Unknown: break;
    }
    return "bin";
}

std::optional<Size> pixelSize(std::string_view bytes)
{
    switch (formatOf(bytes)) {
    case Format::PNG:
        // With IHDR as the first chunk, width is at 16 and height at 20, so 24 bytes suffice.
        if (bytes.size() < 24)
            return std::nullopt;
        return Size{int(be32(bytes, 16)), int(be32(bytes, 20))};
    case Format::JPEG:
        return jpegSize(bytes);
    case Format::GIF:
        if (bytes.size() < 10)
            return std::nullopt;
        // GIF stores its size low byte first: 40 01 is 320.
        return Size{std::uint8_t(bytes[6]) | (std::uint8_t(bytes[7]) << 8),
                    std::uint8_t(bytes[8]) | (std::uint8_t(bytes[9]) << 8)};
    case Format::Unknown:
        break;
    }
    return std::nullopt;
}

// `rgba` must hold width * height * 4 bytes, since the encoder reads by the dimensions, not by the
// buffer's length.
std::string pngFromRGBA(int width, int height, std::string_view rgba)
{
    Decoded image{width, height, std::vector<std::uint8_t>(rgba.begin(), rgba.end())};
    return encodePNG(image);
}

// Shrinks to `width` while keeping the proportions; a picture already narrower keeps its size but
// is still re-encoded.
std::optional<std::string> scaledPNG(std::string_view png, int width)
{
    auto source = decodePNG(png);
    if (!source || width <= 0)
        return std::nullopt;
    Decoded out;
    out.width = std::min(width, source->width);
    // Rounded to nearest, and at least one row: 300x200 at width 100 becomes 67 high, 1000x2
    // becomes 1.
    out.height = std::max(1, int(double(source->height) * out.width / source->width + 0.5));
    out.rgba.resize(std::size_t(out.width) * out.height * 4);
    // Each target pixel averages the source pixels it covers.
    for (int y = 0; y < out.height; ++y) {
        const int y0 = y * source->height / out.height;
        const int y1 = std::max(y0 + 1, (y + 1) * source->height / out.height);
        for (int x = 0; x < out.width; ++x) {
            // Neighbouring blocks meet without gap or overlap: 5 columns into 2 give 0-1 and 2-4.
            // The max keeps at least one pixel in a block, so `count` is not zero.
            const int x0 = x * source->width / out.width;
            const int x1 = std::max(x0 + 1, (x + 1) * source->width / out.width);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += source->rgba[(std::size_t(sy) * source->width + sx) * 4 + c];
            const unsigned count = unsigned((y1 - y0) * (x1 - x0));
            for (int c = 0; c < 4; ++c)
                out.rgba[(std::size_t(y) * out.width + x) * 4 + c] = std::uint8_t(sum[c] / count);
        }
    }
    return encodePNG(out);
}

} // namespace sandbox::image
