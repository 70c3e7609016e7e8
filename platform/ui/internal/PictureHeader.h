#pragma once

// What a picture's first bytes tell, before any of it is decoded: its size,
// and the memory its decode takes (the readers hold more than the pixels
// they give). One reader serves a download looking at its first bytes and
// each decode's plan.

#include "platform/ui/Image.h"
#include "platform/ui/internal/JpegStopQuiet.h"

#include <QtCore/QByteArray>
#include <QtCore/QIODevice>
#include <QtCore/QSize>

#include <array>
#include <functional>
#include <optional>
#include <string_view>

namespace ui::detail {

// Asked between a decode's rows (or scans, or a few KB of its bytes)
// whether to go on; an empty one is never asked.
using GoOn = std::function<bool()>;

struct PictureHeader {
    // A kind members post, read here, or another (MNG, TIFF, TGA, ICO,
    // the portable maps...): refused unread, as no plan bounds what Qt's
    // readers of them take.
    enum class Kind { Other, Jpeg, Png, Gif, Bmp, Webp };
    // Known: the size is read. Partial: the bytes end before the size (or
    // before the kind shows). Malformed: the kind shows but its header is
    // broken: no reader makes a picture of it. Other kinds tell no size:
    // Partial while their first bytes may still start one read here,
    // Malformed once they cannot.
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
    // A WebP is read by libwebp straight into any share, keeping whole only
    // the planes it cannot stream: a lossless picture's pixels, a lossy
    // one's alpha (read as lossless pixels, into a plane and its copy); of
    // an animation, its first frame's.
    bool webp() const { return kind == Kind::Webp; }
    double planeBytes = 0;
    // Bytes a pixel of the whole picture takes while any other reader reads
    // it (it reads the whole, then scales), with the copy that makes it
    // premultiplied where the reader's own format is not.
    double wholeBytesPerPixel = 8;
    // What libjpeg holds through the decode, whatever size it is read at: a
    // JPEG stored in several scans (progressive, or a component in a scan of
    // its own) keeps every block's coefficients at the stored size.
    double coefficientBytes = 0;
    // A JPEG's components, each sampled at its share of the largest factors.
    struct Sampling {
        unsigned h = 1, v = 1;
    };
    std::array<Sampling, 4> sampling{};
    unsigned components = 0;
    // The eighths of its sides Qt's reader has libjpeg decode a JPEG at when
    // asked for `read` pixels of it (8: whole), by its own reckoning from the
    // sides of `read`, each rounded: it scales what libjpeg makes to them.
    int jpegEighths(QSize read) const;
    // What libjpeg holds reading a JPEG at `eighths` of its sides beside the
    // coefficients and the pixels it makes, all growing with the width it
    // makes: each component's rows of samples (a row of blocks, and the rows
    // around it where its colour is upsampled), the upsampled rows and Qt's
    // row of colour.
    double jpegRowBytes(int eighths) const;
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

// The kind a picture's first bytes positively tell that no reader here
// reads: its name for the log ("TIFF", "ICO", "MNG", "an HTML page"...),
// empty when they tell none. Nothing that may start a kind read here is
// named: no markup but an HTML page's (an SVG may open with a comment, a
// doctype or a byte-order mark), never a gzip stream (an svgz). `mayYet`
// says whether more bytes could still name one.
std::string_view kindNotRead(std::string_view head, bool* mayYet = nullptr);

// Read from the picture on `device` (from its start, left at its start):
// its first kPictureHeadBytes, or of a JPEG the segments its header is read
// from, walked to by their lengths however much metadata lies before them.
PictureHeader readPictureHeader(QIODevice& device);

// What a row reader says of a picture whose bytes end before its rows do.
inline constexpr const char* kEndsEarly = "the picture ends early";

// Whether a GIF's blocks end before its last frame's do (a GIF cut short,
// which Qt's reader shows as far as it came). One lacking only its trailer
// is whole.
bool gifEndsEarly(const QByteArray& bytes);

// A JPEG's segments on `device` walked to its end marker (EOI), the
// metadata skipped unread: whether it was there, and where the walk
// stopped (its source's end without it). Left at its start.
struct JpegEnd {
    bool ended = false;
    qint64 at = 0;
};
JpegEnd walkToJpegEnd(QIODevice& device);

// A JPEG's segments walked as its bytes pass, marker by marker: its scans
// counted, its end seen, and the metadata no decode here draws with told
// apart. Qt's reader keeps every comment, APP1 and APP2 segment it is
// handed and turns them into text and a colour profile, at any count: only
// JFIF's (APP0), the first APP1 (the orientation, as Qt's reader and
// exifTurned take it) and Adobe's (APP14, its colour transform) are handed
// on. A picture's pixels never depend on the others.
class JpegSegments {
public:
    // Handed on: all but that metadata, or (Head) only what the header is
    // read from, the first frame, the first APP1 and the first scan's header.
    enum class Keep { Reader, Head };
    explicit JpegSegments(Keep keep = Keep::Reader) : keep_(keep) {}
    // `count` bytes walked, those handed on appended to `out`. The walk
    // stops at the marker of the scan past `most` (not handed on) and,
    // keeping the head, after the first scan's header.
    void feed(const char* bytes, qint64 count, int most, QByteArray& out);
    // The bytes of a segment left out that lie past those walked: the
    // caller skips them unread, telling how many it skipped.
    qint64 skipping() const { return state_ == State::Segment && !kept_ ? left_ : 0; }
    void skip(qint64 count);
    // The bytes a kept segment still needs before another marker may be
    // handed on (0 between segments and in a scan's data).
    qint64 inSegment() const;
    int scans() const { return scans_; }
    bool tooManyScans() const { return past_; }
    bool ended() const { return state_ == State::Ended; } // its end (EOI) walked
    bool headed() const { return headed_; }

private:
    void marker(unsigned code, QByteArray& out);
    enum class State { Between, Marker, LengthHigh, LengthLow, Segment, Entropy, EntropyMarker, Ended };
    Keep keep_;
    State state_ = State::Between;
    unsigned marker_ = 0;
    qint64 left_ = 0;
    bool kept_ = true;
    int scans_ = 0;
    bool past_ = false, headed_ = false, app1Seen_ = false, frameSeen_ = false;
    int most_ = 0;
};

// A picture's bytes handed to Qt's readers as they ask for them (never all
// at once), asking `goOn` before each read. A JPEG's (`mostScans` above 0)
// are walked as they pass: its metadata left out, and past `goOn`'s false,
// `mostScans` scans or (`wholeOnly`) bytes that end before its end (EOI, or
// where wholeAt says), a marker libjpeg refuses at once ends them, so that
// no output pass runs on what it has read. Any other reader ends as at the picture's end.
class PictureStream : public QIODevice {
public:
    PictureStream(QIODevice& source, int mostScans, const GoOn& goOn, bool wholeOnly = false);
    enum class Cut { None, Stopped, TooManyScans, EndsEarly };
    Cut cut() const { return cut_; }
    // A JPEG found whole without its end marker: its source ending at
    // `bytes` ends it, and only ending before them cuts it.
    void wholeAt(qint64 bytes) { wholeAt_ = bytes; }
    // A JPEG's bytes are not the source's: Qt's reader seeks back over
    // what it left unread only on a device it may seek.
    bool isSequential() const override { return jpeg() || source_.isSequential(); }
    qint64 size() const override { return jpeg() ? QIODevice::size() : source_.size(); }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 most) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    bool jpeg() const { return mostScans_ > 0; }
    // More of a JPEG walked into `ready_`; false at its source's end.
    bool walkMore(qint64 most);
    void cutAt(Cut cut);
    QIODevice& source_;
    int mostScans_;
    const GoOn& goOn_;
    bool wholeOnly_;
    JpegSegments segments_;
    QByteArray chunk_; // read from the source, being walked
    QByteArray ready_; // walked and not yet handed
    qsizetype handed_ = 0;
    qint64 wholeAt_ = -1;
    Cut cut_ = Cut::None;
    std::optional<JpegStopQuiet> quiet_; // from a cut on
};

} // namespace ui::detail
