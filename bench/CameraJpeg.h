#pragma once

// A phone camera's JPEG of any size, for tests and benchmarks of what such
// photos cost. It is one colour, written directly as a baseline JPEG in the
// cameras' 4:2:0 layout, so making it costs its bytes (about 420 kB at
// 8000 x 6000), never its pixels.

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace bench {

struct Rgb {
    int r = 200;
    int g = 120;
    int b = 40;
};

namespace jpeg {

// Scan bits, most significant first; a 0xFF byte is followed by a zero so
// that it is not read as a marker.
class Bits {
public:
    explicit Bits(std::string& out) : out_(out) {}

    void put(unsigned bits, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = (byte_ << 1) | ((bits >> i) & 1u);
            if (++filled_ == 8)
                flush();
        }
    }

    // The last byte is padded with ones.
    void finish()
    {
        while (filled_ != 0)
            put(1, 1);
    }

private:
    void flush()
    {
        out_.push_back(static_cast<char>(byte_));
        if (byte_ == 0xFF)
            out_.push_back('\0');
        byte_ = 0;
        filled_ = 0;
    }

    std::string& out_;
    unsigned byte_ = 0;
    int filled_ = 0;
};

inline void marker(std::string& out, unsigned char code, const std::string& body)
{
    const std::size_t length = body.size() + 2;
    out += {'\xFF', static_cast<char>(code), static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
    out += body;
}

// The usual table of DC differences by size class (0 to 11 bits).
constexpr std::array<unsigned char, 16> kDcCounts{0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};

struct Code {
    unsigned bits;
    int length;
};

// The code of each DC size class, given out in order of length.
inline std::array<Code, 12> dcCodes()
{
    std::array<Code, 12> codes{};
    unsigned code = 0;
    std::size_t symbol = 0;
    for (std::size_t length = 1; length <= kDcCounts.size(); ++length) {
        for (int n = 0; n < kDcCounts[length - 1]; ++n)
            codes[symbol++] = {code++, static_cast<int>(length)};
        code <<= 1;
    }
    return codes;
}

// A block whose only coefficient is its DC, `difference` from the previous
// block's of the same component; its AC is the end of block alone, code 0
// (none in a progressive file's first scan, which holds the DCs alone).
inline void block(Bits& bits, const std::array<Code, 12>& codes, int difference, bool acToo = true)
{
    const int magnitude = difference < 0 ? -difference : difference;
    int size = 0;
    while ((magnitude >> size) != 0)
        ++size;
    const Code& code = codes[static_cast<std::size_t>(size)];
    bits.put(code.bits, code.length);
    if (size != 0)
        bits.put(static_cast<unsigned>(difference < 0 ? difference + (1 << size) - 1 : difference), size);
    if (acToo)
        bits.put(0, 1);
}

} // namespace jpeg

// A JPEG of `width` x `height` pixels (each 1 to 65500) of one colour. A
// progressive one is its DC scan alone, which a decoder reads as the whole
// (no later scan adds detail to one colour); the decoder still keeps every
// block's coefficients while it reads it. Its colour is at half the
// resolution each way (4:2:0), or whole (4:4:4, as editors export).
inline std::string cameraJpeg(int width, int height, Rgb colour = {}, bool progressive = false, bool wholeColour = false)
{
    // The DC of a flat block is eight times its level around 128; with a
    // quantiser of 1 it is kept whole.
    auto dc = [](double level) { return static_cast<int>(std::lround(8 * (level - 128))); };
    const int y = dc(0.299 * colour.r + 0.587 * colour.g + 0.114 * colour.b);
    const int cb = dc(128 - 0.168736 * colour.r - 0.331264 * colour.g + 0.5 * colour.b);
    const int cr = dc(128 + 0.5 * colour.r - 0.418688 * colour.g - 0.081312 * colour.b);
    const auto u16 = [](int v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; };

    const int unit = wholeColour ? 8 : 16, lumaBlocks = wholeColour ? 1 : 4;
    const long long units = static_cast<long long>((width + unit - 1) / unit) * ((height + unit - 1) / unit);
    std::string out;
    out.reserve(static_cast<std::size_t>(units * 18 / 8) + 512);
    out += "\xFF\xD8";
    jpeg::marker(out, 0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
    jpeg::marker(out, 0xDB, std::string(1, '\0') + std::string(64, '\x01'));
    jpeg::marker(out, progressive ? 0xC2 : 0xC0, std::string(1, '\x08') + u16(height) + u16(width) + std::string(wholeColour ? "\x03\x01\x11\0\x02\x11\0\x03\x11\0" : "\x03\x01\x22\0\x02\x11\0\x03\x11\0", 10));
    std::string tables(1, '\0');
    for (unsigned char count : jpeg::kDcCounts)
        tables.push_back(static_cast<char>(count));
    for (char symbol = 0; symbol < 12; ++symbol)
        tables.push_back(symbol);
    tables += std::string("\x10\x01", 2) + std::string(15, '\0') + std::string(1, '\0');
    jpeg::marker(out, 0xC4, tables);
    jpeg::marker(out, 0xDA, std::string("\x03\x01\0\x02\0\x03\0\0", 8) + (progressive ? std::string(2, '\0') : std::string("\x3F\0", 2)));

    const auto codes = jpeg::dcCodes();
    jpeg::Bits bits(out);
    for (long long at = 0; at < units; ++at) {
        const bool first = at == 0;
        for (int i = 0; i < lumaBlocks; ++i)
            jpeg::block(bits, codes, first && i == 0 ? y : 0, !progressive);
        jpeg::block(bits, codes, first ? cb : 0, !progressive);
        jpeg::block(bits, codes, first ? cr : 0, !progressive);
    }
    bits.finish();
    out += "\xFF\xD9";
    return out;
}

} // namespace bench
