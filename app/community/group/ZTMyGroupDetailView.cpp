/*
 * Feeds a table whose rows sit in one flat array, cellsFrameArray: the group record, then the
 * pinned topics, then a layout object for each ordinary topic. A row's kind comes from its index
 * and the size of topicsData, not from what the array holds, so the two must change together. The
 * expected order is setGroupHeader, then filling topicsData, then refreshingTable, which copies
 * the pinned topics into rows. Later inserts and removals touch only ordinary topics, and each
 * change ends in reloadData. Cells and heights both ask rowKind, which keeps them in step.
 */
#include "app/community/group/ZTMyGroupDetailView.h"

#include "app/community/ZTV2TopicCell.h"
#include "app/community/ZTV2TopicCellFrame.h"
#include "app/community/group/ZTMyGroupDetailHeader.h"
#include "app/community/group/ZTMyGroupDetailTop.h"
#include "app/service/entity/ZTBaseGroupEntity.h"
#include "app/service/entity/ZTTopicEntity.h"

#include "platform/kit/Refresh.h"
#include "platform/ui/Screen.h"

namespace {

ui::Size detailAppFrame() { return ui::Screen::main().applicationFrame().size; }

// The grey gap below a block of rows.
double gap() { return 7.0 / 360 * detailAppFrame().width; }

std::shared_ptr<ZTV2TopicCellFrame> makeFrame(const std::shared_ptr<ZTTopicEntity>& topic)
{
    auto frame = std::make_shared<ZTV2TopicCellFrame>();
    frame->setTopicEntity(topic);
    return frame;
}

// The pointer form of any_cast gives null instead of throwing when the row holds something else.
// It matches the exact stored type, so a shared_ptr to a derived class would not be found under
// its base.
template <class T>
std::shared_ptr<T> rowObject(const ZTBaseTableView::RowObject& object)
{
    const auto* held = std::any_cast<std::shared_ptr<T>>(&object);
    return held ? *held : nullptr;
}

} // namespace

ZTMyGroupDetailView::RowKind ZTMyGroupDetailView::rowKind(std::size_t row) const
{
    // With two pinned topics, row 0 is the header, rows 1 and 2 are pinned, and row 3 onwards are
    // ordinary topics. The row is not checked against the array; callers do that or cope with a
    // null object.
    if (row == 0)
        return RowKind::Header;
    return row <= topicsData.size() ? RowKind::Pinned : RowKind::Topic;
}

void ZTMyGroupDetailView::setGroupHeader(const std::shared_ptr<ZTBaseGroupEntity>& group)
{
    groupHeader_ = group;
    // Appends, so the array must still be empty for the group to land at row 0.
    cellsFrameArray.emplace_back(group);
    setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    reloadData();
}

void ZTMyGroupDetailView::refreshingTable(const std::vector<std::shared_ptr<ZTTopicEntity>>& topics)
{
    // Row 0 survives, so the group need not be set again. topicsData must already hold the new
    // pinned topics when this runs.
    if (cellsFrameArray.size() > 1)
        cellsFrameArray.erase(cellsFrameArray.begin() + 1, cellsFrameArray.end());
    for (const auto& pinned : topicsData)
        cellsFrameArray.emplace_back(pinned);
    for (const auto& topic : topics)
        cellsFrameArray.emplace_back(makeFrame(topic));
    reloadData();
    if (auto header = refreshHeader())
        header->endRefreshing();
}

void ZTMyGroupDetailView::insertNewTopic(const std::shared_ptr<ZTTopicEntity>& topic)
{
    // Without any topic row the new one goes to the end, after the pinned rows. With two pinned
    // topics and some ordinary ones the loop stops at index 3.
    auto at = cellsFrameArray.end();
    for (std::size_t i = 0; i < cellsFrameArray.size(); ++i)
        if (topicCellFrameAt(i)) {
            at = cellsFrameArray.begin() + static_cast<std::ptrdiff_t>(i);
            break;
        }
    cellsFrameArray.insert(at, makeFrame(topic));
    reloadData();
}

void ZTMyGroupDetailView::removeTopic(const std::string& topicId)
{
    if (auto row = topicRowOf(topicId))
        cellsFrameArray.erase(cellsFrameArray.begin() + static_cast<std::ptrdiff_t>(*row));
    reloadData();
}

