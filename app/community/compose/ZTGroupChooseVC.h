#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class RWSearchBar;
struct ZTBaseGroupEntity;

// Where the composer's member would choose the group of a new topic: a
// search bar over a grid of two sections, the hot groups and the member's
// own. The service offers no list of either and no group search, so the
// loads, the search and the choice do nothing: the grid stays empty and no
// group is ever reported back. The member leaves by the swipe back.
class ZTGroupChooseVC : public BaseViewController,
                        public ui::CollectionViewDataSource,
                        public ui::CollectionViewDelegate,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate,
                        public ui::SearchBarDelegate {
public:
    static constexpr std::string_view kClassName = "ZTGroupChooseVC";
    static constexpr std::string_view kTitle = "选择小组";
    static constexpr std::string_view kPlaceholder = "请选择小组";
    static constexpr std::string_view kHotTitle = "热门小组";
    static constexpr std::string_view kMineTitle = "我的小组";
    static constexpr std::string_view kCellIdentifier = "chooseGroupCollection";
    static constexpr std::string_view kHeaderIdentifier = "HeaderView";
    static constexpr double kSearchHeight = 40;
    static constexpr double kHeaderHeight = 40;

    ZTGroupChooseVC();
    ~ZTGroupChooseVC() override;
    const char* className() const override { return "ZTGroupChooseVC"; }

    void createUI() override;
    void viewWillAppear(bool animated) override;

    // ---- loading (no source: each does nothing)
    void loadData();
    void loadHotGroups() {}
    void loadMyGroups() {}
    void loadMore() {}
    // After the second of the two loads, the grid shows what they brought.
    void endLoadData();
    void refreshForLoadMore();
    // An empty text empties the results; anything else has nothing to search.
    void startSearch(const std::string& text, int searchType);

    int number() const { return number_; }
    const std::vector<std::shared_ptr<ZTBaseGroupEntity>>& hotGroups() const { return hotGroups_; }
    const std::vector<std::shared_ptr<ZTBaseGroupEntity>>& myGroups() const { return myGroups_; }
    const std::shared_ptr<RWSearchBar>& searchBar() const { return searchBar_; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ui::TableView>& resultTable() const { return resultTable_; }

    // ---- the grid (the results table keeps its one section)
    using ui::TableViewDataSource::numberOfSections;
    int numberOfSections(ui::CollectionView&) override;
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, const ui::IndexPath&) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElement(ui::CollectionView&, std::string_view kind,
                                                                            const ui::IndexPath&) override;

    // ---- the results
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath&) override;

    // ---- the search bar
    void searchBarTextDidBeginEditing(ui::SearchBar& searchBar) override;
    void searchBarTextDidEndEditing(ui::SearchBar& searchBar) override;
    void searchBarCancelButtonClicked(ui::SearchBar& searchBar) override;

private:
    // The section's list: the hot groups first when there are any.
    const std::vector<std::shared_ptr<ZTBaseGroupEntity>>& groupsOf(int section) const;
    void keyboardChanged(const fnd::Notification& note);
    // The result table above a keyboard of that height (0: none).
    void fitResultTable(double keyboardHeight);

    std::vector<std::shared_ptr<ZTBaseGroupEntity>> hotGroups_;
    std::vector<std::shared_ptr<ZTBaseGroupEntity>> myGroups_;
    std::vector<std::shared_ptr<ZTBaseGroupEntity>> results_;
    int number_ = 0;
    std::shared_ptr<RWSearchBar> searchBar_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::TableView> resultTable_;
    std::vector<fnd::Observer> keyboardObservers_;
};
