#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Button;
}

class ZTPromptView;
class ZTUserMessageCellFrame;
class ZTUserNoticeCellFrame;
struct ZTMessagesEntity;
struct ZTMyMessageEntity;

// The member's messages ("我的消息", mode 0) or official notices ("我的通知",
// mode 1), ten a page by their time: pull-down asks for the first page,
// pull-up for the next. A tap marks an unread message read and opens its
// topic at the floor it is about; a row's delete button deletes that one
// message after a confirmation. The messages tab hosts the list's view and
// lends it its navigation controller.
class ZTUserMessageVC : public BaseViewController,
                        public ui::TableViewDataSource,
                        public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTUserMessageVC";
    static constexpr std::string_view kMessagesTitle = "我的消息";
    static constexpr std::string_view kNoticesTitle = "我的通知";
    static constexpr int kPageSize = 10;
    // The header's state text is a point smaller than its time and the footer's text.
    static constexpr double kHeaderStateFontSize = 12;
    static constexpr double kRefreshFontSize = 13;
    static constexpr std::string_view kLoadFailedText = "获取数据失败";
    static constexpr std::string_view kAlertTitle = "温馨提醒";
    static constexpr std::string_view kAlertMessage = "删除之后将无法找回哦~";
    static constexpr std::string_view kCancelTitle = "取消";
    static constexpr std::string_view kConfirmTitle = "确定";
    static constexpr std::string_view kDeletedText = "删除成功";
    static constexpr std::string_view kDeleteFailedText = "删除失败,请重试";
    static constexpr std::string_view kEditTitle = "编辑";
    static constexpr double kEditWidth = 60;
    static constexpr double kEditHeight = 40;
    static constexpr double kEditFontSize = 14;
    static constexpr double kEditGrey = 138;
    static constexpr double kEditInset = 30;

    ZTUserMessageVC();
    ~ZTUserMessageVC() override;
    const char* className() const override { return "ZTUserMessageVC"; }

    // Set before the view loads.
    void setShowtype(std::int32_t showtype) { showtype_ = showtype; }
    std::int32_t showtype() const { return showtype_; }
    // Called with YES when the list shows its empty state, NO when it has rows.
    void setHideDeleteBlock(std::function<void(bool)> block) { hideDeleteBlock_ = std::move(block); }

    // None before the view has loaded.
    std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }
    // Empties the list after the service has deleted every message.
    void clearAllMessage();
    // The delete button of a row: asks, then deletes that row's message.
    void selectForDelete(ui::Button& button);

    // The subtypes the member's messages show; the others are dropped.
    static bool isShownSubtype(std::int32_t subtype);

    const std::vector<std::shared_ptr<ZTUserMessageCellFrame>>& showFrames() const { return showFrames_; }
    const std::vector<std::shared_ptr<ZTUserNoticeCellFrame>>& noticeFrames() const { return noticeFrames_; }
    const std::shared_ptr<ZTPromptView>& promptView() const { return promptView_; }
    const std::shared_ptr<ui::Button>& editButton() const { return editButton_; }

    void createUI() override;
    void viewDidLoad() override;
    // The pull controls' actions.
    void loadNewData();
    void loadMoreData();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void requestPage(bool firstPage);
    void pageArrived(const std::shared_ptr<ZTMyMessageEntity>& page, bool firstPage);
    void endRefreshing();
    void showNoMessageView();
    void hideNoMessageView();
    void followRowCount(std::size_t count);
    std::size_t rowCount() const;
    std::shared_ptr<ZTMessagesEntity> messageAt(std::size_t row) const;
    void openTopic(const std::string& topicId, std::int32_t floor);
    void deleteMessage(const std::string& messageId);
    void deleted(const std::string& messageId);

    std::int32_t showtype_ = 0;
    std::function<void(bool)> hideDeleteBlock_;
    std::weak_ptr<ui::TableView> tableView_;
    std::vector<std::shared_ptr<ZTUserMessageCellFrame>> showFrames_;
    std::vector<std::shared_ptr<ZTUserNoticeCellFrame>> noticeFrames_;
    std::shared_ptr<ZTPromptView> promptView_;
    std::shared_ptr<ui::Button> editButton_;
    // The time of the last message that arrived, shown or dropped: where the next page starts.
    std::optional<std::string> lastSort_;
    // Raised by every request for a first page; older answers are dropped.
    std::uint64_t generation_ = 0;
    fnd::Observer failureObserver_;
};
