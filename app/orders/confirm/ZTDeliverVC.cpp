/*
 * Lists the delivery options and reports a change of type by notification. The opener sets the
 * options and the current type first; createUI turns each option into a layout once, and the table
 * callbacks work from those layouts. Changing the options after createUI therefore has no effect
 * on the rows.
 */
#include "app/orders/confirm/ZTDeliverVC.h"

#include "app/orders/confirm/ZTDeliverCell.h"
#include "app/orders/confirm/ZTDeliverCellFrame.h"
#include "app/service/entity/ZTDeliverEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/views/FrameRows.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/NavigationController.h"

ZTDeliverVC::ZTDeliverVC() = default;
ZTDeliverVC::~ZTDeliverVC() = default;

void ZTDeliverVC::createUI()
{
    showNavigationBar(std::string(kTitle));
    const ui::Rect bounds = view()->bounds();
    auto table = ui::TableView::make({0, kTableTop, bounds.width(), bounds.height() - 10});
    auto self = sharedAs<ZTDeliverVC>();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table->setBackgroundColor(ui::Color::clear());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(table);
    // Held weakly because the view owns the table as a subview; tableView() returns null once the
    // table is gone.
    tableView_ = table;

    // Keeps a repeated createUI from adding the rows a second time.
    deliverFrames_.clear();
    for (const auto& deliver : delivers_) {
        auto frame = std::make_shared<ZTDeliverCellFrame>();
        frame->setDeliverEntity(deliver);
        // A null option still gets a layout, unticked, so row numbers match positions in
        // delivers_.
        frame->isSelected = deliver && deliver->type == select_deliver_type_;
        deliverFrames_.push_back(std::move(frame));
    }
}

int ZTDeliverVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(deliverFrames_.size()); }

std::shared_ptr<ui::TableViewCell> ZTDeliverVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const std::string identifier(ZTDeliverCell::kReuseIdentifier);
    auto cell = table.dequeueReusableCellAs<ZTDeliverCell>(identifier);
    // No cell class is registered with this table, so a cell is made here when none can be reused.
    if (!cell)
        cell = std::make_shared<ZTDeliverCell>(ui::TableViewCellStyle::Default, identifier);
    // A negative row turns into a very large unsigned number and fails the range check below.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < deliverFrames_.size())
        cell->setCellFrame(deliverFrames_[row]);
    return cell;
}

double ZTDeliverVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    return FrameRows::height(deliverFrames_, indexPath);
}

// With current type 2, tapping an option of type 2 just closes the screen, while one of type 3 is
// posted first.
void ZTDeliverVC::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= deliverFrames_.size())
        return;
    // Only a new type is priced again.
    if (auto deliver = deliverFrames_[row]->deliverEntity(); deliver && deliver->type != select_deliver_type_)
        fnd::NotificationCenter::defaultCenter().post(kSelectDeliverSuccessNotification, nullptr, deliver);
    if (auto nav = navigationController())
        nav->popViewController(true);
}

// The screen is registered when this function is called, not at load time.
void registerDeliverScreen() { CodeScreens::registerClass<ZTDeliverVC>(ZTDeliverVC::kClassName); }
