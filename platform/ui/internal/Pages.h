#pragma once

// Memory for a large bitmap about to be written whole has its missing pages
// made at once: a launch pays dearly for the fault that otherwise makes each
// page as it is first written. Pages already there (memory the allocator
// had back) cost nothing.

#include <QtGui/QImage>

#include <cstddef>

namespace ui::detail {

void makePages(void* memory, std::size_t bytes);

// A new image of its own with its pages made; null on failure.
QImage imageWithPages(int width, int height, QImage::Format format);

} // namespace ui::detail
