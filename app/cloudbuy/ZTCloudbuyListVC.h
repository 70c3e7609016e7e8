#pragma once

// The cloud-buy list: every issue ("全部") and the newly announced ones
// ("最新揭晓") in two tables side by side on a horizontal pager, under a fixed
// green header with the logo, the help button (the introduction page) and
// the two tab buttons. Created with a plain init and pushed; no bar and no
// back button: the stack's swipe leaves it.
//
// Both tabs ask their first page as the view loads and page with their pull
// controls: the all tab by the rows it holds, the announced tab by the show
// time of its last row. A list row whose draw count-down ends posts
// "AnnouceReward", on which the announced tab asks its first page again.
// Every first page raises its tab's generation; a page asked before it only
// ends its control.

#include "app/shell/BaseViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZTCloudbuyListCellFrame;
struct ZTCloudbuyEntity;
struct ZTCloudbuysEntity;
namespace ui {
class Button;
class ScrollView;
} // namespace ui

class ZTCloudbuyListVC : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTCloudbuyListVC";
    static constexpr std::string_view kAllTitle = "全部";
    static constexpr std::string_view kAnnouncedTitle = "最新揭晓";
    static constexpr int kAllTag = 46832;
    static constexpr int kAnnouncedTag = 48323;
    static constexpr std::string_view kChosenColor = "ff5800";
    static constexpr std::string_view kOtherColor = "333333";
    static constexpr std::string_view kHeaderColor = "#7bc9ad";
    static constexpr float kHeaderAlpha = 0.9f;
    static constexpr double kHeaderHeight = 105;
    static constexpr double kTabFontSize = 14;
    static constexpr double kRefreshFontSize = 11;
    static constexpr std::string_view kHelpImage = "zt_cloudbuy_help.png";
    static constexpr std::string_view kHelpPressedImage = "zt_cloudbuy_help_s.png";
    static constexpr std::string_view kLogoImage = "zt_cloudbuy_logo.png";
    static constexpr std::string_view kSegmentImage = "zt_cloudbuy_segmentbg.png";

    using Frames = std::vector<std::shared_ptr<ZTCloudbuyListCellFrame>>;

    ZTCloudbuyListVC();
    ~ZTCloudbuyListVC() override;
    const char* className() const override { return "ZTCloudbuyListVC"; }

    void createUI() override;
    void viewWillDisappear(bool animated) override;

    // ---- loading
    // A page of every issue after the first `skip` (0: the first page).
    void loadALLCloudbuyWithSkip(std::int32_t skip, std::int32_t limit);
    // A page of announced issues shown before `lastSort` (none: the first page).
    void loadNewAnnouceWithSkip(std::int32_t skip, std::int32_t limit, const std::optional<std::string>& lastSort);
    void refreshAllContent();
    void loadMoreAllContent();
    void refreshNewAnnouceContent();
    void loadMoreAnnouceContent();

    // ---- tabs
    void allTapMethod(ui::Button& sender);
    void annoucesTapMethod(ui::Button& sender);

    const Frames& allContents() const { return allContents_; }
    const Frames& newAnnounces() const { return newAnnounces_; }
    // None before the view has loaded.
    const std::shared_ptr<ui::ScrollView>& baseScroll() const { return baseScroll_; }
    const std::shared_ptr<ui::View>& topView() const { return topView_; }
    std::shared_ptr<ui::TableView> allTable() const { return allTable_.lock(); }
    std::shared_ptr<ui::TableView> announceTable() const { return announceTable_.lock(); }
    // The tab buttons, found through the header by their tags.
    std::shared_ptr<ui::Button> allButton() const;
    std::shared_ptr<ui::Button> announcedButton() const;
    const std::shared_ptr<ui::Button>& helpButton() const { return helpButton_; }

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    void createTables();
    void createTopView();
    std::shared_ptr<ui::TableView> makeTable(const ui::Rect& frame);
    void showTab(ui::Button& chosen, double x);
    void recolour(bool allChosen);
    void openIntroduction();
    // A page's answer for the list of `frames`: the current generation's
    // replaces (a first page) or extends the rows; an older one only ends
    // its own control. No answer, or a refusal, keeps the rows.
    void applyPage(Frames& frames, const std::weak_ptr<ui::TableView>& table, bool first, bool current,
                   const ZTCloudbuysEntity* page);
    const Frames* framesOf(const ui::TableView& table) const;

    Frames allContents_;
    Frames newAnnounces_;
    std::shared_ptr<ui::ScrollView> baseScroll_;
    std::shared_ptr<ui::View> topView_;
    std::shared_ptr<ui::Button> helpButton_;
    std::weak_ptr<ui::TableView> allTable_;
    std::weak_ptr<ui::TableView> announceTable_;
    std::uint64_t allGeneration_ = 0;
    std::uint64_t announcedGeneration_ = 0;
    // The issue of the detail opened last: the detail holds it weakly, and a
    // reload of the tabs while it is open must not take it away.
    std::shared_ptr<ZTCloudbuyEntity> openedIssue_;
    fnd::Observer announceObserver_;
};

void registerCloudbuyListScreen();
