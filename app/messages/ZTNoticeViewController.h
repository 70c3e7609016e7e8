#pragma once

#include "app/shell/BaseViewController.h"
#include "app/shell/MessagesTab.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ScrollView.h"

#include <memory>
#include <string_view>
#include <vector>

namespace fnd {
struct Error;
}
namespace ui {
class BarButtonItem;
class Button;
} // namespace ui

class ZTNotificationViewController;
class ZTUserMessageVC;

// The messages tab "消息": two pages side by side, the partner's notices
// ("通知", shown first) and the member's messages ("消息"), switched by the
// two title buttons or a swipe. While the messages page shows rows, the bar
// offers to delete every message. The tab bar opens the messages afresh
// through MessagesTab.
class ZTNoticeViewController : public BaseViewController, public ui::ScrollViewDelegate, public MessagesTab {
public:
    static constexpr std::string_view kStoryboardIdentifier = "ZTNoticeViewController";
    static constexpr std::string_view kNotificationTitle = "通知";
    static constexpr std::string_view kMessageTitle = "消息";
    static constexpr double kTitleViewWidth = 170;
    static constexpr double kTitleViewHeight = 44;
    static constexpr double kTitleFontSize = 16;
    // The design's screen width; the title buttons scale with the shorter side.
    static constexpr double kDesignWidth = 375;
    // A page starts this far below the paging view's top.
    static constexpr double kPageTop = 1;
    static constexpr std::string_view kDeleteAllImage = "全部删除";
    static constexpr double kDeleteAllSide = 44;
    static constexpr double kDeleteAllInset = 15;
    static constexpr std::string_view kAlertTitle = "温馨提示";
    static constexpr std::string_view kAlertMessage = "你确定要全部删除吗?";
    static constexpr std::string_view kCancelTitle = "取消";
    static constexpr std::string_view kConfirmTitle = "确定";
    static constexpr std::string_view kDeletedText = "全部消息已删除";
    static constexpr std::string_view kDeleteFailedText = "删除失败,请重试";

    // The title buttons' inset from the title view's ends and their width,
    // before scaling, for a screen of that size in points.
    static double titleInset(double screenWidth, double screenHeight);
    static double titleButtonWidth(double screenWidth, double screenHeight);

    ZTNoticeViewController();
    ~ZTNoticeViewController() override;
    const char* className() const override { return "ZTNoticeViewController"; }

    // Made on first use.
    std::shared_ptr<ui::Button> messageButton();
    std::shared_ptr<ui::Button> notificationButton();
    // Shows the notices for notificationButton, the messages for any other
    // button; nothing before the view has loaded.
    void buttonClick_action(const std::shared_ptr<ui::Button>& sender);
    // The title buttons' action.
    void buttonClick_action(ui::Button& sender);
    // Starts the messages list's pull-down, once its view exists.
    void messageVCReloadData();
    // MessagesTab: the messages page (buttonClick_action with messageButton),
    // then messageVCReloadData.
    void showMessagesAfresh() override;

    // None before the view has loaded.
    const std::shared_ptr<ui::View>& titleView() const { return titleView_; }
    const std::shared_ptr<ui::ScrollView>& contentScrollView() const { return contentScrollView_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ZTNotificationViewController>& notificationVC() const { return notificationVC_; }
    const std::shared_ptr<ZTUserMessageVC>& messageVC() const { return messageVC_; }
    const std::vector<std::shared_ptr<ui::ViewController>>& controllers() const { return controllers_; }
    // Made on first use.
    const std::shared_ptr<ui::BarButtonItem>& deleteAllMessageItem();
    bool isNoticeVC() const { return isNoticeVC_; }
    bool isMessageVC() const { return isMessageVC_; }
    bool hideDeleteButton() const { return hideDeleteButton_; }
    // The page placed last: 0 notices, 1 messages.
    int currentPage() const { return currentPage_; }

    void createUI() override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    // The child's view also goes into contentView.
    void addChildViewController(std::shared_ptr<ui::ViewController> child) override;

    // The delete-all item's action: asks, then deletes every message.
    void deleteAllMessage();
    void btnBackClick();
    void respondToPersonCenterBtn();

private:
    void addChildViewToScrollView(int page);
    void updateRightItem();
    void listShowsEmptyState(bool empty);
    void requestDeleteAll();
    void deleteAllFailed(const fnd::Error& error);

    std::shared_ptr<ui::View> titleView_;
    std::shared_ptr<ui::Button> notificationButton_;
    std::shared_ptr<ui::Button> messageButton_;
    std::shared_ptr<ui::ScrollView> contentScrollView_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ZTNotificationViewController> notificationVC_;
    std::shared_ptr<ZTUserMessageVC> messageVC_;
    std::vector<std::shared_ptr<ui::ViewController>> controllers_;
    std::shared_ptr<ui::Button> deleteAllButton_;
    std::shared_ptr<ui::BarButtonItem> deleteAllMessageItem_;
    bool isNoticeVC_ = true;
    bool isMessageVC_ = false;
    bool hideDeleteButton_ = false;
    int currentPage_ = 0;
    fnd::Observer removeTopicObserver_;
};

void registerNoticeScreens();
