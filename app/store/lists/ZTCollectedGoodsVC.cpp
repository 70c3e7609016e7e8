/*
 * Runs the favourites page: it loads the list page by page, shows it in a table and removes the
 * goods marked in edit mode. Each loaded favourite becomes a layout object in collections_, which
 * the rows refer to weakly. Marks are kept as goods ids in unfavorcollections_, not as rows, so
 * they survive reuse and reloading; cancelFavorGoods fits the table and the remove button to them
 * and must run after each change of the marks. A generation number, raised by each load of the
 * first page, lets late answers be recognised and dropped.
 */
#include "app/store/lists/ZTCollectedGoodsVC.h"

#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTCollectedGoodsEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/FrameRows.h"
#include "app/shell/views/RefreshControls.h"
#include "app/store/StoreScreens.h"
#include "app/store/ZTCollectedCellFrame.h"
#include "app/store/lists/ZTCollectedCell.h"

#include "platform/kit/Refresh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

ui::Rect applicationFrame() { return ui::Screen::main().applicationFrame(); }

// Puts a comma before each id but the first: "3" and "7" give "3,7", and an empty list gives an
// empty string.
std::string joined(const std::vector<std::string>& ids)
{
    std::string text;
    for (const auto& id : ids)
        text += (text.empty() ? "" : ",") + id;
    return text;
}

} // namespace

ZTCollectedGoodsVC::ZTCollectedGoodsVC() = default;
ZTCollectedGoodsVC::~ZTCollectedGoodsVC() = default;

// ---- building and appearance

void ZTCollectedGoodsVC::createUI()
{
    const ui::Rect screen = ui::Screen::main().bounds();
    tableView_ = ui::TableView::make({0, kBarHeight, screen.width(), screen.height() - kBarHeight},
                                     ui::TableViewStyle::Plain);
    auto self = sharedAs<ZTCollectedGoodsVC>();
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setIdentifier("favouritesTable");
    view()->addSubview(tableView_);
    // Pulling down calls loadData, which replaces the list; pulling up calls loadMore, which
    // appends to it.
    RefreshControls::add(*tableView_, self, &ZTCollectedGoodsVC::loadData, &ZTCollectedGoodsVC::loadMore,
                         kRefreshFontSize);

    setTitle(std::string(kTitle));
    showNavigationBar(std::string(kTitle));
    collections_.clear();
    unfavorcollections_.clear();

    editbtn_ = ui::Button::make(ui::ButtonType::Custom);
    editbtn_->setFrame({0, 0, 60, 40});
    editbtn_->setTitle(std::string(kEditTitle), ui::ControlState::Normal);
    // The button's selected state doubles as the page's edit flag: editMethod and didSelectRow
    // read it, and the title follows it.
    editbtn_->setTitle(std::string(kCancelTitle), ui::ControlState::Selected);
    editbtn_->titleLabel()->setFont(ui::Font::systemFont(14));
    const ui::Color grey = ui::Color::white(138.0 / 255);
    editbtn_->setTitleColor(grey, ui::ControlState::Normal);
    editbtn_->setTitleColor(grey, ui::ControlState::Selected);
    editbtn_->setTitleEdgeInsets({0, 30, 0, 0});
    editbtn_->setIdentifier("favouritesEdit");
    editbtn_->addTarget(self, &ZTCollectedGoodsVC::editMethod, ui::ControlEvent::TouchUpInside);
    navigationbar()->setRightItem(ui::BarButtonItem::withCustomView(editbtn_));
}

void ZTCollectedGoodsVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Back from a goods page: the list again from its first page.
    if (auto header = kit::refreshHeader(*tableView_))
        header->beginRefreshing();
}

void ZTCollectedGoodsVC::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // viewWillDisappear took the button off the container but left the marks, so with marks still
    // held it is put back here.
    if (!unfavorcollections_.empty())
        showRemoveButton();
}

void ZTCollectedGoodsVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // The button lies over the page's container: it goes with the page.
    if (unfavorbutton_)
        unfavorbutton_->removeFromSuperview();
}

// ---- pages

