#pragma once

// What a picture's first bytes tell, before any of it is decoded: its size,
// and the memory its decode takes (the readers hold more than the pixels
// they give). One reader serves a download looking at its first bytes and
// each decode's plan.

#include "platform/ui/Image.h"

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>

#include <functional>

namespace ui::detail {

// Asked between a decode's rows (or scans, or a few KB of its bytes)
// whether to go on; an empty one is never asked.
using GoOn = std::function<bool()>;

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
    // The most pixels a picture of its kind is read with, so that its time
    // is bounded as its memory is: a row reader's (PNG, WebP) past any
    // camera's 50 MP; a JPEG's by its memory alone (read at an eighth, its
    // time is its bytes'); any other's by its memory, as it is read whole.
    double mostSourcePixels() const;
    // The most scans a JPEG of this size is read with: each walks every
    // block of the picture, so a few bytes of empty scans cost a camera
    // photo's size a third of a second each hundred. Far past any
    // encoder's (about ten), 32 at 50 MP, up to 1,000 for a small one.
    int mostScans() const;
};

// How much of a picture's start readPictureHeader is given: a camera's
// metadata comes before a JPEG's frame and fits well within it.
inline constexpr qsizetype kPictureHeadBytes = qsizetype{256} << 10;

// Read from `head`, the picture's first bytes (a JPEG's headers up to its
// first scan; coefficients of a header cut short are taken at their worst).
PictureHeader readPictureHeader(const QByteArray& head);

// A JPEG's scans counted as its bytes pass, marker by marker.
class JpegScans {
public:
    // The bytes taken: all of them, or those up to the marker of the scan
    // past `most`.
    qint64 feed(const char* bytes, qint64 count, int most);
    int count() const { return scans_; }

private:
    enum class State { Between, Marker, LengthHigh, LengthLow, Segment, Entropy, EntropyMarker } state_ = State::Between;
    unsigned marker_ = 0;
    qint64 left_ = 0;
    int scans_ = 0;
};

// A picture's bytes handed to Qt's readers as they ask for them (never all
// at once), asking `goOn` before each read and, for a JPEG (`mostScans` above
// 0), counting its scans: past `goOn`'s false or `mostScans` scans the bytes
// end there, and a reader ends as at the picture's end.
class PictureStream : public QIODevice {
public:
    PictureStream(QIODevice& source, int mostScans, const GoOn& goOn);
    enum class Cut { None, Stopped, TooManyScans };
    Cut cut() const { return cut_; }
    bool isSequential() const override { return source_.isSequential(); }
    qint64 size() const override { return source_.size(); }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 most) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& source_;
    int mostScans_;
    const GoOn& goOn_;
    JpegScans scans_;
    qint64 counted_ = 0; // bytes the scans were counted over
    Cut cut_ = Cut::None;
};

} // namespace ui::detail
