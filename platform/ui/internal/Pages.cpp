#include "platform/ui/internal/Pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace ui::detail {

void makePages(void* memory, std::size_t bytes)
{
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from = (reinterpret_cast<std::uintptr_t>(memory) + page - 1) & ~(page - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(memory) + bytes) & ~(page - 1);
    // Only a hint: an older kernel refuses it and the pages come one by one.
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

QImage imageWithPages(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    if (!image.isNull())
        makePages(image.bits(), static_cast<std::size_t>(image.sizeInBytes()));
    return image;
}

} // namespace ui::detail
