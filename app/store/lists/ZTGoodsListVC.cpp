/*
 * Shows the goods of one category in rows of two under a header that chooses sub-category and sort
 * order. Pull-down reloads through loadData, which also refreshes the header; a new sub-category,
 * a new sort or a pull-up goes through loadGoodsWithSkip, which touches only the rows. Both share
 * chosenCategoryId_, sortValue_ and generation_. A request from the start of the list raises the
 * generation, and a reply carrying an older one is not applied.
 */
#include "app/store/lists/ZTGoodsListVC.h"

#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTGoodsMoreEntity.h"
#include "app/shell/views/FrameRows.h"
#include "app/shell/views/RefreshControls.h"
#include "app/store/ZTGoodsItemFrame.h"
#include "app/store/lists/ZTGoodsCategoryCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

#include <algorithm>

ZTGoodsListVC::ZTGoodsListVC() = default;
ZTGoodsListVC::~ZTGoodsListVC() = default;

// A loaded category's id wins over the plain id string, and an empty string counts as no id.
// Without either, the loaders send no request.
std::optional<std::string> ZTGoodsListVC::navigationId() const
{
    if (category_ && category_->id)
        return category_->id;
    if (!category_id_.empty())
        return category_id_;
    return std::nullopt;
}

void ZTGoodsListVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    showNavigationBar(category_ ? category_->name.value_or("") : categoryName_);
}

void ZTGoodsListVC::createUI()
{
    frames_.clear();
    entries_.clear();
    entriesFilled_ = false;
    const auto app = ui::Screen::main().applicationFrame();
    const double W = app.width();
    const double H = app.height();
    auto self = sharedAs<ZTGoodsListVC>();

    // Two margins, the button row and the banner: on a 360 by 640 screen 2 * 12 + 35 + 80 = 139.
    // The closed strip is not counted; categorysShow adds room for it when it opens.
    const double h = static_cast<float>(2 * (12 * H / 640) + 35 + 80 * W / 360);
    header_ = ZTGoodsCategoryHeader::make();
    header_->setHasBanner(true);
    header_->setFrame({0, kBarHeight, W, h});
    // The header wired its own actions while being made, so these handlers run after them and read
    // the direction already updated.
    header_->addTarget(self, &ZTGoodsListVC::categorysShow, &ZTGoodsListVC::salesSortChooseMethod,
                       &ZTGoodsListVC::priceSortChooseMethod);
    view()->addSubview(header_);

    const auto bounds = view()->bounds();
    tableView_ = ui::TableView::make({bounds.x(), h + kBarHeight, bounds.width(), bounds.height() - (h + kBarHeight)});
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setTableFooterView(ui::View::make({0, 0, W, 12 * W / 360}));
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
    RefreshControls::add(*tableView_, self, &ZTGoodsListVC::headerRefreshing, &ZTGoodsListVC::footerRefreshing,
                         kRefreshFontSize);

    loadData();
}

void ZTGoodsListVC::loadData()
{
    const auto navigation = navigationId();
    if (!navigation) {
        // The pull-down indicator is already turning, so it must be ended here too, as no reply
        // will come to do it.
        endRefreshing(true, false);
        return;
    }
    // Raising the generation makes replies to earlier requests stale, including a pull-up still
    // under way whose goods would otherwise be added to the fresh list.
    const std::uint64_t generation = ++generation_;
    std::weak_ptr<ZTGoodsListVC> weak = sharedAs<ZTGoodsListVC>();
    ZTStoreClient::requestForGetGoodsListWithNavigationId(
        *navigation, true, chosenCategoryId_, 0, kLimit, sortValue_,
        [weak, generation](std::shared_ptr<ZTGoodsMoreEntity> reply) {
            auto self = weak.lock();
            if (!self)
                return;
            if (self->generation_ == generation)
                self->applyFullReload(reply);
            // Runs for stale replies as well: dropping the data must not leave the indicator
            // turning.
            self->endRefreshing(true, false);
        },
        [weak](const fnd::Error&) {
            if (auto self = weak.lock())
                self->endRefreshing(true, false);
        });
}

// Replaces rows, banner category and header together. A null reply empties the rows and the banner
// category but leaves entriesFilled_ false if it was so, and the next reload tries again to fill
// the chooser. Once filled, the entries stay fixed, so the header's selected index keeps pointing
// at the same sub-category.
void ZTGoodsListVC::applyFullReload(const std::shared_ptr<ZTGoodsMoreEntity>& reply)
{
    // The first answer that could be read fills the chooser; until then it
    // offers "全部分类" alone.
    if (!entriesFilled_) {
        entries_.assign(1, nullptr);
        if (reply) {
            entries_.insert(entries_.end(), reply->categories.begin(), reply->categories.end());
            entriesFilled_ = true;
        }
    }
    frames_.clear();
    if (reply)
        appendRows(reply->goods);
    navigation_ = reply ? reply->navigation : nullptr;
    tableView_->reloadData();
    reloadHeader();
}

void ZTGoodsListVC::reloadHeader()
{
    // The header reports choices and pushes the banner's goods page through this parent, which it
    // holds weakly.
    header_->setParentVC(sharedAs<ZTGoodsListVC>());
    header_->setCategories(entries_);
    header_->setNavigation(navigation_);
    // An answer without a navigation name leaves the title as it was.
    showNavigationBar(navigation_ ? navigation_->name : std::nullopt);
}

void ZTGoodsListVC::footerRefreshing() { loadGoodsWithSkip(goodsShown(), chosenCategoryId_, sortValue_); }

