/*
 * Runs a page for one goods: a table with the goods header on top, two switchable lists of topics
 * and comments below it, and a bar at the bottom. createUI asks for the goods record; its answer
 * builds the views, picks the first side from the goods' counts and loads that side's first page.
 * The row callbacks, the segment and the footer read isLeft_ to know which frame list is shown, so
 * it has to be set before the table reloads. Page answers, change notifications and keyboard moves
 * come later and work on the same lists and views.
 */
#include "app/store/goods/ZTGoodsInfoVC.h"

#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTGoodsCommentEntity.h"
#include "app/service/entity/ZTGoodsCommentsEntity.h"
#include "app/service/entity/ZTGoodsTopicsEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/kit/RWActionSheet.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/FrameRows.h"
#include "app/shell/views/RefreshControls.h"
#include "app/store/goods/ZTGoodsCommentCell.h"
#include "app/store/goods/ZTGoodsCommentCellFrame.h"
#include "app/store/goods/ZTGoodsHeaderView.h"
#include "app/store/goods/ZTGoodsMutual.h"
#include "app/store/goods/ZTGoodsSegment.h"
#include "app/store/goods/ZTGoodsTopicCell.h"
#include "app/store/home/ZTGoodsTopicCellFrame.h"

#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace {

double screenWidth() { return ui::Screen::main().applicationFrame().width(); }

// Wraps each record in a new frame through the given setter, so the result keeps the records'
// number and order: three topics give three frames, an empty page none. The setter is a parameter
// because the two frame types name theirs differently.
template <class Frame, class Record>
std::vector<std::shared_ptr<Frame>> framesOf(const std::vector<std::shared_ptr<Record>>& records,
                                             void (Frame::*set)(std::shared_ptr<Record>))
{
    std::vector<std::shared_ptr<Frame>> frames;
    frames.reserve(records.size());
    for (const auto& record : records) {
        auto frame = std::make_shared<Frame>();
        ((*frame).*set)(record);
        frames.push_back(std::move(frame));
    }
    return frames;
}

// Gives the cursor for the next page, the create_time of the record in the last frame. An empty
// list, a frame without a record and a record without a time give nullopt, which loadSide takes as
// a request for a first page. Rows inserted at the front of a filled list leave the cursor as it
// is.
template <class Frame>
std::optional<std::string> lastCreateTime(const std::vector<std::shared_ptr<Frame>>& frames,
                                          auto (Frame::*record)() const)
{
    if (frames.empty())
        return std::nullopt;
    const auto last = ((*frames.back()).*record)();
    return last ? last->create_time : std::nullopt;
}

} // namespace

ZTGoodsInfoVC::ZTGoodsInfoVC() = default;
ZTGoodsInfoVC::~ZTGoodsInfoVC() = default;

// ---- building and the goods

void ZTGoodsInfoVC::createUI()
{
    // A held record without a name gives an empty title; the default title is for having no record
    // at all.
    showNavigationBar(goodsEntity_ ? goodsEntity_->name.value_or("") : std::string(kDefaultTitle));
    cellFrames_.clear();
    commentFrames_.clear();
    const auto id = currentId();
    if (!id) {
        // Nothing to ask by: as a failed load.
        goodsFailed();
        return;
    }
    // The callbacks hold the page weakly, so a pending request does not keep it alive, and an
    // answer that comes after the page is gone does nothing.
    std::weak_ptr<ZTGoodsInfoVC> weak = sharedAs<ZTGoodsInfoVC>();
    ZTStoreClient::requestForGetGoodsInfoWithGoodsId(
        *id,
        [weak](std::shared_ptr<ZTInnerGoodsEntity> goods) {
            if (auto self = weak.lock())
                self->goodsLoaded(std::move(goods));
        },
        [weak](const fnd::Error&) {
            if (auto self = weak.lock())
                self->goodsFailed();
        });
}

// The id of the held record wins over goods_id_, so once an answer has replaced the record, the
// list requests go by the id it brought. An empty string counts as no id in both places.
std::optional<std::string> ZTGoodsInfoVC::currentId() const
{
    if (goodsEntity_ && goodsEntity_->id && !goodsEntity_->id->empty())
        return goodsEntity_->id;
    if (!goods_id_.empty())
        return goods_id_;
    return std::nullopt;
}

