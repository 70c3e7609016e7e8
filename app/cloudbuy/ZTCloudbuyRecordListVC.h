#pragma once

// "云购记录": the paid purchases of one issue, newest first, a page at a time
// (pull-down the first again, pull-up the page after the rows held). No bar:
// the stack's swipe-back leaves it.
//
// The detail is held weakly; a page asked before the latest first
// page is dropped and only ends its control.

#include "app/shell/BaseViewController.h"

#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class ZTCloudbuyRecordCellFrame;
struct ZTCloudbuyDetailEntity;

class ZTCloudbuyRecordListVC : public BaseViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTCloudbuyRecordListVC";
    static constexpr std::string_view kTitle = "云购记录";

    ZTCloudbuyRecordListVC();
    ~ZTCloudbuyRecordListVC() override;
    const char* className() const override { return "ZTCloudbuyRecordListVC"; }

    // Set by the opener before the push; its `cloud` is the issue listed.
    void setCloudbuyDetailEntity(const std::shared_ptr<ZTCloudbuyDetailEntity>& detail) { detail_ = detail; }
    std::shared_ptr<ZTCloudbuyDetailEntity> cloudbuyDetailEntity() const { return detail_.lock(); }

    const std::vector<std::shared_ptr<ZTCloudbuyRecordCellFrame>>& userCloudFrames() const { return userCloudFrames_; }
    // None before the view has loaded.
    std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }

    void createUI() override;
    // The first page, the pull-down and the pull-up.
    void loadData();
    void refreshMethod();
    void loadMoreMethod();
    // A page of `limit` purchases (0: the service's page) after the first `skip`.
    void loadRecordWithLimit(std::int32_t limit, std::int32_t skip);

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;

private:
    void endRefreshing();

    std::weak_ptr<ZTCloudbuyDetailEntity> detail_;
    std::vector<std::shared_ptr<ZTCloudbuyRecordCellFrame>> userCloudFrames_;
    std::weak_ptr<ui::TableView> tableView_;
    // Raised by every first page; a page asked before it is dropped.
    std::uint64_t generation_ = 0;
};

void registerCloudbuyRecordListScreen();
