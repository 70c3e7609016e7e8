#pragma once

// "云购详情": one issue of a cloud-buy goods as a grouped table whose sections
// follow the state. Selling or counting down: the content row with
// the share purchase, the three link rows and, from the second issue on, the
// previous issue's winner; announced: the winner, the winner's codes and the
// link rows. The issue button "第%d云" on the bar opens the issue chooser.
// Until the member closes it for good, the cloud-buy tip lies over the
// bottom, 64 points above the view's edge.
//
// The opener's issue record is held weakly and never changed. After a paid
// purchase started here the screen opens the member's cloud-buys; every
// payment reloads the issue shown.

#include "app/cloudbuy/ZTCloudChooseVC.h"
#include "app/shell/BaseViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ZTCloudbuyDetailEntity;
struct ZTCloudbuyEntity;
namespace ui {
class Button;
}

class ZTCloudbuyDetailVC : public BaseViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ZTCloudChooseDelegate {
public:
    static constexpr std::string_view kClassName = "ZTCloudbuyDetailVC";
    static constexpr std::string_view kTitle = "云购详情";
    // The first four characters of the link rows' texts.
    static constexpr std::string_view kRecordsLink = "云购记录";
    static constexpr std::string_view kGoodsLink = "商品详情";
    static constexpr std::string_view kTopicsLink = "中奖晒单";
    static constexpr double kButtonWidth = 60;
    static constexpr double kButtonHeight = 40;
    static constexpr double kButtonFontSize = 14;
    static constexpr double kRefreshFontSize = 11;
    static constexpr double kWinnerHeight = 175;
    static constexpr double kHeaderHeight = 0.0001;
    static constexpr double kFooterHeight = 8;
    static constexpr double kLastFooterHeight = 0.00001;

    ZTCloudbuyDetailVC();
    ~ZTCloudbuyDetailVC() override;
    const char* className() const override { return "ZTCloudbuyDetailVC"; }

    // Set by the opener before the push: `id` names the goods, `cloud_num`
    // the issue to show first (0: the goods' current issue).
    void setCloudbuyEntity(const std::shared_ptr<ZTCloudbuyEntity>& cloudbuy) { cloudbuyEntity_ = cloudbuy; }
    // Opened by name (the developer opener): "good_id" names the goods of the
    // issue shown; with no opener to own the record, the screen keeps it.
    bool setOpenerValue(std::string_view key, const std::string& value) override;
    std::shared_ptr<ZTCloudbuyEntity> cloudbuyEntity() const { return cloudbuyEntity_.lock(); }

    // The last answer; none before the first.
    const std::shared_ptr<ZTCloudbuyDetailEntity>& cloudbuyDetailEntity() const { return cloudbuyDetailEntity_; }
    // The issue shown or being loaded.
    std::int32_t current_cloud_num() const { return current_cloud_num_; }
    const std::shared_ptr<ui::Button>& selectButton() const { return selectButton_; }
    // The copy handed to the issue chooser last.
    const std::shared_ptr<ZTCloudbuyEntity>& tempPushEntity() const { return tempPushEntity_; }
    // None before the view has loaded.
    std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }
    // The table's height as built (the keyboard shortens it for a while).
    double builtTableHeight() const { return builtTableHeight_; }

    void createUI() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Loads issue n (0: the goods' current issue); the pull-down reloads the current one.
    void loadCloudDetailWithNumber(std::int32_t n);
    void refreshMethod();
    // The issue button's action.
    void chooseCloudNumber();
    void selectCloudNumber(std::int32_t cloudNumber) override;

    // ---- the table
    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    double heightForHeader(ui::TableView&, int section) override;
    double heightForFooter(ui::TableView&, int section) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

private:
    std::int32_t status() const;
    bool isAnnounced() const { return status() == 3; }
    void setButtonNumber(std::int32_t n);
    void openLink(const std::string& text);
    // The keyboard's end frame keeps the table's bottom above it.
    void keyboardChangeFrame(const fnd::Notification& note);
    void keyboardDidHide();
    void cloudbuyPaySuccess();

    std::weak_ptr<ZTCloudbuyEntity> cloudbuyEntity_;
    std::shared_ptr<ZTCloudbuyEntity> openedRecord_;
    std::shared_ptr<ZTCloudbuyDetailEntity> cloudbuyDetailEntity_;
    std::int32_t current_cloud_num_ = 0;
    std::shared_ptr<ui::Button> selectButton_;
    std::shared_ptr<ZTCloudbuyEntity> tempPushEntity_;
    std::weak_ptr<ui::TableView> tableView_;
    double builtTableHeight_ = 0;
    // Raised by every load: only the latest load's answer is shown.
    std::uint64_t loadGeneration_ = 0;

    std::vector<fnd::Observer> visibleObservers_;
    fnd::Observer paySuccessObserver_;
};

// Registers the detail and the screens it opens.
void registerCloudbuyDetailScreen();