void ZTCollectedGoodsVC::loadData()
{
    // Makes answers to earlier requests stale. If a second refresh starts while the first is
    // pending, the number goes from 1 to 2, and the first answer, holding 1, no longer touches the
    // list.
    const std::uint64_t generation = ++generation_;
    // A weak pointer, so that a pending request does not keep a closed page alive; the callbacks
    // do nothing once it is gone.
    std::weak_ptr<ZTCollectedGoodsVC> weak = sharedAs<ZTCollectedGoodsVC>();
    ZTStoreClient::requestForGetUserCollectedGoodsWithSkip(
        0, kPageSize,
        [weak, generation](std::shared_ptr<ZTCollectedGoodsEntity> page) {
            auto self = weak.lock();
            if (!self)
                return;
            // Comes before the generation check, so the pull-down indicator is ended for a dropped
            // answer too.
            RefreshControls::endRefreshing(*self->tableView_, true, false);
            if (generation != self->generation_)
                return;
            // The old rows go only once the answer is here, so the list stays visible while
            // loading. A null page then counts as an empty list and brings up the empty sign.
            self->collections_.clear();
            if (page)
                self->appendFavourites(*page);
            self->tableView_->reloadData();
            if (self->collections_.empty())
                self->showNoGoodsSign();
            else
                self->hideNoGoodSign();
        },
        [weak](const fnd::Error&) {
            // A failure ends the indicator and leaves the rows, the marks and the empty sign as
            // they were.
            if (auto self = weak.lock())
                RefreshControls::endRefreshing(*self->tableView_, true, false);
        });
}

void ZTCollectedGoodsVC::loadMore()
{
    // Reads the number without raising it: a further page belongs to the current list and must not
    // make it stale.
    const std::uint64_t generation = generation_;
    std::weak_ptr<ZTCollectedGoodsVC> weak = sharedAs<ZTCollectedGoodsVC>();
    // The number of rows held is the offset, so with 20 rows the request skips 20. Rows removed by
    // unFavor lower it as well.
    ZTStoreClient::requestForGetUserCollectedGoodsWithSkip(
        static_cast<std::int32_t>(collections_.size()), kPageSize,
        [weak, generation](std::shared_ptr<ZTCollectedGoodsEntity> page) {
            auto self = weak.lock();
            if (!self)
                return;
            RefreshControls::endRefreshing(*self->tableView_, false, true);
            // A page of the list before the latest first page would skip or repeat rows.
            if (generation != self->generation_ || !page)
                return;
            self->appendFavourites(*page);
            self->tableView_->reloadData();
        },
        [weak](const fnd::Error&) {
            if (auto self = weak.lock())
                RefreshControls::endRefreshing(*self->tableView_, false, true);
        });
}

void ZTCollectedGoodsVC::appendFavourites(const ZTCollectedGoodsEntity& page)
{
    // Favourites that are null or have no goods get no row. The layouts made here are owned by
    // collections_; the rows do not keep them alive.
    for (const auto& favor : page.favors)
        if (favor && favor->good) {
            auto frame = std::make_shared<ZTCollectedCellFrame>();
            frame->setGoodsEntity(favor->good);
            collections_.push_back(std::move(frame));
        }
}

// ---- editing and marks

void ZTCollectedGoodsVC::editMethod(ui::Button&)
{
    // Tested before the button's state, so an empty list never enters edit mode.
    if (collections_.empty()) {
        showTips(kNothingToEditTip);
        return;
    }
    if (!editbtn_->isSelected()) {
        editbtn_->setSelected(true);
        tableView_->setEditing(true, true);
        return;
    }
    editbtn_->setSelected(false);
    // The marks are cleared first, because cancelFavorGoods decides by them: with none left it
    // gives the table its full height and takes the remove button away.
    unfavorcollections_.clear();
    cancelFavorGoods();
    tableView_->setEditing(false, true);
}

