#pragma once

#include "app/shell/views/RWCircleScrollView.h"

#include "platform/ui/View.h"

#include <memory>
#include <string_view>
#include <vector>

namespace ui {
class ImageView;
class ViewController;
} // namespace ui

class RWPageControl;
struct ZTAdEntity;

// The banner header of the hot-topic feed: a rounded card holding the
// carousel of recommended topics and its page dots. It reads the feed's own
// banner list (not kept alive) and opens a tapped banner's topic.
class ZTV2TopicHeader : public ui::View, public CircleDataSource, public CircleDelegate {
public:
    using Banners = std::vector<std::shared_ptr<ZTAdEntity>>;
    static constexpr std::string_view kPosterPlaceholder = "zt_topic_placeholder";
    static constexpr std::string_view kCaptionColor = "#3c3c3c";
    static constexpr double kDotWidth = 15;

    static std::shared_ptr<ZTV2TopicHeader> initWithFrame(const ui::Rect& frame);
    // Public for make_shared; use initWithFrame.
    explicit ZTV2TopicHeader(const ui::Rect& frame);
    const char* className() const override { return "ZTV2TopicHeader"; }

    // Keeps the list, reloads the carousel and sets and places the dots.
    void setRecommends(std::weak_ptr<const Banners> recommends);
    std::shared_ptr<const Banners> recommends() const { return recommends_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& controller) { parentVC_ = controller; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    void stopAutoScroll();

    int numberForViews() override;
    std::shared_ptr<ui::View> viewAtCurrentIndex(int index) override;
    void selectViewMethod(int index) override;
    void scrollToIndex(int index) override;

    const std::shared_ptr<ui::ImageView>& backView() const { return backView_; }
    const std::shared_ptr<RWCircleScrollView>& bannerView() const { return bannerView_; }
    const std::shared_ptr<RWPageControl>& pagecontrol() const { return pagecontrol_; }

private:
    void build();

    std::shared_ptr<ui::ImageView> backView_;
    std::shared_ptr<RWCircleScrollView> bannerView_;
    std::shared_ptr<RWPageControl> pagecontrol_;
    std::weak_ptr<const Banners> recommends_;
    std::weak_ptr<ui::ViewController> parentVC_;
};
