/*
 * Runs a paged list of messages or notices; showtype_ picks which of two frame vectors feeds the
 * table. Both pull controls go through requestPage, and an answer reaches pageArrived, which
 * builds the frames, moves lastSort_ on and reloads the table. generation_ ties an answer to the
 * list it was asked for. Deleting takes a confirmation, a request and then the removal of the row.
 * The asynchronous callbacks hold the controller weakly, so an answer that comes after it is gone
 * does nothing.
 */
#include "app/messages/ZTUserMessageVC.h"

#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/messages/ZTMessageSubtype.h"
#include "app/messages/ZTUserMessageCell.h"
#include "app/messages/ZTUserMessageCellFrame.h"
#include "app/messages/ZTUserNoticeCell.h"
#include "app/messages/ZTUserNoticeCellFrame.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTNoticeClient.h"
#include "app/service/entity/ZTMyMessageEntity.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/shell/kit/HUDView+QX.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/views/FrameRows.h"
#include "app/shell/views/RefreshControls.h"
#include "app/shell/views/ZTPromptView.h"

#include "platform/kit/Refresh.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

ZTUserMessageVC::ZTUserMessageVC() = default;
ZTUserMessageVC::~ZTUserMessageVC() = default;

bool ZTUserMessageVC::isShownSubtype(std::int32_t subtype) { return ZTMessageSubtype::isShown(subtype); }

void ZTUserMessageVC::createUI()
{
    // A rebuilt view starts without the rows of an earlier table.
    showFrames_.clear();
    noticeFrames_.clear();
    const std::string title(showtype_ == 1 ? kNoticesTitle : kMessagesTitle);
    setTitle(title);

    std::shared_ptr<ui::TableView> table;
    if (navigationController()) {
        // A stack of its own (pushed, or opened by name): the bar names the
        // list, which reaches the bottom of what the screen shows.
        showNavigationBar(title);
        table = ui::TableView::make(contentArea());
    } else {
        // A page of the messages tab: the list fills the page, which the tab
        // fits to what its screen shows.
        table = ui::TableView::make(view()->bounds());
        table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    }
    auto self = sharedAs<ZTUserMessageVC>();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(table);
    // Kept weakly: the view holds the table, which is why it is added there before the local
    // pointer goes out of scope.
    tableView_ = table;

    // The controls have to be added before refreshHeader can find the header, whose state label
    // then gets its own font size.
    RefreshControls::add(*table, self, &ZTUserMessageVC::loadNewData, &ZTUserMessageVC::loadMoreData,
                         kRefreshFontSize);
    auto header = kit::refreshHeader(*table);
    header->stateLabel()->setFont(ui::Font::systemFont(kHeaderStateFontSize));
    // Comes last, when the table already has its data source, delegate and controls.
    header->beginRefreshing();
}

void ZTUserMessageVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());

    // Built as the list's own right item; no bar shows it.
    editButton_ = ui::Button::make({0, 0, kEditWidth, kEditHeight});
    editButton_->setTitle(std::string(kEditTitle), ui::ControlState::Normal);
    editButton_->setTitle(std::string(kCancelTitle), ui::ControlState::Selected);
    editButton_->titleLabel()->setFont(ui::Font::systemFont(kEditFontSize));
    editButton_->setTitleColor(ui::Color::rgb(kEditGrey, kEditGrey, kEditGrey), ui::ControlState::Normal);
    editButton_->setTitleEdgeInsets({0, kEditInset, 0, 0});
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(editButton_));

    // The prompt shows until rows arrive. If there is no table yet it is only created, and a later
    // call puts it into the table.
    showNoMessageView();

    std::weak_ptr<ZTUserMessageVC> weak = sharedAs<ZTUserMessageVC>();
    // The notification's content is not read, so a request failure posted under this name ends
    // this list's refresh whichever request it came from. The weak pointer keeps the stored
    // observer from holding its own controller alive.
    failureObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTBaseRequest::kRequestFailureNotification), [weak](const fnd::Notification&) {
            auto self = weak.lock();
            if (!self)
                return;
            QX::showSuccess(kLoadFailedText, self->view());
            self->endRefreshing();
        });
}

