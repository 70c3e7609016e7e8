/*
 * Runs a screen of two pages in one horizontal paging scroll view, notices at index 0 and messages
 * at index 1. A title button or a finished swipe leads to addChildViewToScrollView, which
 * recolours the buttons, refreshes the right bar item and places the page's view. createUI has to
 * come first, since it builds the scroll view and fills controllers_, which that method indexes.
 * The right item depends on currentPage_ and on hideDeleteButton_, which the messages list sets
 * through a callback. Deleting everything goes from an alert to a request, then to the list's
 * clearAllMessage or to a single failure text.
 */
#include "app/messages/ZTNoticeViewController.h"

#include "app/community/detail/ZTHomeDetailHeaderCell.h"
#include "app/messages/ZTNotificationViewController.h"
#include "app/messages/ZTUserMessageVC.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTNoticeClient.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/shell/Storyboards.h"
#include "app/shell/kit/HUDView+QX.h"

#include "platform/foundation/RunLoop.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace {

// buttonClick_action is overloaded, so the type spelled out here picks the ui::Button& form, the
// one addTarget is given for both title buttons.
constexpr void (ZTNoticeViewController::*kTitleAction)(ui::Button&) = &ZTNoticeViewController::buttonClick_action;

ui::Size screenSize() { return ui::Screen::main().bounds().size; }

std::shared_ptr<ui::Button> titleButton(std::string_view title, const ui::Color& colour)
{
    auto button = ui::Button::make(ui::ButtonType::Custom);
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->setTitleColor(colour, ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(ZTNoticeViewController::kTitleFontSize));
    return button;
}

} // namespace

ZTNoticeViewController::ZTNoticeViewController() = default;
ZTNoticeViewController::~ZTNoticeViewController() = default;

// The longer side is compared, so the result is the same in portrait and landscape: 320 x 568 and
// 568 x 320 both give -10, which puts the buttons slightly outside the title view's ends. The
// match is exact; any other length gives 10.
double ZTNoticeViewController::titleInset(double screenWidth, double screenHeight)
{
    const double longer = std::max(screenWidth, screenHeight);
    return longer == 480 || longer == 568 ? -10 : 10;
}

// Decided by the shorter side, again independent of rotation: 414 x 736 gives 70, 375 x 667 gives
// 45.
double ZTNoticeViewController::titleButtonWidth(double screenWidth, double screenHeight)
{
    return std::min(screenWidth, screenHeight) == 414 ? 70 : 45;
}

// Grey at first and black for notificationButton, matching page 0 being shown first;
// addChildViewToScrollView recolours both on each switch.
std::shared_ptr<ui::Button> ZTNoticeViewController::messageButton()
{
    if (!messageButton_) {
        messageButton_ = titleButton(kMessageTitle, ui::Color::gray());
        messageButton_->setIdentifier("messageButton");
    }
    return messageButton_;
}

std::shared_ptr<ui::Button> ZTNoticeViewController::notificationButton()
{
    if (!notificationButton_) {
        notificationButton_ = titleButton(kNotificationTitle, ui::Color::black());
        notificationButton_->setIdentifier("notificationButton");
    }
    return notificationButton_;
}

