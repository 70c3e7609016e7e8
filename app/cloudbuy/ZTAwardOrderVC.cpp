/*
 * Shows a paged list of topics for one cloud-buy entity and opens a topic's detail when its row is
 * chosen. Both pull controls lead to one request method, where a missing sort value means a first
 * page and a present one means the next page. An accepted page is turned into cell frames, which
 * then supply the row count, the cells, the heights and the topic to open. The entity has to be
 * set before the view loads, because building the UI already sends the first request.
 */
#include "app/cloudbuy/ZTAwardOrderVC.h"

#include "app/cloudbuy/ZTAwardTopicCell.h"
#include "app/cloudbuy/ZTAwardTopicCellFrame.h"
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTGoodsTopicsEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/views/ClearTableEnds.h"
#include "app/shell/views/FrameRows.h"
#include "app/shell/views/RefreshControls.h"

#include "platform/ui/NavigationController.h"

ZTAwardOrderVC::ZTAwardOrderVC() = default;
ZTAwardOrderVC::~ZTAwardOrderVC() = default;

void ZTAwardOrderVC::createUI()
{
    setTitle(std::string(kTitle));
    view()->setBackgroundColor(ui::Color::white());

    // No bar: the table covers the view below the status bar.
    auto table = ui::TableView::make(belowStatusBar(), ui::TableViewStyle::Plain);
    auto self = sharedAs<ZTAwardOrderVC>();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table->setLayoutMargins({0, kSeparatorLeft, 0, 0});
    table->setSeparatorInset(ui::EdgeInsets{0, kSeparatorLeft, 0, 0});
    ClearTableEnds::apply(*table);
    view()->addSubview(table);
    // Only a weak reference is kept, since the view owns the table once it is a subview.
    tableView_ = table;
    RefreshControls::add(*table, self, &ZTAwardOrderVC::refreshMethod, &ZTAwardOrderVC::loadMoreMethod,
                         kRefreshFontSize);
    // This comes last: without an entity the request ends the controls at once, and for that the
    // table and its controls must be in place.
    refreshMethod();
}

void ZTAwardOrderVC::refreshMethod() { loadTopicWithLimit(0, 0, std::nullopt); }

void ZTAwardOrderVC::loadMoreMethod()
{
    // An empty list, or a last topic without a time, yields no sort value, so the pull-up then
    // fetches a first page that replaces the list.
    const auto& last = reportFrames_.empty() ? nullptr : reportFrames_.back()->topicEntity();
    loadTopicWithLimit(0, 0, last ? last->create_time : std::nullopt);
}

void ZTAwardOrderVC::loadTopicWithLimit(std::int32_t limit, std::int32_t skip,
                                        const std::optional<std::string>& last_sort)
{
    // The weakly held entity can be gone by now. The pulled control is ended even then, or it
    // would go on spinning.
    auto cloud = cloudbuyEntity();
    if (!cloud || !cloud->id) {
        // Nothing to ask by.
        endRefreshing();
        return;
    }
    // Captured with the request, because the reply has to know whether to replace or append.
    const bool replaces = !last_sort;
    if (replaces)
        ++generation_;
    const std::uint64_t generation = generation_;
    std::weak_ptr<ZTAwardOrderVC> weak = sharedAs<ZTAwardOrderVC>();
    ZTStoreClient::requestForGetCloudBuyTopicsWithID(
        *cloud->id, limit, skip, true, last_sort,
        [weak, generation, replaces](std::shared_ptr<ZTGoodsTopicsEntity> page) {
            auto self = weak.lock();
            if (!self)
                return;
            // Say a pull-up leaves with generation 1 and a pull-down then raises it to 2. The
            // older page arrives with 1, is dropped and ends only the footer, so the header keeps
            // spinning for the request still under way.
            if (generation != self->generation_) {
                self->endRefreshing(replaces, !replaces);
                return;
            }
            self->endRefreshing();
            // A refused page changes nothing, as a failed one.
            if (page && page->code == 0)
                self->applyPage(*page, replaces);
        },
        [weak](const fnd::Error&) {
            if (auto self = weak.lock())
                self->endRefreshing();
        });
}

void ZTAwardOrderVC::applyPage(const ZTGoodsTopicsEntity& page, bool replaces)
{
    // A first page without topics therefore empties the list, while an empty later page leaves the
    // rows as they were.
    if (replaces)
        reportFrames_.clear();
    for (const auto& topic : page.topics) {
        auto frame = std::make_shared<ZTAwardTopicCellFrame>();
        frame->setTopicEntity(topic);
        reportFrames_.push_back(std::move(frame));
    }
    if (auto table = tableView())
        table->reloadData();
}

void ZTAwardOrderVC::endRefreshing(bool header, bool footer)
{
    if (auto table = tableView())
        RefreshControls::endRefreshing(*table, header, footer);
}

int ZTAwardOrderVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(reportFrames_.size()); }

std::shared_ptr<ui::TableViewCell> ZTAwardOrderVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const std::string identifier(ZTAwardTopicCell::kReuseIdentifier);
    auto cell = table.dequeueReusableCellAs<ZTAwardTopicCell>(identifier);
    if (!cell)
        cell = std::make_shared<ZTAwardTopicCell>(identifier);
    cell->setCellFrame(reportFrames_.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

double ZTAwardOrderVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    return FrameRows::height(reportFrames_, indexPath);
}

void ZTAwardOrderVC::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&)
{
    // The table carries a left inset of -20; each row sets its own insets to zero just before it
    // shows.
    cell.setLayoutMargins({});
    cell.setSeparatorInset(ui::EdgeInsets{});
}

void ZTAwardOrderVC::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    auto nav = navigationController();
    // The sign is tested on the original int, since a negative row turns into a huge value in the
    // unsigned cast.
    if (indexPath.row < 0 || row >= reportFrames_.size() || !nav)
        return;
    auto detail = std::make_shared<ZTHomeDetailVC>();
    detail->setTopicEntity(reportFrames_[row]->topicEntity());
    nav->pushViewController(detail, true);
}

void registerAwardOrderScreen()
{
    CodeScreens::registerClass<ZTAwardOrderVC>(ZTAwardOrderVC::kClassName);
}
