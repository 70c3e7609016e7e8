#include "platform/render/internal/Painter.h"

#include "platform/render/internal/FadePictures.h"
#include "platform/render/internal/LaterWork.h"
#include "platform/render/internal/ViewPainters.h"
#include "platform/render/internal/WarmGlyphs.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/PixelMemory.h"
#include "platform/ui/internal/QtBridge.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRegion>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace render::detail {

using ui::Rect;
using ui::View;

namespace {

// Maps a view's bounds coordinates to its superview's: the bounds origin and
// half size are taken off, the transform applied about the centre, then the
// centre added (Qt multiplies row vectors left to right, as the phone does).
// Where the view is shown now: its presentation while it moves.
QTransform childTransform(const View& v)
{
    const Rect b = v.bounds();
    const ui::Point origin = v.presentationBounds().origin;
    const ui::Point c = v.presentationCenter();
    const ui::Transform t = v.presentationTransform();
    QTransform pre = QTransform::fromTranslate(-origin.x - b.width() / 2, -origin.y - b.height() / 2);
    QTransform post = QTransform::fromTranslate(c.x, c.y);
    if (t.isIdentity())
        return pre * post;
    return pre * QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty) * post;
}

bool isShown(const View& v) { return !v.isHidden() && v.presentationAlpha() > 0; }

// How much a view's own transform enlarges what it draws; 1 when it only
// moves it.
double ownScale(const View& v)
{
    const ui::Transform t = v.presentationTransform();
    if (t.a == 1 && t.b == 0 && t.c == 0 && t.d == 1)
        return 1;
    const double scale = std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d));
    return scale > 1e-6 ? scale : 1;
}

bool hasShownSubviews(const View& v)
{
    return std::any_of(v.subviews().begin(), v.subviews().end(), [](const auto& s) { return isShown(*s); });
}

// Pixels per point of the painter's current mapping.
double deviceScale(const QPainter& p)
{
    const QTransform& m = p.worldTransform();
    double sx = std::hypot(m.m11(), m.m12());
    double sy = std::hypot(m.m21(), m.m22());
    return std::clamp(std::max(sx, sy), 0.05, 8.0);
}

QPainterPath roundedPath(const QRectF& r, double radius)
{
    QPainterPath path;
    double rr = std::min(radius, std::min(r.width(), r.height()) / 2);
    if (rr > 0)
        path.addRoundedRect(r, rr, rr);
    else
        path.addRect(r);
    return path;
}

// The pixel size of a canvas of `size` points at `scale`.
QSize canvasPixels(ui::Size size, double scale)
{
    return {std::max(1, static_cast<int>(std::ceil(size.width * scale - 1e-6))),
            std::max(1, static_cast<int>(std::ceil(size.height * scale - 1e-6)))};
}

// Where the view paints its own background, content and border, in its
// bounds coordinates; null where it paints nothing itself (a clear
// container, such as a heads-up view over the screen around its box).
QRectF ownExtent(const View& v)
{
    const ui::Layer& layer = v.layer();
    if (!v.backgroundColor().isClear() || (layer.borderWidth > 0 && !layer.borderColor.isClear()) ||
        paintsContent(v))
        return ::ui::detail::qrect(v.bounds());
    if (v.hasCustomDrawing())
        return ::ui::detail::qrect(v.drawnRect());
    return {};
}

// Where the subtree draws, in the view's bounds coordinates.
QRectF subtreeExtent(const View& v)
{
    QRectF ext = ownExtent(v);
    for (const auto& sub : v.subviews()) {
        if (!isShown(*sub))
            continue;
        ext |= childTransform(*sub).mapRect(subtreeExtent(*sub));
    }
    return v.clipsToBounds() ? ext & ::ui::detail::qrect(v.bounds()) : ext;
}

// What a layer's shadow looks like at a device scale: its colour with the
// layer's opacity folded in, the blur and the room around the shape, in pixels.
struct ShadowLook {
    int red = 0, green = 0, blue = 0;
    double alpha = 0;
    double blur = 0;
    int margin = 0;
    friend bool operator==(const ShadowLook&, const ShadowLook&) = default;
};

ShadowLook shadowLook(const ui::Layer& layer, double scale)
{
    const QColor c = ::ui::detail::qcolor(layer.shadowColor);
    ShadowLook look;
    look.red = c.red();
    look.green = c.green();
    look.blue = c.blue();
    look.alpha = std::clamp(c.alphaF() * layer.shadowOpacity, 0.0, 1.0);
    look.blur = std::max(0.0, layer.shadowRadius) * scale;
    look.margin = static_cast<int>(std::ceil(look.blur * 1.5)) + 2;
    return look;
}

// Three box passes over each line approximate the gaussian blur of a layer's
// shadow; values beyond the ends count as zero.
int boxRadius(double sigma)
{
    return std::max(1, static_cast<int>(std::lround(std::sqrt(4 * sigma * sigma / 3 + 0.25) - 0.5)));
}

void blurLine(std::vector<float>& a, int r)
{
    const int n = static_cast<int>(a.size());
    std::vector<float> tmp(a.size());
    for (int k = 0; k < 3; ++k) {
        double sum = 0;
        for (int i = 0; i <= r && i < n; ++i)
            sum += a[static_cast<std::size_t>(i)];
        for (int i = 0; i < n; ++i) {
            tmp[static_cast<std::size_t>(i)] = static_cast<float>(sum / (2 * r + 1));
            if (int add = i + r + 1; add < n)
                sum += a[static_cast<std::size_t>(add)];
            if (int drop = i - r; drop >= 0)
                sum -= a[static_cast<std::size_t>(drop)];
        }
        a.swap(tmp);
    }
}

// The same passes down the columns of a w x h plane, a row at a time.
void blurColumns(std::vector<float>& a, int w, int h, int r)
{
    const auto W = static_cast<std::size_t>(w);
    std::vector<float> tmp(a.size());
    std::vector<double> sum(W);
    for (int k = 0; k < 3; ++k) {
        std::fill(sum.begin(), sum.end(), 0.0);
        for (int y = 0; y <= r && y < h; ++y)
            for (std::size_t x = 0; x < W; ++x)
                sum[x] += a[static_cast<std::size_t>(y) * W + x];
        for (int y = 0; y < h; ++y) {
            float* out = &tmp[static_cast<std::size_t>(y) * W];
            for (std::size_t x = 0; x < W; ++x)
                out[x] = static_cast<float>(sum[x] / (2 * r + 1));
            if (int add = y + r + 1; add < h) {
                const float* row = &a[static_cast<std::size_t>(add) * W];
                for (std::size_t x = 0; x < W; ++x)
                    sum[x] += row[x];
            }
            if (int drop = y - r; drop >= 0) {
                const float* row = &a[static_cast<std::size_t>(drop) * W];
                for (std::size_t x = 0; x < W; ++x)
                    sum[x] -= row[x];
            }
        }
        a.swap(tmp);
    }
}

