#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <string_view>

class ZTCountDown;
struct ZTActivityEntity;
namespace ui {
class ImageView;
class ViewController;
} // namespace ui

// The banner of one flash-sale activity: its picture, the count-down at the
// lower right and a hairline at the bottom. A tap on the picture opens the
// page of the activity's first goods. The activity and the parent screen are
// not kept alive by the banner.
class ZTStoreActivity : public ui::View {
public:
    static constexpr std::string_view kLineColor = "ebebeb";
    static constexpr double kCountdownWidth = 130;

    explicit ZTStoreActivity(const ui::Rect& frame = {});
    static std::shared_ptr<ZTStoreActivity> make(const ui::Rect& frame) { return std::make_shared<ZTStoreActivity>(frame); }
    const char* className() const override { return "ZTStoreActivity"; }

    // Shows the activity; the views are made by the first call and re-placed by every one.
    void setActivity(const std::shared_ptr<ZTActivityEntity>& activity);
    std::shared_ptr<ZTActivityEntity> activity() const { return activity_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    // Kept for the caller; neither changes what the banner shows or does.
    void setIsCanTap(bool isCanTap) { isCanTap_ = isCanTap; }
    bool isCanTap() const { return isCanTap_; }
    void setShowTip(std::string tip) { showTip_ = std::move(tip); }
    const std::string& showTip() const { return showTip_; }

    // The tap on the picture: the first goods' page by its platform.
    void showGoodsDetail();

    const std::shared_ptr<ui::ImageView>& activityView() const { return activityView_; }
    const std::shared_ptr<ZTCountDown>& countdown() const { return countdown_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }

private:
    void createViews();

    std::weak_ptr<ZTActivityEntity> activity_;
    std::weak_ptr<ui::ViewController> parentVC_;
    bool isCanTap_ = true;
    std::string showTip_;
    std::shared_ptr<ui::ImageView> activityView_;
    std::shared_ptr<ZTCountDown> countdown_;
    std::shared_ptr<ui::View> lineView_;
};
