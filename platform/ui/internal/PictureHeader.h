#pragma once

// What a picture's first bytes tell of the memory its decode takes, before
// any of it is decoded: the readers hold more than the pixels they give.

#include <QtCore/QByteArray>

namespace ui::detail {

struct PictureHeader {
    bool jpeg = false;
    // Bytes a pixel of the whole picture takes while any reader but JPEG's
    // reads it (it reads the whole, then scales), with the copy that makes
    // it premultiplied where the reader's own format is not.
    double wholeBytesPerPixel = 8;
    // What libjpeg holds through the decode, whatever size it is read at: a
    // JPEG stored in several scans (progressive, or a component in a scan of
    // its own) keeps every block's coefficients at the stored size.
    double coefficientBytes = 0;
};

// How much of a picture's start readPictureHeader is given: a camera's
// metadata comes before a JPEG's frame and fits well within it.
inline constexpr qsizetype kPictureHeadBytes = qsizetype{256} << 10;

// Read from `head`, the picture's first bytes (a JPEG's headers up to its
// first scan; a header cut short is taken at its worst).
PictureHeader readPictureHeader(const QByteArray& head);

} // namespace ui::detail