void ZTNoticeViewController::createUI()
{
    auto self = sharedAs<ZTNoticeViewController>();
    std::weak_ptr<ZTNoticeViewController> weak = self;
    // The handler holds the tab weakly, so the registration doesn't keep it alive. A removed topic
    // makes the messages list refresh, which does nothing while that list's view isn't loaded.
    removeTopicObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTHomeDetailHeaderCell::kRemoveTopicNotification), [weak](const fnd::Notification&) {
            if (auto tab = weak.lock())
                tab->messageVCReloadData();
        });

    titleView_ = ui::View::make({0, 0, kTitleViewWidth, kTitleViewHeight});
    // As the messages tab it opens the side menu; pushed straight on a stack
    // (the partner home's bell) it keeps the bar's way back.
    if (!std::dynamic_pointer_cast<ui::NavigationController>(parentViewController()))
        showUserCenterBtn();
    navigationbar()->setTitleView(titleView_);
    showNavigationBar(std::nullopt);
    titleView_->setFrame({0, 0, kTitleViewWidth, kTitleViewHeight});

    const ui::Size screen = screenSize();
    const double u = std::min(screen.width, screen.height) / kDesignWidth;
    // Both values are scaled by the shorter side over 375. On 375 x 667 the scale is 1, so the
    // notices button spans 10 to 55 and the messages button, measured from the right end, 170 - 10
    // - 45 = 115 to 160.
    const double inset = titleInset(screen.width, screen.height) * u;
    const double width = titleButtonWidth(screen.width, screen.height) * u;
    view()->setBackgroundColor(ui::Color::white());

    auto notification = notificationButton();
    notification->setFrame({inset, 0, width, kTitleViewHeight});
    notification->addTarget(self, kTitleAction, ui::ControlEvent::TouchUpInside);
    titleView_->addSubview(notification);
    auto message = messageButton();
    message->setFrame({kTitleViewWidth - inset - width, 0, width, kTitleViewHeight});
    message->addTarget(self, kTitleAction, ui::ControlEvent::TouchUpInside);
    titleView_->addSubview(message);

    // The scene's views: the paging view from the bar down to what the
    // screen shows (above the tab bar as a tab, to the bottom when pushed),
    // and the (unused) container of child screens' views.
    const ui::Rect pager = contentArea();
    // Added before the scroll view, so it lies beneath it. addChildViewController puts children's
    // views in here.
    contentView_ = ui::View::make(pager);
    view()->addSubview(contentView_);
    contentScrollView_ = ui::ScrollView::make(pager);
    contentScrollView_->setUserInteractionEnabled(true);
    // Two screens wide for the two pages; a height of 0 leaves nothing to scroll vertically.
    contentScrollView_->setContentSize({2 * screen.width, 0});
    contentScrollView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self));
    contentScrollView_->setShowsHorizontalScrollIndicator(false);
    contentScrollView_->setShowsVerticalScrollIndicator(false);
    contentScrollView_->setScrollsToTop(false);
    contentScrollView_->setPagingEnabled(true);
    // Without bouncing the offset stops at exactly 0 on the left, the value scrollViewDidScroll
    // tests for when it returns to the notices.
    contentScrollView_->setBounces(false);
    view()->addSubview(contentScrollView_);

    notificationVC_ = Storyboards::instantiateAs<ZTNotificationViewController>(
        Storyboards::kMessage, ZTNotificationViewController::kStoryboardIdentifier);
    // When the storyboard yields no such controller, a directly constructed one takes its place,
    // so controllers_ has a page at index 0 either way.
    if (!notificationVC_)
        notificationVC_ = std::make_shared<ZTNotificationViewController>();
    isNoticeVC_ = true;

    messageVC_ = std::make_shared<ZTUserMessageVC>();
    messageVC_->setShowtype(0);
    messageVC_->setParentVC(self);
    // The tab owns messageVC_ and messageVC_ keeps this block, so a strong capture would form a
    // cycle and neither would be freed.
    messageVC_->setHideDeleteBlock([weak](bool empty) {
        if (auto tab = weak.lock())
            tab->listShowsEmptyState(empty);
    });

    // The position in this list is the page number and also the page's place in the scroll view.
    // It must be filled before the call below, which indexes it.
    controllers_ = {notificationVC_, messageVC_};
    addChildViewToScrollView(0);
}

void ZTNoticeViewController::addChildViewToScrollView(int page)
{
    // Set before updateRightItem, which reads it to decide whether to offer the delete item.
    currentPage_ = page;
    messageButton()->setTitleColor(page == 1 ? ui::Color::black() : ui::Color::gray(), ui::ControlState::Normal);
    notificationButton()->setTitleColor(page == 1 ? ui::Color::gray() : ui::Color::black(),
                                        ui::ControlState::Normal);
    updateRightItem();

    const ui::Size screen = screenSize();
    // The messages list asks for its first page as its view loads.
    auto pageView = controllers_[static_cast<std::size_t>(page)]->view();
    // The page fills the paging view below its top line.
    const double height = std::max(0.0, contentScrollView_->bounds().height() - kPageTop);
    // Page 1 on a 375-point screen starts at x = 375. The frame is set on each call, while the
    // check below adds the view just once, so showing a page again is harmless.
    pageView->setFrame({page * screen.width, kPageTop, screen.width, height});
    if (pageView->superview() != contentScrollView_)
        contentScrollView_->addSubview(pageView);
}