void ZTGoodsInfoVC::goodsLoaded(std::shared_ptr<ZTInnerGoodsEntity> goods)
{
    infoAnswered_ = true;
    // An answer without a goods keeps the record held.
    if (goods)
        goodsEntity_ = std::move(goods);
    const auto& stat = goodsEntity_ ? goodsEntity_->stat : nullptr;
    // The comments come first only when the counts are known, there are no topics and there is at
    // least one comment. Counts of 0 topics and 4 comments give false; 0 and 0, or 2 and 4, give
    // true. This has to be settled before the table gets its data source and before loadData,
    // since both go by it.
    isLeft_ = !stat || stat->topic_count != 0 || stat->comment_count == 0;

    ui::Rect frame = view()->bounds();
    // The table ends where the bar begins; keyboardHidden goes back to this same height.
    frame.size.height -= kMutualHeight;
    auto table = ui::TableView::make(frame, ui::TableViewStyle::Plain);
    auto self = sharedAs<ZTGoodsInfoVC>();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table->setBackgroundColor(tableColor());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setIdentifier("goodsInfoTable");
    view()->addSubview(table);
    table_ = table;
    // Placed after the table so that the buttons lie over it and stay put while it scrolls.
    placeFloatingButtons();
    auto footer = std::make_shared<kit::RefreshBackFooter>();
    footer->setRefreshingTarget(self, &ZTGoodsInfoVC::footerRefreshing);
    RefreshControls::placeFooter(*table, footer, kRefreshFontSize);

    makeHeader();
    // makeHeader has already handed over the goods, and that layout is what makes viewHeight
    // valid. The frame is set before the table takes the header, so the table sees the full
    // height.
    header_->setFrame({0, 0, table->frame().width(), header_->viewHeight()});
    table->setTableHeaderView(header_);

    const double height = view()->bounds().height();
    mutual_ = ZTGoodsMutual::make({0, height - kMutualHeight, screenWidth(), kMutualHeight});
    mutual_->setParentVC(self);
    mutual_->setGoodsEntity(goodsEntity_);
    view()->addSubview(mutual_);
    // Comes last because pageAnswered needs the table to end the refreshing and show the rows.
    loadData();
}

// Reached when the request fails and when createUI finds no id. No table or bar is made here, so
// the methods that look for them must cope with their absence. The floating buttons are still
// needed, as viewWillAppear hides the navigation bar and its back button.
void ZTGoodsInfoVC::goodsFailed()
{
    infoAnswered_ = true;
    makeHeader();
    placeFloatingButtons();
}

// The header keeps the goods and the page only weakly, so goodsEntity_ must go on owning the
// record for as long as the header shows it.
void ZTGoodsInfoVC::makeHeader()
{
    header_ = ZTGoodsHeaderView::make();
    header_->setParentVC(sharedAs<ZTGoodsInfoVC>());
    header_->setGoodsEntity(goodsEntity_);
}

void ZTGoodsInfoVC::placeFloatingButtons()
{
    auto self = sharedAs<ZTGoodsInfoVC>();
    // Makes a button as large as its normal image, at x 0; the caller then moves it to its place.
    // The state for the second image is a parameter because back changes while highlighted and
    // share while selected.
    auto make = [](std::string_view image, std::string_view pressed, ui::ControlStates pressedState) {
        const ui::Image normal = ZTCommonMethod::imageNamed(image);
        auto button = ui::Button::make(ui::ButtonType::Custom);
        button->setImage(normal, ui::ControlState::Normal);
        button->setImage(ZTCommonMethod::imageNamed(pressed), pressedState);
        button->setFrame({{0, kFloatingTop}, normal.size()});
        return button;
    };
    floatingBack_ = make("zt_goods_back", "zt_goods_back_s", ui::ControlState::Highlighted);
    floatingBack_->setFrame(floatingBack_->frame().offsetBy(kFloatingInset, 0));
    floatingBack_->setIdentifier("goodsInfoBack");
    floatingBack_->addTarget(self, &ZTGoodsInfoVC::backMethod, ui::ControlEvent::TouchUpInside);
    floatingShare_ = make("zt_goods_info_share", "zt_goods_info_share_s", ui::ControlState::Selected);
    ui::Rect share = floatingShare_->frame();
    // Sets the button in from the right edge by its own width and the inset: with a screen 320
    // wide, an inset of 10 and an image 30 wide, x is 280.
    share.origin.x = screenWidth() - kFloatingInset - share.width();
    floatingShare_->setFrame(share);
    floatingShare_->setIdentifier("goodsInfoShare");
    floatingShare_->addTarget(self, &ZTGoodsInfoVC::shareMethod, ui::ControlEvent::TouchUpInside);
    view()->addSubview(floatingBack_);
    view()->addSubview(floatingShare_);
}

