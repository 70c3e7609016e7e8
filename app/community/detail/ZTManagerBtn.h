#pragma once

#include "app/shell/kit/ZTActionSheet.h"
#include "app/shell/views/NoHighlightButton.h"

#include <memory>
#include <string_view>

struct ZTTopicEntity;

// The group leader's "管理" button: a sheet to delete or pin the topic. The
// notifications go out only for changes the server accepted.
class ZTManagerBtn : public NoHighlightButton, public ZTActionDelegate {
public:
    static constexpr std::string_view kImage = "zt_group_manager";
    static constexpr std::string_view kTitle = "管理";
    static constexpr std::string_view kSheetTitle = "组长管理";
    static constexpr std::string_view kDeleteTitle = "删除话题";
    static constexpr std::string_view kPinTitle = "置顶话题";
    static constexpr std::string_view kDeleteAlertTitle = "确认删除";
    static constexpr std::string_view kDeleteAlertMessage = "确认删除话题么，删除了就无法恢复了哦！";
    static constexpr double kFontSize = 12;

    using NoHighlightButton::NoHighlightButton;
    static std::shared_ptr<ZTManagerBtn> managerBtnWithFrame(const ui::Rect& frame);
    const char* className() const override { return "ZTManagerBtn"; }

    void setTopicEntity(std::shared_ptr<ZTTopicEntity> topic) { topicEntity_ = std::move(topic); }
    const std::shared_ptr<ZTTopicEntity>& topicEntity() const { return topicEntity_; }
    void managerClick();
    void actionSheet(ZTActionSheet& sheet, int clickedButtonAtIndex) override;
    const std::shared_ptr<ZTActionSheet>& actionsheet() const { return actionsheet_; }

private:
    // Deletes the topic the alert was shown for.
    void deleteTopic(const std::shared_ptr<ZTTopicEntity>& topic);

    std::shared_ptr<ZTTopicEntity> topicEntity_;
    std::shared_ptr<ZTActionSheet> actionsheet_;
};
