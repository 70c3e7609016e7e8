#pragma once

// The goods search: a search bar in the navigation item over a table of the
// hot words and the member's history, each one row of word buttons; a search
// lays the results layer over it, the goods as tiles two a row under the
// "综合排序", "销量" and "价格" header, ten more with every pull-up.
//
// A search that starts the list afresh (skip 0) raises the list's
// generation; an older answer only ends the pull-up. The pull-up continues
// the search that produced the list, whatever the bar holds by then.

#include "app/shell/BaseViewController.h"
#include "app/store/lists/SortButton.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class RWSearchBar;
class ZTGoodsCategoryCellFrame;
class ZTGoodsCategoryHeader;
class ZTGoodsSearchHotWordCellFrame;
struct ZTKeyWordEntity;
struct ZTSearchEntity;
struct ZTSearchRsEntity;

class ZTStoreSearchVC : public BaseViewController,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate,
                        public ui::SearchBarDelegate {
public:
    static constexpr std::string_view kClassName = "ZTStoreSearchVC";
    static constexpr std::string_view kPlaceholder = "搜索更多神器宝贝";
    static constexpr std::string_view kCancelTitle = "取消";
    static constexpr std::string_view kHotTitle = "热门搜索";
    static constexpr std::string_view kHistoryTitle = "历史记录";
    static constexpr std::string_view kAllSortTitle = "综合排序";
    static constexpr std::string_view kNoResultText = "未匹配到结果";
    static constexpr std::string_view kNoResultImage = "search_result_faild";
    static constexpr std::string_view kGoodsCellIdentifier = "goodsCell";
    static constexpr std::string_view kGoodType = "good";
    static constexpr std::int32_t kHotWordLimit = 10;
    static constexpr std::int32_t kLimit = 10;
    static constexpr double kHeaderHeight = 35;
    static constexpr double kSectionFooterHeight = 0.01;
    static constexpr double kRefreshFontSize = 11;

    ZTStoreSearchVC();
    ~ZTStoreSearchVC() override;
    const char* className() const override { return "ZTStoreSearchVC"; }

    void createUI() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ---- loading
    void loadKeywords();
    // Reads the history file; a missing file leaves the history layout as it was.
    void loadHistorys();
    // The bar's text: saved in the history, then its first page with the current sort.
    void searchMethod();
    void loadGoods(const std::string& keyword, const std::optional<std::string>& sort, std::int32_t skip);
    void footerRereshing();
    void removeAllHistory();

    // ---- layers
    void showResultTable();
    void hiddenResultTable();

    // ---- taps
    void chooseHotWordForSearch(ui::Button& sender);
    // "综合排序": asks again without a sort only when it was not selected.
    void categorysShow(ui::Button& sender);
    void salesSortChooseMethod(SortButton& sender);
    void priceSortChooseMethod(SortButton& sender);

    const std::vector<std::string>& historys() const { return historys_; }
    const std::vector<std::shared_ptr<ZTKeyWordEntity>>& keywords() const { return keywords_; }
    const std::vector<std::shared_ptr<ZTSearchEntity>>& results() const { return results_; }
    const std::vector<std::shared_ptr<ZTGoodsCategoryCellFrame>>& showResultFrames() const { return showResultFrames_; }
    const std::optional<std::string>& sortType() const { return sortType_; }
    const std::shared_ptr<ZTGoodsSearchHotWordCellFrame>& hotWordCellFrame() const { return hotWordCellFrame_; }
    const std::shared_ptr<ZTGoodsSearchHotWordCellFrame>& historyCellFrame() const { return historyCellFrame_; }
    const std::shared_ptr<RWSearchBar>& searchbar() const { return searchbar_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& baseView() const { return baseView_; }
    const std::shared_ptr<ZTGoodsCategoryHeader>& categoryHeader() const { return categoryHeader_; }
    const std::shared_ptr<ui::TableView>& resultTable() const { return resultTable_; }
    const std::shared_ptr<ui::ImageView>& noResultView() const { return noResultView_; }
    const std::shared_ptr<ui::Label>& noResultTip() const { return noResultTip_; }

    // ---- tables
    int numberOfSections(ui::TableView& table) override;
    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForHeader(ui::TableView& table, int section) override;
    double heightForFooter(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;

    // ---- the search bar
    void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
    void searchBarSearchButtonClicked(ui::SearchBar& searchBar) override;
    void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;

private:
    void createSearchBar();
    // The view below the search bar, where the words and the results lie.
    ui::Rect contentFrame();
    void createTable();
    void createResultLayer();
    void applyAnswer(std::int32_t skip, const std::string& keyword, const std::optional<std::string>& sort,
                     const std::shared_ptr<ZTSearchRsEntity>& answer);
    void setHistorys(std::vector<std::string> historys);
    void sortBy(std::string_view value);
    bool showsHotWords() const { return !keywords_.empty(); }
    // The word layout section `section` shows.
    std::shared_ptr<ZTGoodsSearchHotWordCellFrame> layoutOf(int section) const;
    void keyboardWillShow(const fnd::Notification& note, bool onlyWhileEditing);
    void keyboardWillHide();
    void endLoadMore();

    std::vector<std::string> historys_;
    std::vector<std::shared_ptr<ZTKeyWordEntity>> keywords_;
    std::vector<std::shared_ptr<ZTSearchEntity>> results_;
    std::vector<std::shared_ptr<ZTGoodsCategoryCellFrame>> showResultFrames_;
    std::optional<std::string> sortType_;
    // What the list shown was searched with.
    std::string searchedKeyword_;
    std::optional<std::string> searchedSort_;
    std::uint64_t generation_ = 0;

    std::shared_ptr<ZTGoodsSearchHotWordCellFrame> hotWordCellFrame_;
    std::shared_ptr<ZTGoodsSearchHotWordCellFrame> historyCellFrame_;
    std::shared_ptr<RWSearchBar> searchbar_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> baseView_;
    std::shared_ptr<ZTGoodsCategoryHeader> categoryHeader_;
    std::shared_ptr<ui::TableView> resultTable_;
    std::shared_ptr<ui::ImageView> noResultView_;
    std::shared_ptr<ui::Label> noResultTip_;
    std::vector<fnd::Observer> keyboardObservers_;
};
