#pragma once

// Bodies coded as a Content-Encoding names them, for the sandbox's coded
// answers and the tests' scripted replies. Header-only: the tests' scripted
// server uses it without the sandbox's library.

#include <brotli/encode.h>
#include <zlib.h>
#include <zstd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

// `bytes` coded by one coding: "gzip", "deflate" (zlib's stream; `bare`:
// without zlib's header, as some servers send it), "br", "zstd" or
// "identity"; none for another name or when its library fails.
inline std::optional<std::string> codedAs(std::string_view bytes, std::string_view coding, bool bare = false)
{
    if (coding == "identity")
        return std::string(bytes);
    if (coding == "br") {
        std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
        std::string out(size, '\0');
        // A middle quality: a photo of megabytes is coded at each asking.
        if (!BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                                   reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                                   reinterpret_cast<std::uint8_t*>(out.data())))
            return std::nullopt;
        out.resize(size);
        return out;
    }
    if (coding == "zstd") {
        std::string out(ZSTD_compressBound(bytes.size()), '\0');
        const std::size_t size = ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 3);
        if (ZSTD_isError(size))
            return std::nullopt;
        out.resize(size);
        return out;
    }
    if (coding != "gzip" && coding != "deflate")
        return std::nullopt;
    z_stream z{};
    const int bits = coding == "gzip" ? 15 + 16 : bare ? -15 : 15;
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, bits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const bool ended = deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.resize(z.total_out);
    deflateEnd(&z);
    return ended ? std::optional(std::move(out)) : std::nullopt;
}

// The codings of a Content-Encoding list ("gzip, br"), each one codedAs
// knows; none when the list is empty or names another.
inline std::optional<std::vector<std::string>> codingList(std::string_view list)
{
    std::vector<std::string> codings;
    while (true) {
        const auto comma = list.find(',');
        std::string_view name = list.substr(0, comma);
        while (!name.empty() && name.front() == ' ')
            name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ')
            name.remove_suffix(1);
        if (name != "gzip" && name != "deflate" && name != "br" && name != "zstd" && name != "identity")
            return std::nullopt;
        codings.emplace_back(name);
        if (comma == std::string_view::npos)
            return codings;
        list.remove_prefix(comma + 1);
    }
}

// `bytes` coded by each coding of `codings` in turn, the first first, as a
// Content-Encoding naming them in that order is undone last first.
inline std::optional<std::string> codedBy(std::string_view bytes, const std::vector<std::string>& codings)
{
    std::optional<std::string> out(bytes);
    for (const auto& coding : codings)
        if (!(out = codedAs(*out, coding)))
            break;
    return out;
}

} // namespace sandbox
