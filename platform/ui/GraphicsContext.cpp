/*
 * Draws shapes, paths, images and text through a QPainter it does not own, and wraps the same
 * drawing around an offscreen bitmap. Colours, line width and the current path are kept beside the
 * painter, while transform, clip and opacity live in the painter itself, so save and restore must
 * move both together. Shape calls set pen, brush and hints inside their own painter save and
 * restore, which leaves the painter as they found it. Path calls gather points until a fill,
 * stroke or clip uses them up. The bitmap's painter has to end before its pixels go.
 */
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Screen.h"
#include "platform/ui/internal/QtBridge.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

namespace ui {

// The painter is borrowed and must outlive the context. The path is not part of Saved, so a
// restore leaves a half-built path as it is.
struct GraphicsContext::Impl {
    QPainter* painter = nullptr;
    QPainterPath path;
    QColor fill = Qt::black;
    QColor stroke = Qt::black;
    double lineWidth = 1;
    struct Saved {
        QColor fill, stroke;
        double lineWidth;
    };
    std::vector<Saved> stack;
    // Built anew for each stroke, so it has the latest colour and width. The width is in user
    // units and grows with the transform: 1 under a scale of 2 covers 2 pixels. Qt draws a width
    // of 0 as one pixel at any scale.
    QPen pen() const
    {
        QPen p(stroke);
        p.setWidthF(lineWidth);
        return p;
    }
};

namespace detail {
std::unique_ptr<GraphicsContext> makeGraphicsContext(QPainter& painter)
{
    auto impl = std::make_unique<GraphicsContext::Impl>();
    impl->painter = &painter;
    return std::make_unique<GraphicsContext>(std::move(impl));
}

QPainter& painterOf(GraphicsContext& context) { return *context.impl().painter; }
} // namespace detail

GraphicsContext::GraphicsContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GraphicsContext::~GraphicsContext() = default;

void GraphicsContext::save()
{
    // The two stacks grow in step, since QPainter knows nothing of the colours and width kept
    // here.
    impl_->painter->save();
    impl_->stack.push_back({impl_->fill, impl_->stroke, impl_->lineWidth});
}

void GraphicsContext::restore()
{
    impl_->painter->restore();
    // A restore with no matching save finds this stack empty and keeps the current colours and
    // width.
    if (!impl_->stack.empty()) {
        auto s = impl_->stack.back();
        impl_->stack.pop_back();
        impl_->fill = s.fill;
        impl_->stroke = s.stroke;
        impl_->lineWidth = s.lineWidth;
    }
}

void GraphicsContext::translate(double dx, double dy) { impl_->painter->translate(dx, dy); }
void GraphicsContext::scale(double sx, double sy) { impl_->painter->scale(sx, sy); }
void GraphicsContext::concat(const Transform& t)
{
    // True combines with the current transform instead of replacing it: points go through t first,
    // then through what was set before.
    impl_->painter->setTransform(QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty), true);
}
void GraphicsContext::clip(const Rect& rect) { impl_->painter->setClipRect(detail::qrect(rect), Qt::IntersectClip); }
void GraphicsContext::setFillColor(const Color& c) { impl_->fill = detail::qcolor(c); }
void GraphicsContext::setStrokeColor(const Color& c) { impl_->stroke = detail::qcolor(c); }
void GraphicsContext::setLineWidth(double width) { impl_->lineWidth = width; }
// Replaces the opacity rather than multiplying it, so 0.5 set twice is still 0.5. The painter's
// own save and restore cover it.
void GraphicsContext::setAlpha(double alpha) { impl_->painter->setOpacity(alpha); }

void GraphicsContext::fillRect(const Rect& rect) { detail::fillRect(*impl_->painter, detail::qrect(rect), impl_->fill); }

