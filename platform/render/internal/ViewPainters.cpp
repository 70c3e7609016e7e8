#include "platform/render/internal/ViewPainters.h"

#include "platform/render/internal/FadePictures.h"
#include "platform/render/internal/LaterWork.h"
#include "platform/render/internal/Painter.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/internal/Pages.h"
#include "platform/ui/internal/PixelMemory.h"
#include "platform/ui/internal/QtBridge.h"
#include "platform/ui/internal/ViewLifetime.h"

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace render::detail {

using ui::Rect;

namespace {

enum class ImageLook { Plain, Darker, Lighter };

void drawImageWithLook(QPainter& p, const ui::Image& image, const Rect& rect, ImageLook look)
{
    if (look == ImageLook::Plain) {
        drawImage(p, image, rect);
        return;
    }
    if (look == ImageLook::Lighter) {
        p.save();
        p.setOpacity(p.opacity() * 0.5);
        drawImage(p, image, rect);
        p.restore();
        return;
    }
    // Darker: the image's own pixels with black over them, at the device's resolution.
    double s = std::max(std::hypot(p.worldTransform().m11(), p.worldTransform().m12()), 0.05);
    QImage tmp = makeCanvas(rect.size, s);
    {
        QPainter tp(&tmp);
        tp.setRenderHint(QPainter::SmoothPixmapTransform);
        tp.scale(s, s);
        drawImage(tp, image, {0, 0, rect.width(), rect.height()});
        tp.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        tp.fillRect(QRectF(0, 0, rect.width(), rect.height()), QColor(0, 0, 0, 90));
    }
    const QRectF target(rect.x(), rect.y(), tmp.width() / s, tmp.height() / s);
    if (!drawAtDevicePixels(p, tmp, target))
        p.drawImage(target, tmp);
}

// How a button's state changes the look of its images and title.
struct ButtonLook {
    ImageLook image = ImageLook::Plain;
    ImageLook background = ImageLook::Plain;
    double titleOpacity = 1;
};

ButtonLook lookOf(const ui::Button& b)
{
    ButtonLook look;
    const bool system = b.buttonType() == ui::ButtonType::System;
    if (b.isHighlighted()) {
        if (system) {
            look.titleOpacity = 0.2;
            look.image = ImageLook::Lighter;
        } else if (b.adjustsImageWhenHighlighted()) {
            // Only where the highlighted state has no picture of its own.
            if (b.image(ui::ControlState::Highlighted) == b.image(ui::ControlState::Normal))
                look.image = ImageLook::Darker;
            if (b.backgroundImage(ui::ControlState::Highlighted) == b.backgroundImage(ui::ControlState::Normal))
                look.background = ImageLook::Darker;
        }
    }
    if (!b.isEnabled()) {
        if (system)
            look.titleOpacity = 0.35;
        if (b.adjustsImageWhenDisabled()) {
            if (b.image(ui::ControlState::Disabled) == b.image(ui::ControlState::Normal))
                look.image = ImageLook::Lighter;
            if (b.backgroundImage(ui::ControlState::Disabled) == b.backgroundImage(ui::ControlState::Normal))
                look.background = ImageLook::Lighter;
        }
    }
    return look;
}

// The button whose title label or image view `v` is, if any.
ui::Button* owningButton(const ui::View& v)
{
    auto* b = dynamic_cast<ui::Button*>(v.superviewPointer());
    if (!b)
        return nullptr;
    for (const auto& sub : b->subviews()) {
        if (sub.get() != &v)
            continue;
        // The accessors create what is missing: ask only when a title or image exists.
        bool hasTitle = b->currentTitle().has_value() || b->currentAttributedTitle().has_value();
        if (hasTitle && dynamic_cast<const ui::Label*>(&v) && b->titleLabel().get() == &v)
            return b;
        if (b->currentImage() && dynamic_cast<const ui::ImageView*>(&v) && b->imageView().get() == &v)
            return b;
    }
    return nullptr;
}

ui::AttributedString withScaledFonts(const ui::AttributedString& text, const ui::Font& base, double k)
{
    ui::AttributedString out = text;
    for (const auto& run : text.runs()) {
        ui::Font f = run.attributes.font.value_or(base);
        out.addFont(run.range, f.withSize(f.pointSize() * k));
    }
    return out;
}

ui::TextAlignment leftForNatural(ui::TextAlignment a)
{
    return (a == ui::TextAlignment::Natural || a == ui::TextAlignment::Justified) ? ui::TextAlignment::Left : a;
}

ui::AttributedString recoloured(const ui::AttributedString& text, const ui::Color& color)
{
    ui::AttributedString out = text;
    out.addForegroundColor({0, text.length()}, color);
    return out;
}

// The smallest rectangle holding every pixel of `picture` within `area`
// that is not clear.
QRect inkOf(const QImage& picture, const QRect& area)
{
    int top = area.bottom() + 1, bottom = -1, left = area.right() + 1, right = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        int x = area.left();
        while (x <= area.right() && row[x] == 0)
            ++x;
        if (x > area.right())
            continue;
        int last = area.right();
        while (row[last] == 0)
            --last;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, x);
        right = std::max(right, last);
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Kept copies (of pictures drawn at a size, of label texts) are made after
// the frame that draws a thing a second time, between frames (see
// LaterWork.h): that frame draws it as the first one did, and no frame waits
// for a copy's memory to be filled. A large copy is made a band of rows a
// step, so no slice between frames waits for a whole one either.
// Rows of a band of a copy `width` pixels wide: about a millisecond's
// drawing of a picture resampled or of text.
int bandRows(int width)
{
    constexpr int kBandPixels = 1 << 16;
    return std::max(16, kBandPixels / std::max(1, width));
}

void clearRows(QImage& picture, int top, int rows)
{
    const auto bytes = static_cast<std::size_t>(picture.width()) * sizeof(QRgb);
    for (int y = top; y < top + rows; ++y)
        std::memset(picture.scanLine(y), 0, bytes);
}

// Copies rows [top, top + rows) of `part` of `from` to the same rows of `to`.
void copyRows(const QImage& from, const QRect& part, QImage& to, int top, int rows)
{
    const auto bytes = static_cast<std::size_t>(part.width()) * sizeof(QRgb);
    for (int y = top; y < top + rows; ++y)
        std::memcpy(to.scanLine(y), from.constScanLine(part.top() + y) + part.left() * sizeof(QRgb), bytes);
}

// `part` of `picture`, on kept memory.
QImage copyOf(const QImage& picture, const QRect& part)
{
    QImage out = ::ui::detail::takePixels(part.size(), picture.format());
    if (out.isNull())
        return picture.copy(part);
    copyRows(picture, part, out, 0, part.height());
    return out;
}

// The bitmap label texts are drawn in before they go on the frame, kept at
// the largest size asked for within a bound: drawing the texts of a screen
// just reached then clears pages already in place instead of faulting in
// fresh ones for every label.
class TextCanvas {
public:
    // A bitmap whose part (0, 0, `pixels`) is clear: the kept one, or a
    // fresh one for a text larger than it may grow.
    QImage& take(QSize pixels)
    {
        fresh_ = QImage();
        if (kept_.width() < pixels.width() || kept_.height() < pixels.height()) {
            QSize size = kept_.size().expandedTo(pixels);
            if (size.width() * size.height() > kMaxKeptPixels)
                size = pixels;
            if (size.width() * size.height() > kMaxKeptPixels) {
                fresh_ = make(pixels);
                fresh_.fill(Qt::transparent);
                return fresh_;
            }
            kept_ = make(size);
        }
        const auto bytes = static_cast<std::size_t>(pixels.width()) * sizeof(QRgb);
        for (int y = 0; y < pixels.height(); ++y)
            std::memset(kept_.scanLine(y), 0, bytes);
        return kept_;
    }

private:
    static constexpr int kMaxKeptPixels = 750 * 1334 / 4; // a quarter of a phone screen at 2x

    static QImage make(QSize pixels)
    {
        QImage canvas = ::ui::detail::imageWithPages(pixels.width(), pixels.height(), QImage::Format_ARGB32_Premultiplied);
        canvas.setDotsPerMeterX(2835); // 72 dpi, as text is measured
        canvas.setDotsPerMeterY(2835);
        return canvas;
    }

    QImage kept_;
    QImage fresh_;
};

// Laying text out and drawing it glyph by glyph are the dear parts of
// painting a label: each label's last layout (and its shadow's) is kept with
// what it was made from, and its text drawn at the device's pixels, and both
// are used again while that stays the same, until the label goes or
// others drawn later need the room.
class LabelLayouts {
public:
    struct Key {
        ui::AttributedString text;
        ui::Font font;
        ui::Size maxSize;
        ui::TextWrap wrap = ui::TextWrap::Word;
        int maxLines = 0;
        ui::Color color;
        ui::LineBreakMode mode = ui::LineBreakMode::WordWrap;
        ui::TextAlignment align = ui::TextAlignment::Natural;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // What a label keeps goes with the label.
    LabelLayouts()
    {
        ::ui::detail::setViewGoneHook([](const ui::View* v) {
            shared().forget(v);
            forgetFadePicture(v);
        });
    }
    ~LabelLayouts() { ::ui::detail::setViewGoneHook(nullptr); }
    LabelLayouts(const LabelLayouts&) = delete;
    LabelLayouts& operator=(const LabelLayouts&) = delete;

    static LabelLayouts& shared()
    {
        static LabelLayouts layouts;
        return layouts;
    }

    // Draws the label's text (or its shadow's) laid out from `key` in the
    // rectangle `place` gives for that layout.
    template <class Place>
    void draw(QPainter& p, const ui::View& v, bool shadow, const Key& key, Place&& place)
    {
        Entry& e = entry(v, shadow, key);
        const QRectF rect = place(e.box->result);
        // Under a plain scale the text is drawn once into a picture at the
        // device's pixels and that is copied onto the frame: one blend for
        // the label instead of one per glyph.
        const QTransform& m = p.worldTransform();
        if (m.type() > QTransform::TxScale || m.m11() <= 0 || m.m22() <= 0) {
            e.box->draw(p, rect);
            return;
        }
        const double margin = kMargin;
        const double height = std::max(rect.height(), e.box->result.size.height);
        const QRectF area(0, 0, rect.width() + 2 * margin, height + 2 * margin);
        const QSize pixels(static_cast<int>(std::ceil(area.width() * m.m11())),
                           static_cast<int>(std::ceil(area.height() * m.m22())));
        if (pixels.isEmpty() || pixels.width() * pixels.height() > kMaxPicturePixels) {
            e.box->draw(p, rect);
            return;
        }
        const QPointF at = m.map(rect.topLeft() - QPointF(margin, margin));
        if (e.pixels != pixels || e.pictureRect != rect.size()) {
            // A picture is kept once the text is drawn at a size a second
            // time (a label shown, not one passing through sizes), made
            // after that frame: until then each frame draws the text itself.
            const bool again = e.askedPixels == pixels && e.askedRect == rect.size();
            e.askedPixels = pixels;
            e.askedRect = rect.size();
            if (!e.picture.isNull() || !e.pixels.isEmpty()) {
                e.picture = {};
                e.pixels = {};
                account(e);
            }
            if (again) {
                auto copy = std::make_shared<TextCopy>();
                copy->text = {{&v, shadow}, pixels, rect.size(), m.m11(), m.m22(), p.renderHints()};
                copy->layout = e.layout;
                doLater(reinterpret_cast<const char*>(&v) + shadow, pixels,
                        [copy] { return shared().keepPictureStep(*copy); });
            }
            // Clear pixels leave the frame as it is: the same pixels as the
            // inked part alone.
            drawPartOnDevicePixels(p, drawText(e, {{&v, shadow}, pixels, rect.size(), m.m11(), m.m22(), p.renderHints()}),
                                   at, QRect(QPoint(0, 0), pixels));
            return;
        }
        if (!e.picture.isNull())
            drawOnDevicePixels(p, e.picture, at + QPointF(e.ink.topLeft()));
    }

    KeptLabelTexts kept() const { return {entries_.size(), bytes_}; }

private:
    // Texts larger than a screen are drawn glyph by glyph.
    static constexpr int kMaxPicturePixels = 1242 * 2208 / 2;
    // A rough cost of a layout per character of its text (glyphs, their
    // places, the runs), beside the text kept to compare with.
    static constexpr std::size_t kLayoutBytesPerCharacter = 64;

    using Owner = std::pair<const ui::View*, bool>; // the label, and whether for its shadow
    // A text as drawn at the device's pixels.
    struct Text {
        Owner owner;
        QSize pixels;       // of the whole, margins included
        QSizeF rect;        // the text rectangle
        double sx = 1, sy = 1; // the device's scale
        QPainter::RenderHints hints;
    };
    // Room around the text for glyphs that reach past its lines.
    static constexpr double kMargin = 4;
    struct Entry {
        Key key;
        std::unique_ptr<::ui::detail::TextLayoutBox> box;
        QImage picture;     // the text drawn at the device's pixels, its inked part
        QRect ink;          // where that part lies in the whole
        QSize pixels;       // the size of the whole
        QSizeF pictureRect; // the text rectangle it was drawn for
        QSize askedPixels;  // the size it was last drawn at without a picture kept
        QSizeF askedRect;
        std::size_t bytes = 0;            // what it counts against the bound
        std::list<Owner>::iterator drawn; // its place in drawnOrder_
        std::uint64_t layout = 0;         // which layout `box` is
    };
    // A text's picture being made between frames.
    struct TextCopy {
        Text text;
        std::uint64_t layout = 0; // of the entry it is made for
        QImage canvas;            // a text taller than a band is drawn on one of its own
        int row = 0;              // the rows above it are drawn
        QRect ink;
        QImage picture;
        int copied = 0; // rows of the ink copied
    };

    Entry& entry(const ui::View& v, bool shadow, const Key& key)
    {
        auto [it, added] = entries_.try_emplace({&v, shadow});
        Entry& e = it->second;
        if (added)
            e.drawn = drawnOrder_.insert(drawnOrder_.begin(), it->first);
        else
            drawnOrder_.splice(drawnOrder_.begin(), drawnOrder_, e.drawn);
        if (!e.box || !(e.key == key)) {
            ui::TextLayoutOptions o;
            o.maxSize = key.maxSize;
            o.wrap = key.wrap;
            o.maxLines = key.maxLines;
            e.box = ::ui::detail::buildTextLayout(key.text, key.font, o, key.color, key.mode, key.align);
            e.layout = ++layouts_;
            e.key = key;
            e.picture = {};
            e.pixels = {};
            e.askedPixels = {};
            account(e);
        }
        return e;
    }

    // Counts `e`, the one drawn last, at its present size, and drops the
    // least recently drawn others while the whole is past the bound.
    void account(Entry& e)
    {
        bytes_ -= e.bytes;
        e.bytes = sizeof(Entry) + static_cast<std::size_t>(e.picture.sizeInBytes()) +
                  static_cast<std::size_t>(e.key.text.length()) * kLayoutBytesPerCharacter;
        bytes_ += e.bytes;
        while (bytes_ > kMaxKeptLabelTextBytes && drawnOrder_.size() > 1)
            drop(entries_.find(drawnOrder_.back()));
    }

    void forget(const ui::View* v)
    {
        if (entries_.empty())
            return;
        for (bool shadow : {false, true})
            if (auto it = entries_.find({v, shadow}); it != entries_.end())
                drop(it);
    }

    struct Hash {
        std::size_t operator()(const Owner& k) const
        {
            return std::hash<const void*>()(k.first) ^ static_cast<std::size_t>(k.second);
        }
    };
    using Entries = std::unordered_map<Owner, Entry, Hash>;

    void drop(Entries::iterator it)
    {
        bytes_ -= it->second.bytes;
        drawnOrder_.erase(it->second.drawn);
        entries_.erase(it);
    }

    // The text of `e` drawn on the shared canvas, whose part (0, 0, pixels) it fills.
    QImage& drawText(Entry& e, const Text& t)
    {
        QImage& canvas = canvas_.take(t.pixels);
        QPainter pp(&canvas);
        pp.setClipRect(QRect(QPoint(0, 0), t.pixels));
        pp.setRenderHints(t.hints);
        pp.scale(t.sx, t.sy);
        e.box->draw(pp, QRectF(kMargin, kMargin, t.rect.width(), t.rect.height()));
        return canvas;
    }

    // A step of keeping the picture of a text still shown as it was when it
    // was drawn a second time; true once done. Only the part with ink is
    // kept: each frame blends it whole.
    bool keepPictureStep(TextCopy& c)
    {
        const Text& t = c.text;
        auto it = entries_.find(t.owner);
        if (it == entries_.end())
            return true;
        Entry& e = it->second;
        if (e.layout != c.layout || e.askedPixels != t.pixels || e.askedRect != t.rect ||
            (e.pixels == t.pixels && e.pictureRect == t.rect))
            return true;
        const int band = bandRows(t.pixels.width());
        if (t.pixels.height() <= band) {
            const QImage& canvas = drawText(e, t);
            const QRect ink = inkOf(canvas, QRect(QPoint(0, 0), t.pixels));
            keep(e, t, ink.isEmpty() ? QImage() : copyOf(canvas, ink), ink);
            return true;
        }
        if (c.row < t.pixels.height()) {
            if (c.canvas.isNull()) {
                c.canvas = ::ui::detail::takePixels(t.pixels, QImage::Format_ARGB32_Premultiplied);
                if (c.canvas.isNull())
                    return true;
                c.canvas.setDotsPerMeterX(2835); // 72 dpi, as text is measured
                c.canvas.setDotsPerMeterY(2835);
            }
            const QRect rows(0, c.row, t.pixels.width(), std::min(band, t.pixels.height() - c.row));
            clearRows(c.canvas, rows.top(), rows.height());
            {
                QPainter pp(&c.canvas);
                pp.setClipRect(rows);
                pp.setRenderHints(t.hints);
                pp.scale(t.sx, t.sy);
                e.box->draw(pp, QRectF(kMargin, kMargin, t.rect.width(), t.rect.height()));
            }
            c.ink |= inkOf(c.canvas, rows);
            c.row += rows.height();
            return false;
        }
        if (c.ink.isEmpty()) {
            keep(e, t, QImage(), c.ink);
            return true;
        }
        if (c.picture.isNull()) {
            c.picture = ::ui::detail::takePixels(c.ink.size(), c.canvas.format());
            if (c.picture.isNull())
                return true;
        }
        const int rows = std::min(bandRows(c.ink.width()), c.ink.height() - c.copied);
        copyRows(c.canvas, c.ink, c.picture, c.copied, rows);
        c.copied += rows;
        if (c.copied < c.ink.height())
            return false;
        keep(e, t, std::move(c.picture), c.ink);
        return true;
    }

    void keep(Entry& e, const Text& t, QImage picture, const QRect& ink)
    {
        e.ink = ink;
        e.picture = std::move(picture);
        e.pixels = t.pixels;
        e.pictureRect = t.rect;
        account(e);
    }

    TextCanvas canvas_;
    Entries entries_;
    std::list<Owner> drawnOrder_; // the most recently drawn first
    std::size_t bytes_ = 0;
    std::uint64_t layouts_ = 0;
};

LabelLayouts& labelLayouts() { return LabelLayouts::shared(); }

void paintLabel(QPainter& p, ui::Label& l)
{
    if (l.text().empty())
        return;
    const Rect b = l.bounds();
    ui::AttributedString text = l.displayedText();
    ui::Font font = l.font();
    ui::TextLayoutOptions o = l.layoutOptions(b.size);
    bool scaled = false;
    if (l.numberOfLines() == 1) {
        o.maxSize.width = b.width(); // for the ellipsis; one line never wraps
        if (l.adjustsFontSizeToFitWidth() && l.minimumScaleFactor() > 0) {
            double natural = ui::layoutText(text, font, l.layoutOptions(b.size)).size.width;
            if (natural > b.width() && natural > 0) {
                double k = std::max(l.minimumScaleFactor(), b.width() / natural);
                text = withScaledFonts(text, font, k);
                font = font.withSize(font.pointSize() * k);
                scaled = true;
            }
        }
    }
    ui::TextAlignment align = leftForNatural(l.textAlignment());
    auto key = [&](ui::AttributedString shown, ui::Color color) {
        return LabelLayouts::Key{std::move(shown), font, o.maxSize, o.wrap, o.maxLines, color, l.lineBreakMode(), align};
    };
    // Where the text goes, from the layout it is drawn from. A line is as high
    // whatever its width, so a label of one line is placed by that layout as
    // textRectForBounds would place it, without measuring again.
    std::optional<QRectF> measured;
    auto place = [&](const ui::TextLayoutResult& laid) {
        if (l.numberOfLines() == 1 && !scaled) {
            const double h = std::min(laid.size.height, b.height());
            return QRectF(b.x(), b.y() + (b.height() - h) / 2, b.width(), h);
        }
        if (!measured) {
            const ui::Rect tr = l.textRectForBounds(b, l.numberOfLines());
            measured = QRectF(b.x(), tr.y(), b.width(), tr.height());
        }
        return *measured;
    };

    p.save();
    if (auto* button = owningButton(l))
        p.setOpacity(p.opacity() * lookOf(*button).titleOpacity);
    if (!l.isEnabled())
        p.setOpacity(p.opacity() * 0.45);
    // The shadow's text differs in colour only: its layout places it as the
    // text's would.
    if (auto shadow = l.shadowColor(); shadow && !shadow->isClear())
        labelLayouts().draw(p, l, true, key(recoloured(text, *shadow), *shadow), [&](const ui::TextLayoutResult& laid) {
            return place(laid).translated(l.shadowOffset().width, l.shadowOffset().height);
        });
    labelLayouts().draw(p, l, false, key(std::move(text), l.textColor()), place);
    p.restore();
}

void paintImageView(QPainter& p, ui::ImageView& v)
{
    ui::Image image = v.displayedImage();
    if (!image)
        return;
    Rect r = ui::contentRect(v.contentMode(), image.size(), v.bounds());
    ImageLook look = ImageLook::Plain;
    if (auto* button = owningButton(v))
        look = lookOf(*button).image;
    drawImageWithLook(p, image, r, look);
}

void paintButton(QPainter& p, ui::Button& b)
{
    ButtonLook look = lookOf(b);
    if (ui::Image bg = b.currentBackgroundImage())
        drawImageWithLook(p, bg, b.backgroundRectForBounds(b.bounds()), look.background);
    if (b.showsTouchWhenHighlighted() && b.isHighlighted()) {
        // The soft white glow at the centre.
        Rect bounds = b.bounds();
        QPointF c(bounds.midX(), bounds.midY());
        QRadialGradient g(c, 20);
        g.setColorAt(0, QColor(255, 255, 255, 220));
        g.setColorAt(1, QColor(255, 255, 255, 0));
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, 20, 20);
        p.restore();
    }
}

void paintCaret(QPainter& p, const ui::View& v, double x, double y, double height)
{
    p.fillRect(QRectF(x, y, 2, height), ::ui::detail::qcolor(v.tintColor()));
}

void paintTextField(QPainter& p, ui::TextField& f)
{
    const Rect b = f.bounds();
    const Rect border = f.borderRectForBounds(b);
    switch (f.borderStyle()) {
    case ui::TextBorderStyle::None:
    case ui::TextBorderStyle::Line:
    case ui::TextBorderStyle::Bezel:
        if (f.background())
            drawImage(p, f.background(), border);
        break;
    case ui::TextBorderStyle::RoundedRect:
        break;
    }
    p.save();
    switch (f.borderStyle()) {
    case ui::TextBorderStyle::None:
        break;
    case ui::TextBorderStyle::Line:
    case ui::TextBorderStyle::Bezel:
        p.setPen(QPen(f.borderStyle() == ui::TextBorderStyle::Line ? QColor(Qt::black) : QColor(150, 150, 150), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(::ui::detail::qrect(border.insetBy(0.5, 0.5)));
        break;
    case ui::TextBorderStyle::RoundedRect:
        if (f.backgroundColor().isClear())
            p.setBrush(Qt::white);
        else
            p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(204, 204, 204), 0.5));
        p.drawRoundedRect(::ui::detail::qrect(border.insetBy(0.25, 0.25)), 5, 5);
        break;
    }
    p.restore();

    const bool editing = f.isFirstResponder();
    const double lineHeight = f.font().lineHeight();
    Rect area = editing ? f.editingRectForBounds(b) : f.textRectForBounds(b);
    auto lineRectIn = [&](const Rect& r) {
        double y = r.y() + (r.height() - lineHeight) / 2;
        if (f.contentVerticalAlignment() == ui::ContentVerticalAlignment::Top)
            y = r.y();
        else if (f.contentVerticalAlignment() == ui::ContentVerticalAlignment::Bottom)
            y = r.maxY() - lineHeight;
        return Rect{r.x(), y, r.width(), lineHeight};
    };
    p.save();
    clipToRect(p, ::ui::detail::qrect(area.insetBy(0, -2)));
    if (f.text().empty()) {
        if (f.placeholder() || f.attributedPlaceholder()) {
            auto context = ::ui::detail::makeGraphicsContext(p);
            f.drawPlaceholderInRect(*context, lineRectIn(f.placeholderRectForBounds(b)));
        }
        if (editing)
            paintCaret(p, f, area.x(), lineRectIn(area).y(), lineHeight);
        p.restore();
        return;
    }
    ui::TextAttributes attrs;
    attrs.font = f.font();
    attrs.foregroundColor = f.textColor();
    ui::AttributedString text(f.displayedText(), attrs);
    ui::TextLayoutOptions o;
    o.wrap = ui::TextWrap::None;
    o.maxLines = 1;
    double width = ui::layoutText(text, f.font(), o).size.width;
    Rect line = lineRectIn(area);
    ui::TextAlignment align = leftForNatural(f.textAlignment());
    // While editing, a text longer than the field shows its end, where the caret is.
    if (editing && width + 2 > line.width())
        align = ui::TextAlignment::Right, line.size.width -= 2;
    auto box = ::ui::detail::buildTextLayout(text, f.font(), o, f.textColor(), ui::LineBreakMode::Clip, align);
    box->draw(p, ::ui::detail::qrect(line));
    if (editing) {
        double shown = std::min(width, line.width());
        double x = align == ui::TextAlignment::Center  ? line.x() + (line.width() + shown) / 2
                   : align == ui::TextAlignment::Right ? line.maxX()
                                                       : line.x() + shown;
        paintCaret(p, f, x, line.y(), lineHeight);
    }
    p.restore();
}

void paintTextView(QPainter& p, ui::TextView& t)
{
    Rect r = t.textRect().offsetBy(-t.contentOffset().x, -t.contentOffset().y);
    p.save();
    clipToRect(p, ::ui::detail::qrect(t.bounds()));
    ui::TextLayoutOptions o;
    o.maxSize = {r.width(), ui::kUnboundedSize};
    o.wrap = ui::TextWrap::Word;
    auto box = ::ui::detail::buildTextLayout(t.displayedText(), t.font(), o, t.textColor(), ui::LineBreakMode::WordWrap,
                                             leftForNatural(t.textAlignment()));
    box->draw(p, QRectF(r.x(), r.y(), r.width(), std::max(r.height(), box->result.size.height)));
    if (t.isFirstResponder()) {
        // The caret after the last character.
        ui::AttributedString text = t.displayedText();
        if (text.empty()) {
            paintCaret(p, t, r.x(), r.y(), t.font().lineHeight());
        } else {
            auto lines = ui::layoutText(text, t.font(), o);
            std::string lastLine = text.string();
            if (auto nl = lastLine.rfind('\n'); nl != std::string::npos)
                lastLine = lastLine.substr(nl + 1);
            // The last line's width is what the last line of a wrapped layout takes.
            double lh = t.font().lineHeight();
            double w = std::fmod(ui::measureText(lastLine, t.font()).width, std::max(1.0, r.width()));
            paintCaret(p, t, r.x() + std::min(w, r.width() - 2), r.y() + lines.size.height - lh, lh);
        }
    }
    p.restore();
}

void paintSwitch(QPainter& p, ui::Switch& s)
{
    const Rect b = s.bounds();
    const double h = std::min(b.height(), 31.0), w = std::min(b.width(), 51.0);
    QRectF track(b.x() + (b.width() - w) / 2, b.y() + (b.height() - h) / 2, w, h);
    const double radius = h / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (!s.isEnabled())
        p.setOpacity(p.opacity() * 0.5);
    if (s.isOn()) {
        p.setPen(Qt::NoPen);
        p.setBrush(::ui::detail::qcolor(s.onTintColor().value_or(ui::Color::rgb(76, 217, 100))));
        p.drawRoundedRect(track, radius, radius);
    } else {
        p.setPen(QPen(QColor(229, 229, 229), 1.5));
        p.setBrush(Qt::white);
        p.drawRoundedRect(track.adjusted(0.75, 0.75, -0.75, -0.75), radius - 0.75, radius - 0.75);
    }
    const double d = h - 2;
    QRectF thumb(s.isOn() ? track.right() - 1 - d : track.left() + 1, track.top() + 1, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(thumb.translated(0, 1.5));
    p.setBrush(::ui::detail::qcolor(s.thumbTintColor().value_or(ui::Color::white())));
    p.setPen(QPen(QColor(0, 0, 0, 25), 0.5));
    p.drawEllipse(thumb);
    p.restore();
}

constexpr int kSpokes = 12;

// The lit spoke goes round once a second, on the run loop's clock.
int litSpoke(const ui::ActivityIndicatorView& a)
{
    if (!a.isAnimating())
        return 0;
    auto& loop = fnd::RunLoop::main();
    const double step = std::floor(loop.now() * kSpokes);
    loop.requestFrameAt((step + 1) / kSpokes);
    return static_cast<int>(std::fmod(step, kSpokes));
}

void paintActivityIndicator(QPainter& p, ui::ActivityIndicatorView& a)
{
    const Rect b = a.bounds();
    const double size = std::min(b.width(), b.height());
    if (size <= 0)
        return;
    QPointF c(b.midX(), b.midY());
    const int lit = litSpoke(a);
    QColor color = ::ui::detail::qcolor(a.color());
    const double inner = size * 0.27, outer = size * 0.5, width = size * 0.09;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < kSpokes; ++i) {
        int age = (lit - i + kSpokes) % kSpokes;
        QColor spoke = color;
        spoke.setAlphaF(color.alphaF() * static_cast<float>(1.0 - 0.75 * age / (kSpokes - 1)));
        double angle = -M_PI / 2 + i * 2 * M_PI / kSpokes;
        p.setPen(QPen(spoke, width, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(std::cos(angle) * inner, std::sin(angle) * inner),
                   c + QPointF(std::cos(angle) * (outer - width / 2), std::sin(angle) * (outer - width / 2)));
    }
    p.restore();
}

void paintProgressView(QPainter& p, ui::ProgressView& v)
{
    const Rect b = v.bounds();
    Rect done{b.x(), b.y(), b.width() * std::clamp(v.progress(), 0.0, 1.0), b.height()};
    if (v.trackImage())
        drawImage(p, v.trackImage(), b);
    else
        p.fillRect(::ui::detail::qrect(b), ::ui::detail::qcolor(v.trackTintColor().value_or(ui::Color::rgb(183, 183, 183))));
    if (done.width() <= 0)
        return;
    if (v.progressImage())
        drawImage(p, v.progressImage(), done);
    else
        p.fillRect(::ui::detail::qrect(done), ::ui::detail::qcolor(v.progressTintColor().value_or(v.tintColor())));
}

void paintPageControl(QPainter& p, ui::PageControl& c)
{
    if (!c.shouldShowDots())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < c.numberOfPages(); ++i) {
        ui::Color color = i == c.currentPage() ? c.currentPageIndicatorTintColor().value_or(ui::Color::white())
                                               : c.pageIndicatorTintColor().value_or(ui::Color::white(1, 0.3));
        p.setBrush(::ui::detail::qcolor(color));
        p.drawEllipse(::ui::detail::qrect(c.dotRect(i)));
    }
    p.restore();
}

void paintSearchBar(QPainter& p, ui::SearchBar& s)
{
    if (s.backgroundView() && s.backgroundView()->image())
        return; // the background view paints it
    p.fillRect(::ui::detail::qrect(s.bounds()), ::ui::detail::qcolor(s.barTintColor().value_or(ui::Color::rgb(201, 201, 206))));
}

// Where a scroll bar sits along its track (from the track's start) and how
// long it is, for content of `content` points seen through `visible` at `offset`.
struct IndicatorSpan {
    double start;
    double length;
};

IndicatorSpan indicatorSpan(double track, double visible, double content, double offset)
{
    const double minLength = 36;
    double length = std::clamp(track * visible / content, std::min(minLength, track), track);
    double f = std::clamp(offset / std::max(1.0, content - visible), 0.0, 1.0);
    return {f * (track - length), length};
}

// The thin bars that show where the content is, while it moves.
void paintScrollIndicators(QPainter& p, ui::ScrollView& s)
{
    if (!s.isDragging() && !s.isDecelerating())
        return;
    const Rect b = s.bounds();
    const ui::Size content = s.contentSize();
    const ui::EdgeInsets in = s.scrollIndicatorInsets();
    const ui::Point offset = s.contentOffset();
    const double thickness = 2.5, edge = 3;
    const QColor ink(0, 0, 0, 90);
    if (s.showsVerticalScrollIndicator() && content.height > b.height()) {
        auto span = indicatorSpan(b.height() - in.top - in.bottom - 2 * edge, b.height(), content.height, offset.y);
        QRectF r(b.maxX() - in.right - edge - thickness, b.y() + in.top + edge + span.start, thickness, span.length);
        fillRounded(p, r, thickness / 2, ink);
    }
    if (s.showsHorizontalScrollIndicator() && content.width > b.width()) {
        auto span = indicatorSpan(b.width() - in.left - in.right - 2 * edge, b.width(), content.width, offset.x);
        QRectF r(b.x() + in.left + edge + span.start, b.maxY() - in.bottom - edge - thickness, span.length, thickness);
        fillRounded(p, r, thickness / 2, ink);
    }
}

} // namespace

KeptLabelTexts keptLabelTexts() { return labelLayouts().kept(); }

void watchViewsGoing() { labelLayouts(); }

void Signature::add(double value) { add(std::bit_cast<std::uint64_t>(value + 0.0)); }

void Signature::add(std::string_view text)
{
    add(static_cast<std::uint64_t>(text.size()));
    add(static_cast<std::uint64_t>(std::hash<std::string_view>()(text)));
}

namespace {

void addColor(Signature& s, const ui::Color& c)
{
    for (double d : {c.r, c.g, c.b, c.a})
        s.add(d);
}

template <typename T>
void addOptional(Signature& s, const std::optional<T>& value, auto add)
{
    s.add(std::uint64_t{value.has_value()});
    if (value)
        add(*value);
}

void addText(Signature& s, const ui::AttributedString& text)
{
    s.add(text.string());
    auto number = [&](auto n) { s.add(static_cast<std::uint64_t>(n)); };
    auto color = [&](const ui::Color& c) { addColor(s, c); };
    for (const auto& run : text.runs()) {
        const ui::TextAttributes& a = run.attributes;
        number(run.range.location);
        number(run.range.length);
        addOptional(s, a.font, [&](const ui::Font& f) { s.add(static_cast<const void*>(&f.data())); });
        addOptional(s, a.foregroundColor, color);
        addOptional(s, a.backgroundColor, color);
        addOptional(s, a.underline, number);
        addOptional(s, a.underlineColor, color);
        addOptional(s, a.strikethrough, number);
        addOptional(s, a.kern, [&](double k) { s.add(k); });
        addOptional(s, a.paragraph, [&](const ui::ParagraphStyle& ps) {
            number(ps.alignment);
            number(ps.lineBreakMode);
            for (double d : {ps.firstLineHeadIndent, ps.headIndent, ps.lineSpacing})
                s.add(d);
        });
    }
}

void addLook(Signature& s, const ButtonLook& look)
{
    s.add(static_cast<std::uint64_t>(look.image));
    s.add(static_cast<std::uint64_t>(look.background));
    s.add(look.titleOpacity);
}

void addImage(Signature& s, const ui::Image& image) { s.add(static_cast<const void*>(::ui::detail::imageData(image))); }

} // namespace

namespace {

// The classes whose content the painter draws, most derived first. Painting
// and signing both switch on it without a default, so a class added here
// cannot build until the signature says how it tells that content, or
// that it cannot (painted each frame).
enum class Content { None, Label, Image, TextField, Button, TextView, Switch, Spinner, Progress, PageControl, SearchBar };

Content contentOf(const ui::View& v)
{
    if (dynamic_cast<const ui::Label*>(&v))
        return Content::Label;
    if (dynamic_cast<const ui::ImageView*>(&v))
        return Content::Image;
    if (dynamic_cast<const ui::TextField*>(&v))
        return Content::TextField;
    if (dynamic_cast<const ui::Button*>(&v))
        return Content::Button;
    if (dynamic_cast<const ui::TextView*>(&v))
        return Content::TextView;
    if (dynamic_cast<const ui::Switch*>(&v))
        return Content::Switch;
    if (dynamic_cast<const ui::ActivityIndicatorView*>(&v))
        return Content::Spinner;
    if (dynamic_cast<const ui::ProgressView*>(&v))
        return Content::Progress;
    if (dynamic_cast<const ui::PageControl*>(&v))
        return Content::PageControl;
    if (dynamic_cast<const ui::SearchBar*>(&v))
        return Content::SearchBar;
    return Content::None;
}

} // namespace

bool signViewContent(ui::View& v, Signature& s)
{
    if (auto* scroll = dynamic_cast<ui::ScrollView*>(&v)) {
        const bool indicators = scroll->isDragging() || scroll->isDecelerating();
        s.add(std::uint64_t{indicators});
        if (indicators) {
            const ui::EdgeInsets in = scroll->scrollIndicatorInsets();
            for (double d : {scroll->contentSize().width, scroll->contentSize().height, scroll->contentOffset().x,
                             scroll->contentOffset().y, in.top, in.left, in.bottom, in.right})
                s.add(d);
            s.add(std::uint64_t{scroll->showsVerticalScrollIndicator()} * 2 + scroll->showsHorizontalScrollIndicator());
        }
    }
    switch (contentOf(v)) {
    case Content::None:
        return true;
    case Content::Label: {
        auto& label = static_cast<ui::Label&>(v);
        if (label.text().empty())
            return true;
        addText(s, label.displayedText());
        s.add(static_cast<const void*>(&label.font().data()));
        addColor(s, label.textColor());
        addOptional(s, label.shadowColor(), [&](const ui::Color& c) { addColor(s, c); });
        for (double d : {label.shadowOffset().width, label.shadowOffset().height, label.minimumScaleFactor(),
                         label.preferredMaxLayoutWidth()})
            s.add(d);
        for (auto n : {label.numberOfLines(), static_cast<int>(label.lineBreakMode()),
                       static_cast<int>(label.textAlignment()), int{label.adjustsFontSizeToFitWidth()},
                       int{label.isEnabled()}})
            s.add(static_cast<std::uint64_t>(n));
        if (auto* button = owningButton(label))
            addLook(s, lookOf(*button));
        return true;
    }
    case Content::Image: {
        auto& image = static_cast<ui::ImageView&>(v);
        addImage(s, image.displayedImage());
        s.add(static_cast<std::uint64_t>(image.contentMode()));
        if (auto* button = owningButton(image))
            addLook(s, lookOf(*button));
        return true;
    }
    case Content::Button: {
        auto& button = static_cast<ui::Button&>(v);
        addImage(s, button.currentBackgroundImage());
        const Rect r = button.backgroundRectForBounds(button.bounds());
        for (double d : {r.x(), r.y(), r.width(), r.height()})
            s.add(d);
        addLook(s, lookOf(button));
        s.add(std::uint64_t{button.showsTouchWhenHighlighted() && button.isHighlighted()});
        return true;
    }
    case Content::Spinner: {
        auto& spinner = static_cast<ui::ActivityIndicatorView&>(v);
        addColor(s, spinner.color());
        s.add(static_cast<std::uint64_t>(litSpoke(spinner)));
        return true;
    }
    case Content::TextField:
    case Content::TextView:
    case Content::Switch:
    case Content::Progress:
    case Content::PageControl:
    case Content::SearchBar:
        return false; // told apart by more than is signed here: painted each frame
    }
    return false;
}

bool paintsContent(const ui::View& v)
{
    return contentOf(v) != Content::None || dynamic_cast<const ui::ScrollView*>(&v);
}

void paintViewOverlay(QPainter& p, ui::View& v)
{
    if (auto* scroll = dynamic_cast<ui::ScrollView*>(&v))
        paintScrollIndicators(p, *scroll);
}

void paintViewContent(QPainter& p, ui::View& v)
{
    switch (contentOf(v)) {
    case Content::None:
        return;
    case Content::Label:
        return paintLabel(p, static_cast<ui::Label&>(v));
    case Content::Image:
        return paintImageView(p, static_cast<ui::ImageView&>(v));
    case Content::TextField:
        return paintTextField(p, static_cast<ui::TextField&>(v));
    case Content::Button:
        return paintButton(p, static_cast<ui::Button&>(v));
    case Content::TextView:
        return paintTextView(p, static_cast<ui::TextView&>(v));
    case Content::Switch:
        return paintSwitch(p, static_cast<ui::Switch&>(v));
    case Content::Spinner:
        return paintActivityIndicator(p, static_cast<ui::ActivityIndicatorView&>(v));
    case Content::Progress:
        return paintProgressView(p, static_cast<ui::ProgressView&>(v));
    case Content::PageControl:
        return paintPageControl(p, static_cast<ui::PageControl&>(v));
    case Content::SearchBar:
        return paintSearchBar(p, static_cast<ui::SearchBar&>(v));
    }
}

namespace {

// Tiled: corners keep their size, the edges and the middle repeat at the image's own size.
void drawTiled(QPainter& p, const ::ui::detail::ImageData& d, const ui::Rect& rect)
{
    const QImage& px = d.pixels;
    const double s = d.scale;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const auto& slice : ::ui::detail::nineSlices(d, ::ui::detail::qrect(rect.standardized()), p.worldTransform())) {
        const QRectF& dr2 = slice.target;
        const QRectF& sr2 = slice.source;
        if (sr2.width() < 1 || sr2.height() < 1)
            continue;
        if (slice.corner) {
            p.drawImage(dr2, px, sr2);
            continue;
        }
        QImage tile = px.copy(sr2.toAlignedRect());
        QBrush brush(tile);
        brush.setTransform(QTransform::fromScale(1 / s, 1 / s) * QTransform::fromTranslate(dr2.x(), dr2.y()));
        p.fillRect(dr2, brush);
    }
    p.restore();
}

// The image whole in `rect`: caps kept, tiled or stretched.
void drawWhole(QPainter& p, const ui::Image& image, const ui::Rect& rect)
{
    const auto& d = *::ui::detail::imageData(image);
    if (d.resizable && !d.capInsets.isZero() && d.resizingMode == ui::ImageResizingMode::Tile)
        drawTiled(p, d, rect);
    else
        ::ui::detail::drawImage(p, image, rect);
}

bool seesNothingThrough(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        if (!std::all_of(row, row + picture.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; }))
            return false;
    }
    return true;
}

