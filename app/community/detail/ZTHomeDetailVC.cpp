/*
 * Shows one community topic as a table of floors and lets the user reply to it. The topic is
 * fetched first; its answer puts a header row into a shared row list, asks for the first page of
 * floors and builds the views. Paging, refreshing and changes of order build a query, and the
 * answers come back to one place that drops or keeps rows, adds the new ones and reloads the
 * table. The header stays at row 0, and much of the index arithmetic rests on that. A reply whose
 * outcome is unknown is remembered until a page or a search shows whether it was stored.
 */
#include "app/community/detail/ZTHomeDetailVC.h"

#include "app/account/BindedUser.h"
#include "app/community/detail/PostPhotos.h"
#include "app/community/detail/TableView.h"
#include "app/community/detail/ZTDetailDock.h"
#include "app/community/detail/ZTDetailHeaderCellFrame.h"
#include "app/community/detail/ZTHomeDetailCell.h"
#include "app/community/detail/ZTHomeDetailCellFrame.h"
#include "app/community/detail/ZTHomeDetailHeaderCell.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTPostEntity.h"
#include "app/service/entity/ZTPostsDataEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/service/entity/ZTTopicInfoEntity.h"
#include "app/service/entity/ZTTopicStatEntity.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/shell/kit/HUDView+QX.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/views/FrameRows.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Strings.h"
#include "platform/kit/KeyboardManager.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdlib>

namespace {

// A whole number from a dictionary value: a number, or a text that starts with one.
std::optional<std::int64_t> wholeNumber(const fnd::Json& value)
{
    if (value.is_number_integer() || value.is_number_unsigned())
        return value.get<std::int64_t>();
    if (value.is_number_float())
        return static_cast<std::int64_t>(value.get<double>());
    // A text without leading digits gives 0 instead of nothing, because strtoll reports a failed
    // conversion that way: "12a" gives 12 and "a" gives 0. Fractional numbers above are cut toward
    // zero, so 3.9 gives 3.
    if (value.is_string())
        return std::strtoll(value.get_ref<const std::string&>().c_str(), nullptr, 10);
    return std::nullopt;
}

} // namespace

// The list is made once and then cleared, erased and appended to in place. Cells are handed this
// same pointer, so replacing the list would leave them looking at an old one.
ZTHomeDetailVC::ZTHomeDetailVC() : cellsFrameArray_(std::make_shared<ZTDetailRows>()) {}

ZTHomeDetailVC::~ZTHomeDetailVC() = default;

// Has to be called before createUI to take effect on loading, because loadGoodsInfo reads the id
// there. Without a topic, topic_id_ is used instead.
void ZTHomeDetailVC::setTopicEntity(std::shared_ptr<ZTTopicEntity> topic) { topicEntity_ = std::move(topic); }

// ---- screen

void ZTHomeDetailVC::createUI()
{
    addNumber_ = 0;
    showNavigationBar(std::string(kTitle));
    isHotTopic_ = false;
    createNavigationBarItemRight();
    loadGoodsInfo();
    cellsFrameArray_->clear();
    photos_.clear();
    // The observer block holds the screen weakly, so a registration cannot keep a closed screen
    // alive. Unlike the keyboard observers, this one is not dropped in viewWillDisappear, so a
    // favour made while another screen is on top still arrives.
    std::weak_ptr<ZTHomeDetailVC> weak = sharedAs<ZTHomeDetailVC>();
    favorObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(kFavorFloorNotification), [weak](const fnd::Notification& note) {
            if (auto self = weak.lock())
                self->updateFavorFloor(note);
        });
    // Zero means that no starting floor was chosen. A value set earlier, say 37, is kept and makes
    // the first page in normal order begin at that floor.
    if (beginFloor_ == 0)
        beginFloor_ = 1;
}

// Takes keyboard handling over from the shared manager while the screen is in front. The manager's
// former setting is saved so that viewWillDisappear can give it back; the two methods have to stay
// a pair.
void ZTHomeDetailVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default);
    auto& keyboard = kit::KeyboardManager::shared();
    wasKeyboardManagerEnabled_ = keyboard.enable();
    keyboard.setEnable(false);

    std::weak_ptr<ZTHomeDetailVC> weak = sharedAs<ZTHomeDetailVC>();
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Dropped before registering again, so that a second appearance does not leave two sets of
    // observers and run each handler twice.
    keyboardObservers_.clear();
    keyboardObservers_.push_back(center.addObserver(std::string(ui::Keyboard::kWillShowNotification),
                                                    [weak](const fnd::Notification& note) {
                                                        if (auto self = weak.lock())
                                                            self->keyboardShow(note);
                                                    }));
    keyboardObservers_.push_back(center.addObserver(std::string(ui::Keyboard::kWillHideNotification),
                                                    [weak](const fnd::Notification&) {
                                                        if (auto self = weak.lock())
                                                            self->keyboardHidden();
                                                    }));
}

// Undoes what viewWillAppear set up: the keyboard handlers go, and the manager returns to the
// state it was found in, which may well have been off.
void ZTHomeDetailVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    keyboardObservers_.clear();
    kit::KeyboardManager::shared().setEnable(wasKeyboardManagerEnabled_);
}

