/*
 * Shows recommended groups in a two-column grid and opens a group's page when its tile is tapped.
 * createUI builds the grid and attaches a refresh header whose action is loadData, so the first
 * load and each later pull take the same path. An answer replaces showGroups_ and reloads the
 * grid, which then reads the count and the tiles back from that vector. The network callbacks hold
 * the screen weakly, so a late answer does nothing once the screen is gone.
 */
#include "app/community/ZTColumnViewController.h"

#include "app/community/ZTColumnCollectionCell.h"
#include "app/community/group/ZTMyGroupDetailVC.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/entity/ZTRecomGroupsEntity.h"

#include "platform/kit/Refresh.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <cstring>

// The 36 covers three gaps of 12: left inset, middle and right inset. A width of 360 gives (360 -
// 36) / 2 = 162, and a height of 135 + 64 = 199. The 36 is not derived from kSpacing, so the two
// must change together or two tiles no longer fill a row.
ui::Size ZTColumnViewController::itemSize(double width)
{
    const float f = (static_cast<float>(width) - 36) * 0.5f;
    return {f, f * 135 / 162 + 64};
}

void ZTColumnViewController::createUI()
{
    showUserCenterBtn();
    showNavigationBar(std::string(kTitle));
    createCollectionView();
}

void ZTColumnViewController::createCollectionView()
{
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->itemSize = itemSize(ui::Screen::main().applicationFrame().width());
    layout->minimumInteritemSpacing = kSpacing;
    layout->minimumLineSpacing = kSpacing;
    layout->sectionInset = {kSpacing, kSpacing, kSpacing, kSpacing};

    const ui::Rect bounds = view()->bounds();
    // The grid starts 64 points down and ends 50 above the bottom: a view 640 high leaves 526 for
    // it.
    auto grid = ui::CollectionView::make({bounds.minX(), 64, bounds.width(), bounds.height() - 64 - 49 - 1}, layout);
    grid->setBackgroundColor(ui::Color::clear());
    // Needs the screen to be owned by a shared pointer already, so this cannot run from a
    // constructor.
    auto self = sharedAs<ZTColumnViewController>();
    grid->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    grid->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    const ui::Rect tile{{0, 0}, layout->itemSize};
    // The tile's rectangle is captured by value because the grid calls the factory after this
    // method has returned.
    grid->registerCell(std::string(ZTColumnCollectionCell::kReuseIdentifier),
                       [tile] { return ZTColumnCollectionCell::make(tile); });
    view()->addSubview(grid);
    // Set before the refresh starts, because the load it triggers finds the grid through this weak
    // pointer. The view hierarchy keeps the grid alive, not this screen.
    collectionView_ = grid;
    collectionViewFlowLayout_ = layout;

    auto header = kit::RefreshHeader::make();
    header->setRefreshingTarget(self, &ZTColumnViewController::loadData);
    header->stateLabel()->setFont(ui::Font::systemFont(kRefreshStateFontSize));
    header->lastUpdatedTimeLabel()->setFont(ui::Font::systemFont(kRefreshTimeFontSize));
    kit::setRefreshHeader(*grid, header);
    // The first load shows the control.
    header->beginRefreshing();
}

void ZTColumnViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The swipe goes back one screen, while backAction may jump over several when isFromNick_ is
    // set, so the swipe is disabled in that case.
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(!isFromNick_);
}

void ZTColumnViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // The recognizer belongs to the navigation controller and is shared by its screens, so it is
    // switched on again for whichever screen comes next.
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(true);
}

void ZTColumnViewController::loadData()
{
    // The request may outlive the screen; a weak capture lets the screen be destroyed while an
    // answer is pending.
    std::weak_ptr<ZTColumnViewController> weak = sharedAs<ZTColumnViewController>();
    ZTCommunityClient::requestRecommendColumnsWithSkip(
        0, 0,
        [weak](std::shared_ptr<ZTRecomGroupsEntity> answer) {
            auto self = weak.lock();
            if (!self)
                return;
            self->endRefreshing();
            // Clearing first means a null answer leaves an empty grid. A failed request takes the
            // other callback, which keeps the old tiles and only stops the refresh control.
            self->showGroups_.clear();
            if (answer)
                self->showGroups_ = answer->recommends;
            // Reloaded only after showGroups_ has its new content, since the grid asks for its
            // count and tiles from there.
            if (auto grid = self->collectionView())
                grid->reloadData();
        },
        [weak](const fnd::Error&) {
            if (auto self = weak.lock())
                self->endRefreshing();
        });
}

// Runs after both success and failure, or the control would keep spinning. Does nothing when the
// grid or its header is gone.
void ZTColumnViewController::endRefreshing()
{
    if (auto grid = collectionView())
        if (auto header = kit::refreshHeader(*grid))
            header->endRefreshing();
}

void ZTColumnViewController::respondsToPersonCenterBtn() { siedslipAction(); }

// Normally pops one screen. With isFromNick_ set it returns to the first screen in the stack whose
// class name equals kPartnerHomeClass, or to the root when there is none.
void ZTColumnViewController::backAction()
{
    auto nav = navigationController();
    if (!nav)
        return;
    if (!isFromNick_) {
        nav->popViewController(true);
        return;
    }
    // strcmp needs a terminated string; data() gives one here because kPartnerHomeClass views a
    // whole literal.
    for (const auto& screen : nav->viewControllers())
        if (std::strcmp(screen->className(), kPartnerHomeClass.data()) == 0) {
            // The method returns right after the pop, so the loop does not go on over a stack that
            // has just changed.
            nav->popToViewController(screen, true);
            return;
        }
    nav->popToRootViewController(true);
}

int ZTColumnViewController::numberOfItems(ui::CollectionView&, int) { return static_cast<int>(showGroups_.size()); }

std::shared_ptr<ui::CollectionViewCell> ZTColumnViewController::cellForItem(ui::CollectionView& collection,
                                                                           const ui::IndexPath& indexPath)
{
    auto cell = collection.dequeueReusableCellAs<ZTColumnCollectionCell>(
        std::string(ZTColumnCollectionCell::kReuseIdentifier), indexPath);
    // A negative index becomes a very large unsigned value, so the single comparison below rejects
    // both ends of the range.
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (cell && item < showGroups_.size())
        cell->setGroupEntity(showGroups_[item]);
    return cell;
}

void ZTColumnViewController::didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath)
{
    const auto item = static_cast<std::size_t>(indexPath.item());
    auto nav = navigationController();
    // A tap on an index the current list no longer has, or without a navigation controller, is
    // ignored.
    if (item >= showGroups_.size() || !nav)
        return;
    auto page = std::make_shared<ZTMyGroupDetailVC>();
    // The page shares ownership of the group record, so it keeps it even if a refresh empties
    // showGroups_ meanwhile.
    page->setGroup(showGroups_[item]->object);
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, true);
}
