#pragma once

// The cloud-buy tip that the issue detail lays over its bottom: a picture
// with three image buttons, fixed from its top left whatever its size. Close
// hides it for good (the user-defaults flag "tipClose", which nothing clears),
// about opens "了解云购", home goes back to the lowest cloud-buy list of the
// stack or opens one. The showing screen is held weakly.

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string_view>

namespace ui {
class Button;
class ImageView;
class ViewController;
} // namespace ui

class ZTCloudAdContent : public ui::View {
public:
    static constexpr std::string_view kTipCloseKey = "tipClose";
    // Themed; its height is the tip's.
    static constexpr std::string_view kBackgroundImage = "zt_cloudbuy_tip_bg";

    explicit ZTCloudAdContent(const ui::Rect& frame = {});
    static std::shared_ptr<ZTCloudAdContent> make(const ui::Rect& frame = {});
    const char* className() const override { return "ZTCloudAdContent"; }

    // Whether the member closed the tip once.
    static bool isClosedForGood();

    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }

    // Run once the close button has taken the tip off its screen.
    void setCloseAction(std::function<void()> action) { closeAction_ = std::move(action); }

    void closeMethod();
    void detailMethod();
    void showMainMethod();

    const std::shared_ptr<ui::ImageView>& bgView() const { return bgView_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<ui::Button>& detailButton() const { return detailButton_; }
    const std::shared_ptr<ui::Button>& mainButton() const { return mainButton_; }

private:
    std::weak_ptr<ui::ViewController> parentVC_;
    std::function<void()> closeAction_;
    std::shared_ptr<ui::ImageView> bgView_;
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<ui::Button> detailButton_;
    std::shared_ptr<ui::Button> mainButton_;
};
