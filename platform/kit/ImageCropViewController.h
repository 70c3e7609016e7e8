#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string_view>

namespace ui {
class ImageView;
} // namespace ui

namespace kit {

class ImageCropViewController;

class ImageCropViewControllerDelegate {
public:
    virtual ~ImageCropViewControllerDelegate() = default;
    virtual void didCropImage(ImageCropViewController&, const ui::Image&) {}
    virtual void didCancelCrop(ImageCropViewController&) {}
};

enum class ImageCropMode { Circle, Custom };

// A picture under a crop frame of a given size, centred on the screen: the
// picture starts aspect-filling the frame, centred, and can be moved (one
// finger) and zoomed (two fingers pinching), always covering the frame. "选取" hands the delegate the area
// under the frame as a picture of the crop size at the screen's scale (a
// circle's corners transparent); "取消" reports a cancel. The owner presents
// or pushes it and closes it. White unless the view's background is set.
// Pushed on a stack, it hides the stack's bar while it shows (its own title
// and buttons stand where the bar would) and gives it back as it was.
class ImageCropViewController : public ui::ViewController {
public:
    static constexpr std::string_view kTitle = "移动和缩放";
    static constexpr std::string_view kCancelTitle = "取消";
    static constexpr std::string_view kChooseTitle = "选取";
    static constexpr double kMaximumZoom = 4;

    ImageCropViewController(ui::Image image, ImageCropMode mode, ui::Size cropSize);
    ~ImageCropViewController() override;
    static std::shared_ptr<ImageCropViewController> make(ui::Image image, ImageCropMode mode, ui::Size cropSize);
    const char* className() const override { return "ImageCropViewController"; }

    const ui::Image& originalImage() const { return image_; }
    ImageCropMode cropMode() const { return mode_; }
    ui::Size cropSize() const { return cropSize_; }
    void setDelegate(std::weak_ptr<ImageCropViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ImageCropViewControllerDelegate> delegate() const { return delegate_.lock(); }

    // The crop frame in the view, centred.
    ui::Rect cropRect() const;
    // Where the picture lies in the view.
    ui::Rect imageRect() const;
    // The picture's centre from the frame's centre, in points (kept so the
    // picture covers the frame).
    ui::Point offset() const { return offset_; }
    void setOffset(ui::Point offset);
    // 1 is aspect-fill of the frame; 1 to kMaximumZoom.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    // What "选取" hands over.
    ui::Image croppedImage() const;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ---- test driver (the same as the buttons)
    void crop();
    void cancel();

private:
    void clampOffset();
    void placeImage();
    // A move of the fingers from `from` (view points) by `moved`, spread by `scaled`.
    void moveBy(ui::Point from, ui::Point moved, double scaled);

    ui::Image image_;
    ImageCropMode mode_;
    ui::Size cropSize_;
    std::weak_ptr<ImageCropViewControllerDelegate> delegate_;
    ui::Point offset_;
    double zoom_ = 1;
    ui::Point wanted_;
    std::shared_ptr<ui::ImageView> imageView_;
    // Whether the stack's bar was hidden before this showed.
    bool barWasHidden_ = true;
};

} // namespace kit
