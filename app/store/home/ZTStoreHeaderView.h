#pragma once

#include "app/shell/views/RWCircleScrollView.h"

#include "platform/ui/View.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class RWPageControl;
struct ZTAdEntity;
namespace ui {
class Button;
class ViewController;
} // namespace ui

// The store home's header: the carousel of the store's banners with its page
// dots; a tapped banner opens its goods' page. It also carries a row of four
// entrances, which the header itself never lays out. Neither the banner list
// (the home's) nor the parent screen is kept alive by the header.
class ZTStoreHeaderView : public ui::View, public CircleDataSource, public CircleDelegate {
public:
    using Banners = std::vector<std::shared_ptr<ZTAdEntity>>;
    static constexpr std::string_view kBannerPlaceholder = "zt_store_banner_placeholder";
    static constexpr std::string_view kDotSelected = "zt_pagecontrol_select";
    static constexpr std::string_view kDotNormal = "zt_pagecontrol_normal";
    static constexpr int kFirstEntranceTag = 76386;
    static constexpr std::string_view kRestartText = "请重新启动应用";
    static constexpr std::string_view kVersionKey = "com.pavix.VersionKey";
    struct Entrance {
        std::string_view title;
        std::string_view image;
        std::string_view highlightedImage;
    };
    static constexpr std::array<Entrance, 4> kEntrances = {{
        {"我的收藏", "zt_store_my_collection", "zt_store_my_collection_s"},
        {"抢代金券", "zt_store_coupon", "zt_store_coupon_s"},
        {"情趣体验", "zt_store_good_report", "zt_store_good_report_s"},
        {"我的订单", "zt_store_purchase", "zt_store_purchase_s"},
    }};

    static std::shared_ptr<ZTStoreHeaderView> initWithFrame(const ui::Rect& frame);
    // Public for make_shared; use initWithFrame.
    explicit ZTStoreHeaderView(const ui::Rect& frame);
    ~ZTStoreHeaderView() override;
    const char* className() const override { return "ZTStoreHeaderView"; }

    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    // Keeps the list, sets the number of dots and reloads the carousel.
    void setBannerObjects(std::weak_ptr<const Banners> banners);
    std::shared_ptr<const Banners> bannerObjects() const { return bannerObjects_.lock(); }

    int numberForViews() override;
    std::shared_ptr<ui::View> viewAtCurrentIndex(int index) override;
    void selectViewMethod(int index) override;
    void scrollToIndex(int index) override;

    // The row of entrances under the carousel, tags 76386 to 76389.
    void createFunctionEntrance();
    void showListWithType(ui::Button& button);
    // The kind of a recommendation's object: "group" 4, "star" 0, "user" 2,
    // "topic" 1, "work" 3, "photo" 5, "good" 7, anything else 8.
    static int checkPushType(std::string_view type);

    const std::shared_ptr<RWCircleScrollView>& bannerView() const { return bannerView_; }
    const std::shared_ptr<RWPageControl>& pageControl() const { return pageControl_; }
    const std::vector<std::shared_ptr<ui::Button>>& entrances() const { return entrances_; }

private:
    void createUI();
    void push(std::shared_ptr<ui::ViewController> screen);

    std::weak_ptr<const Banners> bannerObjects_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<RWCircleScrollView> bannerView_;
    std::shared_ptr<RWPageControl> pageControl_;
    std::vector<std::shared_ptr<ui::Button>> entrances_;
};
