// Pictures from outside: their size read from their first bytes as a
// download brings them, and the whole decoded as asked, within its bound.
// A size is told exactly when it is known, and the decode makes that size.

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
    if (ui::Image::decodingBytes(bytes) > ui::kDecodeLimitBytes ||
        ui::Image::decodingBytes(bytes, 0.25) > ui::kDecodeLimitBytes)
        __builtin_trap();
    std::size_t told = 0;
    ui::DecodeFailure failure = ui::DecodeFailure::None;
    const ui::Image image = ui::Image::fromBytes(bytes, 1, 1, &failure, [&](std::size_t peak) {
        told = peak;
        return true;
    });
    if (told > ui::kDecodeLimitBytes || bool(image) == (failure != ui::DecodeFailure::None))
        __builtin_trap();
    // What the header told is what the decode makes.
    if (image && whole.width > 0 && image.pixelSize() != whole)
        __builtin_trap();
    return 0;
}
