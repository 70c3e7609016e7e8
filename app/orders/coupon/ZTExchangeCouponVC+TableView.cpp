/*
 * Holds the table half of ZTExchangeCouponVC: it creates the table and answers its questions from
 * cellFrames_, where row n is the nth offer. A tap only records the row and opens the
 * confirmation. The exchange itself starts in the alert's dismissal handler.
 */
#include "app/orders/coupon/ZTExchangeCouponVC+TableView.h"

#include "app/orders/coupon/ZTExchangeCouponCell.h"
#include "app/orders/coupon/ZTExchangeCouponCellFrame.h"
#include "app/shell/views/FrameRows.h"

#include "platform/ui/AlertView.h"

void ZTExchangeCouponVC::createTable()
{
    const ui::Rect bounds = view()->bounds();
    // The height loses the same amount the top is moved down, so a view 568 high gets a table of
    // 504.
    auto table = ui::TableView::make(
        {bounds.minX(), ZTExchangeCouponTable::kTop, bounds.width(), bounds.height() - ZTExchangeCouponTable::kTop});
    auto self = sharedAs<ZTExchangeCouponVC>();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table->setBackgroundColor(ui::Color::clear());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(table);
    // tableView_ is a weak reference, so the table has to be in the view tree before the local
    // pointer goes out of scope.
    tableView_ = table;
}

int ZTExchangeCouponVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(cellFrames_.size()); }

std::shared_ptr<ui::TableViewCell> ZTExchangeCouponVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const std::string identifier(ZTExchangeCouponTable::kCellIdentifier);
    auto cell = table.dequeueReusableCellAs<ZTExchangeCouponCell>(identifier);
    if (!cell)
        cell = std::make_shared<ZTExchangeCouponCell>(ui::TableViewCellStyle::Default, identifier);
    // The cast turns a negative row into a huge number, so the single comparison below rejects
    // both ends. The cell is still returned in that case, without a new layout.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < cellFrames_.size())
        cell->setCellFrame(cellFrames_[row]);
    return cell;
}

double ZTExchangeCouponVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    return FrameRows::height(cellFrames_, indexPath);
}

void ZTExchangeCouponVC::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= cellFrames_.size())
        return;
    // Has to be set before the alert is shown: the dismissal handler receives only a button index
    // and finds the offer through this field.
    exchange_row_ = indexPath.row;
    auto alert = ui::AlertView::make(std::nullopt, confirmationText(cellFrames_[row]->exchangeAmount()),
                                     sharedAs<ZTExchangeCouponVC>(), std::string(kCancelTitle),
                                     {std::string(kConfirmTitle)});
    alert->show();
}
