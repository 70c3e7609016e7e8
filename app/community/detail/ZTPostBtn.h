#pragma once

#include "app/shell/views/NoHighlightButton.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TableView;
class ZTReplyBar;
struct ZTTopicEntity;

// A topic's reply button with its reply count. A touch opens the reply bar
// for a reply to the topic itself, once the member has accepted the duty
// statement ("dutyRead").
class ZTPostBtn : public NoHighlightButton {
public:
    static constexpr std::string_view kImage = "zt_topic_footer_reply_new";
    static constexpr std::string_view kTitleColor = "a0a0a0";
    static constexpr double kFontSize = 12;
    static constexpr std::string_view kDutyReadKey = "dutyRead";

    using NoHighlightButton::NoHighlightButton;
    static std::shared_ptr<ZTPostBtn> postBtnWithFrame(const ui::Rect& frame);
    const char* className() const override { return "ZTPostBtn"; }

    void setTopicEntity(std::shared_ptr<ZTTopicEntity> topic);
    const std::shared_ptr<ZTTopicEntity>& topicEntity() const { return topicEntity_; }
    // The title of the normal and the disabled state.
    void setPostCount(const std::string& count);
    // Both kept weakly.
    void setChatToolBar(const std::shared_ptr<ZTReplyBar>& bar) { chatToolBar_ = bar; }
    void setTableView(const std::shared_ptr<TableView>& table) { tableView_ = table; }

    void postClick();
    void createDutyStatement();
    // The duty statement of every post: "同意" stores "dutyRead" and runs
    // `agreed`, "取消" runs `declined`.
    static void showDutyStatement(std::function<void()> agreed, std::function<void()> declined = nullptr);

private:
    // The reply goes to the topic, not to a floor chosen earlier.
    void openReplyBar();

    std::shared_ptr<ZTTopicEntity> topicEntity_;
    std::weak_ptr<ZTReplyBar> chatToolBar_;
    std::weak_ptr<TableView> tableView_;
};
