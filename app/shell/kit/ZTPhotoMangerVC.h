#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class ImageView;
class PanGestureRecognizer;
class TapGestureRecognizer;
} // namespace ui

class ZTCaptchaView;

// The mosaic editor: the photo fitted into the screen, square mosaic stickers
// placed, moved and resized over it, and "保存" handing the covered photo,
// at the photo's own pixel size, to the completion before the screen pops.
// Back saves nothing.
class ZTPhotoMangerVC : public BaseViewController {
public:
    using CompleteManager = std::function<void(const ui::Image&)>;

    static constexpr std::string_view kTitle = "打码";
    static constexpr std::string_view kSaveTitle = "保存";
    static constexpr std::string_view kFooterImage = "zt_tabbar_bottom";
    static constexpr std::string_view kAddImage = "zt_captcha_choose";
    static constexpr double kFooterHeight = 49;

    ZTPhotoMangerVC();
    ~ZTPhotoMangerVC() override;
    const char* className() const override { return "ZTPhotoMangerVC"; }

    const ui::Image& operaImage() const { return operaImage_; }
    void setOperaImage(ui::Image image);
    void setCompleteManager(CompleteManager complete) { completeManager_ = std::move(complete); }

    void createUI() override;
    void createBaseView();
    void loadNavigationBar();

    // The add-sticker button.
    void captchaMethod();
    void handleTapGesture(ui::TapGestureRecognizer& tap);
    void handlePanGesture(ui::PanGestureRecognizer& pan);
    // "保存".
    void completeMethod();

    const std::shared_ptr<ui::ImageView>& baseView() const { return baseView_; }
    const std::shared_ptr<ui::ImageView>& footerView() const { return footerView_; }
    const std::shared_ptr<ui::Button>& addButton() const { return addButton_; }
    const std::shared_ptr<ui::Button>& saveButton() const { return saveButton_; }
    // The stickers on the photo, bottom to top.
    std::vector<std::shared_ptr<ZTCaptchaView>> stickers() const;

    // The photo covered by the stickers shown over it: each sticker's mosaic
    // square mapped from the base view into the photo's pixels, cut at the
    // photo's edges; the result has the photo's pixel size and scale.
    ui::Image coveredImage() const;
    // Where the photo shows inside the base view (fitted without distortion).
    ui::Rect photoRectInBaseView() const;

private:
    // Shows the buttons of `selected` only.
    void selectSticker(const ZTCaptchaView* selected);

    ui::Image operaImage_;
    CompleteManager completeManager_;
    std::shared_ptr<ui::ImageView> baseView_;
    std::shared_ptr<ui::ImageView> footerView_;
    std::shared_ptr<ui::Button> addButton_;
    std::shared_ptr<ui::Button> saveButton_;
    // Where in the moved sticker the running pan started.
    ui::Point touchPoint_;
};
