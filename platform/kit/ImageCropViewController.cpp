/*
 * Lets a picture be placed under a fixed crop frame and renders the part beneath it. The placement
 * is held as a zoom and as an offset between the centres of picture and frame; the picture's
 * rectangle is derived from these for both the display and the result, so the two agree. The touch
 * surface turns finger movement into a shift and a spread ratio. The controller then updates the
 * zoom, limits the offset by the new size and moves the image view, in that order.
 */
#include "platform/kit/ImageCropViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Event.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace kit {

namespace {

constexpr double kBarHeight = 64;

// Dims everything but the crop frame and outlines the frame.
class CropOverlay : public ui::View {
public:
    CropOverlay(const ui::Rect& frame, ui::Rect hole, bool circle) : View(frame), hole_(hole), circle_(circle)
    {
        setOpaque(false);
        setBackgroundColor(ui::Color::clear());
        // The overlay covers the whole surface, so it must let touches through to the surface that
        // tracks the fingers.
        setUserInteractionEnabled(false);
    }
    const char* className() const override { return "CropOverlay"; }
    bool hasCustomDrawing() const override { return true; }
    void draw(ui::GraphicsContext& g, const ui::Rect&) override
    {
        g.addRect(bounds());
        if (circle_)
            g.addEllipse(hole_);
        else
            g.addRect(hole_);
        g.setFillColor(ui::Color::white(0, 0.5));
        g.fillPath(); // the frame is a hole: paths fill odd-even
        g.setStrokeColor(ui::Color::white(1, 0.9));
        g.setLineWidth(1);
        if (circle_)
            g.strokeEllipse(hole_);
        else
            g.strokeRect(hole_);
    }

private:
    ui::Rect hole_;
    bool circle_;
};

// The cropper's surface: one finger moves the picture, two pinch it.
class CropSurface : public ui::View {
public:
    using View::View;
    const char* className() const override { return "CropSurface"; }
    std::function<void(ui::Point from, ui::Point moved, double scaled)> onChange;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event&) override
    {
        for (const auto& t : touches)
            fingers_[t->identifier()] = t->locationInView(this);
    }
    void touchesMoved(const ui::TouchSet& touches, const ui::Event&) override
    {
        // The fingers where they were and where they are (a resting one stays).
        std::map<int, ui::Point> now = fingers_;
        // Fingers whose touch did not begin on this surface are not in the map and are ignored.
        for (const auto& t : touches)
            if (now.count(t->identifier()))
                now[t->identifier()] = t->locationInView(this);
        if (now.empty())
            return;
        // The stored positions are replaced before the callback, so the next move is measured from
        // here and not from where the touch began.
        const auto before = std::exchange(fingers_, now);
        auto centre = [](const std::map<int, ui::Point>& points) {
            ui::Point c;
            for (const auto& [id, p] : points)
                c = {c.x + p.x / static_cast<double>(points.size()), c.y + p.y / static_cast<double>(points.size())};
            return c;
        };
        // Needs at least two points. With three or more fingers the two lowest identifiers set the
        // spread, while the rest still count in the centre.
        auto spread = [](const std::map<int, ui::Point>& points) {
            const ui::Point a = points.begin()->second, b = std::next(points.begin())->second;
            return std::hypot(a.x - b.x, a.y - b.y);
        };
        double scaled = 1;
        // Fingers 100 points apart that move to 150 give 1.5. A starting spread of a point or less
        // leaves the scale at 1, which avoids dividing by zero or by a tiny distance.
        if (now.size() >= 2 && spread(before) > 1)
            scaled = spread(now) / spread(before);
        const ui::Point from = centre(before), to = centre(now);
        if (onChange)
            onChange(from, {to.x - from.x, to.y - from.y}, scaled);
    }
    void touchesEnded(const ui::TouchSet& touches, const ui::Event&) override { lift(touches); }
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event&) override { lift(touches); }

private:
    // A lifted finger leaves the map between moves, so the next move compares the same remaining
    // fingers before and after, and the picture does not jump when a pinch becomes a drag.
    void lift(const ui::TouchSet& touches)
    {
        for (const auto& t : touches)
            fingers_.erase(t->identifier());
    }
    std::map<int, ui::Point> fingers_;
};

} // namespace

