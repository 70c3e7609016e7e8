#pragma once

// A still WebP read by libwebp straight into the size it is drawn at: its
// rescaler averages the rows as they are decoded, so a large lossy picture
// costs a few rows and the pixels it is read into.

#include "platform/ui/internal/PictureHeader.h"

#include <QtCore/QSize>
#include <QtGui/QImage>

#include <string>

class QIODevice;

namespace ui::detail {

// What libwebp holds beside the planes it keeps whole and the pixels it
// makes, reading a picture `width` pixels wide: its rows of macroblocks
// and their coefficients, and the rescaler's rows.
double webpWorkingBytes(int width);

// The WebP on `device` (at its start) at `out` pixels: premultiplied, or
// RGB32 when it has no alpha. Null when libwebp cannot read it (an animated
// one included), `problem` saying why, or when `goOn` said false between
// the rows of two shares of its bytes (`problem` empty).
QImage readWebp(QIODevice& device, QSize out, std::string& problem, const GoOn& goOn = {});

} // namespace ui::detail
