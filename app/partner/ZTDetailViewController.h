#pragma once

// A game's screenshots one at a time, large and upright, in a strip that
// snaps to whole pictures, with page dots below, under the partners' dark
// bar whose back control dismisses the viewer. Landscape screenshots are
// turned a quarter turn so that they fill the portrait frame. Presented by
// the game's page.

#include "app/shell/BaseViewController.h"

#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class ImageView;
class PageControl;
} // namespace ui

class ZTDetailViewController : public BaseViewController, public ui::ScrollViewDelegate {
public:
    static constexpr std::string_view kStoryboardIdentifier = "ZTDetailViewController";
    static constexpr double kDecelerationRate = 0.8;
    // Pictures are W - 60 wide, 16:9 upright, 15 apart, 30 from the ends.
    static constexpr float kSideMargin = 30;
    static constexpr float kSpacing = 15;
    // The pictures' bottom edge stands this far above the bottom of a strip
    // as high as the screen; the strip starts below the bar, so the dots
    // take the last 20 points of the screen.
    static constexpr float kBottomSpace = 84;
    static constexpr double kDotsBottom = 20;
    static constexpr double kDotsHeight = 20;

    ZTDetailViewController();
    ~ZTDetailViewController() override;
    const char* className() const override { return "ZTDetailViewController"; }

    // ---- set by the opener before the viewer loads
    // The screenshots' paths on the content host ("img_url" of the game's
    // detail images). Kept as a copy: the viewer relies on nothing of its
    // opener's.
    void setShowImages(std::vector<std::string> imagePaths) { showImages_ = std::move(imagePaths); }
    const std::vector<std::string>& showImages() const { return showImages_; }
    void setCurrentIndex(std::int64_t index) { currentIndex_ = index; }
    std::int64_t currentIndex() const { return currentIndex_; }
    void setIsNeedRotate(bool rotate) { isNeedRotate_ = rotate; }
    bool isNeedRotate() const { return isNeedRotate_; }

    void createUI() override;
    void viewWillAppear(bool animated) override;

    // The picture turned a quarter turn anticlockwise at scale 2 when the
    // screenshots are landscape, else the picture itself.
    ui::Image rotateImage(const ui::Image& image) const;
    // Lays the pictures out afresh.
    void updateSubViews();
    void backAction();

    // The page the strip rests on after a drag or a glide ending at `x`.
    int pageForOffset(double x) const;
    int currentPage() const { return currentPage_; }

    const std::shared_ptr<ui::ScrollView>& scrollview() const { return scrollview_; }
    const std::shared_ptr<ui::PageControl>& pagecontrol() const { return pagecontrol_; }
    const std::shared_ptr<ui::Button>& backControl() const { return back_; }
    const std::shared_ptr<ui::View>& barView() const { return barView_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& pictures() const { return pictures_; }

    // P = W - 60 and Q = 16P / 9, in single precision as the layout uses them.
    static float pictureWidth();
    static float pictureHeight();

    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    void snap(ui::ScrollView& scrollView);

    std::vector<std::string> showImages_;
    std::int64_t currentIndex_ = 0;
    bool isNeedRotate_ = false;
    int currentPage_ = 0;
    std::shared_ptr<ui::ScrollView> scrollview_;
    std::shared_ptr<ui::PageControl> pagecontrol_;
    std::shared_ptr<ui::Button> back_;
    std::shared_ptr<ui::View> barView_;
    std::vector<std::shared_ptr<ui::ImageView>> pictures_;
};
