/*
 * Runs a group's page: it loads the group first, builds the topic table only once a group has
 * arrived, and then fills that table through pull-to-refresh and load-more requests. A generation
 * counter ties each topic request to the list it was made for, so late answers cannot mix into a
 * newer list. Notifications about added, removed, reset and liked topics keep the shown rows and
 * the topic count in step with other pages. Asynchronous callbacks hold the page weakly and do
 * nothing once it is gone.
 */
#include "app/community/group/ZTMyGroupDetailVC.h"

#include "app/community/compose/ZTCreateTopicVC.h"
#include "app/community/ZTV2TopicCellFrame.h"
#include "app/community/detail/ZTHomeDetailHeaderCell.h"
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/community/detail/ZTLikeBtn.h"
#include "app/community/group/ZTMyGroupDetailView.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/entity/ZTGroupInfoEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/service/entity/ZTTopicHotEntity.h"
#include "app/shell/categories/UIBarButtonItem+Qen.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/RefreshControls.h"

#include "platform/kit/Refresh.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

namespace {

constexpr double kMissingFontSize = 14;
constexpr std::string_view kMissingColor = "999999";

// A missing list counts as an empty one, so the callers can hand the result straight to the table.
std::vector<std::shared_ptr<ZTTopicEntity>> topicsOf(const std::shared_ptr<ZTTopicHotEntity>& list)
{
    return list ? list->topics : std::vector<std::shared_ptr<ZTTopicEntity>>{};
}

} // namespace

ZTMyGroupDetailVC::ZTMyGroupDetailVC() = default;

ZTMyGroupDetailVC::~ZTMyGroupDetailVC() = default;

void ZTMyGroupDetailVC::setGroup(std::shared_ptr<ZTBaseGroupEntity> group) { group_ = std::move(group); }

void ZTMyGroupDetailVC::setGroup_id(std::string groupId) { groupId_ = std::move(groupId); }

// A group takes precedence even when it has no id: the result is then empty, with no fall back to
// groupId_.
std::string ZTMyGroupDetailVC::groupID() const { return group_ ? group_->id.value_or("") : groupId_; }

void ZTMyGroupDetailVC::createUI()
{
    auto self = sharedAs<ZTMyGroupDetailVC>();
    const ui::Image compose = ZTCommonMethod::imageNamed(kComposeImage);
    auto item = UIBarButtonItemQen::barButtonItemWithNormalImage(compose, compose, self, &ZTMyGroupDetailVC::rightBtnClick);
    if (item->customView())
        item->customView()->setIdentifier("groupCompose");
    navigationbar()->setRightItems({ui::BarButtonItem::fixedSpace(kComposeSpace), item});
    loadGroup();
    view()->setBackgroundColor(RWColor::colorWithHex(kBackgroundColor, 1));
    observeTopics();
    // Shows the title already known, or an empty one; showGroup sets it again from the answer.
    showNavigationBar(group_ ? group_->title.value_or("") : std::string());
}

void ZTMyGroupDetailVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The status bar style belongs to the whole application, so it is set at each appearance in
    // case another page has changed it.
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default, true);
}

void ZTMyGroupDetailVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // The loading message belongs to this page: it goes when the page does.
    hideLoading();
}

// The message is hidden through a static call that names no page. The flag keeps a late answer
// from hiding a message that another page has put up since this one disappeared.
void ZTMyGroupDetailVC::hideLoading()
{
    if (!loading_)
        return;
    loading_ = false;
    Tools::hideHudMessage();
}

// Also runs again when a topic's content is reset. A successful answer rebuilds the table, while a
// failure or an answer without a group leaves an existing table as it is. The missing-group text
// appears only for an answer without a group, not for a request error.
void ZTMyGroupDetailVC::loadGroup()
{
    Tools::showRequestHud();
    loading_ = true;
    std::weak_ptr<ZTMyGroupDetailVC> weak = sharedAs<ZTMyGroupDetailVC>();
    ZTCommunityClient::requestForGetGroupInfo(
        groupID(),
        [weak](std::shared_ptr<ZTGroupInfoEntity> answer) {
            auto self = weak.lock();
            if (!self)
                return;
            if (answer && answer->group) {
                self->showGroup(answer->group);
                return;
            }
            // Without a group there is no header row to build a list on.
            self->hideLoading();
            self->endRefreshing();
            if (!self->tableView_)
                self->showMissingGroup();
        },
        [weak](const fnd::Error&) {
            if (auto self = weak.lock()) {
                self->hideLoading();
                self->endRefreshing();
            }
        });
}