std::shared_ptr<ZTTopicEntity> ZTMyGroupDetailView::topicAt(std::size_t row) const
{
    // Must come before rowKind, which names a kind even for a row the array lacks, for instance
    // when topicsData has grown but refreshingTable has not run yet.
    if (row >= cellsFrameArray.size())
        return nullptr;
    switch (rowKind(row)) {
    case RowKind::Header:
        return nullptr;
    case RowKind::Pinned:
        return rowObject<ZTTopicEntity>(cellsFrameArray[row]);
    case RowKind::Topic:
        if (auto frame = topicCellFrameAt(row))
            return frame->topicEntity();
        return nullptr;
    }
    return nullptr;
}

std::optional<std::size_t> ZTMyGroupDetailView::topicRowOf(const std::string& topicId) const
{
    // Looks at layout rows only, so a topic that is merely pinned is not found; removeTopic relies
    // on this to leave pinned rows alone.
    for (std::size_t i = 0; i < cellsFrameArray.size(); ++i)
        if (auto frame = topicCellFrameAt(i); frame && frame->topicEntity() && frame->topicEntity()->id == topicId)
            return i;
    return std::nullopt;
}

bool ZTMyGroupDetailView::holdsTopic(const std::string& topicId) const
{
    // Starts at 1 because row 0 is the group, which has no topic.
    for (std::size_t i = 1; i < cellsFrameArray.size(); ++i)
        if (auto topic = topicAt(i); topic && topic->id == topicId)
            return true;
    return false;
}

std::size_t ZTMyGroupDetailView::topicRowCount() const
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < cellsFrameArray.size(); ++i)
        if (topicCellFrameAt(i))
            ++count;
    return count;
}

std::shared_ptr<ui::TableViewCell> ZTMyGroupDetailView::cellForRow(ui::TableView& table,
                                                                   const ui::IndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    const ui::TableViewCellStyle style = ui::TableViewCellStyle::Default;
    switch (rowKind(row)) {
    case RowKind::Header: {
        const std::string id(ZTMyGroupDetailHeader::kReuseIdentifier);
        auto cell = table.dequeueReusableCellAs<ZTMyGroupDetailHeader>(id);
        if (!cell)
            cell = std::make_shared<ZTMyGroupDetailHeader>(style, id);
        cell->setGroup(row < cellsFrameArray.size() ? rowObject<ZTBaseGroupEntity>(cellsFrameArray[row]) : nullptr);
        cell->hiddenLine(topicsData.empty());
        return cell;
    }
    case RowKind::Pinned: {
        const std::string id(ZTMyGroupDetailTop::kReuseIdentifier);
        auto cell = table.dequeueReusableCellAs<ZTMyGroupDetailTop>(id);
        if (!cell)
            cell = std::make_shared<ZTMyGroupDetailTop>(style, id);
        // The title is optional and the topic may be null; both cases give an empty title, which
        // also clears the text of a reused cell.
        auto topic = topicAt(row);
        cell->setTopicTitle(topic ? topic->title.value_or("") : std::string());
        // A reused row shows or hides its line for its own place.
        if (row == topicsData.size())
            cell->setShadowForCell();
        else
            cell->hiddenShadowForCell();
        return cell;
    }
    case RowKind::Topic: {
        const std::string id(kTopicReuseIdentifier);
        auto cell = table.dequeueReusableCellAs<ZTV2TopicCell>(id);
        if (!cell)
            cell = std::make_shared<ZTV2TopicCell>(style, id);
        cell->setCellFrame(topicCellFrameAt(row));
        return cell;
    }
    }
    return nullptr;
}

double ZTMyGroupDetailView::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    switch (rowKind(row)) {
    case RowKind::Header:
        // The gap belongs to the last row of the top block: the header without pinned topics,
        // otherwise the last pinned row. On a 360 by 640 frame the header is 95 high, or 102 when
        // nothing is pinned.
        return 95.0 / 640 * detailAppFrame().height + (topicsData.empty() ? gap() : 0);
    case RowKind::Pinned:
        return ZTMyGroupDetailTop::bandHeight() + (row == topicsData.size() ? gap() : 0);
    case RowKind::Topic:
        if (auto frame = topicCellFrameAt(row))
            return frame->cellHeight + gap();
        return 0;
    }
    return 0;
}
