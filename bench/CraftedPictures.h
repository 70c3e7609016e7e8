#pragma once

// Pictures made to cost more than their rows: PNGs whose texts or image
// data inflate far past their size, a PNG of vast sides in a few bytes and
// a JPEG of thousands of scans, for tests, seeds and benchmarks of what a
// decode of them holds and takes. Making one costs what it inflates to
// deflate, never its pixels.

#include "bench/CameraJpeg.h"
#include "bench/PngPicture.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <string>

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

} // namespace crafted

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

} // namespace bench