void ZTUserMessageVC::loadNewData() { requestPage(true); }

// An empty list has nothing to continue from: its next page is a first page.
void ZTUserMessageVC::loadMoreData() { requestPage(rowCount() == 0); }

// A first page raises generation_ and sends no start time; a next page keeps the generation and
// sends lastSort_. For example, a pull-up sent in generation 3 is followed by a pull-down that
// makes it 4: when the pull-up's answer comes, 3 is not 4 and its rows are not appended to the new
// list.
void ZTUserMessageVC::requestPage(bool firstPage)
{
    if (firstPage)
        ++generation_;
    const std::uint64_t generation = generation_;
    const std::optional<std::string> lastSort = firstPage ? std::nullopt : lastSort_;
    std::weak_ptr<ZTUserMessageVC> weak = sharedAs<ZTUserMessageVC>();
    auto answered = [weak, generation, firstPage](const std::shared_ptr<ZTMyMessageEntity>& page, bool failed) {
        auto self = weak.lock();
        if (!self)
            return;
        // A page of a list since started afresh only ends its own control.
        if (generation != self->generation_) {
            if (auto table = self->tableView())
                RefreshControls::endRefreshing(*table, firstPage, !firstPage);
            return;
        }
        // After a failure the rows and lastSort_ stay as they were, so another pull-up asks from
        // the same place.
        if (!failed)
            self->pageArrived(page, firstPage);
        self->endRefreshing();
    };
    ZTNoticeClient::requestMessage(
        showtype_ == 1, 0, 0, 0, lastSort, kPageSize,
        [answered](std::shared_ptr<ZTMyMessageEntity> page) { answered(page, false); },
        [answered](const fnd::Error&) { answered(nullptr, true); });
}

void ZTUserMessageVC::pageArrived(const std::shared_ptr<ZTMyMessageEntity>& page, bool firstPage)
{
    // A null page counts as an empty one: as a first page it empties the list, as a next page it
    // adds nothing.
    static const ZTMyMessageEntity noPage;
    const ZTMyMessageEntity& answer = page ? *page : noPage;
    // The old rows are dropped here and not when the request is sent, so they stay visible while
    // it runs.
    if (firstPage) {
        showFrames_.clear();
        noticeFrames_.clear();
        lastSort_.reset();
    }
    for (const auto& message : answer.messages) {
        if (!message)
            continue;
        // Moves on before the subtype is checked. If the last three of ten messages are dropped,
        // the next page still starts from the tenth, not the seventh. A message without a time
        // leaves the value as it is.
        if (message->create_time)
            lastSort_ = message->create_time;
        // Notices are taken whatever their subtype; the filter applies to messages.
        if (showtype_ == 1) {
            auto frame = std::make_shared<ZTUserNoticeCellFrame>();
            frame->setUserMessage(message);
            noticeFrames_.push_back(std::move(frame));
        } else if (isShownSubtype(message->subtype)) {
            auto frame = std::make_shared<ZTUserMessageCellFrame>();
            frame->setUserMessage(message);
            // setUserMessage has already laid the row out, so the flag needs the second layout
            // below to count.
            frame->setIsOfficial(false);
            auto table = tableView();
            if (table && table->isEditing())
                frame->cellEditing();
            else
                frame->cellEndEditing();
            showFrames_.push_back(std::move(frame));
        }
    }
    if (auto table = tableView())
        table->reloadData();
    // Sets the prompt directly, so it is right even when there is no table to ask for its rows.
    followRowCount(rowCount());
}

void ZTUserMessageVC::endRefreshing()
{
    if (auto table = tableView())
        RefreshControls::endRefreshing(*table);
}

std::size_t ZTUserMessageVC::rowCount() const { return showtype_ == 1 ? noticeFrames_.size() : showFrames_.size(); }

