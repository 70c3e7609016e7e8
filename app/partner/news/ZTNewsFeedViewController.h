/*
 * Declares the news list screen, which is its own table's data source and delegate: the table asks
 * it for rows, cells and heights and reports taps to it, and it passes the questions about rows on
 * to its model. The model is made when first asked for, while the views come from createUI, so the
 * view getters give null until that has run.
 */
#pragma once

#include "app/partner/ZTContentPage.h"
#include "app/shell/BaseViewController.h"

#include "platform/ui/TableView.h"

#include <memory>
#include <string_view>

namespace ui {
class Button;
class Label;
} // namespace ui

// Only pointers to these types appear here, so naming them is enough. ZTContentPage is included in
// full because one of its nested types is a member by value.
class ZTNewsFeedListModel;
class ZTPromptView;

// "最新资讯": the partner's latest news ten a page, pulled down for the first
// page and up for the next; a row opens its article. Once an article has
// been opened, every return to the list reloads the first page.
class ZTNewsFeedViewController : public BaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static constexpr std::string_view kStoryboardIdentifier = "ZTNewsFeedViewController";
    static constexpr std::string_view kTitle = "最新资讯";
    static constexpr std::string_view kSearchTitle = "搜索";
    static constexpr std::string_view kSearchScene = "ZTSearchViewController";
    static constexpr double kRefreshFontSize = 11;
    static constexpr double kSearchFontSize = 14;
    static constexpr double kSearchSide = 44;
    static constexpr std::string_view kSearchColor = "666666";

    ZTNewsFeedViewController();
    ~ZTNewsFeedViewController() override;
    const char* className() const override { return "ZTNewsFeedViewController"; }

    // The reference is to the screen's own pointer; copy it to keep the model beyond the screen's
    // life.
    const std::shared_ptr<ZTNewsFeedListModel>& listModel();
    // None before the view has loaded.
    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    const std::shared_ptr<ui::Button>& btnSearch() const { return btnSearch_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZTPromptView>& promptView() const { return promptView_; }
    bool returnBackToRefresh() const { return ReturnBackToRefresh_; }

    void createUI() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void searchClick();
    void btnBackClick();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    // Reached through the observer given to the model, not by the table.
    void newsArrived();
    void endRefreshing();

    std::shared_ptr<ZTNewsFeedListModel> listModel_;
    // Weak, since the label belongs to the navigation bar.
    std::weak_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> btnSearch_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ZTPromptView> promptView_;
    // Set when a row opens its article, and cleared only by createUI.
    bool ReturnBackToRefresh_ = false;
    // Filled on each appearance and emptied on each disappearance.
    ZTContentPage::FailureObservers failureObservers_;
};

void registerNewsFeedScreen();