// The shadow's pixel where its blurred coverage is `coverage`, in 0...1.
QRgb shadowPixel(const ShadowLook& look, double coverage)
{
    const double a = std::clamp(coverage * look.alpha, 0.0, 1.0);
    auto round = [](double c) { return static_cast<int>(c + 0.5); }; // c >= 0
    return qRgba(round(look.red * a), round(look.green * a), round(look.blue * a), round(255 * a));
}

// The shadow's pixels from the blurred coverage `coverage(x, y)` in 0...1.
template <typename Coverage>
QImage tintShadow(int w, int h, const ShadowLook& look, Coverage coverage)
{
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = shadowPixel(look, coverage(x, y));
    }
    return out;
}

// A shadow's pixels. A box's rows of the same coverage all along its sides
// (every row but the blurred top and bottom ones) are the same row: it is
// kept as a band of kBandRows rows starting at `bandTop` that stands for the
// `repeated` rows there, so that a screen-sized shadow costs a few rows'
// memory, not a screen's.
struct ShadowPicture {
    static constexpr int kBandRows = 64;
    ShadowPicture() = default;
    explicit ShadowPicture(QImage whole) : pixels(std::move(whole)) {}

    QImage pixels;
    int bandTop = 0;
    int repeated = 0; // 0: `pixels` is the shadow whole

    int width() const { return pixels.width(); }
    int height() const { return repeated ? pixels.height() - kBandRows + repeated : pixels.height(); }

    // Draws rows [top, top + rows) and columns `columns` of the shadow whose
    // top left pixel is at `device`, each pixel as a whole picture would.
    void drawPart(QPainter& p, QPointF device, int left, int columns, int top, int rows) const
    {
        const int end = std::min(top + rows, height());
        left = std::max(left, 0);
        columns = std::min(columns, width() - left);
        if (end <= top || columns <= 0)
            return;
        // Whole pixels first: the parts are then placed exactly. One painter
        // state for all the pieces: a tall side is some fifty of them.
        const QPoint at(static_cast<int>(std::lround(device.x())), static_cast<int>(std::lround(device.y())));
        p.save();
        p.resetTransform();
        p.setRenderHint(QPainter::SmoothPixmapTransform, false); // nothing is resampled
        // Shadow rows [from, from + count) from the picture's rows at pixelsRow.
        auto draw = [&](int from, int count, int pixelsRow) {
            ::ui::detail::forEachBand(0, count, [&](int y, int n) {
                p.drawImage(at + QPoint(left, from + y), pixels, QRect(left, pixelsRow + y, columns, n));
            });
        };
        if (!repeated) {
            draw(top, end - top, top);
        } else {
            const int bandEnd = bandTop + repeated;
            draw(top, std::min(end, bandTop) - top, top);
            for (int y = std::max(top, bandTop); y < std::min(end, bandEnd); y += kBandRows)
                draw(y, std::min({kBandRows, end - y, bandEnd - y}), bandTop);
            const int from = std::max(top, bandEnd);
            draw(from, end - from, from - repeated + kBandRows);
        }
        p.restore();
    }

    // The shadow as one picture.
    const QImage& whole() const
    {
        if (!repeated)
            return pixels;
        if (expanded_.isNull()) {
            QImage out(pixels.width(), height(), pixels.format());
            QPainter op(&out);
            op.setCompositionMode(QPainter::CompositionMode_Source);
            drawPart(op, {0, 0}, 0, width(), 0, height());
            op.end();
            expanded_ = std::move(out);
        }
        return expanded_;
    }

private:
    mutable QImage expanded_; // made when first drawn whole
};

// The shadow of what `layer` shows (its alpha), with the look's margin around.
QImage shadowOfPicture(const QImage& layer, const ShadowLook& look)
{
    const int m = look.margin;
    const int w = layer.width() + 2 * m, h = layer.height() + 2 * m;
    std::vector<float> alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.f);
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x)
            alpha[static_cast<std::size_t>((y + m) * w + x + m)] = static_cast<float>(qAlpha(row[x])) / 255.f;
    }
    if (look.blur / 2 >= 0.5) {
        const int r = boxRadius(look.blur / 2);
        std::vector<float> line(static_cast<std::size_t>(w));
        for (int y = 0; y < h; ++y) {
            auto from = alpha.begin() + static_cast<std::ptrdiff_t>(y) * w;
            std::copy(from, from + w, line.begin());
            blurLine(line, r);
            std::copy(line.begin(), line.end(), from);
        }
        blurColumns(alpha, w, h, r);
    }
    return tintShadow(w, h, look, [&](int x, int y) { return alpha[static_cast<std::size_t>(y * w + x)]; });
}

// The blurred coverage along one side of a box `length` pixels long (the last
// pixel partly covered), with `margin` pixels either side.
std::vector<float> boxProfile(double length, int pixels, const ShadowLook& look)
{
    std::vector<float> p(static_cast<std::size_t>(pixels + 2 * look.margin), 0.f);
    for (int i = 0; i < pixels; ++i)
        p[static_cast<std::size_t>(i + look.margin)] = static_cast<float>(std::clamp(length - i, 0.0, 1.0));
    if (look.blur / 2 >= 0.5)
        blurLine(p, boxRadius(look.blur / 2));
    return p;
}

// The shadow of an opaque box of `size` points: the blur of a box is the
// product of the blurs along its sides, so no plane is blurred. Rows of the
// same coverage down are the same row: the longest run of them is kept once.
ShadowPicture shadowOfBox(ui::Size size, double scale, const ShadowLook& look)
{
    const QSize pixels = canvasPixels(size, scale);
    const auto across = boxProfile(size.width * scale, pixels.width(), look);
    const auto down = boxProfile(size.height * scale, pixels.height(), look);
    const int w = static_cast<int>(across.size()), h = static_cast<int>(down.size());
    ShadowPicture out;
    for (int y = 0, run = 0; y < h; ++y) {
        run = y > 0 && down[static_cast<std::size_t>(y)] == down[static_cast<std::size_t>(y - 1)] ? run + 1 : 1;
        if (run > out.repeated)
            out.repeated = run, out.bandTop = y - run + 1;
    }
    if (out.repeated <= ShadowPicture::kBandRows)
        out.repeated = 0;
    // Shadow row y is made from coverage row `source(y)`.
    const int rows = out.repeated ? h - out.repeated + ShadowPicture::kBandRows : h;
    auto source = [&](int y) {
        if (!out.repeated || y < out.bandTop)
            return y;
        return y < out.bandTop + ShadowPicture::kBandRows ? out.bandTop : y - ShadowPicture::kBandRows + out.repeated;
    };
    out.pixels = QImage(w, rows, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < rows; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.pixels.scanLine(y));
        const float d = down[static_cast<std::size_t>(source(y))];
        for (int x = 0; x < w; ++x)
            row[x] = shadowPixel(look, static_cast<double>(across[static_cast<std::size_t>(x)]) * d);
    }
    return out;
}

