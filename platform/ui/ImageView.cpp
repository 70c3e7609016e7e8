/*
 * Chooses which picture an image view shows at a given moment. Nothing advances a stored frame
 * number: displayedImage works out the frame from the time since the animation's start, and asks
 * the run loop for another frame while the animation has more to show. Setting an image or
 * starting an animation resets that shared start time.
 */
#include "platform/ui/ImageView.h"

#include "platform/foundation/RunLoop.h"

#include <cmath>

namespace ui {

ImageView::ImageView() { setUserInteractionEnabled(false); }
ImageView::ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }

// The base is initialised before image_, so the size is read before the image is moved away.
ImageView::ImageView(Image image) : View(Rect({0, 0}, image.size())), image_(std::move(image))
{
    setUserInteractionEnabled(false);
    animationStart_ = fnd::RunLoop::main().now();
}

std::shared_ptr<ImageView> ImageView::make(const Rect& frame) { return std::make_shared<ImageView>(frame); }
std::shared_ptr<ImageView> ImageView::make(Image image) { return std::make_shared<ImageView>(std::move(image)); }

void ImageView::setImage(Image image)
{
    image_ = std::move(image);
    animationStart_ = fnd::RunLoop::main().now();
    setNeedsDisplay();
}

void ImageView::startAnimating()
{
    // A repeated start must not reset the clock, or a running animation would jump back to its
    // first frame.
    if (animating_)
        return;
    animating_ = true;
    animationStart_ = fnd::RunLoop::main().now();
}

void ImageView::stopAnimating() { animating_ = false; }

namespace {
Image frameAt(const std::vector<Image>& frames, double duration, double elapsed, int repeatCount)
{
    if (frames.empty())
        return {};
    // Without a usable duration, frames run at 30 a second.
    if (duration <= 0)
        duration = static_cast<double>(frames.size()) / 30.0;
    // A finished run rests on its last frame; a count of 0 or less never finishes.
    if (repeatCount > 0 && elapsed >= duration * repeatCount)
        return frames.back();
    double t = std::fmod(std::max(0.0, elapsed), duration);
    // With 4 frames over 2 seconds, 2.7 seconds elapsed wraps to 0.7, and 0.7 / 2 * 4 = 1.4 gives
    // frame 1. The clamp below guards against rounding up to the frame count.
    auto index = static_cast<std::size_t>(t / duration * static_cast<double>(frames.size()));
    return frames[std::min(index, frames.size() - 1)];
}
} // namespace

Image ImageView::displayedImage() const
{
    auto& loop = fnd::RunLoop::main();
    const double elapsed = loop.now() - animationStart_;
    // Frames that keep changing: the window shows the next one when it is due.
    auto playing = [&](const std::vector<Image>& frames, double duration, int repeatCount) {
        const auto count = static_cast<double>(frames.size());
        if (duration <= 0)
            duration = count / 30.0;
        // Asks one frame's length ahead, and stops asking once the repeats are used up.
        if (count > 0 && (repeatCount <= 0 || elapsed < duration * repeatCount))
            loop.requestFrameAt(loop.now() + duration / count);
        return frameAt(frames, duration, elapsed, repeatCount);
    };
    if (animating_ && !animationImages_.empty())
        return playing(animationImages_, animationDuration_, repeatCount_);
    const Image& img = (highlighted_ && highlightedImage_) ? highlightedImage_ : image_;
    if (img.isAnimated())
        return playing(img.frames(), img.duration(), 0);
    return img;
}

Size ImageView::sizeThatFits(Size) const
{
    if (image_)
        return image_.size();
    if (!animationImages_.empty())
        return animationImages_.front().size();
    return {0, 0};
}

} // namespace ui
