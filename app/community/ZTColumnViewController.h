#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/ui/CollectionView.h"

#include <memory>
#include <string_view>
#include <vector>

struct ZTRecomGroupEntity;

// The second tab, "社区": the recommended groups as tiles, two per row, under
// the bar titled "墨维社区". Pulling the grid down loads them again (every
// answer replaces every tile); a tile opens the group's page on the root stack.
class ZTColumnViewController : public BaseViewController,
                               public ui::CollectionViewDataSource,
                               public ui::CollectionViewDelegate {
public:
    static constexpr std::string_view kStoryboardIdentifier = "ZTColumnViewController";
    static constexpr std::string_view kTitle = "墨维社区";
    static constexpr double kSpacing = 12;
    static constexpr double kRefreshStateFontSize = 12;
    static constexpr double kRefreshTimeFontSize = 13;
    static constexpr std::string_view kPartnerHomeClass = "HomeViewController";

    const char* className() const override { return "ZTColumnViewController"; }

    // The tile size for a screen of application-frame width `width`.
    static ui::Size itemSize(double width);

    void createUI() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void createCollectionView();
    void loadData();
    // Actions for buttons of the screen's bar; only the user button is shown.
    void respondsToPersonCenterBtn();
    void backAction();

    // How backAction leaves; nothing sets it.
    bool isFromNick() const { return isFromNick_; }
    void setIsFromNick(bool fromNick) { isFromNick_ = fromNick; }

    const std::vector<std::shared_ptr<ZTRecomGroupEntity>>& showGroups() const { return showGroups_; }
    std::shared_ptr<ui::CollectionView> collectionView() const { return collectionView_.lock(); }
    std::shared_ptr<ui::CollectionViewFlowLayout> collectionViewFlowLayout() const
    {
        return collectionViewFlowLayout_.lock();
    }

    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collection,
                                                       const ui::IndexPath& indexPath) override;
    void didSelectItem(ui::CollectionView& collection, const ui::IndexPath& indexPath) override;

private:
    void endRefreshing();

    std::vector<std::shared_ptr<ZTRecomGroupEntity>> showGroups_;
    std::weak_ptr<ui::CollectionView> collectionView_;
    std::weak_ptr<ui::CollectionViewFlowLayout> collectionViewFlowLayout_;
    bool isFromNick_ = false;
};
