#pragma once

#include "app/orders/confirm/ZTGoodsLine.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/views/ZTEmptySign.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class ZTShoppingCartCellFrame;
struct ZTShoppingCartEntity;

// The member's cart as the server keeps it, opened plainly (the goods page
// also sets parentVC, which only moves the empty-cart picture). Loaded at
// load, on every appearance and on pull-down, each load starting with
// nothing chosen. Minus and plus save a count at once and take it back when
// the server refuses it; the chosen lines make the footer's total and
// "结算(n)", which hands them to the order confirmation. "编辑" turns the
// settle button into "删除", which removes the chosen lines after a
// confirmation. An order made from the cart takes its lines out
// ("createOrderSuccess").
class ZTShoppingCartVC : public BaseViewController,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTShoppingCartVC";
    static constexpr std::string_view kTitle = "购物车";
    static constexpr std::string_view kEditTitle = "编辑";
    static constexpr std::string_view kDoneTitle = "完成";
    static constexpr std::string_view kSelectAllTitle = "全选";
    static constexpr std::string_view kSettleTitle = "结算";
    static constexpr std::string_view kDeleteTitle = "删除";
    static constexpr std::string_view kPostageText = "不包含邮费";
    static constexpr std::string_view kTotalPrefix = "合计：";
    static constexpr std::string_view kEmptyText = "还没有商品哦，快去集市逛逛吧~";
    static constexpr std::string_view kNothingToSettleText = "还未选择商品，请选择商品后下单";
    static constexpr std::string_view kNothingToDeleteText = "还未选择商品，请选择商品后删除！";
    static constexpr std::string_view kDeleteAlertTitle = "温馨提示";
    static constexpr std::string_view kDeleteAlertMessage = "确定删除宝贝吗？";
    // The alert's cancel position (index 0) is the one that deletes.
    static constexpr std::string_view kDeleteConfirmTitle = "确定";
    static constexpr std::string_view kDeleteCancelTitle = "取消";
    static constexpr std::string_view kFooterImage = "zt_tabbar_bottom.png";
    static constexpr std::string_view kEmptyImage = "zt_store_nogoods";
    static constexpr std::string_view kSettleColor = "f7943d";
    static constexpr std::string_view kSettleHighlightedColor = "e88731";
    static constexpr std::string_view kTotalColor = "ff5800";
    static constexpr std::string_view kGreyColor = "a0a0a0";
    static constexpr double kBarBottom = 64;
    static constexpr double kFooterHeight = 49;
    static constexpr double kRefreshFontSize = 11;

    using Frames = std::vector<std::shared_ptr<ZTShoppingCartCellFrame>>;

    ZTShoppingCartVC();
    ~ZTShoppingCartVC() override;
    const char* className() const override { return "ZTShoppingCartVC"; }

    void viewDidLoad() override;
    void createUI() override;
    void viewWillAppear(bool animated) override;

    void loadData();
    void refreshData() { loadData(); }

    // ---- the rows' buttons, after the row's own handlers
    void selectAction(ui::Button& sender);
    void addAction(ui::Button& sender);
    void deleteAction(ui::Button& sender);

    // ---- the bar and the footer
    void editMethod();
    void selectAllMethod();
    void settlementMethod();
    // Select-all, the settle title (outside edit mode) and the total, from the chosen lines.
    void resetFooterView();

    // The chosen lines as the order confirmation takes them, in list order.
    static ZTGoodsLines goodsLines(const Frames& frames);
    // The lines as the cart's delete names them: the pretty-printed JSON
    // array of "goods id,style index" texts.
    static std::string goodIdIndexes(const Frames& frames);
    // "结算" or "结算(n)" with n the pieces of the chosen lines.
    static std::string settlementTitle(const Frames& frames);
    // The chosen lines with a style: price x count, in fen.
    static std::int64_t totalFen(const Frames& frames);

    const Frames& cellFrames() const { return cellFrames_; }
    bool isEditing() const { return editing_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& footerView() const { return footerView_; }
    const std::shared_ptr<ui::Button>& selectAll() const { return selectAll_; }
    const std::shared_ptr<ui::Button>& settlementButton() const { return settlementButton_; }
    const std::shared_ptr<ui::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<ui::Button>& completebutton() const { return completebutton_; }
    const std::shared_ptr<ui::ImageView>& nogoodsSign() const { return emptySign_.imageView(); }
    const std::shared_ptr<ui::Label>& nogoodsTip() const { return emptySign_.label(); }

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void createBarItems();
    void createTable();
    void createFooter();
    void applyCart(const ZTShoppingCartEntity& cart);
    // The lines, or the empty cart when there are none.
    void showLines();
    void reloadContentView();
    void createNoGoodsSign();
    void endRefreshing();
    std::shared_ptr<ZTShoppingCartCellFrame> frameAt(const ui::Button& sender) const;
    // Saves the count a row moved by `step`; a refusal or failure moves it back.
    void saveCount(ui::Button& sender, int step);
    void removeFrames(const Frames& gone);
    void deleteLines(Frames chosen);
    void createOrderSuccess(const fnd::Notification& note);
    Frames chosenFrames() const;

    Frames cellFrames_;
    bool editing_ = false;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> footerView_;
    std::shared_ptr<ui::Button> selectAll_;
    std::shared_ptr<ui::Button> settlementButton_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ui::Button> completebutton_;
    ZTEmptySign emptySign_;
    fnd::Observer orderObserver_;
};

void registerShoppingCartScreen();
