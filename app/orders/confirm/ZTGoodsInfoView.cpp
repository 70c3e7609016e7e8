/*
 * Shows the goods lines of the priced order followed by the delivery and message rows, in a table
 * resized to fit them. setOrderEntity is the way in: it wires the table once, remembers the reply,
 * sets the height and reloads. The callbacks derive a row's kind from the number n of goods lines:
 * rows below n are goods, row n is delivery and the one after it is the message. The reply is held
 * weakly, so its owner must keep it alive; once it is gone the table reports no rows and taps do
 * nothing.
 */
#include "app/orders/confirm/ZTGoodsInfoView.h"

#include "app/orders/confirm/ZTDeliverVC.h"
#include "app/orders/confirm/ZTGoodsSelectedCell.h"
#include "app/orders/confirm/ZTSureOrderVC.h"
#include "app/service/entity/ZTMakeOrderEntity.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

// The result is a bare pointer into the reply, so callers keep a shared pointer to the reply for
// as long as they use it.
const ZTInnerOrderEntity* orderOf(const ZTMakeOrderEntity* reply) { return reply ? reply->order.get() : nullptr; }

} // namespace

ZTGoodsInfoView::ZTGoodsInfoView()
{
    // The height stays 0 until setOrderEntity knows how many rows there are.
    tableView_ = ui::TableView::make({0, 0, ui::Screen::main().applicationFrame().width(), 0});
    tableView_->setBounces(false);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->registerCellClass<ZTGoodsSelectedCell>(std::string(ZTGoodsSelectedCell::kReuseIdentifier));
    addSubview(tableView_);
}

double ZTGoodsInfoView::contentHeight(const ZTMakeOrderEntity* reply)
{
    const ZTInnerOrderEntity* order = orderOf(reply);
    if (!order || order->details.empty())
        return 0;
    // Three goods lines give 44 + 55 + 3 * 67 = 300. The sum must cover the same rows as
    // numberOfRows, or the table would cut rows off or leave a gap.
    return ZTGoodsSelectedCell::cellHeight(ZTGoodsSelectedCell::kDeliver)
           + ZTGoodsSelectedCell::cellHeight(ZTGoodsSelectedCell::kMessage)
           + ZTGoodsSelectedCell::cellHeight(ZTGoodsSelectedCell::kGoodsLine) * static_cast<double>(order->details.size());
}

void ZTGoodsInfoView::setOrderEntity(const std::shared_ptr<ZTMakeOrderEntity>& reply)
{
    // A shared pointer to this view exists only after construction, so the wiring waits for the
    // first reply.
    if (!wired_) {
        wired_ = true;
        tableView_->setDataSource(sharedAs<ZTGoodsInfoView>());
        tableView_->setDelegate(sharedAs<ZTGoodsInfoView>());
    }
    orderEntity_ = reply;
    // Sizes just the inner table; the view's own frame is left to whoever places it, using
    // contentHeight.
    tableView_->setFrame({0, 0, ui::Screen::main().applicationFrame().width(), contentHeight(reply.get())});
    tableView_->reloadData();
}

int ZTGoodsInfoView::linesCount() const
{
    const auto reply = orderEntity_.lock();
    const ZTInnerOrderEntity* order = orderOf(reply.get());
    return order ? static_cast<int>(order->details.size()) : 0;
}

int ZTGoodsInfoView::numberOfRows(ui::TableView&, int)
{
    const int n = linesCount();
    // Without goods the delivery and message rows go too, which matches the content height of 0;
    // three lines give five rows.
    return n == 0 ? 0 : n + 2;
}

double ZTGoodsInfoView::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    const int n = linesCount();
    // With n = 3, rows 0 to 2 are goods, row 3 is delivery and row 4 the message. cellForRow
    // splits the rows the same way, and the two must stay in step.
    const int style = indexPath.row < n    ? ZTGoodsSelectedCell::kGoodsLine
                      : indexPath.row == n ? ZTGoodsSelectedCell::kDeliver
                                           : ZTGoodsSelectedCell::kMessage;
    return ZTGoodsSelectedCell::cellHeight(style);
}

std::shared_ptr<ui::TableViewCell> ZTGoodsInfoView::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<ZTGoodsSelectedCell>(
        table.dequeueReusableCell(std::string(ZTGoodsSelectedCell::kReuseIdentifier), indexPath));
    const auto reply = orderEntity_.lock();
    const ZTInnerOrderEntity* order = orderOf(reply.get());
    // When the reply has expired the cell goes back unfilled.
    if (!cell || !order)
        return cell;
    const auto parent = parentVC_.lock();
    cell->setParentVC(parent);
    const int n = static_cast<int>(order->details.size());
    if (indexPath.row < n) {
        // One cell class serves all three kinds of row, so each branch sets the style before the
        // content.
        cell->setViewStyle(ZTGoodsSelectedCell::kGoodsLine);
        cell->setDetailEntity(order->details[static_cast<std::size_t>(indexPath.row)]);
    } else if (indexPath.row == n) {
        cell->setViewStyle(ZTGoodsSelectedCell::kDeliver);
        // Takes the first option of the order's type; when none matches, the cell receives a null
        // option.
        std::shared_ptr<ZTDeliverEntity> chosen;
        for (const auto& deliver : reply->deliver_types)
            if (deliver && deliver->type == order->deliver_type) {
                chosen = deliver;
                break;
            }
        cell->setDeliver(chosen);
    } else {
        cell->setViewStyle(ZTGoodsSelectedCell::kMessage);
        // What the member typed and the screen keeps wins over the reply's
        // text, so the text survives a row that is made anew.
        const auto screen = std::dynamic_pointer_cast<ZTSureOrderVC>(parent);
        // If the parent is gone or is not a ZTSureOrderVC, the cast gives null and the reply's
        // message is used.
        cell->setMessage(screen && screen->user_message() ? screen->user_message() : order->message);
    }
    return cell;
}

void ZTGoodsInfoView::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto reply = orderEntity_.lock();
    const ZTInnerOrderEntity* order = orderOf(reply.get());
    // Only the delivery row, directly after the goods lines, reacts to a tap.
    if (!order || indexPath.row != static_cast<int>(order->details.size()))
        return;
    const auto parent = parentVC_.lock();
    const auto nav = parent ? parent->navigationController() : nullptr;
    if (!nav)
        return;
    auto deliver = std::make_shared<ZTDeliverVC>();
    // Both values are set before the push because ZTDeliverVC reads them when it builds its rows.
    // The list is copied, so that screen doesn't depend on this reply staying alive.
    deliver->setSelect_deliver_type(order->deliver_type);
    deliver->setDelivers(reply->deliver_types);
    nav->pushViewController(deliver, true);
}