// Lays a clear view over the area above the keyboard, so that a tap there ends the editing instead
// of reaching the rows below.
void ZTHomeDetailVC::keyboardShow(const fnd::Notification& note)
{
    const auto* info = std::any_cast<ui::KeyboardInfo>(&note.userInfo);
    if (!info || !chatToolBar_)
        return;
    // Built on first need and then kept. keyboardHidden only takes it off the screen, so a later
    // keyboard finds the same view and its gesture still in place, and just the frame is worked
    // out anew.
    if (!editmasksview_) {
        editmasksview_ = ui::View::make();
        editmasksview_->setBackgroundColor(ui::Color::clear());
        editmasksview_->setIdentifier("detailEditMask");
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addTarget(sharedAs<ZTHomeDetailVC>(), &ZTHomeDetailVC::editMaskTapped);
        editmasksview_->addGestureRecognizer(tap);
    }
    const double width = ui::Screen::main().applicationFrame().width();
    // The height is what remains above the keyboard and the tool bar. With a view of 800, a
    // keyboard of 300.5 and a bar of 46, it is 800 - 300 - 44 - 50 - 46 = 360.
    const double height = view()->bounds().height() - std::floor(info->frameEnd.height()) - 44 - 50 -
                          chatToolBar_->frame().height();
    editmasksview_->setFrame({0, 0, width, height});
    view()->addSubview(editmasksview_);
}

void ZTHomeDetailVC::keyboardHidden()
{
    if (editmasksview_)
        editmasksview_->removeFromSuperview();
}

void ZTHomeDetailVC::editMaskTapped(ui::TapGestureRecognizer&)
{
    // Removed directly, because chatToolHidden returns early when the bar is already hidden, and
    // then no keyboard notice need follow to take the mask away.
    keyboardHidden();
    chatToolHidden();
}

// ---- the topic

void ZTHomeDetailVC::loadGoodsInfo()
{
    // A topic set beforehand decides the id alone; topic_id_ counts only when there is no topic
    // object. With no id, or an empty one, nothing is requested and no content is built.
    const std::optional<std::string> id = topicEntity_ ? topicEntity_->id : std::optional<std::string>(topic_id_);
    if (!id || id->empty())
        return;
    std::weak_ptr<ZTHomeDetailVC> weak = sharedAs<ZTHomeDetailVC>();
    ZTCommunityClient::requestForGetTopicInfo(
        id,
        [weak](std::shared_ptr<ZTTopicInfoEntity> answer) {
            auto self = weak.lock();
            // A reply that does not read is a failed load: the screen keeps only its bar.
            if (!self || !answer)
                return;
            // A non-zero code means the topic cannot be shown, so the user gets a message and is
            // taken back to the previous screen.
            if (answer->code != 0) {
                QX::showError(kNotFoundText);
                if (auto nav = self->navigationController())
                    nav->popViewController(true);
                return;
            }
            // The fetched topic replaces the one handed in. When the answer carries none, the
            // earlier topic serves, and a screen opened by id alone stops here because it has
            // nothing to show.
            if (answer->topic)
                self->topicEntity_ = answer->topic;
            if (!self->topicEntity_)
                return;
            // Asking for the page also puts the header row into the list at once, so the table
            // made by createContent already has a row to show while the floors are on their way.
            self->loadDataWithPublishId(std::nullopt, std::nullopt);
            self->createContent();
        },
        nullptr);
}

void ZTHomeDetailVC::createContent()
{
    // An existing table means that the views stand already; building again would stack a second
    // table, dock and tool bar on top of them.
    if (detailView())
        return;
    const ui::Rect bounds = view()->bounds();
    // The table's lower edge lies one dock height above the bottom, and the dock is placed from
    // that edge. With a view of 800, a bar of 64 and a dock of 50, the table is 686 high and ends
    // at 750, leaving exactly the dock's 50.
    auto table = TableView::make({0, kBarHeight, bounds.width(), bounds.height() - kDockHeight - kBarHeight});
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setSeparatorInset(ui::EdgeInsets{});
    table->setLayoutMargins(ui::EdgeInsets{});
    auto self = sharedAs<ZTHomeDetailVC>();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    // Weak, because the screen's view holds the table and the table holds this block; a strong
    // pointer would close the circle and keep them all alive.
    std::weak_ptr<ZTHomeDetailVC> weak = self;
    table->setClickBlock([weak] {
        if (auto screen = weak.lock())
            screen->chatToolHidden();
    });

    auto header = std::make_shared<kit::RefreshHeader>();
    header->setRefreshingTarget(self, &ZTHomeDetailVC::headerRereshing);
    header->stateLabel()->setFont(ui::Font::systemFont(12));
    header->lastUpdatedTimeLabel()->setFont(ui::Font::systemFont(13));
    kit::setRefreshHeader(*table, header);
    auto footer = std::make_shared<kit::RefreshBackFooter>();
    footer->setRefreshingTarget(self, &ZTHomeDetailVC::footerRereshing);
    footer->stateLabel()->setFont(ui::Font::systemFont(13));
    kit::setRefreshFooter(*table, footer);

    view()->addSubview(table);
    detailView_ = table;

    // The topic's like and reply buttons live in the dock only.
    detailDock_ = ZTDetailDock::initWithFrame({0, table->frame().maxY(), bounds.width(), kDockHeight});
    // The dock gets its topic here since it did not exist yet when setHeaderCellFrame ran for the
    // first page. Later changes of the topic's counts are passed on by countNewFloor.
    detailDock_->setTopicEntity(topicEntity_);
    detailDock_->setTableView(table);
    view()->addSubview(detailDock_);

    const double barHeight = MessageToolBar::defaultHeight();
    // Added after the dock, so it lies above the dock where the two overlap. It starts hidden, and
    // the dock receives it last because the bar is made after the dock.
    chatToolBar_ = MessageToolBar::initWithFrame({0, bounds.height() - barHeight, bounds.width(), barHeight});
    chatToolBar_->setAutoresizingMask(ui::Autoresizing::FlexibleBottomMargin);
    chatToolBar_->setHidden(true);
    chatToolBar_->setParentVC(self);
    chatToolBar_->setDelegate(std::static_pointer_cast<MessageToolBarDelegate>(self));
    view()->addSubview(chatToolBar_);
    detailDock_->setChatToolBar(chatToolBar_);
}