// Gives null for a row past the end, so callers must check the result.
std::shared_ptr<ZTMessagesEntity> ZTUserMessageVC::messageAt(std::size_t row) const
{
    if (showtype_ == 1)
        return row < noticeFrames_.size() ? noticeFrames_[row]->userMessage() : nullptr;
    return row < showFrames_.size() ? showFrames_[row]->userMessage() : nullptr;
}

// Keeps the prompt and the host's block in step with the number of rows. numberOfRows calls it
// too, so a table reload also brings them up to date.
void ZTUserMessageVC::followRowCount(std::size_t count)
{
    if (count == 0)
        showNoMessageView();
    else
        hideNoMessageView();
}

void ZTUserMessageVC::showNoMessageView()
{
    // Created once and then reused; hiding leaves it in the table.
    if (!promptView_)
        promptView_ = ZTPromptView::initWithView();
    if (auto table = tableView(); table && promptView_->superview() != table)
        table->addSubview(promptView_);
    promptView_->setHidden(false);
    // Called each time, not just when the state changes, so the block must cope with repeated
    // calls of the same value.
    if (hideDeleteBlock_)
        hideDeleteBlock_(true);
}

void ZTUserMessageVC::hideNoMessageView()
{
    if (promptView_)
        promptView_->setHidden(true);
    if (hideDeleteBlock_)
        hideDeleteBlock_(false);
}

void ZTUserMessageVC::clearAllMessage()
{
    showFrames_.clear();
    noticeFrames_.clear();
    // Goes with the rows: the next page asked for is a first page, which does not use a start
    // time.
    lastSort_.reset();
    if (auto table = tableView())
        table->reloadData();
    showNoMessageView();
}

int ZTUserMessageVC::numberOfRows(ui::TableView&, int)
{
    const std::size_t count = rowCount();
    followRowCount(count);
    return static_cast<int>(count);
}

std::shared_ptr<ui::TableViewCell> ZTUserMessageVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (showtype_ == 1) {
        auto cell = table.dequeueReusableCellAs<ZTUserNoticeCell>(std::string(ZTUserNoticeCell::kReuseIdentifier));
        if (!cell)
            cell = std::make_shared<ZTUserNoticeCell>(ui::TableViewCellStyle::Default,
                                                      std::string(ZTUserNoticeCell::kReuseIdentifier));
        // A row past the end leaves a reused cell with what it showed before instead of reading
        // outside the vector.
        if (row < noticeFrames_.size())
            cell->setCellFrame(noticeFrames_[row]);
        return cell;
    }
    auto cell = table.dequeueReusableCellAs<ZTUserMessageCell>(std::string(ZTUserMessageCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<ZTUserMessageCell>(ui::TableViewCellStyle::Default,
                                                   std::string(ZTUserMessageCell::kReuseIdentifier));
    if (row < showFrames_.size())
        cell->setCellFrame(showFrames_[row]);
    auto self = sharedAs<ZTUserMessageVC>();
    // New and reused cells are both wired here. The target sends the delete button to
    // selectForDelete, which finds the message from the button's place in the view tree, not from
    // a row number.
    cell->setParentVC(self);
    cell->setParentTable(tableView());
    cell->addTarget(self, &ZTUserMessageVC::selectForDelete);
    return cell;
}

double ZTUserMessageVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (showtype_ == 1)
        return FrameRows::height(noticeFrames_, indexPath);
    return FrameRows::height(showFrames_, indexPath);
}