// ---- the lists

void ZTGoodsInfoVC::loadData()
{
    if (isLeft_)
        loadGoodsTopics(std::nullopt);
    else
        loadGoodsComments(std::nullopt);
}

void ZTGoodsInfoVC::footerRefreshing()
{
    // Asks for what follows the last row of the shown side. If that side is still empty there is
    // no cursor, and the pull becomes a first-page load.
    if (isLeft_)
        loadGoodsTopics(lastCreateTime(cellFrames_, &ZTGoodsTopicCellFrame::topicEntity));
    else
        loadGoodsComments(lastCreateTime(commentFrames_, &ZTGoodsCommentCellFrame::commentEntity));
}

void ZTGoodsInfoVC::loadGoodsTopics(const std::optional<std::string>& lastSort)
{
    loadSide<ZTGoodsTopicsEntity>(
        true, lastSort, &ZTGoodsInfoVC::cellFrames_,
        [](const std::string& id, const std::optional<std::string>& last, auto success, auto failure) {
            ZTStoreClient::requestForGetGoodsTopicWithGoodsID(id, kPageSize, 0, last, std::move(success),
                                                              std::move(failure));
        },
        [](const ZTGoodsTopicsEntity& page) { return framesOf(page.topics, &ZTGoodsTopicCellFrame::setTopicEntity); });
}

void ZTGoodsInfoVC::loadGoodsComments(const std::optional<std::string>& lastSort)
{
    loadSide<ZTGoodsCommentsEntity>(
        false, lastSort, &ZTGoodsInfoVC::commentFrames_,
        [](const std::string& id, const std::optional<std::string>& last, auto success, auto failure) {
            ZTStoreClient::requestForGetGoodsCommentWithGoodsID(id, false, kPageSize, 0, last, std::move(success),
                                                                std::move(failure));
        },
        [](const ZTGoodsCommentsEntity& page) {
            return framesOf(page.comments, &ZTGoodsCommentCellFrame::setCommentEntity);
        });
}

// The shared paging of both sides. The list is passed as a member pointer, not a reference, so the
// answer reaches it only through a page that is still alive. Without a cursor the page replaces
// the list; with one it is added at the end.
template <class Reply, class Frame, class Request, class ToFrames>
void ZTGoodsInfoVC::loadSide(bool left, const std::optional<std::string>& lastSort,
                             std::vector<std::shared_ptr<Frame>> ZTGoodsInfoVC::*list, Request request,
                             ToFrames toFrames)
{
    const auto id = currentId();
    if (!id) {
        // The footer may already be spinning, so it has to be ended even though nothing is asked.
        pageAnswered(left, false);
        return;
    }
    const bool firstPage = !lastSort;
    // Each side counts its own first pages, so reloading the comments does not void a topics page
    // on its way. The reference lets the increment below reach the member.
    std::uint64_t& sideGeneration = left ? topicGeneration_ : commentGeneration_;
    // A first page takes a new number, a later page the current one. If a later page is asked at 3
    // and a first page then raises the count to 4, the later page no longer matches when it comes
    // and cannot be added to the new list.
    const std::uint64_t generation = firstPage ? ++sideGeneration : sideGeneration;
    std::weak_ptr<ZTGoodsInfoVC> weak = sharedAs<ZTGoodsInfoVC>();
    request(
        *id, lastSort,
        ZTStoreClient::Record<Reply>([weak, left, list, toFrames, firstPage, generation](std::shared_ptr<Reply> page) {
            auto self = weak.lock();
            if (!self)
                return;
            // A page asked before the side's newest first page is dropped; an
            // answer with an error code is handled as a failure.
            const bool current = generation == (left ? self->topicGeneration_ : self->commentGeneration_);
            const bool applied = current && page && page->code == 0;
            if (applied) {
                // The old rows are cleared only once a good first page is here, so a failed load
                // leaves them standing.
                auto& frames = (*self).*list;
                if (firstPage)
                    frames.clear();
                auto added = toFrames(*page);
                frames.insert(frames.end(), added.begin(), added.end());
            }
            // Called for dropped and failed pages too, since the footer must stop in each case.
            self->pageAnswered(left, applied);
        }),
        ZTStoreClient::Failure([weak, left](const fnd::Error&) {
            if (auto self = weak.lock())
                self->pageAnswered(left, false);
        }));
}