namespace detail {

void fillRect(QPainter& painter, const QRectF& rect, const QColor& color)
{
    const QTransform m = painter.worldTransform();
    // Rotated, sheared or mirrored drawing has no upright device rectangle to round to here, so Qt
    // fills it under the transform as it stands.
    if (m.type() > QTransform::TxScale || m.m11() <= 0 || m.m22() <= 0) {
        painter.fillRect(rect, color);
        return;
    }
    // On whole device pixels and without antialiasing, Qt fills a rectangle
    // row by row (an opaque one as plain memory fills) instead of passing
    // every row through its rasterizer.
    const QRectF device = m.mapRect(rect.normalized());
    // Edges are rounded, not sizes, so neighbours that share an edge still meet. At scale 1.5,
    // spans 0 to 1 and 1 to 2 become 0 to 1.5 and 1.5 to 3, then pixels 0 to 2 and 2 to 3, with no
    // gap or overlap.
    const int left = static_cast<int>(std::lround(device.left())), right = static_cast<int>(std::lround(device.right()));
    const int top = static_cast<int>(std::lround(device.top())), bottom = static_cast<int>(std::lround(device.bottom()));
    // A thin rectangle can round to nothing: device edges 0.6 and 1.4 both become 1, and no pixel
    // is drawn.
    if (right <= left || bottom <= top)
        return;
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    // The rounded edges are already device pixels, so the transform must be off while they are
    // filled, or it would apply twice. It and the antialiasing hint are put back below.
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // An opaque fill is plain memory; one that blends goes in bands.
    const bool blends = color.alpha() < 255 || painter.opacity() < 1;
    if (blends)
        forEachBand(top, bottom, [&](int y, int rows) { painter.fillRect(QRect(left, y, right - left, rows), color); });
    else
        painter.fillRect(QRect(left, top, right - left, bottom - top), color);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    painter.setWorldTransform(m);
}

} // namespace detail

void GraphicsContext::strokeRect(const Rect& rect)
{
    impl_->painter->save();
    impl_->painter->setPen(impl_->pen());
    impl_->painter->setBrush(Qt::NoBrush);
    impl_->painter->drawRect(detail::qrect(rect));
    impl_->painter->restore();
}

void GraphicsContext::clearRect(const Rect& rect)
{
    impl_->painter->save();
    // Clear mode erases what is there; drawing a transparent colour in the usual mode would change
    // nothing.
    impl_->painter->setCompositionMode(QPainter::CompositionMode_Clear);
    impl_->painter->fillRect(detail::qrect(rect), Qt::transparent);
    impl_->painter->restore();
}

void GraphicsContext::fillEllipse(const Rect& rect)
{
    impl_->painter->save();
    impl_->painter->setRenderHint(QPainter::Antialiasing);
    // Without this the painter's current pen would outline the shape as well.
    impl_->painter->setPen(Qt::NoPen);
    impl_->painter->setBrush(impl_->fill);
    impl_->painter->drawEllipse(detail::qrect(rect));
    impl_->painter->restore();
}

void GraphicsContext::strokeEllipse(const Rect& rect)
{
    impl_->painter->save();
    impl_->painter->setRenderHint(QPainter::Antialiasing);
    impl_->painter->setPen(impl_->pen());
    impl_->painter->setBrush(Qt::NoBrush);
    impl_->painter->drawEllipse(detail::qrect(rect));
    impl_->painter->restore();
}

void GraphicsContext::fillRoundedRect(const Rect& rect, double radius)
{
    impl_->painter->save();
    impl_->painter->setRenderHint(QPainter::Antialiasing);
    impl_->painter->setPen(Qt::NoPen);
    impl_->painter->setBrush(impl_->fill);
    impl_->painter->drawRoundedRect(detail::qrect(rect), radius, radius);
    impl_->painter->restore();
}

void GraphicsContext::strokeLine(Point from, Point to)
{
    impl_->painter->save();
    impl_->painter->setPen(impl_->pen());
    impl_->painter->drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
    impl_->painter->restore();
}

// Points are stored untransformed; the transform in force when the path is used applies. After
// moveTo at x 10 and then translate by 5, the stroke starts at 15.
void GraphicsContext::moveTo(Point p) { impl_->path.moveTo(p.x, p.y); }
void GraphicsContext::lineTo(Point p) { impl_->path.lineTo(p.x, p.y); }
void GraphicsContext::addRect(const Rect& rect) { impl_->path.addRect(detail::qrect(rect)); }
void GraphicsContext::addEllipse(const Rect& rect) { impl_->path.addEllipse(detail::qrect(rect)); }
void GraphicsContext::closePath() { impl_->path.closeSubpath(); }

// QPainterPath fills by the odd-even rule unless told otherwise, so a rectangle added inside
// another leaves a hole.
void GraphicsContext::fillPath()
{
    impl_->painter->save();
    impl_->painter->setRenderHint(QPainter::Antialiasing);
    impl_->painter->fillPath(impl_->path, impl_->fill);
    impl_->painter->restore();
    impl_->path = QPainterPath();
}

void GraphicsContext::strokePath()
{
    impl_->painter->save();
    impl_->painter->setRenderHint(QPainter::Antialiasing);
    impl_->painter->strokePath(impl_->path, impl_->pen());
    impl_->painter->restore();
    impl_->path = QPainterPath();
}