// Copies larger than a screen are not kept.
constexpr int kMaxDrawnPixels = 1242 * 2208 / 2;
constexpr std::size_t kDrawnSizesKept = 8;

// The image drawn whole at `pixels`, made a band of rows a step on kept
// memory, and kept with the image once whole.
struct DrawnCopy {
    ui::Image image;
    QSize pixels;
    ui::Size points;
    QImage picture;
    int row = 0; // the rows above it are drawn
};

bool drawnCopyStep(DrawnCopy& c)
{
    auto& kept = ::ui::detail::imageData(c.image)->drawn.entries;
    if (std::any_of(kept.begin(), kept.end(), [&](const auto& e) { return e.first == c.pixels; }))
        return true;
    if (c.picture.isNull()) {
        c.picture = ::ui::detail::takePixels(c.pixels, QImage::Format_ARGB32_Premultiplied);
        if (c.picture.isNull())
            return true;
    }
    const int rows = std::min(bandRows(c.pixels.width()), c.pixels.height() - c.row);
    clearRows(c.picture, c.row, rows);
    {
        QPainter pp(&c.picture);
        pp.setClipRect(QRect(0, c.row, c.pixels.width(), rows));
        pp.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        pp.scale(c.pixels.width() / c.points.width, c.pixels.height() / c.points.height);
        drawWhole(pp, c.image, {0, 0, c.points.width, c.points.height});
    }
    c.row += rows;
    if (c.row < c.pixels.height())
        return false;
    // With no see-through pixel the same bytes read as opaque: Qt then copies
    // the picture's rows onto the frame instead of blending them.
    if (seesNothingThrough(c.picture))
        c.picture.reinterpretAsFormat(QImage::Format_RGB32);
    if (kept.size() >= kDrawnSizesKept)
        kept.erase(kept.begin());
    kept.emplace_back(c.pixels, std::move(c.picture));
    return true;
}

