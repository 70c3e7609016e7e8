#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/ui/TableView.h"

#include <array>
#include <memory>
#include <string_view>

// "我的商城", the member's store pages in four rows of 46 points: "我的订单"
// opens the orders list, "收藏商品" the favourite goods, "地址管理" the
// address list in management mode, and "我的代金券" only says it is being
// built. The screens are made by class name through the screen registry.
// showCoupons (the coupons in browse mode) is kept for when the row opens
// them.
class ZTUserStoreInfoVC : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTUserStoreInfoVC";
    static constexpr std::string_view kTitle = "我的商城";
    static constexpr std::array<std::string_view, 4> kTitleAry = {"我的订单", "收藏商品", "地址管理", "我的代金券"};
    static constexpr std::string_view kReuseIdentifier = "Cell";
    static constexpr double kRowHeight = 46;
    static constexpr double kTableTop = 64;

    ZTUserStoreInfoVC();
    ~ZTUserStoreInfoVC() override;
    const char* className() const override { return "ZTUserStoreInfoVC"; }

    void viewDidLoad() override;

    void showPurchase();
    void showCollection();
    void showAddress();
    void showCoupons();

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void initUI();
    void push(std::shared_ptr<ui::ViewController> screen);

    std::shared_ptr<ui::TableView> tableView_;
};

// The menu and the add-purchased-goods form (in its own stack), under their
// class names.
void registerMyMallScreens();
