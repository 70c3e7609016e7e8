#pragma once

// Qt side of ui:: types, for platform/ui itself and platform/render only.
// Never include it from app/ or from a public header.

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QImage>
#include <QtGui/QTextLayout>
#include <QtCore/QRectF>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

class QPainter;
class QTransform;

namespace ui {
class GraphicsContext;
}

namespace ui::detail {

struct FontData {
    std::string name;
    std::string family;
    double pointSize = 0;
    bool bold = false;
    QFont font; // point size == pixel size on the measuring device (72 dpi)
    // The font resolved for the measuring device once, so that every text
    // layout in it shares one resolved font instead of resolving its own.
    QFont layoutFont;
    // Its metrics in points, read once.
    double ascent = 0, descent = 0, leading = 0, capHeight = 0, xHeight = 0;
};

// An image drawn whole at the pixel sizes it keeps being shown at, so that
// it is not scaled (nor its slices tiled) again every frame. Painting keeps
// it (on the main thread); a copy of the image's data, which may have other
// caps, starts without.
struct DrawnSizes {
    DrawnSizes() = default;
    DrawnSizes(const DrawnSizes&) {}
    DrawnSizes& operator=(const DrawnSizes&)
    {
        entries.clear();
        asked.clear();
        return *this;
    }
    std::vector<std::pair<QSize, QImage>> entries; // most recently drawn last
    std::vector<QSize> asked;                      // sizes drawn once, not kept yet
};

struct ImageData {
    QImage pixels; // premultiplied ARGB32, or RGB32 when opaque
    double scale = 1;
    EdgeInsets capInsets;
    bool resizable = false;
    ImageResizingMode resizingMode = ImageResizingMode::Tile;
    std::vector<Image> frames;
    double duration = 0;
    bool placeholder = false;
    std::string name;
    mutable DrawnSizes drawn;
};

// A 72-dpi device: measuring on it maps one point to one unit. Painters that
// want the same glyph positions paint on a 72-dpi QImage scaled by the screen scale.
QPaintDevice* measureDevice();
// Begins `layout` as one line that does not wrap, at the layouter's limit for
// such lines, measured with design metrics; the caller ends the layout.
QTextLine beginUnwrappedLine(QTextLayout& layout);
const QFont& qfont(const Font& font);

inline QColor qcolor(const Color& c)
{
    return QColor::fromRgbF(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
                            static_cast<float>(c.a));
}
inline QRectF qrect(const Rect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
inline Rect fromQ(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }
inline QString qstring(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Laid-out text, exactly as measured. draw() paints it with the first line's
// top at `rect`'s top, each line aligned within rect's width; lines that a
// truncating mode cuts get an ellipsis.
struct TextLayoutBox {
    virtual ~TextLayoutBox() = default;
    TextLayoutResult result;
    virtual void draw(QPainter& painter, const QRectF& rect) const = 0;
};
std::unique_ptr<TextLayoutBox> buildTextLayout(const AttributedString& text, const Font& defaultFont,
                                               const TextLayoutOptions& options, const Color& defaultColor,
                                               LineBreakMode truncation = LineBreakMode::WordWrap,
                                               TextAlignment alignment = TextAlignment::Natural);

// Draws a shaped line with its top left at `topLeft`, in `color`.
void drawShapedLine(QPainter& painter, const ShapedLine& line, QPointF topLeft, const QColor& color);

const ImageData* imageData(const Image& image);
const QImage& qimage(const Image& image);
Image imageFromQImage(QImage pixels, double scale, std::string name = {});
// Draws an image into a rectangle, honouring cap insets (nine slices).
void drawImage(QPainter& painter, const Image& image, const Rect& rect, double opacity = 1.0);

// The nine slices of a capped image drawn into `rect`, from the top left, row
// by row, less those with nothing to draw: where each lies in points and the
// part of the image's pixels it shows (caps shrink alike where the rectangle
// is smaller than both). Under a plain scale to the device the slices' edges
// lie on whole device pixels, so two slices share the pixels along their edge
// instead of each covering part of them, which shows as a lighter seam.
struct ImageSlice {
    QRectF target, source;
    bool corner = false;
};
struct NineSlices {
    std::array<ImageSlice, 9> slices;
    std::size_t count = 0;
    const ImageSlice* begin() const { return slices.data(); }
    const ImageSlice* end() const { return slices.data() + count; }
};
NineSlices nineSlices(const ImageData& image, const QRectF& rect, const QTransform& device);

// Qt hands a blend or draw of more than 95 rows to its thread pool, which
// costs more in waking threads than the rows themselves: callers go in bands
// of whole device rows that Qt does on the painting thread.
constexpr int kBandRows = 64;
inline bool tooTallForOneBand(int rows) { return rows > kBandRows + 31; }
// Calls band(top, rows) for the device rows [top, bottom), a band at a time.
template <typename Band>
void forEachBand(int top, int bottom, Band&& band)
{
    for (int y = top; y < bottom; y += kBandRows)
        band(y, std::min(kBandRows, bottom - y));
}

// Fills a rectangle with a colour. A fill that blends (a translucent colour
// or painter opacity) under a plain scale goes in bands of whole device rows
// short enough that Qt blends each on the painting thread: spread over its
// thread pool, a band costs more in waking threads than in blending.
void fillRect(QPainter& painter, const QRectF& rect, const QColor& color);

// A drawing context over a painter that someone else owns.
std::unique_ptr<GraphicsContext> makeGraphicsContext(QPainter& painter);
// The painter a drawing context draws with.
QPainter& painterOf(GraphicsContext& context);

} // namespace ui::detail
