/*
 * Builds a member's page from a record stored before loading, then fills its table with topics
 * fetched in pages. createUI makes the cover, avatar, info block and footer; initData connects the
 * callbacks, adapts the page to its owner and sends the first request. requestPage is the one
 * place that changes cellsFrameArray_, which the table callbacks read by row number, and
 * generation_ decides whether an answer may still touch it. A picked photo travels through the
 * cropper to an upload, whose reply updates the signed-in member's record and then the avatar
 * here.
 */
#include "app/messages/ZTAccountCenterViewController.h"

#include "app/account/BindedUser.h"
#include "app/account/ZTAccountInfoViewController.h"
#include "app/account/ZTAvatarChange.h"
#include "app/community/classic/ZTBaseCell.h"
#include "app/community/classic/ZTBaseCellFrame.h"
#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/messages/ZTAccountCenterInfoView.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/service/entity/ZTTopicHotEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/categories/UIBarButtonItem+Qen.h"
#include "app/shell/categories/UIImage+Qen.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/categories/UIViewController+Camera.h"

#include "platform/kit/ParallaxHeaderView.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <any>

ZTAccountCenterViewController::ZTAccountCenterViewController() = default;
ZTAccountCenterViewController::~ZTAccountCenterViewController() = default;

// Only stores the record. createUI and initData read it for the info block, the title and the
// avatar, while requestPage reads the id at each request, so a later call would change the topics
// fetched but not what is already drawn.
void ZTAccountCenterViewController::setAccount(std::shared_ptr<ZTAccountEntity> account)
{
    account_ = std::move(account);
}

void ZTAccountCenterViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(std::string(kTitle));
    // initData dereferences the bar item and the avatar view that createUI makes, so createUI must
    // have run by this point.
    initData();
}

void ZTAccountCenterViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    ZTAccountInfoViewController::showStackBar(*this);
}

// The order matters: the avatar is placed from the cover's frame, and the info block from the
// avatar's.
void ZTAccountCenterViewController::createUI()
{
    auto self = sharedAs<ZTAccountCenterViewController>();
    rightBtnItem_ = UIBarButtonItemQen::barButtonItemWithNormalImage(
        ui::Image::named(kComposeImage), ui::Image::named(kComposeHighlightedImage), self,
        &ZTAccountCenterViewController::accountInfoClick);
    rightBtnItem_->customView()->setIdentifier("editProfile");
    navigationItem()->setRightBarButtonItem(rightBtnItem_);

    const ui::Image cover = ui::Image::named(kCoverImage);
    pathCover_ = kit::ParallaxHeaderView::make({0, 0, cover.size().width, kCoverHeight});
    pathCover_->setBackgroundImage(cover);
    pathCover_->setZoomEnabled(true);
    pathCover_->setParallaxHeight(kParallaxHeight);
    auto table = tableView();
    table->setTableHeaderView(pathCover_);
    // The screen owns the cover and the avatar, which hold these handlers. A strong pointer inside
    // them would form a cycle and keep the screen alive for good.
    std::weak_ptr<ZTAccountCenterViewController> weak = self;
    pathCover_->setRefreshHandler([weak] {
        if (auto screen = weak.lock())
            screen->refresh();
    });

    // A cover frame 150 high starting at 0 has its middle at 75, so the avatar starts at 67.5 and
    // ends at 127.5, leaving 22.5 below it.
    const double avatarY = pathCover_->frame().midY() * 0.9;
    headerView_ = ui::ImageView::make({kAvatarX, avatarY, kAvatarSize, kAvatarSize});
    headerView_->setIdentifier("centreAvatar");
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addAction([weak](ui::GestureRecognizer& recognizer) {
        if (auto screen = weak.lock())
            screen->clickUploadImage(static_cast<ui::TapGestureRecognizer&>(recognizer));
    });
    headerView_->addGestureRecognizer(tap);
    pathCover_->addSubview(headerView_);

    // The block touches the avatar's right edge: 20 + 60 puts it at x 80, with the same top and
    // height as the avatar.
    infoView_ = ZTAccountCenterInfoView::accountCenterInfoViewWithFrame(
        {headerView_->frame().maxX(), headerView_->frame().y(), kInfoWidth, kAvatarSize});
    infoView_->setAccount(account_);
    pathCover_->addSubview(infoView_);

    auto footer = kit::RefreshAutoFooter::make();
    footer->setRefreshingTarget(self, &ZTAccountCenterViewController::loadMoreTopics);
    kit::setRefreshFooter(*table, footer);
}

