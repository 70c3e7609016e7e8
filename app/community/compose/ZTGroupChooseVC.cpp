/*
 * Puts a search bar above a grid of group sections and keeps a hidden results table in the grid's
 * place. createUI builds the views and then starts the loads; the grid reads hotGroups_ and
 * myGroups_, the table reads results_. Editing in the search bar shows the table over the grid,
 * and the end of editing hides it again. While the keyboard is up, the table is shortened to end
 * above it. The search bar callbacks use the table without a check, so createUI has to run before
 * them.
 */
#include "app/community/compose/ZTGroupChooseVC.h"

#include "app/community/compose/ZTMyGroupCell.h"
#include "app/community/compose/ZTSearchCell.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/views/RWSearchBar.h"

#include "platform/kit/Refresh.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace {

// On a 320 wide grid four cells fit in a row: 4 * 65 + 3 * 10 = 290 of the 300 between the side
// insets. The height leaves 85 - 65 = 20 under the square icon of ZTMyGroupCell for the name, so a
// larger font there needs a taller item here.
constexpr double kItemWidth = 65;
constexpr double kItemHeight = 85;
constexpr double kSpacing = 10;
constexpr double kHeaderLabelX = 10;

} // namespace

ZTGroupChooseVC::ZTGroupChooseVC() = default;
ZTGroupChooseVC::~ZTGroupChooseVC() = default;

void ZTGroupChooseVC::createUI()
{
    auto self = sharedAs<ZTGroupChooseVC>();
    setTitle(std::string(kTitle));
    view()->setBackgroundColor(ui::Color::white());
    // Building the views again starts from empty lists, so no groups of an earlier load show up
    // before loadData has run.
    hotGroups_.clear();
    myGroups_.clear();
    results_.clear();
    const double W = ui::Screen::main().applicationFrame().width();
    // No bar: the chooser lays out below the status bar, down to the bottom.
    const ui::Rect area = belowStatusBar();

    searchBar_ = RWSearchBar::make({0, area.y(), W, kSearchHeight});
    searchBar_->setBackgroundColor(ui::Color::white());
    searchBar_->setIsCleanBackgroud(true);
    searchBar_->setHasBorder(true);
    searchBar_->setIsCorner(true);
    searchBar_->setPlaceholder(std::string(kPlaceholder));
    searchBar_->setDelegate(std::static_pointer_cast<ui::SearchBarDelegate>(self));
    searchBar_->setIdentifier("groupSearchBar");
    view()->addSubview(searchBar_);

    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->itemSize = {kItemWidth, kItemHeight};
    layout->minimumInteritemSpacing = kSpacing;
    layout->minimumLineSpacing = kSpacing;
    layout->sectionInset = {kSpacing, kSpacing, kSpacing, kSpacing};
    layout->headerReferenceSize = {W, kHeaderHeight};
    // What the search bar leaves of the area: with an area at y 20 and 460 high, the grid starts
    // at 60 and is 420 high.
    const ui::Rect gridFrame{area.x(), area.y() + kSearchHeight, area.width(), area.height() - kSearchHeight};
    collectionView_ = ui::CollectionView::make(gridFrame, layout);
    collectionView_->setBackgroundColor(ui::Color::white());
    collectionView_->registerCellClass<ZTMyGroupCell>(std::string(kCellIdentifier));
    collectionView_->registerSupplementaryClass<ui::CollectionReusableView>(ui::kCollectionElementKindSectionHeader,
                                                                            std::string(kHeaderIdentifier));
    collectionView_->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    collectionView_->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    collectionView_->setIdentifier("groupGrid");
    view()->addSubview(collectionView_);
    auto footer = std::make_shared<kit::RefreshBackFooter>();
    footer->setRefreshingTarget(self, &ZTGroupChooseVC::loadMore);
    kit::setRefreshFooter(*collectionView_, footer);

    // Added after the grid and with the same frame, so it covers the grid as soon as it is shown.
    resultTable_ = ui::TableView::make(gridFrame);
    resultTable_->setHidden(true);
    resultTable_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    resultTable_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    resultTable_->setIdentifier("groupSearchResults");
    view()->addSubview(resultTable_);

    // Comes last because endLoadData can only reload a grid that already exists.
    loadData();
}

void ZTGroupChooseVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // This runs on each appearance, so the handles of the previous one are dropped first;
    // otherwise the list would grow with every return to the screen.
    keyboardObservers_.clear();
    // The handles live in a member of this controller, so the callbacks hold it weakly; a strong
    // pointer in them could keep the controller alive through its own member.
    std::weak_ptr<ZTGroupChooseVC> weak = sharedAs<ZTGroupChooseVC>();
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Both notifications may report the same keyboard frame. That does no harm, since
    // fitResultTable sets an absolute frame.
    for (auto name : {ui::Keyboard::kWillChangeFrameNotification, ui::Keyboard::kWillShowNotification})
        keyboardObservers_.push_back(center.addObserver(std::string(name), [weak](const fnd::Notification& note) {
            if (auto self = weak.lock())
                self->keyboardChanged(note);
        }));
    keyboardObservers_.push_back(center.addObserver(std::string(ui::Keyboard::kWillHideNotification),
                                                    [weak](const fnd::Notification&) {
                                                        if (auto self = weak.lock())
                                                            self->fitResultTable(0);
                                                    }));
}

