#pragma once

// A still WebP read by libwebp straight into the size it is drawn at: its
// rescaler averages the rows as they are decoded, so a large lossy picture
// costs a few rows and the pixels it is read into.

#include "platform/ui/internal/PictureHeader.h"

#include <QtCore/QSize>
#include <QtGui/QImage>

#include <cstddef>
#include <string>

class QIODevice;

namespace ui::detail {

// What libwebp holds beside the pixels it makes, reading the picture of
// `header`: the planes it keeps whole, its rows of macroblocks and their
// coefficients, the rescaler's rows and, where a plane is lossless, the
// tables of its prefix codes (a few hundred KB for an encoder's photo,
// screenshot or drawing).
double webpHeldBytes(const PictureHeader& header);

// The problem readWebp tells of a picture whose decode would hold more
// than its plan: a good picture, too large to read here.
inline constexpr const char* kPastMemoryBound = "its decoder would pass its memory bound";

// libwebp's own allocations on this thread held to `most` bytes while it
// lives: past them it is refused one, as though memory were out, and its
// decode fails. A few KB of a lossless picture may name 65,536 prefix
// codes, each 12 KB of tables. Without one, libwebp allocates as its own.
class WebpMemoryBound {
public:
    explicit WebpMemoryBound(double most);
    ~WebpMemoryBound();
    WebpMemoryBound(const WebpMemoryBound&) = delete;
    WebpMemoryBound& operator=(const WebpMemoryBound&) = delete;
    // Whether libwebp was refused an allocation meanwhile.
    bool passed() const;
};

// The most libwebp held at once under the last bound of this thread.
std::size_t webpPeakHeldBytes();

// The WebP on `device` (at its start) at `out` pixels: premultiplied, or
// RGB32 when it has no alpha. Null when libwebp cannot read it (an animated
// one included), `problem` saying why (kPastMemoryBound when it would hold
// more than its plan beside those pixels), or when `goOn` said false
// between the rows of two shares of its bytes (`problem` empty).
QImage readWebp(QIODevice& device, QSize out, std::string& problem, const GoOn& goOn = {});

} // namespace ui::detail