// The alpha of each pixel of a 32-bit picture, row by row.
std::vector<std::uint8_t> alphaOf(const QImage& picture)
{
    const auto width = static_cast<std::size_t>(picture.width());
    std::vector<std::uint8_t> out(width * static_cast<std::size_t>(picture.height()));
    std::uint8_t* at = out.data();
    for (int y = 0; y < picture.height(); ++y, at += width) {
        const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (std::size_t x = 0; x < width; ++x)
            at[x] = static_cast<std::uint8_t>(qAlpha(row[x]));
    }
    return out;
}

// Whether `alpha` is what alphaOf(picture) gives, without making it: a
// slid-over screen is compared every frame.
bool sameAlpha(const std::vector<std::uint8_t>& alpha, const QImage& picture)
{
    const auto width = static_cast<std::size_t>(picture.width());
    if (alpha.size() != width * static_cast<std::size_t>(picture.height()))
        return false;
    const std::uint8_t* at = alpha.data();
    for (int y = 0; y < picture.height(); ++y, at += width) {
        const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        std::uint8_t differs = 0;
        for (std::size_t x = 0; x < width; ++x)
            differs |= static_cast<std::uint8_t>(at[x] ^ qAlpha(row[x]));
        if (differs)
            return false;
    }
    return true;
}

// Blurring is the dear part of painting a shadow: each view's last one is
// kept with what it was made from and used again while that stays the same.
class ShadowCache {
public:
    struct Key {
        ShadowLook look;
        double scale = 0;
        ui::Size size;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // The shadow of `v` for `key`, made again unless it was kept for the same.
    // `shape` is the picture whose alpha a shadow takes its shape from, none
    // for a box shadow: compared with the kept alpha in place, and copied
    // only when the shadow is made again.
    template <typename Make>
    const ShadowPicture& get(const View& v, const Key& key, const QImage* shape, Make make)
    {
        ++clock_;
        Entry* slot = nullptr;
        for (auto& e : entries_)
            if (e.view == &v && !e.alive.expired()) {
                slot = &e;
                break;
            }
        if (!slot && entries_.size() < kCapacity) {
            slot = &entries_.emplace_back();
        } else if (!slot) {
            slot = &*std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
                return a.alive.expired() != b.alive.expired() ? a.alive.expired() : a.used < b.used;
            });
        }
        const bool same = slot->view == &v && !slot->alive.expired() && slot->key == key &&
                          (shape ? sameAlpha(slot->shape, *shape) : slot->shape.empty());
        if (!same) {
            slot->view = &v;
            slot->alive = v.weak_from_this();
            slot->shadow = make();
            slot->key = key;
            slot->shape = shape ? alphaOf(*shape) : std::vector<std::uint8_t>();
        }
        slot->used = clock_;
        return slot->shadow;
    }

private:
    static constexpr std::size_t kCapacity = 16;
    struct Entry {
        const View* view = nullptr;
        std::weak_ptr<const void> alive; // a later view may take the address
        Key key;
        std::vector<std::uint8_t> shape; // the alpha the shadow was made from; empty for a box
        ShadowPicture shadow;
        std::uint64_t used = 0;
    };
    std::vector<Entry> entries_;
    std::uint64_t clock_ = 0;
};

ShadowCache& shadowCache()
{
    static ShadowCache cache;
    return cache;
}

bool hasShadow(const View& v)
{
    const ui::Layer& layer = v.layer();
    return layer.shadowOpacity > 0 && !layer.shadowColor.isClear() && !layer.masksToBounds;
}

// Whether the shadow's shape is the view's bounds: an opaque square-cornered
// background under a subtree that stays inside it.
bool shadowFollowsBounds(const View& v)
{
    return v.backgroundColor().a >= 1 && v.layer().cornerRadius <= 0 &&
           subtreeExtent(v) == ::ui::detail::qrect(v.bounds());
}

// Draws a shadow made at `scale` whose shape's top left is at `origin`.
// `covered`, where given, is what an opaque box drawn next covers, in the
// same coordinates: the shadow is not blended under it.
void drawShadow(QPainter& p, const ShadowPicture& shadow, const ui::Layer& layer, QPointF origin, double scale,
                int margin, const QRectF* covered = nullptr)
{
    QRectF at(origin.x() - margin / scale + layer.shadowOffset.width, origin.y() - margin / scale + layer.shadowOffset.height,
              shadow.width() / scale, shadow.height() / scale);
    const QTransform& m = p.worldTransform();
    if (covered && m.type() <= QTransform::TxScale && m.m11() > 0 && m.m22() > 0) {
        const QRectF device = m.mapRect(at);
        if (std::abs(device.width() - shadow.width()) < 1e-3 && std::abs(device.height() - shadow.height()) < 1e-3) {
            // The box's whole pixels, in the shadow's own.
            const QRectF box = m.mapRect(*covered).translated(-std::round(device.x()), -std::round(device.y()));
            const QRect hole(QPoint(static_cast<int>(std::ceil(box.left())), static_cast<int>(std::ceil(box.top()))),
                             QPoint(static_cast<int>(std::floor(box.right())) - 1, static_cast<int>(std::floor(box.bottom())) - 1));
            const int w = shadow.width(), h = shadow.height();
            const QRect inside = hole.intersected(QRect(0, 0, w, h));
            if (inside.isEmpty()) {
                shadow.drawPart(p, device.topLeft(), 0, w, 0, h);
                return;
            }
            shadow.drawPart(p, device.topLeft(), 0, w, 0, inside.top());
            shadow.drawPart(p, device.topLeft(), 0, w, inside.bottom() + 1, h - inside.bottom() - 1);
            shadow.drawPart(p, device.topLeft(), 0, inside.left(), inside.top(), inside.height());
            shadow.drawPart(p, device.topLeft(), inside.right() + 1, w - inside.right() - 1, inside.top(), inside.height());
            return;
        }
    }
    if (!drawAtDevicePixels(p, shadow.whole(), at))
        p.drawImage(at, shadow.whole());
}

void paintContent(QPainter& p, View& v)
{
    if (v.hasCustomDrawing()) {
        p.save();
        auto context = ::ui::detail::makeGraphicsContext(p);
        v.draw(*context, v.bounds());
        p.restore();
        return;
    }
    paintViewContent(p, v);
}