void ZTAccountCenterViewController::initData()
{
    std::weak_ptr<ZTAccountCenterViewController> weak = sharedAs<ZTAccountCenterViewController>();
    refreshObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTAccountInfoViewController::kRefreshAccountNotification), [weak](const fnd::Notification& note) {
            if (auto self = weak.lock())
                self->setData(note);
        });
    // clickUploadImage only opens the sheet; the chosen picture comes back through this callback
    // and goes on to the cropper.
    UIViewController_Camera::setGetCameraImage(sharedAs<ui::ViewController>(), [weak](const ui::Image& picked) {
        if (auto self = weak.lock())
            self->showCropper(picked);
    });

    // Without a record the page counts as another member's: the edit item is hidden, the other
    // title is used and the avatar ignores taps.
    const bool own = account_ && account_->isCurrentAccount();
    if (auto button = rightBtnItem_->customView())
        button->setHidden(!own);
    sectionTitle_ = std::string(own ? kOwnSectionTitle : kOtherSectionTitle);
    headerView_->setUserInteractionEnabled(own);

    // The avatar is set from the record at hand first, without waiting for the topics that refresh
    // asks for.
    setData(account_);
    refresh();
}

void ZTAccountCenterViewController::setData(const std::shared_ptr<ZTAccountEntity>& account)
{
    // The avatar view exists only after createUI; an earlier call does nothing.
    if (!headerView_)
        return;
    std::optional<std::string> url;
    if (account && account->avatar)
        url = account->avatar->url;
    UIImageViewQen::roundImageViewWithURL(*headerView_, url, kAvatarPlaceholder);
}

void ZTAccountCenterViewController::setData(const fnd::Notification& notification)
{
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The type
    // must match exactly, so a sender has to post a shared_ptr to a non-const record. A null
    // shared_ptr does match and brings back the placeholder. Only the avatar changes; account_ and
    // the info block stay as they are.
    if (const auto* record = std::any_cast<std::shared_ptr<ZTAccountEntity>>(&notification.object))
        setData(*record);
}

// ---- the member's topics

void ZTAccountCenterViewController::refresh() { requestPage(true, false); }

// An empty list has nothing to continue from: its next page is a first page.
void ZTAccountCenterViewController::loadMoreTopics() { requestPage(cellsFrameArray_.empty(), true); }

// Asks for one page and applies the answer when it comes. firstPage selects replacing or
// appending, and fromFooter says whether the footer is waiting to be ended.
void ZTAccountCenterViewController::requestPage(bool firstPage, bool fromFooter)
{
    // Without an id no request goes out and no answer will come, so the footer must be ended here.
    if (!account_ || !account_->id || account_->id->empty()) {
        if (fromFooter)
            endFooter();
        return;
    }
    // Next-page requests share the current number. If the footer asks at 4 and a pull then raises
    // it to 5, the footer's late answer still carries 4 and adds no rows to the new list.
    if (firstPage)
        ++generation_;
    const std::uint64_t generation = generation_;
    std::optional<std::string> lastSort;
    // back() needs a row, which holds because loadMoreTopics turns a request on an empty list into
    // a first page. The last row's post time tells the server where to continue.
    if (!firstPage && cellsFrameArray_.back()->topicEntity())
        lastSort = cellsFrameArray_.back()->topicEntity()->latest_post_time;
    std::weak_ptr<ZTAccountCenterViewController> weak = sharedAs<ZTAccountCenterViewController>();
    // Both outcomes end here. A null page means failure and leaves the rows untouched.
    auto answered = [weak, generation, firstPage, fromFooter](const ZTTopicHotEntity* page) {
        auto self = weak.lock();
        if (!self)
            return;
        // A page of a list since started afresh only ends its own control.
        if (page && generation == self->generation_) {
            // The old rows are cleared only once the new page has arrived, so they stay on view
            // while loading and after a failure.
            if (firstPage)
                self->cellsFrameArray_.clear();
            for (const auto& topic : page->topics) {
                // Null topics are skipped, so each row has a topic for its cell and for the detail
                // page.
                if (!topic)
                    continue;
                auto frame = std::make_shared<ZTBaseCellFrame>();
                frame->setTopicEntity(topic);
                self->cellsFrameArray_.push_back(std::move(frame));
            }
            self->tableView()->reloadData();
        }
        // Outside the check above on purpose of every outcome: a stale or failed answer must also
        // end the footer.
        if (fromFooter)
            self->endFooter();
    };
    ZTCommunityClient::requestForGetUserCreateTopics(
        *account_->id, lastSort, kPageSize,
        [answered](std::shared_ptr<ZTTopicHotEntity> page) {
            // A success without a page counts as an empty one: a first page then clears the list,
            // a later one adds nothing.
            static const ZTTopicHotEntity empty;
            answered(page ? page.get() : &empty);
        },
        [answered](const fnd::Error&) { answered(nullptr); });
}

