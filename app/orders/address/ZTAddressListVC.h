#pragma once

#include "app/orders/address/ZTRegions.h"
#include "app/shell/BaseViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Button;
}

class ZTAddressListCellFrame;
struct ZTAddressEntity;
struct ZTAddressesEntity;

// The member's delivery addresses (the first ten the service lists) under a
// row "新增地址" that opens the editor. Two modes, fixed before the screen
// loads:
//
// Choice ("选择地址"), opened with the address chosen now (possibly none),
// which carries a check mark: a tap on another address posts "selectAddress"
// with it, and any tap goes back. The bar's "编辑" turns every row into the
// editing layout with "设为默认", "编辑" and "删除" and reads "完成" then.
//
// Management ("地址管理"): every row always in the editing layout; a tap on
// an address does nothing.
//
// The list then follows the editor's and the rows' notifications, also while
// the editor covers it. An edit or deletion of the chosen address is posted
// as "selectAddress" (with the edited record, or with no object).
class ZTAddressListVC : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTAddressListVC";
    static constexpr std::string_view kManageTitle = "地址管理";
    static constexpr std::string_view kChoiceTitle = "选择地址";
    static constexpr std::string_view kEditTitle = "编辑";
    static constexpr std::string_view kDoneTitle = "完成";
    static constexpr std::string_view kBusyText = "请取消编辑之后再操作！";
    // Posted with the chosen address (shared_ptr<ZTAddressEntity>), or with no
    // object once the chosen address was deleted.
    static constexpr std::string_view kSelectAddressNotification = "selectAddress";
    static constexpr int kLimit = 10;
    static constexpr double kNewAddressRowHeight = 44;
    static constexpr double kFooterHeight = 8;
    static constexpr double kNoFooterHeight = 0.001;

    ZTAddressListVC();
    ~ZTAddressListVC() override;
    const char* className() const override { return "ZTAddressListVC"; }

    // ---- set by the opener before the screen loads
    void setIsShowEditing(bool isShowEditing) { isShowEditing_ = isShowEditing; }
    bool isShowEditing() const { return isShowEditing_; }
    // The address chosen now; compared by id.
    void setSelectAddress(std::shared_ptr<ZTAddressEntity> address) { selectAddress_ = std::move(address); }
    const std::shared_ptr<ZTAddressEntity>& selectAddress() const { return selectAddress_; }

    void viewDidLoad() override;
    void createUI() override;
    void viewWillAppear(bool animated) override;

    void loadData();
    void editMethod();
    void createAddressSuccess(const std::shared_ptr<ZTAddressEntity>& address);
    void defaultAddressSuccess(const std::string& id);
    void editAddressSuccess(const std::shared_ptr<ZTAddressEntity>& address);
    void deleteAddressSuccess(const std::string& id);

    const std::vector<std::shared_ptr<ZTAddressListCellFrame>>& cellFrames() const { return cellFrames_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& completebutton() const { return completebutton_; }
    const ZTRegions::Entries& showCities() const { return showCities_; }

    int numberOfSections(ui::TableView&) override { return 2; }
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForFooter(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& table, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void createTable();
    void createEditButton();
    void applyList(const std::shared_ptr<ZTAddressesEntity>& reply);
    // A row for the address as the mode lays new rows out.
    std::shared_ptr<ZTAddressListCellFrame> makeFrame(const std::shared_ptr<ZTAddressEntity>& address) const;
    bool isChosen(const ZTAddressEntity& address) const;
    void observe();

    bool isShowEditing_ = false;
    std::shared_ptr<ZTAddressEntity> selectAddress_;
    std::vector<std::shared_ptr<ZTAddressListCellFrame>> cellFrames_;
    ZTRegions::Entries showCities_;
    std::shared_ptr<ui::Button> completebutton_;
    std::shared_ptr<ui::TableView> tableView_;
    std::vector<fnd::Observer> observers_;
};

// The list and the editor, under their class names.
void registerAddressListScreen();
