/*
 * Turns pages of goods comments into row layouts and serves the table from them. requestPage asks
 * the service and hands `answered` a closure that changes the list, instead of changing it on
 * arrival. A first page replaces the rows and a later one is appended. The creation time of the
 * last row is the sort value that marks where a following page starts.
 */
#include "app/store/goods/ZTGoodsCommentListVC.h"

#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTGoodsCommentEntity.h"
#include "app/service/entity/ZTGoodsCommentsEntity.h"
#include "app/store/goods/ZTGoodsCommentCell.h"
#include "app/store/goods/ZTGoodsCommentCellFrame.h"

// A row outside the list gives null, which heightForRow turns into 0 and the cell's setCellFrame
// returns on.
std::shared_ptr<ZTGoodsCommentCellFrame> ZTGoodsCommentListVC::frameAt(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= showCommentFrames_.size())
        return nullptr;
    return showCommentFrames_[static_cast<std::size_t>(row)];
}

// An empty list has no sort value, and requestPage takes a missing value as the first page.
std::optional<std::string> ZTGoodsCommentListVC::lastSortValue() const
{
    const auto& comment = showCommentFrames_.empty() ? nullptr : showCommentFrames_.back()->commentEntity();
    return comment ? comment->create_time : std::nullopt;
}

void ZTGoodsCommentListVC::tableMade(ui::TableView& table)
{
    auto header = ui::View::make();
    header->setBackgroundColor(ui::Color::clear());
    table.setTableHeaderView(header);
    auto footer = ui::View::make();
    footer->setBackgroundColor(ui::Color::clear());
    table.setTableFooterView(footer);
}

void ZTGoodsCommentListVC::requestPage(const std::string& goodsId, const std::optional<std::string>& lastSort,
                                       Answered answered)
{
    // Weak, so a request under way does not keep a closed screen alive; the closure then does
    // nothing.
    std::weak_ptr<ZTGoodsCommentListVC> weak = sharedAs<ZTGoodsCommentListVC>();
    const bool firstPage = !lastSort;
    ZTStoreClient::requestForGetGoodsCommentWithGoodsID(
        goodsId, false, kPageSize, 0, lastSort,
        [weak, answered, firstPage](std::shared_ptr<ZTGoodsCommentsEntity> page) {
            answered([weak, page, firstPage] {
                auto self = weak.lock();
                if (!self)
                    return;
                // Clearing comes before the page is checked: a first page with an error code
                // leaves an empty list, while a later one leaves the loaded rows alone. A failed
                // request hands over no closure and so changes no rows.
                if (firstPage)
                    self->showCommentFrames_.clear();
                // An answer with an error code is a page without items.
                if (!page || page->code != 0)
                    return;
                for (const auto& comment : page->comments) {
                    // Measured here once per comment, so that heightForRow is a mere lookup while
                    // the table scrolls.
                    auto frame = std::make_shared<ZTGoodsCommentCellFrame>();
                    frame->setCommentEntity(comment);
                    self->showCommentFrames_.push_back(std::move(frame));
                }
            });
        },
        [answered](const fnd::Error&) { answered(nullptr); });
}

int ZTGoodsCommentListVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(showCommentFrames_.size()); }

std::shared_ptr<ui::TableViewCell> ZTGoodsCommentListVC::cellForRow(ui::TableView& table,
                                                                    const ui::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellAs<ZTGoodsCommentCell>(std::string(kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<ZTGoodsCommentCell>(std::string(kReuseIdentifier));
    // Runs for new and reused cells alike, replacing what a reused one showed before.
    cell->setCellFrame(frameAt(indexPath.row));
    return cell;
}

double ZTGoodsCommentListVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    auto frame = frameAt(indexPath.row);
    return frame ? frame->cellHeight : 0;
}