// Where a subview's own opaque background covers its superview's bounds
// coordinates whole, if it does: shown at full alpha, square, unturned.
std::optional<QRectF> opaqueCover(const View& sub)
{
    if (!isShown(sub) || sub.presentationAlpha() < 1 || sub.backgroundColor().a < 1 || sub.layer().cornerRadius > 0)
        return std::nullopt;
    const QTransform t = childTransform(sub);
    if (t.type() > QTransform::TxTranslate)
        return std::nullopt;
    return t.mapRect(::ui::detail::qrect(sub.bounds()));
}

// How a subview shown at full alpha, moved but not turned, maps to its
// superview's bounds coordinates; none for any other.
std::optional<QTransform> plainPlacement(const View& sub)
{
    if (!isShown(sub) || sub.presentationAlpha() < 1)
        return std::nullopt;
    const QTransform t = childTransform(sub);
    if (t.type() > QTransform::TxTranslate)
        return std::nullopt;
    return t;
}

// Whether what the view's subviews paint covers `area` of its bounds
// coordinates whole: one of them, or one under it, shown at full alpha with
// an opaque square background, moved but not turned. Looks `depth` levels down.
bool coveredWhole(const View& v, const QRectF& area, int depth = 3)
{
    if (v.layer().masksToBounds && !::ui::detail::qrect(v.bounds()).contains(area))
        return false;
    for (const auto& sub : v.subviews()) {
        const auto t = plainPlacement(*sub);
        if (!t)
            continue;
        const QRectF inSub = area.translated(-t->dx(), -t->dy());
        if (sub->backgroundColor().a >= 1 && sub->layer().cornerRadius <= 0 &&
            ::ui::detail::qrect(sub->bounds()).contains(inSub))
            return true;
        if (depth > 0 && coveredWhole(*sub, inSub, depth - 1))
            return true;
    }
    return false;
}

// Where views under `v` paint an opaque square background of their own, in
// the coordinates `toTop` maps `v`'s bounds to, within `clip`: its subviews,
// and the subviews of those that are see-through (but not faded, turned,
// shadowed or cut round), `depth` levels down.
void collectCovers(const View& v, const QTransform& toTop, const QRectF& clip, int depth, QRegion& covers,
                   const QTransform& device)
{
    for (const auto& sub : v.subviews()) {
        const auto t = plainPlacement(*sub);
        if (!t)
            continue;
        const QTransform subToTop = *t * toTop;
        const QRectF bounds = subToTop.mapRect(::ui::detail::qrect(sub->bounds())) & clip;
        if (bounds.isEmpty())
            continue;
        const ui::Layer& layer = sub->layer();
        if (sub->backgroundColor().a >= 1 && layer.cornerRadius <= 0) {
            // Only the device pixels that lie whole inside: its fill lands on at least those.
            const QRectF d = device.mapRect(bounds);
            covers += QRect(QPoint(static_cast<int>(std::ceil(d.left())), static_cast<int>(std::ceil(d.top()))),
                            QPoint(static_cast<int>(std::floor(d.right())) - 1,
                                   static_cast<int>(std::floor(d.bottom())) - 1));
        } else if (depth > 0 && !hasShadow(*sub) && !(layer.masksToBounds && layer.cornerRadius > 0)) {
            collectCovers(*sub, subToTop, layer.masksToBounds ? bounds : clip, depth - 1, covers, device);
        }
    }
}

// A square view's background, left out where opaque views under it paint
// their own over it anyway: a list's rows cover most of their table, a
// screen's content most of its root. Fills land on whole device pixels, so a
// pixel is left out only where it lies whole inside such a view.
void fillBackground(QPainter& p, const View& v, const QRectF& qb, const QColor& color)
{
    if (coveredWhole(v, qb))
        return;
    const QTransform m = p.worldTransform();
    if (m.type() > QTransform::TxScale || m.m11() <= 0 || m.m22() <= 0) {
        ::ui::detail::fillRect(p, qb, color);
        return;
    }
    const QRectF device = m.mapRect(qb.normalized());
    const QRect whole(QPoint(static_cast<int>(std::lround(device.left())), static_cast<int>(std::lround(device.top()))),
                      QPoint(static_cast<int>(std::lround(device.right())) - 1,
                             static_cast<int>(std::lround(device.bottom())) - 1));
    if (whole.isEmpty())
        return;
    QRegion covers;
    collectCovers(v, QTransform(), qb, 3, covers, m);
    const QRegion left = QRegion(whole) - covers;
    if (left.rectCount() == 1 && left.boundingRect() == whole) {
        ::ui::detail::fillRect(p, qb, color);
        return;
    }
    const QTransform back = m.inverted();
    for (const QRect& r : left)
        ::ui::detail::fillRect(p, back.mapRect(QRectF(r)), color);
}

// Whether the view, shown at full alpha and moved but not turned, covers
// `area` of its superview's coordinates whole, itself or with its subviews.
bool coversWhole(const View& v, const QRectF& area)
{
    if (!isShown(v) || v.presentationAlpha() < 1)
        return false;
    const QTransform t = childTransform(v);
    if (t.type() > QTransform::TxTranslate)
        return false;
    const QRectF inside = area.translated(-t.dx(), -t.dy());
    if (v.backgroundColor().a >= 1 && v.layer().cornerRadius <= 0 && ::ui::detail::qrect(v.bounds()).contains(inside))
        return true;
    return coveredWhole(v, inside);
}

// Whether the view or a view under it casts a shadow, which may reach past
// where the subtree paints.
bool castsShadow(const View& v)
{
    if (hasShadow(v))
        return true;
    return std::any_of(v.subviews().begin(), v.subviews().end(),
                       [](const auto& s) { return isShown(*s) && castsShadow(*s); });
}

// The subviews that show: a subview is left out where a later sibling's
// opaque background covers all it would paint.
std::vector<std::shared_ptr<View>> shownSubviews(const View& v)
{
    std::vector<std::shared_ptr<View>> out = v.subviews(); // a draw hook may change the tree
    std::vector<QRectF> covers;
    for (auto it = out.rbegin(); it != out.rend(); ++it) {
        View& sub = **it;
        if (!isShown(sub)) {
            *it = nullptr;
            continue;
        }
        if (!covers.empty()) {
            const QRectF paints = childTransform(sub).mapRect(subtreeExtent(sub)).adjusted(-1, -1, 1, 1);
            const bool hidden = std::any_of(covers.begin(), covers.end(), [&](const QRectF& c) { return c.contains(paints); });
            if (hidden && !castsShadow(sub)) {
                *it = nullptr;
                continue;
            }
        }
        if (auto cover = opaqueCover(sub))
            covers.push_back(*cover);
    }
    std::erase(out, nullptr);
    return out;
}

// What a view paints inside its bounds: content, subviews and overlay.
void paintInside(QPainter& p, View& v)
{
    paintContent(p, v);
    for (const auto& sub : shownSubviews(v))
        paintSubtree(p, *sub);
    paintViewOverlay(p, v);
}

