#include "platform/ui/internal/Pages.h"

#include <sys/mman.h>

namespace ui::detail {

namespace new_pages {

struct Held {
    void* pages;
    std::size_t bytes;
    static void release(void* info)
    {
        auto* held = static_cast<Held*>(info);
        givePages(held->pages, held->bytes);
        delete held;
    }
};

} // namespace new_pages

void* takePages(std::size_t bytes)
{
    void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return pages == MAP_FAILED ? nullptr : pages;
}

void givePages(void* pages, std::size_t bytes)
{
    if (pages)
        ::munmap(pages, bytes);
}

QImage imageOnNewPages(int width, int height, QImage::Format format)
{
    if (width <= 0 || height <= 0 || QImage::toPixelFormat(format).bitsPerPixel() != 32)
        return {};
    const auto bytesPerLine = static_cast<qsizetype>(width) * 4;
    const auto bytes = static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(height);
    void* pages = takePages(bytes);
    if (!pages)
        return {};
    auto* held = new new_pages::Held{pages, bytes};
    QImage image(static_cast<uchar*>(pages), width, height, bytesPerLine, format, &new_pages::Held::release, held);
    if (image.isNull())
        new_pages::Held::release(held);
    return image;
}

} // namespace ui::detail