// Both sides share one footer, so it is ended whichever side answered. A page for the hidden side
// stays in its list, and segmentChoose shows it on the next switch.
void ZTGoodsInfoVC::pageAnswered(bool left, bool applied)
{
    auto table = tableView();
    if (!table)
        return;
    RefreshControls::endRefreshing(*table);
    // Only the shown side's rows are in the table.
    if (applied && left == isLeft_)
        table->reloadData();
}

void ZTGoodsInfoVC::reloadTable()
{
    if (auto table = tableView())
        table->reloadData();
}

void ZTGoodsInfoVC::segmentChoose(ui::Button& sender)
{
    // A sender other than the left item counts as the right one.
    const bool left = segment_ && &sender == segment_->leftItem().get();
    if (left == isLeft_)
        return;
    // Changed before the reload, because the row count, cells and heights are all chosen by it.
    isLeft_ = left;
    // The rows follow the shown list at once, none until an empty side's page comes.
    reloadTable();
    // A side that already has rows is not asked for again. Switching away and back while its first
    // page is still pending asks a second time; the raised generation then makes the earlier
    // answer drop out.
    if (left ? cellFrames_.empty() : commentFrames_.empty())
        loadData();
}

// ---- the table

int ZTGoodsInfoVC::numberOfRows(ui::TableView&, int)
{
    return static_cast<int>(isLeft_ ? cellFrames_.size() : commentFrames_.size());
}

std::shared_ptr<ui::TableViewCell> ZTGoodsInfoVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    // A negative row turns into a huge value in this cast, so the one upper-bound check below
    // covers it as well.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (isLeft_) {
        const std::string identifier(ZTGoodsTopicCell::kReuseIdentifier);
        auto cell = table.dequeueReusableCellAs<ZTGoodsTopicCell>(identifier);
        if (!cell)
            cell = std::make_shared<ZTGoodsTopicCell>(identifier);
        cell->setCellFrame(row < cellFrames_.size() ? cellFrames_[row] : nullptr);
        return cell;
    }
    const std::string identifier(ZTGoodsCommentCell::kReuseIdentifier);
    auto cell = table.dequeueReusableCellAs<ZTGoodsCommentCell>(identifier);
    if (!cell)
        cell = std::make_shared<ZTGoodsCommentCell>(identifier);
    cell->setCellFrame(row < commentFrames_.size() ? commentFrames_[row] : nullptr);
    return cell;
}

double ZTGoodsInfoVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (isLeft_)
        return FrameRows::height(cellFrames_, indexPath);
    return FrameRows::height(commentFrames_, indexPath);
}

double ZTGoodsInfoVC::heightForHeader(ui::TableView&, int) { return kSegmentHeight; }

double ZTGoodsInfoVC::heightForFooter(ui::TableView&, int) { return 0.000001; }

std::shared_ptr<ui::View> ZTGoodsInfoVC::viewForHeader(ui::TableView&, int)
{
    // Made once and kept, so the target is added a single time and segmentChoose can tell the left
    // item by its address.
    if (!segment_) {
        segment_ = ZTGoodsSegment::make();
        segment_->setTag(ZTGoodsSegment::kHostTag);
        segment_->forChooseAddTarget(sharedAs<ZTGoodsInfoVC>(), &ZTGoodsInfoVC::segmentChoose);
    }
    // Set at each request for the header, so the segment follows isLeft_ also when goodsLoaded
    // chose the side rather than a tap.
    segment_->setIsLeft(isLeft_);
    return segment_;
}

void ZTGoodsInfoVC::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    // Only topics open a detail page; a tap on a comment does nothing.
    if (!isLeft_ || row >= cellFrames_.size())
        return;
    auto topic = cellFrames_[row]->topicEntity();
    auto nav = navigationController();
    if (!topic || !nav)
        return;
    auto detail = std::make_shared<ZTHomeDetailVC>();
    detail->setTopicEntity(topic);
    nav->pushViewController(detail, true);
}

