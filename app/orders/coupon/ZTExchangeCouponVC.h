#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string_view>
#include <vector>

class ZTExchangeCouponCellFrame;

// "兑换代金券": three fixed offers of coupons for reward units. A tap asks for
// confirmation; once the alert has gone with "确定" the exchange goes to the
// server, which alone judges the member's balance. Success is announced
// with "ExchangeCouponSuccess" and the toast "兑换成功"; the screen itself
// never changes.
class ZTExchangeCouponVC : public BaseViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::AlertViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTExchangeCouponVC";
    static constexpr std::string_view kTitle = "兑换代金券";
    static constexpr std::string_view kExchangeCouponSuccessNotification = "ExchangeCouponSuccess";
    static constexpr std::string_view kSuccessText = "兑换成功";
    static constexpr std::string_view kCancelTitle = "取消";
    static constexpr std::string_view kConfirmTitle = "确定";
    // The offers, read as numbers in this order.
    static constexpr std::string_view kOffers[] = {"1", "5", "10"};

    ZTExchangeCouponVC();
    ~ZTExchangeCouponVC() override;
    const char* className() const override { return "ZTExchangeCouponVC"; }

    void createUI() override;

    const std::vector<std::shared_ptr<ZTExchangeCouponCellFrame>>& cellFrames() const { return cellFrames_; }
    // The row whose offer the open confirmation is about.
    int exchange_row() const { return exchange_row_; }
    // "您兑换的是5元代金券".
    static std::string confirmationText(float amount);
    // Asks for one coupon of `value` whole yuan. The answer holds nothing of
    // a screen: a late one still posts and shows its toast. The toast goes on
    // `toastView` while it lives (the window's heads-up is hidden by the next
    // community answer, such as the first page the post reloads), else on the
    // window.
    static void exchangeCoupon(int value, std::weak_ptr<ui::View> toastView = {});

    void alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int buttonIndex) override;

    // ---- the table (ZTExchangeCouponVC+TableView.cpp)
    void createTable();
    std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) override;

private:
    std::vector<std::shared_ptr<ZTExchangeCouponCellFrame>> cellFrames_;
    int exchange_row_ = 0;
    std::weak_ptr<ui::TableView> tableView_;
};
