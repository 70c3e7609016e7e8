#pragma once

// Pictures made to cost more than their rows: PNGs whose texts or image
// data inflate far past their size, a PNG of vast sides in a few bytes, a
// JPEG of thousands of scans or of thousands of metadata segments, a
// lossless WebP whose headers are nearly all its bytes and one (still or
// animated) naming tens of thousands of prefix codes, gzipped SVGs (svgz)
// of millions of elements or of a vast comment, for tests, seeds and
// benchmarks of what a decode of them holds and takes. Making one costs
// what it inflates to deflate, never its pixels.

#include "bench/CameraJpeg.h"
#include "bench/PngPicture.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bench {

namespace crafted {

// A zlib stream of `count` bytes of `byte`.
inline std::string deflatedRun(std::size_t count, char byte = '\0')
{
    z_stream zs{};
    deflateInit(&zs, 9);
    const std::string zeros(std::size_t{1} << 20, byte);
    std::string out, chunk(std::size_t{1} << 16, '\0');
    std::size_t left = count;
    int flush = Z_NO_FLUSH;
    do {
        const std::size_t now = std::min(left, zeros.size());
        left -= now;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        zs.avail_in = static_cast<uInt>(now);
        do {
            zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
            zs.avail_out = static_cast<uInt>(chunk.size());
            deflate(&zs, flush);
            out.append(chunk, 0, chunk.size() - zs.avail_out);
        } while (zs.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&zs);
    return out;
}

// `stream` as IDAT chunks of at most 64 KB, then the end.
inline void imageData(std::string& out, const std::string& stream)
{
    for (std::size_t at = 0; at < stream.size(); at += 1 << 16)
        png::chunk(out, "IDAT", stream.substr(at, 1 << 16));
    png::chunk(out, "IEND", "");
}

// Where each marker of `jpeg` after its start lies (its 0xFF), walked by
// the segments' lengths and through the scans' data up to its end.
inline std::vector<std::size_t> jpegMarkers(const std::string& jpeg)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
    std::vector<std::size_t> markers;
    for (std::size_t at = 2; at + 3 < jpeg.size();) {
        const unsigned code = byte(at + 1);
        if (byte(at) != 0xFF || code == 0 || code == 0xFF || (code >= 0xD0 && code <= 0xD7)) {
            ++at; // a scan's data
            continue;
        }
        markers.push_back(at);
        if (code == 0xD9)
            break;
        at += 2 + (byte(at + 2) << 8 | byte(at + 3));
    }
    return markers;
}

// Bits written least significant first, as a lossless WebP is read.
class LowBitsFirst {
public:
    void put(std::uint32_t value, int count)
    {
        held_ |= std::uint64_t(value & ((std::uint64_t{1} << count) - 1)) << filled_;
        filled_ += count;
        for (; filled_ >= 8; filled_ -= 8, held_ >>= 8)
            out_.push_back(static_cast<char>(held_ & 0xFF));
    }
    std::string finish()
    {
        if (filled_ > 0)
            out_.push_back(static_cast<char>(held_));
        return out_;
    }

private:
    std::string out_;
    std::uint64_t held_ = 0;
    int filled_ = 0;
};

// A lossless WebP's prefix code of `symbols`, its first 256 of 8 bits each
// (any 8 bits are one of them), the rest unused.
inline void eightBitCode(LowBitsFirst& bits, int symbols)
{
    bits.put(0, 1); // not a simple code
    // The code lengths' own code: lengths 0 and 8 of one bit each, in the
    // order 17, 18, 0, 1, 2, 3, 4, 5, 16, 6, 7, 8 its lengths are given.
    bits.put(12 - 4, 4);
    for (const int length : {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1})
        bits.put(std::uint32_t(length), 3);
    bits.put(0, 1); // every symbol's length follows
    for (int symbol = 0; symbol < symbols; ++symbol)
        bits.put(symbol < 256 ? 1 : 0, 1);
}

// A simple prefix code of one symbol, which takes no bits to read.
inline void oneSymbolCode(LowBitsFirst& bits, unsigned symbol)
{
    bits.put(1, 1);
    bits.put(0, 1);
    bits.put(symbol > 1 ? 1 : 0, 1);
    bits.put(symbol, symbol > 1 ? 8 : 1);
}

// A lossless frame's signature and sides, without alpha.
inline void losslessHeader(LowBitsFirst& bits, int width, int height)
{
    bits.put(0x2F, 8);
    bits.put(std::uint32_t(width - 1), 14);
    bits.put(std::uint32_t(height - 1), 14);
    bits.put(0, 1); // no alpha
    bits.put(0, 3); // version
}

// A WebP of the lossless `frame`.
inline std::string losslessWebp(std::string frame)
{
    const std::size_t size = frame.size();
    if (size % 2 != 0)
        frame.push_back('\0');
    const auto le32 = [](std::size_t v) {
        return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    };
    return "RIFF" + le32(frame.size() + 12) + "WEBPVP8L" + le32(size) + frame;
}

} // namespace crafted

