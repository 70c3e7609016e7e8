#pragma once

// A PNG read a row at a time and averaged into the size it is drawn at as
// its rows arrive: a picture of any size costs a few of its rows and the
// pixels it is reduced to, never its whole.

#include "platform/ui/internal/PictureHeader.h"

#include <QtCore/QSize>
#include <QtGui/QImage>

#include <string>

class QIODevice;

namespace ui::detail {

// The memory a read of a PNG of `source` pixels into `out` pixels holds
// beside `out`'s own pixels: libpng's rows and one of ours, and read
// smaller, the spread of its rows and columns and the sums of the output
// rows in reach (every one of them for an interlaced picture, whose passes
// come back to every row).
double pngWorkingBytes(QSize source, QSize out, bool interlaced);

// The PNG on `device` (at its start) averaged into `out` pixels, each
// source pixel spread over the output pixels its area covers:
// premultiplied, or RGB32 when it has no transparency. Null when the bytes
// are no whole PNG, `problem` saying why, or when `goOn` said false
// between two rows (`problem` empty). Only the image data its rows need is
// inflated: a picture whose data goes on past them is none.
QImage readPngRows(QIODevice& device, QSize out, std::string& problem, const GoOn& goOn = {});

} // namespace ui::detail