// Counts goods and not rows, because the server's skip is in goods. Three goods make two rows, the
// second with a single tile, and give 2 + 1 = 3.
std::int32_t ZTGoodsListVC::goodsShown() const
{
    std::int32_t shown = 0;
    for (const auto& frame : frames_)
        shown += frame->rightItemFrame() ? 2 : 1;
    return shown;
}

void ZTGoodsListVC::loadGoodsWithSkip(std::int32_t skip, const std::optional<std::string>& categoryId,
                                      const std::optional<std::string>& sortType)
{
    const auto navigation = navigationId();
    if (!navigation) {
        endRefreshing(false, true);
        return;
    }
    // Only a request from the start begins a new generation; a further page carries the current
    // one. If a page is asked at generation 4 and the sort then changes, the generation becomes 5
    // and the page's reply is dropped.
    if (skip == 0)
        ++generation_;
    const std::uint64_t generation = generation_;
    std::weak_ptr<ZTGoodsListVC> weak = sharedAs<ZTGoodsListVC>();
    ZTStoreClient::requestForGetGoodsListWithNavigationId(
        *navigation, !categoryId, categoryId, skip, kLimit, sortType,
        [weak, generation, skip](std::shared_ptr<ZTGoodsMoreEntity> reply) {
            auto self = weak.lock();
            if (!self)
                return;
            if (self->generation_ == generation)
                self->applyPage(skip, reply);
            self->endRefreshing(false, true);
        },
        [weak](const fnd::Error&) {
            if (auto self = weak.lock())
                self->endRefreshing(false, true);
        });
}

// Leaves the chooser entries and the banner alone, unlike a full reload. From skip 0 the old rows
// go even if the reply is null; for a later page a null reply changes nothing.
void ZTGoodsListVC::applyPage(std::int32_t skip, const std::shared_ptr<ZTGoodsMoreEntity>& reply)
{
    if (skip == 0)
        frames_.clear();
    if (reply)
        appendRows(reply->goods);
    tableView_->reloadData();
}

void ZTGoodsListVC::appendRows(const std::vector<std::shared_ptr<ZTInnerGoodsEntity>>& goods)
{
    // Pairing starts afresh with every answer: an odd answer ends in a single tile.
    const auto rows = ZTGoodsCategoryCellFrame::rowsOf(goods);
    frames_.insert(frames_.end(), rows.begin(), rows.end());
}

void ZTGoodsListVC::endRefreshing(bool header, bool footer)
{
    if (tableView_)
        RefreshControls::endRefreshing(*tableView_, header, footer);
}

// Called by the header after a tap in the strip, with no id for all sub-categories. The choice is
// stored so that later pages, sorts and reloads keep to it, and the present sort is kept.
void ZTGoodsListVC::setCategoryId(const std::optional<std::string>& categoryId)
{
    chosenCategoryId_ = categoryId;
    loadGoodsWithSkip(0, chosenCategoryId_, sortValue_);
}

// Runs after the header has toggled its strip and makes room for it or takes the room back. The
// table's top moves by delta and its height shrinks by the same amount, so its bottom edge stays
// put: with a delta of 40, a table from 200 to 600 becomes one from 240 to 600.
void ZTGoodsListVC::categorysShow(ui::Button& sender)
{
    sender.setSelected(!sender.isSelected());
    const double delta = sender.isSelected() ? kStripDelta : -kStripDelta;
    auto headerFrame = header_->frame();
    auto tableFrame = tableView_->frame();
    headerFrame.size.height += delta;
    tableFrame.origin.y += delta;
    tableFrame.size.height -= delta;
    std::weak_ptr<ZTGoodsListVC> weak = sharedAs<ZTGoodsListVC>();
    ui::View::animate(kStripDuration, [weak, headerFrame, tableFrame] {
        if (auto self = weak.lock()) {
            self->header_->setFrame(headerFrame);
            self->tableView_->setFrame(tableFrame);
        }
    });
}

void ZTGoodsListVC::hiddenCategoryChooseView() { header_->setCategoryChoose(false); }

// Stores the order before loading, so pull-ups continue in it, and restarts from the first goods
// because skips counted in the old order no longer fit.
void ZTGoodsListVC::sortBy(std::string_view value)
{
    hiddenCategoryChooseView();
    sortValue_ = std::string(value);
    loadGoodsWithSkip(0, chosenCategoryId_, sortValue_);
}

void ZTGoodsListVC::salesSortChooseMethod(SortButton& sender)
{
    // The direction is the one the header has just set: a first tap on sales asks for descending,
    // a second for ascending.
    sortBy(sender.sort == SortButton::kAscending ? ZTStoreClient::kSortMonthSalesAsc
                                                 : ZTStoreClient::kSortMonthSalesDesc);
}

void ZTGoodsListVC::priceSortChooseMethod(SortButton& sender)
{
    sortBy(sender.sort == SortButton::kAscending ? ZTStoreClient::kSortPriceAsc : ZTStoreClient::kSortPriceDesc);
}

int ZTGoodsListVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(frames_.size()); }

double ZTGoodsListVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    return FrameRows::height(frames_, indexPath);
}

std::shared_ptr<ui::TableViewCell> ZTGoodsListVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const std::string identifier(ZTGoodsCategoryCell::kReuseIdentifier);
    auto cell = table.dequeueReusableCellAs<ZTGoodsCategoryCell>(identifier);
    if (!cell)
        cell = std::make_shared<ZTGoodsCategoryCell>(identifier);
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The parent must be set before the frame, since setCellFrame hands the parent on to both
    // tiles.
    cell->setParentVC(sharedAs<ZTGoodsListVC>());
    cell->setCellFrame(row < frames_.size() ? frames_[row] : nullptr);
    return cell;
}
