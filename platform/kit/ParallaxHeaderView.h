#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace ui {
class ImageView;
class ScrollView;
} // namespace ui

namespace kit {

// A cover picture used as a table's header. Pulled down by d points, the
// picture stretches upwards to the top of the visible area (anchored at the
// header's bottom) and, with zoom on, widens about its centre in proportion;
// scrolled up by u, it slides down inside the header by min(u / 2, parallax
// height), so it seems to move at half speed. A drag that ends pulled down
// by kRefreshPull or more reports a refresh once; the header keeps no
// refreshing state (the table springs back as any table does). Its other
// subviews stay where the owner put them.
//
// The owner hands it the table's scroll events unchanged.
class ParallaxHeaderView : public ui::View {
public:
    static constexpr double kRefreshPull = 60;

    explicit ParallaxHeaderView(const ui::Rect& frame);
    static std::shared_ptr<ParallaxHeaderView> make(const ui::Rect& frame);
    const char* className() const override { return "ParallaxHeaderView"; }

    void setBackgroundImage(ui::Image image);
    const ui::Image& backgroundImage() const;
    void setZoomEnabled(bool enabled);
    bool isZoomEnabled() const { return zoomEnabled_; }
    void setParallaxHeight(double height);
    double parallaxHeight() const { return parallaxHeight_; }
    // Called after a drag released far enough; the owner captures itself weakly.
    void setRefreshHandler(std::function<void()> handler) { refreshHandler_ = std::move(handler); }

    // The table's scroll events.
    void scrollViewDidScroll(ui::ScrollView& scrollView);
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView);
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate);
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView);

    // The picture's view (tests read its frame).
    const std::shared_ptr<ui::ImageView>& backgroundImageView() const { return imageView_; }

private:
    // How far the table is pulled past its resting top (negative: scrolled up).
    static double pullOf(const ui::ScrollView& scrollView);
    void place(double pull);

    std::shared_ptr<ui::ImageView> imageView_;
    bool zoomEnabled_ = false;
    double parallaxHeight_ = 0;
    double pull_ = 0;
    std::function<void()> refreshHandler_;
};

} // namespace kit