// ---- replying

void ZTHomeDetailVC::chatToolHidden()
{
    // Scrolling calls this again and again, so a missing or hidden bar has to end the call at
    // once. Hiding does not clear the input: an unsent text is still there when the bar returns.
    if (!chatToolBar_ || chatToolBar_->isHidden())
        return;
    if (auto input = chatToolBar_->inputTextView())
        input->resignFirstResponder();
    chatToolBar_->setHidden(true);
}

// Checks what was typed, finds the floor being answered and decides between sending and first
// searching for an earlier try. A refused reply leaves early, with the bar open and the chosen row
// still set, so the user can type again for the same floor.
void ZTHomeDetailVC::sendMessage(const std::string& text, const std::vector<ui::Image>& images)
{
    if (!topicEntity_ || !topicEntity_->id)
        return;
    auto table = detailView();
    std::shared_ptr<ZTHomeDetailCellFrame> target;
    // The path may point to a row that has since gone, so it is checked against the list. The
    // header row fails the cast and leaves no target, which makes the reply one to the topic
    // itself.
    if (const auto indexPath = table ? table->currentIndexPath() : std::nullopt;
        indexPath && indexPath->row >= 0 && static_cast<std::size_t>(indexPath->row) < cellsFrameArray_->size())
        target = std::dynamic_pointer_cast<ZTHomeDetailCellFrame>((*cellsFrameArray_)[static_cast<std::size_t>(indexPath->row)]);
    const auto post = target ? target->postEntity() : nullptr;
    // Floor 0 stands for a reply that answers no particular floor.
    const std::int32_t repliedFloor = post ? post->floor : 0;

    // Nothing to lose: the bar lets the refused text go.
    auto refuse = [this] {
        Tools::showToastWithMessage(kEmptyReplyText);
        if (chatToolBar_)
            chatToolBar_->clearInput();
    };
    // Pictures alone make a valid reply, so the text is checked only when there are none.
    if (images.empty()) {
        if (fnd::trimWhitespaceAndNewlines(text).empty())
            return refuse();
        if (target) {
            // A mention by itself says nothing. Answering Ann, "@Ann " is refused because only
            // blanks remain once the mention is taken out, while "@Ann hi" passes.
            const std::string mention = "@" + (post && post->publisher ? post->publisher->nick.value_or("") : "");
            if (text.find(mention) != std::string::npos &&
                fnd::trimWhitespaceAndNewlines(fnd::replaceAll(text, mention, "")).empty())
                return refuse();
        }
    }
    // The same reply pressed again while the last one's outcome is unknown:
    // the floor it may have stored is looked for before another is sent.
    if (unresolvedReply_ && unresolvedReply_->text == text && unresolvedReply_->images == images &&
        unresolvedReply_->repliedFloor == repliedFloor) {
        // The search is given the sending as its follow-up, which runs only if a page was read and
        // no matching floor was in it. This keeps an impatient second press from posting the reply
        // twice.
        std::weak_ptr<ZTHomeDetailVC> weak = sharedAs<ZTHomeDetailVC>();
        findUnansweredReply([weak, text, repliedFloor, images] {
            if (auto self = weak.lock())
                self->uploadAndReply(text, repliedFloor, images);
        });
    } else {
        // Another text, picture set or target floor is a new reply. The old one is forgotten, so
        // that a page showing it later cannot clear the bar of what is being written now.
        unresolvedReply_.reset();
        uploadAndReply(text, repliedFloor, images);
    }
    // The floor number has been copied by now, so the choice can go. Left in place, it would make
    // the next reply answer the same floor.
    if (table)
        table->setCurrentIndexPath(std::nullopt);
    chatToolHidden();
}

