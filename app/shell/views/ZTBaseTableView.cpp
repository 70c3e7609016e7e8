/*
 * Runs a paged topic list from pull gesture to rows. setUp wires the table to itself and starts
 * the first pull-down; the pull controls call the stored blocks, and the owner answers with
 * refreshingTable for a first page or loadDataTable for a further one. Both turn records into row
 * objects in cellsFrameArray, which gives the row count, then reload and stop their own control.
 */
#include "app/shell/views/ZTBaseTableView.h"

#include "app/community/ZTV2TopicCellFrame.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/kit/Refresh.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

ZTBaseTableView::ZTBaseTableView(const ui::Rect& frame, ui::TableViewStyle style) : ui::TableView(frame, style) {}

ZTBaseTableView::~ZTBaseTableView() = default;

ui::Color ZTBaseTableView::backgroundColorForTheme()
{
    const int level = ZTCommonMethod::isNight() ? 27 : 227;
    return ui::Color::rgb(level, level, level);
}

void ZTBaseTableView::setUp()
{
    setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // sharedAs needs an owning shared_ptr, so this cannot run from the constructor.
    auto self = sharedAs<ZTBaseTableView>();
    setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    setBackgroundColor(backgroundColorForTheme());

    // The table owns the controls and they hold these lambdas, so a strong capture would form a
    // cycle and the table would never be freed.
    std::weak_ptr<ZTBaseTableView> weak = self;
    header_ = kit::RefreshHeader::make([weak] {
        // The block is looked up when the pull fires, so it can be set or replaced after make; an
        // empty one is skipped.
        if (auto table = weak.lock(); table && table->headerRereshingBlock_)
            table->headerRereshingBlock_();
    });
    header_->stateLabel()->setFont(ui::Font::systemFont(kHeaderStateFontSize));
    header_->lastUpdatedTimeLabel()->setFont(ui::Font::systemFont(kHeaderTimeFontSize));
    kit::setRefreshHeader(*this, header_);

    footer_ = kit::RefreshBackFooter::make([weak] {
        if (auto table = weak.lock(); table && table->footerRereshingBlock_)
            table->footerRereshingBlock_();
    });
    footer_->stateLabel()->setFont(ui::Font::systemFont(kFooterStateFontSize));
    kit::setRefreshFooter(*this, footer_);

    // The first page is asked for as soon as the table is shown.
    header_->beginRefreshing();
    cellsFrameArray.clear();
}

std::shared_ptr<ZTV2TopicCellFrame> ZTBaseTableView::topicCellFrameAt(std::size_t index) const
{
    if (index >= cellsFrameArray.size())
        return nullptr;
    // The pointer form of any_cast gives null on a mismatch instead of throwing. The stored type
    // has to match exactly: a shared_ptr to a derived class would not be found.
    if (auto* frame = std::any_cast<std::shared_ptr<ZTV2TopicCellFrame>>(&cellsFrameArray[index]))
        return *frame;
    return nullptr;
}

void ZTBaseTableView::refreshingTable(const std::vector<std::shared_ptr<ZTTopicEntity>>& topics)
{
    // An empty list of records therefore leaves the table with no rows.
    cellsFrameArray.clear();
    for (const auto& topic : topics) {
        auto frame = std::make_shared<ZTV2TopicCellFrame>();
        frame->setTopicEntity(topic);
        cellsFrameArray.emplace_back(std::move(frame));
    }
    reloadData();
    header_->endRefreshing();
}

void ZTBaseTableView::loadDataTable(const std::vector<std::shared_ptr<ZTTopicEntity>>& topics)
{
    // Records are appended without comparing them to earlier rows, so a topic present in two pages
    // gets two rows.
    for (const auto& topic : topics) {
        auto frame = std::make_shared<ZTV2TopicCellFrame>();
        frame->setTopicEntity(topic);
        cellsFrameArray.emplace_back(std::move(frame));
    }
    reloadData();
    footer_->endRefreshing();
}

// The section is ignored, so a subclass with several sections has to override this or each would
// report the full count.
int ZTBaseTableView::numberOfRows(ui::TableView&, int) { return static_cast<int>(cellsFrameArray.size()); }

std::shared_ptr<ui::TableViewCell> ZTBaseTableView::cellForRow(ui::TableView& table, const ui::IndexPath&)
{
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    return cell;
}

void ZTBaseTableView::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    if (didSelectRowAtIndexPath_)
        didSelectRowAtIndexPath_(table, indexPath);
}
