#pragma once

#include "app/partner/ZTContentPage.h"
#include "app/shell/BaseViewController.h"

#include "platform/ui/TableView.h"

#include <memory>
#include <string_view>

class ZTNoticeListModel;
class ZTNoticeViewController;
class ZTPromptView;

// "通知", the first page of the messages tab: the partner's notices ten a
// page, pulled down for the first page and up for the next. A notice opens
// its page above the tab bar, on the stack that holds the tabs.
class ZTNotificationViewController : public BaseViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    static constexpr std::string_view kStoryboardIdentifier = "NotificationVC";
    static constexpr std::string_view kPageTitle = "通知";
    // The header's state text is a point smaller than its time and the footer's text.
    static constexpr double kHeaderStateFontSize = 12;
    static constexpr double kRefreshFontSize = 13;

    ZTNotificationViewController();
    ~ZTNotificationViewController() override;
    const char* className() const override { return "ZTNotificationViewController"; }

    // Made on first use; it reloads the page's table.
    const std::shared_ptr<ZTNoticeListModel>& noticeDataModel();
    // None before the view has loaded.
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZTPromptView>& promptView() const { return promptView_; }
    // The messages tab, found on the first tap.
    std::shared_ptr<ZTNoticeViewController> noticeVC() const { return noticeVC_.lock(); }

    void createUI() override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void noticesArrived();
    std::shared_ptr<ZTNoticeViewController> findNoticeVC();

    std::shared_ptr<ZTNoticeListModel> noticeDataModel_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ZTPromptView> promptView_;
    // Weak: the tab owns this page.
    std::weak_ptr<ZTNoticeViewController> noticeVC_;
    ZTContentPage::FailureObservers failureObservers_;
};
