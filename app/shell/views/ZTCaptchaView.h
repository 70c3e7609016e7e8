#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

#include <memory>
#include <string_view>

namespace ui {
class Button;
class ImageView;
class PanGestureRecognizer;
} // namespace ui

// One mosaic sticker of the mosaic editor: a square mosaic picture with a
// delete button at the top-left corner and a drag button at the bottom-right
// corner that resizes it. "Selected" means its two buttons show.
class ZTCaptchaView : public ui::View {
public:
    static constexpr double kSide = 60;
    static constexpr double kButtonSide = 20;
    // Between the sticker's edge and its mosaic picture.
    static constexpr double kInset = 10;
    static constexpr std::string_view kDeleteImage = "zt_captcha_delete";
    static constexpr std::string_view kMosaicImage = "zt_captcha_captcha";
    static constexpr std::string_view kDragImage = "zt_captcha_drag";

    // A new sticker, 60 x 60 at the origin.
    static std::shared_ptr<ZTCaptchaView> captchaView();
    const char* className() const override { return "ZTCaptchaView"; }

    void cleanButton();
    void showButton();
    bool isSelected() const;
    // Removes the buttons, the mosaic picture and the sticker itself.
    void deleteMethod();
    // The drag button's pan: resizes the sticker.
    void handlePan(ui::PanGestureRecognizer& pan);

    const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }
    const std::shared_ptr<ui::ImageView>& mosaicView() const { return mosaicView_; }
    const std::shared_ptr<ui::Button>& dragButton() const { return dragButton_; }

    // Public for make_shared; use captchaView().
    ZTCaptchaView();

private:
    void build();

    std::shared_ptr<ui::Button> deleteButton_;
    std::shared_ptr<ui::ImageView> mosaicView_;
    std::shared_ptr<ui::Button> dragButton_;
    // Where in the drag button the running resize started.
    ui::Point touchPoint_;
};
