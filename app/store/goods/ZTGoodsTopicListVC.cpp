/*
 * Supplies a paged list with reports: it names the mark for the next page, turns an answer into
 * layouts and serves them to the table. The layouts sit in one vector, and the table methods reach
 * them through frameAt() with the section number as index. requestPage() doesn't touch that vector
 * directly but passes on a closure that does.
 */
#include "app/store/goods/ZTGoodsTopicListVC.h"

#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTGoodsTopicsEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/store/goods/ZTGoodsTopicCell.h"
#include "app/store/home/ZTGoodsTopicCellFrame.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

std::shared_ptr<ZTGoodsTopicCellFrame> ZTGoodsTopicListVC::frameAt(int section) const
{
    // A section outside the list gives null, which the callers turn into no rows, height 0 or an
    // ignored tap.
    if (section < 0 || static_cast<std::size_t>(section) >= showTopicFrames_.size())
        return nullptr;
    return showTopicFrames_[static_cast<std::size_t>(section)];
}

std::optional<std::string> ZTGoodsTopicListVC::lastSortValue() const
{
    // As one arm is nullptr, the expression makes a new shared pointer, and the reference keeps it
    // alive until the return.
    const auto& topic = showTopicFrames_.empty() ? nullptr : showTopicFrames_.back()->topicEntity();
    return topic ? topic->create_time : std::nullopt;
}

void ZTGoodsTopicListVC::requestPage(const std::string& goodsId, const std::optional<std::string>& lastSort,
                                     Answered answered)
{
    std::weak_ptr<ZTGoodsTopicListVC> weak = sharedAs<ZTGoodsTopicListVC>();
    // No sort mark means the first page. The flag travels with the request, so the answer is
    // treated by what was asked and not by the list's later state.
    const bool firstPage = !lastSort;
    ZTStoreClient::requestForGetCloudBuyExpericeTopicWithGoods_id(
        goodsId, kPageSize, 0, 0, lastSort,
        [weak, answered, firstPage](std::shared_ptr<ZTGoodsTopicsEntity> page) {
            answered([weak, page, firstPage] {
                auto self = weak.lock();
                if (!self)
                    return;
                // Cleared before the error check: a first page answered with an error code leaves
                // the list empty, while a later one leaves the earlier rows in place.
                if (firstPage)
                    self->showTopicFrames_.clear();
                // An answer with an error code is a page without items.
                if (!page || page->code != 0)
                    return;
                for (const auto& topic : page->topics) {
                    auto frame = std::make_shared<ZTGoodsTopicCellFrame>();
                    frame->setTopicEntity(topic);
                    self->showTopicFrames_.push_back(std::move(frame));
                }
            });
        },
        [answered](const fnd::Error&) { answered(nullptr); });
}

int ZTGoodsTopicListVC::numberOfSections(ui::TableView&) { return static_cast<int>(showTopicFrames_.size()); }

int ZTGoodsTopicListVC::numberOfRows(ui::TableView&, int section) { return frameAt(section) ? 1 : 0; }

std::shared_ptr<ui::TableViewCell> ZTGoodsTopicListVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellAs<ZTGoodsTopicCell>(std::string(kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<ZTGoodsTopicCell>(std::string(kReuseIdentifier));
    cell->setCellFrame(frameAt(indexPath.section));
    return cell;
}

double ZTGoodsTopicListVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    auto frame = frameAt(indexPath.section);
    return frame ? frame->cellHeight : 0;
}

// In UIKit a grouped table reads a header height of 0 as a wish for its default gap; a tiny value
// avoids that.
double ZTGoodsTopicListVC::heightForHeader(ui::TableView&, int) { return 0.000001; }

double ZTGoodsTopicListVC::heightForFooter(ui::TableView&, int)
{
    // The gap grows with the screen: 7 at a width of 360, 14 at 720.
    return ui::Screen::main().applicationFrame().width() * 7 / 360;
}

void ZTGoodsTopicListVC::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    auto frame = frameAt(indexPath.section);
    auto nav = navigationController();
    if (!frame || !frame->topicEntity() || !nav)
        return;
    auto detail = std::make_shared<ZTHomeDetailVC>();
    detail->setTopicEntity(frame->topicEntity());
    nav->pushViewController(detail, true);
}