// ---- floating buttons

void ZTGoodsInfoVC::backMethod()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void ZTGoodsInfoVC::shareMethod()
{
    shareSheet_ = GoodsPageParts::showShareSheet(goodsEntity_, sharedAs<ZTGoodsInfoVC>());
}

// ---- appearance, notifications and the keyboard

void ZTGoodsInfoVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    observeNotifications();
    // Started at each appearance and stopped in viewWillDisappear, so a keyboard raised on another
    // screen does not move this page's bar.
    keyboard_.start(sharedAs<ZTGoodsInfoVC>(), &ZTGoodsInfoVC::mutualView, &ZTGoodsInfoVC::keyboardShow,
                    &ZTGoodsInfoVC::keyboardHidden);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, true);
}

void ZTGoodsInfoVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    keyboard_.stop();
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

// Replaced, never added twice; kept while other screens cover the page.
void ZTGoodsInfoVC::observeNotifications()
{
    // The right side of the assignment runs first, so without this clear the old and new observers
    // would exist together for a moment.
    observers_.clear();
    std::weak_ptr<ZTGoodsInfoVC> weak = sharedAs<ZTGoodsInfoVC>();
    observers_ = GoodsPageParts::observeChanges({
        [weak](std::shared_ptr<ZTGoodsCommentEntity> comment) {
            auto self = weak.lock();
            if (!self)
                return;
            // The new comment goes in at the top even while the topics are shown; the reload is
            // then left to segmentChoose.
            self->commentFrames_.insert(self->commentFrames_.begin(),
                                        GoodsPageParts::memberCommentFrame(comment, self->goodsEntity_));
            if (!self->isLeft_)
                self->reloadTable();
        },
        [weak](std::shared_ptr<ZTTopicEntity> topic) {
            auto self = weak.lock();
            // One null stands for two cases, a page that is gone and a topic for which
            // memberReportFrame gives no frame.
            auto frame = self ? GoodsPageParts::memberReportFrame(topic, self->currentId()) : nullptr;
            if (!frame)
                return;
            self->cellFrames_.insert(self->cellFrames_.begin(), std::move(frame));
            if (self->isLeft_)
                self->reloadTable();
        },
        [weak](const std::string& topicId) {
            auto self = weak.lock();
            // The order of the tests matters: removeReport must run whichever side is shown, or a
            // deleted topic would stay in the hidden list. isLeft_ decides only about the reload.
            if (self && GoodsPageParts::removeReport(self->cellFrames_, topicId) && self->isLeft_)
                self->reloadTable();
        },
    });
}

// Works from the full height of the view, not from the present frames, so repeated calls with
// different keyboard heights do not add up. Before the goods are loaded there is no table or bar
// to move, and the call does nothing.
void ZTGoodsInfoVC::keyboardShow(double keyboardHeight)
{
    auto table = tableView();
    if (!table || !mutual_)
        return;
    const double height = view()->bounds().height();
    // Rounded down so that no gap opens between bar and keyboard. With a view 600 high, a bar of
    // 50 and a keyboard of 216.5, the value is 216: the table becomes 334 high and the bar runs
    // from 334 to 384, half a point under the keyboard's top at 383.5.
    const double keyboard = std::floor(keyboardHeight);
    ui::Rect frame = table->frame();
    frame.size.height = height - (keyboard + kMutualHeight);
    table->setFrame(frame);
    ui::Rect bar = mutual_->frame();
    bar.origin.y = height - keyboard - kMutualHeight;
    mutual_->setFrame(bar);
    GoodsPageParts::coverAbove(*view(), masksView_, bar.y());
}

// Puts the table and bar back to the places goodsLoaded gave them and takes away the cover that
// keyboardShow laid above the bar.
void ZTGoodsInfoVC::keyboardHidden()
{
    auto table = tableView();
    if (!table || !mutual_)
        return;
    const double height = view()->bounds().height();
    ui::Rect frame = table->frame();
    frame.size.height = height - kMutualHeight;
    table->setFrame(frame);
    ui::Rect bar = mutual_->frame();
    bar.origin.y = height - kMutualHeight;
    mutual_->setFrame(bar);
    if (masksView_)
        masksView_->removeFromSuperview();
}
