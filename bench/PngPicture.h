#pragma once

// A PNG of any layout a desktop or an editor writes (grey, palette, RGB,
// with alpha or a transparent colour, 1 to 16 bits a channel, interlaced or
// not), written directly a row at a time, for tests and benchmarks of what
// such pictures cost: making a large one costs its bytes, never its pixels.

#include <zlib.h>

#include <array>
#include <cstdint>
#include <string>

namespace bench {

struct PngLayout {
    int colour = 6; // the PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    int depth = 8;  // bits a channel
    bool interlaced = false;
    std::string palette;      // PLTE's RGB triples
    std::string transparency; // tRNS's body
};

namespace png {

inline void chunk(std::string& out, const char* type, const std::string& body)
{
    const auto length = static_cast<std::uint32_t>(body.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(length >> shift));
    const std::string typed = std::string(type, 4) + body;
    out += typed;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(crc >> shift));
}

inline std::string be32(std::uint32_t v)
{
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

inline int channels(int colour) { return colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1; }

} // namespace png

// A PNG's signature and header: all a reader needs to tell its size.
inline std::string pngHead(int width, int height, const PngLayout& layout)
{
    std::string out = "\x89PNG\r\n\x1A\n";
    png::chunk(out, "IHDR",
               png::be32(static_cast<std::uint32_t>(width)) + png::be32(static_cast<std::uint32_t>(height)) +
                   std::string{static_cast<char>(layout.depth), static_cast<char>(layout.colour), 0, 0,
                               static_cast<char>(layout.interlaced ? 1 : 0)});
    return out;
}

// `sample(x, y)` gives a pixel's channels as stored (a palette index, grey,
// or R, G, B; alpha last), each of `layout.depth` bits.
template <class Sample>
std::string pngPicture(int width, int height, const PngLayout& layout, Sample sample)
{
    std::string out = pngHead(width, height, layout);
    if (!layout.palette.empty())
        png::chunk(out, "PLTE", layout.palette);
    if (!layout.transparency.empty())
        png::chunk(out, "tRNS", layout.transparency);
    z_stream zs{};
    deflateInit(&zs, 1);
    const int channels = png::channels(layout.colour);
    // Rows are packed into a buffer of a few whole rows, then deflated.
    const std::size_t rowBytes = 1 + (static_cast<std::size_t>(width) * channels * layout.depth + 7) / 8;
    std::string packed(rowBytes * (1 + (1 << 16) / rowBytes), '\0'), compressed(1 << 16, '\0');
    std::size_t filledBytes = 0;
    const auto deflateSome = [&](int flush) {
        zs.next_in = reinterpret_cast<Bytef*>(packed.data());
        zs.avail_in = static_cast<uInt>(filledBytes);
        do {
            zs.next_out = reinterpret_cast<Bytef*>(compressed.data());
            zs.avail_out = static_cast<uInt>(compressed.size());
            deflate(&zs, flush);
            const std::size_t made = compressed.size() - zs.avail_out;
            if (made > 0)
                png::chunk(out, "IDAT", compressed.substr(0, made));
        } while (zs.avail_out == 0);
        filledBytes = 0;
    };
    // Adam7's passes: where each starts and how far it steps.
    const int x0[] = {0, 4, 0, 2, 0, 1, 0}, y0[] = {0, 0, 4, 0, 2, 0, 1};
    const int dx[] = {8, 8, 4, 4, 2, 2, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
    for (int pass = 0; pass < (layout.interlaced ? 7 : 1); ++pass) {
        const int sx = layout.interlaced ? x0[pass] : 0, sy = layout.interlaced ? y0[pass] : 0;
        const int stepX = layout.interlaced ? dx[pass] : 1, stepY = layout.interlaced ? dy[pass] : 1;
        if (sx >= width)
            continue;
        for (int y = sy; y < height; y += stepY) {
            char* at = packed.data() + filledBytes;
            *at++ = '\0'; // no filter
            unsigned bits = 0;
            int filled = 0;
            for (int x = sx; x < width; x += stepX) {
                const auto channel = sample(x, y);
                for (int c = 0; c < channels; ++c) {
                    bits = bits << layout.depth | (static_cast<unsigned>(channel[static_cast<std::size_t>(c)]) &
                                                   ((1u << layout.depth) - 1));
                    for (filled += layout.depth; filled >= 8; filled -= 8)
                        *at++ = static_cast<char>(bits >> (filled - 8));
                }
            }
            if (filled > 0)
                *at++ = static_cast<char>(bits << (8 - filled));
            filledBytes = static_cast<std::size_t>(at - packed.data());
            if (filledBytes + rowBytes > packed.size())
                deflateSome(Z_NO_FLUSH);
        }
    }
    deflateSome(Z_FINISH);
    deflateEnd(&zs);
    png::chunk(out, "IEND", "");
    return out;
}

} // namespace bench