// Turns pictures into ids before the reply is sent; without pictures it is sent directly. The
// pictures themselves travel along, because clearing the bar and recognising a repeated press both
// compare them.
void ZTHomeDetailVC::uploadAndReply(const std::string& text, std::int32_t repliedFloor,
                                    const std::vector<ui::Image>& images)
{
    if (images.empty())
        return sendReply(text, std::nullopt, repliedFloor, images);
    std::weak_ptr<ZTHomeDetailVC> weak = sharedAs<ZTHomeDetailVC>();
    PostPhotos::upload(images, [weak, text, repliedFloor, images](std::string ids) {
        if (auto self = weak.lock())
            self->sendReply(text, ids, repliedFloor, images);
    });
}

void ZTHomeDetailVC::sendReply(const std::string& text, const std::optional<std::string>& imageIds,
                               std::int32_t repliedFloor, const std::vector<ui::Image>& images)
{
    if (!topicEntity_ || !topicEntity_->id)
        return;
    std::weak_ptr<ZTHomeDetailVC> weak = sharedAs<ZTHomeDetailVC>();
    // Read before the request leaves, so that a reply stored by it has a higher number. With 20 as
    // the highest known floor, a match on 21 can be this reply, while the same words on floor 15
    // are an older one.
    const std::int32_t floorBefore = highestKnownFloor();
    ZTCommunityClient::requestForReplyWithTopicId(
        *topicEntity_->id, text, imageIds, repliedFloor,
        [weak, text, images](std::shared_ptr<ZTPostEntity> post) {
            if (auto self = weak.lock())
                self->replySent(post, text, images);
        },
        [weak, text, images, repliedFloor, floorBefore](const fnd::Error& error) {
            // Offline nothing went out, and the request layer has said so.
            if (error.domain == ZTBaseRequest::kOfflineErrorDomain)
                return;
            if (auto self = weak.lock()) {
                // The request may have been stored although its answer was lost, so it is recorded
                // as unresolved rather than failed. The rows on screen are tried first, then the
                // server is asked, without a follow-up, so this path never resends by itself.
                self->unresolvedReply_ = SentReply{text, images, repliedFloor, floorBefore};
                // A page read while it was on its way may show it already.
                std::vector<std::shared_ptr<ZTPostEntity>> shown;
                for (const auto& row : *self->cellsFrameArray_)
                    if (const auto floor = std::dynamic_pointer_cast<ZTHomeDetailCellFrame>(row))
                        shown.push_back(floor->postEntity());
                if (self->settleShownReply(shown))
                    Tools::showToastWithMessage(ZTCommunityClient::kTopicCreatedText);
                else
                    self->findUnansweredReply(nullptr);
            }
        });
}

// Either source can be ahead: the topic's count dates from its loading and local additions, while
// pages may show newer floors. A count of 40 and a floor 42 seen on a page give 42.
std::int32_t ZTHomeDetailVC::highestKnownFloor() const
{
    return std::max(highestFloorSeen_, topicEntity_ ? topicEntity_->floors : 0);
}

// Only ever rises, so reading a page of older floors does not lower the mark that sendReply relies
// on.
void ZTHomeDetailVC::noteFloor(std::int32_t floor) { highestFloorSeen_ = std::max(highestFloorSeen_, floor); }

// Recognises a stored reply by its author, text and answered floor, and by a number above the
// highest one known when it was sent. A post without content counts as having an empty text, so a
// reply of pictures alone can match too.
bool ZTHomeDetailVC::SentReply::isStoredAs(const ZTPostEntity& post, const std::optional<std::string>& member) const
{
    return post.floor > floorBefore && post.isPostwithPublisherId(member) && post.content.value_or("") == text &&
           post.replied_floor == repliedFloor;
}

