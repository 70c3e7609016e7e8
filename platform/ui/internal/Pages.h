#pragma once

// Memory for a large bitmap about to be written whole, taken from the system
// with all its pages made at once: a launch pays dearly for the fault that
// otherwise makes each page as it is first written.

#include <QtGui/QImage>

#include <cstddef>

namespace ui::detail {

// Null when the system has no memory to give.
void* takePages(std::size_t bytes);
void givePages(void* pages, std::size_t bytes);

// A 32-bit image on pages of its own, given back with its last copy; null
// on failure or for another depth.
QImage imageOnNewPages(int width, int height, QImage::Format format);

} // namespace ui::detail
