#include "platform/render/internal/Painter.h"

#include "platform/render/internal/ViewPainters.h"

#include "platform/ui/Application.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/QtBridge.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace render::detail {

using ui::Rect;
using ui::View;

namespace {

// Maps a view's bounds coordinates to its superview's: the bounds origin and
// half size are taken off, the transform applied about the centre, then the
// centre added (Qt multiplies row vectors left to right, as the phone does).
QTransform childTransform(const View& v)
{
    const Rect b = v.bounds();
    const ui::Point c = v.center();
    const ui::Transform& t = v.transform();
    QTransform pre = QTransform::fromTranslate(-b.x() - b.width() / 2, -b.y() - b.height() / 2);
    QTransform post = QTransform::fromTranslate(c.x, c.y);
    if (t.isIdentity())
        return pre * post;
    return pre * QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty) * post;
}

bool isShown(const View& v) { return !v.isHidden() && v.alpha() > 0; }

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

// Where the subtree draws, in the view's bounds coordinates.
QRectF subtreeExtent(const View& v)
{
    QRectF ext = ::ui::detail::qrect(v.bounds());
    if (v.clipsToBounds())
        return ext;
    for (const auto& sub : v.subviews()) {
        if (!isShown(*sub))
            continue;
        ext |= childTransform(*sub).mapRect(subtreeExtent(*sub));
    }
    return ext;
}

// Three box passes approximate the gaussian blur of a layer's shadow.
void blurAlpha(std::vector<float>& a, int w, int h, double sigma)
{
    if (sigma < 0.5)
        return;
    int r = std::max(1, static_cast<int>(std::lround(std::sqrt(4 * sigma * sigma / 3 + 0.25) - 0.5)));
    std::vector<float> tmp(a.size());
    auto pass = [&](bool horizontal) {
        int outer = horizontal ? h : w, inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            auto at = [&](int i) -> float& { return horizontal ? a[static_cast<std::size_t>(o * w + i)] : a[static_cast<std::size_t>(i * w + o)]; };
            auto out = [&](int i) -> float& { return horizontal ? tmp[static_cast<std::size_t>(o * w + i)] : tmp[static_cast<std::size_t>(i * w + o)]; };
            double sum = 0;
            for (int i = -r; i <= r; ++i)
                if (i >= 0 && i < inner)
                    sum += at(i);
            for (int i = 0; i < inner; ++i) {
                out(i) = static_cast<float>(sum / (2 * r + 1));
                int add = i + r + 1, drop = i - r;
                if (add < inner)
                    sum += at(add);
                if (drop >= 0)
                    sum -= at(drop);
            }
        }
        a.swap(tmp);
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

// The layer's shape in the shadow's colour, blurred, with `margin` pixels around.
QImage shadowImage(const QImage& layer, const QColor& color, double blurPixels, int margin)
{
    int w = layer.width() + 2 * margin, h = layer.height() + 2 * margin;
    std::vector<float> alpha(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.f);
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        for (int x = 0; x < layer.width(); ++x)
            alpha[static_cast<std::size_t>((y + margin) * w + x + margin)] = static_cast<float>(qAlpha(row[x])) / 255.f;
    }
    blurAlpha(alpha, w, h, blurPixels / 2);
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    const double ca = color.alphaF();
    for (int y = 0; y < h; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double a = std::clamp(alpha[static_cast<std::size_t>(y * w + x)] * ca, 0.0, 1.0);
            row[x] = qRgba(static_cast<int>(std::lround(color.red() * a)), static_cast<int>(std::lround(color.green() * a)),
                           static_cast<int>(std::lround(color.blue() * a)), static_cast<int>(std::lround(255 * a)));
        }
    }
    return out;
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