void ZTNoticeViewController::updateRightItem()
{
    // Only over the messages page, and only while it has rows.
    const bool offered = currentPage_ == 1 && !hideDeleteButton_;
    // A null item clears the right side of the bar when the page is the notices or the list is
    // empty.
    navigationbar()->setRightItem(offered ? deleteAllMessageItem() : nullptr);
}

void ZTNoticeViewController::listShowsEmptyState(bool empty)
{
    // Remembered even when the tab's view isn't loaded; the bar itself is touched only once it is.
    // Until the list first reports, the flag is false and the item is offered on page 1.
    hideDeleteButton_ = empty;
    if (isViewLoaded())
        updateRightItem();
}

const std::shared_ptr<ui::BarButtonItem>& ZTNoticeViewController::deleteAllMessageItem()
{
    if (!deleteAllMessageItem_) {
        deleteAllButton_ = ui::Button::make({0, 0, kDeleteAllSide, kDeleteAllSide});
        deleteAllButton_->setImage(ui::Image::named(kDeleteAllImage), ui::ControlState::Normal);
        // Equal and opposite side insets move the image 15 points to the right without resizing
        // it.
        deleteAllButton_->setImageEdgeInsets({0, kDeleteAllInset, 0, -kDeleteAllInset});
        deleteAllButton_->setIdentifier("deleteAllMessage");
        deleteAllButton_->addTarget(sharedAs<ZTNoticeViewController>(), &ZTNoticeViewController::deleteAllMessage,
                                    ui::ControlEvent::TouchUpInside);
        deleteAllMessageItem_ = ui::BarButtonItem::withCustomView(deleteAllButton_);
    }
    return deleteAllMessageItem_;
}

void ZTNoticeViewController::buttonClick_action(const std::shared_ptr<ui::Button>& sender)
{
    if (!isViewLoaded())
        return;
    // Any other sender, null included, leads to the messages.
    if (sender && sender == notificationButton_) {
        addChildViewToScrollView(0);
        // The page is placed before the offset jumps to it, so there is content at the new
        // position. isNoticeVC_ and isMessageVC_ aren't touched here; scrollViewDidScroll flips
        // them.
        contentScrollView_->setContentOffset({0, 0}, false);
    } else {
        addChildViewToScrollView(1);
        contentScrollView_->setContentOffset({screenSize().width, 0}, false);
    }
}

void ZTNoticeViewController::buttonClick_action(ui::Button& sender)
{
    // The control passes a plain reference, so its address is matched to recover the owning
    // pointer the other overload takes.
    buttonClick_action(&sender == notificationButton_.get() ? notificationButton_ : messageButton_);
}

void ZTNoticeViewController::scrollViewDidScroll(ui::ScrollView& scrollView)
{
    const double x = scrollView.contentOffset().x;
    const double w = scrollView.frame().width();
    if (w <= 0)
        return;
    // Rounds to the nearest page. With w = 375, x = 187 gives floor(-0.5 / 375) + 1 = 0 and x =
    // 188 gives floor(0.5 / 375) + 1 = 1.
    const int page = static_cast<int>(std::floor((x - w / 2) / w)) + 1;
    // Rounding to page 1 isn't enough: the offset must reach the full screen width, so a
    // half-finished swipe changes nothing. The two flags let each arrival act once, however many
    // scroll events report the same offset.
    if (page == 1 && x >= screenSize().width && isNoticeVC_) {
        addChildViewToScrollView(1);
        isNoticeVC_ = false;
        isMessageVC_ = true;
    } else if (page == 0 && x == 0 && isMessageVC_) {
        addChildViewToScrollView(0);
        isNoticeVC_ = true;
        isMessageVC_ = false;
    }
}

