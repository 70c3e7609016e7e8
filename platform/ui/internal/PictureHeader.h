#pragma once

// What a picture's first bytes tell, before any of it is decoded: its size,
// and the memory its decode takes (the readers hold more than the pixels
// they give). One reader serves a download looking at its first bytes and
// each decode's plan.

#include "platform/ui/Image.h"

#include <QtCore/QByteArray>

namespace ui::detail {

struct PictureHeader {
    // A kind read here, or one left to Qt's readers.
    enum class Kind { Other, Jpeg, Png, Gif, Bmp, Webp };
    // Known: the size is read. Partial: the bytes end before the size (or
    // before the kind shows). Malformed: the kind shows but its header is
    // broken: no reader makes a picture of it. Other kinds tell no size
    // here: Partial while their first bytes may still start one read here,
    // Malformed once they cannot (Qt's readers may know them).
    using State = HeaderState;
    Kind kind = Kind::Other;
    State state = State::Partial;
    int width = 0, height = 0; // as stored
    // Stored turned a quarter (the camera's orientation): upright, the sides swap.
    bool turned = false;
    bool jpeg() const { return kind == Kind::Jpeg; }
    // A PNG is read a row at a time at any share; an interlaced one's passes
    // come back to every row, so all the rows it is read into are summed at once.
    bool png() const { return kind == Kind::Png; }
    bool interlaced = false;
    // A still WebP is read by libwebp straight into any share, keeping whole
    // only the planes it cannot stream: a lossless picture's pixels, a lossy
    // one's alpha. An animated one is left to Qt's reader, which reads its
    // first frame whole.
    bool webp() const { return kind == Kind::Webp && !animated; }
    bool animated = false;
    double planeBytes = 0;
    // Bytes a pixel of the whole picture takes while any other reader reads
    // it (it reads the whole, then scales), with the copy that makes it
    // premultiplied where the reader's own format is not.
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
// first scan; coefficients of a header cut short are taken at their worst).
PictureHeader readPictureHeader(const QByteArray& head);

} // namespace ui::detail