void paintBorder(QPainter& p, const ui::Layer& layer, const QRectF& qb, double radius)
{
    if (layer.borderWidth <= 0 || layer.borderColor.isClear())
        return;
    const double w = layer.borderWidth;
    QRectF inner = qb.adjusted(w / 2, w / 2, -w / 2, -w / 2);
    QPen pen(::ui::detail::qcolor(layer.borderColor), w);
    pen.setJoinStyle(Qt::MiterJoin);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.strokePath(roundedPath(inner, std::max(0.0, radius - w / 2)), pen);
    p.restore();
}

// Each channel of `pixel` times alpha/255, rounded as Qt's raster engine
// rounds when it cuts with a mask and blends: no channel of the sum of two
// complementary products passes 255.
QRgb byteMul(QRgb pixel, std::uint32_t alpha)
{
    std::uint32_t rb = (pixel & 0xff00ffu) * alpha;
    rb = ((rb + ((rb >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    std::uint32_t ag = ((pixel >> 8) & 0xff00ffu) * alpha;
    ag = (ag + ((ag >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return rb | ag;
}

// The share of the pixel [u, u + 1) x [v, v + 1) inside the quarter of an
// ellipse of radii rx, ry about the origin, u and v measured from its centre
// out towards the corner; below 0 on either axis lies inside whole.
double quarterEllipseCoverage(double u, double v, double rx, double ry)
{
    const auto inside = [&](double x, double y) {
        x = std::max(x, 0.0) / rx;
        y = std::max(y, 0.0) / ry;
        return x * x + y * y <= 1;
    };
    if (inside(u + 1, v + 1))
        return 1;
    if (!inside(u, v))
        return 0;
    // Down each of a few columns the pixel is covered up to the outline.
    constexpr int kColumns = 32;
    double covered = 0;
    for (int k = 0; k < kColumns; ++k) {
        const double x = std::max(u + (k + 0.5) / kColumns, 0.0) / rx;
        const double edge = x >= 1 ? 0 : ry * std::sqrt(1 - x * x);
        covered += std::clamp(edge - v, 0.0, 1.0);
    }
    return covered / kColumns;
}

// A rounded rectangle filling `pixels` in `color`, with corner radii in
// pixels (in black, the mask of one), kept for the last few looks. Its
// coverage is worked out here: Qt fills an outline span by span and hands
// the spans of a tall one to its thread pool, where a frame would wait for
// them.
const QImage& roundedPicture(QSize pixels, double rx, double ry, QRgb color = qRgb(0, 0, 0))
{
    struct Mask {
        QSize pixels;
        double rx, ry;
        QRgb color;
        QImage image;
    };
    static std::vector<Mask> masks; // most recently used last
    for (auto it = masks.begin(); it != masks.end(); ++it)
        if (it->pixels == pixels && it->rx == rx && it->ry == ry && it->color == color) {
            std::rotate(it, it + 1, masks.end());
            return masks.back().image;
        }
    if (masks.size() >= 32)
        masks.erase(masks.begin());
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    const QRgb ink = qPremultiply(color);
    const double ex = std::clamp(rx, 0.0, pixels.width() / 2.0), ey = std::clamp(ry, 0.0, pixels.height() / 2.0);
    // How far pixel i of n reaches from the nearer edge's corner centre, at
    // radius r: its near side.
    auto reach = [](int i, int n, double r) { return r - std::min(i + 1, n - i); };
    // The picture is its own mirror image across both middle lines: the upper
    // rows are worked out and copied below, and each row from its ends in,
    // up to the first pixel covered whole (coverage only grows towards the
    // middle). A circle is all corner: every pixel's share would be asked.
    const int width = pixels.width(), height = pixels.height();
    for (int y = 0; y < (height + 1) / 2; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double v = reach(y, height, ey);
        int x = 0;
        if (ex > 0 && ey > 0 && v + 1 > 0)
            for (; x < (width + 1) / 2; ++x) {
                const double u = reach(x, width, ex);
                if (u + 1 <= 0)
                    break;
                const double share = quarterEllipseCoverage(u, v, ex, ey);
                if (share >= 1)
                    break;
                row[x] = row[width - 1 - x] = byteMul(ink, static_cast<std::uint32_t>(std::lround(share * 255)));
            }
        if (x < width - x)
            std::fill(row + x, row + width - x, ink);
        if (const int mirror = height - 1 - y; mirror != y)
            std::copy_n(row, width, reinterpret_cast<QRgb*>(image.scanLine(mirror)));
    }
    masks.push_back({pixels, rx, ry, color, std::move(image)});
    return masks.back().image;
}

// Where `rect` goes under a plain scale `m`, on whole device pixels; none
// under other mappings or past a screen's worth of pixels.
std::optional<QRect> wholePixelsOf(const QTransform& m, const QRectF& rect)
{
    if (m.type() > QTransform::TxScale || m.m11() <= 0 || m.m22() <= 0)
        return std::nullopt;
    const QRectF device = m.mapRect(rect);
    const QPoint topLeft(static_cast<int>(std::lround(device.left())), static_cast<int>(std::lround(device.top())));
    const QSize pixels(std::max(0, static_cast<int>(std::lround(device.right())) - topLeft.x()),
                       std::max(0, static_cast<int>(std::lround(device.bottom())) - topLeft.y()));
    constexpr long long kMaxPixels = 1242 * 2208;
    if (static_cast<long long>(pixels.width()) * pixels.height() > kMaxPixels)
        return std::nullopt;
    return QRect(topLeft, pixels);
}

} // namespace

void fillRounded(QPainter& p, const QRectF& rect, double radius, const QColor& color)
{
    const QTransform& m = p.worldTransform();
    const auto area = wholePixelsOf(m, rect);
    if (!area) {
        p.fillPath(roundedPath(rect, radius), color);
        return;
    }
    if (area->isEmpty())
        return;
    const double r = std::min(radius, std::min(rect.width(), rect.height()) / 2);
    drawOnDevicePixels(p, roundedPicture(area->size(), r * m.m11(), r * m.m22(), color.rgba()), area->topLeft());
}

namespace {

// A rounded view that clips what it shows, under a plain scale: painted
// apart on whole device pixels, its corners cut with a kept mask, and copied
// onto the frame. Clipping to the rounded outline instead makes Qt blend
// everything inside span by span, handing most of it to its thread pool.
// False (nothing painted) where the painter's mapping does not allow it.
bool paintRoundedInLayer(QPainter& p, View& v, const QRectF& qb, double radius)
{
    const QTransform m = p.worldTransform();
    const auto area = wholePixelsOf(m, qb);
    if (!area)
        return false;
    const QPoint topLeft = area->topLeft();
    const QSize pixels = area->size();
    if (pixels.isEmpty())
        return true;
    const double r = std::min(radius, std::min(qb.width(), qb.height()) / 2);
    QImage canvas = ::ui::detail::takePixels(pixels, QImage::Format_ARGB32_Premultiplied, ::ui::detail::PixelUse::Brief);
    canvas.setDotsPerMeterX(2835); // 72 dpi, as text is measured
    canvas.setDotsPerMeterY(2835);
    canvas.fill(Qt::transparent);
    {
        QPainter lp(&canvas);
        lp.setRenderHints(p.renderHints());
        lp.translate(-topLeft.x(), -topLeft.y());
        lp.setWorldTransform(m, true);
        const ui::Color bg = v.backgroundColor();
        if (!bg.isClear())
            ::ui::detail::fillRect(lp, qb, ::ui::detail::qcolor(bg));
        paintInside(lp, v);
        lp.resetTransform();
        lp.setOpacity(1);
        lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        drawOnDevicePixels(lp, roundedPicture(pixels, r * m.m11(), r * m.m22()), QPointF(0, 0));
    }
    drawOnDevicePixels(p, canvas, topLeft);
    return true;
}

// The bitmap the painter paints on, where its pixels can be read back.
const QImage* paintedBitmap(const QPainter& p)
{
    const QPaintDevice* device = p.device();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    const auto* image = static_cast<const QImage*>(device);
    const QImage::Format format = image->format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied ? image : nullptr;
}


// A rounded view that clips what it shows, under a plain scale, straight
// onto the bitmap: the view is painted with a rectangle clip, so opaque
// content is copied rather than blended, and then only the pixels at the
// ends of each row that the outline does not cover whole are mended, mixed
// from what was behind and what was painted by the outline's coverage a:
// a·painted + (1−a)·behind is the view cut by the outline and laid over what
// was behind. A pixel the view left as it was stays so. False (nothing
// painted) where the painter's bitmap, mapping or opacity do not allow it.
bool paintRoundedOnBitmap(QPainter& p, View& v, const QRectF& qb, double radius)
{
    const QImage* bitmap = paintedBitmap(p);
    const QTransform m = p.worldTransform();
    const auto area = wholePixelsOf(m, qb);
    if (!bitmap || !area || p.opacity() < 1 || p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QRect shown = area->intersected(bitmap->rect());
    if (shown.isEmpty())
        return true;
    const double r = std::min(radius, std::min(qb.width(), qb.height()) / 2);
    // Only the rows of the corners are cut: the mask of an outline as wide
    // and just tall enough for both, its lower corners standing for the
    // view's; every row between them is covered whole. A shared copy: rounded
    // views inside this one reorder the kept masks.
    const int band = static_cast<int>(std::ceil(r * m.m22())) + 1;
    const int cut = std::max(0, area->height() - 2 * band); // rows left out of the mask
    const QImage mask = roundedPicture({area->width(), area->height() - cut}, r * m.m11(), r * m.m22());
    // The outline's row at bitmap row y, and its coverage at bitmap pixel (x, y).
    auto outlineRow = [&](int y) -> const QRgb* {
        const int row = y - area->top();
        if (row < band)
            return reinterpret_cast<const QRgb*>(mask.constScanLine(row));
        if (row >= area->height() - band)
            return reinterpret_cast<const QRgb*>(mask.constScanLine(row - cut));
        return nullptr;
    };
    auto coverage = [&](int x, int y) {
        const QRgb* outline = outlineRow(y);
        return outline ? qAlpha(outline[x - area->left()]) : 255;
    };

    struct Run {
        int y, left, right; // bitmap pixels [left, right) of row y
    };
    std::vector<Run> runs;
    std::vector<QRgb> behind;
    for (int y = shown.top(); y <= shown.bottom(); ++y) {
        // The mask's row: bitmap column x is at x - left.
        const QRgb* outline = outlineRow(y);
        if (!outline)
            continue; // covered whole
        const int left = area->left();
        int lead = left;
        while (lead <= area->right() && qAlpha(outline[lead - left]) < 255)
            ++lead;
        int trail = area->right() + 1;
        while (trail > lead && qAlpha(outline[trail - 1 - left]) < 255)
            --trail;
        for (Run run : {Run{y, area->left(), lead}, Run{y, trail, area->right() + 1}}) {
            run.left = std::max(run.left, shown.left());
            run.right = std::min(run.right, shown.right() + 1);
            if (run.left >= run.right)
                continue;
            const auto* row = reinterpret_cast<const QRgb*>(bitmap->constScanLine(y));
            behind.insert(behind.end(), row + run.left, row + run.right);
            runs.push_back(run);
        }
    }

    p.save();
    clipToRect(p, qb);
    const ui::Color bg = v.backgroundColor();
    if (!bg.isClear() && !coveredWhole(v, qb))
        ::ui::detail::fillRect(p, qb, ::ui::detail::qcolor(bg));
    paintInside(p, v);
    p.restore();

    // The raster engine paints straight into the bitmap's memory, with
    // nothing held back: the mended pixels go there too.
    const QRgb* back = behind.data();
    for (const Run& run : runs) {
        auto* row = reinterpret_cast<QRgb*>(const_cast<uchar*>(bitmap->constScanLine(run.y)));
        for (int x = run.left; x < run.right; ++x, ++back)
            if (row[x] != *back) {
                const auto a = static_cast<std::uint32_t>(coverage(x, run.y));
                row[x] = byteMul(row[x], a) + byteMul(*back, 255 - a);
            }
    }
    return true;
}

// Background, content, subviews and border, in the view's bounds coordinates.
void paintBody(QPainter& p, View& v)
{
    const QRectF qb = ::ui::detail::qrect(v.bounds());
    const ui::Layer& layer = v.layer();
    const double radius = std::max(0.0, layer.cornerRadius);
    const ui::Color bg = v.backgroundColor();
    if (layer.masksToBounds && radius > 0 &&
        (paintRoundedOnBitmap(p, v, qb, radius) || paintRoundedInLayer(p, v, qb, radius))) {
        paintBorder(p, layer, qb, radius);
        return;
    }
    if (!bg.isClear()) {
        if (radius > 0) {
            if (!coveredWhole(v, qb))
                fillRounded(p, qb, radius, ::ui::detail::qcolor(bg));
        } else {
            fillBackground(p, v, qb, ::ui::detail::qcolor(bg));
        }
    }
    p.save();
    if (layer.masksToBounds) {
        if (radius > 0)
            p.setClipPath(roundedPath(qb, radius), Qt::IntersectClip);
        else
            clipToRect(p, qb);
    }
    paintInside(p, v);
    p.restore();
    paintBorder(p, layer, qb, radius);
}

} // namespace

namespace {
// Free screens' worth kept ready: the frame's own and the pictures of a
// first transition, where the screen that goes and the one that comes each
// fade as a picture.
constexpr std::size_t kReadyScreens = 3;
constexpr std::size_t kReadyStep = std::size_t{256} << 10; // about a millisecond where pages are dear
} // namespace

QImage makeScreenCanvas(ui::Size size, double scale)
{
    const QSize pixels = canvasPixels(size, scale);
    // Early in a session no bitmap has let memory go yet, and a screen's
    // first fades and pictures painted apart would fault fresh pages in
    // inside their frames: the memory of a few screens is made ready
    // between the first frames instead.
    if (::ui::detail::firstToReady(pixels)) {
        static const int readying = 0;
        doLater(
            &readying, pixels, [pixels] { return ::ui::detail::readyPixels(pixels, kReadyScreens, kReadyStep); },
            LaterFor::Ahead);
        warmGlyphsLater(scale);
    }
    QImage img = ::ui::detail::takePixels(pixels, QImage::Format_RGB32);
    ::ui::detail::passPixelTime(fnd::RunLoop::main().clock().now());
    if (img.isNull())
        return makeCanvas(size, scale, true);
    img.setDotsPerMeterX(2835);
    img.setDotsPerMeterY(2835);
    // paintScreen's black ground covers every pixel only when the screen
    // ends on whole pixels; otherwise the edge would show an older frame.
    if (pixels.width() != size.width * scale || pixels.height() != size.height * scale)
        img.fill(Qt::black);
    return img;
}

QImage makeCanvas(ui::Size size, double scale, bool opaque)
{
    const QSize pixels = canvasPixels(size, scale);
    QImage img = ::ui::detail::takePixels(pixels, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(2835); // 72 dpi: one font point is one unit, as measured
    img.setDotsPerMeterY(2835);
    img.fill(opaque ? Qt::black : Qt::transparent);
    return img;
}

bool drawAtDevicePixels(QPainter& p, const QImage& picture, const QRectF& target)
{
    const QTransform& m = p.worldTransform();
    if (m.type() > QTransform::TxScale || m.m11() <= 0 || m.m22() <= 0)
        return false;
    const QRectF device = m.mapRect(target);
    if (std::abs(device.width() - picture.width()) > 1e-3 || std::abs(device.height() - picture.height()) > 1e-3)
        return false;
    drawOnDevicePixels(p, picture, device.topLeft());
    return true;
}

void drawOnDevicePixels(QPainter& p, const QImage& picture, QPointF device)
{
    drawPartOnDevicePixels(p, picture, device, picture.rect());
}

void drawPartOnDevicePixels(QPainter& p, const QImage& picture, QPointF device, const QRect& part)
{
    const QRect source = part.intersected(picture.rect());
    if (source.isEmpty())
        return;
    p.save();
    p.resetTransform();
    // Nothing is resampled: without the smoothing hint Qt blends in one pass.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QPoint at(static_cast<int>(std::lround(device.x())), static_cast<int>(std::lround(device.y())));
    // Taller pictures go in bands of rows.
    if (source == picture.rect() && !::ui::detail::tooTallForOneBand(source.height())) {
        p.drawImage(at, picture);
    } else {
        ::ui::detail::forEachBand(source.top(), source.bottom() + 1, [&](int top, int rows) {
            p.drawImage(at + QPoint(source.left(), top), picture, QRect(source.left(), top, source.width(), rows));
        });
    }
    p.restore();
}

void clipToRect(QPainter& p, const QRectF& rect)
{
    const QTransform m = p.worldTransform();
    if (m.type() > QTransform::TxScale || m.m11() <= 0 || m.m22() <= 0) {
        p.setClipRect(rect, Qt::IntersectClip);
        return;
    }
    const QRectF device = m.mapRect(rect);
    const QPoint topLeft(static_cast<int>(std::lround(device.left())), static_cast<int>(std::lround(device.top())));
    const QPoint end(static_cast<int>(std::lround(device.right())), static_cast<int>(std::lround(device.bottom())));
    p.resetTransform();
    p.setClipRect(QRect(topLeft, QSize(std::max(0, end.x() - topLeft.x()), std::max(0, end.y() - topLeft.y()))),
                  Qt::IntersectClip);
    p.setWorldTransform(m);
}

// Whether a view lies wholly where the painter can no longer touch, so that
// skipping it saves laying out text nobody sees and walking views nobody
// sees, such as a pager's pages off the screen. A view that clips to its
// bounds paints nothing outside them (its border lies inside); a label's
// lines may run down past its bounds, never up, and never more than the
// text's margin to the sides.
bool outOfSight(const QPainter& p, const View& v)
{
    if (hasShadow(v))
        return false;
    const bool clips = v.layer().masksToBounds;
    const auto* label = clips ? nullptr : dynamic_cast<const ui::Label*>(&v);
    if (!clips && (!label || hasShownSubviews(v)))
        return false;
    const QTransform& m = p.worldTransform();
    if (m.type() > QTransform::TxScale || m.m11() <= 0 || m.m22() <= 0 || !p.device())
        return false;
    const ui::Rect b = v.bounds();
    QRectF sight(0, 0, p.device()->width(), p.device()->height());
    if (p.hasClipping())
        sight &= m.mapRect(p.clipBoundingRect());
    if (clips) {
        const QRectF painted = m.mapRect(::ui::detail::qrect(b));
        return painted.left() >= sight.right() || painted.right() <= sight.left() || painted.top() >= sight.bottom() ||
               painted.bottom() <= sight.top();
    }
    const ui::Size offset = label->shadowOffset();
    const double reach = 8 + std::abs(offset.width) + std::abs(offset.height);
    const QRectF painted = m.mapRect(QRectF(b.x() - reach, b.y() - reach, b.width() + 2 * reach, b.height() + 2 * reach));
    return painted.left() > sight.right() || painted.right() < sight.left() || painted.top() > sight.bottom();
}

namespace {

// What the subtree of `v` shows, as a number: equal numbers, equal pixels
// in the view's bounds coordinates. The view's own place and alpha are left
// out: they apply when its picture is drawn. None when a view in it shows
// what its state does not tell.
std::optional<std::uint64_t> subtreeSignature(View& v)
{
    Signature sig;
    std::function<bool(View&, bool)> sign = [&](View& view, bool top) {
        sig.add(static_cast<const void*>(&view));
        const Rect b = view.presentationBounds();
        for (double d : {b.x(), b.y(), b.width(), b.height()})
            sig.add(d);
        if (!top) {
            const QTransform t = childTransform(view);
            for (double d : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
                sig.add(d);
            sig.add(view.presentationAlpha());
        }
        const ui::Color bg = view.backgroundColor();
        const ui::Layer& layer = view.layer();
        for (double d : {bg.r, bg.g, bg.b, bg.a, layer.cornerRadius, layer.borderWidth, layer.borderColor.r,
                         layer.borderColor.g, layer.borderColor.b, layer.borderColor.a, layer.shadowColor.r,
                         layer.shadowColor.g, layer.shadowColor.b, layer.shadowColor.a, layer.shadowOffset.width,
                         layer.shadowOffset.height, layer.shadowOpacity, layer.shadowRadius})
            sig.add(d);
        sig.add(std::uint64_t{layer.masksToBounds});
        if (view.hasCustomDrawing()) {
            // A view that draws itself says when that changes: drawing it
            // to tell would cost a frame what painting it does, and some
            // (a page) draw only where the painter's clip shows.
            sig.add(std::uint64_t{view.displayGeneration()});
        } else if (!signViewContent(view, sig)) {
            return false;
        }
        for (const auto& sub : view.subviews()) {
            if (!isShown(*sub))
                continue;
            if (!sign(*sub, false))
                return false;
        }
        sig.add(std::uint64_t{0x5eed}); // the end of the subviews
        return true;
    };
    if (!sign(v, true))
        return std::nullopt;
    return sig.value();
}

// The picture of a view's subtree over `extent` at `scale`. For a fading
// or scaling view, the one painted for an earlier frame while the subtree shows the
// same, so that a fade blends one picture at each step of the view's alpha,
// as a layer's opacity animates.
QImage subtreePicture(const QPainter& p, View& v, const QRectF& extent, double scale, bool fades)
{
    const auto signature = fades ? subtreeSignature(v) : std::nullopt;
    const FadePictures::Key key{signature.value_or(0), extent, scale, static_cast<int>(p.renderHints())};
    if (signature)
        if (const QImage* kept = FadePictures::shared().find(v, key))
            return *kept;
    QImage picture = makeCanvas({extent.width(), extent.height()}, scale);
    {
        QPainter lp(&picture);
        lp.setRenderHints(p.renderHints());
        lp.scale(scale, scale);
        lp.translate(-extent.x(), -extent.y());
        paintBody(lp, v);
    }
    if (signature)
        FadePictures::shared().keep(v, key, picture);
    return picture;
}

} // namespace

void paintSubtree(QPainter& p, View& v)
{
    if (!isShown(v))
        return;
    p.save();
    p.setTransform(childTransform(v), true);
    if (outOfSight(p, v)) {
        p.restore();
        return;
    }
    paintInPlace(p, v);
    p.restore();
}

void paintInPlace(QPainter& p, View& v)
{
    if (!isShown(v))
        return;
    auto keep = v.weak_from_this().lock();
    const ui::Layer& layer = v.layer();
    const bool shadow = hasShadow(v);
    const double alpha = std::min(1.0, v.presentationAlpha());
    // A translucent view with subviews fades as one picture, as on the phone;
    // so does a shadow that takes its shape from what the subtree paints.
    // A view whose scale animates shows its subviews as one picture of them
    // at their own size, as a phone moves a layer's kept pixels: a screen
    // shrinking under a sliding menu would otherwise draw its text and
    // pictures afresh at each step's new size. At rest it paints as it is.
    const double own = ownScale(v);
    const bool subviews = hasShownSubviews(v);
    const bool fades = alpha < 1 && subviews;
    const bool asPicture = fades || (own != 1 && subviews && v.presentationTransform() != v.transform());
    const bool boxShadow = shadow && !fades && shadowFollowsBounds(v);
    // At the device's scale, where its parts are copied as they are.
    const auto drawBoxShadow = [&] {
        const double s = deviceScale(p);
        const ShadowLook look = shadowLook(layer, s);
        const ui::Rect b = v.bounds();
        const ShadowPicture& sh =
            shadowCache().get(v, {look, s, b.size}, nullptr, [&] { return shadowOfBox(b.size, s, look); });
        const QRectF box = ::ui::detail::qrect(b);
        drawShadow(p, sh, layer, {b.x(), b.y()}, s, look.margin, alpha >= 1 ? &box : nullptr);
    };
    if (!asPicture && (!shadow || boxShadow)) {
        p.save();
        p.setOpacity(p.opacity() * alpha);
        if (boxShadow)
            drawBoxShadow();
        paintBody(p, v);
        p.restore();
        return;
    }
    QRectF extent = subtreeExtent(v);
    if (extent.isEmpty())
        return;
    const double s = std::clamp(deviceScale(p) / own, 0.05, 8.0);
    const QImage picture = subtreePicture(p, v, extent, s, asPicture);
    QRectF target(extent.x(), extent.y(), picture.width() / s, picture.height() / s);
    p.save();
    p.setOpacity(p.opacity() * alpha);
    if (boxShadow) {
        drawBoxShadow();
    } else if (shadow) {
        const ShadowLook look = shadowLook(layer, s);
        const ShadowPicture& sh = shadowCache().get(v, {look, s, {extent.width(), extent.height()}}, &picture,
                                                    [&] { return ShadowPicture(shadowOfPicture(picture, look)); });
        drawShadow(p, sh, layer, target.topLeft(), s, look.margin);
    }
    if (!drawAtDevicePixels(p, picture, target))
        p.drawImage(target, picture);
    p.restore();
}

std::vector<std::shared_ptr<ui::Window>> shownWindows()
{
    auto& app = ui::Application::shared();
    const auto& all = app.windows();
    auto key = app.keyWindow();
    auto from = all.begin();
    if (key) {
        auto it = std::find(all.begin(), all.end(), key);
        if (it != all.end())
            from = it;
    }
    std::vector<std::shared_ptr<ui::Window>> out;
    for (auto it = from; it != all.end(); ++it)
        if (!(*it)->isHidden())
            out.push_back(*it);
    return out;
}

void paintScreen(QPainter& p)
{
    const auto start = std::chrono::steady_clock::now();
    struct Took {
        std::chrono::steady_clock::time_point start;
        ~Took() { frameTook(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()); }
    } took{start};
    auto& app = ui::Application::shared();
    app.layoutWindows();
    const Rect screen = ui::Screen::main().bounds();
    const auto windows = shownWindows();
    // The black ground shows only where no window covers the screen.
    const QRectF whole = ::ui::detail::qrect(screen);
    if (std::none_of(windows.begin(), windows.end(), [&](const auto& w) { return coversWhole(*w, whole); }))
        ::ui::detail::fillRect(p, whole, Qt::black);
    for (const auto& w : windows)
        paintSubtree(p, *w);
    auto& keyboard = ui::Keyboard::shared();
    if (keyboard.isVisible())
        paintKeyboard(p, keyboard.frame());
    if (!app.isStatusBarHidden())
        paintStatusBar(p, screen);
}

} // namespace render::detail