// Reads one page of the member's own floors in reverse order and looks for the unresolved reply in
// it. A match is finished as a normal success; otherwise the follow-up runs, or the failure text
// appears if there is none.
void ZTHomeDetailVC::findUnansweredReply(std::function<void()> none)
{
    // The text stays in the bar for another try unless the floor is found.
    const auto member = gBindedUser.memberId();
    if (!member || !unresolvedReply_ || !topicEntity_ || !topicEntity_->id) {
        Tools::showToastWithMessage(ZTCommunityClient::kSendFailedText);
        return;
    }
    // The loading heads-up shows until it is known.
    Tools::showRequestHud();
    std::weak_ptr<ZTHomeDetailVC> weak = sharedAs<ZTHomeDetailVC>();
    ZTCommunityClient::requestForGetPostsWithIsContainGroup(
        false, false, topicEntity_->id, member, std::string(kReverseSort), std::nullopt, 0, 0, kPageSize,
        [weak, member, none](std::shared_ptr<ZTPostsDataEntity> page) {
            auto self = weak.lock();
            // A floor page that arrived meanwhile may have settled the reply already. Then only
            // the loading sign has to go, and the follow-up must not run, or the reply would be
            // sent again.
            if (!self || !self->unresolvedReply_) {
                Tools::hideHudMessage();
                return;
            }
            // Unread, the reply stays unresolved for the next press.
            if (!page || page->code != 0) {
                Tools::showToastWithMessage(ZTCommunityClient::kSendFailedText);
                return;
            }
            // Taken out before anything else runs, because the follow-up may send again and record
            // a new unresolved reply, which a later reset would wipe out.
            const SentReply reply = std::move(*self->unresolvedReply_);
            self->unresolvedReply_.reset();
            std::shared_ptr<ZTPostEntity> sent;
            // Among several matches the lowest floor wins, as the first one stored after sending:
            // of floors 21 and 23, it is 21.
            for (const auto& post : page->posts)
                if (post && reply.isStoredAs(*post, member) && (!sent || post->floor < sent->floor))
                    sent = post;
            if (sent) {
                Tools::showToastWithMessage(ZTCommunityClient::kTopicCreatedText);
                self->replySent(sent, reply.text, reply.images);
            } else if (none) {
                Tools::hideHudMessage();
                none();
            } else {
                Tools::showToastWithMessage(ZTCommunityClient::kSendFailedText);
            }
        },
        [](const fnd::Error& error) {
            // The unresolved reply is kept here, so pressing send again with the same content
            // starts another search. Being offline brings no second message, since the request
            // layer has given one.
            Tools::hideHudMessage();
            if (error.domain != ZTBaseRequest::kOfflineErrorDomain)
                Tools::showToastWithMessage(ZTCommunityClient::kSendFailedText);
        });
}

// Finishes a reply the server is known to hold, whether its own answer said so or the later search
// found it. The bar is cleared even if the answer carried no post, in which case no row is added
// and no count changes.
void ZTHomeDetailVC::replySent(const std::shared_ptr<ZTPostEntity>& post, const std::string& text,
                               const std::vector<ui::Image>& images)
{
    if (chatToolBar_)
        chatToolBar_->clearSent(text, images);
    if (!post || !topicEntity_)
        return;
    noteFloor(post->floor);
    // The topic and the sender are filled in from what the app already holds, so the new row does
    // not depend on the answer bringing them.
    post->topic = topicEntity_;
    post->publisher = gBindedUser.entity();
    for (const auto& image : post->images) {
        if (!image)
            continue;
        // The tag is the picture's place in photos_, so it has to be read before the push. With 7
        // photos held, the next two pictures get 7 and 8; an empty entry uses up no number.
        image->indexTag = photos_.size();
        photos_.push_back(kit::BrowserPhoto::withURL(image->url.value_or("")));
    }
    auto floor = std::make_shared<ZTHomeDetailCellFrame>();
    floor->setPostEntity(post);
    appendLocalFloor(std::move(floor));
    countNewFloor();
}

// Keeps the topic's own numbers in step with a new reply without fetching it again, and hands them
// to the dock. The raised floor count also moves the start of a reverse page and the result of
// highestKnownFloor.
void ZTHomeDetailVC::countNewFloor()
{
    if (!topicEntity_)
        return;
    if (!topicEntity_->stat)
        topicEntity_->stat = std::make_shared<ZTTopicStatEntity>();
    topicEntity_->stat->post_count += 1;
    topicEntity_->floors += 1;
    if (detailDock_)
        detailDock_->setTopicEntity(topicEntity_);
}

// Closes the unresolved reply when it appears among the given posts, and tells whether it did. It
// counts the floor but adds no row, because the post is either in the list already or part of the
// page being added.
bool ZTHomeDetailVC::settleShownReply(const std::vector<std::shared_ptr<ZTPostEntity>>& posts)
{
    if (!unresolvedReply_)
        return false;
    const auto member = gBindedUser.memberId();
    if (std::none_of(posts.begin(), posts.end(),
                     [&](const auto& post) { return post && unresolvedReply_->isStoredAs(*post, member); }))
        return false;
    const SentReply reply = std::move(*unresolvedReply_);
    unresolvedReply_.reset();
    if (chatToolBar_)
        chatToolBar_->clearSent(reply.text, reply.images);
    countNewFloor();
    return true;
}

// ---- floor pages

std::optional<std::string> ZTHomeDetailVC::landlordPublisher() const
{
    // No value means no restriction on the author. Paging and pull-down both ask here, so the
    // landlord-only choice survives them.
    return landlordOnly_ && topicEntity_ ? topicEntity_->creator_id : std::nullopt;
}

ZTHomeDetailVC::PageQuery ZTHomeDetailVC::orderedQuery(std::int32_t beginFloor, bool nextPage) const
{
    PageQuery query;
    // Hot order takes precedence over reverse order. Its next page skips the floors on screen: 21
    // rows are the header and 20 floors, so the skip is 20.
    if (isHotTopic_) {
        query.sort = std::string(kHotSort);
        // Hot pages go on by the floors shown; anything else starts the list afresh.
        if (nextPage && !cellsFrameArray_->empty())
            query.skip = static_cast<std::int32_t>(cellsFrameArray_->size() - 1);
    } else if (isReverse_) {
        query.sort = std::string(kReverseSort);
        // Reverse order counts down, so it begins at the topic's highest floor and ignores the
        // floor passed in.
        query.beginFloor = topicEntity_ ? topicEntity_->floors : 0;
    } else {
        query.beginFloor = beginFloor;
    }
    return query;
}