// A JPEG's comment (0xFE) or application segment (0xE0 + n) of `bytes`
// bytes (at most 65533), of text as software writes it.
inline std::string jpegSegment(unsigned char code, std::size_t bytes)
{
    std::string body;
    while (body.size() < bytes)
        body += "written by a camera's software, a profile or a note of its maker; ";
    body.resize(bytes);
    std::string out;
    jpeg::marker(out, code, body);
    return out;
}

// An Exif segment (APP1) telling a camera's orientation (1 to 8; 5 to 8
// stand the picture on its side).
inline std::string exifOrientation(int orientation)
{
    const std::string tiff = std::string("MM\0\x2A\0\0\0\x08", 8) + std::string("\0\x01", 2) +
                             std::string("\x01\x12\0\x03\0\0\0\x01\0", 9) + char(orientation) + std::string(6, '\0');
    std::string out;
    jpeg::marker(out, 0xE1, std::string("Exif\0\0", 6) + tiff);
    return out;
}

// `jpeg` with `segments` (whole segments, such as jpegSegment's) put after
// its first segment, before its frame, or (`betweenScans`) before each of
// its scans but the first and before its end.
inline std::string jpegWith(const std::string& jpeg, const std::string& segments, bool betweenScans = false)
{
    const std::vector<std::size_t> markers = crafted::jpegMarkers(jpeg);
    std::string out = jpeg;
    bool firstScan = true;
    std::vector<std::size_t> places;
    for (const std::size_t at : markers) {
        const auto code = static_cast<unsigned char>(jpeg[at + 1]);
        if (betweenScans && ((code == 0xDA && !firstScan) || code == 0xD9))
            places.push_back(at);
        firstScan = firstScan && code != 0xDA;
    }
    if (!betweenScans && markers.size() > 1)
        places.push_back(markers[1]);
    // From the end, so that the places before stay where they are.
    for (auto at = places.rbegin(); at != places.rend(); ++at)
        out.insert(*at, segments);
    return out;
}

// A lossless WebP of `width` x `height` black pixels whose colour
// transform's picture (a pixel for each 4 x 4) is of random values, nearly
// all its bytes: its headers, which libwebp reads again from their start
// each time it is given more of them before they are whole, while its
// pixels take no bits at all.
inline std::string webpOfLargeHeaders(int width, int height)
{
    crafted::LowBitsFirst bits;
    crafted::losslessHeader(bits, width, height);
    bits.put(1, 1); // a transform:
    bits.put(1, 2); // the colour transform,
    bits.put(0, 3); // over blocks of 4 x 4
    bits.put(0, 1); // its picture has no colour cache
    crafted::eightBitCode(bits, 256 + 24);
    for (int i = 0; i < 3; ++i)
        crafted::eightBitCode(bits, 256);
    crafted::oneSymbolCode(bits, 0);
    std::uint32_t random = 12345;
    const long long blocks = (long long)((width + 3) / 4) * ((height + 3) / 4);
    for (long long i = 0; i < blocks; ++i) {
        random = random * 1664525u + 1013904223u;
        bits.put(random, 32);
    }
    bits.put(0, 1); // no other transform
    bits.put(0, 1); // no colour cache
    bits.put(0, 1); // one prefix code for all the picture
    for (const unsigned symbol : {0u, 0u, 0u, 255u, 0u})
        crafted::oneSymbolCode(bits, symbol);
    return crafted::losslessWebp(bits.finish());
}

