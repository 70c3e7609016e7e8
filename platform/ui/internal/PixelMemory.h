#pragma once

// Memory for bitmaps, kept once a bitmap lets it go and handed out again:
// frames, pictures painted apart, kept copies and a page's tiles then land
// on pages already in place instead of faulting fresh ones in, which costs
// more than painting them.

#include <QtGui/QImage>

#include <cstddef>

namespace ui::detail {

// A bitmap of 32 bits a pixel whose pixels are undefined, on memory that an
// earlier bitmap let go where some fits. Its memory is kept again when its
// last copy goes (on whatever thread), up to kMaxFreePixelBytes.
QImage takePixels(QSize pixels, QImage::Format format);
inline constexpr std::size_t kMaxFreePixelBytes = std::size_t{48} << 20; // a dozen frames at scale 2
// Memory kept for bitmaps and not in use now.
std::size_t freePixelBytes();

} // namespace ui::detail