void GraphicsContext::clipToPath()
{
    // Not wrapped in a save and restore, as the clip must outlast this call. The caller's own
    // restore undoes it.
    impl_->painter->setClipPath(impl_->path, Qt::IntersectClip);
    impl_->path = QPainterPath();
}

void GraphicsContext::drawImage(const Image& image, const Rect& rect) { detail::drawImage(*impl_->painter, image, rect); }

void GraphicsContext::drawText(std::string_view text, const Rect& rect, const Font& font, const Color& color,
                               TextAlignment alignment, LineBreakMode mode)
{
    TextLayoutOptions o;
    o.maxSize = rect.size;
    o.wrap = wrapFor(mode);
    auto box = detail::buildTextLayout(AttributedString(std::string(text)), font, o, color, mode, alignment);
    box->draw(*impl_->painter, detail::qrect(rect));
}

void GraphicsContext::drawText(const AttributedString& text, const Rect& rect, LineBreakMode mode)
{
    TextLayoutOptions o;
    o.maxSize = rect.size;
    o.wrap = wrapFor(mode);
    auto box = detail::buildTextLayout(text, Font::systemFont(12), o, Color::black(), mode);
    box->draw(*impl_->painter, detail::qrect(rect));
}

void GraphicsContext::drawText(const ShapedLine& line, Point origin, const Color& color)
{
    detail::drawShapedLine(*impl_->painter, line, QPointF(origin.x, origin.y), detail::qcolor(color));
}

Rect GraphicsContext::clipBoundingBox() const
{
    QPainter& painter = *impl_->painter;
    QRectF box;
    if (const QPaintDevice* device = painter.device()) {
        const QRectF pixels(0, 0, device->width(), device->height());
        // Takes the device's pixels back to user space: 200 by 100 pixels under a scale of 2 give
        // 100 by 50. Under rotation the result is a bounding box, larger than the area itself.
        box = painter.deviceTransform().inverted().mapRect(pixels);
    }
    if (painter.hasClipping())
        box = box.isNull() ? painter.clipBoundingRect() : box.intersected(painter.clipBoundingRect());
    return detail::fromQ(box);
}

// Members are destroyed in reverse, so the context goes before the painter it points to, and the
// painter before its pixels.
struct ImageContext::State {
    QImage pixels;
    QPainter painter;
    std::unique_ptr<GraphicsContext> context;
};

ImageContext::ImageContext(Size size, bool opaque, double scale)
    : state_(std::make_unique<State>()), size_(size), scale_(scale > 0 ? scale : Screen::main().scale())
{
    // Rounded up so a partly covered last pixel is kept: 10.2 points at scale 2 is 20.4, so 21
    // pixels. An empty size still gets one pixel.
    int w = std::max(1, static_cast<int>(std::ceil(size.width * scale_)));
    int h = std::max(1, static_cast<int>(std::ceil(size.height * scale_)));
    state_->pixels = QImage(w, h, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    state_->pixels.setDotsPerMeterX(2835); // 72 dpi: font points are units
    state_->pixels.setDotsPerMeterY(2835);
    // A new QImage holds uninitialised memory, so it is filled before anything is drawn.
    state_->pixels.fill(opaque ? Qt::black : Qt::transparent);
    state_->painter.begin(&state_->pixels);
    state_->painter.setRenderHint(QPainter::Antialiasing);
    state_->painter.setRenderHint(QPainter::TextAntialiasing);
    // Callers then draw in points whatever the scale.
    state_->painter.scale(scale_, scale_);
    state_->context = detail::makeGraphicsContext(state_->painter);
}

ImageContext::~ImageContext()
{
    state_->context.reset();
    state_->painter.end();
}

GraphicsContext& ImageContext::context() { return *state_->context; }

void ImageContext::fill(const Rect& rect, const Color& color)
{
    // Keeps the caller's fill colour from being changed by this call.
    state_->context->save();
    state_->context->setFillColor(color);
    state_->context->fillRect(rect);
    state_->context->restore();
}

void ImageContext::drawImage(const Image& image, const Rect& rect) { state_->context->drawImage(image, rect); }

// A deep copy, so later drawing does not alter an image already taken; each call copies the whole
// bitmap. The image's size follows from its pixels, so 21 pixels at scale 2 report 10.5 points,
// not the 10.2 asked for.
Image ImageContext::image() const { return detail::imageFromQImage(state_->pixels.copy(), scale_); }

} // namespace ui
