#pragma once

// A WebP read by libwebp straight into the size it is drawn at: its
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
// coefficients and the rescaler's rows.
double webpHeldBytes(const PictureHeader& header);

// The most the tables of a lossless plane's prefix codes may take: 12 to
// 20 KB a group, and a group may be named for each 4 x 4 block, up to
// 65,536. An encoder names a few dozen for a photo or a drawing, a few
// thousand for a mosaic of unlike tiles (tens of MB). 0 without such a plane.
double webpMostTablesBytes(const PictureHeader& header);

// Whether WebpMemoryBound counts what libwebp allocates here: checked at
// the first call, by reading a picture of one pixel under a bound, and
// logged then if it does not (a libwebp that binds its own calls to its
// allocation functions runs past any bound).
bool webpBoundCounts();
// libwebp's allocations pass uncounted and unbounded, as such a libwebp's
// would, and the check is made again at the next call (tests).
void passWebpAllocationsUncountedForTesting(bool uncounted);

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
// RGB32 when it has no alpha; of an animation, its first frame on its
// canvas. Null when libwebp cannot read it, `problem` saying why (kPastMemoryBound when it would hold
// more than `most` bytes beside those pixels), or when `goOn` said false
// between the rows of two shares of its bytes (`problem` empty).
QImage readWebp(QIODevice& device, QSize out, double most, std::string& problem, const GoOn& goOn = {});

} // namespace ui::detail
