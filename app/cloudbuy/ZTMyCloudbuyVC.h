#pragma once

// "我的云购": the member's cloud-buys in three tabs, "全部", "进行中" and
// "已揭晓", over a pager holding one list per tab. Tab 0 is asked for as the
// screen is built; the others the first time the pager settles on them while
// empty. Further pages come from the pull controls. A payment or a prize
// claim started from a row reloads the tab in view. A row opens the codes of
// that purchase. No bar of its own: the swipe leaves.
//
// Every request from the first page raises its tab's generation; a pull-up
// page of an older one only ends its control.

#include "app/shell/BaseViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class Control;
class ScrollView;
} // namespace ui

class ZTUserCloudbuyCellFrame;
struct ZTUserCloudbuyRecordsEntity;

class ZTMyCloudbuyVC : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTMyCloudbuyVC";
    static constexpr std::string_view kTitle = "我的云购";
    static constexpr std::array<std::string_view, 3> kTabTitles = {"全部", "进行中", "已揭晓"};
    // The server's lists: all, in progress, announced (0 is not sent).
    static constexpr std::array<std::int32_t, 3> kStatusCodes = {0, 2, 5};
    static constexpr std::array<std::string_view, 3> kCellIdentifiers = {"leftCellIdentifier", "midCellIdentifier",
                                                                        "rightCellIdentifier"};
    static constexpr double kRefreshFontSize = 11;

    using Frames = std::vector<std::shared_ptr<ZTUserCloudbuyCellFrame>>;

    ZTMyCloudbuyVC();
    ~ZTMyCloudbuyVC() override;
    const char* className() const override { return "ZTMyCloudbuyVC"; }

    void createUI() override;

    // A page of tab 0, 1 or 2: the first (replacing the rows) or the one
    // after the rows that arrived.
    void loadCloudRecords(int tab, bool isRefresh);
    void loadData() { loadCloudRecords(0, false); }
    void leftRefresh() { loadCloudRecords(0, true); }
    void leftLoadMore() { loadCloudRecords(0, false); }
    void midRefresh() { loadCloudRecords(1, true); }
    void midLoadMore() { loadCloudRecords(1, false); }
    void rightRefresh() { loadCloudRecords(2, true); }
    void rightLoadMore() { loadCloudRecords(2, false); }
    // The tab in view, from its first page.
    void refreshContent();
    // The pager settled: its tab is selected, an empty one asked for.
    void tagsStatusManager();
    // A tab tapped: only it is selected and the pager scrolls to it.
    void selectMethod(ui::Control& sender);

    const Frames& frames(int tab) const { return tabs_.at(static_cast<std::size_t>(tab)).frames; }
    const Frames& leftFrames() const { return frames(0); }
    const Frames& midFrames() const { return frames(1); }
    const Frames& rightFrames() const { return frames(2); }
    // None before the view is built.
    std::shared_ptr<ui::TableView> table(int tab) const;
    const std::shared_ptr<ui::ScrollView>& baseView() const { return baseView_; }
    const std::shared_ptr<ui::View>& switchView() const { return switchView_; }
    const std::array<std::shared_ptr<ui::Button>, 3>& tabButtons() const { return buttons_; }

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

private:
    struct Tab {
        Frames frames;
        std::weak_ptr<ui::TableView> table;
        std::uint64_t generation = 0;
    };

    void createPager();
    // The tab of a table, or -1.
    int tabOf(const ui::TableView& table) const;
    // The page the pager shows, or -1 past the three.
    int pageInView() const;
    void endedScrolling(ui::ScrollView& scrollView);
    void applyPage(int tab, bool isRefresh, const ZTUserCloudbuyRecordsEntity* page);
    void endRefreshing(int tab, bool header, bool footer);

    std::array<Tab, 3> tabs_;
    std::shared_ptr<ui::View> switchView_;
    std::array<std::shared_ptr<ui::Button>, 3> buttons_;
    std::shared_ptr<ui::ScrollView> baseView_;
    fnd::Observer awardObserver_;
    fnd::Observer payObserver_;
};

void registerMyCloudbuyScreen();
