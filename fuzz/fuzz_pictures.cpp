// Pictures from outside: their size read from their first bytes as a
// download brings them, and the whole decoded as asked, within its bound,
// whole and at a share (PNG and WebP read straight into it). A size is told
// exactly when it is known, and the decode makes that size.

#include "fuzz/FuzzSupport.h"

#include "platform/ui/Image.h"

#include <algorithm>
#include <string_view>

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
    for (const double factor : {1.0, 0.25}) {
        if (ui::Image::decodingBytes(bytes, factor) > ui::kAloneDecodeLimitBytes)
            __builtin_trap();
        std::size_t told = 0;
        ui::DecodeFailure failure = ui::DecodeFailure::None;
        const ui::Image image = ui::Image::fromBytes(bytes, 1, factor, &failure, [&](std::size_t peak) {
            told = peak;
            return true;
        });
        if (told > ui::kAloneDecodeLimitBytes || bool(image) == (failure != ui::DecodeFailure::None))
            __builtin_trap();
        // What the header told is what the decode makes.
        if (image && whole.width > 0 && image.pixelSize() != ui::Image::decodedPixelSize(whole, factor))
            __builtin_trap();
    }
    return 0;
}
