/*
 * Shows the goods lines of one order as rows of an inner table. Setting an order builds one layout
 * per line and reloads the table, which then asks this view for the count, the cells and the
 * heights. The layouts are owned here and keep their goods lines, while the order itself is held
 * weakly.
 */
#include "app/orders/list/ZTPurchasedContentView.h"

#include "app/orders/list/ZTOrderStatus.h"
#include "app/orders/list/ZTPurchasedDetailCell.h"
#include "app/orders/list/ZTPurchasedDetailCellFrame.h"
#include "app/service/entity/ZTInnerOrderEntity.h"
#include "app/store/StoreScreens.h"

// The table needs shared pointers to this view as its source and delegate, and none exist yet
// inside the constructor. A view built without this step has a table with no rows to ask for.
std::shared_ptr<ZTPurchasedContentView> ZTPurchasedContentView::make()
{
    auto view = std::make_shared<ZTPurchasedContentView>();
    view->tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(view));
    view->tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(view));
    return view;
}

ZTPurchasedContentView::ZTPurchasedContentView()
{
    setBackgroundColor(ui::Color::white());
    tableView_ = ui::TableView::make();
    tableView_->setBounces(false);
    // Its rows always fit: a drag on a card scrolls the list instead.
    tableView_->setScrollEnabled(false);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    addSubview(tableView_);
}

void ZTPurchasedContentView::setOrderEntity(const std::shared_ptr<ZTInnerOrderEntity>& order)
{
    orderEntity_ = order;
    // Uses the current bounds, so the view's own frame must be set beforehand.
    tableView_->setFrame(bounds());
    detailFrames_.clear();
    if (order) {
        // Rating depends on the order's status, so one answer serves all its lines.
        const bool canScore = ZTOrderStatus::canScore(order->status);
        for (const auto& line : order->details) {
            auto frame = std::make_shared<ZTPurchasedDetailCellFrame>();
            frame->setDetailEntity(line);
            frame->isCanScore = canScore;
            detailFrames_.push_back(std::move(frame));
        }
    }
    tableView_->reloadData();
}

int ZTPurchasedContentView::numberOfRows(ui::TableView&, int) { return static_cast<int>(detailFrames_.size()); }

std::shared_ptr<ui::TableViewCell> ZTPurchasedContentView::cellForRow(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellAs<ZTPurchasedDetailCell>(std::string(ZTPurchasedDetailCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<ZTPurchasedDetailCell>();
    // Set on reused rows too, since the row's buttons push from this screen.
    cell->setParentVC(parentVC());
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < detailFrames_.size())
        cell->setDetailCellFrame(detailFrames_[row]);
    return cell;
}

double ZTPurchasedContentView::heightForRow(ui::TableView&, const ui::IndexPath&)
{
    return ZTPurchasedDetailCellFrame::kCellHeight;
}

void ZTPurchasedContentView::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A negative row becomes a huge number in the cast, so this one comparison rejects it as well.
    if (row >= detailFrames_.size() || !detailFrames_[row]->detailEntity())
        return;
    StoreScreens::pushOnStackOf(parentVC(), StoreScreens::goodsPage(detailFrames_[row]->detailEntity()->good));
}
