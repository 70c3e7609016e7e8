#pragma once

#include "app/community/detail/MessageToolBar.h"
#include "app/community/detail/ZTDetailRowFrame.h"
#include "app/community/detail/ZTHomeDetailImageViewList.h"
#include "app/shell/BaseViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/PhotoBrowser.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RWAlertView;
class RWMasksView;
class TableView;
class ZTDetailDock;
class ZTFloorChooseView;
class ZTNavigationMore;
class navigationmoreBTN;
struct ZTPostEntity;
struct ZTPostsDataEntity;
struct ZTTopicEntity;

// "话题": one topic, its header row and then its floors ten at a time (the
// topic's body is floor 1). Pull-down reloads from the start, pull-up asks
// for the floors after the last one shown; a picture opens the photo viewer.
// The bar's more menu switches the hot and the reverse order, jumps to a
// floor and reports the topic; its landlord button shows the creator's floors only.
class ZTHomeDetailVC : public BaseViewController,
                       public ui::TableViewDataSource,
                       public ui::TableViewDelegate,
                       public ZTHomeDetailImageViewListDelegate,
                       public kit::PhotoBrowserDelegate,
                       public MessageToolBarDelegate {
public:
    static constexpr std::string_view kClassName = "ZTHomeDetailVC";
    static constexpr std::string_view kTitle = "话题";
    static constexpr std::string_view kNotFoundText = "该话题不存在";
    static constexpr int kPageSize = 10;
    static constexpr std::string_view kHotSort = "stat.like_count_desc";
    static constexpr std::string_view kReverseSort = "pub_time_desc";
    // Posted by the floor action bar with {"favor_floor": n, "topic_id": id}.
    static constexpr std::string_view kFavorFloorNotification = "com.pavix.homeDetailFavorAppNotification";
    static constexpr double kDockHeight = 49;
    static constexpr std::string_view kEmptyReplyText = "内容不能为空";

    ZTHomeDetailVC();
    ~ZTHomeDetailVC() override;
    const char* className() const override { return "ZTHomeDetailVC"; }

    // ---- opening
    void setTopicEntity(std::shared_ptr<ZTTopicEntity> topic);
    void setTopic_id(std::string topicId) { topic_id_ = std::move(topicId); }
    // The floor the first page starts at; 0 means 1.
    void setBeginFloor(std::int32_t floor) { beginFloor_ = floor; }

    const std::shared_ptr<ZTTopicEntity>& topicEntity() const { return topicEntity_; }
    std::int32_t beginFloor() const { return beginFloor_; }
    const ZTDetailRows& cellsFrameArray() const { return *cellsFrameArray_; }
    const std::vector<std::shared_ptr<kit::BrowserPhoto>>& photos() const { return photos_; }
    std::int32_t postTotal() const { return postTotal_; }
    std::int32_t addNumber() const { return addNumber_; }
    const std::optional<std::string>& landlordId() const { return landlordId_; }
    std::shared_ptr<TableView> detailView() const { return detailView_.lock(); }
    const std::shared_ptr<ZTDetailDock>& detailDock() const { return detailDock_; }
    const std::shared_ptr<MessageToolBar>& chatToolBar() const { return chatToolBar_; }
    // The transparent catcher over the floors while the keyboard is up.
    const std::shared_ptr<ui::View>& editmasksview() const { return editmasksview_; }

    // ---- screen
    void createUI() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ---- topic and floor pages
    void loadGoodsInfo();
    void createContent();
    // The first page (or the next one, after `lastSort`) in the order in force.
    void loadDataWithPublishId(const std::optional<std::string>& publishedBy, const std::optional<std::string>& lastSort);
    void headerRereshing();
    void footerRereshing();
    // Row 0, made once the topic is known and the list is empty.
    void setHeaderCellFrame();
    // A floor row appended locally (after a reply), counted by addNumber.
    void appendLocalFloor(std::shared_ptr<ZTDetailRowFrame> floor);

    // ---- replying
    // Puts the reply bar away when it is shown.
    void chatToolHidden();
    void sendMessage(const std::string& text, const std::vector<ui::Image>& images) override;

    // ---- pictures
    void imageViewClick(ui::ImageView& imageView) override;
    std::size_t numberOfPhotos(kit::PhotoBrowser&) override;
    std::shared_ptr<kit::BrowserPhoto> photoAtIndex(kit::PhotoBrowser&, std::size_t index) override;

    // ---- table
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

    // ---- bar items, more menu, orders, jump and report (ZTHomeDetailVC+More.cpp)
    static constexpr double kMenuFadeSeconds = 0.5;
    static constexpr std::string_view kJumpEmptyText = "请输入您要跳转的楼层！";
    static constexpr std::string_view kJumpInvalidText = "无效楼层";
    static constexpr std::string_view kJumpMissingText = "该楼不存在，请重新输入！";

    void createNavigationBarItemRight();
    // The more button: the menu fades in over the screen on a mask of its own.
    void createNavigationMore();
    void navigationmoreShow();
    // A tap on the mask outside the rows fades the menu out; the mask goes after.
    void navigationmoreHidden(ui::TapGestureRecognizer& recognizer);
    void methodForMore(navigationmoreBTN& sender);
    void hotTopicMethod();
    void normalSortMethod();
    void reverseSortMethod();
    void jumpMethod(std::int32_t floor);
    void lookLandlordPosts(ui::Button& sender);
    void showFloorChoose();
    void cancelChooseFloor();
    void sureChooseFloor();

    bool isReverse() const { return isReverse_; }
    bool isHotTopic() const { return isHotTopic_; }
    bool isLandlordOnly() const { return landlordOnly_; }
    const std::shared_ptr<ZTNavigationMore>& navigationmore() const { return navigationmore_; }
    const std::shared_ptr<RWMasksView>& masksview() const { return masksview_; }
    const std::shared_ptr<RWAlertView>& alertview() const { return alertview_; }
    const std::shared_ptr<ZTFloorChooseView>& floorChooseView() const { return floorChooseView_; }

private:
    // What starts a page request; each has its own answer rules.
    enum class PageTrigger { FirstPage, PullUp, PullDown, HotSwitch, NormalOrder, ReverseOrder, Jump };
    struct PageQuery {
        bool isContainGroup = false;
        std::optional<std::string> sort;
        std::optional<std::string> lastSort;
        std::int32_t beginFloor = 0;
        std::int32_t skip = 0;
        std::optional<std::string> publishedBy;
    };
    // The sort, begin floor and skip of the order in force; only the next
    // page of a hot list skips the floors shown.
    PageQuery orderedQuery(std::int32_t beginFloor, bool nextPage) const;
    // A page in a newly chosen order, from the start or from `beginFloor`.
    void requestModePage(PageTrigger trigger, std::optional<std::string> sort, std::int32_t beginFloor);
    void updateMenuRows();
    // The publisher every later request is limited to; none while all floors show.
    std::optional<std::string> landlordPublisher() const;
    void requestPage(const PageQuery& query, PageTrigger trigger);
    void applyPage(const ZTPostsDataEntity& page, const PageQuery& query, PageTrigger trigger);
    void showNewOrderFromItsStart(ui::TableView& table, PageTrigger trigger, std::size_t rows);
    void endRefreshing(bool header, bool footer);
    void updateFavorFloor(const fnd::Notification& note);
    void keyboardShow(const fnd::Notification& note);
    void keyboardHidden();
    void editMaskTapped(ui::TapGestureRecognizer&);
    // The reply to the topic or to `repliedFloor`, with the uploaded pictures' ids
    // (`images` the photos they were uploaded from).
    void sendReply(const std::string& text, const std::optional<std::string>& imageIds, std::int32_t repliedFloor,
                   const std::vector<ui::Image>& images);
    // Appends the new floor; the bar drops what was sent, and keeps a draft
    // typed or photos chosen while the reply was on its way.
    void replySent(const std::shared_ptr<ZTPostEntity>& post, const std::string& text,
                   const std::vector<ui::Image>& images);
    // Uploads the photos, if any, and sends the reply with their ids.
    void uploadAndReply(const std::string& text, std::int32_t repliedFloor, const std::vector<ui::Image>& images);
    // A reply that got no answer may have been stored all the same: the
    // member's newest floors tell. Only a floor of theirs with its text and
    // target, numbered above the highest floor known when it was sent, is
    // taken for it; when none is, `none` runs (or the member is asked to try
    // again). Unread, the reply stays unresolved.
    void findUnansweredReply(std::function<void()> none);
    // When `posts` (a page read, or the rows shown) hold the unresolved
    // reply's floor, it was stored: the bar lets it go and the topic counts
    // it, as when sent. Whether they did.
    bool settleShownReply(const std::vector<std::shared_ptr<ZTPostEntity>>& posts);
    // One more floor in the topic's counts and its dock.
    void countNewFloor();
    // The highest floor number this screen knows to exist.
    std::int32_t highestKnownFloor() const;
    void noteFloor(std::int32_t floor);

    std::shared_ptr<ZTTopicEntity> topicEntity_;
    std::string topic_id_;
    std::int32_t beginFloor_ = 0;
    std::shared_ptr<ZTDetailRows> cellsFrameArray_;
    std::vector<std::shared_ptr<kit::BrowserPhoto>> photos_;
    std::int32_t postTotal_ = 0;
    std::int32_t addNumber_ = 0;
    // The highest floor number of any floor this screen was handed.
    std::int32_t highestFloorSeen_ = 0;
    // A reply as it went out, with the highest floor known before it.
    struct SentReply {
        std::string text;
        std::vector<ui::Image> images;
        std::int32_t repliedFloor = 0;
        std::int32_t floorBefore = 0;
        bool isStoredAs(const ZTPostEntity& post, const std::optional<std::string>& member) const;
    };
    // The last reply while nobody knows whether it was stored.
    std::optional<SentReply> unresolvedReply_;
    std::optional<std::string> landlordId_;
    bool isReverse_ = false;
    bool isHotTopic_ = false;
    bool landlordOnly_ = false;
    bool wasKeyboardManagerEnabled_ = false;
    std::weak_ptr<TableView> detailView_;
    std::shared_ptr<ZTDetailDock> detailDock_;
    std::shared_ptr<MessageToolBar> chatToolBar_;
    std::shared_ptr<ui::View> editmasksview_;
    std::vector<fnd::Observer> keyboardObservers_;
    fnd::Observer favorObserver_;
    // Raised by every request that starts the list afresh; older answers only end their control.
    std::uint64_t generation_ = 0;
    std::shared_ptr<ZTNavigationMore> navigationmore_;
    std::shared_ptr<RWMasksView> masksview_;
    std::weak_ptr<ui::Button> landLordbtn_;
    std::shared_ptr<RWAlertView> alertview_;
    std::shared_ptr<ZTFloorChooseView> floorChooseView_;
};
