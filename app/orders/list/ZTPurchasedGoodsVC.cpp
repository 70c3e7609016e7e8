/*
 * Keeps one vector of card frames as the table's source, and every change goes through it first
 * and reaches the table by a reload. Pages come from loadPage, whose answers are checked against a
 * generation count before applyPage turns orders into frames. Results of other screens arrive as
 * notifications, are matched to a frame by the address of the order record, and change that record
 * or drop its frame. The empty sign and the table trade places whenever the list may have become
 * empty. Callbacks hold the screen weakly, so an answer that outlives it does nothing.
 */
#include "app/orders/list/ZTPurchasedGoodsVC.h"

#include "app/orders/aftersale/ZTRebackVC.h"
#include "app/orders/aftersale/ZTRefundVC.h"
#include "app/orders/list/ZTOrderStatus.h"
#include "app/orders/list/ZTPurchasedCell.h"
#include "app/orders/list/ZTPurchasedCellFrame.h"
#include "app/orders/list/ZTPurchasedFootDockViewExtend.h"
#include "app/service/client/ZTOrderClient.h"
#include "app/service/entity/ZTOrderListEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/FrameRows.h"
#include "app/shell/views/RefreshControls.h"
#include "app/store/goods/ZTCommentEditVC.h"

#include "platform/ui/Screen.h"

#include <algorithm>
#include <any>
#include <climits>

namespace {

constexpr double kTabBarHeight = 49;

// The order a notification carries, as the list holds it.
const void* postedOrder(const fnd::Notification& note)
{
    // The pointer form of any_cast gives null instead of throwing on another type, and it matches
    // the exact type only. A poster must therefore send one of these two shared_ptr types; a raw
    // or weak pointer ends in the null below.
    if (const auto* order = std::any_cast<std::shared_ptr<ZTInnerOrderEntity>>(&note.object))
        return order->get();
    if (const auto* order = std::any_cast<std::shared_ptr<ZTOrderEntity>>(&note.object))
        return order->get();
    return nullptr;
}

} // namespace

ZTPurchasedGoodsVC::ZTPurchasedGoodsVC() = default;
ZTPurchasedGoodsVC::~ZTPurchasedGoodsVC() = default;

void ZTPurchasedGoodsVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Once, for as long as the screen lives, covered or not.
    observers_.clear();
    observe(ZTRefundVC::kRefundSuccessNotification, &ZTPurchasedGoodsVC::refundSuccess);
    // A committed return is shown as a refund in progress, so both notifications share one
    // handler.
    observe(ZTRebackVC::kRebackCommitSuccessNotification, &ZTPurchasedGoodsVC::refundSuccess);
    observe(ZTPurchasedFootDockViewExtend::kCancelOrderSuccessNotification, &ZTPurchasedGoodsVC::cancelOrderSuccess);
    observe(ZTPurchasedFootDockViewExtend::kSureReceiveSuccessNotification, &ZTPurchasedGoodsVC::sureReceiveSuccess);
    observe(ZTPurchasedFootDockViewExtend::kDeleteOrderSuccessNotification, &ZTPurchasedGoodsVC::deleteOrderSuccess);
    observe(ZTCommentEditVC::kScoreNotification, &ZTPurchasedGoodsVC::scoreSuccess);
}

void ZTPurchasedGoodsVC::observe(std::string_view name, void (ZTPurchasedGoodsVC::*handler)(const fnd::Notification&))
{
    // The list of observers belongs to the screen, so a strong capture here would be a cycle that
    // keeps the screen alive for good.
    std::weak_ptr<ZTPurchasedGoodsVC> weak = sharedAs<ZTPurchasedGoodsVC>();
    observers_.push_back(fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(name), [weak, handler](const fnd::Notification& note) {
            if (auto self = weak.lock())
                ((*self).*handler)(note);
        }));
}

