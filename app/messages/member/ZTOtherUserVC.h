#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class ImageView;
} // namespace ui

struct ZTAccountEntity;
class ZTUserHeaderView;
class ZTV2TopicCellFrame;

// "用户中心": another member's page. The large header over the member's topics
// ("TA的动态", newest reply first, ten a page, the next page at the end of the
// list) and a bar of 关注, 私信 and 举报 at the bottom, which send nothing.
// Pulling the list down stretches the header; a pull of 40 points, or a first
// release before any reload, reloads the header and the first page.
class ZTOtherUserVC : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTOtherUserVC";
    static constexpr std::string_view kTitle = "用户中心";
    static constexpr std::string_view kSectionTitle = "TA的动态";
    static constexpr std::string_view kFollowTitle = "关注";
    static constexpr std::string_view kFollowingTitle = "已关注";
    static constexpr std::string_view kLetterTitle = "私信";
    static constexpr std::string_view kReportTitle = "举报";
    static constexpr std::string_view kCellIdentifier = "cell";
    static constexpr std::string_view kBackgroundColor = "ebebeb";
    static constexpr std::string_view kOrange = "f7943d";
    static constexpr std::string_view kGrey = "a0a0a0";
    static constexpr std::string_view kHighlightColor = "e6e6e6";
    static constexpr std::string_view kBarImage = "zt_tabbar_bg.png";
    static constexpr double kBarHeight49 = 49;
    static constexpr double kButtonFontSize = 14;
    static constexpr double kRowGap = 12;
    static constexpr double kHold = 40;
    static constexpr int kPageSize = 10;

    ZTOtherUserVC();
    ~ZTOtherUserVC() override;
    const char* className() const override { return "ZTOtherUserVC"; }

    // The member shown, held strongly; set before the view loads.
    void setAccount(std::shared_ptr<ZTAccountEntity> account) { account_ = std::move(account); }
    const std::shared_ptr<ZTAccountEntity>& account() const { return account_; }

    void createUI() override;

    // ---- load cycles
    void loadData();
    void refreshData();
    void loadMore();
    // The header gets the page's record; the load ends on the next pass of the run loop.
    void loadUserInfo();
    // A page of the member's topics: the first, replacing the rows (YES), or
    // the next after the last row (NO).
    void loadTopics(bool refresh);
    void loadEnd();
    void dragForRefresh();
    void reloadTableHeader() {}
    int loadNumber() const { return loadNumber_; }
    bool isNeedRefresh() const { return isNeedRefresh_; }
    bool isRefreshing() const { return isRefreshing_; }

    // ---- the bar (its buttons send nothing)
    void favorAction(ui::Button& button) { attentionMethod(button); }
    void attentionMethod(ui::Button&) {}
    void reloadButtonStatus(ui::Button& button);
    void privateLetterShowAction() {}
    void reportUserMethod() {}

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZTUserHeaderView>& userHeader() const { return userHeader_; }
    const std::shared_ptr<ui::ImageView>& footerView() const { return footerView_; }
    const std::vector<std::shared_ptr<ZTV2TopicCellFrame>>& cellFrames() const { return cellFrames_; }

    int numberOfSections(ui::TableView&) override { return 1; }
    int numberOfRows(ui::TableView&, int section) override;
    double heightForHeader(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

private:
    void createTable();
    void addTableHeader();
    void addTableFooter();
    std::shared_ptr<ui::Button> barButton(double x, std::string_view title, bool bold, std::string_view color);
    void requestTopics(bool refresh, std::uint64_t cycle);
    void loadEnd(std::uint64_t cycle);
    void startCycle();

    std::shared_ptr<ZTAccountEntity> account_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ZTUserHeaderView> userHeader_;
    std::vector<std::shared_ptr<ZTV2TopicCellFrame>> cellFrames_;
    std::shared_ptr<ui::View> sectionView_;
    std::shared_ptr<ui::ImageView> footerView_;
    int loadNumber_ = 0;
    bool isNeedRefresh_ = false;
    bool isRefreshing_ = false;
    // Each load cycle has its number; a load of another cycle (or a next page
    // on its own) ends nothing.
    std::uint64_t cycle_ = 0;
    // Raised by every first page; an older page changes no row.
    std::uint64_t generation_ = 0;
};
