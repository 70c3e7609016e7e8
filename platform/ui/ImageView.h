#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <vector>

namespace ui {

// Shows an image per the content mode. Not interactive by default. An
// animated image (or animationImages while animating) cycles through its
// frames on the run loop's clock.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame);
    explicit ImageView(Image image); // sized to the image
    static std::shared_ptr<ImageView> make(const Rect& frame = {});
    static std::shared_ptr<ImageView> make(Image image);
    const char* className() const override { return "ImageView"; }

    const Image& image() const { return image_; }
    virtual void setImage(Image image);
    const Image& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(Image image) { highlightedImage_ = std::move(image); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; }

    const std::vector<Image>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<Image> images) { animationImages_ = std::move(images); }
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double d) { animationDuration_ = d; }
    int animationRepeatCount() const { return repeatCount_; }
    void setAnimationRepeatCount(int n) { repeatCount_ = n; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    // What shows now (a frame of an animation, or the image).
    Image displayedImage() const;
    Size sizeThatFits(Size size) const override;

private:
    Image image_;
    Image highlightedImage_;
    bool highlighted_ = false;
    std::vector<Image> animationImages_;
    double animationDuration_ = 0;
    int repeatCount_ = 0;
    bool animating_ = false;
    double animationStart_ = 0;
};

} // namespace ui