// A lossless WebP of `width` x `height` black pixels whose picture of
// prefix codes (a pixel for each 4 x 4, or each block of 2^`blockBits`
// pixels a side: a mosaic of unlike tiles) names a group of its own for
// each block, up to 65,536, each of five codes of one symbol: a few bits
// each, where libwebp makes 12 KB of tables for every group.
inline std::string webpOfManyPrefixCodes(int width, int height, int blockBits = 2)
{
    crafted::LowBitsFirst bits;
    crafted::losslessHeader(bits, width, height);
    bits.put(0, 1); // no transform
    bits.put(0, 1); // no colour cache
    bits.put(1, 1); // a picture of prefix codes,
    bits.put(std::uint32_t(blockBits - 2), 3); // over blocks of 4 x 4 or more,
    bits.put(0, 1); // with no colour cache: its green and red name the group
    crafted::eightBitCode(bits, 256 + 24);
    crafted::eightBitCode(bits, 256);
    for (int i = 0; i < 3; ++i)
        crafted::oneSymbolCode(bits, 0);
    const int block = 1 << blockBits;
    const long long blocks = (long long)((width + block - 1) / block) * ((height + block - 1) / block);
    // A code is read from its first bit down: each byte goes reversed, so
    // that the blocks name the groups 0, 1, 2... and no group is left unnamed.
    const auto reversed = [](std::uint32_t byte) {
        std::uint32_t out = 0;
        for (int i = 0; i < 8; ++i)
            out |= ((byte >> i) & 1u) << (7 - i);
        return out;
    };
    for (long long i = 0; i < blocks; ++i) {
        bits.put(reversed(std::uint32_t(i) & 0xFF), 8);
        bits.put(reversed((std::uint32_t(i) >> 8) & 0xFF), 8);
    }
    for (long long group = 0; group < std::min(blocks, 65536LL); ++group)
        for (const unsigned symbol : {0u, 0u, 0u, 255u, 0u})
            crafted::oneSymbolCode(bits, symbol);
    return crafted::losslessWebp(bits.finish());
}

// A frame of an animated WebP: the chunks of a still WebP's picture (its
// alpha and its pixels), at `x`, `y` (even) on the canvas.
struct WebpFrame {
    std::string still; // a still WebP, whole
    int x = 0, y = 0, width = 0, height = 0;
};

// An animated WebP of `frames` on a canvas of `width` x `height`, each shown
// 100 ms, looping for ever; `alpha` as its canvas tells.
inline std::string animatedWebp(int width, int height, const std::vector<WebpFrame>& frames, bool alpha)
{
    const auto le = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out.push_back(char((v >> (8 * i)) & 0xFF));
        return out;
    };
    const auto chunk = [&](const char* tag, std::string body) {
        const std::size_t size = body.size();
        if (size % 2 != 0)
            body.push_back('\0');
        return std::string(tag, 4) + le(std::uint32_t(size), 4) + body;
    };
    std::string body = "WEBP";
    body += chunk("VP8X", std::string(1, char(0x02 | (alpha ? 0x10 : 0))) + std::string(3, '\0') +
                              le(std::uint32_t(width - 1), 3) + le(std::uint32_t(height - 1), 3));
    body += chunk("ANIM", le(0, 4) + le(0, 2)); // no background, looping for ever
    for (const WebpFrame& frame : frames) {
        // The still's chunks past its RIFF and WEBP words, and past its own VP8X.
        std::string picture = frame.still.substr(12);
        if (picture.compare(0, 4, "VP8X") == 0)
            picture = picture.substr(8 + 10);
        body += chunk("ANMF", le(std::uint32_t(frame.x / 2), 3) + le(std::uint32_t(frame.y / 2), 3) +
                                  le(std::uint32_t(frame.width - 1), 3) + le(std::uint32_t(frame.height - 1), 3) +
                                  le(100, 3) + std::string(1, '\0') + picture);
    }
    return "RIFF" + le(std::uint32_t(body.size()), 4) + body;
}