void ZTCollectedGoodsVC::selectForUnFavor(ui::Button& mark)
{
    // The mark's parent is the row itself, and the table tells which index it has now. A row the
    // table no longer knows yields no index, and the tap is ignored.
    auto cell = std::dynamic_pointer_cast<ui::TableViewCell>(mark.superview());
    const auto indexPath = cell ? tableView_->indexPathForCell(*cell) : std::nullopt;
    if (!indexPath || indexPath->row < 0 || static_cast<std::size_t>(indexPath->row) >= collections_.size())
        return;
    const auto& goods = collections_[static_cast<std::size_t>(indexPath->row)]->goodsEntity;
    // Goods without an id could not be named in the removal request, so they cannot be marked.
    if (!goods || !goods->id)
        return;
    // The button's state is turned over first and then decides whether the id is added or erased.
    // Erasing takes out every equal id, so no duplicate stays behind.
    mark.setSelected(!mark.isSelected());
    if (mark.isSelected())
        unfavorcollections_.push_back(*goods->id);
    else
        std::erase(unfavorcollections_, *goods->id);
    cancelFavorGoods();
}

// Brings the table's height, the remove button and, for an emptied list, the edit mode into line
// with the marks. Call it after unfavorcollections_ or collections_ has changed, not before.
void ZTCollectedGoodsVC::cancelFavorGoods()
{
    const ui::Rect page = view()->frame();
    const double height = applicationFrame().height();
    if (unfavorcollections_.empty()) {
        tableView_->setFrame({page.x(), kBarHeight, page.width(), height});
        // Removing the last favourite also ends edit mode, since there is nothing left to mark.
        if (collections_.empty()) {
            tableView_->setEditing(false, true);
            editbtn_->setSelected(false);
        }
        if (unfavorbutton_)
            unfavorbutton_->removeFromSuperview();
        return;
    }
    // Acts on the first mark alone. Going from one mark to two, or back from two to one, finds the
    // button already in place and changes nothing; the table was shortened by the button's height
    // at the first.
    if (unfavorcollections_.size() == 1 && !(unfavorbutton_ && unfavorbutton_->superview())) {
        tableView_->setFrame({page.x(), kBarHeight, page.width(), height - kRemoveHeight});
        showRemoveButton();
    }
}

void ZTCollectedGoodsVC::showRemoveButton()
{
    // Built at the first need and then reused: taking it off its superview does not destroy it, as
    // the page holds it too.
    if (!unfavorbutton_) {
        const ui::Rect app = applicationFrame();
        unfavorbutton_ = ui::Button::make(ui::ButtonType::Custom);
        unfavorbutton_->setFrame({10, app.height() - kRemoveHeight, app.width() - 20, kRemoveHeight});
        unfavorbutton_->setBackgroundColor(RWColor::colorWithHex("ff5800", 1));
        unfavorbutton_->layer().cornerRadius = 4;
        unfavorbutton_->setClipsToBounds(true);
        unfavorbutton_->titleLabel()->setFont(ui::Font::systemFont(14));
        unfavorbutton_->setTitle(std::string(kRemoveTitle), ui::ControlState::Normal);
        unfavorbutton_->setTag(kRemoveTag);
        unfavorbutton_->setIdentifier("favouritesRemove");
        unfavorbutton_->addTarget(sharedAs<ZTCollectedGoodsVC>(), &ZTCollectedGoodsVC::unFavor,
                                  ui::ControlEvent::TouchUpInside);
    }
    // The button goes into the view that contains the page's view, above it. While the page's view
    // has no superview, nothing is added.
    if (auto container = view()->superview())
        container->addSubview(unfavorbutton_);
}

