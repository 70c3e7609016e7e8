// A reply's body under the content codings its server names: the first line
// is the Content-Encoding field, the rest the body, its first byte telling the
// size of the pieces it arrives in.

#include "fuzz/FuzzSupport.h"

#include "platform/net/ContentCoding.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input = fuzz::text(data, size);
    const std::size_t line = std::min(input.find('\n'), input.size());
    const std::string_view coding = input.substr(0, line);
    input.remove_prefix(std::min(line + 1, input.size()));
    const std::size_t piece = input.empty() ? 1 : 1 + static_cast<unsigned char>(input[0]) * 64;
    // A consumer's bound, as a picture's or a reply's stops a bomb.
    std::size_t taken = 0;
    const auto out = [&](std::string_view plain) {
        taken += plain.size();
        return taken <= (std::size_t{16} << 20);
    };
    net::detail::ContentDecoder decoder(coding);
    bool going = true;
    for (std::size_t at = 0; going && at < input.size(); at += piece)
        going = decoder.feed(input.substr(at, piece), out);
    if (going)
        decoder.finish(out);
    return 0;
}
