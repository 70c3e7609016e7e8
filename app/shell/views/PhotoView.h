#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <string_view>

namespace ui {
class Button;
class ImageView;
class ViewController;
} // namespace ui

class PhotoViewDelegate {
public:
    virtual ~PhotoViewDelegate() = default;
    virtual void clearWithIndex(int /*index*/) {}
    virtual void captchaImageSuccess(const ui::Image& /*image*/, int /*index*/) {}
};

// One picked photo as a square thumbnail, with a clear button on its top-left
// corner and "打码", which opens the mosaic editor on the full photo. The
// view's tag is its position among the owner's photos.
class PhotoView : public ui::View {
public:
    static constexpr std::string_view kClearImage = "icon_selected_img_clear";
    static constexpr std::string_view kCaptchaTitle = "打码";

    explicit PhotoView(const ui::Rect& frame);
    static std::shared_ptr<PhotoView> initWithFrame(const ui::Rect& frame);
    const char* className() const override { return "PhotoView"; }

    const ui::Image& image() const { return image_; }
    // Keeps the full picture and shows its centred square.
    void setImage(ui::Image image);
    std::shared_ptr<PhotoViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PhotoViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }

    void clearClick();
    // Pushes the mosaic editor on the parent screen's stack.
    void captchaMethod();

    // The centred square of a picture, cut at its pixels.
    static ui::Image centredSquare(const ui::Image& picture);

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Button>& clearButton() const { return clearButton_; }
    const std::shared_ptr<ui::Button>& captchaButton() const { return captchaButton_; }

    void layoutSubviews() override;

private:
    void build();

    ui::Image image_;
    std::weak_ptr<PhotoViewDelegate> delegate_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Button> clearButton_;
    std::shared_ptr<ui::Button> captchaButton_;
};
