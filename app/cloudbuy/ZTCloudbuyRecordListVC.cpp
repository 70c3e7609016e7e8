/*
 * Loads the purchases of one issue page by page and shows them in a table. Each record that
 * arrives becomes a ZTCloudbuyRecordCellFrame in userCloudFrames_, and the table's row count,
 * cells and heights are read from that list. The first load, the pull-down and the pull-up all go
 * through loadRecordWithLimit and differ only in the skip they pass; its reply replaces or extends
 * the list and reloads the table. The detail must be set before createUI runs, since that already
 * asks for the first page.
 */
#include "app/cloudbuy/ZTCloudbuyRecordListVC.h"

#include "app/cloudbuy/ZTCloudbuyRecordCell.h"
#include "app/cloudbuy/ZTCloudbuyRecordCellFrame.h"
#include "app/cloudbuy/ZTCloudbuyTableInsets.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTCloudbuyDetailEntity.h"
#include "app/service/entity/ZTCloudbuyRecordsEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/views/FrameRows.h"
#include "app/shell/views/RefreshControls.h"

#include "platform/kit/Refresh.h"
#include "platform/ui/Label.h"

#include <string>

ZTCloudbuyRecordListVC::ZTCloudbuyRecordListVC() = default;
ZTCloudbuyRecordListVC::~ZTCloudbuyRecordListVC() = default;

void ZTCloudbuyRecordListVC::createUI()
{
    setTitle(std::string(kTitle));
    userCloudFrames_.clear();
    // Asked before the table exists. That works because the code that ends the controls and
    // reloads the rows looks the table up through tableView_ and leaves it out while there is
    // none.
    loadData();

    // No bar: the records lie below the status bar, down to the bottom.
    auto table = ui::TableView::make(contentArea(), ui::TableViewStyle::Plain);
    auto self = sharedAs<ZTCloudbuyRecordListVC>();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table->setIdentifier("cloudbuyRecords");
    ZTCloudbuyTableInsets::applyToTable(*table);
    // No header or footer rows: an empty view in each place.
    table->setTableHeaderView(ui::View::make());
    table->setTableFooterView(ui::View::make());
    view()->addSubview(table);
    // Kept weakly: the view holds the table from the addSubview above, and this reference goes
    // empty when the table does.
    tableView_ = table;

    auto header = std::make_shared<kit::RefreshHeader>();
    header->setRefreshingTarget(self, &ZTCloudbuyRecordListVC::refreshMethod);
    header->stateLabel()->setHidden(true);
    header->lastUpdatedTimeLabel()->setHidden(true);
    kit::setRefreshHeader(*table, header);
    auto footer = std::make_shared<kit::RefreshBackFooter>();
    footer->setRefreshingTarget(self, &ZTCloudbuyRecordListVC::loadMoreMethod);
    footer->stateLabel()->setHidden(true);
    kit::setRefreshFooter(*table, footer);
}

void ZTCloudbuyRecordListVC::loadData() { loadRecordWithLimit(0, 0); }
void ZTCloudbuyRecordListVC::refreshMethod() { loadRecordWithLimit(0, 0); }
// The number of rows held is the skip: with 20 rows the request starts after the 20th purchase.
// With an empty list the skip is 0, so the pull-up counts as a first page.
void ZTCloudbuyRecordListVC::loadMoreMethod()
{
    loadRecordWithLimit(0, static_cast<std::int32_t>(userCloudFrames_.size()));
}

void ZTCloudbuyRecordListVC::loadRecordWithLimit(std::int32_t limit, std::int32_t skip)
{
    const auto detail = detail_.lock();
    const auto& issue = detail ? detail->cloud : nullptr;
    // Without an issue id no request goes out and no callback will run, so a pulled control has to
    // be ended here.
    if (!issue || !issue->id || issue->id->empty()) {
        endRefreshing();
        return;
    }
    // A first page opens a new generation; a later page carries the one it was asked in. If a
    // pull-up sent in generation 1 is overtaken by a pull-down, which raises it to 2, its reply no
    // longer matches and cannot add old rows to the new list.
    const std::uint64_t generation = skip == 0 ? ++generation_ : generation_;
    std::weak_ptr<ZTCloudbuyRecordListVC> weak = sharedAs<ZTCloudbuyRecordListVC>();
    ZTStoreClient::requestForGetCloudRecordsWithGoodsID(
        *issue->id, issue->cloud_num, skip, limit,
        [weak, skip, generation](std::shared_ptr<ZTCloudbuyRecordsEntity> page) {
            auto self = weak.lock();
            if (!self)
                return;
            self->endRefreshing();
            if (generation != self->generation_)
                return;
            // The old rows are dropped only now that the new first page is here, so a refresh that
            // fails leaves the list as it was.
            if (skip == 0)
                self->userCloudFrames_.clear();
            if (page)
                for (const auto& record : page->user_clouds)
                    if (record) {
                        // The layout is worked out once per purchase on arrival; a cell scrolling
                        // into view only reads the finished rects.
                        auto frame = std::make_shared<ZTCloudbuyRecordCellFrame>();
                        frame->setCloudbuyRecordEntity(record);
                        self->userCloudFrames_.push_back(std::move(frame));
                    }
            if (auto table = self->tableView_.lock())
                table->reloadData();
        },
        [weak](const fnd::Error&) {
            if (auto self = weak.lock())
                self->endRefreshing();
        });
}

void ZTCloudbuyRecordListVC::endRefreshing()
{
    if (auto table = tableView_.lock())
        RefreshControls::endRefreshing(*table);
}

int ZTCloudbuyRecordListVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(userCloudFrames_.size()); }

std::shared_ptr<ui::TableViewCell> ZTCloudbuyRecordListVC::cellForRow(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath)
{
    const std::string identifier(ZTCloudbuyRecordCell::kReuseIdentifier);
    // An empty reuse queue and a cell of another type both give null here, and a new cell is made.
    auto cell = std::dynamic_pointer_cast<ZTCloudbuyRecordCell>(table.dequeueReusableCell(identifier));
    if (!cell)
        cell = ZTCloudbuyRecordCell::make(identifier);
    // A negative row turns into a huge std::size_t, so the one comparison below rejects it along
    // with a row past the end. Such a row gets a cell with no frame set.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < userCloudFrames_.size())
        cell->setCellFrame(userCloudFrames_[row]);
    return cell;
}

double ZTCloudbuyRecordListVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    return FrameRows::height(userCloudFrames_, indexPath);
}

void ZTCloudbuyRecordListVC::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&)
{
    ZTCloudbuyTableInsets::applyToRow(cell);
}

void registerCloudbuyRecordListScreen()
{
    CodeScreens::registerClass<ZTCloudbuyRecordListVC>(ZTCloudbuyRecordListVC::kClassName);
}