void ZTCollectedGoodsVC::unFavor()
{
    if (unfavorcollections_.empty())
        return;
    // The goods marked now, whatever is marked before the answer.
    const std::vector<std::string> ids = unfavorcollections_;
    std::weak_ptr<ZTCollectedGoodsVC> weak = sharedAs<ZTCollectedGoodsVC>();
    ZTStoreClient::requestForUnCollectedGoodsWithGoodsID(
        joined(ids),
        [weak, ids](auto) {
            auto self = weak.lock();
            if (!self)
                return;
            // One test serves both the rows and the marks, and it uses the ids that were sent
            // rather than the current marks.
            const auto removed = [&ids](const std::string& id) {
                return std::find(ids.begin(), ids.end(), id) != ids.end();
            };
            // If a and b were sent and c was marked while waiting, the rows of a and b go, c stays
            // marked and the button remains for it.
            std::erase_if(self->collections_, [&removed](const auto& frame) {
                return frame->goodsEntity && frame->goodsEntity->id && removed(*frame->goodsEntity->id);
            });
            if (self->collections_.empty())
                self->showNoGoodsSign();
            // Has to precede cancelFavorGoods, which would otherwise still see the removed ids as
            // marks and keep the button.
            std::erase_if(self->unfavorcollections_, removed);
            self->cancelFavorGoods();
            // Reloaded last, when rows and marks agree, so that rows are rebuilt from the final
            // list and their marks from the final ids.
            self->tableView_->reloadData();
        },
        // A refusal is the client's toast; the marks and the button stay.
        {});
}

// ---- the empty state

void ZTCollectedGoodsVC::showNoGoodsSign()
{
    // The table is hidden while the sign shows, and hideNoGoodSign reverses both. After a load,
    // loadData picks one of the two by whether the list is empty.
    tableView_->setHidden(true);
    // Pushed, without a parent screen, the room counts 49 points less (a tab bar).
    const double A = applicationFrame().height() - kBarHeight - (parentVC() ? 0 : 49);
    // This page's picture sits half a tip line left of the middle.
    emptySign_.show(*view(), ZTCommonMethod::imageNamed(kEmptyImage), kEmptyText, A,
                    ui::Font::systemFont(ZTEmptySign::kFontSize).lineHeight());
}

void ZTCollectedGoodsVC::hideNoGoodSign()
{
    emptySign_.hide();
    tableView_->setHidden(false);
}

// ---- the table

int ZTCollectedGoodsVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(collections_.size()); }

std::shared_ptr<ui::TableViewCell> ZTCollectedGoodsVC::cellForRow(ui::TableView& table,
                                                                  const ui::IndexPath& indexPath)
{
    const std::string identifier(ZTCollectedCell::kReuseIdentifier);
    auto cell = table.dequeueReusableCellAs<ZTCollectedCell>(identifier);
    auto self = sharedAs<ZTCollectedGoodsVC>();
    if (!cell) {
        cell = std::make_shared<ZTCollectedCell>(identifier);
        // Added when the row is created; a row from the reuse queue still has its target.
        cell->addTarget(self, &ZTCollectedGoodsVC::selectForUnFavor);
    }
    // Set on each use, because the row pushes the goods' page on this screen's stack.
    cell->setParentVC(self);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A negative row turns into a huge unsigned number, so this one comparison rejects both ends
    // of the range.
    if (row < collections_.size())
        cell->setCellFrame(collections_[row]);
    return cell;
}

double ZTCollectedGoodsVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    return FrameRows::height(collections_, indexPath);
}

// After the table has given the row its editing state, which unmarks it.
void ZTCollectedGoodsVC::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath& indexPath)
{
    auto* row = dynamic_cast<ZTCollectedCell*>(&cell);
    const auto index = static_cast<std::size_t>(indexPath.row);
    // setCellFrame has cleared the mark, and here it is restored from the ids. A marked row that
    // scrolls out and back is therefore shown marked again.
    if (row && index < collections_.size())
        row->selectedbtn()->setSelected(tableView_->isEditing() && isMarked(collections_[index]));
}

bool ZTCollectedGoodsVC::isMarked(const std::shared_ptr<ZTCollectedCellFrame>& frame) const
{
    const auto& goods = frame ? frame->goodsEntity : nullptr;
    // Compares ids, not layout objects, because a refresh makes new layouts for the same goods.
    return goods && goods->id &&
           std::find(unfavorcollections_.begin(), unfavorcollections_.end(), *goods->id) != unfavorcollections_.end();
}

void ZTCollectedGoodsVC::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    // In edit mode a tap on the row opens nothing; marking goes through the mark's own button.
    if (editbtn_->isSelected() || row >= collections_.size())
        return;
    StoreScreens::pushOnStackOf(sharedAs<ZTCollectedGoodsVC>(),
                                StoreScreens::goodsPage(collections_[row]->goodsEntity));
}