// An animated WebP of `frames` frames of `width` x `height`, each
// webpOfManyPrefixCodes' lossless picture: a group of tables for each
// block of every frame.
inline std::string animatedWebpOfManyPrefixCodes(int width, int height, int frames)
{
    const std::vector<WebpFrame> all(std::size_t(frames), {webpOfManyPrefixCodes(width, height), 0, 0, width, height});
    return animatedWebp(width, height, all, false);
}

// An RGBA PNG of `width` x `height`, every pixel clear, whose image data
// inflates to `inflated` bytes (its rows, 0: exactly), all zeros: past its
// rows when larger.
inline std::string pngOfZeros(int width, int height, std::size_t inflated = 0)
{
    const std::size_t rows = std::size_t(height) * (1 + 4 * std::size_t(width));
    std::string out = pngHead(width, height, {6, 8});
    crafted::imageData(out, crafted::deflatedRun(std::max(inflated, rows)));
    return out;
}

// An RGB PNG of `width` x `height` of one colour with `texts` compressed
// text chunks (zTXt) before its pixels, each inflating to `textBytes` of
// text.
inline std::string pngWithTexts(int width, int height, int texts, std::size_t textBytes)
{
    std::string out = pngHead(width, height, {2, 8});
    const std::string text = std::string("Comment\0\0", 9) + crafted::deflatedRun(textBytes, 'A');
    for (int i = 0; i < texts; ++i)
        png::chunk(out, "zTXt", text);
    std::string rows;
    for (int y = 0; y < height; ++y) {
        rows += '\0';
        for (int x = 0; x < width; ++x)
            rows += "\x40\x90\xC0";
    }
    z_stream zs{};
    deflateInit(&zs, 9);
    std::string stream(deflateBound(&zs, static_cast<uLong>(rows.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(rows.data());
    zs.avail_in = static_cast<uInt>(rows.size());
    zs.next_out = reinterpret_cast<Bytef*>(stream.data());
    zs.avail_out = static_cast<uInt>(stream.size());
    deflate(&zs, Z_FINISH);
    stream.resize(stream.size() - zs.avail_out);
    deflateEnd(&zs);
    crafted::imageData(out, stream);
    return out;
}

// A progressive JPEG of `width` x `height` of one colour whose first scan
// is followed by `more` scans of its brightness holding no data: each still
// walks every block of the picture.
inline std::string jpegOfScans(int width, int height, int more)
{
    std::string out = cameraJpeg(width, height, {}, true);
    out.resize(out.size() - 2); // its end
    for (int i = 0; i < more; ++i)
        jpeg::marker(out, 0xDA, std::string("\x01\x01\0\0\0\0", 6));
    return out + "\xFF\xD9";
}

// `text` gzipped, as an svgz is.
inline std::string gzipped(const std::string& text)
{
    z_stream zs{};
    if (deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    std::string out(deflateBound(&zs, static_cast<uLong>(text.size())), '\0');
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// An svgz of `width` x `height` points holding `count` rectangles of one
// point, row by row (2,000,000 in about 140 KB).
inline std::string svgzOfRectangles(int width, int height, int count)
{
    std::string text = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) + "' height='" +
                       std::to_string(height) + "'>";
    for (int i = 0; i < count; ++i)
        text += "<rect x='" + std::to_string(i % width) + "' y='" + std::to_string(i / width % height) +
                "' width='1' height='1'/>";
    return gzipped(text + "</svg>");
}

// An svgz of `width` x `height` points holding a comment of `bytes` (100 MiB in about 100 KB).
inline std::string svgzOfComment(int width, int height, std::size_t bytes)
{
    return gzipped("<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) + "' height='" +
                   std::to_string(height) + "'><!--" + std::string(bytes, '-') + "--></svg>");
}

} // namespace bench