// Acts only on an empty list, which puts the header first and prevents a second one. Callers run
// it before requesting, so that arriving floors land below it. The landlord's id noted here is
// later given to the floors of each page.
void ZTHomeDetailVC::setHeaderCellFrame()
{
    if (!cellsFrameArray_->empty() || !topicEntity_)
        return;
    auto header = std::make_shared<ZTDetailHeaderCellFrame>();
    header->setTopicEntity(topicEntity_);
    landlordId_ = topicEntity_->creator_id;
    cellsFrameArray_->push_back(std::move(header));
    if (detailDock_)
        detailDock_->setTopicEntity(topicEntity_);
}

// The presence of lastSort decides the kind of load: without it the list starts anew, with it the
// page continues below the rows shown.
void ZTHomeDetailVC::loadDataWithPublishId(const std::optional<std::string>& publishedBy,
                                           const std::optional<std::string>& lastSort)
{
    setHeaderCellFrame();
    PageQuery query = orderedQuery(beginFloor_, lastSort.has_value());
    query.lastSort = lastSort;
    query.publishedBy = publishedBy;
    requestPage(query, lastSort ? PageTrigger::PullUp : PageTrigger::FirstPage);
}

void ZTHomeDetailVC::headerRereshing()
{
    setHeaderCellFrame();
    // The answer to this query replaces the rows below the header, local replies included, so
    // their count starts again from zero.
    addNumber_ = 0;
    PageQuery query = orderedQuery(0, false);
    query.publishedBy = landlordPublisher();
    requestPage(query, PageTrigger::PullDown);
}

void ZTHomeDetailVC::footerRereshing()
{
    // Local replies sit at the end of the list, yet the next page continues from the last floor's
    // time. Left in, they would move that point past floors not yet loaded. With a header, 20
    // floors and 2 local replies, the last 2 of 23 rows go and floor row 20 sets the point.
    auto& rows = *cellsFrameArray_;
    // The local reply rows go first; the header row always stays.
    const std::size_t removable = rows.empty() ? 0 : rows.size() - 1;
    const std::size_t removed = std::min(removable, static_cast<std::size_t>(std::max(addNumber_, 0)));
    rows.erase(rows.end() - static_cast<std::ptrdiff_t>(removed), rows.end());
    addNumber_ = 0;
    auto table = detailView();
    // The table must never ask for rows the list no longer has.
    if (removed > 0 && table)
        table->reloadData();

    const auto last = rows.empty() ? nullptr : std::dynamic_pointer_cast<ZTHomeDetailCellFrame>(rows.back());
    // Ends the footer without a request when nothing can follow: no known total, more floors than
    // the total, or only the header left. With 20 of 20 floors shown it still asks once more.
    if (postTotal_ <= 0 || static_cast<std::int64_t>(rows.size()) - 1 > postTotal_ || !last || !last->postEntity()) {
        endRefreshing(false, true);
        return;
    }
    // Handing over a lastSort is what marks the request as a pull-up, so the rows on screen stay
    // and the answer is added below them.
    loadDataWithPublishId(landlordPublisher(), last->postEntity()->create_time.value_or(""));
}

// Shows a reply at the end of the list at once and counts it, so that footerRereshing knows how
// many trailing rows to take away before the next page.
void ZTHomeDetailVC::appendLocalFloor(std::shared_ptr<ZTDetailRowFrame> floor)
{
    cellsFrameArray_->push_back(std::move(floor));
    ++addNumber_;
    if (auto table = detailView())
        table->reloadData();
}

void ZTHomeDetailVC::requestPage(const PageQuery& query, PageTrigger trigger)
{
    if (!topicEntity_ || !topicEntity_->id)
        return;
    // A fresh start outdates the requests still under way, while a further page belongs to the
    // current list. If a pull-up leaves at generation 3 and a pull-down then makes it 4, the late
    // pull-up answer still carries 3 and adds no row.
    if (!query.lastSort)
        ++generation_;
    const std::uint64_t generation = generation_;
    std::weak_ptr<ZTHomeDetailVC> weak = sharedAs<ZTHomeDetailVC>();
    // Serves both outcomes: a failed request calls it with no page, so the generation check and
    // the ending of the controls are written once.
    auto answered = [weak, generation, query, trigger](const std::shared_ptr<ZTPostsDataEntity>& page) {
        auto self = weak.lock();
        if (!self)
            return;
        // A page of a list since started afresh only ends its own control.
        if (generation != self->generation_) {
            self->endRefreshing(trigger != PageTrigger::PullUp, trigger != PageTrigger::PullDown);
            return;
        }
        // A refusal or an unreadable reply changes no row; a failed
        // normal-order choice leaves even the controls as they are.
        if (!page || page->code != 0) {
            if (trigger != PageTrigger::NormalOrder)
                self->endRefreshing(true, true);
            return;
        }
        self->applyPage(*page, query, trigger);
    };
    ZTCommunityClient::requestForGetPostsWithIsContainGroup(
        query.isContainGroup, false, topicEntity_->id, query.publishedBy, query.sort, query.lastSort,
        query.beginFloor, query.skip, kPageSize, answered,
        [answered](const fnd::Error&) { answered(nullptr); });
}

