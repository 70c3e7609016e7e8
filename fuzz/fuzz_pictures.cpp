// Pictures from outside: their size read from their first bytes as a
// download brings them, and the whole decoded as asked, within its bound,
// whole, at a share read whole and resampled and at one the row readers
// reduce into (PNG and WebP read straight into it), and as a whole picture
// only (what ends early fails as such). A size is told exactly
// when it is known, and the decode makes that size. Under the address
// sanitizer (the fuzzing build, the sanitize preset), what a decode really
// allocates is counted: at its peak it holds at most what it told it would
// and 1 MB.

#include "fuzz/FuzzSupport.h"
#include "tests/support/CountedAllocations.h"

#include "platform/ui/Image.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::prepare();
    const std::string_view bytes = fuzz::text(data, size);
    ui::Size whole;
    for (std::size_t cut : {std::size_t{0}, std::size_t{8}, std::size_t{24}, size / 2, size}) {
        ui::HeaderState state = ui::HeaderState::Known;
        const ui::Size read = ui::Image::pixelSizeOfBytes(bytes.substr(0, std::min(cut, size)), &state);
        const bool sized = read.width > 0 && read.height > 0;
        if (sized != (state == ui::HeaderState::Known) || (!sized && (read.width != 0 || read.height != 0)))
            __builtin_trap();
        whole = read;
    }
    // An SVG's plan is its raster's: the document its reader parses first
    // is bounded by its bytes.
    const bool svg = bytes.substr(0, 256).find("<svg") != std::string_view::npos ||
                     bytes.substr(0, 256).find("<?xml") != std::string_view::npos;
    // Whole pictures only, once: what ends early fails as such.
    for (const auto& [share, asWhole] : {std::pair{1.0, false}, {0.25, false}, {0.1, false}, {0.25, true}}) {
        const double factor = share;
        const bool wholeOnly = asWhole;
        if (ui::Image::decodingBytes(bytes, factor) > ui::kAloneDecodeLimitBytes)
            __builtin_trap();
        std::size_t told = 0;
        ui::DecodeFailure failure = ui::DecodeFailure::None;
        ui::Image image;
        const long long held = pgtest::allocationPeakOf([&] {
            image = ui::Image::fromBytes(
                bytes, 1, factor, &failure,
                [&](std::size_t peak) {
                    told = peak;
                    return true;
                },
                {}, wholeOnly);
        });
        if (told > ui::kAloneDecodeLimitBytes || bool(image) == (failure != ui::DecodeFailure::None))
            __builtin_trap();
        if (!svg && held > static_cast<long long>(told) + (1 << 20))
            __builtin_trap();
        // What the header told is what the decode makes.
        if (image && whole.width > 0 && image.pixelSize() != ui::Image::decodedPixelSize(whole, factor))
            __builtin_trap();
    }
    return 0;
}
