#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string_view>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
class ViewController;
} // namespace ui

class ZTDetailHeaderCellFrame;
struct ZTTopicEntity;

// Row 0 of the topic detail: the title and, on the member's own topic, the
// "删除话题" button, which deletes the topic after a confirmation and leaves
// the screen. The group link and the pin action have no visible control.
class ZTHomeDetailHeaderCell : public ui::TableViewCell, public ui::AlertViewDelegate {
public:
    static constexpr std::string_view kReuseIdentifier = "cellHeader";
    // Posted with the deleted topic's id (text) as object.
    static constexpr std::string_view kRemoveTopicNotification = "RemoveTopic";
    // Posted without object after the pin changed.
    static constexpr std::string_view kResetTopicContentNotification = "resetTopicContent";
    static constexpr std::string_view kDeleteTitle = "删除话题";
    static constexpr std::string_view kDeleteAlertTitle = "你确定要删除此话题？";
    static constexpr std::string_view kDeleteAlertMessage = "删除就不能恢复了噢！";
    static constexpr std::string_view kDeletedText = "删除话题成功";
    static constexpr std::string_view kPinnedTitle = "取消置顶";
    static constexpr std::string_view kUnpinnedTitle = "设置置顶";
    static constexpr int kDeleteAlertTag = 74629;
    static constexpr std::string_view kAccentColor = "f7943d";
    static constexpr std::string_view kLineColor = "f0f0f0";
    static constexpr std::string_view kGroupImage = "zt_home_detail_top_group";
    static constexpr std::string_view kGroupHighlightedImage = "zt_home_detail_top_group_s";
    static constexpr std::string_view kBottomLineImage = "cell_dock_line";

    ZTHomeDetailHeaderCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTHomeDetailHeaderCell"; }

    void setCellFrame(std::shared_ptr<ZTDetailHeaderCellFrame> cellFrame);
    const std::shared_ptr<ZTDetailHeaderCellFrame>& cellFrame() const { return cellFrame_; }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parentVC) { parentVC_ = parentVC; }

    // The delete button's confirmation; its "确定" runs deleteTopic.
    void deleteTopicTip();
    void deleteTopic();
    // Without a visible control: the topic's group page, and the pin switch.
    void comeFromClick();
    void cancelTopTopic(ui::Button& sender);

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }
    const std::shared_ptr<ui::ImageView>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::Button>& groupButton() const { return groupButton_; }
    const std::shared_ptr<ui::Button>& topButton() const { return topButton_; }

private:
    std::shared_ptr<ZTTopicEntity> topic() const;
    // Takes the deleted topic's detail off its stack, if it is still there.
    static void leaveDeletedTopic(const std::shared_ptr<ui::ViewController>& detail);

    std::shared_ptr<ZTDetailHeaderCellFrame> cellFrame_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> groupButton_;
    std::shared_ptr<ui::ImageView> lineView_;
    std::shared_ptr<ui::Button> topButton_;
    std::shared_ptr<ui::Button> deleteButton_;
    std::shared_ptr<ui::ImageView> bottomLine_;
    // The topic the shown confirmation is about.
    std::shared_ptr<ZTTopicEntity> confirmingTopic_;
};