void ZTNoticeViewController::messageVCReloadData()
{
    // isViewLoaded is asked first so that a refresh doesn't itself load the messages view, which
    // would start its own first request.
    auto table = messageVC_ && messageVC_->isViewLoaded() ? messageVC_->tableView() : nullptr;
    if (!table)
        return;
    if (auto header = kit::refreshHeader(*table))
        header->beginRefreshing();
}

void ZTNoticeViewController::showMessagesAfresh()
{
    // The switch comes first because it loads the messages view, without which the refresh below
    // would do nothing. Before the tab's own view has loaded, neither step has an effect.
    buttonClick_action(messageButton());
    messageVCReloadData();
}

void ZTNoticeViewController::addChildViewController(std::shared_ptr<ui::ViewController> child)
{
    BaseViewController::addChildViewController(child);
    // Fetching the child's view loads it. Before createUI there is no contentView_, and the child
    // is just passed to the base class.
    if (child && contentView_)
        contentView_->addSubview(child->view());
}

void ZTNoticeViewController::deleteAllMessage()
{
    std::weak_ptr<ZTNoticeViewController> weak = sharedAs<ZTNoticeViewController>();
    auto alert = ui::AlertView::make(std::string(kAlertTitle), std::string(kAlertMessage), {},
                                     std::string(kCancelTitle), {std::string(kConfirmTitle)});
    alert->setClickHandler([weak](ui::AlertView&, int index) {
        // Index 1 is the confirm button; any other index leaves the messages alone.
        if (index != 1)
            return;
        if (auto tab = weak.lock())
            tab->requestDeleteAll();
    });
    alert->show();
}

void ZTNoticeViewController::requestDeleteAll()
{
    std::weak_ptr<ZTNoticeViewController> weak = sharedAs<ZTNoticeViewController>();
    // Both outcomes are announced even if the tab is gone by the time the answer comes; the list
    // is cleared only while it lives. Clearing waits for success, so rows don't vanish before the
    // deletion is confirmed.
    ZTNoticeClient::requestDeleteAllMessage(
        [weak](net::JsonValue) {
            QX::showSuccess(kDeletedText);
            if (auto tab = weak.lock())
                tab->messageVC_->clearAllMessage();
        },
        // A refusal deleted nothing, as a failed request did: the rows stay.
        [weak](const fnd::Error& error) {
            if (auto tab = weak.lock())
                tab->deleteAllFailed(error);
            else
                QX::showError(kDeleteFailedText);
        });
}

void ZTNoticeViewController::deleteAllFailed(const fnd::Error& error)
{
    // One text tells the member what failed: the request layer's own words
    // for the same failure go, its offline text on the window, and the
    // pages' "获取数据失败" for the failure it announces right after this call.
    if (error.domain == ZTBaseRequest::kOfflineErrorDomain) {
        // Hidden before showError at the end, otherwise the new text could be taken down with the
        // old.
        QX::hideHUD();
    } else if (error.domain != ZTCommunityReply::kRefusedDomain) {
        std::weak_ptr<ZTNoticeViewController> weak = sharedAs<ZTNoticeViewController>();
        // Posted rather than run at once, because the text to remove appears just after this
        // method returns. It runs after showError below, so it clears the two pages' views and not
        // the window. Pages that haven't loaded are skipped, as asking for their view would load
        // them.
        fnd::RunLoop::main().post([weak] {
            auto tab = weak.lock();
            if (!tab)
                return;
            const std::shared_ptr<ui::ViewController> pages[] = {tab->notificationVC_, tab->messageVC_};
            for (const auto& page : pages)
                if (page && page->isViewLoaded())
                    QX::hideHUDForView(page->view());
        });
    }
    QX::showError(kDeleteFailedText);
}

void ZTNoticeViewController::btnBackClick() { backToSuperviewAction(); }

void ZTNoticeViewController::respondToPersonCenterBtn() { siedslipAction(); }

// The second pair of keys is the one createUI looks up for its notices page, so the two must stay
// in step.
void registerNoticeScreens()
{
    Storyboards::registerScene<ZTNoticeViewController>(Storyboards::kHome,
                                                       ZTNoticeViewController::kStoryboardIdentifier);
    Storyboards::registerScene<ZTNotificationViewController>(Storyboards::kMessage,
                                                             ZTNotificationViewController::kStoryboardIdentifier);
}