void ZTGroupChooseVC::keyboardChanged(const fnd::Notification& note)
{
    // The pointer form of any_cast gives null for any other payload, so such a notification leaves
    // the table as it is. The height is rounded down to whole points: 216.5 counts as 216.
    if (const auto* info = std::any_cast<ui::KeyboardInfo>(&note.userInfo))
        fitResultTable(std::floor(info->frameEnd.height()));
}

// Starts from the full area each time, not from the current frame, so repeated calls don't add up.
// With an area 460 high, a keyboard of 216 leaves 460 - 40 - 216 = 204, and a height of 0 restores
// 420.
void ZTGroupChooseVC::fitResultTable(double keyboardHeight)
{
    if (!resultTable_)
        return;
    const ui::Rect area = belowStatusBar();
    resultTable_->setFrame({area.x(), area.y() + kSearchHeight, area.width(),
                            area.height() - kSearchHeight - keyboardHeight});
}

// ---- loading

void ZTGroupChooseVC::loadData()
{
    // Set before the loads start, so that a load which finishes at once already finds the right
    // count.
    number_ = 2;
    loadHotGroups();
    loadMyGroups();
}

void ZTGroupChooseVC::endLoadData()
{
    // The old value decides: the first finished load sees 2 and only counts down, the second sees
    // 1 and reloads. A new load that takes part in this must raise both the 2 in loadData and this
    // test.
    const int before = number_--;
    if (before < 2 && collectionView_)
        collectionView_->reloadData();
}

void ZTGroupChooseVC::refreshForLoadMore()
{
    if (collectionView_)
        collectionView_->reloadData();
}

void ZTGroupChooseVC::startSearch(const std::string& text, int)
{
    if (!text.empty())
        return;
    results_.clear();
    if (resultTable_)
        resultTable_->reloadData();
}

// ---- the grid

const std::vector<std::shared_ptr<ZTBaseGroupEntity>>& ZTGroupChooseVC::groupsOf(int section) const
{
    // Without hot groups the member's own move up to section 0. The header title has to follow the
    // same rule.
    return section == 0 && !hotGroups_.empty() ? hotGroups_ : myGroups_;
}

int ZTGroupChooseVC::numberOfSections(ui::CollectionView&)
{
    // An empty list gets no section, and so no header: both filled gives 2, one filled gives 1,
    // none gives 0.
    return static_cast<int>(!hotGroups_.empty()) + static_cast<int>(!myGroups_.empty());
}

int ZTGroupChooseVC::numberOfItems(ui::CollectionView&, int section)
{
    return static_cast<int>(groupsOf(section).size());
}

std::shared_ptr<ui::CollectionViewCell> ZTGroupChooseVC::cellForItem(ui::CollectionView& grid,
                                                                     const ui::IndexPath& indexPath)
{
    return grid.dequeueReusableCell(std::string(kCellIdentifier), indexPath);
}

std::shared_ptr<ui::CollectionReusableView> ZTGroupChooseVC::viewForSupplementaryElement(ui::CollectionView& grid,
                                                                                         std::string_view kind,
                                                                                         const ui::IndexPath& indexPath)
{
    auto header = grid.dequeueReusableSupplementaryView(kind, std::string(kHeaderIdentifier), indexPath);
    if (!header)
        return header;
    // Headers are reused, so the label of the last use has to go before a new one is added, or the
    // texts would lie on top of each other. The loop runs over a copy, as removing a view changes
    // the header's own list.
    const auto old = header->subviews();
    for (const auto& view : old)
        view->removeFromSuperview();
    const double W = ui::Screen::main().applicationFrame().width();
    auto content = ui::View::make({0, 0, W, kHeaderHeight});
    content->setBackgroundColor(ui::Color::clear());
    auto label = ui::Label::make({kHeaderLabelX, 0, W - 2 * kHeaderLabelX, kHeaderHeight});
    label->setFont(ui::Font::systemFont(14));
    label->setTextColor(RWColor::colorWithHex("333333", 1));
    // The same test as in groupsOf, so title and items agree: with only own groups, section 0 is
    // titled kMineTitle.
    const bool hot = indexPath.section == 0 && !hotGroups_.empty();
    label->setText(std::string(hot ? kHotTitle : kMineTitle));
    content->addSubview(label);
    header->addSubview(content);
    return header;
}

// ---- the results

int ZTGroupChooseVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(results_.size()); }

std::shared_ptr<ui::TableViewCell> ZTGroupChooseVC::cellForRow(ui::TableView&, const ui::IndexPath&)
{
    return std::make_shared<ZTSearchCell>("searchCell");
}

// ---- the search bar

void ZTGroupChooseVC::searchBarTextDidBeginEditing(ui::SearchBar& searchBar)
{
    searchBar.setShowsCancelButton(true, true);
    resultTable_->setHidden(false);
}

void ZTGroupChooseVC::searchBarTextDidEndEditing(ui::SearchBar& searchBar)
{
    searchBar.setShowsCancelButton(false, true);
    resultTable_->setHidden(true);
}

// Only gives up the focus. The cancel button and the table are put back in
// searchBarTextDidEndEditing, so each way of ending the edit shares that one path.
void ZTGroupChooseVC::searchBarCancelButtonClicked(ui::SearchBar& searchBar)
{
    if (searchBar.textField()->canResignFirstResponder())
        searchBar.resignFirstResponder();
}
