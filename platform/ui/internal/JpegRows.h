#pragma once

// Whether a JPEG without its end marker is whole: its rows, not its last
// two bytes, tell it.

#include "platform/ui/internal/PictureHeader.h"

#include <QtCore/QIODevice>

#include <optional>

namespace ui::detail {

// Whether every row of the JPEG on `device` (read from its start, left
// anywhere) decodes from its bytes: each scan's data reaches its last block,
// every component has its scan, and a progressive one's scans bring every
// coefficient to its last bit. What libjpeg would fill in at the bytes' end
// is not taken as there. Asks `goOn` between a few rows; its false ends the
// walk with no answer. The decode holds what the picture's own would (at an
// eighth of its size, or its coefficients where it keeps them). A JPEG
// libjpeg refuses, or of more than `mostScans` scans, is left to the
// picture's own decode (true) after as many.
std::optional<bool> jpegRowsAllDecode(QIODevice& device, int mostScans, const GoOn& goOn);

} // namespace ui::detail