ImageCropViewController::ImageCropViewController(ui::Image image, ImageCropMode mode, ui::Size cropSize)
    : image_(std::move(image)), mode_(mode), cropSize_(cropSize)
{
}

ImageCropViewController::~ImageCropViewController() = default;

std::shared_ptr<ImageCropViewController> ImageCropViewController::make(ui::Image image, ImageCropMode mode,
                                                                       ui::Size cropSize)
{
    return std::make_shared<ImageCropViewController>(std::move(image), mode, cropSize);
}

ui::Rect ImageCropViewController::cropRect() const
{
    // Asks for the view without loading it, and falls back to the screen's bounds. A 200 by 200
    // crop in a 320 by 568 view lies at (60, 184).
    auto v = viewIfLoaded();
    const ui::Rect b = v ? v->bounds() : ui::Screen::main().bounds();
    return {b.x() + (b.width() - cropSize_.width) / 2, b.y() + (b.height() - cropSize_.height) / 2, cropSize_.width,
            cropSize_.height};
}

ui::Rect ImageCropViewController::imageRect() const
{
    const ui::Rect frame = cropRect();
    const ui::Size size = image_ ? image_.size() : frame.size;
    if (size.width <= 0 || size.height <= 0)
        return frame;
    // The larger ratio makes the picture cover the frame in both directions. A 400 by 300 picture
    // over a 200 by 200 frame has ratios 0.5 and 0.667, so at zoom 1 it measures about 266.7 by
    // 200.
    const double fill = std::max(frame.width() / size.width, frame.height() / size.height) * zoom_;
    const double w = size.width * fill;
    const double h = size.height * fill;
    const ui::Point c = frame.center();
    return {c.x + offset_.x - w / 2, c.y + offset_.y - h / 2, w, h};
}

void ImageCropViewController::clampOffset()
{
    offset_ = {0, 0};
    const ui::Rect centred = imageRect();
    // Half of what sticks out beyond the frame is the room to move: 266.7 over 200 leaves 33.3 to
    // either side, so a wanted x of 50 becomes 33.3. The floor of 0 matters when rounding makes
    // the picture a hair smaller than the frame, since std::clamp needs its low bound not above
    // its high one.
    const double dx = std::max(0.0, (centred.width() - cropSize_.width) / 2);
    const double dy = std::max(0.0, (centred.height() - cropSize_.height) / 2);
    offset_ = {std::clamp(wanted_.x, -dx, dx), std::clamp(wanted_.y, -dy, dy)};
}

void ImageCropViewController::setOffset(ui::Point offset)
{
    wanted_ = offset;
    clampOffset();
    placeImage();
}

void ImageCropViewController::setZoom(double zoom)
{
    // Zooms about the frame's centre by passing the ratio to the current zoom, and moveBy limits
    // the result. Zero, negative and non-finite values are ignored.
    if (std::isfinite(zoom) && zoom > 0)
        moveBy(cropRect().center(), {0, 0}, zoom / zoom_);
}

void ImageCropViewController::placeImage()
{
    // Before loadView there is no image view; zoom and offset are kept and loadView places the
    // picture by them.
    if (imageView_)
        imageView_->setFrame(imageRect());
}

ui::Image ImageCropViewController::croppedImage() const
{
    // The context is not opaque, so what the circle clips away stays transparent. The clip has to
    // be set before the picture is drawn.
    ui::ImageContext context(cropSize_, false);
    auto& g = context.context();
    const ui::Rect frame = cropRect();
    if (mode_ == ImageCropMode::Circle) {
        g.addEllipse({0, 0, cropSize_.width, cropSize_.height});
        g.clipToPath();
    }
    const ui::Rect placed = imageRect();
    // Shifts view coordinates so that the frame's corner becomes the origin: a frame at x 60 with
    // the picture at x 26.7 draws it at -33.3, and the context cuts off the rest.
    g.drawImage(image_, {placed.x() - frame.x(), placed.y() - frame.y(), placed.width(), placed.height()});
    return context.image();
}