// Brings an accepted page into the list. requestPage has already turned away refusals and outdated
// answers, so state changed here always belongs to a page that was really received.
void ZTHomeDetailVC::applyPage(const ZTPostsDataEntity& page, const PageQuery& query, PageTrigger trigger)
{
    auto& rows = *cellsFrameArray_;
    switch (trigger) {
    case PageTrigger::FirstPage:
    case PageTrigger::PullUp:
    case PageTrigger::PullDown:
        // A chosen starting floor is good for one load; after that, first pages begin at floor 1
        // again.
        beginFloor_ = 1;
        break;
    case PageTrigger::NormalOrder:
    case PageTrigger::ReverseOrder:
        // The order changes only now that its page is here. After a refused choice the list, the
        // flag and the menu therefore still agree.
        isReverse_ = trigger == PageTrigger::ReverseOrder;
        updateMenuRows();
        break;
    case PageTrigger::HotSwitch:
    case PageTrigger::Jump:
        updateMenuRows();
        break;
    }
    // Neither a lastSort nor a skip means a list started afresh, so the old floors go and the
    // header stays. Pages that continue the list keep what is there.
    if (!query.lastSort && query.skip == 0 && !rows.empty())
        rows.erase(rows.begin() + 1, rows.end());
    postTotal_ = page.total;
    settleShownReply(page.posts);
    for (const auto& post : page.posts) {
        if (!post)
            continue;
        noteFloor(post->floor);
        auto floor = std::make_shared<ZTHomeDetailCellFrame>();
        floor->landlordId = landlordId_;
        floor->setPostEntity(post);
        // The body keeps its goods and group, but not after a choice of order.
        if (post->floor == 1) {
            if (trigger != PageTrigger::NormalOrder && trigger != PageTrigger::ReverseOrder)
                floor->goodsEntity = topicEntity_->good;
            // Normal order still gives the body its group and leaves out only the goods; in
            // reverse order it has neither.
            if (trigger != PageTrigger::ReverseOrder)
                floor->setGroupEntity(topicEntity_->group);
        }
        floor->favor_floor = topicEntity_->favor_floor;
        floor->topic_id = topicEntity_->id;
        rows.push_back(std::move(floor));
        // Numbered from the photos held now, so overlapping pages never share numbers.
        for (const auto& image : post->images) {
            if (!image)
                continue;
            // photos_ is not emptied when rows are replaced. With 12 photos held, the first
            // picture of a refreshed list gets 12, and lower numbers keep pointing at their
            // earlier pictures.
            image->indexTag = photos_.size();
            photos_.push_back(kit::BrowserPhoto::withURL(image->url.value_or("")));
        }
    }
    if (auto table = detailView()) {
        // The reload comes before the scrolling, because the table has to know the new rows before
        // it can move to one of them.
        table->reloadData();
        showNewOrderFromItsStart(*table, trigger, rows.size());
    }
    endRefreshing(true, true);
}

void ZTHomeDetailVC::showNewOrderFromItsStart(ui::TableView& table, PageTrigger trigger, std::size_t rows)
{
    // The rows of another order replace the old ones: the list shows the
    // floor jumped to at its top, and any other order from its start,
    // instead of keeping the old scroll position.
    switch (trigger) {
    case PageTrigger::Jump:
        // Row 0 is the header, so the floor jumped to is row 1. If the page brought no floor,
        // there is no such row and the list goes to its start instead.
        if (rows > 1) {
            table.scrollToRow({0, 1}, ui::TableViewScrollPosition::Top, false);
            break;
        }
        [[fallthrough]];
    case PageTrigger::NormalOrder:
    case PageTrigger::ReverseOrder:
    case PageTrigger::HotSwitch:
        // The resting position at the top is minus the inset: with a top inset of 64 the offset is
        // -64. An offset of 0 would leave the beginning of the list under the inset.
        table.setContentOffset({table.contentOffset().x, -table.contentInset().top}, false);
        break;
    case PageTrigger::FirstPage:
    case PageTrigger::PullUp:
    case PageTrigger::PullDown:
        break;
    }
}

// The two flags choose which control stops, so an answer to a pull at one end need not end a pull
// still running at the other.
void ZTHomeDetailVC::endRefreshing(bool header, bool footer)
{
    auto table = detailView();
    if (!table)
        return;
    if (auto control = kit::refreshHeader(*table); control && header)
        control->endRefreshing();
    if (auto control = kit::refreshFooter(*table); control && footer)
        control->endRefreshing();
}

