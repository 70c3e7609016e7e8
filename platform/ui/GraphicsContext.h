#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <memory>

namespace ui {

// A place to draw: an image context, or a view's draw pass during rendering.
class GraphicsContext {
public:
    struct Impl;
    explicit GraphicsContext(std::unique_ptr<Impl> impl);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    void save();
    void restore();
    void translate(double dx, double dy);
    void scale(double sx, double sy);
    void concat(const Transform& t);
    void clip(const Rect& rect);

    void setFillColor(const Color& c);
    void setStrokeColor(const Color& c);
    void setLineWidth(double width);
    void setAlpha(double alpha);

    void fillRect(const Rect& rect);
    void strokeRect(const Rect& rect);
    void clearRect(const Rect& rect);
    void fillEllipse(const Rect& rect);
    void strokeEllipse(const Rect& rect);
    void fillRoundedRect(const Rect& rect, double radius);
    void strokeLine(Point from, Point to);

    // Path building, then fill or stroke (which clear the path).
    void moveTo(Point p);
    void lineTo(Point p);
    void addRect(const Rect& rect);
    void addEllipse(const Rect& rect);
    void closePath();
    void fillPath();
    void strokePath();
    // Narrows the clip to the path (which is cleared).
    void clipToPath();

    void drawImage(const Image& image, const Rect& rect);
    void drawText(std::string_view text, const Rect& rect, const Font& font, const Color& color,
                  TextAlignment alignment = TextAlignment::Left, LineBreakMode mode = LineBreakMode::WordWrap);
    void drawText(const AttributedString& text, const Rect& rect, LineBreakMode mode = LineBreakMode::WordWrap);
    // A line shaped before, its top left at `origin`.
    void drawText(const ShapedLine& line, Point origin, const Color& color);

    // The part of the user space that drawing can still reach: the clip's
    // bounding box within the device, in the current coordinates.
    Rect clipBoundingBox() const;

    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// An offscreen bitmap to draw into, then take as an image.
class ImageContext {
public:
    // scale 0: the screen's scale.
    explicit ImageContext(Size size, bool opaque = false, double scale = 0);
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    GraphicsContext& context();
    void fill(const Rect& rect, const Color& color);
    void drawImage(const Image& image, const Rect& rect);
    // What was drawn so far.
    Image image() const;
    Size size() const { return size_; }
    double scale() const { return scale_; }

private:
    struct State;
    std::unique_ptr<State> state_;
    Size size_;
    double scale_;
};

} // namespace ui