void ZTPurchasedGoodsVC::createUI()
{
    showNavigationBar(std::string(kTitle));
    const ui::Rect bounds = view()->bounds();
    tableView_ = ui::TableView::make({0, kBarHeight, bounds.width(), bounds.height() - kBarHeight});
    auto self = sharedAs<ZTPurchasedGoodsVC>();
    // The screen is both data source and delegate; the casts pick the interface and share
    // ownership with the same object.
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setIdentifier("ordersTable");
    RefreshControls::add(*tableView_, self, &ZTPurchasedGoodsVC::loadNewData, &ZTPurchasedGoodsVC::loadMoreData,
                         kRefreshFontSize);
    view()->addSubview(tableView_);
    // The first page at once, without the pull-down's animation.
    loadNewData();
}

void ZTPurchasedGoodsVC::loadNewData() { loadPage(true); }

void ZTPurchasedGoodsVC::loadMoreData() { loadPage(false); }

void ZTPurchasedGoodsVC::loadPage(bool first)
{
    // Only a first-page request raises the count. If a pull-up leaves at generation 1 and a
    // pull-down makes it 2, the late pull-up answer no longer matches and is dropped; its cards,
    // asked for behind the old list, would otherwise land in the new one.
    const std::uint64_t generation = first ? ++generation_ : generation_;
    // The cards held are the offset: with 20 on screen the next page starts at 20. The cap keeps
    // the cast to 32 bits from overflowing.
    const auto skip =
        first ? 0 : static_cast<std::int32_t>(std::min<std::size_t>(showOrderFrames_.size(), INT32_MAX));
    std::weak_ptr<ZTPurchasedGoodsVC> weak = sharedAs<ZTPurchasedGoodsVC>();
    ZTOrderClient::reqestForGetOrderListWithSort(
        std::nullopt, skip, kLimit,
        [weak, generation, first](std::shared_ptr<ZTOrderListEntity> reply) {
            if (auto self = weak.lock()) {
                // An outdated answer still ends the controls, but leaves the cards alone.
                if (self->generation_ == generation)
                    self->applyPage(first, reply);
                else
                    self->endRefreshing();
            }
        },
        [weak](const fnd::Error&) {
            if (auto self = weak.lock())
                self->endRefreshing();
        });
}

void ZTPurchasedGoodsVC::applyPage(bool first, const std::shared_ptr<ZTOrderListEntity>& reply)
{
    // A refused read is a failure: the cards stay.
    if (reply && reply->code != 0) {
        endRefreshing();
        return;
    }
    // Cleared only now, when the answer is in, so the old cards stay visible while loading and
    // survive a failure. A null reply passes as an empty page: on a first load it leaves no cards.
    if (first)
        showOrderFrames_.clear();
    if (reply) {
        for (const auto& order : reply->orders) {
            // A null entry gets no frame, so rowOf and changeStatus can rely on each frame having
            // had an order set.
            if (!order)
                continue;
            auto frame = std::make_shared<ZTPurchasedCellFrame>();
            frame->setOrderEntity(order);
            showOrderFrames_.push_back(std::move(frame));
        }
    }
    if (tableView_)
        tableView_->reloadData();
    // A further page only adds cards and cannot empty the list, so the check is left to the first
    // page.
    if (first)
        showEmptyIfNeeded();
    endRefreshing();
}

void ZTPurchasedGoodsVC::endRefreshing()
{
    if (tableView_)
        RefreshControls::endRefreshing(*tableView_);
}

void ZTPurchasedGoodsVC::showEmptyIfNeeded()
{
    const bool empty = showOrderFrames_.empty();
    if (tableView_)
        tableView_->setHidden(empty);
    if (!empty) {
        emptySign_.hide();
        return;
    }
    // The height left for the sign: the frame less the navigation bar, and less the tab bar when
    // no parent screen is set. With a 548-point frame and a kBarHeight of 44 that is 504 under a
    // parent and 455 without.
    const double A =
        ui::Screen::main().applicationFrame().height() - kBarHeight - (parentVC() ? 0 : kTabBarHeight);
    emptySign_.show(*view(), ZTCommonMethod::imageNamed(kEmptyImage), kEmptyText, A);
}