void ZTHomeDetailVC::updateFavorFloor(const fnd::Notification& note)
{
    const auto* info = std::any_cast<fnd::Json>(&note.userInfo);
    if (!topicEntity_ || !info || !info->is_object())
        return;
    // A favour of another topic is not this screen's.
    if (auto it = info->find("topic_id"); it != info->end() && it->is_string() &&
                                          topicEntity_->id && it->get<std::string>() != *topicEntity_->id)
        return;
    // A missing or unreadable floor becomes 0, which means that no floor is favoured: 5 sets
    // is_favored to 1, and 0 sets it back to 0.
    const auto floor = info->contains("favor_floor") ? wholeNumber((*info)["favor_floor"]) : std::nullopt;
    topicEntity_->favor_floor = static_cast<std::int32_t>(floor.value_or(0));
    topicEntity_->is_favored = topicEntity_->favor_floor != 0 ? 1 : 0;
    // Reloading the visible rows is enough, since cellForRow copies the topic's current value into
    // a floor whenever its row is shown.
    if (auto table = detailView())
        table->reloadRows(table->indexPathsForVisibleRows(), ui::TableViewRowAnimation::None);
}

// ---- pictures

void ZTHomeDetailVC::imageViewClick(ui::ImageView& imageView)
{
    // The browser fetches its pictures from this screen through numberOfPhotos and photoAtIndex,
    // so it can move through the photos gathered from different floors, not just those of the one
    // tapped.
    auto browser = kit::PhotoBrowser::make(std::static_pointer_cast<kit::PhotoBrowserDelegate>(sharedAs<ZTHomeDetailVC>()));
    browser->displayActionButton = false;
    browser->displayNavArrows = false;
    browser->displaySelectionButtons = false;
    browser->enableGrid = false;
    browser->zoomPhotosToFill = false;
    browser->alwaysShowControls = true;
    browser->enableSwipeToDismiss = false;
    // A negative tag is raised to 0 first; converted directly to an unsigned index, -1 would turn
    // into a huge number.
    browser->setCurrentPhotoIndex(static_cast<std::size_t>(std::max(imageView.tag(), 0)));
    auto nav = ui::NavigationController::withRoot(browser);
    nav->view()->setBackgroundColor(ui::Color::white());
    presentViewController(nav, false);
    chatToolHidden();
}

std::size_t ZTHomeDetailVC::numberOfPhotos(kit::PhotoBrowser&) { return photos_.size(); }

std::shared_ptr<kit::BrowserPhoto> ZTHomeDetailVC::photoAtIndex(kit::PhotoBrowser&, std::size_t index)
{
    return index < photos_.size() ? photos_[index] : nullptr;
}

// ---- table

void ZTHomeDetailVC::scrollViewDidScroll(ui::ScrollView&) { chatToolHidden(); }

// The header is counted as a row, so a topic without floors still gives 1.
int ZTHomeDetailVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(cellsFrameArray_->size()); }

double ZTHomeDetailVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    return FrameRows::height(*cellsFrameArray_, indexPath);
}

// The type of the row's frame chooses the cell: a header frame gets the header cell, anything else
// the floor cell. A row beyond the list has no frame and also ends as a floor cell, without a
// floor.
std::shared_ptr<ui::TableViewCell> ZTHomeDetailVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const auto row = static_cast<std::size_t>(indexPath.row);
    const auto frame = row < cellsFrameArray_->size() ? (*cellsFrameArray_)[row] : nullptr;
    if (auto header = std::dynamic_pointer_cast<ZTDetailHeaderCellFrame>(frame)) {
        const std::string id(ZTHomeDetailHeaderCell::kReuseIdentifier);
        auto cell = table.dequeueReusableCellAs<ZTHomeDetailHeaderCell>(id);
        if (!cell)
            cell = std::make_shared<ZTHomeDetailHeaderCell>(ui::TableViewCellStyle::Default, id);
        cell->setParentVC(sharedAs<ZTHomeDetailVC>());
        cell->setCellFrame(header);
        return cell;
    }
    const std::string id(ZTHomeDetailCell::kReuseIdentifier);
    auto cell = table.dequeueReusableCellAs<ZTHomeDetailCell>(id);
    if (!cell) {
        cell = std::make_shared<ZTHomeDetailCell>(ui::TableViewCellStyle::Default, id);
        // Set once, when the cell is made. The values below are set on each use, because a reused
        // cell still carries those of its former row and the topic may have changed since.
        cell->imageViewList()->setDelegate(
            std::static_pointer_cast<ZTHomeDetailImageViewListDelegate>(sharedAs<ZTHomeDetailVC>()));
    }
    cell->setParentVC(sharedAs<ZTHomeDetailVC>());
    cell->setTopicEntity(topicEntity_);
    cell->setTableView(detailView());
    cell->setCellsFrameArray(cellsFrameArray_);
    cell->setDetailDock(detailDock_);
    cell->setChatToolBar(chatToolBar_);
    auto floor = std::dynamic_pointer_cast<ZTHomeDetailCellFrame>(frame);
    // Refreshed before the cell takes the floor, so that it draws the current favour and not the
    // one known when the page was read.
    if (floor && topicEntity_)
        floor->favor_floor = topicEntity_->favor_floor;
    cell->setCellFrame(floor);
    return cell;
}
