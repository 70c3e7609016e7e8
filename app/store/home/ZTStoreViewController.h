#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class ZTStoreFooterView;
class ZTStoreHeaderView;
struct ZTActivityEntity;
struct ZTAdEntity;
struct ZTInnerGoodsEntity;
struct ZTStoreCategoryDetailEntity;
struct ZTStoreHomeEntity;
namespace ui {
class Button;
}

// The store tab: the banner carousel as the table's header, the flash sale
// and the recommended reports, one block per store category, and under the
// table the "猜你喜欢" goods, ten more at each pull-up. The bar carries the
// user button and the cart. A payment ended anywhere opens the orders list.
class ZTStoreViewController : public BaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::NavigationControllerDelegate {
public:
    using AdList = std::vector<std::shared_ptr<ZTAdEntity>>;
    using GoodsList = std::vector<std::shared_ptr<ZTInnerGoodsEntity>>;
    static constexpr std::string_view kClassName = "ZTStoreViewController";
    static constexpr std::string_view kTitle = "vivu";
    static constexpr std::string_view kCartImage = "store";
    static constexpr std::string_view kBackImage = "navigation_back";
    static constexpr std::string_view kBackHighlightedImage = "navigation_back_highlighted";
    static constexpr double kRefreshFontSize = 11;
    static constexpr std::int32_t kPageSize = 10;
    static constexpr double kNoFooter = 0.00001;

    ZTStoreViewController();
    ~ZTStoreViewController() override;
    const char* className() const override { return "ZTStoreViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void createUI() override;

    void loadData();
    void loadStoreHome();
    // The pull-down's action.
    void refreshStoreHome();
    void dataManager(const std::shared_ptr<ZTStoreHomeEntity>& home);
    // The pull-up's action.
    void requestMoreData();
    void loadMayLikeGoods();
    void addFooterView();
    void showShoppingCart(ui::Button& button);
    void registerNotification();
    void paySuccess();
    // Presents the goods search in a stack of its own; no control calls it.
    void showSearchView();
    void backBtnClick(ui::Button& button);
    // Loaders of sections the home does not show; they ask for nothing.
    void loadStoreBanner() {}
    void loadCloudbuyGoods() {}
    void loadActivitys() {}
    void loadNewSellGoods() {}
    void loadPavixRecom() {}
    void loadCategorys() {}

    // The footer's height for `count` goods: rows of two cards under the heading.
    static double footerHeight(std::size_t count);

    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath&) override;
    double heightForRow(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeader(ui::TableView&, int section) override;
    double heightForFooter(ui::TableView&, int section) override;
    bool shouldHighlightRow(ui::TableView&, const ui::IndexPath&) override { return false; }

    void willShowViewController(ui::NavigationController& nav, ui::ViewController& controller, bool animated) override;

    const std::shared_ptr<const AdList> banners() const { return banners_; }
    const std::shared_ptr<ZTActivityEntity>& activity() const { return activity_; }
    const std::shared_ptr<const AdList> pavixrecoms() const { return pavixrecoms_; }
    const std::vector<std::shared_ptr<ZTStoreCategoryDetailEntity>>& categoryDetails() const { return categoryDetails_; }
    const std::shared_ptr<const GoodsList> mayLikeGoods() const { return mayLikeGoods_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZTStoreHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<ZTStoreFooterView>& footerView() const { return footerView_; }
    const std::shared_ptr<ui::Button>& cartButton() const { return cartButton_; }
    const std::shared_ptr<ui::NavigationController>& searchController() const { return searchController_; }

private:
    enum class Row { Activity, Reports, Category };
    struct RowKind {
        Row row;
        std::size_t block = 0; // the category block, for Category
    };
    RowKind rowAt(const ui::IndexPath& indexPath) const;
    bool hasTopSection() const;
    void endHeaderRefreshing();
    void endFooterRefreshing();

    std::shared_ptr<AdList> banners_;
    std::shared_ptr<ZTActivityEntity> activity_;
    std::shared_ptr<AdList> pavixrecoms_;
    std::vector<std::shared_ptr<ZTStoreCategoryDetailEntity>> categoryDetails_;
    std::shared_ptr<GoodsList> mayLikeGoods_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ZTStoreHeaderView> headerView_;
    std::shared_ptr<ZTStoreFooterView> footerView_;
    std::shared_ptr<ui::Button> cartButton_;
    std::shared_ptr<ui::NavigationController> searchController_;
    fnd::Observer paySuccessObserver_;
};

void registerStoreHomeScreen();
