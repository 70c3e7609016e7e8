#pragma once

// The goods of one store category, two tiles a row, ten goods a request,
// under the category header: the banner of its advertised goods, the strip of
// its sub-categories and the sales and price sorts. Pull-down reloads from
// the first goods, pull-up adds the next ten.
//
// Every request starting the list afresh (a full reload, a sort, a
// sub-category) raises the list's generation; an answer to an older one only
// ends its refresh control, so a late page never lands in a newer list.

#include "app/shell/BaseViewController.h"
#include "app/store/lists/ZTGoodsCategoryHeader.h"

#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZTGoodsCategoryCellFrame;
struct ZTGoodsMoreEntity;
struct ZTInnerGoodsEntity;
struct ZTStoreCategoryEntity;

class ZTGoodsListVC : public BaseViewController,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate,
                      public ZTGoodsCategoryChooser {
public:
    static constexpr std::string_view kClassName = "ZTGoodsListVC";
    static constexpr std::int32_t kLimit = 10;
    // The strip's height, by which the header grows while the strip is open.
    static constexpr double kStripDelta = 40;
    static constexpr double kStripDuration = 0.4;
    static constexpr double kRefreshFontSize = 11;

    using Frames = std::vector<std::shared_ptr<ZTGoodsCategoryCellFrame>>;

    ZTGoodsListVC();
    ~ZTGoodsListVC() override;
    const char* className() const override { return "ZTGoodsListVC"; }

    // ---- set by the opener before the push: a category, or its id and name
    void setCategory(std::shared_ptr<ZTStoreCategoryEntity> category) { category_ = std::move(category); }
    const std::shared_ptr<ZTStoreCategoryEntity>& category() const { return category_; }
    void setCategoryName(std::string name) { categoryName_ = std::move(name); }
    const std::string& categoryName() const { return categoryName_; }
    void setCategory_id(std::string id) { category_id_ = std::move(id); }
    const std::string& category_id() const { return category_id_; }
    // The category's id, else category_id; none without either.
    std::optional<std::string> navigationId() const;

    void viewDidLoad() override;
    void createUI() override;

    // Pull-down: every goods again from the first, the chooser filled once.
    void loadData();
    void headerRefreshing() { loadData(); }
    // Pull-up: the ten after the goods shown.
    void footerRefreshing();
    // Sorts, sub-categories and pages: `skip` 0 starts the list afresh.
    void loadGoodsWithSkip(std::int32_t skip, const std::optional<std::string>& categoryId,
                           const std::optional<std::string>& sortType);

    // ---- the header's handlers
    // The strip opened or closed: the header and the table make room for it.
    void categorysShow(ui::Button& sender);
    void salesSortChooseMethod(SortButton& sender);
    void priceSortChooseMethod(SortButton& sender);
    void setCategoryId(const std::optional<std::string>& categoryId) override;

    const Frames& frames() const { return frames_; }
    // The strip's entries: null first (all sub-categories), then the sub-categories.
    const std::vector<ZTGoodsCategoryHeader::Entry>& chooserEntries() const { return entries_; }
    const std::optional<std::string>& chosenCategoryId() const { return chosenCategoryId_; }
    const std::optional<std::string>& sortValue() const { return sortValue_; }
    const std::shared_ptr<ZTStoreCategoryEntity>& navigation() const { return navigation_; }
    const std::shared_ptr<ZTGoodsCategoryHeader>& header() const { return header_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    // The number of goods the rows show.
    std::int32_t goodsShown() const;

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void appendRows(const std::vector<std::shared_ptr<ZTInnerGoodsEntity>>& goods);
    void applyFullReload(const std::shared_ptr<ZTGoodsMoreEntity>& reply);
    void applyPage(std::int32_t skip, const std::shared_ptr<ZTGoodsMoreEntity>& reply);
    void reloadHeader();
    void hiddenCategoryChooseView();
    void sortBy(std::string_view value);
    void endRefreshing(bool header, bool footer);

    std::shared_ptr<ZTStoreCategoryEntity> category_;
    std::string categoryName_;
    std::string category_id_;

    Frames frames_;
    std::vector<ZTGoodsCategoryHeader::Entry> entries_;
    bool entriesFilled_ = false;
    std::optional<std::string> chosenCategoryId_;
    std::optional<std::string> sortValue_;
    std::shared_ptr<ZTStoreCategoryEntity> navigation_;
    std::uint64_t generation_ = 0;
    std::shared_ptr<ZTGoodsCategoryHeader> header_;
    std::shared_ptr<ui::TableView> tableView_;
};