void ZTMyGroupDetailVC::showGroup(const std::shared_ptr<ZTBaseGroupEntity>& group)
{
    group_ = group;
    // Outdates topic requests begun for the former table. One started at generation 3 finds 4 here
    // and leaves the new table's rows alone.
    ++generation_;
    if (missingLabel_) {
        missingLabel_->removeFromSuperview();
        missingLabel_ = nullptr;
    }
    if (tableView_)
        tableView_->removeFromSuperview();
    const ui::Rect bounds = view()->bounds();
    auto nav = navigationController();
    const double x = nav ? nav->view()->frame().minX() : 0;
    tableView_ = ZTBaseTableView::make<ZTMyGroupDetailView>({x, 64, bounds.width(), bounds.height() - 64});
    tableView_->setBackgroundColor(RWColor::colorWithHex(kBackgroundColor, 1));
    view()->addSubview(tableView_);
    showNavigationBar(group_->title.value_or(""));
    tableView_->setGroupHeader(group_);

    std::weak_ptr<ZTMyGroupDetailVC> weak = sharedAs<ZTMyGroupDetailVC>();
    // The page owns the table and the table keeps these blocks, so a strong capture would form a
    // cycle and neither would be freed.
    tableView_->setHeaderRereshingBlock([weak] {
        if (auto self = weak.lock())
            self->refreshTopics();
    });
    tableView_->setFooterRereshingBlock([weak] {
        if (auto self = weak.lock())
            self->loadMoreTopics();
    });
    tableView_->setDidSelectRowAtIndexPath([weak](ui::TableView&, const ui::IndexPath& indexPath) {
        if (auto self = weak.lock())
            self->rowTapped(indexPath);
    });
    hideLoading();
}

void ZTMyGroupDetailVC::showMissingGroup()
{
    const ui::Rect bounds = view()->bounds();
    missingLabel_ = ui::Label::make({0, 64, bounds.width(), bounds.height() - 64});
    missingLabel_->setText(std::string(kMissingGroupText));
    missingLabel_->setFont(ui::Font::systemFont(kMissingFontSize));
    missingLabel_->setTextColor(RWColor::colorWithHex(kMissingColor, 1));
    missingLabel_->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(missingLabel_);
}

void ZTMyGroupDetailVC::endRefreshing()
{
    if (tableView_)
        RefreshControls::endRefreshing(*tableView_);
}

// Replaces the pinned and the ordinary topics together. The counter goes up when the request
// starts, not when it succeeds, so a load-more still under way is discarded even if this refresh
// fails.
void ZTMyGroupDetailVC::refreshTopics()
{
    const std::uint64_t generation = ++generation_;
    std::weak_ptr<ZTMyGroupDetailVC> weak = sharedAs<ZTMyGroupDetailVC>();
    ZTCommunityClient::requestForGetGroupTopics(
        groupID(), kPageSize, std::string(), std::nullopt, std::string(kSort), 0, false,
        [weak, generation](std::shared_ptr<ZTTopicHotEntity> pinned, std::shared_ptr<ZTTopicHotEntity> topics) {
            auto self = weak.lock();
            if (!self || !self->tableView_)
                return;
            // With two refreshes numbered 5 and 6, the answer to 5 only ends the refreshing,
            // whichever order they arrive in.
            if (generation != self->generation_) {
                RefreshControls::endRefreshing(*self->tableView_, true, false);
                return;
            }
            // The pinned topics are set first so that they are already in place when
            // refreshingTable runs.
            self->tableView_->topicsData = topicsOf(pinned);
            self->tableView_->refreshingTable(topicsOf(topics));
            self->endRefreshing();
        },
        [weak](const fnd::Error&) {
            if (auto self = weak.lock())
                self->endRefreshing();
        });
}

// Appends the next page after the topics already shown. With a header, 2 pinned rows and 20 topic
// rows, the request skips 20, not 23.
void ZTMyGroupDetailVC::loadMoreTopics()
{
    auto table = tableView_;
    if (!table)
        return;
    // If there are no rows, or the last one carries no topic, there is nothing to continue from,
    // and the refreshing ends without a request.
    auto last = table->cellsFrameArray.empty() ? nullptr : table->topicCellFrameAt(table->cellsFrameArray.size() - 1);
    if (!last || !last->topicEntity()) {
        RefreshControls::endRefreshing(*table, false, true);
        return;
    }
    // Only the topic rows were pages of this list: the header and the pinned rows are not.
    const int skip = static_cast<int>(table->topicRowCount());
    // The counter is read but not raised: loading more leaves a running refresh valid, whereas a
    // refresh started later makes this answer stale.
    const std::uint64_t generation = generation_;
    std::weak_ptr<ZTMyGroupDetailVC> weak = sharedAs<ZTMyGroupDetailVC>();
    ZTCommunityClient::requestForGetGroupTopics(
        groupID(), kPageSize, std::nullopt, std::nullopt, std::string(kSort), skip, false,
        [weak, generation](std::shared_ptr<ZTTopicHotEntity>, std::shared_ptr<ZTTopicHotEntity> topics) {
            auto self = weak.lock();
            if (!self || !self->tableView_)
                return;
            if (generation != self->generation_) {
                RefreshControls::endRefreshing(*self->tableView_, false, true);
                return;
            }
            self->tableView_->loadDataTable(topicsOf(topics));
            self->endRefreshing();
        },
        [weak](const fnd::Error&) {
            if (auto self = weak.lock())
                self->endRefreshing();
        });
}