void ImageCropViewController::loadView()
{
    const ui::Rect b = ui::Screen::main().bounds();
    auto root = std::make_shared<CropSurface>(b);
    root->setBackgroundColor(ui::Color::white());
    root->setClipsToBounds(true);
    setView(root);

    imageView_ = ui::ImageView::make(imageRect());
    imageView_->setImage(image_);
    // imageRect() already keeps the picture's proportions, so the view just fills its frame.
    imageView_->setContentMode(ui::ContentMode::ScaleToFill);
    imageView_->setIdentifier("cropImage");
    root->addSubview(imageView_);
    // Added after the picture so that it dims it, and before the title and buttons so that they
    // stay undimmed.
    auto overlay = std::make_shared<CropOverlay>(b, cropRect(), mode_ == ImageCropMode::Circle);
    overlay->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    root->addSubview(overlay);

    auto title = ui::Label::make({0, ui::Screen::kStatusBarHeight, b.width(), 44});
    title->setText(std::string(kTitle));
    title->setTextColor(ui::Color::white());
    title->setFont(ui::Font::systemFont(17));
    title->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(title);

    // The view tree keeps the button and surface closures, and the controller keeps the view; a
    // strong capture would make a cycle.
    std::weak_ptr<ImageCropViewController> weak = sharedAs<ImageCropViewController>();
    auto button = [&](std::string_view text, double x, void (ImageCropViewController::*method)()) {
        auto btn = ui::Button::make(ui::Rect{x, b.height() - kBarHeight, 88, kBarHeight});
        btn->setTitle(std::string(text), ui::ControlState::Normal);
        btn->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
        btn->titleLabel()->setFont(ui::Font::systemFont(17));
        btn->addAction(
            [weak, method](ui::Control&) {
                if (auto self = weak.lock())
                    ((*self).*method)();
            },
            ui::ControlEvent::TouchUpInside);
        root->addSubview(btn);
    };
    button(kCancelTitle, 8, &ImageCropViewController::cancel);
    button(kChooseTitle, b.width() - 96, &ImageCropViewController::crop);

    root->onChange = [weak](ui::Point from, ui::Point moved, double scaled) {
        if (auto self = weak.lock())
            self->moveBy(from, moved, scaled);
    };
}

void ImageCropViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) {
        // Read at each appearance, before hiding, so that viewWillDisappear restores the state the
        // stack had just then.
        barWasHidden_ = nav->isNavigationBarHidden();
        nav->setNavigationBarHidden(true, false);
    }
}

void ImageCropViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(barWasHidden_, false);
}

void ImageCropViewController::moveBy(ui::Point from, ui::Point moved, double scaled)
{
    // The point of the picture under the fingers stays under them.
    const double before = zoom_;
    zoom_ = std::clamp(zoom_ * (std::isfinite(scaled) ? scaled : 1.0), 1.0, kMaximumZoom);
    // The ratio really applied, not the one asked for: at zoom 3 a spread of 2 stops at 4, so k is
    // 1.33. Using 2 here would let the picture slide once the limit is reached.
    const double k = zoom_ / before;
    const ui::Point c = cropRect().center();
    // With the frame's centre at x 160, no offset, fingers at 200 and k 2, this gives 40 - 80 =
    // -40. The picture's centre goes to 120, and the point that lay 40 right of it now lies 80
    // right, still at 200. It starts from the limited offset, so a drag past the edge leaves
    // nothing to undo when the finger turns back.
    wanted_ = {from.x - c.x + (c.x + offset_.x - from.x) * k + moved.x,
               from.y - c.y + (c.y + offset_.y - from.y) * k + moved.y};
    clampOffset();
    placeImage();
}

void ImageCropViewController::crop()
{
    // Holds the controller through the callback, in which the owner may close and release it.
    // Without a delegate nothing happens, and the screen stays up.
    auto self = sharedAs<ImageCropViewController>();
    auto picture = croppedImage();
    if (auto d = delegate_.lock())
        d->didCropImage(*this, picture);
}

void ImageCropViewController::cancel()
{
    auto self = sharedAs<ImageCropViewController>();
    if (auto d = delegate_.lock())
        d->didCancelCrop(*this);
}

} // namespace kit
