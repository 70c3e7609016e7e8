/*
 * Shows the settlement of a priced order as a short fixed table. setOrderEntity stores the reply
 * and reloads; the table then asks back through numberOfRows and cellForRow, which rebuilds the
 * rows with rowsOf and hands one of them to a ZTAmountCell.
 */
#include "app/orders/confirm/ZTAmountView.h"

#include "app/service/entity/Money.h"
#include "app/service/entity/ZTMakeOrderEntity.h"

#include "platform/ui/Screen.h"

namespace {
// The cell compares this text with "0.00" to choose the free-delivery text and to hide the coupon
// sign, so its format matters beyond display.
std::string amountText(float yuan) { return entity::fenText(entity::toFen(yuan)); }
} // namespace

ZTAmountView::ZTAmountView()
{
    setBackgroundColor(ui::Color::white());
    // The 176 points are four rows of the 44 points the cell lays itself out on.
    tableView_ = ui::TableView::make({0, 0, ui::Screen::main().applicationFrame().width(), contentHeight()});
    tableView_->setBounces(false);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->registerCellClass<ZTAmountCell>(std::string(kReuseIdentifier));
    addSubview(tableView_);
}

std::array<ZTAmountRow, 4> ZTAmountView::rowsOf(const ZTMakeOrderEntity* reply)
{
    // Stands in when the reply, its order or the settlement is missing; static, so the reference
    // below stays valid.
    static const ZTAmountEntity none;
    const ZTAmountEntity* amounts = reply && reply->order ? reply->order->settlement_detail.get() : nullptr;
    const ZTAmountEntity& a = amounts ? *amounts : none;
    return {ZTAmountRow{"结算明细", "", false}, ZTAmountRow{"总计", amountText(a.total_price), false},
            ZTAmountRow{"运费", amountText(a.deliver_price), false}, ZTAmountRow{"优惠", amountText(a.discount), true}};
}

void ZTAmountView::setOrderEntity(std::shared_ptr<ZTMakeOrderEntity> reply)
{
    // Wired on the first call, not in the constructor, because a shared pointer to this view can't
    // be had until an owner holds it.
    if (!wired_) {
        wired_ = true;
        tableView_->setDataSource(sharedAs<ZTAmountView>());
        tableView_->setDelegate(sharedAs<ZTAmountView>());
    }
    orderEntity_ = std::move(reply);
    tableView_->reloadData();
}

// A reply without an order still gives four rows, filled from the default amounts.
int ZTAmountView::numberOfRows(ui::TableView&, int) { return orderEntity_ ? 4 : 0; }

std::shared_ptr<ui::TableViewCell> ZTAmountView::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<ZTAmountCell>(table.dequeueReusableCell(std::string(kReuseIdentifier), indexPath));
    const auto rows = rowsOf(orderEntity_.get());
    if (cell && indexPath.row >= 0 && indexPath.row < static_cast<int>(rows.size()))
        cell->setContentDic(rows[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}
