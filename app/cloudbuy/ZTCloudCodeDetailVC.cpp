/*
 * Shows a table of two rows, an issue header and its codes, fed by a single request. createUI()
 * sends the request, builds the table and takes the record's own issue, or an empty one, as
 * currentManagerCloud_, so the codes row has an object to work with while waiting. The answer
 * replaces that issue, builds topCellFrame_ from it and reloads the table. Until then
 * topCellFrame_ is null; the header cell is given it as it is, and the tap handler checks for it.
 */
#include "app/cloudbuy/ZTCloudCodeDetailVC.h"

#include "app/cloudbuy/ZTCloudbuyDetailVC.h"
#include "app/cloudbuy/ZTTopHeaderCell.h"
#include "app/cloudbuy/ZTTopHeaderCellFrame.h"
#include "app/cloudbuy/ZTWinnerCodesShowCell.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTUserCloudbuyRecordEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/views/ClearTableEnds.h"

#include "platform/ui/NavigationController.h"

namespace {
// Separators and margins start 20 points left of the table, so a row's line
// runs from its very edge.
constexpr ui::EdgeInsets kTableInsets{0, -20, 0, 0};
constexpr ui::EdgeInsets kNoInsets{0, 0, 0, 0};
} // namespace

ZTCloudCodeDetailVC::ZTCloudCodeDetailVC() = default;
ZTCloudCodeDetailVC::~ZTCloudCodeDetailVC() = default;

void ZTCloudCodeDetailVC::createUI()
{
    setTitle(std::string(kTitle));
    requestCodes();

    // No bar: the table covers the view below the status bar.
    auto table = ui::TableView::make(belowStatusBar(), ui::TableViewStyle::Plain);
    auto self = sharedAs<ZTCloudCodeDetailVC>();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table->setBounces(false);
    table->setSeparatorInset(kTableInsets);
    table->setLayoutMargins(kTableInsets);
    ClearTableEnds::apply(*table);
    table->setIdentifier("cloudCodes");
    view()->addSubview(table);
    tableView_ = table;

    const auto record = record_.lock();
    // A missing record, or one without an issue, gives an empty issue, so that the codes cell is
    // handed an object rather than null.
    currentManagerCloud_ = record && record->cloud ? record->cloud : std::make_shared<ZTCloudbuyEntity>();
}

// Without a record the request goes out with no goods id and issue number 0. The failure callback
// is left empty, so after an error the rows keep what createUI() gave them.
void ZTCloudCodeDetailVC::requestCodes()
{
    const auto record = record_.lock();
    std::weak_ptr<ZTCloudCodeDetailVC> weak = sharedAs<ZTCloudCodeDetailVC>();
    ZTStoreClient::requestForGetCloudCodeWithGoodsID(
        record ? record->good_id : std::nullopt, record ? record->cloud_num : 0,
        [weak](std::shared_ptr<ZTCloudbuyEntity> cloud) {
            auto self = weak.lock();
            if (!self)
                return;
            self->currentManagerCloud_ = cloud ? cloud : std::make_shared<ZTCloudbuyEntity>();
            self->topCellFrame_ = std::make_shared<ZTTopHeaderCellFrame>();
            self->topCellFrame_->setCloudbuyEntity(self->currentManagerCloud_);
            // tableView_ is weak, so the table has to be looked up again and may be absent when
            // the answer comes.
            if (auto table = self->tableView())
                table->reloadData();
        },
        {});
}

// If 548 points remain below the status bar, the codes row gets 548 - 120 = 428. The two rows then
// add up to exactly the table's height.
double ZTCloudCodeDetailVC::codesHeight() { return belowStatusBar().height() - kHeaderHeight; }

int ZTCloudCodeDetailVC::numberOfRows(ui::TableView&, int) { return 2; }

double ZTCloudCodeDetailVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    return indexPath.row == 0 ? kHeaderHeight : codesHeight();
}

std::shared_ptr<ui::TableViewCell> ZTCloudCodeDetailVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    if (indexPath.row == 0) {
        const std::string identifier(ZTTopHeaderCell::kReuseIdentifier);
        auto cell = table.dequeueReusableCellAs<ZTTopHeaderCell>(identifier);
        if (!cell)
            cell = ZTTopHeaderCell::make(identifier);
        cell->setCellFrame(topCellFrame_);
        return cell;
    }
    const std::string identifier(ZTWinnerCodesShowCell::kReuseIdentifier);
    auto cell = table.dequeueReusableCellAs<ZTWinnerCodesShowCell>(identifier);
    if (!cell)
        cell = ZTWinnerCodesShowCell::make(identifier);
    cell->setCloudbuyEntity(currentManagerCloud_);
    cell->setIsMyCode(true);
    // The same value that heightForRow() returns for this row; the two have to change together, or
    // the codes would no longer match the height of their row.
    cell->setCollectionViewHeight(static_cast<float>(codesHeight()));
    return cell;
}

// Cells carry insets of their own beside the table's, so these are set to zero on each cell as it
// comes up, reused ones included.
void ZTCloudCodeDetailVC::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&)
{
    cell.setSeparatorInset(kNoInsets);
    cell.setLayoutMargins(kNoInsets);
}

void ZTCloudCodeDetailVC::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
    // Before the first answer the header has no issue to open.
    if (indexPath.row != 0 || !topCellFrame_)
        return;
    auto detail = std::make_shared<ZTCloudbuyDetailVC>();
    // The issue is taken from the header's layout, so the detail opens the one that was answered,
    // not the one createUI() took from the record.
    detail->setCloudbuyEntity(topCellFrame_->cloudbuyEntity());
    if (auto nav = navigationController())
        nav->pushViewController(detail, true);
}

void registerCloudCodeDetailScreen()
{
    CodeScreens::registerClass<ZTCloudCodeDetailVC>(ZTCloudCodeDetailVC::kClassName);
}