int ZTPurchasedGoodsVC::rowOf(const fnd::Notification& note) const
{
    // The note holds the record by shared_ptr, so its address cannot be reused by a newer order
    // during the search. After a reload the cards hold new records, and a note for an old one
    // finds no row.
    const void* order = postedOrder(note);
    if (!order)
        return -1;
    for (std::size_t i = 0; i < showOrderFrames_.size(); ++i)
        if (showOrderFrames_[i]->orderEntity().get() == order)
            return static_cast<int>(i);
    return -1;
}

void ZTPurchasedGoodsVC::changeStatus(const fnd::Notification& note, std::int32_t status, std::string_view text)
{
    const int row = rowOf(note);
    if (row < 0)
        return;
    const auto& order = showOrderFrames_[static_cast<std::size_t>(row)]->orderEntity();
    // The record is changed before the row is reloaded, since the reload builds the cell from it
    // again.
    order->status = status;
    order->status_message = std::string(text);
    if (tableView_)
        tableView_->reloadRows({{0, row}}, ui::TableViewRowAnimation::Fade);
}

void ZTPurchasedGoodsVC::refundSuccess(const fnd::Notification& note)
{
    changeStatus(note, ZTOrderStatus::kRefunding, ZTOrderStatus::kRefundingText);
}

void ZTPurchasedGoodsVC::cancelOrderSuccess(const fnd::Notification& note)
{
    changeStatus(note, ZTOrderStatus::kCancelled, ZTOrderStatus::kCancelledText);
    // The toast does not depend on the row: the action succeeded even if its card has since been
    // replaced.
    showTips(kCancelToast);
}

void ZTPurchasedGoodsVC::sureReceiveSuccess(const fnd::Notification& note)
{
    changeStatus(note, ZTOrderStatus::kReceived, ZTOrderStatus::kReceivedText);
    showTips(kReceiveToast);
}

void ZTPurchasedGoodsVC::deleteOrderSuccess(const fnd::Notification& note)
{
    const int row = rowOf(note);
    if (row >= 0) {
        // Erased before the reload, because the table takes its row count from this vector.
        // Deleting the last card brings up the empty sign.
        showOrderFrames_.erase(showOrderFrames_.begin() + row);
        if (tableView_)
            tableView_->reloadData();
        showEmptyIfNeeded();
    }
    showTips(kDeleteToast);
}

void ZTPurchasedGoodsVC::scoreSuccess(const fnd::Notification&)
{
    // The note is not read, so no single row is known and the whole table is reloaded.
    if (tableView_)
        tableView_->reloadData();
    showEmptyIfNeeded();
}

int ZTPurchasedGoodsVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(showOrderFrames_.size()); }

std::shared_ptr<ui::TableViewCell> ZTPurchasedGoodsVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellAs<ZTPurchasedCell>(std::string(ZTPurchasedCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<ZTPurchasedCell>();
    // Set on reused cells as well as new ones, as the cell's buttons need a screen to push from.
    cell->setParentVC(sharedAs<ZTPurchasedGoodsVC>());
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < showOrderFrames_.size())
        cell->setCellFrame(showOrderFrames_[row]);
    return cell;
}

double ZTPurchasedGoodsVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    return FrameRows::height(showOrderFrames_, indexPath);
}

void registerOrderListScreens()
{
    CodeScreens::registerClass<ZTPurchasedGoodsVC>(ZTPurchasedGoodsVC::kClassName);
    CodeScreens::registerClass<ZTCommentEditVC>(ZTCommentEditVC::kClassName);
    CodeScreens::registerClass<ZTRebackVC>(ZTRebackVC::kClassName);
}
