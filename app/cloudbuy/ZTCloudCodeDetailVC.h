#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/ui/TableView.h"

#include <memory>
#include <string_view>

struct ZTCloudbuyEntity;
struct ZTUserCloudbuyRecordEntity;
class ZTTopHeaderCellFrame;

// "云购码": one issue the member bought shares in, its header over every code
// the member holds in it, grouped by purchase. The codes are asked for once,
// when the screen is built; the header opens the detail.
class ZTCloudCodeDetailVC : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTCloudCodeDetailVC";
    static constexpr std::string_view kTitle = "云购码";
    static constexpr double kHeaderHeight = 120;

    ZTCloudCodeDetailVC();
    ~ZTCloudCodeDetailVC() override;
    const char* className() const override { return "ZTCloudCodeDetailVC"; }

    // Held weakly: the opener's list keeps the purchase line.
    void setRecordEntity(const std::shared_ptr<ZTUserCloudbuyRecordEntity>& record) { record_ = record; }
    std::shared_ptr<ZTUserCloudbuyRecordEntity> recordEntity() const { return record_.lock(); }

    void createUI() override;

    std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }
    const std::shared_ptr<ZTCloudbuyEntity>& currentManagerCloud() const { return currentManagerCloud_; }
    const std::shared_ptr<ZTTopHeaderCellFrame>& topCellFrame() const { return topCellFrame_; }

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void requestCodes();
    // The codes row fills the table below the header row.
    double codesHeight();

    std::weak_ptr<ZTUserCloudbuyRecordEntity> record_;
    std::weak_ptr<ui::TableView> tableView_;
    std::shared_ptr<ZTCloudbuyEntity> currentManagerCloud_;
    std::shared_ptr<ZTTopHeaderCellFrame> topCellFrame_;
};

void registerCloudCodeDetailScreen();