void ZTAccountCenterViewController::endFooter()
{
    if (auto footer = kit::refreshFooter(*tableView()))
        footer->endRefreshing();
}

// ---- the table

int ZTAccountCenterViewController::numberOfRows(ui::TableView&, int)
{
    return static_cast<int>(cellsFrameArray_.size());
}

std::optional<std::string> ZTAccountCenterViewController::titleForHeader(ui::TableView&, int) { return sectionTitle_; }

std::shared_ptr<ui::TableViewCell> ZTAccountCenterViewController::cellForRow(ui::TableView& table,
                                                                             const ui::IndexPath& indexPath)
{
    const std::string identifier(kCellIdentifier);
    // The cast gives null both when no cell is waiting for reuse and when it is of another class;
    // either way a new one is made.
    auto cell = std::dynamic_pointer_cast<ZTBaseCell>(table.dequeueReusableCell(identifier));
    if (!cell)
        cell = std::make_shared<ZTBaseCell>(ui::TableViewCellStyle::Default, identifier);
    // at() throws for a row outside the list, so every change to the list must be followed by
    // reloadData.
    cell->setCellFrame(cellsFrameArray_.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

double ZTAccountCenterViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    return cellsFrameArray_.at(static_cast<std::size_t>(indexPath.row))->cellHeight;
}

void ZTAccountCenterViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    auto nav = navigationController();
    if (!nav)
        return;
    auto detail = std::make_shared<ZTHomeDetailVC>();
    detail->setTopicEntity(cellsFrameArray_.at(static_cast<std::size_t>(indexPath.row))->topicEntity());
    nav->pushViewController(detail, true);
}

void ZTAccountCenterViewController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    // The cover is null until createUI has run, and setPathCover may clear it, hence the test here
    // and in the three handlers below.
    if (pathCover_)
        pathCover_->scrollViewDidScroll(scrollView);
}

void ZTAccountCenterViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView)
{
    if (pathCover_)
        pathCover_->scrollViewWillBeginDragging(scrollView);
}

void ZTAccountCenterViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate)
{
    if (pathCover_)
        pathCover_->scrollViewDidEndDragging(scrollView, willDecelerate);
}

void ZTAccountCenterViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView)
{
    if (pathCover_)
        pathCover_->scrollViewDidEndDecelerating(scrollView);
}

// ---- the bar and the avatar

void ZTAccountCenterViewController::accountInfoClick()
{
    if (auto nav = navigationController())
        nav->pushViewController(std::make_shared<ZTAccountInfoViewController>(), true);
}

void ZTAccountCenterViewController::clickUploadImage(ui::TapGestureRecognizer&)
{
    UIViewController_Camera::showCameraActionSheet(sharedAs<ui::ViewController>());
}

void ZTAccountCenterViewController::showCropper(const ui::Image& picked)
{
    // The screen passes itself as the delegate, so the cropper answers through didCropImage or
    // didCancelCrop.
    ZTAvatarChange::pushCircleCropper(*this, picked, kCropSide, sharedAs<ZTAccountCenterViewController>());
}

void ZTAccountCenterViewController::didCancelCrop(kit::ImageCropViewController& cropper)
{
    ZTAvatarChange::popCropper(cropper);
}

// Scales the crop to 90 by 90, hands it to the upload and pops the cropper without waiting for the
// reply.
void ZTAccountCenterViewController::didCropImage(kit::ImageCropViewController& cropper, const ui::Image& image)
{
    middleImage_ = UIImageQen::scaledToSize(image, {kCropSide, kCropSide});
    std::weak_ptr<ZTAccountCenterViewController> weak = sharedAs<ZTAccountCenterViewController>();
    ZTAvatarChange::send(
        middleImage_, std::string(ZTAvatarChange::kUploadPlace), std::string(ZTAvatarChange::kUploadBucket),
        [weak](std::shared_ptr<ZTImageEntity> file, net::JsonValue reply) {
            // The reply is adopted before the record is read back for the avatar, and outside the
            // lock test, so the account is updated even if this screen has gone.
            ZTAvatarChange::adoptAccepted(*file, reply.get());
            if (auto self = weak.lock())
                self->setData(gBindedUser.entity());
        },
        {}, ZTAvatarChange::NoFile::Fails);
    ZTAvatarChange::popCropper(cropper);
}

void registerAccountCenterScreen()
{
    CodeScreens::registerClass<ZTAccountCenterViewController>(ZTAccountCenterViewController::kClassName);
}