void ZTUserMessageVC::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    auto message = messageAt(static_cast<std::size_t>(indexPath.row));
    if (!message)
        return;
    // Not remembered here: the row counts as unread until the next reload.
    if (message->status == 0)
        ZTNoticeClient::requestSetMessageStatus(message->id, {}, {});

    // A topic with no title or an empty one is not opened, but an unread message has already been
    // reported as read by this point.
    const ZTContextEntity* context = message->context.get();
    if (!context || !context->topic || !context->topic->title || context->topic->title->empty())
        return;
    const ZTPostEntity* post = context->post.get();
    // Without a post the topic opens with floor 0.
    const std::int32_t floor = post ? post->floor : 0;
    switch (message->subtype) {
    case ZTMessageSubtype::kReplyToTopic:
    case ZTMessageSubtype::kReplyToFloor:
        openTopic(context->topic->id.value_or(""), floor);
        break;
    case ZTMessageSubtype::kFloorTip:
        // Without its floor the tip still names the topic.
        openTopic(post && post->topic_id ? *post->topic_id : context->topic->id.value_or(""), floor);
        break;
    default:
        break;
    }
}

void ZTUserMessageVC::openTopic(const std::string& topicId, std::int32_t floor)
{
    auto detail = std::make_shared<ZTHomeDetailVC>();
    detail->setTopic_id(topicId);
    detail->setBeginFloor(floor);
    // As a page of the tab the list has no navigation controller and borrows the parent's; with
    // neither, nothing is pushed.
    auto nav = navigationController();
    if (!nav)
        if (auto parent = parentVC())
            nav = parent->navigationController();
    if (nav)
        nav->pushViewController(detail, true);
}

void ZTUserMessageVC::selectForDelete(ui::Button& button)
{
    std::shared_ptr<ZTUserMessageCell> cell;
    // Climbs from the button to the nearest enclosing message cell, so the button may sit at any
    // depth inside it.
    for (auto view = button.superview(); view && !cell; view = view->superview())
        cell = std::dynamic_pointer_cast<ZTUserMessageCell>(view);
    auto frame = cell ? cell->cellFrame() : nullptr;
    if (!frame || !frame->userMessage() || !frame->userMessage()->id)
        return;
    // The message asked about, whatever reload comes while the alert is up.
    const std::string messageId = *frame->userMessage()->id;
    std::weak_ptr<ZTUserMessageVC> weak = sharedAs<ZTUserMessageVC>();
    auto alert = ui::AlertView::make(std::string(kAlertTitle), std::string(kAlertMessage), {},
                                     std::string(kCancelTitle), {std::string(kConfirmTitle)});
    // Index 1 is the confirm title, the one that follows cancel; other indexes leave the message
    // alone.
    alert->setClickHandler([weak, messageId](ui::AlertView&, int index) {
        if (index != 1)
            return;
        if (auto self = weak.lock())
            self->deleteMessage(messageId);
    });
    alert->show();
}

void ZTUserMessageVC::deleteMessage(const std::string& messageId)
{
    std::weak_ptr<ZTUserMessageVC> weak = sharedAs<ZTUserMessageVC>();
    // The row stays until the service confirms. On an error the list is left unchanged, and a
    // toast is shown here just for a refusal.
    ZTCommunityClient::requsetForDeleteMessageByID(
        messageId,
        [weak, messageId] {
            if (auto self = weak.lock())
                self->deleted(messageId);
        },
        [weak](const fnd::Error& error) {
            // A transport failure is told by the request layer's notice.
            auto self = weak.lock();
            if (self && error.domain == ZTCommunityReply::kRefusedDomain)
                Tools::showToastWithMessage(kDeleteFailedText, self->view());
        });
}

void ZTUserMessageVC::deleted(const std::string& messageId)
{
    // Matched by id because a reload may have moved or replaced the rows since the request. An id
    // no longer in the list removes nothing, and a message without an id never matches. lastSort_
    // is kept, as a deletion does not change where the next page starts.
    std::erase_if(showFrames_, [&](const std::shared_ptr<ZTUserMessageCellFrame>& frame) {
        return frame->userMessage() && frame->userMessage()->id == messageId;
    });
    if (auto table = tableView())
        table->reloadData();
    Tools::showToastWithMessage(kDeletedText, view());
    // Brings the prompt back when the last row has gone.
    followRowCount(rowCount());
}