// Row 0 is the header and opens nothing. The check also keeps a negative row from becoming a huge
// index in the cast below.
void ZTMyGroupDetailVC::rowTapped(const ui::IndexPath& indexPath)
{
    auto nav = navigationController();
    if (!tableView_ || !nav || indexPath.row <= 0)
        return;
    auto topic = tableView_->topicAt(static_cast<std::size_t>(indexPath.row));
    if (!topic)
        return;
    // Set on the shared topic object before the push, so the detail page finds the group there.
    topic->group = group_;
    auto detail = std::make_shared<ZTHomeDetailVC>();
    detail->setTopicEntity(topic);
    nav->pushViewController(detail, true);
}

// Only the group's id goes to the composer. A topic created there comes back through the
// notification that leads to addTopic.
void ZTMyGroupDetailVC::rightBtnClick()
{
    auto nav = navigationController();
    if (!nav)
        return;
    auto composer = std::make_shared<ZTCreateTopicVC>();
    composer->setGroupID(groupID());
    nav->pushViewController(composer, true);
}

// Each payload is read with the pointer form of any_cast, which yields null for another type, so
// an unexpected object is ignored instead of throwing. The type asked for must match exactly what
// the sender stores.
void ZTMyGroupDetailVC::observeTopics()
{
    auto& center = fnd::NotificationCenter::defaultCenter();
    std::weak_ptr<ZTMyGroupDetailVC> weak = sharedAs<ZTMyGroupDetailVC>();
    addObserver_ = center.addObserver(std::string(ZTCreateTopicVC::kAddTopicSuccessNotification),
                                      [weak](const fnd::Notification& note) {
                                          const auto* topic = std::any_cast<std::shared_ptr<ZTTopicEntity>>(&note.object);
                                          if (auto self = weak.lock(); self && topic && *topic)
                                              self->addTopic(*topic);
                                      });
    removeObserver_ = center.addObserver(std::string(ZTHomeDetailHeaderCell::kRemoveTopicNotification),
                                         [weak](const fnd::Notification& note) {
                                             const auto* id = std::any_cast<std::string>(&note.object);
                                             if (auto self = weak.lock(); self && id)
                                                 self->removeTopic(*id);
                                         });
    // The payload is not used: the whole group is loaded again, and showGroup then replaces the
    // table.
    resetObserver_ = center.addObserver(std::string(ZTHomeDetailHeaderCell::kResetTopicContentNotification),
                                        [weak](const fnd::Notification&) {
                                            if (auto self = weak.lock())
                                                self->loadGroup();
                                        });
    likeObserver_ = center.addObserver(std::string(ZTLikeBtn::kLikeBtnKey), [weak](const fnd::Notification& note) {
        const auto* topic = std::any_cast<std::shared_ptr<ZTTopicEntity>>(&note.object);
        if (auto self = weak.lock(); self && topic && *topic)
            self->likeChanged(*topic);
    });
}

// A topic may name its group by a plain id or through a group object, and either match is enough.
// Without the check for an empty id, a page that has no id would accept topics whose own id is
// empty.
bool ZTMyGroupDetailVC::isOfThisGroup(const ZTTopicEntity& topic) const
{
    const std::string id = groupID();
    if (id.empty())
        return false;
    return topic.group_id == id || (topic.group && topic.group->id == id);
}

void ZTMyGroupDetailVC::addTopic(const std::shared_ptr<ZTTopicEntity>& topic)
{
    // Topics of other groups and reports of goods belong to other pages.
    if (!isOfThisGroup(*topic))
        return;
    // The count is raised even when no table exists yet. It goes first, so a header drawn during
    // the insertion already has the new number.
    if (group_) {
        if (!group_->stat)
            group_->stat = std::make_shared<ZTStat>();
        ++group_->stat->topic_count;
    }
    topic->group = group_;
    if (tableView_)
        tableView_->insertNewTopic(topic);
}

// The topic has to be looked up before the table drops it, since the count may only fall for a
// topic that was listed here.
void ZTMyGroupDetailVC::removeTopic(const std::string& topicId)
{
    // Only a topic this page shows was one of this group's.
    if (!tableView_ || !tableView_->holdsTopic(topicId))
        return;
    // The count stops at zero: 5 becomes 4, but 0 stays 0.
    if (group_ && group_->stat)
        group_->stat->topic_count = std::max(0, group_->stat->topic_count - 1);
    tableView_->removeTopic(topicId);
}

// Puts the notified topic object into the row with the same id, so the row shows its like state
// even if the sender worked on another copy. The index from topicRowOf must be one that
// topicCellFrameAt accepts, as the frame is used unchecked.
void ZTMyGroupDetailVC::likeChanged(const std::shared_ptr<ZTTopicEntity>& topic)
{
    if (!tableView_)
        return;
    if (topic->id)
        if (auto row = tableView_->topicRowOf(*topic->id))
            tableView_->topicCellFrameAt(*row)->setTopicEntity(topic);
    // Runs even if no row matched or the topic has no id.
    tableView_->refreshIndex();
}
