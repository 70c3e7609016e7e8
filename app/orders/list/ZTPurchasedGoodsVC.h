#pragma once

#include "app/shell/BaseViewController.h"
#include "app/shell/views/ZTEmptySign.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZTPurchasedCellFrame;
struct ZTInnerOrderEntity;
struct ZTOrderListEntity;

// "我的订单": the member's orders as cards, in the server's order, ten at a
// time (pull-down reloads the first page, pull-up adds the next after the
// cards held). The results of the cards' actions and of the return, refund
// and rating screens change the card shown in place, found by the identity
// of the order record they post; nothing is asked again.
class ZTPurchasedGoodsVC : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTPurchasedGoodsVC";
    static constexpr std::string_view kTitle = "我的订单";
    static constexpr std::string_view kEmptyImage = "zt_store_nogoods";
    static constexpr std::string_view kEmptyText = "还没有订单哦，快去集市逛逛吧~";
    static constexpr std::string_view kCancelToast = "取消订单成功！";
    static constexpr std::string_view kReceiveToast = "恭喜你收到货物！";
    static constexpr std::string_view kDeleteToast = "删除订单成功！";
    static constexpr std::int32_t kLimit = 10;
    static constexpr double kRefreshFontSize = 11;

    using Frames = std::vector<std::shared_ptr<ZTPurchasedCellFrame>>;

    ZTPurchasedGoodsVC();
    ~ZTPurchasedGoodsVC() override;
    const char* className() const override { return "ZTPurchasedGoodsVC"; }

    void viewDidLoad() override;
    void createUI() override;

    // The first page, replacing every card (pull-down and the first load).
    void loadNewData();
    // The next page after the cards held (pull-up).
    void loadMoreData();

    const Frames& showOrderFrames() const { return showOrderFrames_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    // None until the list was first empty.
    const std::shared_ptr<ui::ImageView>& emptyImageView() const { return emptySign_.imageView(); }
    const std::shared_ptr<ui::Label>& emptyLabel() const { return emptySign_.label(); }

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    // Skip 0 afresh, or the next ten after the cards held.
    void loadPage(bool first);
    void observe(std::string_view name, void (ZTPurchasedGoodsVC::*handler)(const fnd::Notification&));
    void refundSuccess(const fnd::Notification& note);
    void cancelOrderSuccess(const fnd::Notification& note);
    void sureReceiveSuccess(const fnd::Notification& note);
    void deleteOrderSuccess(const fnd::Notification& note);
    void scoreSuccess(const fnd::Notification& note);
    // The row of the card whose order is the posted record; -1 when none.
    int rowOf(const fnd::Notification& note) const;
    // Sets the status of the posted order's card and reloads that row.
    void changeStatus(const fnd::Notification& note, std::int32_t status, std::string_view text);
    void applyPage(bool first, const std::shared_ptr<ZTOrderListEntity>& reply);
    void endRefreshing();
    void showEmptyIfNeeded();

    Frames showOrderFrames_;
    std::shared_ptr<ui::TableView> tableView_;
    ZTEmptySign emptySign_;
    // Raised by every first-page request; older answers only end the controls.
    std::uint64_t generation_ = 0;
    std::vector<fnd::Observer> observers_;
};

// The orders list and the screens its cards open before they are built.
void registerOrderListScreens();