// Background, content, subviews and border, in the view's bounds coordinates.
void paintBody(QPainter& p, View& v)
{
    const QRectF qb = ::ui::detail::qrect(v.bounds());
    const ui::Layer& layer = v.layer();
    const double radius = std::max(0.0, layer.cornerRadius);
    const ui::Color bg = v.backgroundColor();
    if (!bg.isClear()) {
        if (radius > 0)
            p.fillPath(roundedPath(qb, radius), ::ui::detail::qcolor(bg));
        else
            p.fillRect(qb, ::ui::detail::qcolor(bg));
    }
    p.save();
    if (layer.masksToBounds) {
        if (radius > 0)
            p.setClipPath(roundedPath(qb, radius), Qt::IntersectClip);
        else
            p.setClipRect(qb, Qt::IntersectClip);
    }
    paintContent(p, v);
    auto subviews = v.subviews(); // a draw hook may change the tree
    for (const auto& sub : subviews)
        paintSubtree(p, *sub);
    paintViewOverlay(p, v);
    p.restore();
    if (layer.borderWidth > 0 && !layer.borderColor.isClear()) {
        const double w = layer.borderWidth;
        QRectF inner = qb.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        QPen pen(::ui::detail::qcolor(layer.borderColor), w);
        pen.setJoinStyle(Qt::MiterJoin);
        p.save();
        p.setBrush(Qt::NoBrush);
        p.strokePath(roundedPath(inner, std::max(0.0, radius - w / 2)), pen);
        p.restore();
    }
}

} // namespace

QImage makeCanvas(ui::Size size, double scale, bool opaque)
{
    int w = std::max(1, static_cast<int>(std::ceil(size.width * scale - 1e-6)));
    int h = std::max(1, static_cast<int>(std::ceil(size.height * scale - 1e-6)));
    QImage img(w, h, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    img.setDotsPerMeterX(2835); // 72 dpi: one font point is one unit, as measured
    img.setDotsPerMeterY(2835);
    img.fill(opaque ? Qt::black : Qt::transparent);
    return img;
}

void paintSubtree(QPainter& p, View& v)
{
    if (!isShown(v))
        return;
    p.save();
    p.setTransform(childTransform(v), true);
    paintInPlace(p, v);
    p.restore();
}

void paintInPlace(QPainter& p, View& v)
{
    if (!isShown(v))
        return;
    auto keep = v.weak_from_this().lock();
    const ui::Layer& layer = v.layer();
    const bool shadow = layer.shadowOpacity > 0 && !layer.shadowColor.isClear() && !layer.masksToBounds;
    const double alpha = std::min(1.0, v.alpha());
    // A translucent view with subviews fades as one picture, as on the phone.
    const bool group = shadow || (alpha < 1 && hasShownSubviews(v));
    if (!group) {
        p.save();
        p.setOpacity(p.opacity() * alpha);
        paintBody(p, v);
        p.restore();
        return;
    }
    QRectF extent = subtreeExtent(v);
    if (extent.isEmpty())
        return;
    const double s = deviceScale(p);
    QImage picture = makeCanvas({extent.width(), extent.height()}, s);
    {
        QPainter lp(&picture);
        lp.setRenderHints(p.renderHints());
        lp.scale(s, s);
        lp.translate(-extent.x(), -extent.y());
        paintBody(lp, v);
    }
    QRectF target(extent.x(), extent.y(), picture.width() / s, picture.height() / s);
    p.save();
    p.setOpacity(p.opacity() * alpha);
    if (shadow) {
        double blur = std::max(0.0, layer.shadowRadius) * s;
        int margin = static_cast<int>(std::ceil(blur * 1.5)) + 2;
        QColor color = ::ui::detail::qcolor(layer.shadowColor);
        color.setAlphaF(static_cast<float>(std::clamp(color.alphaF() * layer.shadowOpacity, 0.0, 1.0)));
        QImage sh = shadowImage(picture, color, blur, margin);
        QRectF st(target.x() - margin / s + layer.shadowOffset.width, target.y() - margin / s + layer.shadowOffset.height,
                  sh.width() / s, sh.height() / s);
        p.drawImage(st, sh);
    }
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
    auto& app = ui::Application::shared();
    app.layoutWindows();
    const Rect screen = ui::Screen::main().bounds();
    p.fillRect(::ui::detail::qrect(screen), Qt::black);
    for (const auto& w : shownWindows())
        paintSubtree(p, *w);
    auto& keyboard = ui::Keyboard::shared();
    if (keyboard.isVisible())
        paintKeyboard(p, keyboard.frame());
    if (!app.isStatusBarHidden())
        paintStatusBar(p, screen);
}

} // namespace render::detail
