#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class Label;
class ScrollView;
} // namespace ui

class ZTCouponCellFrame;
struct ZTCouponEntity;
struct ZTCouponsEntity;

// The member's coupons, in one of two modes fixed before the screen loads.
//
// Browse ("我的代金券"): three pages side by side, "未使用", "已使用" and
// "已过期", switched by the tabs or by swiping; each loads ten at a time with
// pull-down and pull-up, the second and third when first shown (a page that
// stayed empty is asked for again whenever it settles into view).
//
// Choice ("选择代金券"): the coupons usable now under a tip with the maximum
// and the chosen total; a tap chooses or unchooses within `max_coupon` (the
// test is made before adding, so the last one may pass it: the server caps
// the saving), and "完成" hands the chosen coupons over with "selectCoupon".
//
// Both open the exchange screen; its "ExchangeCouponSuccess" reloads the
// first page, also while this screen is covered.
class ZTCouponVC : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTCouponVC";
    static constexpr std::string_view kBrowseTitle = "我的代金券";
    static constexpr std::string_view kChoiceTitle = "选择代金券";
    static constexpr std::string_view kDoneTitle = "完成";
    static constexpr std::string_view kExchangeTitle = "兑换代金券";
    static constexpr std::string_view kExchangeImage = "zt_coupon_exchange";
    static constexpr std::string_view kExchangeHighlightedImage = "zt_coupon_exchange_s";
    static constexpr std::string_view kFooterImage = "zt_coupon_exchange_btn";
    static constexpr std::string_view kFooterHighlightedImage = "zt_coupon_exchange_btn_s";
    static constexpr std::string_view kTabImage = "navigation_line_bg";
    static constexpr std::string_view kTabSelectedImage = "navigation_line";
    static constexpr std::array<std::string_view, 3> kTabTitles = {"未使用", "已使用", "已过期"};
    static constexpr std::string_view kTabColor = "666666";
    static constexpr std::string_view kAccentColor = "ff5800";
    // "selectCoupon": posted by "完成" with the chosen coupons (Coupons) as object.
    static constexpr std::string_view kSelectCouponNotification = "selectCoupon";
    static constexpr std::int32_t kLimit = 10;
    static constexpr double kTabBarHeight = 32;
    static constexpr double kTipHeight = 30;
    static constexpr double kFooterHeight = 44;
    static constexpr double kRefreshFontSize = 11;

    using Coupons = std::vector<std::shared_ptr<ZTCouponEntity>>;
    using Frames = std::vector<std::shared_ptr<ZTCouponCellFrame>>;

    ZTCouponVC();
    ~ZTCouponVC() override;
    const char* className() const override { return "ZTCouponVC"; }

    // ---- set by the opener before the screen loads
    bool isForSelect = false;
    // Choice mode: the most coupons may take off the order, in yuan.
    float max_coupon = 0;
    // Choice mode: yuan already counted as chosen before this screen's coupons.
    float current_use = 0;
    // Choice mode: coupons chosen earlier, marked on the first page that arrives.
    std::vector<std::string> select_coupon_ids;

    void viewDidLoad() override;
    void createUI() override;

    void loadData();
    void leftRefresh() { loadCoupon(0, true); }
    void leftLoadMore() { loadCoupon(0, false); }
    void midRefresh() { loadCoupon(1, true); }
    void midLoadMore() { loadCoupon(1, false); }
    void rightRefresh() { loadCoupon(2, true); }
    void rightLoadMore() { loadCoupon(2, false); }
    // Page 0, 1 or 2: afresh from skip 0, or the next ten after the rows held.
    void loadCoupon(int page, bool isRefresh);
    // A tab tapped: only it is selected and the pages scroll to it.
    void selectMethod(ui::Control& sender);
    // The pages settled: the tab of the page shown is selected, an empty page asked for.
    void tagsStatusManager();
    void resetTipLabel(std::int64_t totalFen);
    void completeMethod();
    void exchangeCouponSuccess();
    void exchangeCouponView();

    // current_use and the values of the chosen coupons, in fen.
    std::int64_t totalFen() const;
    const Coupons& selectCoupons() const { return selectCoupons_; }
    const Frames& leftFrames() const { return pages_[0].frames; }
    const Frames& midFrames() const { return pages_[1].frames; }
    const Frames& rightFrames() const { return pages_[2].frames; }
    const Frames& frames(int page) const { return pages_.at(static_cast<std::size_t>(page)).frames; }
    bool isFirstLoad() const { return isFirstLoad_; }
    std::shared_ptr<ui::TableView> pageTable(int page) const;
    std::shared_ptr<ui::TableView> leftView() const { return pageTable(0); }
    std::shared_ptr<ui::TableView> midView() const { return pageTable(1); }
    std::shared_ptr<ui::TableView> rightView() const { return pageTable(2); }
    const std::shared_ptr<ui::ScrollView>& baseView() const { return baseView_; }
    const std::shared_ptr<ui::View>& switchView() const { return switchView_; }
    const std::array<std::shared_ptr<ui::Button>, 3>& tabButtons() const { return tabs_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<ui::View>& footerView() const { return footerView_; }

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

private:
    struct Page {
        Frames frames;
        std::weak_ptr<ui::TableView> table;
        // Raised by every request from skip 0; answers of an older one are dropped.
        std::uint64_t generation = 0;
    };

    void createBarItems();
    void createSwitchView();
    void createPages();
    void createTipAndFooter();
    std::shared_ptr<ui::TableView> makeTable(int page, const ui::Rect& frame);
    void selectTab(int index);
    // The page of a table, or -1.
    int pageOf(const ui::TableView& table) const;
    void applyPage(int page, bool isRefresh, const std::shared_ptr<ZTCouponsEntity>& reply);
    void endRefreshing(int page, bool header, bool footer);
    void mark(ZTCouponCellFrame& frame);
    void choose(int row);

    Coupons selectCoupons_;
    std::array<Page, 3> pages_;
    bool isFirstLoad_ = false;
    std::shared_ptr<ui::ScrollView> baseView_;
    std::shared_ptr<ui::View> switchView_;
    std::array<std::shared_ptr<ui::Button>, 3> tabs_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ui::View> footerView_;
    fnd::Observer exchangeObserver_;
};

void registerCouponScreens();