// The image drawn whole at `pixels`, made after the frame that asks for that
// size a second time (a picture shown at a size, not one passing through
// sizes while it moves); null until then.
const QImage* drawnAt(const ui::Image& image, QSize pixels, const ui::Size& points)
{
    const auto* data = ::ui::detail::imageData(image);
    auto& entries = data->drawn.entries;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == pixels; });
    if (it != entries.end()) {
        std::rotate(it, it + 1, entries.end());
        return &entries.back().second;
    }
    auto& asked = data->drawn.asked;
    if (std::find(asked.begin(), asked.end(), pixels) == asked.end()) {
        if (asked.size() >= kDrawnSizesKept)
            asked.erase(asked.begin());
        asked.push_back(pixels);
        return nullptr;
    }
    doLater(data, pixels, [copy = std::make_shared<DrawnCopy>(DrawnCopy{image, pixels, points})] {
        return drawnCopyStep(*copy);
    });
    return nullptr;
}

} // namespace

void drawImage(QPainter& p, const ui::Image& image, const ui::Rect& rect)
{
    const auto* d = ::ui::detail::imageData(image);
    if (!d || d->pixels.isNull() || rect.isEmpty())
        return;
    const ui::Rect r = rect.standardized();
    const bool plain = !d->resizable || d->capInsets.isZero();
    // A picture already at the device's size is copied as it is.
    if (plain && drawAtDevicePixels(p, d->pixels, ::ui::detail::qrect(r)))
        return;
    // Otherwise, under a plain scale, the picture is drawn whole once per
    // size it keeps being shown at, and that copy is copied onto the frame.
    const QTransform& m = p.worldTransform();
    if (m.type() <= QTransform::TxScale && m.m11() > 0 && m.m22() > 0) {
        const QRectF device = m.mapRect(::ui::detail::qrect(r));
        const QSize pixels(static_cast<int>(std::lround(device.width())), static_cast<int>(std::lround(device.height())));
        // So is one of as many pixels as the rect has whole device pixels (a
        // picture decoded at its drawn size): resampling it by a fraction of a
        // pixel would only blur it.
        if (plain && pixels == d->pixels.size()) {
            drawOnDevicePixels(p, d->pixels, device.topLeft());
            return;
        }
        if (!pixels.isEmpty() && pixels.width() * pixels.height() <= kMaxDrawnPixels)
            if (const QImage* drawn = drawnAt(image, pixels, r.size)) {
                drawOnDevicePixels(p, *drawn, device.topLeft());
                return;
            }
    }
    drawWhole(p, image, r);
}

} // namespace render::detail
