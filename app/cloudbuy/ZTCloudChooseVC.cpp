/*
 * Fills a grid from a paged request and hands the tapped number back before leaving. createUI()
 * prepares the grid and its pull controls, then asks for the first page; the first load, the
 * pull-down and the pull-up all end in loadContentWithSkip() and differ only in how many issues
 * they skip. An answer arrives later, changes showContents_ and reloads the grid, whose data
 * source methods read that same vector. The generation counter ties each answer to the first page
 * it belongs to.
 */
#include "app/cloudbuy/ZTCloudChooseVC.h"

#include "app/cloudbuy/ZTCloudNumberCell.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTCloudStatusEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTCloudsEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/views/RefreshControls.h"

#include "platform/kit/Refresh.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <string>

namespace {

// Three chips and four equal gaps fill a row.
std::shared_ptr<ui::CollectionViewFlowLayout> gridLayout()
{
    const double width = ui::Screen::main().applicationFrame().width();
    // On a screen 320 points wide the gap is (320 - 270) / 4 = 12.5, and it serves both between
    // the chips and as the side insets.
    const double gap = (width - 3 * ZTCloudChooseVC::kItemWidth) / 4;
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->scrollDirection = ui::ScrollDirection::Vertical;
    layout->itemSize = {ZTCloudChooseVC::kItemWidth, ZTCloudChooseVC::kItemHeight};
    layout->minimumInteritemSpacing = gap;
    layout->minimumLineSpacing = ZTCloudChooseVC::kLineSpacing;
    layout->sectionInset = {ZTCloudChooseVC::kLineSpacing, gap, ZTCloudChooseVC::kLineSpacing, gap};
    return layout;
}

} // namespace

ZTCloudChooseVC::ZTCloudChooseVC() : BaseCollectionViewController(gridLayout()) {}

void ZTCloudChooseVC::viewDidLoad()
{
    BaseCollectionViewController::viewDidLoad();
    setTitle(std::string(kTitle));
    view()->setBackgroundColor(ui::Color::white());
    collectionView()->setBackgroundColor(ui::Color::white());
}

void ZTCloudChooseVC::createUI()
{
    auto collection = collectionView();
    collection->registerCellClass<ZTCloudNumberCell>(std::string(ZTCloudNumberCell::kReuseIdentifier));
    collection->setIdentifier("cloudChooser");
    // No bar: the grid starts below the status bar, which belongs to the
    // system. Set before the pull controls, which keep the inset they find.
    collection->setContentInset({ui::Screen::kStatusBarHeight, 0, 0, 0});
    collection->setContentOffset({0, -ui::Screen::kStatusBarHeight});
    RefreshControls::add(*collection, sharedAs<ZTCloudChooseVC>(), &ZTCloudChooseVC::refreshMethod,
                         &ZTCloudChooseVC::loadMoreMethod, kRefreshFontSize);
    // The inset would show the pull-down's last lines under the status bar.
    kit::refreshHeader(*collection)->setAutomaticallyChangeAlpha(true);
    showContents_.clear();
    loadData();
}

void ZTCloudChooseVC::loadData() { loadContentWithSkip(0); }
void ZTCloudChooseVC::refreshMethod() { loadContentWithSkip(0); }
// With 30 issues held the request skips 30. On an empty grid the skip is 0, so a pull-up there
// counts as a first page.
void ZTCloudChooseVC::loadMoreMethod() { loadContentWithSkip(static_cast<std::int32_t>(showContents_.size())); }

void ZTCloudChooseVC::loadContentWithSkip(std::int32_t skip)
{
    const auto cloudbuy = cloudbuyEntity_.lock();
    // A first page raises the counter and keeps the new value; a further page keeps the current
    // one. If a pull-up leaves at generation 3 and a pull-down then raises it to 4, the late
    // pull-up no longer matches, so its issues are not appended to the fresh list.
    const std::uint64_t generation = skip == 0 ? ++generation_ : generation_;
    // The callbacks hold the screen weakly, so a pending request does not keep it alive after it
    // has been closed.
    std::weak_ptr<ZTCloudChooseVC> weak = sharedAs<ZTCloudChooseVC>();
    auto endRefreshing = [weak] {
        if (auto self = weak.lock())
            RefreshControls::endRefreshing(*self->collectionView());
    };
    ZTStoreClient::requestForChooseCloudsWithGoodID(
        cloudbuy ? cloudbuy->id.value_or("") : std::string(), 0, skip, 0,
        [weak, skip, generation, endRefreshing](std::shared_ptr<ZTCloudsEntity> page) {
            endRefreshing();
            auto self = weak.lock();
            if (!self || generation != self->generation_)
                return;
            // The old issues go only when the new first page has arrived, so a failed reload
            // leaves the grid as it was.
            if (skip == 0)
                self->showContents_.clear();
            // Null entries are left out because cellForItem() and didSelectItem() dereference what
            // the vector holds. A null first page leaves the grid empty.
            if (page)
                for (const auto& issue : page->clouds)
                    if (issue)
                        self->showContents_.push_back(issue);
            self->collectionView()->reloadData();
        },
        [endRefreshing](const fnd::Error&) { endRefreshing(); });
}

int ZTCloudChooseVC::numberOfItems(ui::CollectionView&, int) { return static_cast<int>(showContents_.size()); }

std::shared_ptr<ui::CollectionViewCell> ZTCloudChooseVC::cellForItem(ui::CollectionView& collection,
                                                                     const ui::IndexPath& indexPath)
{
    auto cell = collection.dequeueReusableCellAs<ZTCloudNumberCell>(std::string(ZTCloudNumberCell::kReuseIdentifier),
                                                                    indexPath);
    const auto i = static_cast<std::size_t>(indexPath.item());
    if (!cell || i >= showContents_.size())
        return cell;
    const auto& issue = showContents_[i];
    const auto cloudbuy = cloudbuyEntity_.lock();
    cell->setCloudStatus(issue);
    // Set for each cell handed out, since a reused one may still carry the highlight of another
    // issue. Once the issue record is gone no chip is highlighted.
    cell->setIsSelected(cloudbuy && issue->cloud_num == cloudbuy->cloud_num);
    return cell;
}

void ZTCloudChooseVC::didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath)
{
    const auto i = static_cast<std::size_t>(indexPath.item());
    if (i >= showContents_.size())
        return;
    // The delegate is optional: without one the grid simply closes.
    if (auto delegate = delegate_.lock())
        delegate->selectCloudNumber(showContents_[i]->cloud_num);
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void registerCloudChooseScreen() { CodeScreens::registerClass<ZTCloudChooseVC>(ZTCloudChooseVC::kClassName); }
