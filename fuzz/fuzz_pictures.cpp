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

#include "platform/ui/Image.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string_view>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define PG_COUNT_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PG_COUNT_ALLOCATIONS 1
#endif
#endif

#ifdef PG_COUNT_ALLOCATIONS
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// gcc's runtime has the hooks without shipping their header.
extern "C" {
std::size_t __sanitizer_get_allocated_size(const volatile void* p);
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                              void (*free_hook)(const volatile void*));
}
#endif
#endif

namespace {

// Bytes allocated since counting began less those freed, and the most of it.
// A block from before that is freed meanwhile counts off too, so the peak
// is never more than what the decode held.
struct Allocations {
    std::atomic<bool> counting{false};
    std::atomic<long long> held{0}, peak{0};
};

Allocations& allocations()
{
    static Allocations counted;
    return counted;
}

#ifdef PG_COUNT_ALLOCATIONS
void allocated(const volatile void*, std::size_t size)
{
    Allocations& a = allocations();
    if (!a.counting.load(std::memory_order_relaxed))
        return;
    const long long now = a.held.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long most = a.peak.load();
    while (now > most && !a.peak.compare_exchange_weak(most, now)) {
    }
}

void freed(const volatile void* block)
{
    Allocations& a = allocations();
    if (a.counting.load(std::memory_order_relaxed) && block)
        a.held.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(const_cast<const void*>(block))));
}

[[maybe_unused]] const bool hooked = [] {
    __sanitizer_install_malloc_and_free_hooks(allocated, freed);
    return true;
}();
#endif

// The peak `decode` allocates on top of what was held before it.
template <class Decode>
long long peakOf(Decode decode)
{
    Allocations& a = allocations();
    a.held = 0;
    a.peak = 0;
    a.counting = true;
    decode();
    a.counting = false;
    return a.peak;
}

} // namespace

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
        const long long held = peakOf([&] {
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
